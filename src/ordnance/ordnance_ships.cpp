// ordnance_ships.cpp -- the records of the Pearl Harbor fleet: eight battleships, six
// carriers with their deck sizes, and the per-slot warship measurements. Until the
// warship models are measured every slot keeps the sizes of a typical hull. Then the
// harbour's life: the calm before the surprise, the battleships' manoeuvres and
// anti-aircraft guns, and the damage rules of ships and magazines.
#include "ordnance/ordnance.h"
#include "flight/flight.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <string.h>

Ship ships[NUM_SHIPS];

const char *SHIP_NAMES[NUM_SHIPS] = {
    "亚利桑那", "加利福尼亚", "马里兰", "内华达", "俄克拉荷马", "宾夕法尼亚", "田纳西", "西弗吉尼亚",
};
static_assert(sizeof(SHIP_NAMES) / sizeof(SHIP_NAMES[0]) == NUM_SHIPS, "one name per battleship");

float carrierPos[NUM_CARRIERS][3];
float carrierVel[NUM_CARRIERS][3];
float carrierHdg[NUM_CARRIERS];
int   carrierDead[NUM_CARRIERS];
float carrierBase[NUM_CARRIERS][3];
float carrierHp[NUM_CARRIERS];
float magPos[2][3];
float magHp[2];
float pearlCalm;

// every carrier and slot starts as an unmeasured hull (fleet_measure_defaults again)
#define CARS6(v)   { v, v, v, v, v, v }
#define SLOTS14(v) { v, v, v, v, v, v, v, v, v, v, v, v, v, v }
#define IDENT16    { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }
float carHL[NUM_CARRIERS]    = CARS6(HULL_HL);
float carHB[NUM_CARRIERS]    = CARS6(HULL_HB);
float carDeck[NUM_CARRIERS]  = CARS6(HULL_DECK - 2.0f);
float carKeel[NUM_CARRIERS]  = CARS6(HULL_KEEL);

int shipRegN;

float gHL[NUM_SHIP_SLOTS]    = SLOTS14(HULL_HL);
float gHB[NUM_SHIP_SLOTS]    = SLOTS14(HULL_HB);
float gTop[NUM_SHIP_SLOTS]   = SLOTS14(HULL_TOP);
float gKeel[NUM_SHIP_SLOTS]  = SLOTS14(HULL_KEEL);
float gScale[NUM_SHIP_SLOTS] = SLOTS14(HULL_SCALE);
float gYoff[NUM_SHIP_SLOTS];
float gYaw[NUM_SHIP_SLOTS];
float gRot[NUM_SHIP_SLOTS];
float g5M[NUM_SHIP_SLOTS][16] = SLOTS14(IDENT16);
int   gDone;

void fleet_clear(void)
{
    memset(ships, 0, sizeof ships);
    memset(carrierPos, 0, sizeof carrierPos);
    memset(carrierVel, 0, sizeof carrierVel);
    memset(carrierHdg, 0, sizeof carrierHdg);
    memset(carrierDead, 0, sizeof carrierDead);
    memset(carrierBase, 0, sizeof carrierBase);
    memset(carrierHp, 0, sizeof carrierHp);
    memset(magPos, 0, sizeof magPos);
    memset(magHp, 0, sizeof magHp);
    pearlCalm = 0;
}

void fleet_measure_defaults(void)
{
    for (int i = 0; i < NUM_SHIP_SLOTS; i++) {
        for (int j = 0; j < 16; j++) g5M[i][j] = (j % 5 == 0) ? 1.0f : 0.0f;
        gScale[i] = HULL_SCALE;
        gTop[i] = HULL_TOP;
        gKeel[i] = HULL_KEEL;
        gYoff[i] = 0;
        gHL[i] = HULL_HL;
        gHB[i] = HULL_HB;
        gYaw[i] = 0;
        gRot[i] = 0;
    }
    for (int c = 0; c < NUM_CARRIERS; c++) {
        carHL[c] = HULL_HL;
        carHB[c] = HULL_HB;
        carDeck[c] = HULL_DECK - 2.0f;
        carKeel[c] = HULL_KEEL;
    }
}

// The first attack on the harbour wakes the fleet; later attacks change nothing.
void pearl_surprise(void)
{
    if (!pearlLevel || pearlCalm <= 0) return;
    pearlCalm = 0;
    say("偷袭开始! 美军从震惊中反击!");
}

// Difference b - a of two headings in degrees, brought into -180..180.
static float heading_diff(float a, float b)
{
    float d = fmodf(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    else if (d < -180.0f) d += 360.0f;
    return d;
}

// Turn the ship toward a wanted heading by at most maxStep degrees.
static void steer(Ship *s, float want, float maxStep)
{
    float d = heading_diff(s->heading, want);
    s->heading += fmaxf(-maxStep, fminf(maxStep, d));
}

#define SHIP_DODGE_R    500.0f  // m, a falling bomb this close makes a ship turn away
#define SHIP_HOME_R     1300.0f // m from the enemy bunker: beyond it the ship steers home
#define SHIP_GUN_R      2600.0f // m, anti-aircraft range
#define SHIP_GUN_SPEED  950.0f  // m/s, muzzle speed of the flak
#define SHIP_GUN_HEIGHT 35.0f   // m, height of the gun stations
static const float GUN_STATIONS[4] = { -120.0f, -40.0f, 40.0f, 120.0f }; // m along the axis

// First bomb of the player's side falling fast within 500 m of the ship, or 0.
static const Bomb *bomb_threat(const Ship *s)
{
    for (int b = 0; b < MAX_BOMBS; b++) {
        const Bomb *bo = &bombs[b];
        if (bo->active && bo->side == SIDE_OWN && bo->vel[1] < -5.0f && dist3(bo->pos, s->pos) < SHIP_DODGE_R)
            return bo;
    }
    return 0;
}

// Flak target of a ship: the player when alive and nearest, else the nearest airborne
// wing aircraft, within 2600 m; 0 when nothing is in range.
static const float *flak_target(const Ship *s)
{
    const float *best = 0;
    float bestD = SHIP_GUN_R;
    for (int i = 0; i < MAX_AI; i++) {
        const Plane *p = &wing[i];
        if (!p->alive || p->aiState < AI_TAKEOFF) continue;
        float d = dist3(p->pos, s->pos);
        if (d < bestD) { bestD = d; best = p->pos; }
    }
    if (me.alive && dist3(me.pos, s->pos) < bestD) best = me.pos;
    return best;
}

// One volley: a shot from each of the four gun stations with a little scatter.
static void flak_volley(int i, const float tgt[3])
{
    Ship *s = &ships[i];
    float h = s->heading * (float)M_PI / 180.0f;
    for (int k = 0; k < 4; k++) {
        float st[3] = { s->pos[0] + GUN_STATIONS[k] * sinf(h), SHIP_GUN_HEIGHT,
                        s->pos[2] + GUN_STATIONS[k] * cosf(h) };
        float d[3] = { tgt[0] - st[0], tgt[1] - st[1], tgt[2] - st[2] };
        norm3(d);                           // zero when the target sits on the station
        float v[3];
        v[0] = SHIP_GUN_SPEED * d[0] + (frand() - 0.5f) * 30.0f;
        v[1] = SHIP_GUN_SPEED * d[1] + (frand() - 0.5f) * 20.0f;
        v[2] = SHIP_GUN_SPEED * d[2] + (frand() - 0.5f) * 30.0f;
        spawn_bullet(st, v, OWNER_SHIP + i, 10.0f);
    }
}

void update_ships(float dt)
{
    if (!pearlLevel) return;
    for (int i = 0; i < NUM_SHIPS; i++) {
        Ship *s = &ships[i];
        if (!s->alive) continue;
        const Bomb *bo = bomb_threat(s);
        if (bo) {
            steer(s, atan2f(s->pos[0] - bo->pos[0], s->pos[2] - bo->pos[2]) * 180.0f / (float)M_PI, 45.0f * dt);
            s->speed = 6.0f;
        } else if (pearlCalm > 0) {
            s->speed = 0;
        } else if (dist3(s->pos, hqs[1].pos) > SHIP_HOME_R) {
            steer(s, atan2f(hqs[1].pos[0] - s->pos[0], hqs[1].pos[2] - s->pos[2]) * 180.0f / (float)M_PI, 25.0f * dt);
            s->speed = 3.0f;
        } else {
            s->heading += sinf(0.15f * gtime + 1.7f * i) * 3.0f * dt;
            s->speed = 2.0f;
        }
        float h = s->heading * (float)M_PI / 180.0f;
        s->pos[0] += sinf(h) * s->speed * dt;
        s->pos[2] += cosf(h) * s->speed * dt;

        if (pearlCalm > 0) continue;
        s->gunCool -= dt;
        if (s->gunCool > 0) continue;
        const float *tgt = flak_target(s);
        if (!tgt) { s->gunCool = 0.15f; continue; }
        flak_volley(i, tgt);
        s->gunCool = 0.3f;
    }
}

// A battleship's hit; at 0 hit points it goes down in a 20 m fireball.
void damage_ship(int i, float dmg, const float at[3])
{
    if (i < 0 || i >= NUM_SHIPS || !ships[i].alive) return;
    Ship *s = &ships[i];
    pearl_surprise();
    s->hp -= dmg;
    sparks(at, 6);
    if (s->hp > 0) return;
    s->alive = 0;
    boom(s->pos, 6.0f);
    for (int k = 0; k < 14; k++) {
        float size = frand() * 6.0f + 18.0f;
        float life = frand() + 1.2f;
        float speed = frand() * 14.0f + 6.0f, d[3];
        rnd_dir(d);
        float v[3] = { d[0] * speed, d[1] * speed, d[2] * speed };
        float p[3];
        p[0] = s->pos[0] + (frand() - 0.5f) * 40.0f;
        p[1] = s->pos[1] + frand() * 10.0f + 6.0f;
        p[2] = s->pos[2] + (frand() - 0.5f) * 40.0f;
        add_part(p, v, life, size, 1.0f, 0.55f + 0.3f * frand(), 0.15f, PK_FLAME);
    }
    for (int k = 0; k < 26; k++) {
        float size = frand() * 2.5f + 1.5f;
        float life = frand() * 1.5f + 1.0f;
        float speed = frand() * 90.0f + 30.0f, d[3];
        rnd_dir(d);
        float lift = frand() * 30.0f + 15.0f;
        float v[3] = { d[0] * speed, d[1] * speed + lift, d[2] * speed };
        float p[3];
        p[0] = s->pos[0] + (frand() - 0.5f) * 30.0f;
        p[1] = s->pos[1] + 4.0f;
        p[2] = s->pos[2] + (frand() - 0.5f) * 30.0f;
        add_part(p, v, life, size, 0.35f, 0.36f, 0.38f, PK_SPARK);
    }
    splash(s->pos, 5.0f);
    float fire[3] = { s->pos[0], s->pos[1] + 6.0f, s->pos[2] };
    fire_spawn(fire);
    say("战列舰 %s 被击沉!! 20米火球腾起!", s->name);
    score = count_add(score, 300);
    check_win();
}

// A magazine's hit; at 0 it blows up and its shock wave sweeps the harbour.
void damage_mag(int m, float dmg, const float at[3])
{
    if (!pearlLevel || m < 0 || m >= 2 || magHp[m] <= 0) return;
    pearl_surprise();
    magHp[m] -= dmg;
    sparks(at, 5);
    if (magHp[m] > 0) return;
    const float *mp = magPos[m];
    float bp[3] = { mp[0], terrain_h(mp[0], mp[2]) + 6.0f, mp[2] };
    boom(bp, 5.0f);
    say("弹药库大爆炸!! 冲击波席卷港区!");
    for (int i = 0; i < NUM_SHIPS; i++)
        if (ships[i].alive && dist3(ships[i].pos, mp) < 450.0f) damage_ship(i, 900.0f, mp);
    if (dist3(hqs[1].pos, mp) < 450.0f) {
        hqs[1].hp -= 300.0f;
        check_win();
    }
}

// The carriers only exist on the harbour raid; elsewhere their records are leftovers.
int carrier_in_reach(const float at[3], float r)
{
    for (int c = 0; pearlLevel && c < NUM_CARRIERS; c++)
        if (!carrierDead[c] && dist3(carrierPos[c], at) < r) return c;
    return -1;
}

// What stands on a carrier's deck goes down with it.
static void deck_goes_down(int c)
{
    Plane *const arrs[2] = { wing, en };
    for (Plane *arr : arrs)
        for (int i = 0; i < MAX_AI; i++) {
            Plane *p = &arr[i];
            if (!p->alive || !p->onGround) continue;
            float al, ac;
            carrier_frame_v6(c, p->pos[0], p->pos[2], &al, &ac);
            if (fabsf(al) < carHL[c] && fabsf(ac) < carHB[c]) {
                p->alive = 0;
                p->respawnT = 999999.0f;
            }
        }
    if (me.alive && meOnGround && deck_index_v6(me.pos[0], me.pos[2]) == c) player_die("随航母一同沉没!");
}

void carrier_sink_if_spent(int c)
{
    if (carrierHp[c] > 0) return;
    deck_goes_down(c);
    carrierDead[c] = 1;
    boom(carrierPos[c], 4.0f);
    say("航母%d 被击沉!!", c + 1);
    check_win();
}
