// The player's flight model frame by frame: throttle steps, fuel, engine loss,
// attitude limits, lift and stall, the area warning, the ceiling and the recovery
// from a broken flight state.
#include <gtest/gtest.h>
#include "flight_fixture.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"

TEST(Flight, LiftAndDragFollowTheStallRule)
{
    struct { float alpha, cl, cd; } cases[] = {
        { 0.0f,   0.0f,    0.0013f },
        { 0.32f,  1.664f,  0.0011f * 1.664f * 1.664f + 0.0013f },   // last unstalled angle
        { 0.6f,   0.468f,  0.0011f * 0.468f * 0.468f + 0.0013f },   // 3.12 x 0.15
        { 0.9f,   0.468f,  0.0011f * 0.468f * 0.468f + 0.0013f },   // lift capped at 0.6
        { -0.6f, -0.468f,  0.00154093f },
        { -1.2f, -0.468f,  0.00154093f },
    };
    for (auto &c : cases) {
        float cl, cd;
        lift_drag(c.alpha, &cl, &cd);
        EXPECT_NEAR(cl, c.cl, 1e-5f) << "alpha " << c.alpha;
        EXPECT_NEAR(cd, c.cd, 1e-8f) << "alpha " << c.alpha;
    }
}

TEST(Flight, HeldWStepsTheThrottleOncePer045Seconds)
{
    fixture_battle(0);
    fixture_on_stand(0);
    keys[K_W] = 1;
    int steps[6] = { 0 }, last = 0;
    for (int f = 0; f < 240; f++) {
        fixture_frame();
        if (meGear != last) {
            ASSERT_EQ(meGear, last + 1);
            steps[meGear] = f;
            last = meGear;
        }
        EXPECT_FLOAT_EQ(me.throttle, meGear / 5.0f);
    }
    EXPECT_EQ(meGear, 5);
    for (int g = 2; g <= 5; g++) {
        float gap = (steps[g] - steps[g - 1]) * FX_DT;
        EXPECT_GE(gap, 0.45f - 1e-4f);
        EXPECT_LT(gap, 0.45f + FX_DT);
    }
    // W and S together at full throttle step it down, again once per 0.45 s
    keys[K_S] = 1;
    int downs = 0;
    for (int f = 0; f < 30; f++) {     // half a second
        int before = meGear;
        fixture_frame();
        if (meGear < before) downs++;
    }
    EXPECT_EQ(downs, 1);
}

TEST(Flight, DeadEngineForcesThrottleZeroAndIdleBurn)
{
    fixture_battle(0);
    fixture_in_air(0, 1500, 0, 120);
    meGear = 5;
    me.partDead[PART_ENGINE] = 1;
    keys[K_W] = 1;
    float fuel0 = me.fuel;
    for (int f = 0; f < 60; f++) {
        fixture_frame();
        EXPECT_EQ(meGear, 0);
        EXPECT_EQ(me.throttle, 0.0f);
    }
    EXPECT_NEAR(fuel0 - me.fuel, me.fuelCap / 540.0f * 0.35f, 1e-3f);
    EXPECT_EQ(engine_factor(&me), 0.0f);
}

TEST(Flight, FullThrottleBurnsATankIn540Seconds)
{
    fixture_battle(0);
    fixture_in_air(0, 1500, 0, 120);
    meGear = 5;
    float fuel0 = me.fuel;
    fixture_frame(0.05f);
    EXPECT_NEAR(fuel0 - me.fuel, me.fuelCap / 540.0f * 0.05f, 1e-4f);
    me.fuel = 0.001f;
    fixture_frame(0.05f);
    EXPECT_EQ(me.fuel, 0.0f);
    EXPECT_EQ(engine_factor(&me), 0.0f);
}

TEST(Flight, EngineFactorFollowsEngineHealth)
{
    fixture_battle(0);
    struct { float hp, hpMax, e; } cases[] = {
        { 70, 70, 1.0f }, { 35, 70, 0.65f }, { -5, 70, 0.3f }, { 0.5f, 0, 0.65f }, { 3, 0, 1.0f },
    };
    for (auto &c : cases) {
        me.partHp[PART_ENGINE] = c.hp;
        me.partHpMax[PART_ENGINE] = c.hpMax;
        EXPECT_NEAR(engine_factor(&me), c.e, 1e-6f) << c.hp << "/" << c.hpMax;
    }
}

// From rest at full throttle the first frame's speed is the thrust less the rolling
// resistance: (18 speed + 30) 1.35 - 4.
TEST(Flight, FullThrottleThrustFromRest)
{
    fixture_battle(0);
    fixture_on_stand(0);
    meGear = 5;
    fixture_frame();
    float T = (18.0f * SPECS[0].speed + 30.0f) * 1.35f;
    EXPECT_NEAR(me.speed, (T - 4.0f) * FX_DT, 1e-4f);
}

TEST(Flight, GroundAttitudeStaysWithinTheGearLimits)
{
    fixture_battle(0);
    fixture_on_stand(0);
    me.roll = 0.4f;
    mouseY = -100000;                  // hard pull
    fixture_frame();
    EXPECT_FLOAT_EQ(me.pitch, 0.3f);
    EXPECT_EQ(me.roll, 0.0f);
    EXPECT_FLOAT_EQ(me.elevator, 1.0f);
    mouseY = 100000;                   // hard push
    fixture_frame();
    EXPECT_FLOAT_EQ(me.pitch, -0.05f);
    EXPECT_FLOAT_EQ(me.elevator, -1.0f);
}

TEST(Flight, BankLevelsByItselfAndKeepsTurning)
{
    fixture_battle(0);
    fixture_in_air(0, 1500, 0, 120);
    me.roll = 1.0f;
    float yaw0 = me.yaw;
    fixture_frame();
    EXPECT_NEAR(me.roll, 1.0f * (1.0f - 0.6f * FX_DT), 1e-6f);
    EXPECT_GT(me.yaw, yaw0);           // banked left, turns left
    for (int f = 0; f < 59; f++) fixture_frame();
    EXPECT_NEAR(me.roll, powf(1.0f - 0.6f * FX_DT, 60), 1e-4f);
}

// A lost wing leaves its side without lift: that wing tip drops (the right tip's
// height follows R.y of the basis); with both gone the wings stay level.
TEST(Flight, OneWingGoneRollsTowardIt)
{
    struct { int deadL, deadR; float roll; } cases[] = {
        { 0, 1, -0.9f * FX_DT },        // right wing gone: right tip down
        { 1, 0,  0.9f * FX_DT },        // left wing gone: left tip down, right tip up
        { 1, 1,  0.0f },
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "left dead " << c.deadL << " right dead " << c.deadR);
        fixture_battle(0);
        fixture_in_air(0, 1500, 0, 120);
        me.partDead[PART_LWING] = c.deadL;
        me.partDead[PART_RWING] = c.deadR;
        fixture_frame();
        EXPECT_NEAR(me.roll, c.roll, 1e-6f);
        float F[3], U[3], R[3];
        pose_basis(me.yaw, me.pitch, me.roll, F, U, R);
        if (c.deadR && !c.deadL) {
            EXPECT_LT(R[1], 0.0f);
        }
        if (c.deadL && !c.deadR) {
            EXPECT_GT(R[1], 0.0f);
        }
    }
}

TEST(Flight, LevelFlightHoldsItsHeightRoughly)
{
    // cruise at 3/5 throttle near 150 m/s: the nose-up lift carries the weight
    fixture_battle(0);
    fixture_in_air(0, 1500, 0, 150);
    me.gearDown = 0;
    meGear = 3;
    me.pitch = 0.02f;
    for (int f = 0; f < 120; f++) fixture_frame();
    EXPECT_NEAR(me.pos[1], 1500.0f, 60.0f);
    EXPECT_EQ(me.alive, 1);
}

TEST(Flight, CeilingIs4200Metres)
{
    fixture_battle(0);
    fixture_in_air(0, 4199.5f, 0, 200);
    me.pitch = 0.8f;
    meVel[1] = 100;
    fixture_frame();
    EXPECT_EQ(me.pos[1], 4200.0f);
}

TEST(Flight, AreaWarningRepeatsEverySixSeconds)
{
    fixture_battle(0);
    fixture_in_air(0, 1500, 19001.0f, 1.0f);
    me.yaw = (float)M_PI;              // facing +Z, away from the centre
    meVel[2] = 1.0f;
    int warnings = 0;
    for (int f = 0; f < 13 * 60; f++) {
        g_log.msgs[0][0] = 0;
        fixture_frame();
        if (strstr(g_log.msgs[0], "请返航! 即将离开战区")) warnings++;
        if (!me.alive) break;
    }
    EXPECT_EQ(warnings, 3);            // at 0, 6 and 12 s
    EXPECT_GT(me.pos[2], 19000.0f);    // nothing holds the aircraft back
}

TEST(Flight, NanFuelRecoversLevelWithHalfATank)
{
    fixture_battle(0);
    fixture_in_air(1200, 900, -400, 150);
    me.fuel = NAN;
    fixture_frame();
    EXPECT_FLOAT_EQ(me.fuel, me.fuelCap / 2);
    EXPECT_EQ(me.pos[0], 0.0f);
    EXPECT_EQ(me.pos[1], 300.0f);
    EXPECT_EQ(me.pos[2], 500.0f);
    EXPECT_EQ(meVel[2], -80.0f);
    EXPECT_EQ(me.speed, 80.0f);
    EXPECT_EQ(me.yaw + me.pitch + me.roll, 0.0f);
    EXPECT_EQ(meOnGround, 0);
    EXPECT_TRUE(fixture_said("飞行状态异常, 已自动改平"));
}

TEST(Flight, InfiniteVelocityRecoversToo)
{
    fixture_battle(0);
    fixture_in_air(0, 900, 0, 150);
    meVel[0] = INFINITY;
    fixture_frame();
    EXPECT_EQ(me.pos[1], 300.0f);
    EXPECT_TRUE(isfinite(me.propAngle));
    EXPECT_EQ(me.alive, 1);
}

TEST(Flight, PropellerAngleWrapsBelow628)
{
    fixture_battle(0);
    fixture_in_air(0, 1500, 0, 150);
    me.propAngle = 627.99f;
    fixture_frame();
    EXPECT_LT(me.propAngle, 628.0f);
    EXPECT_GE(me.propAngle, 0.0f);
}
