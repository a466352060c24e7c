// 500 kg bombs and napalm canisters: the fall and where it ends, the air burst, the
// splash at sea, and what a burst of each side damages -- ships, magazines, the enemy
// bunker, one carrier at most, the player -- and napalm's fire zone.
#include <gtest/gtest.h>
#include "ordnance_fixture.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <string.h>

static const float DT = 1.0f / 60.0f;

static void ship_at(int i, float x, float z);

// the harbour raid after the surprise, one battleship afloat far off, six carriers
static void fixture_pearl(void)
{
    ordnance_field();
    pearlLevel = 1;
    ship_at(7, -9000, -9000);
    for (int c = 0; c < NUM_CARRIERS; c++) {
        carrierDead[c] = 0;
        carrierHp[c] = 800;
        carrierPos[c][0] = 2000.0f * c; carrierPos[c][1] = 0; carrierPos[c][2] = 16000;
    }
}

static void ship_at(int i, float x, float z)
{
    ships[i].alive = 1;
    ships[i].hp = ships[i].hpMax = 6000;
    ships[i].pos[0] = x; ships[i].pos[1] = 0; ships[i].pos[2] = z;
    snprintf(ships[i].name, sizeof ships[i].name, "%s", SHIP_NAMES[i]);
}

static Bomb *drop(int side, int kind, float x, float y, float z, float life)
{
    Bomb *b = &bombs[0];
    memset(b, 0, sizeof *b);
    b->pos[0] = x; b->pos[1] = y; b->pos[2] = z;
    b->life = life;
    b->side = side;
    b->kind = kind;
    b->active = 1;
    return b;
}

// frames until the bomb's slot is freed (at most 30 s)
static int fall(const Bomb *b)
{
    for (int f = 1; f <= 1800; f++) {
        update_bombs(DT);
        if (!b->active) return f;
    }
    return -1;
}

// where a burst was: an explosion throws its sparks from its very centre
static int burst_point(float out[3])
{
    for (int i = 0; i < MAX_PARTICLES; i++) {
        const Particle &p = parts[i];
        if (p.active && p.kind == PK_SPARK && p.color[1] == 0.9f && p.size == 1.2f) {
            memcpy(out, p.pos, sizeof p.pos);
            return 1;
        }
    }
    return 0;
}

static int count_kind(int kind)
{
    int n = 0;
    for (int i = 0; i < MAX_PARTICLES; i++) n += parts[i].active && parts[i].kind == kind;
    return n;
}

static int said(const char *text)
{
    for (int i = 0; i < MSG_LINES; i++)
        if (g_log.msgT[i] > 0 && strstr(g_log.msgs[i], text)) return 1;
    return 0;
}

TEST(Bombs, FallFromTwoHundredMetresEndsAtGroundPlusOne)
{
    ordnance_field();
    float x = -3000, z = 3300, g = terrain_h(x, z);
    ASSERT_EQ(g, 1.5f);                                     // the bunker's flat pad
    Bomb *b = drop(0, 0, x, g + 200, z, 20);
    float lastY = b->pos[1];
    for (int f = 0; f < 1800 && b->active; f++) {
        lastY = b->pos[1];
        update_bombs(DT);
        if (b->active) {
            EXPECT_GT(b->pos[1], g + 1.0f);                 // never below while falling
        }
    }
    ASSERT_EQ(b->active, 0);
    float at[3];
    ASSERT_TRUE(burst_point(at));
    EXPECT_LE(at[1], g + 1.0f);                             // the first frame at or below
    EXPECT_GT(lastY, g + 1.0f);
    EXPECT_GT(at[1], g + 1.0f - 1.5f);                      // within one frame's fall
    EXPECT_EQ(at[0], x);
    EXPECT_EQ(at[2], z);
    // 199 m at 1.5 g: about 5.2 s
    EXPECT_GT(b->vel[1], -80.0f);
    EXPECT_LT(b->vel[1], -74.0f);
}

TEST(Bombs, OutOfLifeBurstsInTheAirWhereverItIs)
{
    ordnance_field();
    Bomb *b = drop(1, 0, 100, 1500, 100, 0);
    EXPECT_EQ(fall(b), 1);
    float at[3];
    ASSERT_TRUE(burst_point(at));
    EXPECT_NEAR(at[1], 1500, 0.1f);
    EXPECT_EQ(count_kind(PK_RING), 0);                      // no splash up there

    // the player's bombs get 20 s: released 6000 m up it bursts after 20 s, still high
    ordnance_field();
    b = drop(0, 0, 100, 6000, 100, 20);
    int f = fall(b);
    EXPECT_GE(f, 1199);
    EXPECT_LE(f, 1201);
    ASSERT_TRUE(burst_point(at));
    EXPECT_GT(at[1], 2000);
}

TEST(Bombs, BurstAtSeaSplashesAndStillHitsShipsWithin150)
{
    ordnance_field();
    float x = 0, z = 14000;
    ASSERT_LT(terrain_h(x, z), 0.3f);
    ship_at(0, x + 140, z);
    ship_at(1, x, z - 160);
    Bomb *b = drop(0, 0, x, 300, z, 20);
    ASSERT_GT(fall(b), 0);
    EXPECT_EQ(count_kind(PK_RING), 1);                      // the splash's ring
    EXPECT_GT(count_kind(PK_SPRAY), 0);
    EXPECT_EQ(ships[0].hp, 6000 - 1200.0f);
    EXPECT_EQ(ships[1].hp, 6000.0f);
}

TEST(Bombs, PlayersBurstHitsEveryShipInReachAndTheBunker)
{
    ordnance_field();
    // the burst point on the pad, 155 m from the bunker; two ships 100 m away
    float x = -3000 + 155, z = 3200;
    ship_at(2, x, z + 100);
    ship_at(5, x - 100, z);
    Bomb *b = drop(0, 0, x, 2.0f, z, 20);
    EXPECT_EQ(fall(b), 1);
    EXPECT_EQ(ships[2].hp, 6000 - 1200.0f);
    EXPECT_EQ(ships[5].hp, 6000 - 1200.0f);
    EXPECT_EQ(hqs[1].hp, 2500 - 250.0f);
    EXPECT_TRUE(said("500kg 炸弹命中敌方总部地堡! 剩余 2250"));
    EXPECT_EQ(gameState, 1);

    // the same bomb on a bunker at 200 ends the campaign
    hqs[1].hp = 200;
    b = drop(0, 0, x, 2.0f, z, 20);
    fall(b);
    EXPECT_EQ(gameState, 4);
    EXPECT_EQ(campaignWon, 1);
    EXPECT_EQ(hqs[1].hp, 0.0f);
    EXPECT_STREQ(g_log.msgs[0], "敌方总部地堡被摧毁! 战役胜利!");
    EXPECT_TRUE(said("500kg 炸弹命中敌方总部地堡! 剩余 -50"));

    // at 165 m the bunker is out of reach; an enemy bomb never hurts it
    ordnance_field();
    fall(drop(0, 0, -3000 + 165, 2.0f, z, 20));
    fall(drop(1, 0, -3000, 2.0f, z, 20));
    EXPECT_EQ(hqs[1].hp, 2500.0f);
}

TEST(Bombs, PlayersBurstWakesTheHarbourAndHitsMagazinesWithin60)
{
    fixture_pearl();
    pearlCalm = 150;
    magPos[0][0] = 500; magPos[0][1] = 0; magPos[0][2] = 500;
    magPos[1][0] = 500; magPos[1][1] = 0; magPos[1][2] = 570;
    magHp[0] = magHp[1] = 1000;
    fall(drop(0, 0, 500, 5, 500 + 5, 20));
    EXPECT_EQ(pearlCalm, 0.0f);
    EXPECT_TRUE(said("偷袭开始! 美军从震惊中反击!"));
    EXPECT_EQ(magHp[0], 600.0f);
    EXPECT_EQ(magHp[1], 1000.0f);                           // 65 m
}

TEST(Bombs, EnemyBurstHitsOnlyTheLowestNumberedCarrierInReach)
{
    fixture_pearl();
    // carriers 2 and 3 (indices 1, 2) 200 m apart, the burst between them; carrier 1
    // (index 0) in reach too but already sunk
    const float z[3] = { 16000, 15900, 16100 };
    for (int c = 0; c < 3; c++) { carrierPos[c][0] = 0; carrierPos[c][2] = z[c]; }
    carrierDead[0] = 1;
    fall(drop(1, 0, 0, 2, 16000, 20));
    EXPECT_EQ(carrierHp[1], 550.0f);
    EXPECT_EQ(carrierHp[2], 800.0f);
    EXPECT_STREQ(g_log.msgs[0], "航母2 中弹! 剩余 550");
}

TEST(Bombs, CarrierOf800SinksAtTheFourthHitHitMessageFirst)
{
    fixture_pearl();
    const float left[] = { 550, 300, 50 };
    for (float hp : left) {
        fall(drop(1, 0, carrierPos[0][0] + 30, 2, carrierPos[0][2], 20));
        EXPECT_EQ(carrierHp[0], hp);
        EXPECT_EQ(carrierDead[0], 0);
    }
    fall(drop(1, 0, carrierPos[0][0] + 30, 2, carrierPos[0][2], 20));
    EXPECT_EQ(carrierHp[0], -200.0f);
    EXPECT_EQ(carrierDead[0], 1);
    EXPECT_STREQ(g_log.msgs[1], "航母1 中弹! 剩余 -200");
    EXPECT_STREQ(g_log.msgs[0], "航母1 被击沉!!");
    EXPECT_EQ(gameState, 1);                                // five carriers are left
    // a sunk carrier is no longer hit
    msg_clear();
    fall(drop(1, 0, carrierPos[0][0] + 30, 2, carrierPos[0][2], 20));
    EXPECT_EQ(carrierHp[0], -200.0f);
    EXPECT_FALSE(said("航母"));
}

TEST(Bombs, EnemyBurstOffTheHarbourRaidLeavesTheCarrierRecordsAlone)
{
    ordnance_field();
    for (int c = 0; c < NUM_CARRIERS; c++) {    // left-overs of an earlier harbour raid
        carrierDead[c] = 0;
        carrierHp[c] = 800;
        memset(carrierPos[c], 0, sizeof carrierPos[c]);
    }
    fall(drop(1, 0, 0, 30, 0, 20));
    EXPECT_EQ(carrierHp[0], 800.0f);
    EXPECT_FALSE(said("航母"));
}

TEST(Bombs, EnemyBurstWithin60HurtsThePlayerBy35)
{
    struct Case { float dist; float loss; } cases[] = { { 55, 35 }, { 65, 0 } };
    for (const Case &c : cases) {
        ordnance_field();
        me.spec = playerSpec = 0;
        plane_parts_init(&me);
        me.alive = 1;
        me.pos[0] = -3000; me.pos[1] = 1.5f + 1 + c.dist; me.pos[2] = 3300;
        wing[0] = me;                       // a wing aircraft in the same place
        float before = me.partHp[PART_FUSELAGE];
        fall(drop(1, 0, -3000, 2.0f, 3300, 20));
        EXPECT_EQ(before - me.partHp[PART_FUSELAGE], c.loss) << c.dist;
        EXPECT_EQ(wing[0].partHp[PART_FUSELAGE], before) << c.dist;   // not hurt by it
    }
}

TEST(Bombs, NapalmLightsAFireAndDamagesNothing)
{
    ordnance_field();
    ship_at(0, -3000, 3300);
    float x = -3000, z = 3250;
    Bomb *b = drop(0, 1, x, 40, z, 20);
    ASSERT_GT(fall(b), 0);
    EXPECT_EQ(hqs[1].hp, 2500.0f);
    EXPECT_EQ(ships[0].hp, 6000.0f);
    EXPECT_EQ(fires[0].active, 1);
    EXPECT_EQ(fires[0].pos[0], x);
    EXPECT_EQ(fires[0].pos[1], 1.5f);                       // on the ground under the burst
    EXPECT_EQ(fires[0].pos[2], z);
    EXPECT_EQ(fires[0].life, 10.0f);
    EXPECT_STREQ(g_log.msgs[0], "凝固汽油弹点燃! 火区半径30m 持续10秒");
    EXPECT_GT(count_kind(PK_FLAME), 0);                     // the canister's small explosion
}

TEST(Bombs, TrailSmokeOnAboutThreeFramesInTen)
{
    ordnance_field();
    Bomb *b = drop(0, 0, 0, 20000, 0, 30);
    for (int f = 0; f < 400; f++) update_bombs(DT);
    ASSERT_EQ(b->active, 1);
    int puffs = 0;
    for (int i = 0; i < MAX_PARTICLES; i++) {
        const Particle &p = parts[i];
        if (!p.active) continue;
        EXPECT_EQ(p.kind, PK_SMOKE);
        EXPECT_EQ(p.size, 1.2f);
        EXPECT_EQ(p.life, 0.4f);
        EXPECT_EQ(p.vel[0] + p.vel[1] + p.vel[2], 0.0f);
        EXPECT_EQ(p.color[0], 0.5f);
        puffs++;
    }
    EXPECT_GT(puffs, 80);
    EXPECT_LT(puffs, 160);
}
