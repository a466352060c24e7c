// models_draw_gl_test.cpp -- the generated model pack through the game's own
// catalogue and aircraft drawer: all 21 folders register with their parts and
// liveries, and a line-up of eight types drawn side by side shows each of them.
// The picture goes to $KORVA_OUT (else the build's test-out folder) as models_lineup.png.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "assets/assets_gl.h"
#include "render/render_gl.h"
#include "flight/flight.h"
#include "app/app.h"
#include "ordnance/ordnance.h"
#include "gl_harness.h"
#include "app/app_state.h"
#include "ordnance/ordnance_ships.h"

static const int SW = 1200, SH = 520;
static GLFWwindow *testWin;
static int setsLoaded;

// the camera from eye to at on the pale sky, fog off; the frustum's half height at
// the near plane 1 m away is t
static void look(const float eye[3], const float at[3], float t, float farPlane, float view[16])
{
    m_lookAt(view, eye, at);
    glViewport(0, 0, SW, SH);
    glClearColor(0.55f, 0.68f, 0.82f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_FOG);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    float a = (float)SW / SH;
    glFrustum(-t * a, t * a, -t, t, 1, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view);
}

class ModelsGl : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testWin = gl_window(SW, SH, "models_draw_gl_test", 4);
        ASSERT_NE(testWin, nullptr);
        W = SW;
        H = SH;
        init_gl();
        wing_textures_init();
        snprintf(g_exeDir, sizeof g_exeDir, "%s/", KORVA_BIN_DIR);
        setsLoaded = ensure_models();
        ensure_aab_model();
        ensure_rs132_model();
    }
    static void TearDownTestSuite() { glfwDestroyWindow(testWin); glfwTerminate(); }
};

TEST_F(ModelsGl, AllTwentyOneFoldersRegisterWithTheirParts)
{
    ASSERT_EQ(setsLoaded, 21);
    for (int i = 0; i < MODEL_FOLDER_COUNT; i++) {
        const char *f = MODEL_FOLDERS[i];
        ModelSet *s = model_set_find(f);
        ASSERT_NE(s, nullptr) << f;
        EXPECT_TRUE(model_usable(&s->body)) << f;
        EXPECT_TRUE(model_usable(&s->gear)) << f;
        int twin = !strcmp(f, "P-38-Lightning");
        EXPECT_EQ(model_usable(&s->prop), !twin) << f;
        int sea = !strcmp(f, "E13A-Jake");
        EXPECT_EQ(model_usable(&s->floats), sea) << f;
        EXPECT_EQ(model_usable(&s->struts), sea) << f;
        EXPECT_FALSE(model_usable(&s->tail)) << f;
        // the folder's livery reaches every painted material of the body
        for (int g = 0; g < s->body.groupCount; g++) {
            const Material &m = s->body.mats[s->body.groups[g].mat];
            EXPECT_EQ(m.hasTex != 0, !mat_clear(m.name)) << f << " " << m.name;
        }
    }
    EXPECT_TRUE(aabModel.built);
    EXPECT_TRUE(rktModel.built);
}

// eight types in two rows, seen from ahead, to the right and above
TEST_F(ModelsGl, LineUpShowsEveryTypeSideBySide)
{
    ASSERT_EQ(setsLoaded, 21);
    const int types[8] = {0, 7, 10, 8, 11, 21, 20, 19};   // Spitfire, P-38, Il-2, F6F; Bf-109, Ju-87, E13A, Type-92
    static Plane pl[8];
    for (int i = 0; i < 8; i++) {
        memset(&pl[i], 0, sizeof pl[i]);
        pl[i].spec = types[i];
        pl[i].alive = 1;
        pl[i].gearAnim = 1;
        pl[i].propAngle = 0.4f * i;
        pl[i].pos[0] = 24.0f - 16.0f * (i % 4);
        pl[i].pos[1] = 0;
        pl[i].pos[2] = i < 4 ? -7.0f : 9.0f;
        pl[i].yaw = 1.1f;                                  // noses toward screen right and the camera
    }
    float eye[3] = {0, 21, -47}, at[3] = {0, -1.5f, 1.5f}, view[16];
    camPos[0] = eye[0]; camPos[1] = eye[1]; camPos[2] = eye[2];
    look(eye, at, 0.34f, 500, view);
    for (int i = 0; i < 8; i++) draw_plane_world(&pl[i], i >= 4);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    std::vector<uint8_t> img = gl_shot("models_lineup.png", SW, SH);
    // every aircraft covers part of the picture where it stands: project its position
    float proj[16], pv[16];
    glGetFloatv(GL_PROJECTION_MATRIX, proj);
    m_mul(pv, proj, view);
    for (int i = 0; i < 8; i++) {
        const float *p = pl[i].pos;
        float cx = pv[0] * p[0] + pv[4] * p[1] + pv[8] * p[2] + pv[12];
        float cy = pv[1] * p[0] + pv[5] * p[1] + pv[9] * p[2] + pv[13];
        float cw = pv[3] * p[0] + pv[7] * p[1] + pv[11] * p[2] + pv[15];
        int sx = (int)((cx / cw * 0.5f + 0.5f) * SW), sy = (int)((0.5f - cy / cw * 0.5f) * SH);
        int drawn = 0, box = 60;
        for (int y = sy - box; y < sy + box; y++)
            for (int x = sx - box; x < sx + box; x++) {
                if (x < 0 || y < 0 || x >= SW || y >= SH) continue;
                const uint8_t *c = &img[(y * SW + x) * 4];
                drawn += gl_off(c, 140, 173, 209) > 40;
            }
        EXPECT_GT(drawn, 1500) << "type " << types[i] << " at " << sx << "," << sy;
    }
}

// the fleet as the game measures and places it, bows along +z, on a sea plane at y = 0
TEST_F(ModelsGl, FleetStandsUprightAtItsDraught)
{
    ASSERT_EQ(load_warships(), 14);
    float eye[3] = {-1250, 380, -1100}, at[3] = {0, 0, 60}, view[16];
    look(eye, at, 0.3f, 8000, view);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.16f, 0.3f, 0.45f);
    glBegin(GL_QUADS);
        glVertex3f(-3000, 0, -3000); glVertex3f(3000, 0, -3000); glVertex3f(3000, 0, 3000); glVertex3f(-3000, 0, 3000);
    glEnd();
    glEnable(GL_LIGHTING);
    for (int i = 0; i < 14; i++) {
        int carrier = i <= 4 || i == 13, k = carrier ? (i == 13 ? 5 : i) : i - 5;
        float x = carrier ? -330.0f + 130.0f * k : -460.0f + 130.0f * k, z = carrier ? 420.0f : -380.0f;
        draw_ship_model_v6(i, x, z, gScale[i], gYoff[i], 0, carrier ? texAxis : texAllied);
    }
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    std::vector<uint8_t> img = gl_shot("models_fleet.png", SW, SH);
    // hulls and upper works stand above the sea: plenty of grey over the blue
    int grey = 0;
    for (size_t i = 0; i < img.size(); i += 4) {
        int r = img[i], g = img[i + 1], b = img[i + 2];
        grey += abs(r - g) < 24 && abs(g - b) < 24 && r > 40;
    }
    EXPECT_GT(grey, SW * SH / 50);
}
