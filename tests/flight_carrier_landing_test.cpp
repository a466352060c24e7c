// The player's aircraft on the Pearl Harbor carriers: a deck landing, the deck take-off
// run, the ride on a moving deck, and flying into a hull or a battleship.
#include <gtest/gtest.h>
#include "flight_fixture.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"

// one live carrier at (2000, 0, 16400) heading north, the others sunk, no battleship
static void fixture_carrier(void)
{
    fixture_battle(0);
    pearlLevel = 1;
    for (int c = 0; c < NUM_CARRIERS; c++) {
        carrierDead[c] = c != 0;
        carrierHdg[c] = 0;
        carrierVel[c][0] = carrierVel[c][1] = carrierVel[c][2] = 0;
        carHL[c] = 220; carHB[c] = 26; carDeck[c] = 28; carKeel[c] = -12;
    }
    carrierPos[0][0] = 2000; carrierPos[0][1] = 0; carrierPos[0][2] = 16400;
    for (int i = 0; i < NUM_SHIPS; i++) ships[i].alive = 0;
    shipRegN = 0;
}

TEST(Flight, LandsOnACarrierDeck)
{
    fixture_carrier();
    fixture_in_air(2000, 28 + 2.1f, 16500, 60);
    prevAlt = me.pos[1] + 3 * FX_DT;
    update_player(FX_DT);
    EXPECT_EQ(meOnGround, 1);
    EXPECT_EQ(me.pos[1], 30.0f);
    EXPECT_EQ(score, 50);
    EXPECT_TRUE(fixture_said("航母着舰成功! +50"));
}

TEST(Flight, TakesOffFromTheDeckNoseUp)
{
    fixture_carrier();
    fixture_in_air(2000, 30, 16400 + 200, 0);   // at the stern, bow toward -Z
    meOnGround = 1;
    meGear = 5;
    for (int f = 0; f < 600 && meOnGround; f++) {
        if (me.speed > 56) mouseY = -60;
        fixture_frame();
        ASSERT_EQ(me.alive, 1);
        if (meOnGround) {
            EXPECT_EQ(me.pos[1], 30.0f);
        }
    }
    EXPECT_EQ(meOnGround, 0);
    EXPECT_GT(me.pos[2], 16400 - 220);          // still over the deck
    EXPECT_TRUE(fixture_said("离地起飞! 按 G 收起起落架"));
}

TEST(Flight, StoppedOnADeckRidesWithTheCarrier)
{
    fixture_carrier();
    fixture_in_air(2010, 30, 16420, 0);
    meOnGround = 1;
    carrierVel[0][0] = 3;
    carrierVel[0][2] = -8;
    for (int f = 0; f < 300; f++) {
        fixture_frame();
        for (int i = 0; i < 3; i++) carrierPos[0][i] += carrierVel[0][i] * FX_DT;   // the fleet's move
    }
    // both sums round at 16 km from the centre: a few millimetres a frame
    EXPECT_NEAR(me.pos[0] - carrierPos[0][0], 10.0f, 0.5f);
    EXPECT_NEAR(me.pos[2] - carrierPos[0][2], 20.0f, 0.5f);
    EXPECT_LT(me.pos[2], 16420.0f - 39.0f);     // it did move: 8 m/s for 5 s
    EXPECT_EQ(meOnGround, 1);
}

TEST(Flight, FlyingIntoAHullOrABattleshipOverADeckKills)
{
    struct { float y; int ship; const char *msg; } cases[] = {
        { 20.0f, 0, "撞上航母船体!" },           // below the flight deck
        { 29.0f, 1, "撞上战列舰!" },             // a battleship's cylinder reaches over the deck
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.msg);
        fixture_carrier();
        if (c.ship) {
            ships[0].alive = 1;
            ships[0].hp = 6000;
            ships[0].pos[0] = 2100; ships[0].pos[1] = 0; ships[0].pos[2] = 16400;
        }
        fixture_in_air(2000, c.y, 16450, 90);
        prevAlt = me.pos[1];
        update_player(FX_DT);
        EXPECT_EQ(me.alive, 0);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(score, 0);
        EXPECT_TRUE(fixture_said(c.msg));
    }
}

// Rolling off the bow nose level: the aircraft leaves from deck height. Fast enough it
// flies on (the take-off message, still well above the sea a second later); slow and
// throttled back it drops the 28 m and crashes at the surface.
TEST(Flight, RollingOffTheBowLeavesFromDeckHeight)
{
    struct { float v; int gear, flies; } cases[] = { { 62, 5, 1 }, { 40, 0, 0 } };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "v " << c.v);
        fixture_carrier();
        ASSERT_LT(terrain_h(2000, 16400 - 240), -5.0f);       // deep water past the bow
        fixture_in_air(2000, 30, 16400 - 200, c.v);           // 20 m short of the bow
        meOnGround = 1;
        meGear = c.gear;
        gearShiftT = 1;
        prevAlt = me.pos[1];
        int f = 0;
        while (meOnGround && f++ < 120) fixture_frame();
        ASSERT_EQ(meOnGround, 0);
        EXPECT_GT(me.pos[1], 25.0f);                          // left from the deck, not the sea floor
        if (c.flies) {
            EXPECT_TRUE(fixture_said("离地起飞! 按 G 收起起落架"));
            for (int k = 0; k < 60; k++) fixture_frame();
            EXPECT_EQ(me.alive, 1);
            EXPECT_GT(me.pos[1], 5.0f);
        } else {
            float lowest = me.pos[1];
            while (me.alive && f++ < 600) {
                lowest = me.pos[1];
                fixture_frame();
            }
            EXPECT_EQ(me.alive, 0);
            EXPECT_GT(lowest, 0.9f);                          // fell all the way down
            EXPECT_GT(me.pos[1], -10.0f);                     // and met the water at the surface
            EXPECT_TRUE(fixture_said("坠入海中!"));
        }
    }
}
