// ordnance_parts.cpp -- the battlefield's short-lived effects: 500 particles (flames,
// smoke, sparks and fragments, spray, rings on the water) and 40 tumbling wreckage
// pieces, with the explosion, splash and break-up recipes that fill them. Gameplay
// only spawns; the drawers read the pools. Every random draw comes from the battle's
// sequence in the order the recipes list them, so a replayed battle replays its effects.
// Emptying every battlefield pool at a campaign start lives here too.
#include "ordnance/ordnance.h"
#include "flight/flight.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include <math.h>
#include <string.h>

Particle parts[MAX_PARTICLES];
Debris   debris[MAX_DEBRIS];

void effects_clear(void)
{
    memset(parts, 0, sizeof parts);
    memset(debris, 0, sizeof debris);
}

// A new campaign starts with nothing in the air: bullets, bombs, rockets, air-burst
// bombs, fire zones and every effect.
void ordnance_clear(void)
{
    memset(bombs, 0, sizeof bombs);
    memset(rkts, 0, sizeof rkts);
    memset(aabs, 0, sizeof aabs);
    memset(fires, 0, sizeof fires);
    memset(bullets, 0, sizeof bullets);
    effects_clear();
}

void rnd_dir(float out[3])
{
    float a = 2.0f * (float)M_PI * frand();
    float c = 2.0f * frand() - 1.0f;
    float b = acosf(c);
    out[0] = cosf(a) * sinf(b);
    out[1] = cosf(b);
    out[2] = sinf(a) * sinf(b);
}

// First free slot from index 0; a full pool loses the newcomer, never an older one.
void add_part(const float pos[3], const float vel[3], float life, float size,
              float r, float g, float b, int kind)
{
    for (int i = 0; i < MAX_PARTICLES; i++) {
        Particle *p = &parts[i];
        if (p->active) continue;
        memcpy(p->pos, pos, sizeof p->pos);
        memcpy(p->vel, vel, sizeof p->vel);
        p->life = p->maxLife = life;
        p->size = size;
        p->color[0] = r; p->color[1] = g; p->color[2] = b;
        p->kind = kind;
        p->active = 1;
        return;
    }
}

// Velocity along a fresh random direction: the speed is drawn first, then the direction.
static void dir_times(float speed, float out[3])
{
    rnd_dir(out);
    for (int i = 0; i < 3; i++) out[i] *= speed;
}

void sparks(const float at[3], int n)
{
    for (int k = 0; k < n; k++) {
        float v[3];
        dir_times(frand() * 80.0f + 40.0f, v);
        add_part(at, v, 0.25f, 1.0f, 1.0f, 0.8f, 0.4f, PK_SPARK);
    }
}

void update_parts(float dt)
{
    for (int i = 0; i < MAX_PARTICLES; i++) {
        Particle *p = &parts[i];
        if (!p->active) continue;
        p->life -= dt;
        if (p->life <= 0) {
            p->active = 0;
            continue;
        }
        for (int c = 0; c < 3; c++) p->pos[c] += p->vel[c] * dt;
        switch (p->kind) {
        case PK_FLAME:
            for (int c = 0; c < 3; c++) p->vel[c] *= 1.0f - 2.5f * dt;
            break;
        case PK_SMOKE:                      // slows down and rises
            p->vel[0] *= 1.0f - 1.2f * dt;
            p->vel[2] *= 1.0f - 1.2f * dt;
            p->vel[1] = p->vel[1] * (1.0f - 1.2f * dt) + 2.0f * dt;
            break;
        case PK_SPRAY:                      // falls through the air and ends at the surface
            p->vel[1] -= 30.0f * dt;
            for (int c = 0; c < 3; c++) p->vel[c] *= 1.0f - dt;
            if (p->pos[1] < 0.4f) p->active = 0;
            break;
        case PK_RING:
            p->size += 26.0f * dt;
            break;
        default:                            // sparks, fragments and unknown kinds fall
            p->vel[1] -= 30.0f * dt;
            break;
        }
    }
}

// Flames, then smoke, then sparks; a size too small for one flame makes nothing, and
// the sparks only come with the smoke.
void boom(const float at[3], float s)
{
    float nf = 14.0f * s;
    if (!(nf >= 1.0f)) return;              // a NaN size is no explosion either
    if (g_app.sound_boom) g_app.sound_boom(at, s);
    for (int k = 0, n = (int)nf; k < n; k++) {
        float size = (frand() * 4.0f + 3.0f) * s;
        float life = frand() * 0.5f + 0.4f;
        float v[3], d[3], pos[3];
        dir_times((frand() * 70.0f + 15.0f) * s, v);
        rnd_dir(d);
        for (int c = 0; c < 3; c++) pos[c] = at[c] + 2.0f * d[c];
        add_part(pos, v, life, size, 1.0f, 0.75f, 0.25f, PK_FLAME);
    }
    int ns = (int)(8.0f * s);
    if (ns == 0) return;
    for (int k = 0; k < ns; k++) {
        float size = (frand() * 8.0f + 5.0f) * s;
        float life = frand() * 2.2f + 1.6f;
        float v[3], d[3], pos[3];
        dir_times(12.0f * s, v);
        v[1] += 6.0f;
        rnd_dir(d);
        for (int c = 0; c < 3; c++) pos[c] = at[c] + 3.0f * d[c];
        add_part(pos, v, life, size, 0.16f, 0.15f, 0.15f, PK_SMOKE);
    }
    for (int k = 0, n = (int)(6.0f * s); k < n; k++) {
        float life = frand() * 0.4f + 0.3f;
        float v[3];
        dir_times(frand() * 140.0f + 60.0f, v);
        add_part(at, v, life, 1.2f, 1.0f, 0.9f, 0.5f, PK_SPARK);
    }
}

// Droplets thrown up round the point, then one ring spreading on the water.
void splash(const float at[3], float s)
{
    for (int k = 0, n = (int)(12.0f * s); k < n; k++) {
        float size = frand() * 1.6f + 1.6f;
        float life = frand() * 0.6f + 0.5f;
        float v[3], pos[3];
        v[2] = (frand() - 0.5f) * 22.0f * s;
        v[1] = 12.0f + frand() * 26.0f * s;
        v[0] = (frand() - 0.5f) * 22.0f * s;
        pos[2] = at[2] + (frand() - 0.5f) * 3.0f;
        pos[0] = at[0] + (frand() - 0.5f) * 3.0f;
        pos[1] = at[1] + 0.4f;
        add_part(pos, v, life, size, 0.9f, 0.95f, 1.0f, PK_SPRAY);
    }
    const float ring[3] = { at[0], 0.6f, at[2] }, still[3] = { 0, 0, 0 };
    add_part(ring, still, 1.1f, 5.0f * s, 1.0f, 1.0f, 1.0f, PK_RING);
}

// The break-up of an airframe: grey fragments, hot sparks and smoke, all from the
// centre. Each piece draws its size, life, lift (when the batch has one) and speed in
// that order, then its direction; the lift plus a fixed rise pushes it upward.
struct BreakBatch {
    int   n;
    float sizeR, sizeB;         // size R·sizeR + sizeB
    float lifeR, lifeB;         // life R·lifeR + lifeB
    float liftR, rise;          // upward R·liftR + rise; liftR 0: no lift drawn
    float speedR, speedB;       // speed R·speedR + speedB along rnd_dir
    float color[3];
    int   kind;
};

static const BreakBatch BREAK_UP[] = {
    //  n  size        life        lift        speed        colour                  kind
    { 26, 2.2f, 1.2f, 1.2f, 0.8f, 25.0f, 10.0f, 60.0f, 20.0f, { 0.35f, 0.36f, 0.38f }, PK_SPARK },
    { 10, 1.0f, 0.8f, 0.6f, 0.5f, 15.0f,  8.0f, 30.0f, 10.0f, { 1.0f,  0.8f,  0.3f  }, PK_SPARK },
    {  8, 5.0f, 4.0f, 1.5f, 1.5f,  0.0f,  0.0f, 20.0f,  8.0f, { 0.15f, 0.14f, 0.13f }, PK_SMOKE },
};
static_assert(sizeof BREAK_UP / sizeof BREAK_UP[0] == 3, "fragments, sparks, smoke");

void metal_debris(const float at[3])
{
    for (const BreakBatch &b : BREAK_UP)
        for (int i = 0; i < b.n; i++) {
            float size = frand() * b.sizeR + b.sizeB;
            float life = frand() * b.lifeR + b.lifeB;
            float lift = b.liftR > 0 ? frand() * b.liftR + b.rise : 0.0f;
            float v[3];
            dir_times(frand() * b.speedR + b.speedB, v);
            v[1] += lift;
            add_part(at, v, life, size, b.color[0], b.color[1], b.color[2], b.kind);
        }
}

void spawn_debris(const float at[3], int part)
{
    for (int i = 0; i < MAX_DEBRIS; i++) {
        Debris *d = &debris[i];
        if (d->active) continue;
        memcpy(d->pos, at, sizeof d->pos);
        d->vel[2] = (frand() - 0.5f) * 30.0f;
        d->vel[1] = frand() * 10.0f;
        d->vel[0] = (frand() - 0.5f) * 30.0f;
        rnd_dir(d->axis);
        d->angle = frand() * 6.0f;
        d->spin = frand() * 5.0f + 2.0f;
        d->life = 8.0f;
        d->size = (part == PART_ENGINE || part == PART_TAIL) ? 1.6f : 2.6f;
        d->part = part;
        d->active = 1;
        return;
    }
}

// Wreckage falls at 2.2 g and tumbles; a piece that comes down on the ground strikes
// three sparks, one that times out in the air just goes.
void update_debris(float dt)
{
    for (int i = 0; i < MAX_DEBRIS; i++) {
        Debris *d = &debris[i];
        if (!d->active) continue;
        d->life -= dt;
        d->vel[1] -= dt * 9.8f * 2.2f;
        for (int c = 0; c < 3; c++) d->pos[c] += d->vel[c] * dt;
        d->angle += d->spin * dt;
        float g = terrain_h(d->pos[0], d->pos[2]);
        if (d->life > 0 && !(d->pos[1] < g + 0.5f)) continue;
        if (d->pos[1] - g < 1.0f) sparks(d->pos, 3);
        d->active = 0;
    }
}
