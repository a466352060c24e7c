// campaign_setup.cpp -- battle set-up: airfields, headquarters, reserves and bomber
// streams of a campaign, the AI aircraft generator, and the placement of aircraft on
// aprons, carrier decks, open water and dry land. The start sequence that uses all of
// this lives in campaign_start.cpp.
#include "campaign/campaign.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <stdlib.h>
#include <string.h>

int campaignLength = LENGTH_STANDARD;

#define HQ_AF_OFFSET   950.0f           // headquarters airfield to its bunker, m

// The airfields, the two bunkers, the reserves and the streams of campaign `level`
// (1..10). Runs at start-up for the menu background and at every campaign start.
void setup_campaign(int level)
{
    int k = (level - 1) % NUM_CAMPAIGNS;
    if (k < 0) k += NUM_CAMPAIGNS;
    int pearl = k == PEARL_CAMPAIGN;

    memset(afs, 0, sizeof afs);             // nothing of an earlier battle's fields stays
    for (int i = 0; i < AFL_PER_CAMPAIGN; i++) {
        const AfLayout &l = AFL[k][i];
        Airfield *a = &afs[i];
        a->x = l.x;
        a->z = l.z;
        a->owner = l.owner;
        a->capture[0] = a->capture[1] = 0;
        af_set_name(a, l.name);
    }
    naf = AFL_PER_CAMPAIGN;

    for (int s = 0; s < 2; s++) {
        const float *p = s == 0 ? HQ_OWN[k] : HQ_ENEMY[k];
        hqs[s].pos[0] = p[0];
        hqs[s].pos[1] = 2.0f;
        hqs[s].pos[2] = p[1];
        // the long battle's bunkers stand three times the blows: each takes a third
        hqs[s].hp = hqs[s].hpMax = campaignLength == LENGTH_LONG ? HQ_HP * HQ_LONG_FACTOR : HQ_HP;
    }

    reserve[0] = reserve[1] = 200 + 10 * level;
    strength[0] = strength[1] = 0;

    // the own headquarters airfield: north of the bunker, or out with the carriers
    float ownAfX, ownAfZ;
    if (pearl) {
        hqs[1].pos[0] += 1400.0f;
        hqs[1].pos[2] += 900.0f;
        hqs[0].pos[0] = 2000.0f; hqs[0].pos[1] = 2.0f; hqs[0].pos[2] = 15600.0f;
        ownAfX = 2000.0f;
        ownAfZ = 16550.0f;
    } else {
        ownAfX = hqs[0].pos[0];
        ownAfZ = hqs[0].pos[2] + HQ_AF_OFFSET;
    }

    Airfield *a = &afs[8];
    a->x = ownAfX; a->z = ownAfZ; a->owner = SIDE_OWN;
    a->capture[0] = a->capture[1] = 0;
    af_set_name(a, "我方总部机场");
    a = &afs[9];
    a->x = hqs[1].pos[0]; a->z = hqs[1].pos[2] - HQ_AF_OFFSET; a->owner = SIDE_ENEMY;
    a->capture[0] = a->capture[1] = 0;
    af_set_name(a, "敌方总部机场");
    hqAf[0] = 8;
    hqAf[1] = 9;
    naf = 10;

    // distant bomber streams: four draws each, always in this order
    for (int i = 0; i < NUM_RAIDS; i++) {
        Raid *r = &raids[i];
        r->side = i % 2;
        r->count = (7 * i) % 24 + 36;
        r->speed = 85.0f + 15.0f * (float)(i % 3);
        float u1 = frand(), u2 = frand(), u3 = frand(), u4 = frand();
        float z = 6000.0f + 6000.0f * u1;
        r->pos[0] = (u3 - 0.5f) * 16000.0f;
        r->pos[1] = 700.0f + 900.0f * u2;
        r->pos[2] = r->side == SIDE_OWN ? z : -z;
        float dx = (u4 - 0.5f) * 0.6f, dz = r->side == SIDE_OWN ? -1.0f : 1.0f;
        float len = sqrtf(dx * dx + dz * dz);
        r->dir[0] = len > 0 ? dx / len : 0;
        r->dir[1] = 0;
        r->dir[2] = len > 0 ? dz / len : 0;
    }

    campaignWon = 0;
}

// Aircraft type of an AI record from its side, squadron and slot.
static int gen_ai_type(int side, int q, int t)
{
    int bomberSlot = q <= 5 && t <= 3;
    int axis = playerSide == AXIS;
    if (side == SIDE_OWN) {
        if (bomberSlot) return (pearlLevel || axis) ? AC_KI30 : AC_IL2;
        if (q == 0 && (t == 4 || t == 5)) {         // the player's wingmen
            if (pearlLevel) return AC_ZERO;
            if (spec_is_bomber(playerSpec)) return axis ? AC_BF109 : AC_SPITFIRE;
            return playerSpec;
        }
        if (pearlLevel) return q % 2 == 0 ? AC_ZERO : AC_KI43;
        return axis ? AC_BF109 : AC_SPITFIRE;
    }
    if (bomberSlot) return pearlLevel ? AC_F6F : (axis ? AC_IL2 : AC_KI30);
    if (pearlLevel) return q % 2 == 0 ? AC_F6F : AC_P40;
    return g_enemySpec;
}

// The stand where the player's aircraft starts and redeploys: the apron's last spot, or
// on the carrier group the bow-most deck place of carrier 4.
int player_stand(int af)
{
    if (!(af >= 0 && af < MAX_AF && afs[af].z > CARRIER_AF_Z)) return PLAYER_STAND;
    for (int k = 0; k < NUM_CARRIERS; k++) {         // carrier 4 first, else the next afloat
        int c = (PLAYER_DECK_STAND / 6 + k) % NUM_CARRIERS;
        if (!carrierDead[c]) return 6 * c + PLAYER_DECK_STAND % 6;
    }
    return PLAYER_DECK_STAND;
}

// 1 when some aircraft already stands on spot n of airfield af, the player's spot
// counting as taken whenever the player could be put there; a sunk carrier's deck
// places are no stands.
static int stand_taken(int af, int n, const Plane *self)
{
    if (n == player_stand(af) || (afs[af].z <= CARRIER_AF_Z && n == PLAYER_STAND - 1)) return 1;  // a LAN client's too
    if (afs[af].z > CARRIER_AF_Z && carrierDead[(n / 6) % NUM_CARRIERS]) return 1;
    const Plane *arrs[2] = { wing, en };
    for (const Plane *arr : arrs)
        for (int i = 0; i < MAX_AI; i++) {
            const Plane *o = &arr[i];
            if (o != self && o->alive && o->aiState == AI_PARKED && o->homeAf == af && o->parkSpot == n) return 1;
        }
    return 0;
}

// Spot n of airfield af if it is free, else the next free one after it; the apron
// grows row by row past its 40 spots, a carrier group has its 36 deck places (when
// every one is taken the aircraft shares the spot it asked for).
int free_stand(int af, int n, const Plane *self)
{
    int carrier = af >= 0 && af < MAX_AF && afs[af].z > CARRIER_AF_Z;
    int count = carrier ? CARRIER_STANDS : APRON_STANDS_MAX;
    if (n < 0) n = 0;
    for (int k = 0; k < count; k++) {
        int m = carrier ? (n + k) % count : n + k;
        if (!stand_taken(af, m, self)) return m;
    }
    return n;
}

// Turns a free record into a parked AI aircraft of squadron q, slot t, at spot n of
// airfield h, or the next free stand there. Also the reinforcement generator of the
// playing frame.
void gen_ai(Plane *p, int side, int q, int t, int h, int n)
{
    p->alive = 1;
    p->kamikaze = 0;            // a reused record is no kamikaze unless the caller says so
    p->spec = gen_ai_type(side, q, t);
    plane_parts_init(p);
    p->squad = q;
    p->slot = t;
    p->homeAf = h;
    n = free_stand(h, n, p);
    p->parkSpot = n;

    int bomberSlot = q <= 5 && t <= 3;
    p->role = bomberSlot ? 2 : (q <= 5 ? 0 : 3);
    p->bombsLeft = bomberSlot ? 4 : 0;

    p->onGround = 1;
    p->gearAnim = 1;
    p->gearDown = 1;
    p->pitch = p->roll = p->speed = p->throttle = 0;
    p->yaw = side == SIDE_OWN ? 0.0f : (float)M_PI;
    park_spot(h, n, p->pos);
    p->aiState = AI_PARKED;

    p->launchT = 1.4f * (float)(t + 6 * q) + 3.0f + 2.0f * (float)side;
    if (q > 5) p->launchT += 20.0f;

    p->aiTimerA = 0;
    p->aiTimerB = 4.0f + 4.0f * frand();
    p->mode = MODE_NORMAL;
    p->diving = 0;
}

// Parking spot n of airfield af: a deck place on the carrier group, otherwise the
// apron grid east of the field (eight columns 60 m apart, rows 220 m apart).
void park_spot(int af, int n, float out[3])
{
    if (af < 0 || af >= MAX_AF) af = 0;
    const Airfield &a = afs[af];
    if (a.z > CARRIER_AF_Z) {
        int c = n / 6;
        if (n > 35) c = 5;
        if (c < 0) c = 0;
        // along the bow (sin h, cos h) from the stern end, on the port side
        float along = (0.24f * (float)(n % 6) - 0.6f) * carHL[c], across = -0.3f * carHB[c];
        float h = carrierHdg[c] * (float)M_PI / 180.0f, sh = sinf(h), ch = cosf(h);
        out[0] = carrierPos[c][0] + along * sh + across * ch;
        out[1] = carDeck[c];
        out[2] = carrierPos[c][2] + along * ch - across * sh;
        return;
    }
    out[0] = a.x + 420.0f + 60.0f * (float)(n % 8);
    out[2] = a.z + 220.0f * (float)(n / 8 - 2);
    out[1] = terrain_h(out[0], out[2]) + 2.0f;
}

// Open water for a seaplane: the first sea point on a 4200 m ring round the centre.
// Without one (the Normandy fields are dry there) the fallback point is lifted clear
// of the ground, so a seaplane is never put inside a hill.
void find_water_spot(float out[3])
{
    for (int i = 0; i < 12; i++) {
        float a = (float)i * (float)M_PI / 6.0f;
        float x = 4200.0f * cosf(a), z = 4200.0f * sinf(a);
        if (terrain_h(x, z) < 0) {
            out[0] = x; out[1] = 0.8f; out[2] = z;
            return;
        }
    }
    out[0] = 0; out[2] = -4200.0f;
    out[1] = fmaxf(0.8f, terrain_h(out[0], out[2]) + 0.8f);
}

// p itself on dry land, else the first dry point of widening rings round it (height
// 0), else p. Places the Pearl Harbor magazines.
void find_land_near_v6(const float p[3], float out[3])
{
    float px = p[0], py = p[1], pz = p[2];
    if (terrain_h(px, pz) > 1.0f) {
        out[0] = px; out[1] = py; out[2] = pz;
        return;
    }
    for (int ring = 1; ring <= 23; ring++) {
        float r = 150.0f * (float)ring;
        for (int j = 0; j < 9; j++) {
            float a = 0.7f * (float)j;
            float x = px + r * cosf(a), z = pz + r * sinf(a);
            if (terrain_h(x, z) > 1.0f) {
                out[0] = x; out[1] = 0; out[2] = z;
                return;
            }
        }
    }
    out[0] = px; out[1] = py; out[2] = pz;
}

// The n-th airfield of side 0 (from 0); too few gives the first, none gives 0.
int af_index_owned(int n)
{
    int first = -1, seen = 0;
    for (int i = 0; i < naf; i++) {
        if (afs[i].owner != SIDE_OWN) continue;
        if (first < 0) first = i;
        if (seen == n) return i;
        seen++;
    }
    return first >= 0 ? first : 0;
}
