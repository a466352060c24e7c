// The headless battle runner: its arguments, a ten-minute battle of campaign 1 that
// shows both sides up, fighting, bombing and landing, the same battle twice giving the
// same end state, and every campaign played a few minutes with the world checked after
// every frame.
#include <gtest/gtest.h>
#include "battle.h"
#include "campaign/campaign.h"
#include "flight/flight.h"

static int parse(std::initializer_list<const char *> args, BattleArgs *a)
{
    const char *argv[16] = { "battle" };
    int argc = 1;
    for (const char *s : args) argv[argc++] = s;
    return battle_parse(argc, (char **)argv, a);
}

TEST(Battle, RunnerArgumentsAreCheckedWhole)
{
    BattleArgs a;
    ASSERT_EQ(parse({ "--campaign", "10", "--minutes", "2.5", "--player", "autopilot", "--seed", "7",
                      "--play-on" }, &a), 0);
    EXPECT_EQ(a.campaign, 10);
    EXPECT_FLOAT_EQ(a.minutes, 2.5f);
    EXPECT_EQ(a.pilot, PILOT_AUTO);
    EXPECT_EQ(a.seed, 7u);
    EXPECT_EQ(a.playOn, 1);
    ASSERT_EQ(parse({ "--minutes", "1", "--campaign", "1" }, &a), 0);
    EXPECT_EQ(a.pilot, PILOT_PARKED);
    EXPECT_EQ(a.seed, 1u);
    const std::initializer_list<const char *> bad[] = {
        {}, { "--campaign", "1" }, { "--minutes", "3" }, { "--campaign", "0", "--minutes", "1" },
        { "--campaign", "11", "--minutes", "1" }, { "--campaign", "1x", "--minutes", "1" },
        { "--campaign", "1", "--minutes", "0" }, { "--campaign", "1", "--minutes", "-2" },
        { "--campaign", "1", "--minutes", "nan" }, { "--campaign", "1", "--minutes" },
        { "--campaign", "1", "--minutes", "1", "--player", "flying" },
        { "--campaign", "1", "--minutes", "1", "--seed", "-1" },
        { "--campaign", "1", "--minutes", "1", "--fast" },
    };
    for (auto &b : bad) EXPECT_EQ(parse(b, &a), 2) << "argument set of " << b.size();
}

static uint64_t run(const BattleArgs &a, BattleTally *t)
{
    battle_start(&a, t);
    while (t->game.frames < (int)(a.minutes * 3600) && battle_frame(t)) {}
    return battle_hash();
}

// Ten minutes of campaign 1, played on past the bunker's fall so that the landings of
// the first sorties come in: both sides take off, shoot each other down, bomb their
// objectives and land; the second run ends in the same state.
TEST(Battle, CampaignOneFightsBombsLandsAndRunsTheSameTwice)
{
    BattleArgs a = { 1, 10.0f, PILOT_PARKED, 1, 1 };
    BattleTally t;
    uint64_t h = run(a, &t);
    for (int s = 0; s < 2; s++) {
        EXPECT_GT(t.game.takeoffs[s], 40) << "side " << s;
        EXPECT_GT(t.game.losses[s], 5);
        EXPECT_GT(t.game.bombs[s], 10);
        EXPECT_GT(t.game.bombsOnTarget[s], 0);
        EXPECT_GT(t.game.landings[s], 0);
        EXPECT_GT(t.peakAirborne[s], 60);
    }
    EXPECT_GT(t.ended, 0);
    EXPECT_EQ(t.won, 1);
    EXPECT_LT(t.endMinute, 10.0f);
    BattleTally t2;
    EXPECT_EQ(run(a, &t2), h);
    EXPECT_EQ(t2.game.losses[1], t.game.losses[1]);
}

// Every campaign for three minutes of play with the player on the autopilot, played on
// past a victory: after every frame no aircraft is below the ground or has a broken
// number, and every record's indices stay in range.
TEST(Battle, EveryCampaignStaysSoundFrameByFrame)
{
    for (int k = 1; k <= NUM_CAMPAIGNS; k++) {
        BattleArgs a = { k, 3.0f, PILOT_AUTO, 1, 1 };
        BattleTally t;
        battle_start(&a, &t);
        char why[256] = "";
        int sound = 1;
        while (sound && t.game.frames < 3 * 3600) {
            battle_frame(&t);
            sound = battle_check(why, sizeof why);
        }
        EXPECT_TRUE(sound) << "campaign " << k << " frame " << t.game.frames << ": " << why;
        EXPECT_GT(t.game.takeoffs[0] + t.game.takeoffs[1], 20) << "campaign " << k;
    }
}
