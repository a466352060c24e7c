// The picture's profile: which renderer strings are software rasterisers, the player's
// pick over the renderer's, and the start from "render.cfg" with the plug-in level it
// brings (a "gfx.cfg" is read later, by the plug-in's loading, and wins there).
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include "render/render.h"
#include "app/app_state.h"

// a fresh working folder for the settings files, left again at the end
struct Profile : ::testing::Test {
    std::filesystem::path dir, old;
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("korva_profile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(std::filesystem::create_directories(dir));
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override
    {
        unlink("render.cfg");
        unlink("gfx.cfg");
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
        gfxProfile = gfxProfileRun = PROFILE_FINE;
        gfxProfileAuto = 1;
        gfxSoftware = 0;
        gfxQuality = 2;
        gfxScenePct = gfxPostLite = 0;
    }
};

TEST_F(Profile, SoftwareRasterisersAreToldByTheirRendererString)
{
    static const struct { const char *renderer; int software; } CASES[] = {
        { "llvmpipe (LLVM 15.0.6, 256 bits)",                1 },
        { "softpipe",                                        1 },
        { "Mesa DRI Intel(R) HD Graphics (swrast)",          1 },
        { "Software Rasterizer",                             1 },
        { "Google SwiftShader",                              1 },
        { "GDI Generic",                                     1 },
        { "Microsoft Basic Render Driver",                   1 },
        { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)",        0 },
        { "NVIDIA GeForce RTX 3060/PCIe/SSE2",               0 },
        { "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15)",  0 },
        { "",                                                0 },
        { NULL,                                              0 },
    };
    for (const auto &c : CASES) EXPECT_EQ(renderer_is_software(c.renderer), c.software) << (c.renderer ? c.renderer : "NULL");
}

TEST_F(Profile, ThePlayersPickWinsOverTheRenderer)
{
    static const struct { int picked, software, want; } CASES[] = {
        { -1,            1, PROFILE_FLUID },
        { -1,            0, PROFILE_FINE },
        { PROFILE_FINE,  1, PROFILE_FINE },     // raised on the settings page
        { PROFILE_FLUID, 0, PROFILE_FLUID },
        { 7,             1, PROFILE_FLUID },    // a file out of range is no pick
        { 7,             0, PROFILE_FINE },
    };
    for (const auto &c : CASES) EXPECT_EQ(profile_pick(c.picked, c.software), c.want) << c.picked << " " << c.software;
    EXPECT_LE(PROFILES[PROFILE_FLUID].samples, 1);  // one sample: the rasteriser's early depth test works
    EXPECT_EQ(PROFILES[PROFILE_FINE].samples, 4);
    EXPECT_LE(PROFILES[PROFILE_FLUID].level, 1);
    EXPECT_EQ(PROFILES[PROFILE_FINE].level, 2);
}

TEST_F(Profile, StartUpTakesRenderCfgElseTheRendererAndBringsItsLevel)
{
    profile_start("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(gfxProfile, PROFILE_FLUID);
    EXPECT_EQ(gfxProfileRun, PROFILE_FLUID);
    EXPECT_EQ(gfxProfileAuto, 1);
    EXPECT_EQ(gfxSoftware, 1);
    EXPECT_EQ(gfxQuality, PROFILES[PROFILE_FLUID].level);
    EXPECT_EQ(gfxScenePct, 75);             // the scene off-screen at three quarters, the light post pass
    EXPECT_EQ(gfxPostLite, 1);

    profile_toggle();                       // the player raises it
    EXPECT_EQ(gfxScenePct, 0);              // the scene in the window again, at once
    EXPECT_EQ(gfxPostLite, 0);
    EXPECT_EQ(gfxProfile, PROFILE_FINE);
    EXPECT_EQ(gfxProfileRun, PROFILE_FLUID); // the window keeps its samples until the next start
    EXPECT_EQ(gfxProfileAuto, 0);
    EXPECT_EQ(gfxQuality, 2);
    int v = -1;
    EXPECT_TRUE(read_int_file("render.cfg", &v));
    EXPECT_EQ(v, PROFILE_FINE);
    EXPECT_TRUE(read_int_file("gfx.cfg", &v));
    EXPECT_EQ(v, 2);

    profile_start("llvmpipe (LLVM 15.0.6, 256 bits)");  // the next start keeps the pick
    EXPECT_EQ(gfxProfile, PROFILE_FINE);
    EXPECT_EQ(gfxProfileRun, PROFILE_FINE);
    EXPECT_EQ(gfxProfileAuto, 0);
    EXPECT_EQ(gfxQuality, 2);

    unlink("render.cfg");
    profile_start("NVIDIA GeForce RTX 3060/PCIe/SSE2");
    EXPECT_EQ(gfxProfile, PROFILE_FINE);
    EXPECT_EQ(gfxProfileAuto, 1);
    EXPECT_EQ(gfxSoftware, 0);
}
