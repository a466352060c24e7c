// app_battle_replay_test.cpp -- battle recordings without a window: a battle flown by a
// scripted pilot (throttle, take-off, turns, guns, a bomb, F12, a pause with a save)
// at an uneven frame rate is recorded and played back to the same world, and so is one
// flown on the gamepad (paused with Start, resumed with B); the playback
// writes no settings file; cut, bent and foreign files are refused with one line; and
// the size of a ten-minute battle.
#include "app/app_replay.h"
#include "battle.h"
#include "pad_fixture.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A folder of the test's own as the working directory (replays/ and the settings
// files land there), named after the running test.
static void into_own_folder(void)
{
    const char *name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const char *base = getenv("KORVA_OUT");
    std::string dir = std::string(base ? base : "/tmp") + "/" + name;
    std::filesystem::create_directories(dir);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    for (const char *old : { "replays", "sound.cfg", "gfx.cfg", "savegame.cfg" }) std::filesystem::remove_all(old);
}

// The records as a fresh process has them, the hooks empty (headless).
static void fresh_world(void)
{
    rnd_seed(1);
    battle_clear();
    sndOn = 1;
}

// 1/60 s give or take a little, as a vsynced frame loop measures it
static float uneven_dt(int f) { return 1.0f / 60.0f + 0.0004f * sinf(0.7f * (float)f) + 0.0002f * (float)(f % 3); }

static int gExtraKey = -1;                  // held besides the pilot's keys

// The scripted pilot's input for frame f: throttle open, nose up once rolling, turns
// both ways in whole pixels, bursts, one bomb, the gear, F12 and a view change.
static void pilot(int f)
{
    memset(keys, 0, sizeof keys);
    keys[K_W] = meGear < 5;
    mouseX = mouseY = 0;
    if (me.alive && meOnGround && me.speed > 60.0f) mouseY = -12;
    if (me.alive && !meOnGround) {
        mouseX = (f / 240) % 2 ? 9 : -9;
        mouseY = me.pos[1] < 400 ? -3 : 2;
    }
    keys[K_G] = f > 900 && f < 905;
    keys[K_P] = f > 1300 && f < 1306;
    keys[K_F12] = f > 1400 && f < 1404;
    if (f == 1500) viewToggles = 1;         // a right click
    if (gExtraKey >= 0) keys[gExtraKey] = 1;
    mouseFire = (f / 120) % 3 == 0 ? 1.0f : 0.0f;
}

static int gExtraPad = -1;                  // held besides the pad pilot's buttons
static int gPadAirborne;                    // the pad pilot got off the ground

// The same flight on the gamepad: the right shoulder button for the throttle, the left
// stick pulling on the runway and weaving in the air, the right stick on the rudder,
// bursts on the right trigger, a bomb on A, the gear on X, the view on Y.
static void pad_pilot(int f)
{
    memset(keys, 0, sizeof keys);
    mouseX = mouseY = 0;
    mouseFire = 0;
    PadState s = pad_pressing(gExtraPad);
    s.buttons[PAD_RB] = meGear < 5;
    if (me.alive && meOnGround && me.speed > 60.0f) s.axes[PAD_LY] = 0.7f;
    if (me.alive && !meOnGround) {
        gPadAirborne = 1;
        s.axes[PAD_LX] = (f / 240) % 2 ? 0.5f : -0.45f;
        s.axes[PAD_LY] = me.pos[1] < 400 ? 0.4f : -0.2f;
        s.axes[PAD_RX] = 0.3f * sinf(0.01f * (float)f);
    }
    if ((f / 120) % 3 == 0) s.axes[PAD_RT] = 0.8f;
    s.buttons[PAD_X] = f > 900 && f < 905;
    s.buttons[PAD_A] = f > 1300 && f < 1306;
    s.buttons[PAD_Y] = f > 1500 && f < 1540;
    input_pad(&s);
}

static void (*gPilot)(int) = pilot;

// Frames of the live loop's order: the recorder on each side of the clock and frame_update.
static void live_frames(int from, int to)
{
    for (int f = from; f < to && gameState != GS_OVER; f++) {
        gPilot(f);
        float d = uneven_dt(f);
        dt = d;
        replay_record_frame(d);
        frame_clock(d);
        frame_update(d);
        replay_record_after();
    }
}

static uint64_t play_back(const char *path, std::string *why)
{
    char line[256] = "";
    fresh_world();
    start_campaign(4);                      // another battle's leftovers first
    fresh_world();
    if (!replay_load(path, line, sizeof line) || !replay_start(line, sizeof line)) {
        *why = line;
        return 0;
    }
    float d;
    while (replay_next(&d)) {
        dt = d;
        gtime += d;
        frame_update(d);
        if (!replay_after(line, sizeof line)) { *why = line; break; }
    }
    replay_stop();
    return world_hash();
}

static std::vector<unsigned char> file_bytes(const char *path)
{
    std::vector<unsigned char> b;
    FILE *f = fopen(path, "rb");
    if (!f) return b;
    int c;
    while ((c = fgetc(f)) != EOF) b.push_back((unsigned char)c);
    fclose(f);
    return b;
}

static void put_bytes(const char *path, const std::vector<unsigned char> &b)
{
    FILE *f = fopen(path, "wb");
    if (!b.empty()) fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

// The scripted battle recorded, with a pause and a save after 2000 frames, then saved
// and left to the menu from the pause after 3601; its file, and the hash it ended with.
static std::string record_battle(uint64_t *hash)
{
    into_own_folder();
    fresh_world();
    replay_record_enable(1);
    EXPECT_EQ(start_campaign(2), 1);
    EXPECT_STRNE(replay_record_path(), "");
    live_frames(0, 2000);
    gExtraKey = K_ESCAPE;                   // Esc, a save from the pause menu, then on
    live_frames(2000, 2001);
    gExtraKey = -1;
    EXPECT_EQ(gameState, GS_PAUSED);
    for (int i = 0; i < 30; i++) {          // paused frames of the live loop: its clock too
        replay_record_frame(0.02f);
        frame_clock(0.02f);
        frame_update(0.02f);
        replay_record_after();
    }
    save_game();
    gameState = GS_PLAYING;
    capture_mouse(1);
    live_frames(2001, 3600);
    gExtraKey = K_ESCAPE;                   // Esc, then "save and quit to the menu"
    live_frames(3600, 3601);
    gExtraKey = -1;
    *hash = world_hash();
    std::string path = replay_record_path();
    save_game();
    exit_to_menu();                         // left: the recording ends as the battle stood
    replay_record_enable(0);
    return path;
}

TEST(Replay, BattleRecordedWithAPausePlaysBackToTheSameWorld)
{
    uint64_t hash;
    std::string path = record_battle(&hash);
    unlink("sound.cfg");
    unlink("savegame.cfg");
    std::string why;
    EXPECT_EQ(play_back(path.c_str(), &why), hash) << why;
    EXPECT_EQ(why, "");
    EXPECT_EQ(replay_end_hash(), hash);
    EXPECT_EQ(replay_frames(), 3601u);
    struct stat st;
    EXPECT_NE(stat("sound.cfg", &st), 0) << "the playback wrote sound.cfg";
    EXPECT_NE(stat("savegame.cfg", &st), 0) << "the playback wrote savegame.cfg";
}

// The battle flown on the pad: paused with Start after 2000 frames, B pressed on the
// pause screen to go on, 3600 frames in all.
static std::string record_pad_battle(uint64_t *hash)
{
    into_own_folder();
    fresh_world();
    replay_record_enable(1);
    EXPECT_EQ(start_campaign(2), 1);
    gPilot = pad_pilot;
    gPadAirborne = 0;
    live_frames(0, 2000);
    gExtraPad = PAD_START;
    live_frames(2000, 2001);
    gExtraPad = -1;
    EXPECT_EQ(gameState, GS_PAUSED);
    for (int i = 0; i < 30 && gameState == GS_PAUSED; i++) {
        PadState s = pad_pressing(i == 10 ? PAD_B : -1);
        input_pad(&s);
        replay_record_frame(0.02f);
        frame_clock(0.02f);
        frame_update(0.02f);
        replay_record_after();
    }
    EXPECT_EQ(gameState, GS_PLAYING);
    live_frames(2001, 3600);
    gPilot = pilot;
    *hash = world_hash();
    std::string path = replay_record_path();
    exit_to_menu();
    replay_record_enable(0);
    return path;
}

TEST(Replay, ABattleFlownWithThePadPlaysBackToTheSameWorld)
{
    uint64_t hash;
    std::string path = record_pad_battle(&hash);
    EXPECT_EQ(gPadAirborne, 1) << "the pad pilot never took off";
    std::string why;
    EXPECT_EQ(play_back(path.c_str(), &why), hash) << why;
    EXPECT_EQ(why, "");
    EXPECT_EQ(replay_frames(), 3600u);
}

TEST(Replay, CutBentAndForeignFilesAreRefusedWithOneLine)
{
    uint64_t hash;
    std::vector<unsigned char> good = file_bytes(record_battle(&hash).c_str());
    ASSERT_GT(good.size(), 200u);
    size_t n = good.size();
    struct Case { const char *what; size_t cut; long flip; const char *says; };
    const Case CASES[] = {
        // what                       cut at      flip byte    says
        { "empty",                    0,          -1,          "not a korva battle recording" },
        { "cut in the magic",         5,          -1,          "not a korva battle recording" },
        { "cut in the header",        40,         -1,          "truncated" },
        { "cut after the header",     n / 10,     -1,          "truncated" },
        { "cut in the frames",        n / 2,      -1,          "truncated" },
        { "one byte short",           n - 1,      -1,          "truncated" },
        { "another magic",            n,          0,           "not a korva battle recording" },
        { "another format",           n,          8,           "another version" },
        { "another build",            n,          30,          "another version" },
        { "a start value bent",       n,          80,          "corrupt" },
        { "a frame bent",             n,          (long)n / 2, "corrupt" },
        { "the end hash bent",        n,          (long)n - 12,"corrupt" },
        { "the checksum bent",        n,          (long)n - 7, "corrupt" },
        { "the tail bent",            n,          (long)n - 2, "truncated" },
    };
    for (const Case &c : CASES) {
        std::vector<unsigned char> b(good.begin(), good.begin() + (long)c.cut);
        if (c.flip >= 0) b[(size_t)c.flip] ^= 0x5A;
        put_bytes("bad.krec", b);
        char why[256] = "";
        EXPECT_EQ(replay_load("bad.krec", why, sizeof why), 0) << c.what;
        EXPECT_NE(strstr(why, c.says), nullptr) << c.what << ": " << why;
        EXPECT_EQ(strchr(why, '\n'), nullptr) << c.what;
    }
    std::vector<unsigned char> old(good);   // the format before the pad was recorded
    old[8] = 1;
    old[9] = 0;
    put_bytes("old.krec", old);
    char why[256] = "";
    EXPECT_EQ(replay_load("old.krec", why, sizeof why), 0);
    EXPECT_NE(strstr(why, "format 1; this is"), nullptr) << why;
    EXPECT_EQ(replay_load(".", why, sizeof why), 0);
    EXPECT_NE(strstr(why, "cannot be read"), nullptr) << why;
    EXPECT_EQ(replay_load("no-such.krec", why, sizeof why), 0);
    EXPECT_NE(strstr(why, "cannot be read"), nullptr) << why;
}

// The start record of recording b changed by bend, the checksum made to hold again
// (a writer of another version, a hand-edited file); written as path.
static void bend_start(std::vector<unsigned char> b, void (*bend)(ReplayStart *), const char *path)
{
    ReplayLoaded r;
    char why[256];
    ASSERT_EQ(replay_check(b.data(), b.size(), "x", &r, why, sizeof why), 1) << why;
    unsigned char *at = b.data() + r.items - sizeof r.fleet - 6 - sizeof r.lv - 6 - sizeof r.st;
    ReplayStart st;
    memcpy(&st, at, sizeof st);
    bend(&st);
    memcpy(at, &st, sizeof st);
    uint32_t sum = replay_fnv(2166136261u, b.data(), b.size() - 8);
    memcpy(&b[b.size() - 8], &sum, 4);
    put_bytes(path, b);
}

// A recording whose checksum holds but whose battle goes another way: the checks on
// the way stop the playback instead of misplaying; a LAN battle is refused unplayed.
TEST(Replay, AWorldThatLeavesItsRecordingStopsAtTheNextCheck)
{
    uint64_t hash;
    std::vector<unsigned char> b = file_bytes(record_battle(&hash).c_str());
    bend_start(b, [](ReplayStart *s) { s->gtime += 1.0f; }, "bent.krec");
    std::string line;
    play_back("bent.krec", &line);
    EXPECT_NE(line.find("left its recording by frame 600"), std::string::npos) << line;
    bend_start(b, [](ReplayStart *s) { s->lan = 1; }, "lan.krec");
    char why[256] = "";
    EXPECT_EQ(replay_load("lan.krec", why, sizeof why), 0);
    EXPECT_NE(strstr(why, "a LAN battle"), nullptr) << why;
}

// Left to themselves the squadrons end a campaign in about four minutes: here both
// bunkers hold out, so the battle lasts (the playback is the first test's business).
TEST(Replay, TenMinutesOfBattle)
{
    into_own_folder();
    fresh_world();
    replay_record_enable(1);
    ASSERT_EQ(start_campaign(2), 1);
    hqs[0].hp = hqs[1].hp = 1e9f;
    live_frames(0, 36000);
    std::string path = replay_record_path();
    EXPECT_NE(gameState, GS_OVER) << "the campaign ended before ten minutes";
    exit_to_menu();
    replay_record_enable(0);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    printf("a ten-minute battle at about 60 frames a second: %ld bytes (%.1f bytes a frame)\n",
           (long)st.st_size, st.st_size / 36000.0);
    RecordProperty("ten_minute_bytes", (int)st.st_size);
    EXPECT_LT(st.st_size, 36000 * 16);      // well under the raw input's size
}
