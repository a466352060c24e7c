// Clouds and effects drawn alone into an off-screen target of our own window, over a
// black background without fog, and read back: the cloud fade, smoke swelling, flames
// flickering out of step, tracer colours, the dark quads of ordnance without a model,
// bombs along their paths, markers and bomber streams. Pictures go to $KORVA_OUT.
#include <gtest/gtest.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "render/render.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "assets/assets.h"
#include "gl_harness.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <math.h>
#include <string.h>
#include <string>
#include <vector>

static const int FW = 320, FH = 240;
static const float BLACK[3] = { 0, 0, 0 };

static GLFWwindow *testWin;
static GLuint fbo;
static float tProj[16], tView[16];

// The bounding box of the pixels that differ from black by more than tol.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, n = 0;
    int w() const { return n ? x1 - x0 + 1 : 0; }
    int h() const { return n ? y1 - y0 + 1 : 0; }
};

struct EffectsGl : ::testing::Test {
    static void SetUpTestSuite()
    {
        setenv("LP_NUM_THREADS", "2", 0);
        testWin = gl_window(64, 64, "render_effects_gl_test", 0, 0);
        ASSERT_TRUE(testWin != NULL);
        ASSERT_EQ(gl_target(FW, FH, &fbo), (GLenum)GL_FRAMEBUFFER_COMPLETE);
        build_cloud_tex();
    }
    static void TearDownTestSuite()
    {
        glfwDestroyWindow(testWin);
        glfwTerminate();
    }
    void SetUp() override
    {
        game_reset();
        memset(clouds, 0, sizeof clouds);
        setClouds = 1;
        gtime = 0;
        aabModel.built = 0;
        rktModel.built = 0;
        base_state();
        look(0, 0, 0, 0, 0, -1);
        glGetError();
    }
    void TearDown() override { EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR); }

    // the frame's base state with the sun, fog on but without effect
    static void base_state()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, FW, FH);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        gl_sun_lights();
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_EXP2);
        glFogf(GL_FOG_DENSITY, 0.0f);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
    }

    static void look(float ex, float ey, float ez, float tx, float ty, float tz, float fovDeg = 60)
    {
        float e[3] = { ex, ey, ez }, t[3] = { tx, ty, tz }, fw[3], rt[3], up[3];
        gl_look(e, t, fovDeg, (float)FW / FH, tProj, tView, fw, rt, up);
        gl_camera(tProj, tView, e, fw, rt, up, BLACK);
    }

    static std::vector<unsigned char> grab() { return gl_read(FW, FH, 4); }

    static void save(const std::vector<unsigned char> &px, const char *name)
    {
        gl_save_png(std::string("render_effects_gl_test_") + name + ".png", px, FW, FH, 4, true);
    }

    static const unsigned char *px_at(const std::vector<unsigned char> &px, int x, int y)
    {
        return &px[(size_t)(y * FW + x) * 4];
    }

    static Box lit(const std::vector<unsigned char> &px, int tol = 3)
    {
        Box b;
        for (int y = 0; y < FH; y++)
            for (int x = 0; x < FW; x++)
                if (gl_off(px_at(px, x, y), 0, 0, 0) > tol) {
                    b.x0 = std::min(b.x0, x); b.x1 = std::max(b.x1, x);
                    b.y0 = std::min(b.y0, y); b.y1 = std::max(b.y1, y);
                    b.n++;
                }
        return b;
    }

    // the pixel of a world point
    static const unsigned char *at(const std::vector<unsigned char> &px, const float w[3])
    {
        int ix, iy;
        if (!gl_project(tProj, tView, w, FW, FH, &ix, &iy)) return NULL;
        return px_at(px, ix, iy);
    }
};

// ---- clouds --------------------------------------------------------------------------

TEST_F(EffectsGl, CloudIsOpaqueWithin5200MetresAndGoneAt5995)
{
    // a cloud far off looks like a near one of its opacity times the fade: the same
    // size on screen, the same texels
    struct { float d, fade; } CASES[] = { { 5200, 1 }, { 5600, 0.5f }, { 5800, 0.25f }, { 5990, 0.0125f },
                                          { 5995, 0 }, { 6500, 0 } };
    for (auto &c : CASES) {
        std::vector<unsigned char> px[2];
        for (int k = 0; k < 2; k++) {
            float d = k == 0 ? c.d : 1000.0f;
            look(0, 0, 0, 0, 0, -1);
            clouds[0].pos[2] = -d;
            clouds[0].size = d * 0.3f;
            clouds[0].opacity = k == 0 ? 0.6f : 0.6f * c.fade;
            if (k == 1 && c.fade == 0) clouds[0].opacity = 0;
            draw_clouds();
            px[k] = grab();
        }
        if (c.d == 5200) save(px[0], "cloud_5200");
        if (c.fade == 0) { EXPECT_EQ(lit(px[0], 0).n, 0) << c.d; continue; }
        EXPECT_GT(lit(px[0], 0).n, 1000) << c.d;
        int worst = 0;
        for (size_t i = 0; i < px[0].size(); i++) worst = std::max(worst, abs(px[0][i] - px[1][i]));
        EXPECT_LE(worst, 2) << c.d;
    }
}

TEST_F(EffectsGl, CloudSwitchHidesTheLayerAndLeavesItWhereItIs)
{
    clouds[0].pos[2] = -1000;
    clouds[0].size = 300;
    clouds[0].opacity = 0.6f;
    Cloud keep[NUM_CLOUDS];
    memcpy(keep, clouds, sizeof keep);
    setClouds = 0;
    draw_clouds();
    EXPECT_EQ(lit(grab(), 0).n, 0);
    EXPECT_EQ(memcmp(keep, clouds, sizeof keep), 0);
    setClouds = 1;
    draw_clouds();
    EXPECT_GT(lit(grab()).n, 1000);
}

// Seen through thick coloured fog, puffs ahead and well off to the side (where the
// depth along the view is shorter than the distance) show the fog as the fixed
// pipeline mixes it into each fragment.
TEST_F(EffectsGl, CloudsInThickFogShowItAsTheFixedPipelineMixesIt)
{
    static const float FOG[4] = { 0.9f, 0.4f, 0.2f, 1.0f };
    const float at[3][3] = { { 0, 0, -3000 }, { 1500, 300, -2500 }, { -900, -200, -1200 } };
    for (int i = 0; i < 3; i++) {
        for (int k = 0; k < 3; k++) clouds[i].pos[k] = at[i][k];
        clouds[i].size = 500.0f - 100.0f * i;
        clouds[i].opacity = 0.6f;
    }
    std::vector<unsigned char> px[2];
    for (int k = 0; k < 2; k++) {
        look(0, 0, 0, 0, 0, -1);
        glFogfv(GL_FOG_COLOR, FOG);
        glFogf(GL_FOG_DENSITY, 3e-4f);
        renderPlain = k;
        draw_clouds();
        renderPlain = 0;
        px[k] = grab();
        EXPECT_TRUE(glIsEnabled(GL_FOG));
    }
    save(px[0], "clouds_in_thick_fog");
    Box b = lit(px[0]);
    EXPECT_GT(b.n, 3000);
    int worst = 0, redder = 0;
    for (size_t i = 0; i < px[0].size(); i += 4) {
        for (int c = 0; c < 3; c++) worst = std::max(worst, abs(px[0][i + c] - px[1][i + c]));
        redder += px[0][i] > px[0][i + 1] + 20;
    }
    EXPECT_LE(worst, 1);
    EXPECT_GT(redder, 300);                 // the fog's colour shows
}

// Fire zones (flames and scorched ground), markers and a bomber stream in thick
// coloured fog, ahead and off to the side: the fog shows, as the fixed pipeline
// mixes it into each fragment.
TEST_F(EffectsGl, BillboardsInThickFogShowItAsTheFixedPipelineMixesIt)
{
    static const float FOG[4] = { 0.2f, 0.5f, 0.9f, 1.0f };
    struct Case {
        const char *name;
        float density, fov, eye[3], target[3];
        void (*fill)(void);
        void (*draw)(void);
    } CASES[] = {
        { "fires", 3e-3f, 60, { 0, 40, 250 }, { 0, 10, 0 },
          [] {
              const float at[3][2] = { { -60, 0 }, { 90, -150 }, { 20, 120 } };
              for (int i = 0; i < 3; i++) {
                  fires[i].active = 1;
                  fires[i].life = 8;
                  fires[i].pos[0] = at[i][0];
                  fires[i].pos[2] = at[i][1];
              }
          }, draw_fires },
        { "markers", 1e-2f, 20, { 0, 0, 0 }, { 0, 0, -1 },
          [] {
              const float at[3][2] = { { 0, -40 }, { 12, -90 }, { -8, -60 } };
              for (int i = 0; i < 3; i++) {
                  Plane *p = i == 1 ? &en[i] : &wing[i];
                  p->alive = 1;
                  p->aiState = 2;
                  p->pos[0] = at[i][0];
                  p->pos[2] = at[i][1];
              }
          }, draw_plane_markers },
        { "stream", 4e-4f, 8, { 0, 0, 0 }, { 0, 0, -1 },
          [] {
              raids[0].side = 1;
              raids[0].count = 36;
              raids[0].dir[0] = 1;
              raids[0].pos[0] = 100;
              raids[0].pos[1] = -20;
              raids[0].pos[2] = -1800;
          }, draw_raids },
    };
    for (const Case &c : CASES) {
        game_reset();
        c.fill();
        std::vector<unsigned char> px[3];
        for (int k = 0; k < 3; k++) {
            look(c.eye[0], c.eye[1], c.eye[2], c.target[0], c.target[1], c.target[2], c.fov);
            glFogfv(GL_FOG_COLOR, FOG);
            glFogf(GL_FOG_DENSITY, k < 2 ? c.density : 0.0f);
            renderPlain = k == 1;
            c.draw();
            renderPlain = 0;
            px[k] = grab();
            EXPECT_TRUE(glIsEnabled(GL_FOG)) << c.name;
        }
        save(px[0], (std::string(c.name) + "_in_thick_fog").c_str());
        EXPECT_GT(lit(px[2]).n, 100) << c.name;
        int worst = 0, fogged = 0;
        for (size_t i = 0; i < px[0].size(); i += 4) {
            for (int ch = 0; ch < 3; ch++) worst = std::max(worst, abs(px[0][i + ch] - px[1][i + ch]));
            fogged += abs(px[0][i + 2] - px[2][i + 2]) > 10;
        }
        EXPECT_LE(worst, 1) << c.name;
        EXPECT_GT(fogged, 50) << c.name;    // the fog's colour shows
    }
}

// ---- particles ----------------------------------------------------------------------

TEST_F(EffectsGl, ParticleSizeFollowsItsFade)
{
    struct { int kind; float f, want; } CASES[] = {
        { PK_SMOKE, 1.0f, 1.0f }, { PK_SMOKE, 0.0f, 3.5f }, { PK_SMOKE, 0.5f, 2.25f },
        { PK_FLAME, 1.0f, 0.6f }, { PK_FLAME, 0.0f, 1.8f },
        { PK_SPARK, 1.0f, 1.0f }, { PK_SPARK, 0.25f, 0.25f }, { PK_SPRAY, 0.5f, 0.5f },
        { PK_RING, 0.3f, 1.0f },
    };
    for (auto &c : CASES) EXPECT_NEAR(part_draw_size(c.kind, 2.0f, c.f), 2.0f * c.want, 1e-5f) << c.kind << " " << c.f;
}

TEST_F(EffectsGl, SmokeSwellsAndFadesAsItAges)
{
    // a fresh puff and one at half its life: 2.25 times as wide and half as opaque
    struct { float life; } AGES[] = { { 4.0f }, { 2.0f }, { 0.0001f } };
    Box box[3];
    int centre[3];
    for (int k = 0; k < 3; k++) {
        look(0, 0, 0, 0, 0, -1);
        ordnance_clear();
        Particle *p = &parts[0];
        p->active = 1;
        p->kind = PK_SMOKE;
        p->pos[2] = -100;
        p->size = 4;
        p->life = AGES[k].life;
        p->maxLife = 4;
        p->color[0] = p->color[1] = p->color[2] = 1.0f;
        draw_parts();
        std::vector<unsigned char> px = grab();
        box[k] = lit(px, 0);
        centre[k] = px_at(px, FW / 2, FH / 2)[0];
    }
    EXPECT_NEAR(box[1].w(), 2.25f * box[0].w(), 3);
    EXPECT_NEAR(centre[0], 0.4f * 255, 2);
    EXPECT_NEAR(centre[1], 0.2f * 255, 2);
    EXPECT_EQ(box[2].n, 0) << "a puff at the end of its life is transparent";
}

TEST_F(EffectsGl, ParticlePassesBlendByKind)
{
    // over a grey card: smoke mixes, flame and sparks add, unknown kinds are not drawn
    struct { int kind; float expect; } CASES[] = {
        { PK_SMOKE, 0.5f * 0.6f + 0.4f * 0.2f }, { PK_FLAME, 0.5f + 0.2f },
        { PK_SPARK, 0.5f + 0.2f }, { PK_SPRAY, 0.5f + 0.2f }, { 7, 0.5f },
    };
    for (auto &c : CASES) {
        look(0, 0, 0, 0, 0, -1);
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ordnance_clear();
        Particle *p = &parts[3];
        p->active = 1;
        p->kind = c.kind;
        p->pos[2] = -50;
        p->size = 3;
        p->life = p->maxLife = 2;
        p->color[0] = p->color[1] = p->color[2] = 0.2f;
        draw_parts();
        std::vector<unsigned char> px = grab();
        EXPECT_NEAR(px_at(px, FW / 2, FH / 2)[0], c.expect * 255, 2) << c.kind;
    }
}

// Particles are one soft round sprite: full in the middle, half-lit halfway out, dark
// at the square's corners and edges (a gun flash reads as light, not as a box).
TEST_F(EffectsGl, ParticlesAreSoftRoundSprites)
{
    EXPECT_FLOAT_EQ(soft_alpha(0), 1.0f);
    EXPECT_FLOAT_EQ(soft_alpha(SOFT_CORE), 1.0f);
    EXPECT_NEAR(soft_alpha(0.7f), 0.5f, 1e-6f);
    EXPECT_EQ(soft_alpha(1.0f), 0.0f);
    for (int kind : { PK_FLAME, PK_SMOKE }) {
        look(0, 0, 0, 0, 0, -1);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ordnance_clear();
        Particle *p = &parts[0];
        p->active = 1;
        p->kind = kind;
        p->pos[2] = -60;
        p->size = 10;
        p->life = p->maxLife = 1;
        p->color[0] = p->color[1] = p->color[2] = 1.0f;
        draw_parts();
        std::vector<unsigned char> px = grab();
        save(px, kind == PK_FLAME ? "soft_flame" : "soft_smoke");
        float s = part_draw_size(kind, 10, 1), a = kind == PK_SMOKE ? 0.4f : 1.0f;
        const float c[3] = { 0, 0, -60 }, half[3] = { 0.7f * s, 0, -60 };
        const float edge[3] = { 0.97f * s, 0, -60 }, corner[3] = { 0.9f * s, 0.9f * s, -60 };
        EXPECT_NEAR(at(px, c)[0], a * 255, 3) << kind;
        EXPECT_NEAR(at(px, half)[0], a * soft_alpha(0.7f) * 255, 14) << kind << ": soft, not flat";
        EXPECT_LT(at(px, edge)[0], 12) << kind << ": round, no square edge";
        EXPECT_LT(at(px, corner)[0], 3) << kind << ": no corners";
    }
    glClearColor(0, 0, 0, 1);
}

TEST_F(EffectsGl, WaterRingLiesFlatAtItsHeight)
{
    look(0, 40, 0, 0, 0, -0.001f);          // looking straight down
    Particle *p = &parts[0];
    p->active = 1;
    p->kind = PK_RING;
    p->pos[0] = 0; p->pos[1] = 0; p->pos[2] = 0;
    p->size = 5;
    p->life = p->maxLife = 1;
    draw_parts();
    std::vector<unsigned char> px = grab();
    Box b = lit(px, 0);
    EXPECT_NEAR(b.w(), b.h(), 2) << "a square seen from above";
    const unsigned char *c = px_at(px, FW / 2, FH / 2);
    EXPECT_NEAR(c[0], 0.95f * 0.55f * 255, 2);
    EXPECT_NEAR(c[2], 1.0f * 0.55f * 255, 2);
}

// ---- fires --------------------------------------------------------------------------

TEST_F(EffectsGl, FireZonesFlickerOutOfStep)
{
    EXPECT_NEAR(fire_flicker(0, 0), 0.8f, 1e-6f);
    EXPECT_NEAR(fire_flicker(1, 0), 0.8f + 0.25f * sinf(2.1f), 1e-6f);
    for (float t = 0; t < 1; t += 0.07f)
        EXPECT_NEAR(fire_flicker(1, t), fire_flicker(0, t + 2.1f / 13.0f), 1e-5f) << t;

    // two zones side by side at the same moment: zone 1's flames are wider
    look(0, 15, 250, 0, 15, 0);
    for (int i = 0; i < 2; i++) {
        fires[i].active = 1;
        fires[i].life = 10;
        fires[i].pos[0] = i == 0 ? -60.0f : 60.0f;
    }
    gtime = 0;
    draw_fires();
    std::vector<unsigned char> px = grab();
    save(px, "fires");
    Box left, right;
    for (int y = 0; y < FH; y++)
        for (int x = 0; x < FW; x++)
            if (px_at(px, x, y)[0] > 40) {
                Box &b = x < FW / 2 ? left : right;
                b.x0 = std::min(b.x0, x); b.x1 = std::max(b.x1, x); b.n++;
            }
    float ratio = (float)right.w() / (float)left.w();
    EXPECT_NEAR(ratio, fire_flicker(1, 0) / fire_flicker(0, 0), 0.08f);
}

TEST_F(EffectsGl, FireZoneScorchesTheGroundAndFadesWithItsLife)
{
    look(0, 200, 0.001f, 0, 0, 0);          // from above: the scorch disc round the flames
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    fires[4].active = 1;
    fires[4].life = 5;                      // half faded
    draw_fires();
    std::vector<unsigned char> px = grab();
    // 25 m from the centre across the flames' height: outside them, inside the disc
    float w[3] = { 0, 0, 25 };
    const unsigned char *p = at(px, w);
    ASSERT_TRUE(p);
    float a = 0.55f * 0.5f;
    EXPECT_NEAR(p[0], (0.5f * (1 - a) + 0.06f * a) * 255, 2);
    float out[3] = { 0, 0, 33 };
    p = at(px, out);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p[0], 128, 1);
}

// ---- tracers and ordnance without a model ---------------------------------------------

TEST_F(EffectsGl, TracerColourTellsTheShooter)
{
    struct { int owner; float r, g, b; } CASES[] = {
        { OWNER_OWN, 1.0f, 0.85f, 0.4f }, { OWNER_INERT, 0.45f, 0.8f, 1.0f }, { 3, 1.0f, 0.35f, 0.2f },
        { OWNER_SHIP + 2, 1.0f, 0.35f, 0.2f },
    };
    for (auto &c : CASES) {
        look(0, 0, 0, 0, 0, -1);
        ordnance_clear();
        Bullet *b = &bullets[7];
        b->active = 1;
        b->owner = c.owner;
        b->pos[0] = 2; b->pos[2] = -40;
        b->vel[0] = -400;                   // 4.8 m of path across the view
        draw_bullets();
        std::vector<unsigned char> px = grab();
        float mid[3] = { 2 + 0.006f * 400, 0, -40 };
        const unsigned char *p = at(px, mid);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p[0], c.r * 255, 2) << c.owner;
        EXPECT_NEAR(p[1], c.g * 255, 2) << c.owner;
        EXPECT_NEAR(p[2], c.b * 255, 2) << c.owner;
        Box box = lit(px, 0);
        EXPECT_GE(box.h(), 2) << "line width 2.2";
    }
}

TEST_F(EffectsGl, OrdnanceWithoutAModelIsADarkQuad)
{
    // rockets 0.4 x 1.8 m, air-burst bombs 0.5 x 1.4 m, dark against a light sky;
    // with a model built, no quad
    struct { int rocket, built; float w, h; } CASES[] = {
        { 1, 0, 0.4f, 1.8f }, { 0, 0, 0.5f, 1.4f }, { 1, 1, 0, 0 }, { 0, 1, 0, 0 },
    };
    for (auto &c : CASES) {
        look(0, 0, 0, 0, 0, -1, 10);
        glClearColor(0.6f, 0.7f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ordnance_clear();
        float *pos = c.rocket ? rkts[2].pos : aabs[5].pos;
        if (c.rocket) rkts[2].active = 1; else aabs[5].active = 1;
        pos[2] = -20;
        rktModel.built = aabModel.built = c.built;
        draw_bullets();
        std::vector<unsigned char> px = grab();
        int dark = 0, x0 = FW, x1 = -1, y0 = FH, y1 = -1;
        for (int y = 0; y < FH; y++)
            for (int x = 0; x < FW; x++)
                if (gl_off(px_at(px, x, y), 26, 26, 26) <= 6) {
                    dark++;
                    x0 = std::min(x0, x); x1 = std::max(x1, x); y0 = std::min(y0, y); y1 = std::max(y1, y);
                }
        if (!c.built) {
            ASSERT_GT(dark, 0) << c.rocket;
            EXPECT_NEAR((float)(y1 - y0 + 1) / (x1 - x0 + 1), c.h / c.w, 0.3f) << c.rocket;
        } else {
            EXPECT_EQ(dark, 0) << c.rocket;
        }
    }
}

// ---- bombs and ordnance models ----------------------------------------------------------

TEST_F(EffectsGl, BombHeadingFollowsItsPath)
{
    struct { float v[3], yaw, pitch; } CASES[] = {
        { { 0, -1, 0 }, 0, -90 },       { { 0.6f, 0, 0.6f }, 0, -90 },  // 1 m/s or less: down
        { { 0, -50, 0 }, 0, -90 },      { { 0, 0, 80 }, 0, 0 },
        { { 80, 0, 0 }, 90, 0 },        { { 0, 0, -80 }, 180, 0 },
        { { 0, 60, 60 }, 0, 45 },
    };
    for (auto &c : CASES) {
        float yaw, pitch;
        bomb_heading(c.v, &yaw, &pitch);
        EXPECT_NEAR(yaw, c.yaw, 1e-3f) << c.v[0] << " " << c.v[1] << " " << c.v[2];
        EXPECT_NEAR(pitch, c.pitch, 1e-3f) << c.v[0] << " " << c.v[1] << " " << c.v[2];
    }
}

TEST_F(EffectsGl, SlowBombHangsNoseDownWithItsFinsBelow)
{
    // seen from the side: taller than wide, and the fins (the +z end) at the bottom
    look(0, 0, 12, 0, 0, 0, 20);
    bombs[0].active = 1;
    bombs[0].kind = 0;
    bombs[0].vel[0] = 0.5f;
    draw_bombs();
    std::vector<unsigned char> px = grab();
    save(px, "slow_bomb");
    Box b = lit(px);
    ASSERT_GT(b.n, 0);
    EXPECT_GT(b.h(), 2 * b.w());
    auto row_width = [&](int y) {
        int n = 0;
        for (int x = 0; x < FW; x++) n += gl_off(px_at(px, x, y), 0, 0, 0) > 3;
        return n;
    };
    int bottom = row_width(b.y0 + b.h() / 8), top = row_width(b.y1 - b.h() / 8);
    EXPECT_GT(bottom, top + 4);

    // a fast bomb flying along x lies along x
    ordnance_clear();
    look(0, 0, 12, 0, 0, 0, 20);
    bombs[1].active = 1;
    bombs[1].kind = 1;
    bombs[1].vel[0] = 90;
    draw_bombs();
    b = lit(grab());
    EXPECT_GT(b.w(), 2 * b.h());
}

TEST_F(EffectsGl, OrdnanceModelLiesAlongItsFlight)
{
    // the model's x axis, turned by 90 degrees about +y, goes along the flight
    const float S = sqrtf(0.5f);
    struct { float v[3], d[3]; } CASES[] = {
        { { 0, 0, -200 }, { 0, 0, -1 } },   { { 200, 0, 0 }, { 1, 0, 0 } },
        { { 100, 0, -100 }, { S, 0, -S } }, { { -100, 100, 0 }, { -S, S, 0 } },
        { { 0, -30, 0 }, { 0, -1, 0 } },    { { 0, 0, 0 }, { 0, 1, 0 } },
    };
    for (auto &c : CASES) {
        float m[16];
        float pos[3] = { 5, 6, 7 };
        ordnance_matrix(pos, c.v, m);
        // Ry(90) takes model +x to local -z; the frame takes -z to minus its third column
        for (int i = 0; i < 3; i++) EXPECT_NEAR(-m[8 + i], c.d[i], 1e-5f) << c.v[0] << " " << c.v[1] << " " << c.v[2];
        for (int i = 0; i < 3; i++) EXPECT_EQ(m[12 + i], pos[i]);
        // a proper frame: unit columns at right angles, right-handed
        float *R = m, *U = m + 4, *B = m + 8;
        EXPECT_NEAR(R[0] * U[0] + R[1] * U[1] + R[2] * U[2], 0, 1e-5f);
        EXPECT_NEAR(R[1] * U[2] - R[2] * U[1], B[0], 1e-5f);
    }
}

// ---- wreckage -----------------------------------------------------------------------

TEST_F(EffectsGl, WreckageTumblesAboutItsAxis)
{
    // flat seen from above; turned a quarter about x it shows its 0.1 m edge only
    look(0, 30, 0.001f, 0, 0, 0, 30);
    debris[0].active = 1;
    debris[0].size = 3;
    debris[0].axis[0] = 1;
    debris[0].part = PART_ENGINE;
    draw_debris();
    Box flat = lit(grab());
    EXPECT_NEAR((float)flat.w() / flat.h(), 1.0f / 0.6f, 0.2f);
    look(0, 30, 0.001f, 0, 0, 0, 30);
    debris[0].angle = (float)M_PI / 2;
    draw_debris();
    Box edge = lit(grab());
    EXPECT_LT(edge.n, flat.n / 4);
}

// ---- markers and bomber streams ----------------------------------------------------------

TEST_F(EffectsGl, OnlyAirborneAiAircraftCarryMarkers)
{
    struct { int own, state, drawn; float r, g, b; } CASES[] = {
        { 1, 2, 1, 0.2f, 0.6f, 1.0f }, { 0, 3, 1, 1.0f, 0.2f, 0.2f }, { 1, 1, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 },
    };
    for (auto &c : CASES) {
        game_reset();
        look(0, 0, 0, 0, 0, -1);
        Plane *p = c.own ? &wing[10] : &en[20];
        p->alive = 1;
        p->aiState = c.state;
        p->pos[2] = -60;
        p->pos[1] = -2.5f;                  // the marker 2.5 m up lands in the middle
        draw_plane_markers();
        std::vector<unsigned char> px = grab();
        if (!c.drawn) { EXPECT_EQ(lit(px, 0).n, 0); continue; }
        const unsigned char *q = px_at(px, FW / 2, FH / 2);
        EXPECT_NEAR(q[0], 0.8f * c.r * 255, 2);
        EXPECT_NEAR(q[1], 0.8f * c.g * 255, 2);
        EXPECT_NEAR(q[2], 0.8f * c.b * 255, 2);
    }
}

TEST_F(EffectsGl, BomberStreamFlysInRowsOfTwelve)
{
    // heading straight up there is no side vector: only the rows and steps remain
    Raid r = {};
    r.dir[1] = 1;
    r.count = 59;
    int rows[5] = { 0 };
    for (int k = 0; k < r.count; k++) {
        float p[3];
        raid_slot(&r, k, p);
        EXPECT_EQ(p[0], 0.0f);
        int row = (int)lroundf(p[2] / 60.0f + 1.5f);
        ASSERT_TRUE(row >= 0 && row < 5) << k;
        EXPECT_EQ(row, k / 12) << k;
        rows[row]++;
    }
    EXPECT_EQ(rows[4], 11);
    float p48[3];
    raid_slot(&r, 48, p48);
    EXPECT_NEAR(p48[2], 150.0f, 1e-4f);

    // flying east the stream spreads along +z (east x up), staggered along x
    r.dir[0] = 1; r.dir[1] = 0;
    float a[3], b[3];
    raid_slot(&r, 0, a);
    raid_slot(&r, 1, b);
    EXPECT_NEAR(b[2] - a[2], 45.0f, 1e-4f);
    EXPECT_NEAR(b[0] - a[0], 30.0f, 1e-4f);
    EXPECT_NEAR(b[1] - a[1], 18.0f, 1e-4f);
}

TEST_F(EffectsGl, BomberStreamFadesOutBy9000Metres)
{
    struct { float d; int drawn; } CASES[] = { { 1500, 1 }, { 8000, 1 }, { 9300, 0 } };
    int shade[2] = { 0 };
    for (auto &c : CASES) {
        look(0, 0, 0, 0, 0, -1, 5);
        raids[0].side = 0;
        raids[0].count = 1;
        raids[0].dir[0] = 1;
        // aircraft 0 sits 247.5 m across and 90 m back: put it on the axis of view
        raids[0].pos[0] = 0;
        raids[0].pos[2] = -c.d + 247.5f + 90.0f;
        draw_raids();
        std::vector<unsigned char> px = grab();
        if (!c.drawn) { EXPECT_EQ(lit(px, 0).n, 0) << c.d; continue; }
        float slot[3];
        raid_slot(&raids[0], 0, slot);
        float d = sqrtf(slot[0] * slot[0] + slot[1] * slot[1] + slot[2] * slot[2]);
        const unsigned char *q = at(px, slot);
        ASSERT_TRUE(q);
        EXPECT_NEAR(q[2], 0.6f * 0.8f * (1 - d / 9000) * 255, 2) << c.d;
        shade[c.d > 5000] = q[2];
    }
    EXPECT_GT(shade[0], shade[1]);
}
