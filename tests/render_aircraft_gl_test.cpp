// Aircraft drawn by draw_plane_world from a small models folder written by the test:
// the propeller turns between frames, the gear retracts, a dead engine stops the
// propeller, and the built-in propeller and gear stand in where the set has none.
// Screenshots go to $KORVA_OUT.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <string>
#include <algorithm>
#include <vector>
#include "assets/assets_gl.h"
#include "render/render_gl.h"
#include "flight/flight.h"
#include "app/app.h"
#include "gl_harness.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"

static const int SHOT = 320;
static GLFWwindow *testWin;
static std::string base;

// pixels that differ clearly between two pictures
static int differ(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        if (abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2]) > 30) n++;
    return n;
}

static int is_drawn(const uint8_t *p)
{
    return gl_off(p, 128, 160, 200) > 40;      // not the sky-blue clear
}

// pixels that are not background in rows y0..y1
static int drawn_rows(const std::vector<uint8_t> &px, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < SHOT; x++) n += is_drawn(&px[(y * SHOT + x) * 4]);
    return n;
}

// the lowest row (largest y, row 0 at the top) holding anything drawn, -1 for none
static int lowest_row(const std::vector<uint8_t> &px)
{
    for (int y = SHOT - 1; y >= 0; y--)
        if (drawn_rows(px, y, y + 1)) return y;
    return -1;
}

static void put(const std::string &path, const std::string &text)
{
    FILE *f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    fputs(text.c_str(), f);
    fclose(f);
}

// A box fuselage 2 x 1.4 x 10 along z with a fin at the tail (+z). Two faces per
// side; flat normals come from the loader.
static std::string box_obj(const char *mtl, float x0, float x1, float y0, float y1, float z0, float z1)
{
    char b[1024];
    snprintf(b, sizeof b,
             "mtllib %s.mtl\n"
             "v %g %g %g\nv %g %g %g\nv %g %g %g\nv %g %g %g\n"
             "v %g %g %g\nv %g %g %g\nv %g %g %g\nv %g %g %g\n"
             "usemtl paint\n"
             "f 1 2 3 4\nf 8 7 6 5\nf 1 5 6 2\nf 2 6 7 3\nf 3 7 8 4\nf 5 1 4 8\n",
             mtl, x0, y0, z0, x1, y0, z0, x1, y1, z0, x0, y1, z0,
             x0, y0, z1, x1, y0, z1, x1, y1, z1, x0, y1, z1);
    return b;
}

class AircraftGl : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testWin = gl_window(SHOT, SHOT, "render_aircraft_gl_test");
        ASSERT_NE(testWin, nullptr);
        W = H = SHOT;
        init_gl();
        wing_textures_init();

        // Spitfire-MkI: body, propeller and gear models; P-51-Mustang: body only;
        // P-38-Lightning: a slim body only, so both built-in propellers show clear of it
        // one folder per process: ctest runs the cases of this file side by side
        base = testing::TempDir() + "render_aircraft_gl_test_" + std::to_string(getpid()) + "/";
        std::string cmd = "rm -rf '" + base + "' && mkdir -p '" + base + "models/Spitfire-MkI' '" +
                          base + "models/P-51-Mustang' '" + base + "models/P-38-Lightning'";
        ASSERT_EQ(system(cmd.c_str()), 0);
        std::string s = base + "models/Spitfire-MkI/", p = base + "models/P-51-Mustang/";
        put(s + "spit.mtl", "newmtl paint\nKd 0.7 0.7 0.65\n");
        put(s + "spit.obj", box_obj("spit", -1, 1, -0.7f, 0.7f, -5, 5) +
            "v -0.1 0.7 3\nv 0.1 0.7 3\nv 0.1 2.5 5\nv -0.1 2.5 5\nf 9 10 11 12\n");
        put(s + "spit_Prop.mtl", "newmtl wood\nKd 0.5 0.3 0.1\n");
        put(s + "spit_Prop.obj", "mtllib spit_Prop.mtl\nusemtl wood\n"
            "v -3 -0.25 -5.6\nv 3 -0.25 -5.6\nv 3 0.25 -5.6\nv -3 0.25 -5.6\nf 1 2 3 4\n"
            "v -0.3 -0.3 -5.6\nv 0.3 -0.3 -5.6\nv 0 0.3 -5.6\nf 5 6 7\n");
        put(s + "spit_Gear.mtl", "newmtl leg\nKd 0.2 0.2 0.2\n");
        put(s + "spit_Gear.obj", box_obj("spit_Gear", 1.2f, 1.5f, -3.2f, -0.7f, -2, -1.5f) +
            "v -1.5 -3.2 -2\nv -1.2 -3.2 -2\nv -1.2 -0.7 -2\nv -1.5 -0.7 -2\nf 9 10 11 12\n");
        put(p + "p51.mtl", "newmtl paint\nKd 0.6 0.65 0.7\n");
        put(p + "p51.obj", box_obj("p51", -1, 1, -0.7f, 0.7f, -5, 5));
        std::string t = base + "models/P-38-Lightning/";
        put(t + "p38.mtl", "newmtl paint\nKd 0.6 0.6 0.6\n");
        put(t + "p38.obj", box_obj("p38", -0.3f, 0.3f, -0.3f, 0.3f, -5, 5));
        snprintf(g_exeDir, sizeof g_exeDir, "%s", base.c_str());
        ASSERT_EQ(ensure_models(), 3);
    }
    static void TearDownTestSuite()
    {
        glfwDestroyWindow(testWin);
        glfwTerminate();
        std::string cmd = "rm -rf '" + base + "'";
        if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", base.c_str());
    }

    Plane p;
    void SetUp() override
    {
        game_reset();
        memset(&p, 0, sizeof p);
        p.spec = 0;                                 // Spitfire-MkI
        p.alive = 1;
        p.gearAnim = 1;
    }
    // the aircraft seen from ahead, to the right and a little above, on sky blue
    std::vector<uint8_t> frame(const std::string &name, int enemy = 0)
    {
        float eye[3] = { 11, 3, -13 }, at[3] = { 0, -0.8f, 0 }, view[16];
        camPos[0] = eye[0]; camPos[1] = eye[1]; camPos[2] = eye[2];
        m_lookAt(view, eye, at);
        glViewport(0, 0, SHOT, SHOT);
        glClearColor(0.5f, 0.63f, 0.78f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_FOG);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 200);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(view);
        draw_plane_world(&p, enemy);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        float back[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, back);
        for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(back[i], view[i]);   // left as it was
        return gl_shot(name, SHOT, SHOT);
    }
};

TEST_F(AircraftGl, PropellerModelTurnsAcrossFrames)
{
    p.propAngle = 0;
    auto a = frame("render_aircraft_prop_a.png");
    p.propAngle = 0.8f;
    auto b = frame("render_aircraft_prop_b.png");
    p.propAngle = 0.8f;
    auto c = frame("render_aircraft_prop_b.png");
    EXPECT_GT(differ(a, b), 150);
    EXPECT_EQ(differ(b, c), 0);                     // the same angle draws the same picture
}

TEST_F(AircraftGl, GearRetractsAndIsGoneWhenUp)
{
    auto down = frame("render_aircraft_gear_down.png");
    p.gearAnim = 0.4f;
    auto half = frame("render_aircraft_gear_half.png");
    p.gearAnim = 0.03f;
    auto up = frame("render_aircraft_gear_up.png");
    p.gearAnim = 0;
    auto zero = frame("render_aircraft_gear_up.png");
    EXPECT_GT(differ(down, half), 100);
    EXPECT_GT(differ(half, up), 50);
    EXPECT_EQ(differ(up, zero), 0);                 // at 0.03 nothing of the gear is left
    // the extended gear reaches lowest, and rises as it retracts
    EXPECT_GT(lowest_row(down), lowest_row(half));
    EXPECT_GT(lowest_row(half), lowest_row(up));
}

TEST_F(AircraftGl, DeadEngineStopsThePropeller)
{
    p.partDead[PART_ENGINE] = 1;
    p.propAngle = 0;
    auto a = frame("render_aircraft_dead_a.png");
    p.propAngle = 0.8f;
    auto b = frame("render_aircraft_dead_b.png");
    EXPECT_EQ(differ(a, b), 0);
}

TEST_F(AircraftGl, BuiltInPropellerAndGearStandInForMissingModels)
{
    p.spec = 5;                                     // P-51-Mustang: body only
    p.propAngle = 0;
    auto a = frame("render_aircraft_builtin_a.png");
    p.propAngle = 0.8f;
    auto b = frame("render_aircraft_builtin_b.png");
    EXPECT_GT(differ(a, b), 50);
    p.gearAnim = 0;
    auto up = frame("render_aircraft_builtin_up.png");
    EXPECT_GT(differ(b, up), 50);
    // enemies without a gear model show none
    p.gearAnim = 1;
    auto enemyDown = frame("render_aircraft_builtin_enemy.png", 1);
    p.gearAnim = 0;
    auto enemyUp = frame("render_aircraft_builtin_enemy_up.png", 1);
    EXPECT_EQ(differ(enemyDown, enemyUp), 0);
}

TEST_F(AircraftGl, FarAircraftIsNotDrawn)
{
    auto near = frame("render_aircraft_near.png");
    p.pos[2] = 15100;                               // 15122 m from the camera
    auto far = frame("render_aircraft_far.png");
    EXPECT_GT(drawn_rows(near, 0, SHOT), 1000);
    EXPECT_EQ(drawn_rows(far, 0, SHOT), 0);
}

// The frame pipeline draws aircraft between other drawers: whatever path the models
// take and whichever built-in parts stand in, the shared state comes back as the
// frame set it (no program, no vertex array, blending and texturing off, thin lines,
// white, the matrix stacks as deep as before).
TEST_F(AircraftGl, DrawLeavesTheSharedGlStateAsFound)
{
    unsigned keep = pModel;
    for (int path = 0; path < 2; path++)
        for (int spec : { 0, 5 })                   // own propeller and gear models; built-in ones
            for (int enemy = 0; enemy < 2; enemy++) {
                SCOPED_TRACE(testing::Message() << "path " << path << " type " << spec << " enemy " << enemy);
                pModel = path == 0 ? keep : 0;
                p.spec = spec;
                glDisable(GL_BLEND);
                glDisable(GL_TEXTURE_2D);
                glLineWidth(1.0f);
                glColor4f(1, 1, 1, 1);
                GLint depthBefore = 0;
                glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
                frame("render_aircraft_state.png", enemy);
                GLint v = -1;
                glGetIntegerv(GL_CURRENT_PROGRAM, &v);           EXPECT_EQ(v, 0);
                glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &v);      EXPECT_EQ(v, 0);
                glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &v);      EXPECT_EQ(v, 0);
                glGetIntegerv(GL_TEXTURE_BINDING_2D, &v);        EXPECT_EQ(v, 0);
                glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &v);     EXPECT_EQ(v, depthBefore);
                EXPECT_FALSE(glIsEnabled(GL_BLEND));
                EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
                EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
                EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
                EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
                float lw = 0, c[4] = { 0, 0, 0, 0 };
                glGetFloatv(GL_LINE_WIDTH, &lw);                 EXPECT_FLOAT_EQ(lw, 1.0f);
                glGetFloatv(GL_CURRENT_COLOR, c);
                for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(c[i], 1.0f);
            }
    pModel = keep;
}

// The twin-engined type without a propeller model: seen head-on in an orthographic
// view, the right-hand propeller at angle a looks exactly like the left-hand one at
// a + 1, moved across by the 5.2 m between them.
TEST_F(AircraftGl, TwinBuiltInPropellersTurnOneRadianApart)
{
    p.spec = 7;                                     // P-38-Lightning: engines 2
    p.gearAnim = 0;
    ASSERT_EQ(SPECS[7].engines, 2);
    const int PX_PER_M = 20, SHIFT = (int)(5.2f * PX_PER_M + 0.5f), HALF = 40;
    auto head_on = [&](float angle, const char *name) {
        p.propAngle = angle;
        float eye[3] = { 0, SPECS[7].engineHeight, -30 }, at[3] = { 0, SPECS[7].engineHeight, 0 }, view[16];
        camPos[0] = eye[0]; camPos[1] = eye[1]; camPos[2] = eye[2];
        m_lookAt(view, eye, at);
        glViewport(0, 0, SHOT, SHOT);
        glClearColor(0.5f, 0.63f, 0.78f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_FOG);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        float half = SHOT * 0.5f / PX_PER_M;
        glOrtho(-half, half, -half, half, 1, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(view);
        draw_plane_world(&p, 0);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        return gl_shot(name, SHOT, SHOT);
    };
    // pixels that differ between the square around screen column x0 of picture a and
    // the one around x1 of picture b
    auto mismatch = [&](const std::vector<uint8_t> &a, int x0, const std::vector<uint8_t> &b, int x1) {
        int n = 0, drawn = 0;
        for (int y = SHOT / 2 - HALF; y < SHOT / 2 + HALF; y++)
            for (int dx = -HALF; dx < HALF; dx++) {
                const uint8_t *pa = &a[(y * SHOT + x0 + dx) * 4], *pb = &b[(y * SHOT + x1 + dx) * 4];
                drawn += is_drawn(pa);
                n += abs(pa[0] - pb[0]) + abs(pa[1] - pb[1]) + abs(pa[2] - pb[2]) > 30;
            }
        EXPECT_GT(drawn, 300);                      // a propeller is there at all
        return n;
    };
    const int left = SHOT / 2 - SHIFT / 2, right = SHOT / 2 + SHIFT / 2;
    for (float a : { 0.0f, 0.4f, 2.5f }) {
        SCOPED_TRACE(testing::Message() << "angle " << a);
        auto at_a = head_on(a, "render_aircraft_twin_a.png");
        auto at_a1 = head_on(a + 1.0f, "render_aircraft_twin_a1.png");
        // which screen side shows the +x engine does not matter: one pairing matches
        int m1 = mismatch(at_a, left, at_a1, right), m2 = mismatch(at_a, right, at_a1, left);
        EXPECT_LT(std::min(m1, m2), 20);
        // the same angle on both engines would not line up
        EXPECT_GT(mismatch(at_a, left, at_a, right), 100);
    }
}
