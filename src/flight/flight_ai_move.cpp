// flight_ai_move.cpp -- what an AI pilot does with its aircraft in the air: the
// kinematic steering toward a point (no forces, only speed and attitude), the search
// for the nearest opponent, the guns and the bomb release with its impact prediction.
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "platform/vecmath.h"
#include <math.h>


// An angle brought into [-pi, pi].
float angle_wrap(float a)
{
    if (a >= -(float)M_PI && a <= (float)M_PI) return a;
    return remainderf(a, 2.0f * (float)M_PI);
}

// The nose direction alone (the F of pose_basis): roll does not move it.
void ai_forward(const Plane *p, float F[3])
{
    float cy = cosf(p->yaw), sy = sinf(p->yaw), cp = cosf(p->pitch);
    F[0] = -sy * cp;
    F[1] = sinf(p->pitch);
    F[2] = -cy * cp;
}

// Turns toward the target at k rad/s in pitch (1.2 k in yaw), banks into the turn,
// changes speed by the engine against drag and moves along the new nose. Never lets
// the aircraft below 80 m above the ground.
void air_move(Plane *p, const float target[3], float k, float dt)
{
    float d[3] = { target[0] - p->pos[0], target[1] - p->pos[1], target[2] - p->pos[2] };
    float l = sqrtf(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    float theta = p->pitch, psi = p->yaw;       // on the target already: hold the attitude
    if (l > 1e-6f) {
        theta = asinf(clampf(d[1] / l, -1.0f, 1.0f));
        psi = atan2f(-d[0], -d[2]);
    }

    float e = angle_wrap(psi - p->yaw);
    p->yaw += clampf(e, -1.2f * k * dt, 1.2f * k * dt);
    p->pitch += clampf(angle_wrap(theta - p->pitch), -k * dt, k * dt);
    float b = clampf(2.5f * e, -1.15f, 1.15f);
    p->roll += (b - p->roll) * clampf(3.0f * dt, 0.0f, 1.0f);
    p->rudder = clampf(2.0f * e, -1.0f, 1.0f);
    p->elevator = clampf(4.0f * angle_wrap(theta - p->pitch), -1.0f, 1.0f);
    p->aileron = clampf(1.5f * b, -1.0f, 1.0f);

    const PlaneSpec &sp = SPECS[(p->spec >= 0 && p->spec < NUM_SPECS) ? p->spec : 0];
    float f = engine_factor(p);
    float v = p->speed;
    v += ((18.0f * sp.speed + 30.0f) * p->throttle * f - (0.0011f * v * v + 0.03f * v)) * dt;
    p->speed = clampf(v, 70.0f, 170.0f + 90.0f * sp.speed);

    float F[3];
    ai_forward(p, F);
    for (int i = 0; i < 3; i++) {
        p->vel[i] = p->speed * F[i];
        p->pos[i] += p->speed * F[i] * dt;
    }

    float g = terrain_h(p->pos[0], p->pos[2]);
    if (p->pos[1] < g + 80.0f) {
        p->pos[1] = g + 80.0f;
        if (p->pitch < 0.12f) p->pitch = 0.12f;
    }
    p->propAngle = fmodf(p->propAngle + (40.0f * p->throttle + 10.0f) * dt, 628.0f);
}

// Opponents of a side while that side's aircraft are flown (update_ai_fleet): the
// live rolling or flying records of the other array, positions side by side. While
// one side flies, nothing moves or revives the other side's records (a kamikaze's
// ram refreshes the table), so the table answers exactly as the records would.
#define TGT_CAP (MAX_AI + 4)
struct TargetTable {
    int   valid;                // built for the current fleet pass
    int   n;                    // entries in use, padded to a multiple of 4
    float x[TGT_CAP], y[TGT_CAP], z[TGT_CAP];
    int   idx[TGT_CAP];         // record index in the opposing array
};
static TargetTable tgt[2];      // [s]: the opponents of side s
int aiTargetTables = 1;

static int candidate(const Plane *c) { return c->alive && c->aiState >= 2; }

void ai_targets_build(int s)
{
    if (!aiTargetTables) return;
    TargetTable *t = &tgt[s];
    const Plane *arr = s == 0 ? en : wing;
    int n = 0;
    for (int i = 0; i < MAX_AI; i++) {
        if (!candidate(&arr[i])) continue;
        t->x[n] = arr[i].pos[0];
        t->y[n] = arr[i].pos[1];
        t->z[n] = arr[i].pos[2];
        t->idx[n++] = i;
    }
    t->n = n;
    while (t->n % 4) {                      // padding never wins: infinitely far
        t->x[t->n] = t->y[t->n] = t->z[t->n] = INFINITY;
        t->idx[t->n++] = MAX_AI;
    }
    t->valid = 1;
}

void ai_targets_drop(int s) { tgt[s].valid = 0; }

void ai_targets_refresh(int s)
{
    if (tgt[s].valid) ai_targets_build(s);
}

typedef float v4f __attribute__((vector_size(16)));
typedef int   v4i __attribute__((vector_size(16)));

// Four lanes each keep their nearest entry (earliest on ties, as they run in index
// order); the lanes then meet on (distance, index).
static int table_nearest(const TargetTable *t, const float pt[3], float *bestD2)
{
    v4f px = { pt[0], pt[0], pt[0], pt[0] }, py = { pt[1], pt[1], pt[1], pt[1] };
    v4f pz = { pt[2], pt[2], pt[2], pt[2] };
    v4f bd = { *bestD2, *bestD2, *bestD2, *bestD2 };
    v4i bi = { -1, -1, -1, -1 };
    v4i lane = { 0, 1, 2, 3 };
    for (int k = 0; k < t->n; k += 4) {
        v4f x, y, z;
        __builtin_memcpy(&x, t->x + k, sizeof x);
        __builtin_memcpy(&y, t->y + k, sizeof y);
        __builtin_memcpy(&z, t->z + k, sizeof z);
        v4f dx = x - px, dy = y - py, dz = z - pz;
        v4f d2 = dx * dx + dy * dy + dz * dz;
        v4i closer = d2 < bd;
        bd = closer ? d2 : bd;
        v4i at = lane + k;
        bi = closer ? at : bi;
    }
    int best = -1;
    float b = *bestD2;
    for (int l = 0; l < 4; l++) {
        if (bi[l] < 0) continue;
        if (bd[l] < b || (bd[l] == b && best >= 0 && bi[l] < best)) { b = bd[l]; best = bi[l]; }
    }
    *bestD2 = b;
    return best < 0 ? -1 : t->idx[best];
}

// The nearest opponent of side s strictly closer than dmax to pt: live AI aircraft
// rolling or flying (state 2 and up) and, for side 1, the live player whatever it
// does. Equal distances keep the earlier record; the player wins only when strictly
// closer. *idx gets the array index, -1 for the player or for none. Distances are
// compared squared.
Plane *nearest_enemy_of(int s, const float pt[3], float dmax, int *idx)
{
    Plane *arr = s == 0 ? en : wing;
    float bd = dmax * dmax;
    int bi = -1;
    if (tgt[s].valid) {
        bi = table_nearest(&tgt[s], pt, &bd);
    } else {
        for (int i = 0; i < MAX_AI; i++) {
            const Plane *c = &arr[i];
            if (!candidate(c)) continue;
            float dx = c->pos[0] - pt[0], dy = c->pos[1] - pt[1], dz = c->pos[2] - pt[2];
            float d2 = dx * dx + dy * dy + dz * dz;
            if (d2 < bd) { bd = d2; bi = i; }
        }
    }
    Plane *best = bi >= 0 ? &arr[bi] : 0;
    if (s == 1 && me.alive) {
        float dx = me.pos[0] - pt[0], dy = me.pos[1] - pt[1], dz = me.pos[2] - pt[2];
        if (dx * dx + dy * dy + dz * dz < bd) { best = &me; bi = -1; }
    }
    if (idx) *idx = bi;
    return best;
}

// One round at the target when it lies within 750 m and inside the 15-degree gun cone
// (cosine 0.965). The cooldown only runs while the pilot aims; an empty magazine is
// the end of it: AI pilots never reload from the reserve.
void ai_guns(Plane *p, const float target[3], float dt, int owner)
{
    float F[3];
    ai_forward(p, F);
    float d[3] = { target[0] - p->pos[0], target[1] - p->pos[1], target[2] - p->pos[2] };
    float l = sqrtf(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(l < 750.0f && l > 1e-6f)) return;
    float u[3] = { d[0] / l, d[1] / l, d[2] / l };
    if (u[0] * F[0] + u[1] * F[1] + u[2] * F[2] <= 0.965f) return;
    p->gunCool -= dt;
    if (p->gunCool > 0 || p->ammo <= 0) return;
    p->ammo--;
    p->gunCool = 0.16f;
    float at[3], v[3];
    for (int i = 0; i < 3; i++) {
        at[i] = p->pos[i] + 6.0f * F[i];
        v[i] = 820.0f * u[i];
    }
    spawn_bullet(at, v, owner, spec_bullet_damage(p->spec));
}

// Drops one 500 kg bomb when, falling freely from 60 m or more above the target, it
// would land within 170 m of it. 1 when a bomb left the rack.
int ai_release_bomb(Plane *p, int side, const float target[3])
{
    float h = p->pos[1] - target[1];
    if (!(h >= 60.0f)) return 0;
    float t = sqrtf(2.0f * h / 9.81f);
    float hit[3];
    for (int i = 0; i < 3; i++) hit[i] = p->pos[i] + p->vel[i] * t;
    if (!(dist3(hit, target) <= 170.0f)) return 0;
    for (int b = 0; b < MAX_BOMBS; b++) {
        Bomb *bo = &bombs[b];
        if (bo->active) continue;
        for (int i = 0; i < 3; i++) {
            bo->pos[i] = p->pos[i];
            bo->vel[i] = p->vel[i];
        }
        bo->side = side;
        bo->kind = 0;
        bo->life = t + 0.15f;
        bo->active = 1;
        p->bombsLeft--;
        p->aiTimerB = 2.5f;
        return 1;
    }
    return 0;
}
