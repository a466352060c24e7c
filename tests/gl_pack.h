// gl_pack.h -- what the tests of single models of the generated pack share: a window
// with every aircraft set of the pack loaded from beside the build, a camera at the
// origin looking along -z against a plain sky and lit as the frame is, and the pixels
// a drawing left off that sky. Include after gl_harness.h.
#pragma once
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <string>
#include <vector>
#include "assets/assets_gl.h"
#include "platform/platform.h"
#include "gl_harness.h"
#include "app/app_state.h"

// A w x h window with 4 samples, the game's GL set up and the 21 aircraft sets loaded
// into *win; *have 0 and no window when the pack is not beside the build (the tests
// skip then). A window or sets that do not come fail the suite's set-up.
static inline void pack_window(int w, int h, const char *title, GLFWwindow **win, int *have)
{
    std::string bin = std::string(KORVA_BIN_DIR) + "/";
    *have = sys_path_exists((bin + "models/Spitfire-MkI").c_str());
    if (!*have) return;
    *win = gl_window(w, h, title, 4);
    ASSERT_NE(*win, nullptr);
    W = w;
    H = h;
    init_gl();
    wing_textures_init();
    snprintf(g_exeDir, sizeof g_exeDir, "%s", bin.c_str());
    ASSERT_GE(ensure_models(), 21);
}

// The camera at the origin looking along -z, half the view halfDeg degrees high, out
// to farZ, no fog, the sun lights as the frame sets them, cleared to the sky.
static inline void pack_view(float halfDeg, float farZ)
{
    glViewport(0, 0, W, H);
    float n = 1.0f, t = n * tanf(halfDeg * 3.14159265f / 180.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-t * W / H, t * W / H, -t, t, n, farZ);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    frame_base_state();
    glDisable(GL_FOG);
    gl_sun_lights();
    float sun[4] = { 0.45f, 0.75f, 0.3f, 0 };
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    glClearColor(0.5f, 0.63f, 0.78f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// pixels of an RGBA picture that a drawing took clearly off the sky of pack_view
static inline int pack_drawn(const std::vector<uint8_t> &px)
{
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += gl_off(&px[i], 128, 160, 200) > 40;
    return n;
}
