// gl_scene.h -- what the world-picture tests share: the game's window with the model
// pack, campaign 1's world as a battle over it starts, the camera put at a point
// looking at another, one whole frame of the game drawn and read back, and a scene
// compared with the same frame once its subject is taken away. Include after
// gl_harness.h.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "gl_harness.h"
#include "assets/assets.h"
#include "assets/assets_gl.h"
#include "campaign/campaign.h"
#include "ordnance/ordnance.h"
#include "app/app.h"
#include "app/app_state.h"
#include "ui/ui.h"
#include "render/render_height.h"

// A w x h window with 4 samples as the game opens it, on two rasteriser threads unless
// the run names its own (the suite runs many windows at once), swapping without waiting
// for the display, the game's GL set up; NULL when there is none.
static inline GLFWwindow *scene_window(int w, int h, const char *title)
{
    setenv("LP_NUM_THREADS", "2", 0);
    GLFWwindow *win = gl_window(w, h, title, 4);
    if (!win) return NULL;
    glfwSwapInterval(0);
    glfwGetFramebufferSize(win, &W, &H);
    init_gl();
    return win;
}

// The window made w x h and, once the framebuffer has that size (or after 200 polls),
// W and H and the targets following it.
static inline void scene_wait_size(GLFWwindow *win, int w, int h)
{
    glfwSetWindowSize(win, w, h);
    for (int k = 0; k < 200; k++) {
        glfwPollEvents();
        glfwGetFramebufferSize(win, &W, &H);
        if (W == w && H == h) break;
        glfwWaitEventsTimeout(0.01);
    }
    gl_resized();
}

// what scene_pack loads besides the aircraft sets
enum { PACK_AIRCRAFT = 0, PACK_WEAPONS = 1, PACK_WARSHIPS = 2 };

// The generated model pack beside the build, its loading lines kept off the console:
// the wing textures and the aircraft sets, with PACK_WEAPONS the air-burst bomb and the
// RS-132 rocket, with PACK_WARSHIPS the warships. Returns the aircraft sets loaded.
static inline int scene_pack(int more)
{
    wing_textures_init();
    snprintf(g_exeDir, sizeof g_exeDir, "%s/", KORVA_BIN_DIR);
    testing::internal::CaptureStdout();
    int sets = ensure_models();
    if (more & PACK_WEAPONS) {
        ensure_aab_model();
        ensure_rs132_model();
    }
    if (more & PACK_WARSHIPS) load_warships();
    testing::internal::GetCapturedStdout();
    return sets;
}

// campaign 1 as a battle over it starts: its world made, the first biome, no ordnance,
// the chase view at 5 s of game time
static inline void scene_campaign1(void)
{
    game_reset();
    lvl_load();
    setup_campaign(1);
    app_init_world();
    apply_biome(0);
    terrain_cache_invalidate();
    ordnance_clear();
    gameState = 1;
    viewMode = 0;
    gtime = 5.0f;
}

// the frame's camera at eye looking at target, the terrain grid rebuilt for it
static inline void scene_view(const float eye[3], const float target[3])
{
    memcpy(camPos, eye, sizeof camPos);
    memcpy(camEye, eye, sizeof camEye);
    memcpy(camLook, target, sizeof camLook);
    m_lookAt(viewM, eye, target);
    camera_basis(eye, target);
    terrain_cache_invalidate();
}

// one whole frame, read back as RGB rows from the bottom, then shown
static inline std::vector<uint8_t> scene_frame(GLFWwindow *win)
{
    glGetError();
    draw_frame();
    draw_overlay();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    std::vector<uint8_t> px = gl_read(W, H, 3);
    glfwSwapBuffers(win);
    return px;
}

// pixels that changed by more than 24 (summed over the channels) within r of the
// screen point of world point p; -1 when p is off the screen
static inline int scene_changed_near(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b,
                                     const float p[3], int r)
{
    int x, y, n = 0;
    if (!gl_project(PV, NULL, p, W, H, &x, &y)) return -1;
    for (int j = std::max(0, y - r); j < std::min(H, y + r); j++)
        for (int i = std::max(0, x - r); i < std::min(W, x + r); i++) {
            const uint8_t *p1 = &a[((size_t)j * W + i) * 3], *p2 = &b[((size_t)j * W + i) * 3];
            n += abs(p1[0] - p2[0]) + abs(p1[1] - p2[1]) + abs(p1[2] - p2[2]) > 24;
        }
    return n;
}

// the scene with its subject, saved as <prefix><name>.png, against the same frame after
// clear() took the subject away: at least atLeast pixels changed within r of at
static inline void scene_expect_shows(GLFWwindow *win, const std::string &prefix, const char *name,
                                      const float at[3], int r, int atLeast, void (*clear)(void))
{
    std::vector<uint8_t> with = scene_frame(win);
    gl_save_png(prefix + name + ".png", with, W, H, 3, true);
    clear();
    std::vector<uint8_t> without = scene_frame(win);
    EXPECT_GE(scene_changed_near(with, without, at, r), atLeast) << name;
}

// the views the picture-keeping comparisons share: the island, the green country and
// its sun, the mountain rim, the desert and the sun over it, the Mediterranean
struct SceneView { const char *name; int biome; float e[3], t[3]; };
static const SceneView SCENE_VIEWS[] = {
    // name            biome  eye                          target
    { "island",        0, { 0, 700, 3000 },          { 0, 0, 0 } },
    { "country-sun",   5, { 0, 800, 0 },             { 8913.376f, 800 + 11884.502f, 5942.251f } },
    { "rim",           5, { -5200, 700, -5200 },     { -1500, 0, -1500 } },
    { "desert",        1, { 0, 700, 3000 },          { 0, 0, 0 } },
    { "desert-sun",    1, { 0, 300, 0 },             { 8913.376f, 300 + 11884.502f * 0.3f, 5942.251f } },
    { "mediterranean", 3, { 0, 700, 3000 },          { 0, 0, 0 } },
};

// How far two pictures of one size lie apart: the mean, the 99th percentile and the
// largest of their channel differences (of 255), printed as "[tag] name ...".
struct ChannelDiff { double mean; int p99, largest; };
static inline ChannelDiff channel_diff(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b,
                                       const char *tag, const char *name)
{
    std::vector<int> d(a.size());
    double sum = 0;
    for (size_t i = 0; i < d.size() && i < b.size(); i++) {
        d[i] = abs((int)a[i] - (int)b[i]);
        sum += d[i];
    }
    std::sort(d.begin(), d.end());
    ChannelDiff c = { d.empty() ? 0.0 : sum / (double)d.size(), d.empty() ? 0 : d[d.size() * 99 / 100],
                      d.empty() ? 0 : d.back() };
    printf("[%s] %-13s mean %.3f, 99th percentile %d, largest %d (of 255)\n", tag, name, c.mean, c.p99, c.largest);
    return c;
}
