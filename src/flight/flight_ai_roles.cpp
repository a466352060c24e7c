// flight_ai_roles.cpp -- formations and missions: followers keep their slot behind
// the leader (escorts break off to chase, bombers dive and release with the leader),
// and leaders fly their role: the bomber run with its dive, bombs and rockets, the
// escort's sweep, the garrison's patrol and chase, the guards' chase and return.
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <math.h>
#include <string.h>

// Formation slots behind the leader: metres along its right, up and backward vectors.
static const float SLOT_OFFSET[8][3] = {
//    right   up   back
    {   0,    0,    0 },                // the leader's own slot (and any slot past 7)
    { -16,    2,   22 },
    {  16,    2,   22 },
    { -32,    4,   44 },
    {  32,    4,   44 },
    {   0,    7,   66 },
    { -48,    6,   88 },
    {  48,    6,   88 },
};
static_assert(sizeof(SLOT_OFFSET) / sizeof(SLOT_OFFSET[0]) == 8, "slots 0 to 7");

// Each squadron's leader as a fleet pass starts: while the pass runs, records of the
// side only die, so a leader found dead hands over to the next live slot-0 record.
#define LEADER_SQUADS 16
static int leaders[2][LEADER_SQUADS];   // record index, MAX_AI for none; valid while the pass runs
static int leadersValid[2];

void leaders_reset(void)
{
    memset(leaders, 0, sizeof leaders);
    memset(leadersValid, 0, sizeof leadersValid);
}

void ai_leaders_build(int side)
{
    Plane *arr = side == 0 ? wing : en;
    for (int q = 0; q < LEADER_SQUADS; q++) leaders[side][q] = MAX_AI;
    for (int i = MAX_AI - 1; i >= 0; i--) {
        const Plane *c = &arr[i];
        if (c->alive && c->slot == 0 && c->squad >= 0 && c->squad < LEADER_SQUADS) leaders[side][c->squad] = i;
    }
    leadersValid[side] = 1;
}

void ai_leaders_drop(int side) { leadersValid[side] = 0; }

// The follower's leader: the player for side 0's squadron 0 (alive or not), else the
// first live slot-0 aircraft of the same squadron on the same side; 0 when none.
Plane *ai_leader(const Plane *p, int side)
{
    if (side == 0 && p->squad == 0) return &me;
    Plane *arr = side == 0 ? wing : en;
    int from = 0, q = p->squad;
    int cached = leadersValid[side] && q >= 0 && q < LEADER_SQUADS;
    if (cached) from = leaders[side][q];
    for (int i = from; i < MAX_AI; i++) {
        if (arr[i].alive && arr[i].squad == q && arr[i].slot == 0) {
            if (cached) leaders[side][q] = i;
            return &arr[i];
        }
    }
    if (cached) leaders[side][q] = MAX_AI;
    return 0;
}

// The bombing dive: throttle shut, gravity along the nose adds speed, up to 230 m/s.
static void dive(Plane *p, float dt)
{
    float F[3];
    ai_forward(p, F);
    p->diving = 1;
    p->throttle = 0;
    p->speed = fminf(p->speed - 9.81f * F[1] * dt, 230.0f);
}

static void pull_out(Plane *p)
{
    if (!p->diving) return;
    p->diving = 0;
    p->throttle = 1;
}

// A bomber over its objective: within 1600 m and more than 150 m above it.
static int over_target(const Plane *p, const float O[3])
{
    return dist3(p->pos, O) < 1600.0f && p->pos[1] - O[1] > 150.0f;
}

// The follower's place in the formation, flown to.
static void keep_slot(Plane *p, const Plane *L, float dt)
{
    // the squadron's followers sit next to each other in the records: one leader's
    // basis serves them all while its attitude stays the same
    static float lb[3] = { NAN, NAN, NAN }, F[3], U[3], R[3];
    if (L->yaw != lb[0] || L->pitch != lb[1] || L->roll != lb[2]) {
        pose_basis(L->yaw, L->pitch, L->roll, F, U, R);
        lb[0] = L->yaw;
        lb[1] = L->pitch;
        lb[2] = L->roll;
    }
    const float *o = SLOT_OFFSET[(p->slot >= 0 && p->slot < 8) ? p->slot : 0];
    float T[3];
    for (int i = 0; i < 3; i++) T[i] = L->pos[i] + o[0] * R[i] + o[1] * U[i] - o[2] * F[i];
    air_move(p, T, 1.0f, dt);
}

// The player's order to its own flight: onto the objective as a bomber leader flies
// its run, bombs while the racks hold any, guns at it otherwise.
static void order_attack(Plane *p, int idx, float dt)
{
    const float *O = wingOrder.at;
    float dx = O[0] - p->pos[0], dz = O[2] - p->pos[2];
    float dh = sqrtf(dx * dx + dz * dz);
    float T[3] = { O[0], O[1] + (dh > 1500.0f ? 600.0f : dh >= 800.0f ? 300.0f : 80.0f), O[2] };
    air_move(p, T, 0.9f, dt);
    if (over_target(p, O)) dive(p, dt);
    else pull_out(p);
    if (p->bombsLeft >= 1) {
        if (p->aiTimerB <= 0) ai_release_bomb(p, 0, O);
    } else {
        ai_guns(p, O, dt, ai_owner(0, idx));
    }
}

// A follower's frame; 0 when its leader is gone and it must lead itself.
int ai_follow(Plane *p, int side, int idx, AiGoal *g, float dt)
{
    Plane *L = ai_leader(p, side);
    if (!L) return 0;
    if (side == 0 && p->squad == 0 && wingOrder.kind != WING_FREE) {
        if (wingOrder.kind == WING_ATTACK && p->ammo + p->bombsLeft > 0) {
            order_attack(p, idx, dt);
            return 1;
        }
        p->mode = MODE_NORMAL;              // recalled (or spent): in formation, nothing else
        pull_out(p);
        keep_slot(p, L, dt);
        return 1;
    }
    if (p->role == ROLE_ESCORT) {
        Plane *e = nearest_enemy_of(side, L->pos, 800.0f, 0);
        p->mode = e ? MODE_ENGAGING : MODE_NORMAL;
        if (e && dist3(e->pos, p->pos) < 1500.0f) {
            air_move(p, e->pos, 1.0f, dt);
            ai_guns(p, e->pos, dt, ai_owner(side, idx));
            return 1;
        }
        p->mode = MODE_NORMAL;
    }
    const float *O = p->role == ROLE_BOMBER ? ai_goal(g, p, side) : 0;
    if (O && p->bombsLeft >= 1 && over_target(p, O)) dive(p, dt);
    else pull_out(p);
    keep_slot(p, L, dt);

    if (O && p->bombsLeft >= 1 && p->aiTimerB <= 0 && ai_release_bomb(p, side, O)) {
        p->throttle = 1;
        p->diving = 0;
        if (side == 1) say("敌轰炸机投弹!");
    } else {
        ai_shoot_nearest(p, side, idx, 400.0f, dt);
    }
    return 1;
}

// One RS-132 from an Il-2 low over its objective, then 2.5 s before the next try.
static void fire_rocket(Plane *p, int side, const float O[3])
{
    float F[3], U[3];
    pose_basis(p->yaw, p->pitch, p->roll, F, U, 0);
    float d[3] = { O[0] - p->pos[0], O[1] - p->pos[1], O[2] - p->pos[2] };
    float l = len3(d);
    for (int i = 0; i < 3; i++) d[i] = l > 1e-6f ? d[i] / l : 0.0f;
    for (int r = 0; r < MAX_ROCKETS; r++) {
        Rocket *k = &rkts[r];
        if (k->active) continue;
        for (int i = 0; i < 3; i++) {
            k->pos[i] = p->pos[i] - 1.2f * U[i];
            k->vel[i] = 0.8f * p->vel[i] + 120.0f * d[i];
        }
        k->life = 4.0f;
        k->motor = 1.0f;
        k->active = 1;
        k->side = side;
        k->mine = 0;
        p->rockets--;
        break;
    }
    p->aiTimerB = 2.5f;
}

// The bomber leader's run: high while far, 300 m above from 1500 m in, 80 m above
// inside 800 m; the dive over the objective, the release, home when the racks are empty.
static void bomber_run(Plane *p, int side, const float O[3], int hqObj, float dt)
{
    float dx = O[0] - p->pos[0], dz = O[2] - p->pos[2];
    float dh = sqrtf(dx * dx + dz * dz);
    float T[3] = { O[0], O[1], O[2] };
    T[1] += dh > 1500.0f ? (hqObj ? 900.0f : 600.0f) : (dh >= 800.0f ? 300.0f : 80.0f);
    air_move(p, T, 0.85f, dt);
    if (over_target(p, O)) {
        dive(p, dt);
    } else {
        p->diving = 0;
        p->throttle = 1;
    }
    if (p->bombsLeft >= 1 && p->aiTimerB <= 0 && ai_release_bomb(p, side, O) && side == 1)
        say("%s", hqObj ? "敌轰炸机投弹袭击我方总部地堡!" : "敌轰炸机袭击我方机场驻军!");
    if (p->bombsLeft < 1) p->aiState = AI_APPROACH;
    dx = O[0] - p->pos[0];
    dz = O[2] - p->pos[2];
    if (p->spec == AC_IL2 && p->rockets >= 1 && p->aiTimerB <= 0 && sqrtf(dx * dx + dz * dz) < 1100.0f
        && p->pos[1] < 600.0f)
        fire_rocket(p, side, O);
}

// Chases the nearest opponent within range with turn rate k and fires at it; 0 when
// there is none.
static int chase(Plane *p, int side, int idx, float range, float k, float dt)
{
    Plane *e = nearest_enemy_of(side, p->pos, range, 0);
    if (!e) return 0;
    float at[3] = { e->pos[0], e->pos[1], e->pos[2] };
    air_move(p, at, k, dt);
    ai_guns(p, at, dt, ai_owner(side, idx));
    return 1;
}

// The garrison's beat when nothing is near: a point between the two bunkers, one per
// squadron along x, toward the own side in z, 600 m above the bunkers.
static void garrison(Plane *p, int side, int idx, float dt)
{
    if (!chase(p, side, idx, 3000.0f, 0.95f, dt)) {
        float T[3] = {
            0.5f * (hqs[0].pos[0] + hqs[1].pos[0]) + (float)((p->squad - 6) * 2000 - 1000),
            600.0f + 0.5f * (hqs[0].pos[1] + hqs[1].pos[1]),
            0.5f * (hqs[0].pos[2] + hqs[1].pos[2]) + (side == 0 ? -1200.0f : 1200.0f),
        };
        air_move(p, T, 0.9f, dt);
    }
    if (p->fuel < 0.15f * p->fuelCap || p->ammo < 1) p->aiState = AI_APPROACH;
}

// Guards and anything else: chase within 3.2 km, else hold 700 m over the home field
// and go down when half the fuel is gone. The one numeric safeguard of the AI: a
// chase that leaves x non-finite puts the aircraft back over its home field.
static void guard(Plane *p, int side, int idx, int af, float dt)
{
    const Airfield &a = afs[af];
    if (chase(p, side, idx, 3200.0f, 0.9f, dt)) {
        if (!isfinite(p->pos[0])) {
            p->pos[0] = a.x;
            p->pos[1] = 400.0f;
            p->pos[2] = a.z;
            p->speed = 110.0f;
            p->fuel = p->fuelCap;
        }
        return;
    }
    float T[3] = { a.x, 700.0f, a.z };
    air_move(p, T, 0.9f, dt);
    if (p->fuel < 0.5f * p->fuelCap) p->aiState = AI_APPROACH;
}

// A leader's frame (or a follower's whose leader is gone).
void ai_lead(Plane *p, int side, int idx, int af, AiGoal *g, float dt)
{
    if (hqThreatOn[side] && p->squad != 0 && p->role != ROLE_BOMBER) {
        air_move(p, hqThreatPos[side], 0.95f, dt);
        ai_shoot_nearest(p, side, idx, 900.0f, dt);
        return;
    }
    switch (p->role) {
    case ROLE_BOMBER: bomber_run(p, side, ai_goal(g, p, side), g->hq, dt); break;
    case ROLE_ESCORT: {
        const float *O = ai_goal(g, p, side);
        float T[3] = { O[0], O[1] + 500.0f, O[2] };
        air_move(p, T, 0.85f, dt);
        ai_shoot_nearest(p, side, idx, 800.0f, dt);
        break;
    }
    case ROLE_GARRISON: garrison(p, side, idx, dt); break;
    default: guard(p, side, idx, af, dt); break;
    }
}
