// platform_portable_files_test.cpp -- the game's files through the platform layer, in
// what every system must do alike (the Windows build runs these under Wine too): the
// save's 44 bytes written, replaced and read back, no temporary left; a killed save's
// old temporaries swept, nothing else; settings numbers with either line end; folder
// listings in name order; a folder or an oversized file named like a setting refused.
#include <gtest/gtest.h>
#include "files_fixture.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "platform/platform.h"
#include "app/app_state.h"
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// the test's own folder, the message log empty
struct Files : TempFolder {
    void SetUp() override
    {
        TempFolder::SetUp();
        msg_clear();
    }
};

// The record in table order, each value 32-bit little-endian, whatever system wrote it:
// these bytes are a Linux save and a Windows save alike.
TEST_F(Files, SaveIsTheSameFortyFourBytesAndReadsBack)
{
    score = 123456; kills = 31; deaths = 2; currentLevel = 7; playerSpec = 19; playerSide = 1;
    sensIdx = 4; fovIdx = 0; terrTN = 12; setClouds = 0; setFpsHud = 1;
    const unsigned char want[SAVE_BYTES] = {
        0x40, 0xE2, 0x01, 0, 31, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 19, 0, 0, 0, 1, 0, 0, 0,
        4, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0 };
    std::string path = at("savegame.cfg");
    spit(path, "an older save, replaced whole");
    ASSERT_EQ(save_write(path.c_str()), 1);
    EXPECT_EQ(slurp(path), std::vector<unsigned char>(want, want + SAVE_BYTES));
    EXPECT_EQ(names(), std::vector<std::string>{ "savegame.cfg" });   // no temporary left
    save_start_values();
    ASSERT_EQ(save_read(path.c_str()), 1);
    EXPECT_EQ(score, 123456);
    EXPECT_EQ(kills, 31);
    EXPECT_EQ(currentLevel, 7);
    EXPECT_EQ(playerSpec, 19);
    EXPECT_EQ(playerSide, 1);
    EXPECT_EQ(terrTN, 12);
}

// Temporaries a killed save left (the file's name, a dot, six letters or digits) go
// once they are a minute old; a fresh one, other names and folders stay.
TEST_F(Files, OnlyOldTemporariesOfTheFileAreSwept)
{
    const char *old[] = { "savegame.cfg.aB3xY9", "savegame.cfg.0F1E2D" };
    const char *kept[] = { "savegame.cfg.abc", "savegame.cfg.ab-def", "mysave.cfg.aB3xY9", "keep.txt" };
    for (const char *n : old) spit(at(n), "x");
    for (const char *n : kept) spit(at(n), "x");
    auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char *n : old) fs::last_write_time(at(n), hourAgo);
    for (const char *n : kept) fs::last_write_time(at(n), hourAgo);
    spit(at("savegame.cfg.fresh1"), "x");
    fs::create_directory(at("savegame.cfg.folder"));
    std::error_code ec;                     // a folder's time is not every system's to set
    fs::last_write_time(at("savegame.cfg.folder"), hourAgo, ec);
    EXPECT_EQ(sys_remove_stale_temps(at("savegame.cfg").c_str()), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{ "keep.txt", "mysave.cfg.aB3xY9", "savegame.cfg.ab-def",
                                                  "savegame.cfg.abc", "savegame.cfg.folder",
                                                  "savegame.cfg.fresh1" }));
}

// A settings number reads the same with a Linux or a Windows line end; a folder or a
// file past the small-file limit named like a setting counts as missing.
TEST_F(Files, SettingsReadAlikeWhateverTheLineEnd)
{
    int v = -1;
    spit(at("sound.cfg"), "0\r\n");
    EXPECT_TRUE(read_int_file(at("sound.cfg").c_str(), &v));
    EXPECT_EQ(v, 0);
    spit(at("gfx.cfg"), "3\n");
    EXPECT_TRUE(read_int_file(at("gfx.cfg").c_str(), &v));
    EXPECT_EQ(v, 3);
    char buf[16];
    fs::create_directory(at("levels.cfg"));
    EXPECT_EQ(sys_read_small_file(at("levels.cfg").c_str(), buf, sizeof buf), -1);
    spit(at("big.cfg"), std::string(SMALL_FILE_MAX + 1, '1'));
    EXPECT_EQ(sys_read_small_file(at("big.cfg").c_str(), buf, sizeof buf), -1);
    spit(at("edge.cfg"), std::string(SMALL_FILE_MAX, '1'));
    EXPECT_EQ(sys_read_small_file(at("edge.cfg").c_str(), buf, sizeof buf), (int)sizeof buf);
}

// Listings come in byte order of the names, folders told apart, "." and ".." left out.
TEST_F(Files, FolderListingsAreSortedByName)
{
    for (const char *n : { "b.glb", "A.obj", "a.glb", "_x.txt" }) spit(at(n), "");
    fs::create_directory(at("Zero"));
    std::vector<std::string> seen;
    int n = sys_list_dir(dir.c_str(), [](const char *name, int isDir, void *user) {
        ((std::vector<std::string> *)user)->push_back(std::string(name) + (isDir ? "/" : ""));
    }, &seen);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(seen, (std::vector<std::string>{ "A.obj", "Zero/", "_x.txt", "a.glb", "b.glb" }));
    EXPECT_EQ(sys_list_dir(at("none").c_str(), [](const char *, int, void *) {}, nullptr), -1);
}
