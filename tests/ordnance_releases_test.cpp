// The special stores from release to burst through the player's own frame: a Ju-87
// drops Type-3 bombs with the fuse set on the number keys, at most eight in the air; an
// Il-2 fires RS-132 rockets with B that burn out and burst.
#include <gtest/gtest.h>
#include "flight_fixture.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"


// one press of a key: down for a frame, up for a frame
static void press(int key)
{
    keys[key] = 1;
    fixture_frame();
    keys[key] = 0;
    fixture_frame();
}

static int active_aabombs(void)
{
    int n = 0;
    for (auto &a : aabs) n += a.active;
    return n;
}

// in level flight at 1500 m over the sea west of the fixture's islands, 100 m/s
static void fixture_cruise(int spec)
{
    fixture_battle(spec);
    ordnance_clear();
    fixture_in_air(-12000, 1500, 0, 100);
    meGear = 4;
    prevAlt = me.pos[1];
}

// Holding 5 sets the fuse; B drops the bomb, which falls slowly and bursts in the air
// 5 s later, far above the sea.
TEST(Ordnance, Ju87DropsATypeThreeWithTheFuseOfTheNumberKey)
{
    fixture_cruise(AC_JU87);
    ASSERT_GE(me.aaBombs, 1);
    keys[K_1 + 4] = 1;
    fixture_frame();
    keys[K_1 + 4] = 0;
    press(K_B);
    ASSERT_EQ(active_aabombs(), 1);
    EXPECT_EQ(aabs[0].fuse, 5.0f);
    EXPECT_TRUE(fixture_said("三式对空弹释放! 延时 5 s 空爆"));
    int f = 0;
    while (aabs[0].active && f++ < 600) update_aabombs(FX_DT);
    EXPECT_NEAR(f * FX_DT, 5.0f, 2 * FX_DT);
    EXPECT_GT(aabs[0].pos[1], 1300.0f);         // a retarded fall: under 100 m in 5 s
    EXPECT_TRUE(fixture_said("三式弹空爆! 半径110m"));
}

// With eight bombs falling the ninth stays on the rack, with the rack-full message.
TEST(Ordnance, NinthAirBurstBombWaitsWhileEightFall)
{
    fixture_cruise(AC_JU87);
    me.aaBombs = 9;
    for (int k = 0; k < 8; k++) press(K_B);
    EXPECT_EQ(active_aabombs(), 8);
    EXPECT_EQ(me.aaBombs, 1);
    press(K_B);
    EXPECT_EQ(active_aabombs(), 8);
    EXPECT_EQ(me.aaBombs, 1);
    EXPECT_TRUE(fixture_said("三式对空弹挂架已满(空中同时8枚)"));
    aabs[4].active = 0;                         // one burst: room for the next
    press(K_B);
    EXPECT_EQ(active_aabombs(), 8);
    EXPECT_EQ(me.aaBombs, 0);
}

// An Il-2's rocket leaves 90 m/s faster than the aircraft, burns to well over 500 m/s
// and bursts when its 4 s are up, far out ahead.
TEST(Ordnance, Il2FiresARocketThatBurnsOutAndBursts)
{
    fixture_cruise(AC_IL2);
    ASSERT_GE(me.rockets, 1);
    int before = me.rockets;
    press(K_B);
    ASSERT_EQ(rkts[0].active, 1);
    EXPECT_EQ(me.rockets, before - 1);
    EXPECT_TRUE(fixture_said("RS-132 火箭发射!"));
    int f = 0;
    float top = 0;
    while (rkts[0].active && f++ < 600) {
        update_rockets(FX_DT);
        top = fmaxf(top, sqrtf(rkts[0].vel[0] * rkts[0].vel[0] + rkts[0].vel[1] * rkts[0].vel[1] +
                               rkts[0].vel[2] * rkts[0].vel[2]));
    }
    EXPECT_NEAR(f * FX_DT, 4.0f, 2 * FX_DT);
    EXPECT_GT(top, 500.0f);
    EXPECT_LT(rkts[0].pos[2], -1500.0f);        // ahead along -Z
}
