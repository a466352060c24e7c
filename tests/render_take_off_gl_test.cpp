// A whole take-off drawn through the real frame pipeline in the chase view, with a
// watchdog on every frame: Mesa's software rasteriser once spun for good sampling
// the textured aircraft with anisotropic filtering, freezing the game on the runway.
// Also the anisotropy chosen for each kind of driver.
#include <gtest/gtest.h>
#include "render/render_gl.h"
#include "assets/assets_gl.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "platform/platform.h"
#include "gl_harness.h"
#include "app/app_state.h"
#include "ui/ui.h"
#include "flight/flight_specs.h"
#include <signal.h>
#include <string.h>
#include <unistd.h>

TEST(Anisotropy, DriverMaximumCappedAndTheSoftwareRasteriserHeldAtOne)
{
    struct Case { const char *renderer; int ext; float max, want; } cases[] = {
        { "llvmpipe (LLVM 15.0.6, 256 bits)", 1, 16.0f,  1.0f },
        { "AMD Radeon RX 6600 (radeonsi)",    1, 16.0f, 16.0f },
        { "NVIDIA GeForce GTX 1060",          1, 32.0f, 16.0f },
        { "Mesa Intel(R) UHD Graphics 620",   1,  8.0f,  8.0f },
        { "AMD Radeon RX 6600 (radeonsi)",    0, 16.0f,  1.0f },   // no extension
        { "AMD Radeon RX 6600 (radeonsi)",    1,  0.5f,  1.0f },   // a driver below one
        { NULL,                               1,  4.0f,  4.0f },
    };
    for (const Case &c : cases)
        EXPECT_EQ(aniso_level(c.renderer, c.ext, c.max), c.want) << (c.renderer ? c.renderer : "(none)");
}

static volatile int takeOffFrame;

static void frame_stuck(int)
{
    char line[96];
    int n = snprintf(line, sizeof line, "FAIL: frame %d of the take-off still drawing after 60 s\n",
                     takeOffFrame);
    if (write(1, line, (size_t)n) < 0) {}
    _exit(1);
}

TEST(TakeOff, Ju87TakingOffInTheChaseViewDrawsEveryFrame)
{
    std::string bin = std::string(KORVA_BIN_DIR) + "/";
    if (!sys_path_exists((bin + "models/Ju-87-Stuka").c_str())) GTEST_SKIP() << "no generated models in " << bin;
    setenv("LP_NUM_THREADS", "2", 0);
    GLFWwindow *w = gl_window(1280, 720, "render_take_off_gl_test", 4);
    ASSERT_NE(w, nullptr);
    glfwSwapInterval(0);
    glfwGetFramebufferSize(w, &W, &H);
    init_gl();
    wing_textures_init();
    build_cloud_tex();
    snprintf(g_exeDir, sizeof g_exeDir, "%s", bin.c_str());
    ensure_models();
    ensure_aab_model();
    ensure_rs132_model();
    load_warships();
    lvl_load();
    playerSide = AXIS;
    playerSpec = AC_JU87;
    start_campaign(0);
    viewMode = 0;                               // chase view
    memset(keys, 0, sizeof keys);
    keys[K_W] = 1;                              // full throttle down the runway

    signal(SIGALRM, frame_stuck);
    for (takeOffFrame = 0; takeOffFrame < 90; takeOffFrame++) {
        alarm(60);
        dt = 0.05f;
        gtime += dt;
        frame_update(dt);
        draw_frame();
        draw_overlay();
        glfwSwapBuffers(w);
    }
    alarm(0);
    EXPECT_TRUE(me.alive);
    EXPECT_GT(me.speed, 55.0f) << "the take-off run went on";   // held below 70 on the wheels
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    gl_shot("render_take_off_chase.png", W, H);
    glfwDestroyWindow(w);
}
