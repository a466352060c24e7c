// A battle whose keys are only ever tapped between frames (pressed and let go before
// the frame reads them, as on a slow machine) is recorded and played back to the same
// world: the latched presses are part of each frame's recorded input.
#include "app/app_replay.h"
#include "battle.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <string.h>
#include <unistd.h>

static void tap(int key)
{
    input_key(key, 1);
    input_key(key, 0);
}

// Eight frames a second, each advancing the capped 0.05 s: full throttle by taps half a
// second apart and a pull by the mouse, the gear raised, a bomb, the view and the map,
// each by one tap.
static void tapped_frames(int from, int to)
{
    for (int f = from; f < to && gameState != GS_OVER; f++) {
        if (f < 60 && f % 10 == 0) tap(K_W);
        mouseY = (me.alive && meOnGround && me.speed > 60.0f) ? -30 : 0;
        if (f == 300) tap(K_G);
        if (f == 320) tap(K_P);
        if (f == 330) tap(K_V);
        if (f == 340) tap(K_M);
        float d = 0.05f;
        dt = d;
        replay_record_frame(d);
        gtime += d;
        frame_update(d);
        replay_record_after();
    }
}

TEST(BattleTaps, TappedKeysActAndPlayBackToTheSameWorld)
{
    const char *base = getenv("KORVA_OUT");
    std::string dir = std::string(base ? base : "/tmp") + "/BattleTaps";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::filesystem::remove_all("replays");

    rnd_seed(1);
    battle_clear();
    replay_record_enable(1);
    ASSERT_EQ(start_campaign(0), 1);
    memset(keys, 0, sizeof keys);
    int viewBefore = viewMode, mapBefore = mapOpen;
    tapped_frames(0, 400);
    EXPECT_EQ(meGear, 5) << "five tapped W steps, each 0.45 s apart at least";
    EXPECT_EQ(meOnGround, 0);
    EXPECT_EQ(me.gearDown, 0) << "the tapped G was lost";
    EXPECT_EQ(me.bombsLeft, 1) << "the tapped P was lost";
    EXPECT_NE(viewMode, viewBefore);
    EXPECT_NE(mapOpen, mapBefore);
    uint64_t hash = world_hash();
    std::string path = replay_record_path();
    exit_to_menu();
    replay_record_enable(0);

    rnd_seed(1);
    battle_clear();
    char line[256] = "";
    ASSERT_TRUE(replay_load(path.c_str(), line, sizeof line)) << line;
    ASSERT_TRUE(replay_start(line, sizeof line)) << line;
    float d;
    while (replay_next(&d)) {
        dt = d;
        gtime += d;
        frame_update(d);
        ASSERT_TRUE(replay_after(line, sizeof line)) << line;
    }
    replay_stop();
    EXPECT_EQ(world_hash(), hash);
    EXPECT_EQ(me.gearDown, 0);
}
