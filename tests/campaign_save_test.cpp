// The saved game "savegame.cfg", headless: its 44 bytes, the field-by-field reading
// back, files of the wrong size, the saved message, and saves that fail or die half
// way through the write, which must leave the previous file whole.
#include <gtest/gtest.h>
#include "files_fixture.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "platform/platform.h"
#include "app/app_state.h"
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

static void put_le32(unsigned char *b, int32_t v)
{
    uint32_t u = (uint32_t)v;
    b[0] = u; b[1] = u >> 8; b[2] = u >> 16; b[3] = u >> 24;
}

struct SaveFixture : TempFolder {
    std::string path;
    void SetUp() override
    {
        TempFolder::SetUp();
        if (HasFatalFailure()) return;
        path = at("savegame.cfg");
        game_reset();
        save_start_values();
    }
    // names in the folder besides the save itself (left-over temporary files)
    int strays()
    {
        std::vector<std::string> n = names();
        return (int)std::count_if(n.begin(), n.end(), [](const std::string &s) { return s != "savegame.cfg"; });
    }
};

// a record of eleven values
static std::vector<unsigned char> record(const int32_t v[SAVE_FIELDS])
{
    std::vector<unsigned char> b(SAVE_BYTES);
    for (int i = 0; i < SAVE_FIELDS; i++) put_le32(&b[4 * i], v[i]);
    return b;
}

TEST_F(SaveFixture, WritesElevenLittleEndianValuesInTableOrder)
{
    score = 123456; kills = 31; deaths = 2; currentLevel = 7; playerSpec = 19; playerSide = 1;
    sensIdx = 4; fovIdx = 0; terrTN = 12; setClouds = 0; setFpsHud = 1;
    ASSERT_EQ(save_write(path.c_str()), 1);
    const int32_t want[SAVE_FIELDS] = { 123456, 31, 2, 7, 19, 1, 4, 0, 12, 0, 1 };
    EXPECT_EQ(slurp(path), record(want));
    EXPECT_EQ(strays(), 0);

    save_start_values();
    ASSERT_EQ(save_read(path.c_str()), 1);
    EXPECT_EQ(score, 123456);
    EXPECT_EQ(kills, 31);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(currentLevel, 7);
    EXPECT_EQ(playerSpec, 19);
    EXPECT_EQ(playerSide, 1);
    EXPECT_EQ(sensIdx, 4);
    EXPECT_EQ(fovIdx, 0);
    EXPECT_EQ(terrTN, 12);
    EXPECT_EQ(setClouds, 0);
    EXPECT_EQ(setFpsHud, 1);
    EXPECT_FLOAT_EQ(mouseSens, 2.0f * 0.0025f);     // from the presets
    EXPECT_FLOAT_EQ(fovBase, 55.0f);
}

TEST_F(SaveFixture, EachFieldIsTakenOrKeptByItsOwnRule)
{
    // index, saved value, what the running value becomes (start values otherwise)
    struct Case { const char *what; int field; int32_t saved; int32_t want; } cases[] = {
        { "aircraft 25 is no type",        4, 25,          0 },
        { "aircraft -1",                   4, -1,          0 },
        { "aircraft 21, the last",         4, 21,          21 },
        { "side 7 is no side",             5, 7,           0 },
        { "side -1 is no side",            5, -1,          0 },
        { "side 1, the Axis",              5, 1,           1 },
        { "sensitivity 5 is no preset",    6, 5,           2 },
        { "sensitivity -1",                6, -1,          2 },
        { "sensitivity 0",                 6, 0,           0 },
        { "view 4 is no preset",           7, 4,           1 },
        { "view 3",                        7, 3,           3 },
        { "terrain 7 gives 16",            8, 7,           16 },
        { "terrain 12",                    8, 12,          12 },
        { "terrain 0 gives 16",            8, 0,           16 },
        { "clouds -5 means on",            9, -5,          1 },
        { "clouds 0",                      9, 0,           0 },
        { "frame rate 0",                  10, 0,          0 },
        { "frame rate 2 means on",         10, 2,          1 },
        { "campaign 0 keeps campaign 1",   3, 0,           1 },
        { "campaign -3 keeps campaign 1",  3, -3,          1 },
        { "campaign 11 keeps campaign 1",  3, 11,          1 },
        { "campaign 10",                   3, 10,          10 },
        { "score up to the top",           0, COUNT_MAX,   COUNT_MAX },
        { "a negative score is no score",  0, -99999,      0 },
        { "score past the top",            0, COUNT_MAX + 1, 0 },
        { "kills INT_MAX would wrap",      1, 2147483647,  0 },
        { "kills -1",                      1, -1,          0 },
        { "deaths INT_MAX would wrap",     2, 2147483647,  0 },
        { "deaths up to the top",          2, COUNT_MAX,   COUNT_MAX },
    };
    int32_t *vars[SAVE_FIELDS] = { &score, &kills, &deaths, &currentLevel, &playerSpec, &playerSide,
                                   &sensIdx, &fovIdx, &terrTN, &setClouds, &setFpsHud };
    for (const Case &c : cases) {
        save_start_values();
        // every other field holds a plain good value, so it shows whether it was taken
        int32_t v[SAVE_FIELDS] = { 500, 6, 2, 4, 8, 0, 3, 2, 12, 0, 0 };
        v[c.field] = c.saved;
        std::vector<unsigned char> b = record(v);
        spit(path, b.data(), b.size());
        ASSERT_EQ(save_read(path.c_str()), 1) << c.what;
        v[c.field] = c.want;
        for (int i = 0; i < SAVE_FIELDS; i++) EXPECT_EQ(*vars[i], v[i]) << c.what << ", field " << i;
        EXPECT_FLOAT_EQ(mouseSens, sensPresets[sensIdx] * 0.0025f) << c.what;
        EXPECT_FLOAT_EQ(fovBase, fovPresets[fovIdx]) << c.what;
    }
}

// A padded or hand-edited file longer than the record keeps the player's progress:
// its first 44 bytes are the record.
TEST_F(SaveFixture, ALongerFileGivesItsFirstFortyFourBytes)
{
    const int32_t v[SAVE_FIELDS] = { 500, 6, 2, 4, 8, 1, 3, 2, 12, 0, 0 };
    std::vector<unsigned char> b = record(v);
    for (size_t extra : { (size_t)1, (size_t)4, (size_t)300 }) {
        std::vector<unsigned char> longer = b;
        longer.insert(longer.end(), extra, (unsigned char)'x');
        save_start_values();
        spit(path, longer.data(), longer.size());
        EXPECT_EQ(save_read(path.c_str()), 1) << extra;
        EXPECT_EQ(score, 500) << extra;
        EXPECT_EQ(currentLevel, 4) << extra;
        EXPECT_EQ(playerSpec, 8) << extra;
        EXPECT_EQ(terrTN, 12) << extra;
    }
}

TEST_F(SaveFixture, AShorterFileIsIgnoredWhole)
{
    const int32_t v[SAVE_FIELDS] = { 500, 6, 2, 4, 8, 1, 3, 2, 12, 0, 0 };
    std::vector<unsigned char> b = record(v);
    for (size_t len : { (size_t)0, (size_t)4, (size_t)43 }) {
        save_start_values();
        fovBase = 70;                       // scrolled: not recomputed without a record
        spit(path, b.data(), len);
        EXPECT_EQ(save_read(path.c_str()), 0) << len;
        EXPECT_EQ(score, 0) << len;
        EXPECT_EQ(currentLevel, 1) << len;
        EXPECT_EQ(playerSide, 0) << len;
        EXPECT_EQ(terrTN, 16) << len;
        EXPECT_EQ(fovBase, 70.0f) << len;
    }
    EXPECT_EQ(save_read((dir + "/none.cfg").c_str()), 0);
    EXPECT_EQ(save_read(dir.c_str()), 0);   // a folder of that name
    EXPECT_EQ(score, 0);
}

TEST_F(SaveFixture, SaveGameSaysWhetherTheFileIsInPlace)
{
    char here[1024];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    score = 42;
    save_game();
    EXPECT_STREQ(g_log.msgs[0], "进度已保存到 savegame.cfg");
    EXPECT_EQ(slurp(path).size(), (size_t)SAVE_BYTES);
    score = 0;
    load_game();
    EXPECT_EQ(score, 42);

    // a folder that cannot be written to: nothing written, and the player is told
    msg_clear();
    ASSERT_EQ(chdir("/proc"), 0);
    save_game();
    EXPECT_STREQ(g_log.msgs[0], "保存失败: 无法写入 savegame.cfg, 原进度保留");
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(save_write((dir + "/no/such/folder/savegame.cfg").c_str()), 0);
}

TEST_F(SaveFixture, AReadOnlySaveIsNotReplaced)
{
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
    const unsigned char old[SAVE_BYTES] = { 1, 2, 3 };
    spit(path, old, sizeof old);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(save_write(path.c_str()), 0);
    EXPECT_EQ(slurp(path), std::vector<unsigned char>(old, old + sizeof old));
}

// A save in a child process whose file-size limit stops the write half way, either
// killed there by the signal or seeing the write fail. Returns the child's status.
static int save_in_limited_child(const std::string &dir, int killed)
{
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(90);
        signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
        struct rlimit lim = { 20, 20 };     // 20 of the 44 bytes get out
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(91);
        msg_clear();
        score = 777;
        save_game();
        // 0: the failure was said, and nothing else
        _exit(strcmp(g_log.msgs[0], "保存失败: 无法写入 savegame.cfg, 原进度保留") ? 1 : 0);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    return st;
}

TEST_F(SaveFixture, ASaveCutShortLeavesThePreviousFileWhole)
{
    score = 31337;
    currentLevel = 3;
    ASSERT_EQ(save_write(path.c_str()), 1);
    std::vector<unsigned char> before = slurp(path);

    int st = save_in_limited_child(dir, 1);
    ASSERT_TRUE(WIFSIGNALED(st)) << st;
    EXPECT_EQ(WTERMSIG(st), SIGXFSZ);
    EXPECT_EQ(slurp(path), before);

    st = save_in_limited_child(dir, 0);
    ASSERT_TRUE(WIFEXITED(st)) << st;
    EXPECT_EQ(WEXITSTATUS(st), 0);          // the failed write said so
    EXPECT_EQ(slurp(path), before);
    EXPECT_EQ(strays(), 1);                 // only the killed save's half file is left

    save_start_values();
    ASSERT_EQ(save_read(path.c_str()), 1);  // and the old save still reads
    EXPECT_EQ(score, 31337);
    EXPECT_EQ(currentLevel, 3);
}

// A tally at the top stays there: the next kill, death or score neither wraps nor
// leaves the range the saved file accepts.
TEST(Save, TalliesStopAtTheTop)
{
    struct Case { int v, d, want; } cases[] = {
        { 0, 1, 1 }, { COUNT_MAX - 1, 1, COUNT_MAX }, { COUNT_MAX, 1, COUNT_MAX },
        { COUNT_MAX, 300, COUNT_MAX }, { 2147483647, 100, COUNT_MAX }, { 5, -10, 0 },
    };
    for (const Case &c : cases) EXPECT_EQ(count_add(c.v, c.d), c.want) << c.v << " + " << c.d;
    deaths = COUNT_MAX;
    gameState = GS_PLAYING;
    player_die("test");
    EXPECT_EQ(deaths, COUNT_MAX);
}

// What a killed save left beside the game's files goes at start-up, and nothing else:
// not a younger temporary (another copy may be saving), not another name, not a folder
// or a link of that pattern.
TEST_F(SaveFixture, StaleTemporariesAreRemovedAtStart)
{
    auto old = [&](const std::string &name) {
        spit(dir + "/" + name, (const unsigned char *)"x", 1);
        struct timeval tv[2] = { { time(NULL) - 3600, 0 }, { time(NULL) - 3600, 0 } };
        ASSERT_EQ(utimes((dir + "/" + name).c_str(), tv), 0);
    };
    old("savegame.cfg.aB3xY9");             // the killed save's half file
    old("savegame.cfg.ZZZZZZ");
    old("gfx.cfg.q1w2e3");
    old("savegame.cfg.abc");                // not six letters
    old("savegame.cfg.abcdefg");
    old("savegame.cfg.ab-def");
    old("mysave.cfg.aB3xY9");
    old("keep.txt");
    spit(dir + "/savegame.cfg.fresh1", (const unsigned char *)"x", 1);
    ASSERT_EQ(mkdir((dir + "/savegame.cfg.folder").c_str(), 0755), 0);
    ASSERT_EQ(symlink((dir + "/keep.txt").c_str(), (dir + "/savegame.cfg.link01").c_str()), 0);
    char here[1024];
    ASSERT_TRUE(getcwd(here, sizeof here));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    load_game();
    ASSERT_EQ(chdir(here), 0);
    for (const char *gone : { "savegame.cfg.aB3xY9", "savegame.cfg.ZZZZZZ", "gfx.cfg.q1w2e3" })
        EXPECT_FALSE(sys_path_exists((dir + "/" + gone).c_str())) << gone;
    for (const char *kept : { "savegame.cfg.abc", "savegame.cfg.abcdefg", "savegame.cfg.ab-def",
                              "mysave.cfg.aB3xY9", "keep.txt", "savegame.cfg.fresh1",
                              "savegame.cfg.folder", "savegame.cfg.link01" })
        EXPECT_TRUE(sys_path_exists((dir + "/" + kept).c_str())) << kept;
    EXPECT_EQ(sys_remove_stale_temps((dir + "/savegame.cfg").c_str()), 0);
}
