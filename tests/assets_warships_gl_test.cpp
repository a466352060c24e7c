// The generated fleet on screen: the harbour raid's carriers and battleships drawn by
// the ship drawer from their measured models, seen from the beam into an off-screen
// target of our own window. Each must stand upright on its keel with the hull from
// the keel to the deck along its whole length and only the island or superstructure
// above. Pictures go to $KORVA_OUT for a look.
#include <gtest/gtest.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <sys/stat.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "app/app.h"
#include "assets/assets.h"
#include "campaign/campaign.h"
#include "ordnance/ordnance.h"
#include "render/render.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

static const int FW = 1024, FH = 512;
static const float CLEAR[3] = { 0.55f, 0.70f, 0.90f };

static GLFWwindow *testWin;
static GLuint fbo, colRb, depRb;
static float tProj[16], tView[16];

static void setup_gl(void)
{
    ASSERT_TRUE(glfwInit());
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_COMPAT_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    testWin = glfwCreateWindow(64, 64, "assets_warships_gl_test", NULL, NULL);
    ASSERT_TRUE(testWin != NULL);
    glfwMakeContextCurrent(testWin);
    glewExperimental = GL_TRUE;
    ASSERT_EQ(glewInit(), (GLenum)GLEW_OK);
    glGetError();
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colRb);
    glGenRenderbuffers(1, &depRb);
    glBindRenderbuffer(GL_RENDERBUFFER, colRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, FW, FH);
    glBindRenderbuffer(GL_RENDERBUFFER, depRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, FW, FH);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depRb);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
    glViewport(0, 0, FW, FH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    float amb[4] = { 0.42f, 0.44f, 0.47f, 1 }, dif[4] = { 1.05f, 1.0f, 0.95f, 1 };
    glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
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
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(tProj);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(tView);
    float sun[4] = { 0.45f, 0.75f, 0.3f, 0 };
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    float e[3] = { x + 2000, cy, z }, fw[3] = { -1, 0, 0 }, rt[3] = { 0, 0, -1 }, up[3] = { 0, 1, 0 };
    memcpy(camPos, e, sizeof e);
    memcpy(camFw, fw, sizeof fw);
    memcpy(camRt, rt, sizeof rt);
    memcpy(camUp, up, sizeof up);
    glClearColor(CLEAR[0], CLEAR[1], CLEAR[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

static std::vector<unsigned char> grab(void)
{
    std::vector<unsigned char> px(FW * FH * 4);
    glFinish();
    glReadPixels(0, 0, FW, FH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

static void save(std::vector<unsigned char> px, const char *name)
{
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    const char *out = getenv("KORVA_OUT");
    std::string dir = out ? out : ".";
    std::string cmd = "mkdir -p '" + dir + "'";
    if (system(cmd.c_str()) != 0) return;
    std::string path = dir + "/assets_warships_gl_test_" + name + ".png";
    stbi_flip_vertically_on_write(1);
    stbi_write_png(path.c_str(), FW, FH, 4, px.data(), FW * 4);
}

// 1 when the world point shows anything but the clear colour
static int drawn(const std::vector<unsigned char> &px, float x, float y, float z)
{
    float p[4] = { x, y, z, 1 }, v[4], c[4];
    for (int r = 0; r < 4; r++) v[r] = tView[r] * p[0] + tView[4 + r] * p[1] + tView[8 + r] * p[2] + tView[12 + r];
    for (int r = 0; r < 4; r++) c[r] = tProj[r] * v[0] + tProj[4 + r] * v[1] + tProj[8 + r] * v[2] + tProj[12 + r] * v[3];
    int ix = (int)floorf((c[0] / c[3] * 0.5f + 0.5f) * FW), iy = (int)floorf((c[1] / c[3] * 0.5f + 0.5f) * FH);
    if (ix < 0 || ix >= FW || iy < 0 || iy >= FH) { ADD_FAILURE() << "off screen"; return 0; }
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
    world_clear();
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
        std::vector<unsigned char> px = grab();
        save(px, v.name);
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
