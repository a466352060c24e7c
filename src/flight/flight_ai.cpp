// flight_ai.cpp -- the AI pilot's life on the ground: the per-frame fuel and timers,
// parked at its stand (refuelling and rearming from the airfield's stock), taxiing to
// the runway start, the take-off roll, the approach and the roll-out. The mission in
// the air is flight_ai_air.cpp's.
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <string.h>


// The airfield a plane flies home to: its own while its side still holds it, else the
// side's first airfield, else airfield 0.
int ai_home_af(const Plane *p, int side)
{
    if (p->homeAf >= 0 && p->homeAf < naf && p->homeAf < MAX_AF && afs[p->homeAf].owner == side)
        return p->homeAf;
    for (int i = 0; i < naf && i < MAX_AF; i++)
        if (afs[i].owner == side) return i;
    return 0;
}

// Some opponent is in the air; the player does not count for the enemy's view of it.
int ai_opponent_airborne(int side)
{
    return side == 0 ? strength[1] >= 1 : strength[0] - 1 >= 1;
}

// Surface under a rolling plane: a live carrier's flight deck, else the ground + 2 m.
static float ai_surface(const Plane *p)
{
    int c = deck_index_v6(p->pos[0], p->pos[2]);
    if (c != -1) return carDeck[c];
    return terrain_h(p->pos[0], p->pos[2]) + 2.0f;
}

// One step along the heading on the surface, level, at the current speed.
static void ground_move(Plane *p, float dt)
{
    float dir[3] = { -sinf(p->yaw), 0.0f, -cosf(p->yaw) };
    p->pos[0] += dir[0] * p->speed * dt;
    p->pos[2] += dir[2] * p->speed * dt;
    p->pos[1] = ai_surface(p);
    p->pitch = p->roll = 0;
    for (int i = 0; i < 3; i++) p->vel[i] = dir[i] * p->speed;
}

// A land plane that rolled off a deck or the shore (y below 1) is flying.
static int left_surface(Plane *p)
{
    if (spec_is_seaplane(p->spec) || p->pos[1] >= 1.0f) return 0;
    p->onGround = 0;
    p->aiState = AI_MISSION;
    p->pitch = 0.15f;
    return 1;
}

static void parked(Plane *p, int side, float dt)
{
    if (pearlLevel && side == 1 && pearlCalm > 0) return;      // the harbour sleeps
    int h = p->homeAf;
    if (!p->kamikaze && h >= 0 && h < MAX_AF) {
        float want = fminf(p->fuelCap * dt / 6.0f, p->fuelCap - p->fuel);
        if (want > 0 && afFuel[h] >= want) {
            p->fuel += want;
            afFuel[h] -= want;
        }
        float need = (float)(p->ammoCap - p->ammo) + (float)(p->reserveCap - p->ammoReserve);
        if (need > 0 && afAmmo[h] >= need) {
            p->ammo = p->ammoCap;
            p->ammoReserve = p->reserveCap;
            afAmmo[h] -= need;
        }
    }
    if (p->role == ROLE_BOMBER) p->bombsLeft = 4;
    if (p->spec == AC_KI30 || p->spec == AC_JU87) p->aaBombs = 4;
    if (p->spec == AC_IL2) p->rockets = 8;
    p->speed = 0;
    p->propAngle += 10.0f * dt;
    if (p->role == ROLE_GARRISON && !ai_opponent_airborne(side)) {     // the garrison waits for a target
        if (p->launchT < 3.0f) p->launchT = 3.0f;
        return;
    }
    p->launchT -= dt;
    if (p->launchT <= 0) p->aiState = AI_TAXI;
}

// Where the take-off roll starts: 750 m off the field's centre, one lane per squadron
// (north for side 0, south for side 1), or the bow of the plane's carrier.
static void runway_start(const Plane *p, int side, int af, float P[3])
{
    const Airfield &a = afs[af];
    if (a.z <= CARRIER_AF_Z) {
        P[0] = a.x + (float)((p->squad % 4) - 1.5) * 160.0f;
        P[2] = a.z + (side == 0 ? 750.0f : -750.0f);
        P[1] = NAN;                         // the ground there, when it matters (taxi)
        return;
    }
    // the stern end of the deck, on the stands' line: the roll runs to the bow
    int c = p->parkSpot / 6;
    if (c > 5 || c < 0) c = 0;
    float along = -0.85f * carHL[c], across = -0.3f * carHB[c];
    float h = carrierHdg[c] * (float)M_PI / 180.0f, sh = sinf(h), ch = cosf(h);
    P[0] = carrierPos[c][0] + along * sh + across * ch;
    P[1] = carDeck[c];
    P[2] = carrierPos[c][2] + along * ch - across * sh;
}

static void taxi(Plane *p, int side, int af, float dt)
{
    float P[3];
    runway_start(p, side, af, P);
    float dx = P[0] - p->pos[0], dz = P[2] - p->pos[2];
    p->yaw += clampf(angle_wrap(atan2f(-dx, -dz) - p->yaw), -1.6f * dt, 1.6f * dt);
    p->speed = clampf(p->speed + 2.0f * (12.0f - p->speed) * dt, 0.0f, 12.0f);
    ground_move(p, dt);
    p->propAngle += 20.0f * dt;
    if (left_surface(p)) return;
    float d[3] = { P[0] - p->pos[0], 0.0f, P[2] - p->pos[2] };
    float h2 = d[0] * d[0] + d[2] * d[2];
    if (h2 >= 70.0f * 70.0f) return;        // farther in the plane, farther in space
    if (isnan(P[1])) P[1] = terrain_h(P[0], P[2]) + 2.0f;
    d[1] = P[1] - p->pos[1];
    if (h2 + d[1] * d[1] < 70.0f * 70.0f) {
        p->aiState = AI_TAKEOFF;
        int c = pearlLevel ? deck_index_v6(p->pos[0], p->pos[2]) : -1;
        if (side == 1) p->yaw = (float)M_PI;
        else p->yaw = c != -1 ? carrier_bow_yaw(c) : 0.0f;
    }
}

static void takeoff_roll(Plane *p, float dt)
{
    p->throttle = 1;
    p->speed += 9.0f * dt;
    ground_move(p, dt);
    p->propAngle += 40.0f * dt;
    if (left_surface(p)) return;
    if (p->speed > 60.0f) {
        p->gearDown = 0;
        p->gearAnim = 0;
        p->onGround = 0;
        p->aiState = AI_MISSION;
        p->pitch = 0.25f;
        p->pos[1] += 1.0f;
    }
}

// Home: the approach point 900 m out at 180 m, then the final point 500 m out at 60 m,
// and down within 600 m of the field's centre below 90 m.
static void approach(Plane *p, int side, int af, float dt)
{
    const Airfield &a = afs[af];
    float s = side == 0 ? 1.0f : -1.0f;
    float bx = 0, bz = s;                   // the final leg runs toward -b
    if (a.z > CARRIER_AF_Z) {               // onto a deck from astern, toward the bow
        float h = carrierHdg[0] * (float)M_PI / 180.0f;
        bx = -sinf(h);
        bz = -cosf(h);
    }
    float A[3] = { a.x + 900.0f * bx, 180.0f, a.z + 900.0f * bz };
    float dA[3] = { A[0] - p->pos[0], A[1] - p->pos[1], A[2] - p->pos[2] };
    float T[3] = { A[0], A[1], A[2] };
    if (len3(dA) < 900.0f && p->pos[1] < 200.0f) {
        T[1] = 60.0f;
        // the carrier group's field point lies on a flight deck with open water short of
        // it, where the final point would be: the final leg runs to the field point
        // itself, so the plane is low over that deck when it may touch down
        if (a.z > CARRIER_AF_Z) { T[0] = a.x; T[2] = a.z; }
        else T[2] = a.z + 500.0f * s;
    }
    air_move(p, T, 0.8f, dt);
    float dx = p->pos[0] - a.x, dz = p->pos[2] - a.z, y = p->pos[1];
    if (!(sqrtf(dx * dx + y * y + dz * dz) < 600.0f && y < 90.0f)) return;
    // a land plane needs something to land on: between the carriers it would sink to
    // the sea bed and lift off again next frame, so it goes round instead
    float ground = ai_surface(p);
    if (ground < 1.0f && !spec_is_seaplane(p->spec)) return;
    p->onGround = 1;
    p->gearAnim = 1;
    p->gearDown = 1;
    p->aiState = AI_ROLLOUT;
    p->pos[1] = ground;
}

static void rollout(Plane *p, float dt)
{
    p->speed = fmaxf(p->speed - 55.0f * dt, 0.0f);
    ground_move(p, dt);
    p->propAngle += 30.0f * dt;
    if (left_surface(p)) return;
    if (p->speed < 20.0f) p->aiState = AI_STOPPED;
}

// One AI aircraft for one frame; side 0 for wing, 1 for en, idx its index there. The
// playing frame calls it for every en record, then every wing record.
void update_ai(Plane *p, int side, int idx, float dt)
{
    int af = ai_home_af(p, side);
    if (!p->alive) return;
    float fuel = p->fuel - (0.35f + 0.65f * p->throttle) * (p->fuelCap / 600.0f) * dt;
    p->fuel = fuel > 0 ? fuel : 0.0f;
    p->aiTimerA -= dt;
    p->aiTimerB -= dt;
    switch (p->aiState) {
    case AI_PARKED:   parked(p, side, dt); break;
    case AI_TAXI:     taxi(p, side, af, dt); break;
    case AI_TAKEOFF:  takeoff_roll(p, dt); break;
    case AI_APPROACH: approach(p, side, af, dt); break;
    case AI_ROLLOUT:  rollout(p, dt); break;
    default:          ai_airborne(p, side, idx, af, dt); break;   // AI_MISSION, AI_STOPPED and up
    }
    if (p->propAngle >= 628.0f) p->propAngle = fmodf(p->propAngle, 628.0f);
}

// Every AI aircraft for one playing frame: the enemy first, then the player's side,
// each pass with its opponents' table for the target search.
unsigned aiPass;
int      hqThreatOn[2];
float    hqThreatPos[2][3];

void update_ai_fleet(float dt)
{
    static unsigned passes;
    for (int side = 1; side >= 0; side--) {
        Plane *arr = side == 0 ? wing : en;
        passes = passes + 1 ? passes + 1 : 1;   // never 0, which means "not in a pass"
        aiPass = passes;
        ai_targets_build(side);
        ai_leaders_build(side);
        for (int i = 0; i < MAX_AI; i++) update_ai(&arr[i], side, i, dt);
        ai_leaders_drop(side);
        ai_targets_drop(side);
        aiPass = 0;
    }
}

// Per bunker: the first airborne enemy bomber within 2200 m of it, for the AI to answer.
void update_hq_threat(void)
{
    for (int k = 0; k < 2; k++) {
        const Plane *att = k == 0 ? en : wing;
        hqThreatOn[k] = 0;
        for (int i = 0; i < MAX_AI; i++) {
            const Plane *p = &att[i];
            if (p->alive && p->role == ROLE_BOMBER && p->aiState >= AI_TAKEOFF && dist3(p->pos, hqs[k].pos) < 2200.0f) {
                hqThreatOn[k] = 1;
                memcpy(hqThreatPos[k], p->pos, sizeof hqThreatPos[k]);
                break;
            }
        }
    }
}
