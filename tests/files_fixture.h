// files_fixture.h -- what the tests of the game's files share: a temporary folder of the
// test's own (a fresh name every run, removed after the test), files read and written
// whole, and every value the save holds back at its start value. Portable: the Windows
// build runs its file tests with it too.
#pragma once
#include <gtest/gtest.h>
#include "campaign/campaign.h"
#include "app/app_state.h"
#include <stdio.h>
#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

// the whole file, or nothing when it cannot be read
static inline std::vector<unsigned char> slurp(const std::string &path)
{
    std::vector<unsigned char> out;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return out;
    int c;
    while ((c = fgetc(f)) != EOF) out.push_back((unsigned char)c);
    fclose(f);
    return out;
}

// path made or replaced with exactly these bytes
static inline void spit(const std::string &path, const void *bytes, size_t n)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f) << path;
    fwrite(bytes, 1, n, f);
    fclose(f);
}

static inline void spit(const std::string &path, const std::string &bytes)
{
    spit(path, bytes.data(), bytes.size());
}

// every saved value back at its start value
static inline void save_start_values(void)
{
    score = kills = deaths = 0;
    currentLevel = 1;
    playerSpec = 0;
    playerSide = 0;
    sensIdx = 2;
    fovIdx = 1;
    terrTN = 16;
    setClouds = 1;
    setFpsHud = 1;
    mouseSens = 0.0025f;
    fovBase = 66;
}

// A folder of the test's own under the system's temporary folder, named after the test
// with a random tail (another run of the same test at the same time gets another one),
// and removed with all it holds after the test.
struct TempFolder : ::testing::Test {
    std::string dir;
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const ::testing::TestInfo *t = ::testing::UnitTest::GetInstance()->current_test_info();
        std::random_device rd;
        std::error_code ec;
        for (int tries = 0; tries < 100 && dir.empty(); tries++) {
            char tail[16];
            snprintf(tail, sizeof tail, "_%08x", (unsigned)rd());
            fs::path p = fs::temp_directory_path() / (std::string("korva_") + t->test_suite_name() + "_" +
                                                     t->name() + tail);
            if (fs::create_directory(p, ec)) dir = p.string();
        }
        ASSERT_FALSE(dir.empty()) << "no temporary folder could be made";
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        EXPECT_FALSE(ec) << dir << ": " << ec.message();
    }
    std::string at(const char *name) const { return dir + "/" + name; }
    // the names in the folder, in name order
    std::vector<std::string> names() const
    {
        std::vector<std::string> n;
        for (const auto &e : std::filesystem::directory_iterator(dir)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
};
