// The real frame pipeline in a window under the test display: sky, sun, terrain and
// sea of three biomes, the post pass after resizes and against the one-pass bloom,
// the fall-backs of failed programs, and the plug-in's absent line. Every picture is
// written as a PNG into $KORVA_OUT.
#include <gtest/gtest.h>
#include "render/render_gl.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "assets/assets_gl.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "gl_harness.h"
#include "gl_scene.h"
#include <algorithm>
#include "app/app_state.h"
#include "render/render_height.h"
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

static GLFWwindow *twin;

struct Pixels {
    int w, h;
    std::vector<unsigned char> rgb;
    const unsigned char *at(int x, int y) const { return &rgb[(size_t)(y * w + x) * 3]; }
};

static Pixels grab(void)
{
    Pixels p;
    p.w = W; p.h = H;
    p.rgb = gl_read(W, H, 3);
    return p;
}

static void save_png(const Pixels &p, const char *name)
{
    gl_save_png(std::string("render_pipeline_gl_test_") + name + ".png", p.rgb, p.w, p.h, 3, true);
}

static void wait_size(int w, int h) { scene_wait_size(twin, w, h); }

struct Pipeline : ::testing::Test {
    static void SetUpTestSuite()
    {
        twin = scene_window(1280, 720, "render_pipeline_gl_test");
        ASSERT_TRUE(twin != NULL);
    }
    void SetUp() override
    {
        ASSERT_TRUE(twin != NULL);
        wait_size(1280, 720);
        game_reset();
        gameState = 0;
        me.alive = 0;
        me.speed = 0;
        fovBase = 66;
        terrTN = 16;
        gtime = 1.0f;
    }
    // camera at eye looking at target, biome b, cache invalid
    void view(int b, float ex, float ey, float ez, float tx, float ty, float tz)
    {
        apply_biome(b);
        terrain_cache_invalidate();
        float e[3] = { ex, ey, ez }, t[3] = { tx, ty, tz };
        memcpy(camPos, e, sizeof camPos);
        memcpy(camEye, e, sizeof camEye);
        memcpy(camLook, t, sizeof camLook);
        m_lookAt(viewM, e, t);
        camera_basis(e, t);
    }
    // one frame; post = 0 draws it without the post program
    Pixels frame(int post)
    {
        unsigned keep = pPost;
        if (!post) pPost = 0;
        glGetError();
        draw_frame();
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        pPost = keep;
        Pixels p = grab();
        glfwSwapBuffers(twin);
        return p;
    }
    // window position of a world point for the current PV; false behind the camera
    bool project(const float w[3], int *x, int *y)
    {
        return gl_project(PV, NULL, w, W, H, x, y);
    }
};

static void expect_rgb(const unsigned char *px, const float want[3], int tol, const char *what)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR((int)px[i], (int)lroundf(fminf(fmaxf(want[i], 0.0f), 1.0f) * 255.0f), tol)
            << what << " channel " << i;
}

// share of pixels in rows [y0, y1) that pass the test
template <class F> static float share(const Pixels &p, int y0, int y1, F f)
{
    int n = 0, all = 0;
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < p.w; x += 2, all++)
            if (f(p.at(x, y))) n++;
    return (float)n / (float)all;
}

static bool bluish(const unsigned char *c) { return c[2] > c[0] + 10 && c[2] >= c[1]; }

// The sea at a window pixel as the water program computes it, for an empty shadow map.
static bool sea_colour(int px, int py, float out[3])
{
    float ndc[2] = { 2.0f * (px + 0.5f) / W - 1.0f, 2.0f * (py + 0.5f) / H - 1.0f };
    float vd[3] = { ndc[0] / projM[0], ndc[1] / projM[5], -1.0f };
    float d[3];
    for (int i = 0; i < 3; i++) d[i] = viewM[i * 4 + 0] * vd[0] + viewM[i * 4 + 1] * vd[1] + viewM[i * 4 + 2] * vd[2];
    if (d[1] >= 0) return false;
    float t = -camPos[1] / d[1];
    float P[3] = { camPos[0] + t * d[0], 0.0f, camPos[2] + t * d[2] };
    float V[3] = { camPos[0] - P[0], camPos[1], camPos[2] - P[2] };
    float dist = sqrtf(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
    for (int i = 0; i < 3; i++) V[i] /= dist;
    float L[3] = { 0.45f, 0.75f, 0.3f }, ll = sqrtf(0.45f * 0.45f + 0.75f * 0.75f + 0.09f);
    for (int i = 0; i < 3; i++) L[i] /= ll;
    float Hv[3] = { L[0] + V[0], L[1] + V[1], L[2] + V[2] };
    float hl = sqrtf(Hv[0] * Hv[0] + Hv[1] * Hv[1] + Hv[2] * Hv[2]);
    float spec = powf(fmaxf(Hv[1] / hl, 0.0f), 240.0f) * 0.55f;
    float fres = powf(1.0f - fmaxf(V[1], 0.0f), 3.0f);
    float k = powf(fminf(fmaxf(V[1], 0.0f), 1.0f), 0.6f);
    const float SKYR[3] = { 0.32f, 0.48f, 0.72f }, GL_[3] = { 1.0f, 0.97f, 0.85f };
    float f = fminf(fmaxf(1.0f - expf(-FOG_DENSITY * FOG_DENSITY * dist * dist), 0.0f), 1.0f);
    const Biome *b = cur_biome();
    for (int i = 0; i < 3; i++) {
        float sky = g_fogColor[i] + (SKYR[i] - g_fogColor[i]) * k;
        float c = b->waterColor[i] * (0.32f + 0.68f * L[1]) + sky * fres * 0.95f + GL_[i] * spec;
        out[i] = c + (g_fogColor[i] - c) * f;
    }
    return true;
}

TEST_F(Pipeline, IslandBiomeShowsSkySunIslandAndSea)
{
    view(0, 0, 700, 3000, 0, 0, 0);
    Pixels post = frame(1), raw = frame(0);
    save_png(post, "island");
    save_png(raw, "island_raw");
    // lower third: mostly sea, in the sea colour the water program computes
    EXPECT_GT(share(post, 0, H / 3, bluish), 0.6f);
    float want[3];
    ASSERT_TRUE(sea_colour(W / 8, H / 10, want));
    expect_rgb(raw.at(W / 8, H / 10), want, 3, "sea");
    // the island at the centre of the map is sand (shore colour, level and below 2.5 m),
    // looked at in front of the two bunkers, which a cleared world puts at the centre
    float c[3] = { 0, 0.5f, 300 };
    int x, y;
    ASSERT_TRUE(project(c, &x, &y));
    const unsigned char *s = raw.at(x, y);
    EXPECT_GT(s[0], s[2] + 40);
    EXPECT_GT(s[1], s[2] + 30);
    // upper rows: the biome's sky, between horizon and zenith colours
    const Biome *b = &BIOMES[0];
    const unsigned char *k = raw.at(W / 2, H - 2);
    for (int i = 0; i < 3; i++) {
        float lo = fminf(b->skyHorizonColor[i], b->skyTopColor[i]) * 255 - 3;
        float hi = fmaxf(b->skyHorizonColor[i], b->skyTopColor[i]) * 255 + 3;
        EXPECT_GE(k[i], lo);
        EXPECT_LE(k[i], hi);
    }
}

TEST_F(Pipeline, SkyDomeAndSunSitWhereTheyBelong)
{
    // looking north-east and up: a sky corner at 40 degrees and the sun
    view(5, 0, 800, 0, 8913.376f, 800 + 11884.502f, 5942.251f);
    Pixels raw = frame(0), post = frame(1);
    save_png(post, "sun");
    int x, y;
    float sun[3] = { 8913.376f, 800 + 11884.502f, 5942.251f };
    ASSERT_TRUE(project(sun, &x, &y));
    EXPECT_NEAR(x, W / 2, 1);
    EXPECT_NEAR(y, H / 2, 1);
    const float DISC[3] = { 1.0f, 0.98f, 0.88f };
    expect_rgb(raw.at(x, y), DISC, 2, "sun disc");
    // the glows add 0.1 + 0.22 of their red 600 m off the centre, 0.1 at 1500 m
    auto off = [&](float m) { return raw.at(x + (int)(W * 0.5f * projM[0] * m / 16000.0f), y); };
    int sky = off(3500)[0];
    EXPECT_NEAR(off(600)[0] - sky, 82, 8);
    EXPECT_NEAR(off(1500)[0] - sky, 26, 6);
    // a sky vertex at latitude 40, longitude 30: its colour exactly
    const Biome *b = &BIOMES[5];
    float phi = 40 * (float)M_PI / 180, lam = 30 * (float)M_PI / 180;
    float cv[3] = { 9000 * cosf(phi) * sinf(lam), 800 + 9000 * sinf(phi), 9000 * cosf(phi) * cosf(lam) };
    ASSERT_TRUE(project(cv, &x, &y));
    float t = sqrtf(sinf(phi)), want[3];
    for (int i = 0; i < 3; i++) want[i] = b->skyHorizonColor[i] + (b->skyTopColor[i] - b->skyHorizonColor[i]) * t;
    expect_rgb(raw.at(x, y), want, 3, "sky corner");
}

TEST_F(Pipeline, ContinentalBiomeShowsGreenCountry)
{
    view(5, -5200, 700, -5200, -1500, 0, -1500);
    Pixels post = frame(1), raw = frame(0);
    save_png(post, "continental");
    save_png(raw, "continental_raw");
    auto green = [](const unsigned char *c) { return c[1] > c[0] && c[1] > c[2]; };
    EXPECT_GT(share(raw, 0, H / 3, green), 0.6f);
    EXPECT_GT(share(post, 0, H / 3, green), 0.6f);
    // sky above the hills
    EXPECT_GT(share(raw, H - 40, H, bluish), 0.9f);
}

TEST_F(Pipeline, DesertHasNoSea)
{
    view(1, 0, 700, 3000, 0, 0, 0);
    Pixels post = frame(1), raw = frame(0);
    save_png(post, "desert");
    save_png(raw, "desert_raw");
    auto sand = [](const unsigned char *c) { return c[0] > c[1] && c[1] > c[2]; };
    EXPECT_GT(share(raw, 0, H / 2, sand), 0.97f);
    EXPECT_EQ(share(raw, 0, H / 3, bluish), 0.0f);
    // the same view on the island biome: the sea fills the same rows
    view(0, 0, 700, 3000, 0, 0, 0);
    EXPECT_GT(share(frame(0), 0, H / 3, bluish), 0.6f);
}

// The post program over a uniform grey picture: every pixel is graded and vignetted
// by its own distance from the centre.
static void expect_post_covers(const Pixels &p)
{
    int bad = 0;
    for (int y = 0; y < p.h; y += 3)
        for (int x = 0; x < p.w; x += 3) {
            float u[2] = { (x + 0.5f) / p.w - 0.5f, (y + 0.5f) / p.h - 0.5f };
            float r2 = u[0] * u[0] + u[1] * u[1];
            float xx = 1.06f * 0.5f;
            float c = fminf(fmaxf(xx * (2.51f * xx + 0.03f) / (xx * (2.43f * xx + 0.59f) + 0.14f), 0.0f), 1.0f);
            c = powf(c, 0.95f);
            float rgb[3] = { c * 1.03f, c, c * 0.97f };
            float l = rgb[0] * 0.299f + rgb[1] * 0.587f + rgb[2] * 0.114f;
            for (int i = 0; i < 3; i++) {
                float v = (l + (rgb[i] - l) * 1.12f) * (1.0f - 0.5f * r2);
                int want = (int)lroundf(fminf(fmaxf(v, 0.0f), 1.0f) * 255.0f);
                if (abs((int)p.at(x, y)[i] - want) > 2) bad++;
            }
        }
    EXPECT_EQ(bad, 0) << p.w << " x " << p.h;
}

TEST_F(Pipeline, PostPassCoversTheWholeWindowAfterAResize)
{
    struct { int w, h; } SIZES[] = { { 1280, 720 }, { 960, 540 }, { 1200, 780 }, { 1280, 720 } };
    for (auto &s : SIZES) {
        wait_size(s.w, s.h);
        ASSERT_EQ(W, s.w);
        ASSERT_EQ(H, s.h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, W, H);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        apply_biome_gl();
        post_pass();
        Pixels p = grab();
        glfwSwapBuffers(twin);
        expect_post_covers(p);
        if (s.w == 960) {
            view(3, 0, 700, 3000, 0, 0, 0);
            save_png(frame(1), "resized_960x540");
        }
    }
}

// The half-size bloom against the full-size box of 25 reads a pixel (the one-pass
// arithmetic of DIRECT_FS, the picture before the bloom went to half size), on the
// views of this suite: the island, the green country, the mountain rim, the desert
// and the sun over it. Per view the mean and the 99th percentile of the channel
// differences; the sun and the desert give the bloom plenty to do.
TEST_F(Pipeline, HalfSizeBloomKeepsThePictureOfTheFullSizeBox)
{
    GLuint direct = sh_link(DIRECT_VS, DIRECT_FS, "aP", NULL, NULL);
    ASSERT_NE(direct, 0u);
    int bloomed = 0;
    for (const SceneView &v : SCENE_VIEWS) {
        view(v.biome, v.e[0], v.e[1], v.e[2], v.t[0], v.t[1], v.t[2]);
        Pixels raw = frame(0);
        draw_frame();                       // today's picture: the half-size bloom
        Pixels half = grab();
        glfwSwapBuffers(twin);
        unsigned keep = pPost;
        pPost = 0;
        draw_frame();
        pPost = keep;
        gl_direct_post(direct);             // the full-size box
        Pixels full = grab();
        glfwSwapBuffers(twin);
        save_png(half, (std::string("bloom_half_") + v.name).c_str());

        ChannelDiff d = channel_diff(full.rgb, half.rgb, "bloom", v.name);
        EXPECT_LE(d.mean, 0.5) << v.name;     // measured: 0.04 to 0.16
        EXPECT_LE(d.p99, 3) << v.name;        // measured: 1 or 2
        for (size_t i = 0; i < raw.rgb.size(); i += 3) bloomed += raw.rgb[i] > 200;
    }
    glDeleteProgram(direct);
    EXPECT_GT(bloomed, 1000);               // the comparison did cover bright pixels
}

// The bloom's targets are half the window, rounded up, in a format every 3.3 driver
// renders to, and complete; a resize takes them along.
TEST_F(Pipeline, BloomTargetsAreHalfTheWindowInEightBits)
{
    for (int w : { 1280, 961 }) {
        wait_size(w, 541);
        for (int i = 0; i < 2; i++) {
            GLint fmt = 0, tw = 0, th = 0;
            glBindTexture(GL_TEXTURE_2D, blTex[i]);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &fmt);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
            glBindTexture(GL_TEXTURE_2D, 0);
            EXPECT_EQ(fmt, GL_RGBA8) << std::hex << fmt;
            EXPECT_EQ(tw, (W + 1) / 2);
            EXPECT_EQ(th, (H + 1) / 2);
            glBindFramebuffer(GL_FRAMEBUFFER, blFBO[i]);
            EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }
}

// The frame's base state as the pipeline sets it before the first drawer.
static void base_state(void) { frame_base_state(); }

// What a drawer may not leave changed behind it: the base state, unit 0 active, no
// program, vertex array, buffer or off-screen target bound, the matrix stacks as found.
static void expect_base_state(const char *who)
{
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << who;
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << who;
    EXPECT_TRUE(glIsEnabled(GL_FOG)) << who;
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << who;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << who;
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_TRUE(mask) << who;
    float col[4];
    glGetFloatv(GL_CURRENT_COLOR, col);
    for (int i = 0; i < 4; i++) EXPECT_EQ(col[i], 1.0f) << who << " colour " << i;
    GLint v = -1;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &v);
    EXPECT_EQ(v, GL_TEXTURE0) << who;
    struct { GLenum what; const char *name; } ZERO[] = {
        { GL_CURRENT_PROGRAM, "program" }, { GL_VERTEX_ARRAY_BINDING, "vertex array" },
        { GL_ARRAY_BUFFER_BINDING, "buffer" }, { GL_FRAMEBUFFER_BINDING, "framebuffer" },
        { GL_TEXTURE_BINDING_2D, "texture on unit 0" },
    };
    for (auto &z : ZERO) {
        glGetIntegerv(z.what, &v);
        EXPECT_EQ(v, 0) << who << " " << z.name;
    }
    for (int unit = 1; unit <= 2; unit++) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &v);
        glActiveTexture(GL_TEXTURE0);
        EXPECT_EQ(v, 0) << who << " texture on unit " << unit;
    }
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << who;
    float range[2] = { -1, -1 };
    glGetFloatv(GL_DEPTH_RANGE, range);
    EXPECT_EQ(range[0], 0.0f) << who;
    EXPECT_EQ(range[1], 1.0f) << who;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &v);
    EXPECT_EQ(v, 1) << who;
    float lw = 0;
    glGetFloatv(GL_LINE_WIDTH, &lw);
    EXPECT_EQ(lw, 1.0f) << who;
    const GLenum ARRAYS[] = { GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY };
    for (GLenum a : ARRAYS) EXPECT_FALSE(glIsEnabled(a)) << who << " client array " << a;
    glGetIntegerv(GL_MATRIX_MODE, &v);
    EXPECT_EQ(v, GL_MODELVIEW) << who;
}

// A few of everything the effect drawers draw, in front of the camera of the drawer test.
static void fill_effects(void)
{
    ordnance_clear();
    const float at[3] = { 0, 400, 1800 };
    for (int i = 0; i < 10; i++) {
        Particle *p = &parts[i];
        p->active = 1;
        p->kind = i % 6;                    // every kind and one unknown
        memcpy(p->pos, at, sizeof p->pos);
        p->pos[0] = i * 8.0f;
        p->size = 5;
        p->life = 1;
        p->maxLife = 2;
        p->color[0] = p->color[1] = p->color[2] = 0.7f;
        bullets[i].active = 1;
        bullets[i].owner = i % 3 == 0 ? OWNER_OWN : i % 3 == 1 ? OWNER_INERT : 4;
        memcpy(bullets[i].pos, p->pos, sizeof p->pos);
        bullets[i].vel[2] = -600;
    }
    for (int i = 0; i < 3; i++) {
        fires[i].active = 1;
        fires[i].life = 6;
        fires[i].pos[0] = 60.0f * i;
        fires[i].pos[2] = 1500;
        debris[i].active = 1;
        memcpy(debris[i].pos, at, sizeof at);
        debris[i].axis[1] = 1;
        debris[i].angle = i;
        debris[i].size = 2;
        debris[i].part = i;
        bombs[i].active = 1;
        bombs[i].kind = i % 2;
        memcpy(bombs[i].pos, at, sizeof at);
        bombs[i].vel[1] = -30.0f * i;
        rkts[i].active = aabs[i].active = 1;
        memcpy(rkts[i].pos, at, sizeof at);
        memcpy(aabs[i].pos, at, sizeof at);
        rkts[i].vel[2] = -200;
    }
    wing[0].alive = en[0].alive = 1;
    wing[0].aiState = en[0].aiState = 2;
    memcpy(wing[0].pos, at, sizeof at);
    memcpy(en[0].pos, at, sizeof at);
    raids[0].count = 40;
    raids[0].dir[0] = 1;
    memcpy(raids[0].pos, at, sizeof at);
    clouds[0].pos[1] = 900;
    clouds[0].pos[2] = 1000;
    clouds[0].size = 500;
    clouds[0].opacity = 0.5f;
    setClouds = 1;
}

TEST_F(Pipeline, DrawersPutTheBaseStateBack)
{
    view(0, 0, 700, 3000, 0, 0, 0);
    gtime = 1.0f;
    build_projection();
    struct { const char *name; void (*draw)(void); int noPrograms; } DRAWERS[] = {
        { "sky", draw_sky, 0 },         { "sun", draw_sun, 0 },
        { "terrain", draw_terrain, 0 }, { "terrain, immediate mode", draw_terrain, 1 },
        { "ocean", draw_ocean, 0 },     { "ocean, backdrop only", draw_ocean, 1 },
        { "shadow pass", shadow_pass, 0 }, { "post pass", post_pass, 0 },
        { "bomber streams", draw_raids, 0 }, { "wreckage", draw_debris, 0 },
        { "fire zones", draw_fires, 0 },     { "bombs", draw_bombs, 0 },
        { "ordnance models", draw_ordnance_models, 0 }, { "markers", draw_plane_markers, 0 },
        { "tracers", draw_bullets, 0 },      { "particles", draw_parts, 0 },
        { "clouds", draw_clouds, 0 },
    };
    fill_effects();
    for (auto &d : DRAWERS) {
        unsigned keep[2] = { pTerr, pWater };
        if (d.noPrograms) pTerr = pWater = 0;
        terrain_cache_invalidate();
        glViewport(0, 0, W, H);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projM);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(viewM);
        base_state();
        glGetError();
        d.draw();
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << d.name;
        expect_base_state(d.name);
        pTerr = keep[0]; pWater = keep[1];
    }
    glfwSwapBuffers(twin);
}

TEST_F(Pipeline, FailedProgramsFallBack)
{
    testing::internal::CaptureStdout();
    unsigned bad = sh_link(DIRECT_VS, "#version 130\nvoid main() { oops; }\n", "aP", NULL, NULL);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(bad, 0u);
    EXPECT_NE(out.find("shader err:"), std::string::npos);
    EXPECT_NE(out.find("link err:"), std::string::npos);

    view(0, 0, 700, 3000, 0, 0, 0);
    Pixels good = frame(0);
    unsigned keep[3] = { pTerr, pWater, pPost };
    pTerr = pWater = pPost = 0;             // as after failed links
    Pixels fb = frame(1);
    pTerr = keep[0]; pWater = keep[1]; pPost = keep[2];
    save_png(fb, "fallback");
    // the island still stands (immediate-mode terrain), the backdrop still is sea;
    // looked at in front of the two bunkers, which a cleared world puts at the centre
    float c[3] = { 0, 0.5f, 300 };
    int x, y;
    ASSERT_TRUE(project(c, &x, &y));
    const unsigned char *s = fb.at(x, y);
    EXPECT_GT(s[0], s[2] + 40);
    EXPECT_GT(s[0] + s[1] + s[2], 3 * 150);   // lit by the sun, not by ambient alone
    EXPECT_GT(share(fb, 0, H / 3, bluish), 0.6f);
    // no post pass: the sky is the raw dome
    for (int i = 0; i < 3; i++) EXPECT_NEAR(fb.at(W / 2, H - 2)[i], good.at(W / 2, H - 2)[i], 1);
}

TEST_F(Pipeline, PluginAbsentLineOnceAfterTheFirstFrame)
{
    frame(1);
    testing::internal::CaptureStdout();
    gfx_load();
    gfx_load();
    gfx_apply_frame();
    gfx_set_quality(3);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[gfx] lumora.dll absent, running vanilla\n");
    EXPECT_EQ(gfx_booted, 1);
    EXPECT_TRUE(gfxDll == NULL);
    EXPECT_EQ(gfxQuality, 2);
}

TEST_F(Pipeline, AircraftShadowFallsOnTheSea)
{
    snprintf(g_exeDir, sizeof g_exeDir, "%s/", KORVA_BIN_DIR);   // the generated model pack
    testing::internal::CaptureStdout();
    int sets = ensure_models();
    testing::internal::GetCapturedStdout();
    if (sets == 0) GTEST_SKIP() << "no models in " << g_exeDir;
    view(0, 0, 700, 3000, 0, 0, 0);
    gameState = 1;
    me.alive = 1;
    me.spec = 0;
    plane_parts_init(&me);
    me.pos[0] = 0; me.pos[1] = 100; me.pos[2] = 3000;
    me.yaw = me.pitch = me.roll = 0;
    // the shadow lies 100 m down the light direction: straight below it, the camera
    const float L[3] = { 0.48666424f, 0.81110704f, 0.32444283f };
    float s[3] = { -L[0] * 100 / L[1], 0, 3000 - L[2] * 100 / L[1] };
    view(0, s[0], 200, s[2] + 0.5f, s[0], 0, s[2]);
    gtime = 1.0f;
    Pixels raw = frame(0), post = frame(1);
    save_png(post, "shadow");
    int x, y;
    ASSERT_TRUE(project(s, &x, &y));
    // the 3 x 3 filter taps 7 m apart, wider than a fighter's shadow: it shows as faint
    // dots, each tap that hits the aircraft taking 0.7 / 9 of the sun light
    auto darkest = [&](const Pixels &p) {
        int d = 255;
        for (int dy = -30; dy <= 30; dy++)
            for (int dx = -30; dx <= 30; dx++) d = std::min(d, (int)p.at(x + dx, y + dy)[2]);
        return d;
    };
    int with = darkest(raw);
    me.alive = 0;                           // no caster: the map stays empty
    int without = darkest(frame(0));
    EXPECT_LE(with, without - 3) << "with the aircraft " << with << ", without " << without;
}

TEST_F(Pipeline, BiomeSetsFogAndClearColourAndTheMenuRestoresRowZero)
{
    for (int b : { 3, 1, 7 }) {
        apply_biome(b);
        float fog[4], clr[4];
        glGetFloatv(GL_FOG_COLOR, fog);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clr);
        for (int i = 0; i < 3; i++) {
            EXPECT_FLOAT_EQ(fog[i], BIOMES[b].fogColor[i]) << b;
            EXPECT_FLOAT_EQ(clr[i], BIOMES[b].fogColor[i]) << b;
        }
        EXPECT_EQ(fog[3], 1.0f);
        EXPECT_EQ(clr[3], 1.0f);
    }
    gameState = 1;
    exit_to_menu();
    EXPECT_EQ(biome, 0);
    EXPECT_EQ(tIX, 99999);
    float fog[4];
    glGetFloatv(GL_FOG_COLOR, fog);
    for (int i = 0; i < 3; i++) EXPECT_FLOAT_EQ(fog[i], BIOMES[0].fogColor[i]);
    // the frame clears to it: the open cap above 80 degrees shows the clear colour
    view(0, 0, 500, 0, 0, 1500, 1);
    Pixels raw = frame(0);
    float want[3] = { BIOMES[0].fogColor[0], BIOMES[0].fogColor[1], BIOMES[0].fogColor[2] };
    expect_rgb(raw.at(W / 2, H / 2), want, 2, "zenith");
}
