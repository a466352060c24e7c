// flight_deck.cpp -- the carrier decks and ship hulls of the Pearl Harbor raid: a
// carrier's local frame, which deck lies under a point, and the solid-body test the
// flight, AI and damage code use. On every other campaign nothing is there.
#include "flight/flight.h"
#include "app/app_state.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>

#define DEG2RAD 0.017453292519943295f

// Along the bow (sin h, cos h) and across it, in metres from the carrier's centre.
void carrier_frame_v6(int c, float x, float z, float *along, float *across)
{
    if (c < 0 || c >= NUM_CARRIERS) { *along = *across = 1e9f; return; }   // no such carrier: far away
    float h = carrierHdg[c] * DEG2RAD;
    float dx = x - carrierPos[c][0], dz = z - carrierPos[c][2];
    float sh = sinf(h), ch = cosf(h);
    *along = dx * sh + dz * ch;
    *across = dx * ch - dz * sh;
}

float carrier_bow_yaw(int c)
{
    float h = (c >= 0 && c < NUM_CARRIERS ? carrierHdg[c] : 0.0f) * DEG2RAD;
    return angle_wrap(h + (float)M_PI);     // yaw 0 faces -Z: the bow's yaw is half a turn on
}

int deck_index_v6(float x, float z)
{
    if (!pearlLevel) return -1;
    for (int c = 0; c < NUM_CARRIERS; c++) {
        if (carrierDead[c]) continue;
        float al, ac;
        carrier_frame_v6(c, x, z, &al, &ac);
        if (fabsf(al) < carHL[c] && fabsf(ac) < carHB[c]) return c;
    }
    return -1;
}

// Carrier hulls below the flight deck first, then the battleships: a measured box a
// quarter larger than the model, or a 200 m cylinder while the ship has no model.
int pearl_solid_v6(const float p[3], int *kind)
{
    int k = 0;
    if (!kind) kind = &k;
    if (!pearlLevel) return 0;
    float y = p[1];
    for (int c = 0; c < NUM_CARRIERS; c++) {
        if (carrierDead[c]) continue;
        float al, ac;
        carrier_frame_v6(c, p[0], p[2], &al, &ac);
        if (fabsf(al) < carHL[c] && fabsf(ac) < carHB[c] && y > carKeel[c] && y < carDeck[c] - 0.5f) {
            *kind = 2;
            return 1;
        }
    }
    for (int i = 0; i < NUM_SHIPS; i++) {
        const Ship *s = &ships[i];
        if (!s->alive) continue;
        float dx = p[0] - s->pos[0], dz = p[2] - s->pos[2];
        int slot = i + 5;
        if (shipRegN > slot) {
            float h = s->heading * DEG2RAD;
            float sn = sinf(h), cs = cosf(h);
            if (fabsf(sn * dx + cs * dz) < 1.25f * gHL[slot] && fabsf(cs * dx - sn * dz) < 1.25f * gHB[slot]
                && y > gKeel[slot] && y < gTop[slot] + 10.0f) {
                *kind = 100 + i;
                return 1;
            }
        } else if (dx * dx + dz * dz < 40000.0f && y > -8.0f && y < 35.0f) {
            *kind = 100 + i;
            return 1;
        }
    }
    return 0;
}
