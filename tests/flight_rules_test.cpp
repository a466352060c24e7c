// The battle's rules as a player meets them: the ground roll's speed has a limit, the
// ceiling stops every climb (speed as well as height, the AI's too), a kamikaze ram
// takes the rammed aircraft down with a kill, the player's flight obeys F and R.
#include <gtest/gtest.h>
#include "flight_ai_fixture.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <math.h>

// Full throttle along a long runway, the nose never pulled: the wheels hold it to a
// little above the lift-off speed; a fast touch-down brakes down to it.
TEST(Rules, TheGroundRollHoldsALittleAboveTheLiftOffSpeed)
{
    fixture_battle(AC_SPITFIRE);
    fixture_on_stand(0);                    // west from the stand, across the field
    meGear = 5;
    float top = 0;
    for (int f = 0; f < 60 * 8 && meOnGround; f++) {
        fixture_frame();
        top = fmaxf(top, me.speed);
    }
    EXPECT_EQ(meOnGround, 1);
    EXPECT_LE(top, GROUND_ROLL_MAX_MS + 0.01f);
    EXPECT_GT(top, 55.0f);                  // fast enough to lift off when pulled
    // touched down at 120 m/s: 12 m/s^2 of braking, then the limit
    meVel[0] = 0; meVel[1] = 0; meVel[2] = -120;
    meGear = 0;
    fixture_frame(0.5f);
    EXPECT_NEAR(me.speed, 114.0f, 1.0f);
}

TEST(Rules, TheCeilingStopsThePlayersClimbInHeightAndSpeed)
{
    fixture_battle(AC_SPITFIRE);
    fixture_in_air(0, 4190, 0, 150);
    me.pitch = 0.4f;
    meVel[1] = 60;
    meGear = 5;
    for (int f = 0; f < 120; f++) fixture_frame();
    EXPECT_FLOAT_EQ(me.pos[1], CEILING_M);
    EXPECT_LE(meVel[1], 0.0f);
    EXPECT_NEAR(me.speed, len3(meVel), 1e-3f);
}

TEST(Rules, TheCeilingStopsTheAisClimb)
{
    ai_battle();
    Plane *p = ai_spawn(1, 0, 2, 0, 0, AC_SPITFIRE);
    ai_fly(p, 0, 3800, 5000, 0, 150);
    for (int f = 0; f < 60 * 60; f++) {
        float up[3] = { 0, p->pos[1] + 3000, p->pos[2] - 3000 };
        air_move(p, up, 0.9f, FX_DT);
        ASSERT_LE(p->pos[1], CEILING_M) << f;
    }
    EXPECT_FLOAT_EQ(p->pos[1], CEILING_M);
    EXPECT_LE(p->pitch, 0.0f);
    EXPECT_LE(p->vel[1], 0.0f);
}

// "神风撞击! 与敌机同归于尽!": both go down, and the enemy counts as a kill, held at the
// top like every other kill.
TEST(Rules, AKamikazeRamDownsTheRammedAircraftWithAKill)
{
    for (int top : { 0, 1 }) {
        ai_battle();
        if (top) score = kills = COUNT_MAX;
        Plane *k = ai_spawn(0, 5, 7, 0, 0, AC_ZERO);
        ai_fly(k, 0, 600, 0, 0, 150);
        k->kamikaze = 1;
        k->ammo = 0;
        Plane *e = ai_spawn(1, 3, 2, 0, 0, AC_BF109);
        ai_fly(e, 0, 600, -20, 0, 150);
        int killsBefore = kills, scoreBefore = score;
        update_ai_fleet(FX_DT);
        EXPECT_EQ(k->alive, 0);
        EXPECT_EQ(e->alive, 0);
        EXPECT_EQ(kills, top ? COUNT_MAX : killsBefore + 1);
        EXPECT_EQ(killsInLevel, 1);
        EXPECT_EQ(score, top ? COUNT_MAX : scoreBefore + 100);
        EXPECT_TRUE(fixture_said("神风撞击! 与敌机同归于尽!"));
    }
}

// The player's flight in the air behind it, 2 km from the enemy field's apron.
static void flight_up(void)
{
    ai_battle();
    fixture_in_air(afs[1].x + 520, 700, afs[1].z + 2000, 110);   // heading north to it
    for (int s = 1; s <= 5; s++) {
        Plane *p = ai_spawn(0, s, 0, s, s <= 3 ? 2 : 0, s <= 3 ? AC_P38 : AC_SPITFIRE);
        ai_fly(p, me.pos[0] + 30.0f * s, 700, me.pos[2] + 40.0f * s, 0, 110);
        p->aiTimerB = 0;
    }
    wing_orders_clear();
}

// R: the flight dives on the nearest enemy objective as bombers do; each bomber's
// racks empty over it.
TEST(Rules, RSendsTheFlightToDiveBombTheNearestEnemyObjective)
{
    flight_up();
    input_key(K_R, 1);
    input_key(K_R, 0);
    frame_update(FX_DT);
    ASSERT_EQ(wingOrder.kind, WING_ATTACK);
    EXPECT_TRUE(fixture_said("僚机出击: 俯冲轰炸 西北!"));
    float O[3] = { afs[1].x + 520, 0, afs[1].z };
    int near = 0, dived = 0;
    for (int f = 0; f < 60 * 60 && me.alive; f++) {
        me.pos[1] = 700;                    // the player holds its height
        frame_update(FX_DT);
        for (int s = 1; s <= 3; s++) dived |= wing[s].diving;
        for (int b = 0; b < MAX_BOMBS; b++)
            if (bombs[b].active && bombs[b].side == 0) {
                float dx = bombs[b].pos[0] - O[0], dz = bombs[b].pos[2] - O[2];
                if (sqrtf(dx * dx + dz * dz) < 400.0f) near = 1;
            }
    }
    EXPECT_TRUE(dived);
    EXPECT_TRUE(near) << "no bomb fell on the apron";
    for (int s = 1; s <= 3; s++) EXPECT_EQ(wing[s].bombsLeft, 0) << "slot " << s;
}

// F: a wingman chasing an enemy breaks off and comes back to its slot behind the player.
TEST(Rules, FRecallsTheWingmenIntoFormation)
{
    flight_up();
    fixture_in_air(0, 1500, 0, 110);
    for (int s = 1; s <= 5; s++) ai_fly(&wing[s], 100.0f * s, 1500, 600, 0, 110);
    Plane *e = ai_spawn(1, 0, 2, 0, 0, AC_BF109);
    ai_fly(e, 200, 1500, -300, 0, 100);     // an enemy near the flight: the escorts chase
    e->partHp[PART_FUSELAGE] = e->hp = 1e9f;
    frame_update(FX_DT);
    EXPECT_EQ(wing[4].mode, MODE_ENGAGING);
    input_key(K_F, 1);
    input_key(K_F, 0);
    frame_update(FX_DT);
    EXPECT_TRUE(fixture_said("僚机归队: 停止追击, 向长机靠拢!"));
    for (int f = 0; f < 60 * 15; f++) {
        me.pos[1] = 1500;
        frame_update(FX_DT);
    }
    float F[3], U[3], R[3];
    pose_basis(me.yaw, me.pitch, me.roll, F, U, R);
    for (int s = 4; s <= 5; s++) {
        EXPECT_EQ(wing[s].mode, MODE_NORMAL) << "slot " << s;
        float d = dist3(wing[s].pos, me.pos);
        EXPECT_LT(d, 150.0f) << "slot " << s << " still " << d << " m away";
    }
}

TEST(Rules, OrdersWithNothingToOrderSayWhy)
{
    flight_up();
    fixture_in_air(0, 700, 9000, 110);      // far from every enemy objective
    input_key(K_R, 1);
    input_key(K_R, 0);
    frame_update(FX_DT);
    EXPECT_EQ(wingOrder.kind, WING_FREE);
    EXPECT_TRUE(fixture_said("2.5km 内没有敌方目标, 无法指派轰炸"));
    for (int s = 1; s <= 5; s++) wing[s].alive = 0;
    input_key(K_F, 1);
    input_key(K_F, 0);
    frame_update(FX_DT);
    EXPECT_TRUE(fixture_said("没有僚机可召回"));
}
