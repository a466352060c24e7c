// Small files read by name: only regular files of a sane size, opened without ever
// blocking (a FIFO or a folder in the place of a settings file counts as missing), and
// settings numbers read whole or not at all (no wrapped or truncated values).
#include <gtest/gtest.h>
#include "files_fixture.h"
#include "app/app.h"
#include "platform/platform.h"
#include "campaign/campaign.h"
#include "assets/assets.h"
#include "app/app_state.h"
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(Files, SettingsNumbersAreOneWholeDecimalInteger)
{
    const struct { const char *text; int ok, value; } cases[] = {
        { "2", 1, 2 },          { " 3\n", 1, 3 },       { "-1", 1, -1 },      { "+7\r\n", 1, 7 },
        { "2147483647", 1, 2147483647 },                 { "-2147483648", 1, -2147483647 - 1 },
        { "4294967297", 0, 0 }, { "2147483648", 0, 0 }, { "-2147483649", 0, 0 },
        { "1e5", 0, 0 },        { "2 3", 0, 0 },        { "2x", 0, 0 },       { "", 0, 0 },
        { "   ", 0, 0 },        { "-", 0, 0 },          { "0x10", 0, 0 },     { "99999999999999999999", 0, 0 },
    };
    for (auto &c : cases) {
        int v = 12345;
        EXPECT_EQ(sys_parse_int(c.text, &v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.ok ? c.value : 12345) << '"' << c.text << '"';
    }
}

// a folder of the test's own; a reader that blocks fails the test, not the suite
struct SmallFiles : TempFolder {
    void SetUp() override
    {
        TempFolder::SetUp();
        game_reset();
        alarm(30);
    }
    void TearDown() override
    {
        alarm(0);
        TempFolder::TearDown();
    }
    void put(const char *name, const std::string &bytes) { spit(at(name), bytes); }
    void fifo(const char *name) { ASSERT_EQ(mkfifo(at(name).c_str(), 0644), 0); }
};

TEST_F(SmallFiles, OnlyRegularFilesOfASaneSizeAreRead)
{
    put("plain.cfg", "12345");
    put("big.cfg", std::string(SMALL_FILE_MAX + 1, '7'));
    put("edge.cfg", std::string(SMALL_FILE_MAX, '7'));
    fifo("pipe.cfg");
    mkdir(at("folder.cfg").c_str(), 0755);
    ASSERT_EQ(symlink(at("plain.cfg").c_str(), at("link.cfg").c_str()), 0);
    char buf[16];
    const struct { const char *name; int cap, want; } cases[] = {
        { "plain.cfg", 16, 5 }, { "plain.cfg", 3, 3 },  { "link.cfg", 16, 5 },   { "edge.cfg", 16, 16 },
        { "big.cfg", 16, -1 },  { "pipe.cfg", 16, -1 }, { "folder.cfg", 16, -1 }, { "missing.cfg", 16, -1 },
    };
    for (auto &c : cases) EXPECT_EQ(sys_read_small_file(at(c.name).c_str(), buf, c.cap), c.want) << c.name;
    EXPECT_EQ(sys_read_small_file("", buf, 16), -1);
}

TEST_F(SmallFiles, WrappedOrMalformedSettingsReadAsAbsent)
{
    const struct { const char *text; int ok, value; } cases[] = {
        { "3\n", 1, 3 }, { "4294967297", 0, 0 }, { "1e5", 0, 0 }, { "2 2", 0, 0 },
    };
    for (auto &c : cases) {
        put("gfx.cfg", c.text);
        int v = -7;
        EXPECT_EQ(read_int_file(at("gfx.cfg").c_str(), &v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -7) << c.text;
    }
    put("long.cfg", "1" + std::string(300, ' '));
    int v = -7;
    EXPECT_EQ(read_int_file(at("long.cfg").c_str(), &v), 0);   // longer than a number can be
    unlink(at("gfx.cfg").c_str());
    fifo("gfx.cfg");
    EXPECT_EQ(read_int_file(at("gfx.cfg").c_str(), &v), 0);
    EXPECT_EQ(v, -7);
}

// Every reader of a small file takes a FIFO of its name as a missing file.
TEST_F(SmallFiles, FifosInPlaceOfTheGamesFilesCountAsMissing)
{
    fifo("levels.cfg");
    fifo("shipfix.cfg");
    fifo("savegame.cfg");
    lvls[0].weight = -99;
    EXPECT_EQ(lvl_load_file(at("levels.cfg").c_str()), 0);
    EXPECT_NE(lvls[0].weight, -99);                 // the built-in table
    EXPECT_EQ(ws_read_shipfix(at("shipfix.cfg").c_str()), 0);
    EXPECT_EQ(save_read(at("savegame.cfg").c_str()), 0);
    int len = 5;
    EXPECT_EQ(read_file_len(at("levels.cfg").c_str(), &len), nullptr);   // nor as a model file
    EXPECT_EQ(len, 0);
}

// Writing a setting replaces the file whole: a FIFO or a symlink of that name is
// replaced, never written into or followed.
TEST_F(SmallFiles, WritingASettingReplacesFifosAndLinks)
{
    put("target.txt", "keep");
    ASSERT_EQ(symlink(at("target.txt").c_str(), at("sound.cfg").c_str()), 0);
    fifo("gfx.cfg");
    write_int_file(at("sound.cfg").c_str(), 1);
    write_int_file(at("gfx.cfg").c_str(), 3);
    int v = 0;
    EXPECT_EQ(read_int_file(at("sound.cfg").c_str(), &v), 1);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(read_int_file(at("gfx.cfg").c_str(), &v), 1);
    EXPECT_EQ(v, 3);
    char buf[8] = {0};
    EXPECT_EQ(sys_read_small_file(at("target.txt").c_str(), buf, 7), 4);
    EXPECT_STREQ(buf, "keep");
}
