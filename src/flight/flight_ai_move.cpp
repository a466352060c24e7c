// flight_ai_move.cpp -- what an AI pilot does with its aircraft in the air: the
// kinematic steering toward a point (no forces, only speed and attitude), the guns and
// the bomb release with its impact prediction.
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "platform/vecmath.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include <math.h>


// An angle brought into [-pi, pi].
float angle_wrap(float a)
{
    const float PI = (float)M_PI, TWO_PI = 2.0f * (float)M_PI;
    if (a > PI) a -= TWO_PI;                // headings kept in range differ by under two turns
    else if (a < -PI) a += TWO_PI;
    if (a >= -PI && a <= PI) return a;
    return remainderf(a, TWO_PI);
}

// The nose direction alone (the F of pose_basis): roll does not move it. The guns
// usually ask right after the steering for the same attitude, so the last answer is kept.
void ai_forward(const Plane *p, float F[3])
{
    static float lastYaw = NAN, lastPitch = NAN, lastF[3];
    if (p->yaw != lastYaw || p->pitch != lastPitch) {
        float cy = cosf(p->yaw), sy = sinf(p->yaw), cp = cosf(p->pitch);
        lastF[0] = -sy * cp;
        lastF[1] = sinf(p->pitch);
        lastF[2] = -cy * cp;
        lastYaw = p->yaw;
        lastPitch = p->pitch;
    }
    F[0] = lastF[0];
    F[1] = lastF[1];
    F[2] = lastF[2];
}

// Turns toward the target at k rad/s in pitch (1.2 k in yaw), banks into the turn,
// changes speed by the engine against drag and moves along the new nose. Never lets
// the aircraft below 80 m above the ground.
void air_move(Plane *p, const float target[3], float k, float dt)
{
    float d[3] = { target[0] - p->pos[0], target[1] - p->pos[1], target[2] - p->pos[2] };
    float l = len3(d);
    float theta = p->pitch, psi = p->yaw;       // on the target already: hold the attitude
    if (l > 1e-6f) {
        theta = asinf(clampf(d[1] / l, -1.0f, 1.0f));
        psi = atan2f(-d[0], -d[2]);
    }

    float e = angle_wrap(psi - p->yaw);
    p->yaw = angle_wrap(p->yaw + clampf(e, -1.2f * k * dt, 1.2f * k * dt));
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

    // the ceiling: level off there, the nose no higher than the horizon
    if (p->pos[1] > CEILING_M) {
        p->pos[1] = CEILING_M;
        if (p->pitch > 0) p->pitch = 0;
        if (p->vel[1] > 0) p->vel[1] = 0;
    }
    // only an aircraft lower than the highest ground plus 80 m can reach the floor
    if (p->pos[1] < terrain_ceiling() + 80.0f) {
        float g = terrain_h(p->pos[0], p->pos[2]);
        if (p->pos[1] < g + 80.0f) {
            p->pos[1] = g + 80.0f;
            if (p->pitch < 0.12f) p->pitch = 0.12f;
        }
    }
    p->propAngle += (40.0f * p->throttle + 10.0f) * dt;
    if (p->propAngle >= 628.0f) p->propAngle = fmodf(p->propAngle, 628.0f);
}

// One round at the target when it lies within 750 m and inside the 15-degree gun cone
// (cosine 0.965). The cooldown only runs while the pilot aims; an empty magazine is
// the end of it: AI pilots never reload from the reserve.
void ai_guns(Plane *p, const float target[3], float dt, int owner)
{
    float F[3];
    ai_forward(p, F);
    float d[3] = { target[0] - p->pos[0], target[1] - p->pos[1], target[2] - p->pos[2] };
    float l = len3(d);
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
        bo->kind = BOMB_500KG;
        bo->life = t + 0.15f;
        bo->active = 1;
        p->bombsLeft--;
        p->aiTimerB = 2.5f;
        return 1;
    }
    return 0;
}
