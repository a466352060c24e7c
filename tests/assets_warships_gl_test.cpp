// The generated fleet on screen: the harbour raid's carriers and battleships drawn by
// the ship drawer from their measured models, seen from the beam into an off-screen
// target of our own window. Each must stand upright on its keel with the hull from
// the keel to the deck along its whole length and only the island or superstructure
// above. Pictures go to $KORVA_OUT for a look.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <math.h>
#include <string.h>
#include <string>
#include <vector>
#include "app/app.h"
#include "assets/assets_gl.h"
#include "campaign/campaign.h"
#include "ordnance/ordnance.h"
#include "render/render_gl.h"
#include "gl_harness.h"
#include "app/app_state.h"
#include "ordnance/ordnance_ships.h"

static const int FW = 1024, FH = 512;
static const float CLEAR[3] = { 0.55f, 0.70f, 0.90f };

static GLFWwindow *testWin;
static GLuint fbo;
static float tProj[16], tView[16];

static void setup_gl(void)
{
    testWin = gl_window(64, 64, "assets_warships_gl_test", 0, 0);
    ASSERT_TRUE(testWin != NULL);
    ASSERT_EQ(gl_target(FW, FH, &fbo), (GLenum)GL_FRAMEBUFFER_COMPLETE);
    glViewport(0, 0, FW, FH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    gl_sun_lights();
}

// an orthographic view from +x (the beam of a ship heading 0) centred on (x, cy, z)
static void look_from_beam(float x, float cy, float z, float halfW)
{
    float halfH = halfW * FH / FW;
    memset(tProj, 0, sizeof tProj);
    tProj[0] = 1 / halfW; tProj[5] = 1 / halfH; tProj[10] = -2.0f / 4000; tProj[14] = -1; tProj[15] = 1;
    // eye at x + 2000 looking toward -x: right is -z, up is +y
    float m[16] = { 0, 0, 1, 0,  0, 1, 0, 0,  -1, 0, 0, 0,  0, 0, 0, 1 };
    float t[3] = { -(x + 2000), -cy, -z };
    for (int r = 0; r < 3; r++) m[12 + r] = m[r] * t[0] + m[4 + r] * t[1] + m[8 + r] * t[2];
    memcpy(tView, m, sizeof m);
    float e[3] = { x + 2000, cy, z }, fw[3] = { -1, 0, 0 }, rt[3] = { 0, 0, -1 }, up[3] = { 0, 1, 0 };
    gl_camera(tProj, tView, e, fw, rt, up, CLEAR);
}

// 1 when the world point shows anything but the clear colour
static int drawn(const std::vector<unsigned char> &px, float x, float y, float z)
{
    float p[3] = { x, y, z };
    int ix, iy;
    if (!gl_project(tProj, tView, p, FW, FH, &ix, &iy)) { ADD_FAILURE() << "off screen"; return 0; }
    const unsigned char *q = &px[(iy * FW + ix) * 4];
    float d = 0;
    for (int i = 0; i < 3; i++) d += fabsf(q[i] / 255.0f - CLEAR[i]);
    return d > 0.06f;
}

TEST(WarshipsGl, GeneratedFleetStandsUprightOnItsKeel)
{
    struct stat st;
    if (stat(KORVA_BIN_DIR "/models/warships", &st) != 0) GTEST_SKIP() << "no generated fleet";
    setup_gl();
    snprintf(g_exeDir, sizeof g_exeDir, "%s/", KORVA_BIN_DIR);
    ASSERT_EQ(load_warships(), 14);
    game_reset();
    playerSide = 0;
    playerSpec = 15;
    start_campaign(9);
    ASSERT_TRUE(pearlLevel);
    for (int i = 0; i < NUM_SHIPS; i++) ships[i].heading = 0;

    // carrier 4 (slot 3) and battleship 1 (slot 5), each alone in the picture
    struct { const char *name; int carrier, index, slot; } views[2] = {
        { "carrier", 1, 3, 3 }, { "battleship", 0, 0, 5 },
    };
    for (auto &v : views) {
        SCOPED_TRACE(v.name);
        for (int c = 0; c < NUM_CARRIERS; c++) carrierDead[c] = !(v.carrier && c == v.index);
        for (int i = 0; i < NUM_SHIPS; i++) ships[i].alive = !v.carrier && i == v.index;
        float x = v.carrier ? carrierPos[v.index][0] : ships[v.index].pos[0];
        float z = v.carrier ? carrierPos[v.index][2] : ships[v.index].pos[2];
        int s = v.slot;
        look_from_beam(x, 0.5f * (gTop[s] + gKeel[s]), z, 1.2f * gHL[s]);
        draw_ships_v6();
        std::vector<unsigned char> px = gl_read(FW, FH, 4);
        gl_save_png(std::string("assets_warships_gl_test_") + v.name + ".png", px, FW, FH, 4, true);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        float deck = gDeck[s], keel = gKeel[s], top = gTop[s], hl = gHL[s];
        int hullRows = 0, clearAbove = 0;
        for (int k = -6; k <= 6; k++) {
            float zz = z + hl * k / 8.0f;
            hullRows += drawn(px, x, keel + 0.25f * (deck - keel), zz) && drawn(px, x, deck - 3, zz);
            clearAbove += !drawn(px, x, top + 0.5f * (top - deck), zz);
        }
        EXPECT_EQ(hullRows, 13);            // the hull from near the keel to the deck, end to end
        EXPECT_EQ(clearAbove, 13);          // nothing above the highest point but the bar
        EXPECT_FALSE(drawn(px, x, 0.5f * (deck + keel), z + 1.12f * hl));  // past the bow
        EXPECT_FALSE(drawn(px, x, keel - 4, z));                            // under the keel
        // upside down the hull would hang above the deck: above it most of the length is clear
        int clearOverDeck = 0;
        for (int k = -6; k <= 6; k++) clearOverDeck += !drawn(px, x, deck + 0.4f * (top - deck), z + hl * k / 8.0f);
        EXPECT_GE(clearOverDeck, 6);
    }
    glfwDestroyWindow(testWin);
    glfwTerminate();
}
