// The built lumora.so loaded by the game's own loader after a first frame of
// campaign 1, then the same frame at each quality level as F11 steps through them:
// level 0 is the game's picture untouched, each level above changes it, and level 3
// only adds its clouds above the lower part of the screen. The four pictures go to
// $KORVA_OUT for a look.
#include <gtest/gtest.h>
#include "app/app.h"
#include "render/render_gl.h"
#include "campaign/campaign.h"
#include "gl_harness.h"
#include "gl_scene.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include <string>
#include <vector>

static GLFWwindow *qwin;
static const int QW = 960, QH = 540;

struct LumoraFrame : ::testing::Test {
    static void SetUpTestSuite()
    {
        qwin = scene_window(QW, QH, "plugin_lumora_frame_gl_test");
        ASSERT_TRUE(qwin != NULL);
    }
};

// Pixels that differ by more than tol in any channel, in rows y0..y1 (from the bottom).
static int differing(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, int y0, int y1, int tol)
{
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < W; x++) {
            const uint8_t *p = &a[((size_t)y * W + x) * 3], *q = &b[((size_t)y * W + x) * 3];
            n += abs(p[0] - q[0]) > tol || abs(p[1] - q[1]) > tol || abs(p[2] - q[2]) > tol;
        }
    return n;
}

TEST_F(LumoraFrame, GameLoadsThePluginAndEachLevelShowsItsSteps)
{
    ASSERT_TRUE(qwin != NULL);
    game_reset();
    lvl_load();
    setup_campaign(1);
    apply_biome(0);
    gameState = 0;
    gtime = 2.0f;
    // the menu's view of the bunkers, the horizon in the upper half
    float eye[3] = { hqs[0].pos[0] + 900, 350, hqs[0].pos[2] + 900 }, at[3] = { hqs[0].pos[0], 200, hqs[0].pos[2] };
    scene_view(eye, at);

    char tmpl[] = "/tmp/plugin_lumora_frame_gl_test.XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl) != NULL);
    ASSERT_EQ(chdir(tmpl), 0);                  // "gfx.cfg" is read here: there is none
    draw_frame();
    std::vector<uint8_t> vanilla = gl_read(W, H, 3);
    glfwSwapBuffers(qwin);

    testing::internal::CaptureStdout();
    gfx_load_path(KORVA_BIN_DIR "/lumora.so");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[gfx] shadow service ready (depth 2048x2048, dll-owned)\n"
              "[gfx] phase1 pipeline ready (tonemap+bloom+vignette)\n"
              "[gfx] lumora.dll loaded: enhancement layer online\n");
    ASSERT_TRUE(gfxDll != NULL);
    EXPECT_NE(shadow_tex_current(), shTex) << "the plug-in's shadow map serves the terrain";

    std::vector<uint8_t> shot[4];
    for (int k = 0; k < 4; k++) {
        int level = (2 + 1 + k) % 4;            // F11 from the default 2: 3, 0, 1, 2
        gfxQuality = level;
        gfx_set_quality(level);
        draw_frame();
        gfx_apply_frame();
        shot[level] = gl_read(W, H, 3);
        gl_save_png("plugin_lumora_frame_gl_test_level" + std::to_string(level) + ".png", shot[level], W, H, 3, true);
        glfwSwapBuffers(qwin);
    }
    // level 0 is the game's own picture; the shadow map now comes from the plug-in, the
    // same map drawn the same way
    EXPECT_LE(differing(vanilla, shot[0], 0, H, 2), W * H / 1000);
    EXPECT_GT(differing(shot[0], shot[1], 0, H, 4), W * H / 2) << "tone mapping and vignette";
    EXPECT_GT(differing(shot[1], shot[2], 0, H, 3), W * H / 20) << "sharpening, highlights and bloom";
    // level 3 over level 2: below 45 % of the height only the haze, at most a tenth of
    // the way to its colour
    int low = (int)(0.45f * H) - 1;
    EXPECT_EQ(differing(shot[2], shot[3], 0, low, 18), 0);
    // above it the haze moves no channel by more than 3, so what does is cloud
    EXPECT_GT(differing(shot[2], shot[3], low + 1, H, 3), 500) << "clouds above";
    EXPECT_EQ(chdir("/"), 0);
    EXPECT_EQ(rmdir(tmpl), 0);                  // nothing was written into it
}
