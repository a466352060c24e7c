// The generated model pack beside the build: the catalogue registers all 21 type
// folders, and every type draws through draw_plane_world with its own set, gear
// and propeller. One picture of all of them goes to $KORVA_OUT.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "assets/assets_gl.h"
#include "render/render_gl.h"
#include "flight/flight.h"
#include "platform/platform.h"
#include "app/app.h"
#include "gl_harness.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"

static const int CELL = 200, COLS = 6, ROWS = 4;

TEST(AircraftPack, EveryTypeDrawsWithItsOwnSet)
{
    std::string bin = std::string(KORVA_BIN_DIR) + "/";
    if (!sys_path_exists((bin + "models/Spitfire-MkI").c_str())) GTEST_SKIP() << "no generated models in " << bin;
    GLFWwindow *w = gl_window(CELL * COLS, CELL * ROWS, "render_aircraft_pack_gl_test");
    ASSERT_NE(w, nullptr);
    W = CELL * COLS;
    H = CELL * ROWS;
    init_gl();
    wing_textures_init();
    snprintf(g_exeDir, sizeof g_exeDir, "%s", bin.c_str());
    ASSERT_EQ(ensure_models(), 21);

    glViewport(0, 0, W, H);
    glClearColor(0.5f, 0.63f, 0.78f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_FOG);
    float eye[3] = { 9, 4, -11 }, at[3] = { 0, -0.5f, 0.5f }, view[16];
    camPos[0] = eye[0]; camPos[1] = eye[1]; camPos[2] = eye[2];
    m_lookAt(view, eye, at);
    for (int t = 0; t < NUM_SPECS; t++) {
        int cx = t % COLS, cy = t / COLS;
        glViewport(cx * CELL, (ROWS - 1 - cy) * CELL, CELL, CELL);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 200);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(view);
        Plane p;
        memset(&p, 0, sizeof p);
        p.spec = t;
        p.alive = 1;
        p.gearAnim = 1;
        p.propAngle = 0.3f * t;
        ModelSet *s = aircraft_set(t, t >= 11);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->name, SPEC_FOLDER[t]) << t;
        // twin-engined types spin the built-in propellers at their engine stations
        if (SPECS[t].engines == 1) { EXPECT_TRUE(model_usable(&s->prop)) << SPEC_FOLDER[t]; }
        draw_plane_world(&p, t >= 11);
    }
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    std::vector<uint8_t> flip = gl_shot("render_aircraft_pack.png", W, H);
    // every cell holds an aircraft: a good share of its pixels are not sky
    for (int t = 0; t < NUM_SPECS; t++) {
        int cx = t % COLS, cy = t / COLS, n = 0;
        for (int y = cy * CELL; y < (cy + 1) * CELL; y++)
            for (int x = cx * CELL; x < (cx + 1) * CELL; x++) {
                const uint8_t *q = &flip[(y * W + x) * 4];
                n += gl_off(q, 128, 160, 200) > 40;
            }
        EXPECT_GT(n, CELL * CELL / 20) << SPEC_FOLDER[t];
    }
    glfwDestroyWindow(w);
    glfwTerminate();
}
