// A model file drawn through the model program and through the fixed-function path
// gives a picture with the material's colour, the clear-part colour and the
// fallback texture; the vertex buffer is made once. Screenshots go to $KORVA_OUT.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "assets/assets_gl.h"
#include "render/render_gl.h"
#include "app/app.h"
#include "gl_harness.h"
#include "app/app_state.h"

static const int SHOT = 256;
static GLFWwindow *testWin;

// Screen pixels, row 0 at the top, saved as a PNG beside the other test output.
static std::vector<uint8_t> grab(const char *name) { return gl_shot(name, SHOT, SHOT); }

static const uint8_t *at(const std::vector<uint8_t> &px, int x, int y) { return &px[(y * SHOT + x) * 4]; }

class DrawGl : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testWin = gl_window(SHOT, SHOT, "assets_draw_gl_test");
        ASSERT_NE(testWin, nullptr);
        W = H = SHOT;
        init_gl();
    }
    static void TearDownTestSuite() { glfwDestroyWindow(testWin); glfwTerminate(); }

    std::string dir;
    void SetUp() override
    {
        game_reset();
        dir = testing::TempDir() + "assets_draw_gl_test_" +
              testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::string cmd = "mkdir -p '" + dir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    std::vector<float *> loaded;                // vertex arrays of this test's models
    void TearDown() override
    {
        for (float *v : loaded) free(v);
        loaded.clear();
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    // a flat panel facing the camera: left half "skin" (red), right half the named
    // second material (blue unless it is a clear part)
    void write_panel(const char *second, bool uvs)
    {
        FILE *f = fopen((dir + "panel.mtl").c_str(), "w");
        fprintf(f, "newmtl skin\nKd 0.9 0.1 0.1\nnewmtl %s\nKd 0.1 0.1 0.9\n", second);
        fclose(f);
        f = fopen((dir + "panel.obj").c_str(), "w");
        fprintf(f, "mtllib panel.mtl\nv -4 -2 0\nv 0 -2 0\nv 0 2 0\nv -4 2 0\nv 4 -2 0\nv 4 2 0\n");
        if (uvs) fprintf(f, "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n");
        if (uvs) fprintf(f, "usemtl skin\nf 1/1 2/2 3/3\nf 1/1 3/3 4/4\nusemtl %s\nf 2/1 5/2 6/3\nf 2/1 6/3 3/4\n", second);
        else     fprintf(f, "usemtl skin\nf 1 2 3\nf 1 3 4\nusemtl %s\nf 2 5 6\nf 2 6 3\n", second);
        fclose(f);
    }
    void load(Model *m)
    {
        memset(m, 0, sizeof *m);
        m->sizeFactor = 1.0f;
        obj_load(m, (dir + "panel.obj").c_str(), dir.c_str(), NULL);
        loaded.push_back(m->verts);             // given back when the test ends
        ASSERT_TRUE(m->built);
    }
    // draws m facing the camera on black, without fog or lighting tints
    std::vector<uint8_t> shot(Model *m, unsigned fallback, const char *name)
    {
        glViewport(0, 0, SHOT, SHOT);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_FOG);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -14);
        obj_draw(m, fallback);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        return grab(name);
    }
    // the same through the model program (path 0) or the fixed-function path (1),
    // saved as <stem>_shader.png or <stem>_fixed.png
    std::vector<uint8_t> shot_path(Model *m, unsigned fallback, int path, const char *stem)
    {
        unsigned keep = pModel;
        if (path == 1) pModel = 0;
        auto px = shot(m, fallback, (std::string(stem) + (path == 0 ? "_shader.png" : "_fixed.png")).c_str());
        pModel = keep;
        return px;
    }
};

// red left, blue right: both paths colour each group by its material
TEST_F(DrawGl, PanelDrawsItsMaterialColoursThroughBothPaths)
{
    write_panel("paint", true);
    Model m;
    load(&m);
    ASSERT_NE(pModel, 0u);
    for (int path = 0; path < 2; path++) {
        auto px = shot_path(&m, 0, path, "assets_draw_gl");
        SCOPED_TRACE(path == 0 ? "shader path" : "fixed-function path");
        const uint8_t *l = at(px, SHOT / 2 - 40, SHOT / 2), *r = at(px, SHOT / 2 + 40, SHOT / 2);
        EXPECT_GT(l[0], 2 * l[2]);
        EXPECT_GT(r[2], 2 * r[0]);
        const uint8_t *corner = at(px, 2, 2);
        EXPECT_LT(corner[0] + corner[1] + corner[2], 10);
    }
}

// a canopy group draws blue-grey whatever its material says, on both paths
TEST_F(DrawGl, ClearPartDrawsInItsFixedColour)
{
    write_panel("Canopy", true);
    Model m;
    load(&m);
    for (int path = 0; path < 2; path++) {
        auto px = shot_path(&m, 0, path, "assets_draw_gl_canopy");
        const uint8_t *r = at(px, SHOT / 2 + 40, SHOT / 2);
        SCOPED_TRACE(path);
        EXPECT_GT(r[2], r[0]);                      // (0.16, 0.2, 0.26) lit
        EXPECT_LT(r[2], 2 * r[0] + 20);             // not the material's strong blue
    }
}

// without uvs of its own the model takes the caller's fallback texture
TEST_F(DrawGl, GeneratedUvsUseTheFallbackTexture)
{
    write_panel("paint", false);
    Model m;
    load(&m);
    ASSERT_EQ(m.genUV, 1);
    std::vector<uint8_t> green(16 * 16 * 4);
    for (size_t i = 0; i < green.size(); i += 4) { green[i] = 20; green[i + 1] = 220; green[i + 2] = 20; green[i + 3] = 255; }
    unsigned tex = make_texture_mip(16, 16, green.data());
    ASSERT_NE(tex, 0u);
    for (int path = 0; path < 2; path++) {
        auto px = shot_path(&m, tex, path, "assets_draw_gl_fallback");
        SCOPED_TRACE(path);
        const uint8_t *l = at(px, SHOT / 2 - 40, SHOT / 2);
        EXPECT_GT(l[1], 2 * l[0]);
        EXPECT_GT(l[1], 2 * l[2]);
    }
}

TEST_F(DrawGl, SecondDrawReusesTheVertexBuffer)
{
    write_panel("paint", true);
    Model m;
    load(&m);
    EXPECT_EQ(m.glReady, 0);
    shot(&m, 0, "assets_draw_gl_reuse.png");
    ASSERT_EQ(m.glReady, 1);
    unsigned vbo = m.vbo, vao = m.vao;
    shot(&m, 0, "assets_draw_gl_reuse.png");
    EXPECT_EQ(m.vbo, vbo);
    EXPECT_EQ(m.vao, vao);
}
