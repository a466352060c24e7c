// Whole battles run headless: the same inputs give the same battle.
#include <gtest/gtest.h>
#include "battle_fixture.h"
#include "app/app_state.h"
#include <math.h>
#include <stdlib.h>
#include <string.h>

TEST(Battle, SameInputsGiveTheSameBattle)
{
    uint64_t a = play_battle(0, 30.0f);
    int reinforced = 200 + 10 * currentLevel - reserve[1];
    uint64_t b = play_battle(0, 30.0f);
    EXPECT_EQ(a, b);
    EXPECT_GT(reinforced, 0);               // the battle moved: reserves came in
    EXPECT_NE(a, play_battle(0, 31.0f));    // and the hash sees a second more of it
}

TEST(Battle, PearlHarborRunsTheSameTwice)
{
    EXPECT_EQ(play_battle(9, 10.0f), play_battle(9, 10.0f));   // campaign 10
    EXPECT_EQ(pearlLevel, 1);
}

TEST(Battle, ScriptedPilotLeavesTheParkingSpot)
{
    play_battle(0, 20.0f);
    float d = hypotf(me.pos[0] - afs[af_index_owned(0)].x, me.pos[2] - afs[af_index_owned(0)].z);
    EXPECT_EQ(me.alive, 1);
    EXPECT_GT(me.speed, 20.0f);
    EXPECT_GT(d, 100.0f);
}

TEST(Battle, BurstInFlightReplaysTheSameBulletsAndEffects)
{
    uint64_t a = play_battle(0, 15.0f);     // the burst is still flying
    int flying = 0, shown = 0;
    for (const Bullet &b : bullets) flying += b.active;
    for (const Particle &p : parts) shown += p.active;
    EXPECT_GT(flying, 10);
    EXPECT_GT(shown, 0);
    EXPECT_LT(me.ammo, me.ammoCap);
    EXPECT_EQ(a, play_battle(0, 15.0f));
}
