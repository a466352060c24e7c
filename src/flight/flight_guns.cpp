// flight_guns.cpp -- every machine-gun bullet of the battle (player, AI and warship
// guns share one pool of 400), what each one hits, the eight hit zones of an aircraft
// and the part-by-part damage model with its consequences: structural damage, a holed
// and burning tank, destroyed parts, kills and the player's loss.
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <string.h>

Bullet bullets[MAX_BULLETS];

static const char *SHOT_DOWN_MSG = "你被击落了! 选择部署机场后重生";

Bullet *spawn_bullet(const float pos[3], const float vel[3], int owner, float damage)
{
    for (int i = 0; i < MAX_BULLETS; i++) {
        Bullet *b = &bullets[i];
        if (b->active) continue;
        memcpy(b->pos, pos, sizeof b->pos);
        memcpy(b->vel, vel, sizeof b->vel);
        b->life = BULLET_LIFE;
        b->damage = damage;
        b->owner = owner;
        b->active = 1;
        b->mine = 0;
        return b;
    }
    return NULL;
}

// Which of the eight parts a point near the aircraft lies in, from where it sits ahead
// (f), above (u) and to the right (r) of the aircraft's centre. A shot-off propeller
// and a shattered canopy stop being zones of their own.
int hit_part(const Plane *p, const float at[3])
{
    float F[3], U[3], R[3], d[3];
    pose_basis(p->yaw, p->pitch, p->roll, F, U, R);
    for (int i = 0; i < 3; i++) d[i] = at[i] - p->pos[i];
    float f = d[0] * F[0] + d[1] * F[1] + d[2] * F[2];
    float u = d[0] * U[0] + d[1] * U[1] + d[2] * U[2];
    float r = d[0] * R[0] + d[1] * R[1] + d[2] * R[2];

    if (!p->partDead[PART_PROP] && f > 4.3f) return PART_PROP;
    if (f < -3.8f) return PART_TAIL;
    if (!p->partDead[PART_CANOPY] && u > 0.5f) {    // level with the canopy
        if (f >= 2.3f) return f > 3.0f ? PART_ENGINE : PART_FUSELAGE;
        if (f > -0.9f) {
            if (r < -1.0f) return f < 2.2f ? PART_LWING : PART_FUSELAGE;
            if (r > 1.0f) return f < 2.2f ? PART_RWING : PART_FUSELAGE;
            if (r > -0.7f && r < 0.7f) return PART_CANOPY;
            return PART_FUSELAGE;
        }
        if (r > 1.0f) return f > -2.2f ? PART_RWING : PART_FUSELAGE;
        if (r < -1.0f) return f > -2.2f ? PART_LWING : PART_FUSELAGE;
        return PART_FUSELAGE;
    }
    if (r > 1.0f || r < -1.0f) {                    // out along the wings
        if (f >= 2.2f) return f > 3.0f ? PART_ENGINE : PART_FUSELAGE;
        if (f > -2.2f) return r > 1.0f ? PART_RWING : PART_LWING;
        return PART_FUSELAGE;
    }
    if (f > 3.0f) return PART_ENGINE;
    if (f >= 2.6f || f <= -0.6f) return PART_FUSELAGE;
    return (fabsf(r) < 0.9f && u < 0.5f) ? PART_TANK : PART_FUSELAGE;
}

void damage_plane(Plane *p, int part, float dmg, const float at[3])
{
    if (!p->alive || part < 0 || part >= NUM_PARTS) return;
    int player = plane_is_player(p);
    int c = p->onGround ? deck_index_v6(p->pos[0], p->pos[2]) : -1;
    if (c != -1)                            // a deck carries what stands on it
        for (int i = 0; i < 3; i++) p->pos[i] += carrierVel[c][i] * dt;

    p->partHp[part] -= dmg;
    if (part == PART_FUSELAGE) p->hp = p->partHp[PART_FUSELAGE];

    if ((part == PART_LWING || part == PART_RWING || part == PART_TAIL) && p->partState[part] == 0 &&
        p->partHp[part] > 0 && p->partHp[part] < 0.5f * p->partHpMax[part]) {
        p->partState[part] = 1;
        spawn_debris(at, part);
        if (player) say("%s 结构受损!", PART_NAMES[part]);
    }
    if (part == PART_TANK && !p->tankFire && p->partHp[PART_TANK] < 0.55f * p->partHpMax[PART_TANK]) {
        p->tankFire = 1;                    // the fire rules carry it on from here
        if (player) say("油箱被打漏! 起火!");
    }
    for (int i = 0; i < NUM_PARTS; i++) {
        if (p->partHp[i] > 0 || p->partDead[i]) continue;
        p->partDead[i] = 1;
        p->partState[i] = 2;
        spawn_debris(at, i);
        if (player) {
            if (i == PART_ENGINE) say("发动机被打爆! 油门归零/无法换挡, 滑翔返场!");
            else say("%s 被击毁!", PART_NAMES[i]);
        }
        if (i == PART_FUSELAGE) p->hp = 0;
    }
}

void player_shot_down(const float at[3])
{
    boom(at, 2.0f);
    player_die(SHOT_DOWN_MSG);
}

void damage_player(float n)
{
    if (!me.alive) return;
    damage_plane(&me, PART_FUSELAGE, n, me.pos);
    camShake += 0.25f;
    dmgFlash = 1.0f;
    if (me.partHp[PART_FUSELAGE] <= 0 && !me.tankFire && me.alive) player_shot_down(me.pos);
}

// Coarse reject for the aircraft tests: when update_bullets starts, each side's live
// aircraft are entered in every 16 m ground cell that their 5.5 m hit sphere reaches
// (one to four cells), so a bullet only looks at the aircraft listed in its own cell.
// Every aircraft within reach is among them; the lowest index in reach wins, exactly
// as a scan of the whole side in index order would find it.
#define GRID_CELL    16.0f
#define GRID_REACH   5.5f                   // the largest hit radius tested through the grid
#define GRID_BUCKETS 1024

struct SideGrid {
    const Plane *arr;
    int built;                              // 0 until this frame's first bullet asks
    int head[GRID_BUCKETS];                 // first entry of each bucket, -1 none
    int next[MAX_AI * 4];                   // entry chain; entry e stands for plane e / 4
};

static SideGrid gridEn, gridWing;

static int grid_cell(float v)
{
    float c = floorf(v * (1.0f / GRID_CELL));
    if (!(c > -1e6f)) c = -1e6f;            // far away and NaN alike: one remote cell
    if (c > 1e6f) c = 1e6f;
    return (int)c;
}

static int grid_bucket(int cx, int cz)
{
    return (int)(((unsigned)cx * 73856093u ^ (unsigned)cz * 19349663u) & (GRID_BUCKETS - 1));
}

// Planes go in from the highest index down, so every chain runs in index order.
static void grid_build(SideGrid *g, const Plane *arr)
{
    g->arr = arr;
    g->built = 1;
    memset(g->head, -1, sizeof g->head);
    for (int i = MAX_AI - 1; i >= 0; i--) {
        if (!arr[i].alive) continue;
        const float *p = arr[i].pos;
        int x0 = grid_cell(p[0] - GRID_REACH), x1 = grid_cell(p[0] + GRID_REACH);
        int z0 = grid_cell(p[2] - GRID_REACH), z1 = grid_cell(p[2] + GRID_REACH);
        int e = 4 * i, used[4], n = 0;
        for (int cz = z0; cz <= z1 && cz <= z0 + 1; cz++)
            for (int cx = x0; cx <= x1 && cx <= x0 + 1; cx++) {
                int b = grid_bucket(cx, cz), dup = 0;
                for (int k = 0; k < n; k++) dup |= used[k] == b;
                if (dup) continue;          // one entry per bucket keeps the chain ordered
                used[n++] = b;
                g->next[e] = g->head[b];
                g->head[b] = e++;
            }
    }
}

// Lowest-index live aircraft of the side within r (at most GRID_REACH) of p, or -1.
static int grid_first(SideGrid *g, const Plane *arr, const float p[3], float r)
{
    if (!g->built) grid_build(g, arr);
    int b = grid_bucket(grid_cell(p[0]), grid_cell(p[2]));
    for (int e = g->head[b]; e >= 0; e = g->next[e]) {
        const Plane *q = &g->arr[e / 4];
        if (q->alive && dist_sq3(q->pos, p) < r * r) return e / 4;
    }
    return -1;
}

// A deck hit may carry the aircraft along with its carrier; keep its grid true.
static void regrid_if_moved(SideGrid *g, const Plane *q, const float before[3])
{
    if (memcmp(before, q->pos, sizeof q->pos)) grid_build(g, g->arr);
}

// A bullet of the player's side: warships, magazines, the enemy bunker, enemy
// aircraft, then the LAN peer. 1 when it hit something.
// Whether the bullet came within r of c on its way through this frame, and the point
// of its path nearest c. The remote aircraft's damage is judged here for the peer, so
// a bullet that steps over it between two slow frames (820 m/s is 41 m at 20 frames a
// second) still counts.
static float stepDt;                        // update_bullets' frame length

void guns_reset(void)
{
    memset(bullets, 0, sizeof bullets);
    memset(&gridEn, 0, sizeof gridEn);
    memset(&gridWing, 0, sizeof gridWing);
    stepDt = 0;
}

static int passed_within(const Bullet *b, const float c[3], float r, float at[3])
{
    float d[3], w[3], dd = 0, t = 0;
    for (int i = 0; i < 3; i++) {
        d[i] = b->vel[i] * stepDt;          // the step just taken, near enough
        w[i] = c[i] - (b->pos[i] - d[i]);
        dd += d[i] * d[i];
        t += w[i] * d[i];
    }
    t = dd > 0 ? fmaxf(0.0f, fminf(1.0f, t / dd)) : 1.0f;
    for (int i = 0; i < 3; i++) at[i] = b->pos[i] - d[i] + t * d[i];
    return dist_sq3(at, c) < r * r;
}

static int own_bullet_hits(Bullet *b)
{
    for (int i = 0; i < NUM_SHIPS; i++)
        if (ships[i].alive && b->pos[1] < 35.0f && dist_sq3(b->pos, ships[i].pos) < 40.0f * 40.0f) {
            damage_ship(i, 40.0f, b->pos);
            return 1;
        }
    for (int m = 0; m < 2; m++)
        if (magHp[m] > 0 && dist_sq3(b->pos, magPos[m]) < 16.0f * 16.0f) {
            damage_mag(m, 6.0f, b->pos);
            return 1;
        }
    if (dist_sq3(b->pos, hqs[1].pos) < 60.0f * 60.0f) {
        hqs[1].hp -= 4.0f;
        sparks(b->pos, 3);
        check_win();
        return 1;
    }
    int k = grid_first(&gridEn, en, b->pos, 5.5f);
    if (k >= 0) {
        Plane *q = &en[k];
        float before[3];
        memcpy(before, q->pos, sizeof before);
        int part = hit_part(q, b->pos);
        if (b->mine) hitT = 0.15f;          // the hit marker answers the player's own rounds
        sparks(b->pos, 6);
        damage_plane(q, part, b->damage, b->pos);
        if (q->partDead[PART_FUSELAGE] && !q->tankFire) {  // a burning one is left to the fire
            boom(q->pos, 1.6f);
            count_kill(100, b->mine);
            q->alive = 0;
            say("击落 %s!", SPECS[(q->spec >= 0 && q->spec < NUM_SPECS) ? q->spec : 0].name);
        }
        regrid_if_moved(&gridEn, q, before);
        return 1;
    }
    float at[3];
    if (rp.alive && passed_within(b, rp.pos, 6.0f, at)) {  // shown while the LAN peer is
        hitT = 0.15f;                       // the peer's copy applies the damage
        sparks(at, 6);
        if (g_app.lan_strike) g_app.lan_strike(hit_part(&rp, at), b->damage, at);
        return 1;
    }
    return 0;
}

// A bullet of the enemy side: the own bunker, the player, then the wing.
static int enemy_bullet_hits(Bullet *b)
{
    if (dist_sq3(b->pos, hqs[0].pos) < 60.0f * 60.0f) {
        hqs[0].hp -= 4.0f;
        sparks(b->pos, 3);
        check_win();
        return 1;
    }
    if (me.alive && dist_sq3(b->pos, me.pos) < 4.8f * 4.8f) {
        damage_plane(&me, hit_part(&me, b->pos), b->damage, b->pos);
        camShake += 0.25f;
        dmgFlash = 1.0f;
        if (me.partDead[PART_FUSELAGE] && !me.tankFire && me.alive) player_shot_down(b->pos);
        return 1;
    }
    int k = grid_first(&gridWing, wing, b->pos, 4.8f);
    if (k >= 0) {                           // a wing plane without a fuselage flies on
        Plane *q = &wing[k];
        float before[3];
        memcpy(before, q->pos, sizeof before);
        damage_plane(q, hit_part(q, b->pos), b->damage, b->pos);
        regrid_if_moved(&gridWing, q, before);
        return 1;
    }
    return 0;
}

// Above the biome's ceiling a bullet can neither touch the ground nor splash (the
// ceiling is never below 0.9 m), so the height is only looked up below it.
void update_bullets(float dt)
{
    gridEn.built = gridWing.built = 0;
    stepDt = dt;
    float ceiling = terrain_ceiling();
    for (int i = 0; i < MAX_BULLETS; i++) {
        Bullet *b = &bullets[i];
        if (!b->active) continue;
        b->life -= dt;
        for (int c = 0; c < 3; c++) b->pos[c] += b->vel[c] * dt;
        b->vel[1] -= 4.0f * dt;
        int low = !(b->pos[1] > ceiling);   // a NaN height takes the exact test
        float g = low ? terrain_h(b->pos[0], b->pos[2]) : ceiling;
        if (b->life <= 0 || b->pos[1] < g) {
            b->active = 0;
            if (g < 0.3f && b->pos[1] < 0.9f) splash(b->pos, 0.35f);
            continue;
        }
        if (b->owner == OWNER_INERT) continue;
        if (b->owner == OWNER_OWN ? own_bullet_hits(b) : enemy_bullet_hits(b)) b->active = 0;
    }
}
