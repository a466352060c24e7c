// Napalm fire zones and aircraft fuel fires: the zone's pool, life and reach, the
// burn it deals to the player and the AI alike, and a tank fire's growth, the burning
// fuselage and the explosion of each kind of aircraft.
#include <gtest/gtest.h>
#include "ordnance_fixture.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <math.h>
#include <string.h>

static const float DT = 1.0f / 60.0f;

// the empty field, with no score, kills or damage flash from an earlier test
static void fixture_fire(void)
{
    ordnance_field();
    score = kills = killsInLevel = deaths = 0;
    dmgFlash = 0;
}

static const float ZONE[3] = { -3000, 40, 3200 };

// a fresh aircraft of type 0 (Spitfire: 102 fuselage points) at p
static void ready(Plane *a, float x, float y, float z)
{
    memset(a, 0, sizeof *a);
    a->spec = 0;
    plane_parts_init(a);
    a->alive = 1;
    a->pos[0] = x; a->pos[1] = y; a->pos[2] = z;
}

static int said(const char *text)
{
    for (int i = 0; i < MSG_LINES; i++)
        if (g_log.msgT[i] > 0 && strstr(g_log.msgs[i], text)) return 1;
    return 0;
}

static int count_kind(int kind)
{
    int n = 0;
    for (int i = 0; i < MAX_PARTICLES; i++) n += parts[i].active && parts[i].kind == kind;
    return n;
}

TEST(Fires, ZoneSitsOnTheGroundBurnsTenSecondsAndSixteenAtMost)
{
    fixture_fire();
    fire_spawn(ZONE);
    EXPECT_EQ(fires[0].active, 1);
    EXPECT_EQ(fires[0].pos[1], 1.5f);
    EXPECT_EQ(fires[0].life, 10.0f);
    EXPECT_STREQ(g_log.msgs[0], "凝固汽油弹点燃! 火区半径30m 持续10秒");
    for (int i = 1; i < MAX_FIRES; i++) fire_spawn(ZONE);
    msg_clear();
    fire_spawn(ZONE);                       // the seventeenth: lost without a word
    EXPECT_EQ(g_log.msgs[0][0], 0);
    for (int i = 0; i < MAX_FIRES; i++) EXPECT_EQ(fires[i].active, 1);

    // each frame is a draw of flames, smoke and embers; all out after 10 s
    update_fires(DT);
    EXPECT_GT(count_kind(PK_FLAME), 0);
    for (int f = 0; f < 598; f++) update_fires(DT);
    EXPECT_EQ(fires[0].active, 1);
    for (int f = 0; f < 3; f++) update_fires(DT);
    for (int i = 0; i < MAX_FIRES; i++) EXPECT_EQ(fires[i].active, 0);
    fire_spawn(ZONE);                       // a free slot takes the next one
    EXPECT_EQ(fires[0].active, 1);
}

TEST(Fires, FlamesSmokeAndEmbersComeFromTheirRecipes)
{
    fixture_fire();
    fire_spawn(ZONE);
    for (int f = 0; f < 200; f++) update_fires(DT);
    int flames = 0, smoke = 0, embers = 0;
    const float *c = fires[0].pos;
    for (int i = 0; i < MAX_PARTICLES; i++) {
        const Particle &p = parts[i];
        if (!p.active) continue;
        float dx = fabsf(p.pos[0] - c[0]), dz = fabsf(p.pos[2] - c[2]), up = p.pos[1] - c[1];
        switch (p.kind) {
        case PK_FLAME:
            flames++;
            EXPECT_LE(dx, 22.0f); EXPECT_LE(dz, 22.0f); EXPECT_EQ(up, 0.5f);
            EXPECT_GE(p.color[1], 0.45f); EXPECT_LE(p.color[1], 0.75f);
            EXPECT_GE(p.size, 5.0f); EXPECT_LE(p.size, 12.0f);
            EXPECT_GE(p.vel[1], 7.0f); EXPECT_LE(p.vel[1], 16.0f);
            break;
        case PK_SMOKE:
            smoke++;
            EXPECT_LE(dx, 15.0f); EXPECT_LE(dz, 15.0f); EXPECT_EQ(up, 4.0f);
            EXPECT_GE(p.life, 1.8f); EXPECT_LE(p.life, 3.4f);
            EXPECT_GE(p.vel[1], 9.0f); EXPECT_LE(p.vel[1], 15.0f);
            break;
        case PK_SPARK:
            embers++;
            EXPECT_LE(dx, 25.0f); EXPECT_LE(dz, 25.0f); EXPECT_EQ(up, 2.0f);
            EXPECT_EQ(p.life, 0.35f); EXPECT_EQ(p.size, 1.4f);
            break;
        default:
            ADD_FAILURE() << "kind " << p.kind;
        }
    }
    // 85, 55 and 25 in a hundred frames
    EXPECT_GT(flames, 150); EXPECT_LT(flames, 190);
    EXPECT_GT(smoke, 90);   EXPECT_LT(smoke, 130);
    EXPECT_GT(embers, 30);  EXPECT_LT(embers, 70);
}

TEST(Fires, AircraftLowAndCloseOverAZoneBurns)
{
    struct Case { float up, aside; int burns; } cases[] = {
        { 49, 29, 1 }, { 51, 0, 0 }, { 0, 31, 0 }, { -5, 0, 1 }, { 10, 21, 1 },
    };
    for (const Case &c : cases) {
        fixture_fire();
        fire_spawn(ZONE);
        const float *z = fires[0].pos;
        // along x for the AI, along z for the player: the reach is round
        ready(&en[3], z[0] + c.aside, z[1] + c.up, z[2]);
        ready(&wing[4], z[0] - c.aside, z[1] + c.up, z[2]);
        ready(&me, z[0], z[1] + c.up, z[2] + c.aside);
        float full = me.partHp[PART_FUSELAGE];
        update_fires(DT);
        float loss = c.burns ? 30 * DT : 0;
        EXPECT_NEAR(full - en[3].partHp[PART_FUSELAGE], loss, 1e-4f) << c.up << " " << c.aside;
        EXPECT_NEAR(full - wing[4].partHp[PART_FUSELAGE], loss, 1e-4f) << c.up << " " << c.aside;
        EXPECT_NEAR(full - me.partHp[PART_FUSELAGE], loss, 1e-4f) << c.up << " " << c.aside;
        EXPECT_EQ(en[3].hp, en[3].partHp[PART_FUSELAGE]);
        EXPECT_EQ(dmgFlash > 0, c.burns) << c.up << " " << c.aside;
        for (int k = 1; k < NUM_PARTS; k++) EXPECT_EQ(me.partHp[k], me.partHpMax[k]);  // the fuselage only
    }
}

TEST(Fires, PlayerAndAiLoseHalfAPointAFrameAlike)
{
    fixture_fire();
    fire_spawn(ZONE);
    const float *z = fires[0].pos;
    ready(&me, z[0] + 5, z[1] + 20, z[2]);
    ready(&en[0], z[0] - 5, z[1] + 20, z[2]);
    float full = me.partHp[PART_FUSELAGE];
    for (int f = 0; f < 60; f++) {
        update_fires(DT);
        EXPECT_NEAR(me.partHp[PART_FUSELAGE], en[0].partHp[PART_FUSELAGE], 1e-3f) << f;
    }
    EXPECT_NEAR(full - me.partHp[PART_FUSELAGE], 30.0f, 0.01f);    // 0.5 a frame, one second
    EXPECT_GE(dmgFlash, 0.3f);
    EXPECT_EQ(gameState, 1);
}

TEST(Fires, EnemyBurnedOutOverAZoneFallsWithItsScoreUnlessItsTankBurns)
{
    fixture_fire();
    fire_spawn(ZONE);
    const float *z = fires[0].pos;
    ready(&en[0], z[0], z[1] + 10, z[2]);
    ready(&en[1], z[0], z[1] + 10, z[2] + 10);
    en[0].partHp[PART_FUSELAGE] = en[1].partHp[PART_FUSELAGE] = 0.2f;
    en[1].tankFire = 1;
    update_fires(DT);
    EXPECT_EQ(en[0].alive, 0);
    EXPECT_EQ(en[1].alive, 1);                              // left to its own fire
    EXPECT_EQ(en[1].partDead[PART_FUSELAGE], 1);
    EXPECT_EQ(score, 100);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(killsInLevel, 1);
    EXPECT_TRUE(said("敌机被凝固汽油烧毁!"));
    // the tank fire finishes it this same frame in the main loop's order
    update_fire(&en[1], DT);
    EXPECT_EQ(en[1].alive, 0);
    EXPECT_EQ(score, 200);
    EXPECT_TRUE(said("敌机空中爆炸!"));
}

TEST(Fires, PlayerBurnedOutOverAZoneIsShotDown)
{
    fixture_fire();
    fire_spawn(ZONE);
    ready(&me, fires[0].pos[0], fires[0].pos[1] + 10, fires[0].pos[2]);
    me.partHp[PART_FUSELAGE] = 0.3f;
    update_fires(DT);
    EXPECT_EQ(me.alive, 0);
    EXPECT_EQ(gameState, 3);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(me.respawnT, 4.5f);
    EXPECT_TRUE(said("你被击落了! 选择部署机场后重生"));
}

// ---- the fire of one aircraft ---------------------------------------------------

TEST(Fires, FireLevelGrowsFasterTheEmptierTheTank)
{
    // tank share, fire level a second, seconds to the explosion (0: the fuselage first)
    struct Case { float q, rate, secs; } cases[] = {
        { 1.0f,  0.10f, 10.0f },
        { 0.5f,  0.18f, 5.56f },
        { 0.0f,  0.26f, 3.85f },
        { -0.3f, 0.26f, 3.85f },
        { 1.4f,  0.10f, 10.0f },            // more than full counts as full
    };
    for (const Case &c : cases) {
        fixture_fire();
        ready(&en[2], 0, 800, 0);
        en[2].partHpMax[PART_FUSELAGE] = en[2].partHp[PART_FUSELAGE] = 500;    // outlasts the fire
        en[2].partHp[PART_TANK] = c.q * en[2].partHpMax[PART_TANK];
        en[2].tankFire = 1;
        update_fire(&en[2], 1.0f);
        EXPECT_NEAR(en[2].fireLevel, c.rate, 1e-5f) << c.q;
        EXPECT_NEAR(en[2].partHp[PART_FUSELAGE], 494.0f, 1e-4f) << c.q;     // 6 a second
        EXPECT_EQ(en[2].hp, en[2].partHp[PART_FUSELAGE]);
        en[2].fireLevel = 0;
        int f = 0;
        while (en[2].alive && f < 1200) { update_fire(&en[2], DT); f++; }
        EXPECT_NEAR(f * DT, c.secs, 0.03f) << c.q;
    }
}

TEST(Fires, FuselageGivingOutFirstEndsTheFireEarly)
{
    fixture_fire();
    ready(&wing[0], 0, 800, 0);
    wing[0].partHp[PART_FUSELAGE] = 12;     // 2 s of burning at 6 a second
    wing[0].tankFire = 1;
    int f = 0;
    while (wing[0].alive && f < 1200) { update_fire(&wing[0], DT); f++; }
    EXPECT_NEAR(f * DT, 2.0f, 0.03f);
}

TEST(Fires, EachKindOfAircraftExplodesWithItsOwnMessage)
{
    fixture_fire();
    Plane *who[] = { &wing[10], &en[20], &me };
    for (Plane *p : who) {
        ready(p, 0, 800, 0);
        p->tankFire = 1;
        p->fireLevel = 0.999f;
    }
    update_fire(&wing[10], DT);
    EXPECT_EQ(wing[10].alive, 0);
    EXPECT_GE(wing[10].respawnT, 8.0f);
    EXPECT_LE(wing[10].respawnT, 16.0f);
    EXPECT_STREQ(g_log.msgs[0], "僚机空中爆炸!");
    EXPECT_EQ(score, 0);

    update_fire(&en[20], DT);
    EXPECT_EQ(en[20].alive, 0);
    EXPECT_GE(en[20].respawnT, 8.0f);
    EXPECT_STREQ(g_log.msgs[0], "敌机空中爆炸!");
    EXPECT_EQ(score, 100);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(killsInLevel, 1);

    update_fire(&me, DT);
    EXPECT_EQ(me.alive, 0);
    EXPECT_STREQ(g_log.msgs[1], "油箱爆炸! 飞机空中解体!");
    EXPECT_STREQ(g_log.msgs[0], "你被击落了! 选择部署机场后重生");
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(me.respawnT, 4.5f);
    EXPECT_EQ(gameState, 3);
    EXPECT_EQ(kills, 1);

    // the LAN peer's aircraft goes without a word or a score
    msg_clear();
    ready(&rp, 0, 800, 0);
    rp.tankFire = 1;
    rp.fireLevel = 0.999f;
    update_fire(&rp, DT);
    EXPECT_EQ(rp.alive, 0);
    EXPECT_EQ(g_log.msgs[0][0], 0);
    EXPECT_EQ(score, 100);
}

TEST(Fires, DeadEngineSmokesWithoutBurningAndDeadAircraftDoNothing)
{
    fixture_fire();
    ready(&en[0], 0, 800, 0);
    en[0].partDead[PART_ENGINE] = 1;
    float full = en[0].partHp[PART_FUSELAGE];
    for (int f = 0; f < 100; f++) update_fire(&en[0], DT);
    int smoke = count_kind(PK_SMOKE);
    EXPECT_GT(smoke, 40);
    EXPECT_LT(smoke, 80);
    EXPECT_EQ(count_kind(PK_FLAME), 0);
    EXPECT_EQ(en[0].partHp[PART_FUSELAGE], full);
    EXPECT_EQ(en[0].fireLevel, 0.0f);

    ordnance_clear();
    en[0].alive = 0;
    en[0].tankFire = 1;
    update_fire(&en[0], DT);
    EXPECT_EQ(en[0].fireLevel, 0.0f);
    EXPECT_EQ(count_kind(PK_SMOKE), 0);
}
