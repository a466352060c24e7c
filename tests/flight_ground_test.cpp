// The player's aircraft against the surface, flown through update_player: the
// take-off roll, touch-downs on land and water, rolling off the shore, and taking an
// enemy airfield by standing on it.
#include <gtest/gtest.h>
#include "flight_fixture.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"

static const int SPITFIRE = 0, JAKE = 20;

TEST(Flight, FixtureTypesAreALandPlaneAndASeaplane)
{
    EXPECT_NE(SPECS[SPITFIRE].aircraftClass, CLS_SEAPLANE);
    EXPECT_EQ(SPECS[JAKE].aircraftClass, CLS_SEAPLANE);
}

TEST(Flight, TakesOffOnlyNoseUpAbove55)
{
    fixture_battle(SPITFIRE);
    fixture_on_stand(0);
    meGear = 5;
    // level nose: fast but still rolling
    float top = 0;
    for (int f = 0; f < 120 && meOnGround; f++) {
        fixture_frame();
        top = me.speed;
    }
    ASSERT_EQ(meOnGround, 1);
    ASSERT_GT(top, 55.0f);
    EXPECT_NEAR(me.pos[1], 1.5f + 2.0f, 1e-4f);
    // pull: lifts off the frame the nose passes 0.1 rad
    float before = 0;
    for (int f = 0; f < 60 && meOnGround; f++) {
        mouseY = -40;
        before = me.pitch;
        fixture_frame();
    }
    ASSERT_EQ(meOnGround, 0);
    EXPECT_LE(before, 0.1f);
    EXPECT_GT(me.pitch, 0.1f);
    EXPECT_TRUE(fixture_said("离地起飞! 按 G 收起起落架"));
    EXPECT_EQ(me.alive, 1);
}

TEST(Flight, NoTakeOffBelow55EvenNoseUp)
{
    fixture_battle(SPITFIRE);
    fixture_on_stand(0);
    meGear = 1;                        // a fifth of the throttle
    for (int f = 0; f < 600; f++) {
        mouseY = -40;
        fixture_frame();
        if (me.speed > 54.0f) break;
    }
    EXPECT_LE(me.speed, 55.0f);
    EXPECT_FLOAT_EQ(me.pitch, 0.3f);
    EXPECT_EQ(meOnGround, 1);
}

// A touch-down frame: the aircraft flies level at v into the contact band over the
// runway, the previous altitude set so the frame's sink rate is `sink`.
struct Touchdown { float v, sink, roll; int gear; int lands; };

static void touch_down(const Touchdown &c)
{
    fixture_battle(SPITFIRE);
    float y = 1.5f + 2.2f - 0.01f;
    fixture_in_air(3000, y, 0, c.v);
    me.roll = c.roll;
    me.gearDown = c.gear;
    prevAlt = y + c.sink * FX_DT;
    update_player(FX_DT);
}

TEST(Flight, TouchdownLandsOrCrashesBySpeedBankGearAndSink)
{
    Touchdown cases[] = {
        { 129, 24, 0,    1, 1 },
        { 130, 24, 0,    1, 0 },
        { 129, 24, 0,    0, 0 },
        { 129, 26, 0,    1, 0 },
        { 129, 24, 0.68f, 1, 1 },       // the self-levelling keeps it just inside
        { 129, 24, 0.75f, 1, 0 },
        {  60,  2, 0,    1, 1 },
    };
    for (auto &c : cases) {
        touch_down(c);
        SCOPED_TRACE(testing::Message() << "v " << c.v << " sink " << c.sink << " roll " << c.roll
                                        << " gear " << c.gear);
        if (c.lands) {
            EXPECT_EQ(meOnGround, 1);
            EXPECT_EQ(me.alive, 1);
            EXPECT_EQ(score, 50);
            EXPECT_EQ(me.pos[1], 3.5f);
            EXPECT_EQ(me.pitch, 0.0f);
            EXPECT_EQ(me.roll, 0.0f);
            EXPECT_NEAR(me.speed, c.v, 1e-3f);
            EXPECT_TRUE(fixture_said("野外/机场降落成功! +50"));
        } else {
            EXPECT_EQ(me.alive, 0);
            EXPECT_EQ(deaths, 1);
            EXPECT_EQ(score, 0);
            EXPECT_EQ(gameState, 3);
            EXPECT_EQ(me.respawnT, 4.5f);
            EXPECT_TRUE(fixture_said("降落失败: 速度/坡度/下沉率过大!"));
        }
    }
}

TEST(Flight, DeadPlayerFrameDoesNothing)
{
    touch_down({ 130, 24, 0, 1, 0 });
    float x = me.pos[0];
    fixture_frame();
    EXPECT_EQ(me.pos[0], x);
    EXPECT_EQ(deaths, 1);
}

struct Splashdown { float v, roll; int gear; int lands; };

TEST(Flight, SeaplaneLandsOnWaterSlowAndLevelWhateverTheGear)
{
    Splashdown cases[] = {
        { 119, 0,     0, 1 },
        { 119, 0,     1, 1 },
        { 121, 0,     0, 0 },
        { 100, 0.65f, 0, 0 },
        { 100, 0.55f, 0, 1 },
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << c.v << " roll " << c.roll << " gear " << c.gear);
        fixture_battle(JAKE);
        ASSERT_LT(terrain_h(9000, 0), 0.3f);
        fixture_in_air(9000, 2.6f, 0, c.v);
        me.roll = c.roll;
        me.gearDown = c.gear;
        prevAlt = 50;                  // the sink rate does not count on water
        update_player(FX_DT);
        if (c.lands) {
            EXPECT_EQ(meOnGround, 1);
            EXPECT_EQ(me.pos[1], 0.65f);
            EXPECT_EQ(score, 50);
            EXPECT_TRUE(fixture_said("水面着水! +50"));
        } else {
            EXPECT_EQ(me.alive, 0);
            EXPECT_EQ(gameState, 3);
            EXPECT_TRUE(fixture_said("着水失败坠毁!"));
        }
    }
}

TEST(Flight, SeaplaneTouchingLandCrashes)
{
    fixture_battle(JAKE);
    fixture_in_air(3000, 1.5f + 2.1f, 0, 80);
    update_player(FX_DT);
    EXPECT_EQ(me.alive, 0);
    EXPECT_TRUE(fixture_said("水上机撞陆坠毁!"));
}

TEST(Flight, SeaplaneTakesOffFromWater)
{
    fixture_battle(JAKE);
    fixture_in_air(9000, 0.65f, 0, 0);
    meOnGround = 1;
    meGear = 5;
    int f = 0;
    for (; f < 1200 && meOnGround; f++) {
        mouseY = -10;
        fixture_frame();
    }
    EXPECT_EQ(meOnGround, 0);
    EXPECT_GT(me.speed, 55.0f);
    EXPECT_TRUE(fixture_said("离水起飞!"));
    for (int k = 0; k < 120; k++) fixture_frame();
    EXPECT_EQ(me.alive, 1);
}

TEST(Flight, LandPlaneRollingOffTheShoreFallsIntoTheSea)
{
    fixture_battle(SPITFIRE);
    // along +X from the east field to the first point below 0.3 m
    float shore = 4200;
    while (terrain_h(shore, 0) >= 0.3f) shore += 1.0f;
    fixture_in_air(shore - 20, terrain_h(shore - 20, 0) + 2, 0, 0);
    me.yaw = -(float)M_PI / 2;         // facing +X
    meVel[0] = 40; meVel[2] = 0;
    meOnGround = 1;
    prevAlt = me.pos[1];
    int f = 0;
    while (meOnGround && f++ < 600) fixture_frame();
    ASSERT_EQ(meOnGround, 0);
    EXPECT_EQ(me.pitch, 0.15f);
    EXPECT_FALSE(fixture_said("离地起飞!"));
    EXPECT_EQ(me.alive, 1);
    float lowest = me.pos[1];
    while (me.alive && f++ < 1200) {
        lowest = me.pos[1];
        fixture_frame();
    }
    EXPECT_EQ(me.alive, 0);
    EXPECT_GT(lowest, 0.9f);           // the frame before was still above the water
    EXPECT_LE(me.pos[1], 0.9f);
    EXPECT_TRUE(fixture_said("坠入海中!"));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(gameState, 3);
}

TEST(Flight, LandPlaneFastOffTheShoreFliesOn)
{
    fixture_battle(SPITFIRE);
    float shore = 4200;
    while (terrain_h(shore, 0) >= 0.3f) shore += 1.0f;
    fixture_in_air(shore - 5, terrain_h(shore - 5, 0) + 2, 0, 0);
    me.yaw = -(float)M_PI / 2;
    meVel[0] = 70; meVel[2] = 0;
    meOnGround = 1;
    meGear = 5;
    for (int f = 0; f < 30 && meOnGround; f++) fixture_frame();
    EXPECT_EQ(meOnGround, 0);
    EXPECT_TRUE(fixture_said("离地起飞! 按 G 收起起落架"));
}

// standing on the ground near an airfield for a number of frames
static void stand_near(int af, float dx, int frames)
{
    fixture_in_air(afs[af].x + dx, terrain_h(afs[af].x + dx, afs[af].z) + 2, afs[af].z, 0);
    meOnGround = 1;
    for (int f = 0; f < frames; f++) fixture_frame();
}

TEST(Flight, StandingEightSecondsCapturesAnEnemyField)
{
    fixture_battle(SPITFIRE);
    stand_near(1, 600, 8 * 60 - 10);
    EXPECT_EQ(afs[1].owner, 1);
    EXPECT_GT(afs[1].capture[0], 7.5f);
    for (int f = 0; f < 20; f++) fixture_frame();
    EXPECT_EQ(afs[1].owner, 0);
    EXPECT_EQ(afs[1].capture[0], 0.0f);
    EXPECT_TRUE(fixture_said("占领敌方机场 西北! 可在此部署/补给"));
}

TEST(Flight, EnemyHeadquartersFieldCannotBeStoodOn)
{
    fixture_battle(SPITFIRE);
    stand_near(2, 100, 10 * 60);
    EXPECT_EQ(afs[2].owner, 1);
    EXPECT_EQ(afs[2].capture[0], 0.0f);
}

TEST(Flight, CaptureProgressStaysWhenLeavingEarly)
{
    fixture_battle(SPITFIRE);
    stand_near(1, 300, 3 * 60);
    float kept = afs[1].capture[0];
    EXPECT_NEAR(kept, 3.0f, 0.05f);
    stand_near(1, 720, 60);            // outside 700 m
    EXPECT_EQ(afs[1].capture[0], kept);
    stand_near(1, 300, 5 * 60 + 10);
    EXPECT_EQ(afs[1].owner, 0);
}

// A broken position on the ground is no nearness: the recovery takes over and no enemy
// field gains capture progress from it.
TEST(Flight, NonFinitePositionOnTheGroundCapturesNothing)
{
    struct { int axis; float bad; } cases[] = { { 0, NAN }, { 2, NAN }, { 0, INFINITY } };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << " value " << c.bad);
        fixture_battle(SPITFIRE);
        afs[1].capture[0] = 7.99f;
        stand_near(1, 300, 0);
        me.pos[c.axis] = c.bad;
        fixture_frame();
        EXPECT_EQ(afs[1].owner, 1);
        EXPECT_EQ(afs[1].capture[0], 7.99f);
        EXPECT_TRUE(fixture_said("飞行状态异常, 已自动改平"));
    }
}

// A broken position just above the sea is no splash-down: neither a crash into the sea
// nor a scored water landing, the recovery takes over.
TEST(Flight, NonFinitePositionAtSeaLevelNeitherCrashesNorLands)
{
    struct { int spec; float y; } cases[] = { { SPITFIRE, 0.5f }, { JAKE, 2.0f } };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.spec);
        fixture_battle(c.spec);
        fixture_in_air(9000, c.y, 0, 80);
        prevAlt = c.y;
        me.pos[0] = NAN;               // the height stays finite
        fixture_frame();
        EXPECT_EQ(me.alive, 1);
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(score, 0);
        EXPECT_EQ(meOnGround, 0);
        EXPECT_TRUE(fixture_said("飞行状态异常, 已自动改平"));
    }
}
