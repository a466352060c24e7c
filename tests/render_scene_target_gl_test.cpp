// The scene drawn off-screen, as the fluid profile draws it on a software rasteriser:
// its target follows the profile's scene size and the window, falls back to the window
// without the post programs, and leaves the window bound; and its picture (three
// quarters of the window's sides, the light post pass) against the picture of one
// sample drawn into the window through the whole post pass, on the views of the suite
// and the chase view of campaign 1's player aircraft: per view the mean and the 99th
// percentile of the channel differences. Every fluid picture is written as a PNG.
#include <gtest/gtest.h>
#include "render/render_gl.h"
#include "render/render.h"
#include "gl_harness.h"
#include "gl_scene.h"
#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

static GLFWwindow *twin;

static void wait_size(int w, int h) { scene_wait_size(twin, w, h); }

// width and height of level 0 of a texture, or of a renderbuffer
static void tex_size(unsigned tex, int *w, int *h)
{
    glBindTexture(GL_TEXTURE_2D, tex);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, h);
    glBindTexture(GL_TEXTURE_2D, 0);
}

static void rb_size(unsigned rb, int *w, int *h)
{
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, w);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

struct SceneTarget : ::testing::Test {
    static void SetUpTestSuite()
    {
        setenv("LP_NUM_THREADS", "2", 0);
        twin = gl_window(1280, 720, "render_scene_target_gl_test", 0);   // one sample, as on llvmpipe
        if (!twin) return;
        glfwSwapInterval(0);
        glfwGetFramebufferSize(twin, &W, &H);
        init_gl();
        scene_pack(0);
    }
    void SetUp() override
    {
        ASSERT_TRUE(twin != NULL);
        wait_size(1280, 720);
        game_reset();
        gameState = 0;
        me.alive = 0;
        fovBase = 66;
        terrTN = 16;
        gtime = 1.0f;
    }
    void TearDown() override
    {
        gfxScenePct = 0;
        gfxPostLite = 0;
    }
};

TEST_F(SceneTarget, FollowsTheProfilesSizeAndTheWindowAndLeavesTheWindowBound)
{
    static const struct { int w, h, pct, sw, sh; } CASES[] = {
        //  window       scene %  scene
        { 1280, 720,  75,      960, 540 },
        { 961,  541,  75,      720, 405 },
        { 1280, 720,  0,       1280, 720 },    // the window itself, copied
    };
    float eye[3] = { 0, 700, 3000 }, at[3] = { 0, 0, 0 };
    for (const auto &c : CASES) {
        wait_size(c.w, c.h);
        gfxScenePct = c.pct;
        gfxPostLite = c.pct > 0;
        apply_biome(0);
        scene_view(eye, at);
        std::vector<uint8_t> px = scene_frame(twin);
        EXPECT_EQ(sceneOff, c.pct > 0) << c.w << " " << c.pct;
        EXPECT_EQ(sceneW, c.sw);
        EXPECT_EQ(sceneH, c.sh);
        int w = 0, h = 0;
        tex_size(scTex, &w, &h);
        EXPECT_EQ(w, c.sw);
        EXPECT_EQ(h, c.sh);
        if (c.pct > 0) {
            rb_size(soDepth, &w, &h);
            EXPECT_EQ(w, c.sw);
            EXPECT_EQ(h, c.sh);
        }
        tex_size(blTex[0], &w, &h);         // the light post pass's bloom at a quarter, else a half
        EXPECT_EQ(w, c.pct > 0 ? (c.sw + 3) / 4 : (c.sw + 1) / 2);
        EXPECT_EQ(h, c.pct > 0 ? (c.sh + 3) / 4 : (c.sh + 1) / 2);
        EXPECT_EQ(blQuarter, c.pct > 0);
        GLint fb = -1, vp[4] = { 0, 0, 0, 0 };
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
        glGetIntegerv(GL_VIEWPORT, vp);
        EXPECT_EQ(fb, 0);
        EXPECT_EQ(vp[2], c.w);
        EXPECT_EQ(vp[3], c.h);
        // the post pass covered the whole window: no row or column left black
        for (int y = 0; y < H; y += H - 1)
            for (int x = 0; x < W; x += W - 1) {
                const uint8_t *p = &px[((size_t)y * W + x) * 3];
                EXPECT_GT(p[0] + p[1] + p[2], 30) << c.w << " corner " << x << "," << y;
            }
    }
}

TEST_F(SceneTarget, WithoutThePostProgramsTheSceneGoesToTheWindow)
{
    gfxScenePct = 75;
    gfxPostLite = 1;
    float eye[3] = { 0, 700, 3000 }, at[3] = { 0, 0, 0 };
    scene_view(eye, at);
    unsigned keep = pPost;
    pPost = 0;
    std::vector<uint8_t> px = scene_frame(twin);
    pPost = keep;
    EXPECT_EQ(sceneOff, 0);
    EXPECT_EQ(sceneW, W);
    const uint8_t *mid = &px[((size_t)(H / 2) * W + W / 2) * 3];
    EXPECT_GT(mid[0] + mid[1] + mid[2], 30);            // the scene itself, not black
}

// The fluid picture against today's software picture, the whole post pass over one
// sample in the window: on the suite's views and the player's aircraft from behind as
// campaign 1 starts (its edges against the sea).
static void expect_fluid_keeps(const char *name)
{
    gfxScenePct = 0;
    gfxPostLite = 0;
    glGetError();
    draw_frame();
    std::vector<uint8_t> whole = gl_read(W, H, 3);
    glfwSwapBuffers(twin);
    gfxScenePct = PROFILES[PROFILE_FLUID].scenePct;
    gfxPostLite = PROFILES[PROFILE_FLUID].lite;
    draw_frame();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << name;
    EXPECT_EQ(sceneOff, 1) << name;
    std::vector<uint8_t> fluid = gl_read(W, H, 3);
    glfwSwapBuffers(twin);
    gl_save_png(std::string("render_scene_target_gl_test_fluid_") + name + ".png", fluid, W, H, 3, true);
    ChannelDiff d = channel_diff(whole, fluid, "fluid", name);
    EXPECT_LE(d.mean, 4.0) << name;         // measured: 1.1 to 3.3 (the rim's fine relief the most)
    EXPECT_LE(d.p99, 24) << name;           // measured: 2 to 17
}

TEST_F(SceneTarget, FluidPictureKeepsTheWholePostPassPictureWithinItsTolerance)
{
    for (const SceneView &v : SCENE_VIEWS) {
        apply_biome(v.biome);
        scene_view(v.e, v.t);
        expect_fluid_keeps(v.name);
    }
    scene_campaign1();                      // behind and above the player
    float eye[3] = { me.pos[0], me.pos[1] + 6, me.pos[2] + 22 };
    float at[3] = { me.pos[0], me.pos[1] + 2, me.pos[2] - 30 };
    scene_view(eye, at);
    expect_fluid_keeps("chase");
}

// The light post pass's picture of a dark scene drawn off-screen with a bright square
// of side pixels at (x, y) of the scene (none when side is 0), read back.
static std::vector<uint8_t> lite_picture(int x, int y, int side)
{
    scene_target_begin();
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (side > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, side, side);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    post_pass();
    std::vector<uint8_t> px = gl_read(W, H, 3);
    glfwSwapBuffers(twin);
    return px;
}

// The bloom lies round what glows, at any size of the scene: where the scene's sides are
// no multiple of the bloom's four pixels a texel (750 x 450 in a 1000 x 600 window: 188
// x 113 texels cover 752 x 452 pixels), the halo of a bright square near the top right
// (its own pixels left out) is centred on the square within a pixel of the window, as
// where they are (960 x 540). Measured: 0.2 to 0.6 off; 3.9 when the bloom was read as
// if its texels ended with the scene.
TEST_F(SceneTarget, TheBloomIsCentredOnWhatGlowsAtAnySceneSize)
{
    static const struct { int w, h; } WINDOWS[] = { { 1000, 600 }, { 1001, 601 }, { 1280, 720 } };
    const int X = 700, Y = 400, SIDE = 8, REACH = 30, KEEP_OUT = 8;
    gfxScenePct = PROFILES[PROFILE_FLUID].scenePct;
    gfxPostLite = PROFILES[PROFILE_FLUID].lite;
    for (const auto &win : WINDOWS) {
        wait_size(win.w, win.h);
        std::vector<uint8_t> dark = lite_picture(X, Y, 0), lit = lite_picture(X, Y, SIDE);
        ASSERT_EQ(sceneOff, 1);
        ASSERT_EQ(blQuarter, 1);
        double sx = (double)W / sceneW, sy = (double)H / sceneH;
        double cx = (X + SIDE / 2.0) * sx, cy = (Y + SIDE / 2.0) * sy;
        double sum = 0, mx = 0, my = 0;
        for (int j = (int)cy - REACH; j < (int)cy + REACH; j++)
            for (int i = (int)cx - REACH; i < (int)cx + REACH; i++) {
                if (fabs(i + 0.5 - cx) < KEEP_OUT && fabs(j + 0.5 - cy) < KEEP_OUT) continue;
                const uint8_t *a = &lit[((size_t)j * W + i) * 3], *b = &dark[((size_t)j * W + i) * 3];
                double d = (a[0] - b[0]) + (a[1] - b[1]) + (a[2] - b[2]);
                if (d <= 0) continue;
                sum += d;
                mx += d * (i + 0.5);
                my += d * (j + 0.5);
            }
        ASSERT_GT(sum, 0.0) << win.w << ": no halo";
        EXPECT_NEAR(mx / sum, cx, 1.0) << win.w << " x " << win.h;
        EXPECT_NEAR(my / sum, cy, 1.0) << win.w << " x " << win.h;
    }
    glClearColor(g_fogColor[0], g_fogColor[1], g_fogColor[2], 1.0f);
}
