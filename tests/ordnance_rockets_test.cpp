// RS-132 rockets and Type-3 air-burst bombs: the rocket's burn and proximity fuse, the
// air-burst bomb's fall and time fuse, and what each burst damages.
#include <gtest/gtest.h>
#include "ordnance_fixture.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <string.h>

static const float DT = 1.0f / 60.0f;

static Rocket *launch(int side, float x, float y, float z, float vx, float vz, float life)
{
    Rocket *r = &rkts[0];
    memset(r, 0, sizeof *r);
    r->pos[0] = x; r->pos[1] = y; r->pos[2] = z;
    r->vel[0] = vx; r->vel[2] = vz;
    r->life = life;
    r->motor = 1.2f;
    r->side = side;
    r->active = 1;
    return r;
}

static AaBomb *drop(int side, float x, float y, float z, float fuse)
{
    AaBomb *b = &aabs[0];
    memset(b, 0, sizeof *b);
    b->pos[0] = x; b->pos[1] = y; b->pos[2] = z;
    b->fuse = fuse;
    b->side = side;
    b->active = 1;
    return b;
}

static float speed(const float v[3]) { return sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

static int said(const char *text)
{
    for (int i = 0; i < MSG_LINES; i++)
        if (g_log.msgT[i] > 0 && strstr(g_log.msgs[i], text)) return 1;
    return 0;
}

// Launched level at 190 m/s (an aircraft at 100 plus 90), 320 m/s^2 for 1.2 s less 12 %
// a second of drag bring the rocket to about 520 m/s; after burn-out it only slows.
TEST(Ordnance, RocketBurnsToAbout520)
{
    ordnance_field();
    Rocket *r = launch(0, 0, 2000, 0, 0, -190, 4);
    for (int f = 0; f < 72; f++) update_rockets(DT);   // 1.2 s at 60 frames a second
    EXPECT_NEAR(r->motor, 0.0f, 1e-5f);
    EXPECT_NEAR(speed(r->vel), 520.0f, 6.0f);
    if (r->motor > 0) update_rockets(DT);       // the sum of 72 frame lengths may fall short
    EXPECT_LT(r->vel[1], 0.0f);                 // 0.3 g has pulled it down a little
    EXPECT_GT(r->vel[1], -8.0f);                // (the motor pushes along the sagging path)
    float v0 = speed(r->vel);
    update_rockets(DT);
    EXPECT_LT(speed(r->vel), v0);
    EXPECT_NEAR(v0 - speed(r->vel), 0.12f * DT * v0, 0.1f);
    EXPECT_EQ(r->active, 1);
}

// A rocket without speed stays without: the motor has no direction to push along.
TEST(Ordnance, RocketAtRestGetsNoThrust)
{
    ordnance_field();
    Rocket *r = launch(0, 0, 2000, 0, 0, 0, 4);
    update_rockets(DT);
    EXPECT_EQ(r->vel[0], 0.0f);
    EXPECT_EQ(r->vel[2], 0.0f);
    EXPECT_TRUE(isfinite(r->vel[1]));
}

// The proximity fuse: an opposing aircraft 13 m away sets it off with life to spare;
// at 15 m the rocket flies on. The player's side counts for an enemy rocket, the
// player included; a rocket never fuses on its own side.
TEST(Ordnance, RocketProximityFuseAt14)
{
    enum { EN, WING, ME };
    struct { int side, target; float d; int bursts; } cases[] = {
        { 0, EN, 13, 1 }, { 0, EN, 15, 0 },
        { 1, WING, 13, 1 }, { 1, WING, 15, 0 },
        { 1, ME, 13, 1 }, { 1, ME, 15, 0 },
        { 0, WING, 13, 0 }, { 0, ME, 13, 0 }, { 1, EN, 13, 0 },
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " target " << c.target << " at " << c.d);
        ordnance_field();
        Plane *p = c.target == EN ? &en[5] : c.target == WING ? &wing[5] : &me;
        p->alive = 1;
        p->pos[0] = c.d; p->pos[1] = 2000; p->pos[2] = 0;
        Rocket *r = launch(c.side, 0, 2000, 0, 0, 0, 4);
        r->motor = 0;
        update_rockets(DT);
        EXPECT_EQ(r->active, !c.bursts);
    }
}

// Out of life or down to 1 m above the ground the rocket bursts.
TEST(Ordnance, RocketBurstsAtTheEndOfItsLifeOrOnTheGround)
{
    ordnance_field();
    float g = terrain_h(3000, 0);
    ASSERT_GT(g, 1.0f);
    Rocket *r = launch(0, 3000, 2000, 0, 0, 0, 2 * DT);
    r->motor = 0;
    update_rockets(DT);
    EXPECT_EQ(r->active, 1);
    update_rockets(DT);
    EXPECT_EQ(r->active, 0);
    r = launch(0, 3000, g + 1.02f, 0, 0, 0, 4);
    r->motor = 0;
    r->vel[1] = -3;
    update_rockets(DT);
    EXPECT_EQ(r->active, 0);
}

// Over the sea a rocket bursts 1 m above the surface, not on the sea bed below it.
TEST(Ordnance, RocketBurstsAtTheSeaSurface)
{
    ordnance_field();
    ASSERT_LT(terrain_h(0, -14000), -5.0f);
    Rocket *r = launch(0, 0, 1.3f, -14000, 0, -300, 4);
    r->motor = 0;
    r->vel[1] = -30;
    update_rockets(DT);
    EXPECT_EQ(r->active, 0);
    EXPECT_GT(r->pos[1], 0.0f);
    EXPECT_LE(r->pos[1], 1.0f);
}

// A player's rocket bursting 100 m above a battleship takes 800 from it; a magazine
// 50 m from the burst is outside the 45 m radius. The burst wakes the harbour.
TEST(Ordnance, RocketBurstHitsShipsWithin120AndMagazinesWithin45)
{
    ordnance_field();
    pearlLevel = 1;
    pearlCalm = 150;
    Ship *s = &ships[2];
    s->alive = 1;
    s->hp = s->hpMax = 6000;
    s->pos[0] = 500; s->pos[1] = 0; s->pos[2] = -8000;
    magHp[0] = 400;
    magPos[0][0] = 550; magPos[0][1] = 100; magPos[0][2] = -8000;
    magHp[1] = 400;
    magPos[1][0] = 500; magPos[1][1] = 100; magPos[1][2] = -8000 + 44;
    Rocket *r = launch(0, 500, 100, -8000, 0, 0, DT / 2);
    r->motor = 0;
    update_rockets(DT);
    EXPECT_EQ(r->active, 0);
    EXPECT_EQ(s->hp, 5200.0f);
    EXPECT_EQ(magHp[0], 400.0f);
    EXPECT_EQ(magHp[1], 150.0f);
    EXPECT_EQ(pearlCalm, 0.0f);
    EXPECT_TRUE(said("偷袭开始! 美军从震惊中反击!"));
}

// The enemy bunker within 130 m loses 150; at 131 m nothing.
TEST(Ordnance, RocketBurstHitsTheEnemyBunkerWithin130)
{
    for (float d : { 129.0f, 131.0f }) {
        SCOPED_TRACE(d);
        ordnance_field();
        Rocket *r = launch(0, hqs[1].pos[0] + d, 2, hqs[1].pos[2], 0, 0, 0);
        r->motor = 0;
        update_rockets(DT);
        EXPECT_EQ(r->active, 0);
        EXPECT_EQ(hqs[1].hp, d < 130 ? 2350.0f : 2500.0f);
        EXPECT_EQ(said("火箭命中敌方总部地堡! 剩余 2350"), d < 130);
    }
}

// An enemy rocket hits the first live carrier within 120 m for 150; the sixth hit on an
// 800-point carrier sinks it. Outside the harbour raid there are no carriers to hit.
TEST(Ordnance, EnemyRocketHitsTheFirstCarrierWithin120)
{
    ordnance_field();
    pearlLevel = 1;
    for (int c = 0; c < NUM_CARRIERS; c++) {
        carrierDead[c] = 0;
        carrierHp[c] = 800;
        carrierPos[c][0] = 2000; carrierPos[c][1] = 0; carrierPos[c][2] = 16400 + 50.0f * c;
    }
    carrierDead[0] = 1;                         // the sunk one is passed over
    for (int k = 0; k < 6; k++) {
        Rocket *r = launch(1, 2000, 40, 16400, 0, 0, 0);
        r->motor = 0;
        update_rockets(DT);
    }
    EXPECT_EQ(carrierHp[1], -100.0f);
    EXPECT_EQ(carrierDead[1], 1);
    EXPECT_EQ(carrierHp[2], 800.0f);            // one carrier a burst
    EXPECT_TRUE(said("航母2 遭火箭! 剩余 -100"));
    EXPECT_TRUE(said("航母2 被击沉!!"));

    ordnance_field();
    pearlLevel = 0;
    carrierDead[2] = 0;
    carrierHp[2] = 800;
    Rocket *r = launch(1, carrierPos[2][0], 40, carrierPos[2][2], 0, 0, 0);
    r->motor = 0;
    update_rockets(DT);
    EXPECT_EQ(carrierHp[2], 800.0f);
    EXPECT_FALSE(said("遭火箭"));
}

// Dropped at 1000 m with a 3 s fuse the bomb bursts in the air after 3 s; dropped at
// 20 m it reaches the ground first and bursts there, fuse unspent.
TEST(Ordnance, AirBurstBombBurstsOnItsFuseOrOnTheGround)
{
    ordnance_field();
    float g = terrain_h(3000, 0);
    ASSERT_GT(g, 1.0f);
    struct { float y; int air; } cases[] = { { 1000, 1 }, { 20, 0 } };
    for (auto &c : cases) {
        SCOPED_TRACE(c.y);
        ordnance_field();
        AaBomb *b = drop(0, 3000, g + c.y, 0, 3);
        b->vel[2] = -80;
        int f = 0;
        while (b->active && f < 1000) {
            update_aabombs(DT);
            f++;
        }
        EXPECT_EQ(b->active, 0);
        EXPECT_TRUE(said("三式弹空爆! 半径110m"));
        if (c.air) {
            EXPECT_NEAR(f * DT, 3.0f, 1.5f * DT);
            EXPECT_GT(b->pos[1], g + 900);
        } else {
            EXPECT_LT(f * DT, 3.0f);
            EXPECT_GT(b->fuse, 0.0f);
            float gb = terrain_h(b->pos[0], b->pos[2]);
            EXPECT_LE(b->pos[1], gb + 1.5f);
            EXPECT_GT(b->pos[1], gb);
        }
    }
}

// Over the sea the bomb bursts at 0.8 m.
TEST(Ordnance, AirBurstBombBurstsAtTheSeaSurface)
{
    ordnance_field();
    ASSERT_LT(terrain_h(0, -14000), -1.0f);
    AaBomb *b = drop(1, 0, 0.85f, -14000, 3);
    b->vel[1] = -3;
    update_aabombs(DT);
    EXPECT_EQ(b->active, 0);
    EXPECT_TRUE(said("三式弹空爆(敌投)! 半径110m"));
}

// A burst within 150 m of a bunker costs it 120: the enemy's for a player's bomb, our
// own for an enemy's.
TEST(Ordnance, AirBurstSweepsTheOpposingBunkerWithin150)
{
    struct { int side; float d; float hp0, hp1; const char *msg; } cases[] = {
        { 0, 149, 2500, 2380, "三式弹破片洗地敌方总部! 剩余 2380" },
        { 0, 151, 2500, 2500, 0 },
        { 1, 149, 2380, 2500, "敌方三式弹波及我总部! 剩余 2380" },
        { 1, 151, 2500, 2500, 0 },
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " at " << c.d);
        ordnance_field();
        const Hq &h = hqs[c.side == 0 ? 1 : 0];
        AaBomb *b = drop(c.side, h.pos[0], h.pos[1] + c.d, h.pos[2], 0);
        update_aabombs(DT);
        EXPECT_EQ(b->active, 0);
        EXPECT_EQ(hqs[0].hp, c.hp0);
        EXPECT_EQ(hqs[1].hp, c.hp1);
        if (c.msg) {
            EXPECT_TRUE(said(c.msg));
        }
    }
}

// an aircraft of type `spec` ready in the air at (x, y, z)
static void plane_at(Plane *p, int spec, float x, float y, float z)
{
    p->spec = spec;
    plane_parts_init(p);
    p->alive = 1;
    p->aiState = 3;
    p->pos[0] = x; p->pos[1] = y; p->pos[2] = z;
}

static float lost(const Plane *p, int part) { return p->partHpMax[part] - p->partHp[part]; }

// A player's burst 100 m from three enemy aircraft takes 70 from the fuselage or the
// engine of each; an aircraft 111 m away and the player's own side are untouched.
TEST(Ordnance, AirBurstDamagesEveryEnemyWithin110By70)
{
    ordnance_field();
    const float c[3] = { 0, 2000, 0 };
    plane_at(&en[0], AC_P40, c[0] + 100, c[1], c[2]);
    plane_at(&en[7], AC_P40, c[0], c[1] - 100, c[2]);
    plane_at(&en[40], AC_P40, c[0] - 60, c[1] + 80, c[2]);
    plane_at(&en[41], AC_P40, c[0], c[1], c[2] + 111);
    plane_at(&wing[0], AC_SPITFIRE, c[0] + 20, c[1], c[2]);
    plane_at(&me, AC_SPITFIRE, c[0] - 20, c[1], c[2]);
    drop(0, c[0], c[1], c[2], 0);
    update_aabombs(DT);
    for (int i : { 0, 7, 40 }) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lost(&en[i], PART_FUSELAGE) + lost(&en[i], PART_ENGINE), 70.0f);
        for (int part = PART_LWING; part < NUM_PARTS; part++) EXPECT_EQ(lost(&en[i], part), 0.0f);
        EXPECT_EQ(en[i].alive, 1);
    }
    for (int part = 0; part < NUM_PARTS; part++) {
        EXPECT_EQ(lost(&en[41], part), 0.0f);
        EXPECT_EQ(lost(&wing[0], part), 0.0f);
        EXPECT_EQ(lost(&me, part), 0.0f);
    }
    EXPECT_EQ(score, 0);
}

// What a burst does to an aircraft whose fuselage it destroys: an enemy caught by the
// player's rocket or bomb is shot down and scored; the player caught by an enemy's bomb
// is shot down; a wing aircraft simply goes. With its tank burning the aircraft is left
// to the fire.
TEST(Ordnance, BurstsShootDownWhatTheyFinish)
{
    enum { ROCKET, BOMB };
    enum { EN, WING, ME };
    struct { int weapon, side, target, burning; const char *msg; } cases[] = {
        { ROCKET, 0, EN,   0, "火箭命中击落 P-40" },
        { BOMB,   0, EN,   0, "爆云击落 P-40" },
        { ROCKET, 1, WING, 0, 0 },
        { BOMB,   1, WING, 0, 0 },
        { BOMB,   1, ME,   0, "你被击落了! 选择部署机场后重生" },
        { BOMB,   0, EN,   1, 0 },
        { BOMB,   1, ME,   1, 0 },
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " side " << c.side << " target "
                                        << c.target << " burning " << c.burning);
        ordnance_field();
        Plane *p = c.target == EN ? &en[3] : c.target == WING ? &wing[3] : &me;
        plane_at(p, c.target == EN ? AC_P40 : AC_SPITFIRE, 0, 2000, 30);
        for (int part : { PART_FUSELAGE, PART_ENGINE }) p->partHp[part] = 1;  // whichever is hit
        p->hp = 1;
        p->partDead[PART_ENGINE] = 1;           // the engine's loss alone changes nothing here
        p->partHp[PART_ENGINE] = 0;
        p->tankFire = c.burning;
        if (c.weapon == ROCKET) {
            launch(c.side, 0, 2000, 0, 0, 0, 0)->motor = 0;
            for (int f = 0; f < 8 && p->partHp[PART_FUSELAGE] > 0; f++) {
                update_rockets(DT);
                if (p->partHp[PART_FUSELAGE] > 0) launch(c.side, 0, 2000, 0, 0, 0, 0)->motor = 0;
            }
        } else {
            for (int f = 0; f < 8 && p->partHp[PART_FUSELAGE] > 0; f++) {
                drop(c.side, 0, 2000, 0, 0);
                update_aabombs(DT);
            }
        }
        ASSERT_LE(p->partHp[PART_FUSELAGE], 0.0f);
        int down = !c.burning;
        EXPECT_EQ(p->alive, !down);
        EXPECT_EQ(score, down && c.target == EN ? 100 : 0);
        EXPECT_EQ(kills, down && c.target == EN);
        EXPECT_EQ(killsInLevel, down && c.target == EN);
        EXPECT_EQ(deaths, down && c.target == ME);
        EXPECT_EQ(gameState, down && c.target == ME ? GS_SHOT_DOWN : GS_PLAYING);
        if (c.msg) {
            EXPECT_TRUE(said(c.msg));
        }
    }
}

// An enemy burst near the player flashes the screen and shakes the camera, and an
// enemy rocket takes 50 from the player's fuselage.
TEST(Ordnance, EnemyBurstsHurtThePlayer)
{
    ordnance_field();
    plane_at(&me, AC_SPITFIRE, 0, 2000, 80);
    camShake = 0;
    dmgFlash = 0;
    drop(1, 0, 2000, 0, 0);
    update_aabombs(DT);
    EXPECT_EQ(lost(&me, PART_FUSELAGE) + lost(&me, PART_ENGINE), 70.0f);
    EXPECT_EQ(dmgFlash, 1.0f);
    EXPECT_NEAR(camShake, 0.6f, 1e-6f);

    ordnance_field();
    plane_at(&me, AC_SPITFIRE, 0, 2000, 40);
    launch(1, 0, 2000, 0, 0, 0, 0)->motor = 0;
    update_rockets(DT);
    EXPECT_EQ(lost(&me, PART_FUSELAGE), 50.0f);
    EXPECT_EQ(lost(&me, PART_ENGINE), 0.0f);
}

// An enemy burst that destroys our bunker and in the same instant shoots the player
// down leaves the campaign lost: the shot-down countdown never replaces the result
// screen, so no redeployment brings the lost battle back to life.
TEST(Ordnance, EnemyBurstThatEndsTheCampaignKeepsItEnded)
{
    ordnance_field();
    hqs[0].hp = 100;
    const float *h = hqs[0].pos;
    plane_at(&me, AC_SPITFIRE, h[0], h[1] + 60, h[2]);
    for (int part : { PART_FUSELAGE, PART_ENGINE }) me.partHp[part] = 1;  // whichever is hit
    me.hp = 1;
    me.partDead[PART_ENGINE] = 1;
    me.partHp[PART_ENGINE] = 0;
    for (int f = 0; f < 8 && me.alive; f++) {
        drop(1, h[0], h[1] + 30, h[2], 0);
        update_aabombs(DT);
    }
    ASSERT_EQ(me.alive, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(said("你被击落了! 选择部署机场后重生"));
    EXPECT_TRUE(said("我方总部地堡被摧毁! 战役失败..."));
    EXPECT_EQ(campaignWon, 0);
    EXPECT_EQ(gameState, GS_OVER);
}
