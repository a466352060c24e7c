// ordnance_fires.cpp -- napalm fire zones on the ground and the fuel fire that
// consumes an aircraft whose tank has been holed. A zone burns 10 s and scorches
// every aircraft low over it; a tank fire grows until the aircraft blows up. The
// random draws of each effect come in the order written, from the battle sequence.
#include "ordnance/ordnance.h"
#include "flight/flight.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include <math.h>

FireZone fires[MAX_FIRES];

#define FIRE_LIFE     10.0f             // s a zone burns
#define FIRE_RADIUS   30.0f             // m, horizontal reach of the flames
#define FIRE_HEIGHT   50.0f             // m above the centre that still burns
#define FIRE_DPS      30.0f             // fuselage points per second over a zone
#define TANK_BURN_DPS 6.0f              // fuselage points per second of a tank fire

static int chance(int percent) { return rnd15() % 100 < percent; }

// (R - 0.5) * k, the spread of the effect recipes
static float spread(float k) { return (frand() - 0.5f) * k; }

// centre + r in a random direction
static void around(const float c[3], float r, float out[3])
{
    float d[3];
    rnd_dir(d);
    for (int i = 0; i < 3; i++) out[i] = c[i] + r * d[i];
}

// One puff of flame or smoke: size, life and velocity drawn in that order (size
// R * sizeK + sizeB, life likewise, velocity (spread(sxz), R * vyK + vyB, spread(sxz))).
struct Puff {
    float sizeK, sizeB, lifeK, lifeB, sxz, vyK, vyB;
    float r, g, b;
    int   kind;
};

//                                 size       life        sxz  vy        colour              kind
static const Puff ZONE_SMOKE   = { 6, 7,      1.6f, 1.8f, 2,   6, 9,     0.14f, 0.13f, 0.13f, PK_SMOKE };
static const Puff ENGINE_SMOKE = { 4, 4,      1.2f, 1.8f, 4,   4, 5,     0.12f, 0.12f, 0.13f, PK_SMOKE };
static const Puff TANK_FLAME   = { 2, 2.5f,   0.4f, 0.5f, 6,   6, 4,     1.0f,  0.55f, 0.15f, PK_FLAME };
static const Puff TANK_SMOKE   = { 4, 4,      1.5f, 1.5f, 4,   5, 6,     0.15f, 0.14f, 0.14f, PK_SMOKE };

static void puff_draw(const Puff *k, float *size, float *life, float v[3])
{
    *size = frand() * k->sizeK + k->sizeB;
    *life = frand() * k->lifeK + k->lifeB;
    v[0] = spread(k->sxz);
    v[1] = frand() * k->vyK + k->vyB;
    v[2] = spread(k->sxz);
}

// a puff at r from the centre c in a random direction (drawn after the puff)
static void puff_around(const Puff *k, const float c[3], float r)
{
    float size, life, v[3], at[3];
    puff_draw(k, &size, &life, v);
    around(c, r, at);
    add_part(at, v, life, size, k->r, k->g, k->b, k->kind);
}

void fire_spawn(const float at[3])
{
    for (int i = 0; i < MAX_FIRES; i++) {
        FireZone *f = &fires[i];
        if (f->active) continue;
        f->pos[0] = at[0];
        f->pos[1] = terrain_h(at[0], at[2]);
        f->pos[2] = at[2];
        f->life = FIRE_LIFE;
        f->active = 1;
        say("凝固汽油弹点燃! 火区半径30m 持续10秒");
        return;
    }
}

static void zone_effects(const FireZone *f)
{
    const float *c = f->pos;
    if (chance(85)) {
        float green = frand() * 0.3f + 0.45f;
        float size = frand() * 7 + 5;
        float life = frand() * 0.5f + 0.5f;
        float v[3];
        v[0] = spread(3);
        v[1] = frand() * 9 + 7;
        v[2] = spread(3);
        float p[3] = { c[0] + spread(44), c[1] + 0.5f, 0 };
        p[2] = c[2] + spread(44);
        add_part(p, v, life, size, 1.0f, green, 0.08f, PK_FLAME);
    }
    if (chance(55)) {
        const Puff *k = &ZONE_SMOKE;
        float size, life, v[3];
        puff_draw(k, &size, &life, v);
        float p[3] = { c[0] + spread(30), c[1] + 4, 0 };
        p[2] = c[2] + spread(30);
        add_part(p, v, life, size, k->r, k->g, k->b, k->kind);
    }
    if (chance(25)) {
        float v[3];
        v[0] = spread(8);
        v[1] = frand() * 10 + 14;
        v[2] = spread(8);
        float p[3] = { c[0] + spread(50), c[1] + 2, 0 };
        p[2] = c[2] + spread(50);
        add_part(p, v, 0.35f, 1.4f, 1.0f, 0.85f, 0.3f, PK_SPARK);
    }
}

// alive, below the centre + 50 m and within 30 m across; a NaN position is not
static int over_zone(const Plane *p, const FireZone *f)
{
    if (!p->alive || !(p->pos[1] < f->pos[1] + FIRE_HEIGHT)) return 0;
    float dx = p->pos[0] - f->pos[0], dz = p->pos[2] - f->pos[2];
    return sqrtf(dx * dx + dz * dz) < FIRE_RADIUS;
}

static void zone_burns(const FireZone *f, float dt)
{
    float dmg = FIRE_DPS * dt;
    if (over_zone(&me, f)) {
        damage_player(dmg);
        dmgFlash = fmaxf(dmgFlash, 0.3f);
    }
    for (int i = 0; i < MAX_AI; i++)
        if (over_zone(&wing[i], f)) damage_plane(&wing[i], PART_FUSELAGE, dmg, wing[i].pos);
    for (int i = 0; i < MAX_AI; i++) {
        Plane *p = &en[i];
        if (!over_zone(p, f)) continue;
        damage_plane(p, PART_FUSELAGE, dmg, p->pos);
        if (!p->partDead[PART_FUSELAGE] || p->tankFire) continue;   // a burning one is the fire's
        boom(p->pos, 1.5f);
        p->alive = 0;
        count_kill(100, 0);
        say("敌机被凝固汽油烧毁!");
    }
}

void update_fires(float dt)
{
    for (int i = 0; i < MAX_FIRES; i++) {
        FireZone *f = &fires[i];
        if (!f->active) continue;
        f->life -= dt;
        if (f->life <= 0) {
            f->active = 0;
            continue;
        }
        zone_effects(f);
        zone_burns(f, dt);
    }
}

// ---- the fire of one aircraft ---------------------------------------------------

static void engine_smoke(const Plane *p)
{
    if (chance(60)) puff_around(&ENGINE_SMOKE, p->pos, 1.2f);
}

static void tank_flames(const Plane *p)
{
    if (chance(70)) puff_around(&TANK_FLAME, p->pos, 1.5f);
    if (chance(50)) puff_around(&TANK_SMOKE, p->pos, 2.0f);
}

// Fire level per second: 0.1 with a whole tank, up to 0.26 with an empty or
// shot-through one, so a fire runs its course in 4 to 10 s.
static float fire_rate(const Plane *p)
{
    float q = p->partHp[PART_TANK] / p->partHpMax[PART_TANK];
    if (q < 0) return 0.26f;
    return 0.1f + 0.16f * (1.0f - fminf(q, 1.0f));
}

static void explode(Plane *p)
{
    boom(p->pos, 2.4f);
    if (p == &me) {
        say("油箱爆炸! 飞机空中解体!");
        player_shot_down(me.pos);
        return;
    }
    p->alive = 0;
    p->respawnT = frand() * 8 + 8;
    if (p >= wing && p < wing + MAX_AI) {
        say("僚机空中爆炸!");
    } else if (p >= en && p < en + MAX_AI) {
        count_kill(100, 0);
        say("敌机空中爆炸!");
    }                                   // the LAN peer's aircraft goes quietly
}

void update_fire(Plane *p, float dt)
{
    if (!p->alive) return;
    if (p->partDead[PART_ENGINE]) engine_smoke(p);
    if (!p->tankFire) return;
    p->fireLevel += fire_rate(p) * dt;
    p->partHp[PART_FUSELAGE] -= TANK_BURN_DPS * dt;
    p->hp = p->partHp[PART_FUSELAGE];
    tank_flames(p);
    if (p->fireLevel >= 1.0f || p->partHp[PART_FUSELAGE] <= 0) explode(p);
}
