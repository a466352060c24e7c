// The frame pipeline leaves out work that cannot show: the sky under the sea's
// backdrop, the backdrop under the sea grid, terrain under the water, the shadow
// filter far from any caster, casters whose shadow falls out of view, and the parts
// of the shadow map no caster wrote, and the colour clear where the sky, the backdrop
// and the sea cover every pixel. Each view of campaign 1 here is drawn that way
// and again with renderPlain (everything drawn whole, the terrain in the rows it is
// built in), and the two pictures must agree. The aircraft move between frames, so
// the shadow map's partial clearing is tried too. The pictures go to $KORVA_OUT.
#include <gtest/gtest.h>
#include "render/render_gl.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "assets/assets_gl.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "gl_harness.h"
#include "gl_scene.h"
#include <math.h>
#include <string.h>
#include <string>
#include <vector>

static GLFWwindow *pwin;
static int haveModels;

struct Plain : ::testing::Test {
    static void SetUpTestSuite()
    {
        setenv("LP_NUM_THREADS", "2", 0);
        pwin = gl_window(1280, 720, "render_plain_gl_test", 4);
        ASSERT_TRUE(pwin != NULL);
        glfwSwapInterval(0);
        glfwGetFramebufferSize(pwin, &W, &H);
        init_gl();
        wing_textures_init();
        snprintf(g_exeDir, sizeof g_exeDir, "%s/", KORVA_BIN_DIR);   // the generated model pack
        testing::internal::CaptureStdout();
        haveModels = ensure_models() > 0;
        testing::internal::GetCapturedStdout();
    }
    void SetUp() override
    {
        ASSERT_TRUE(pwin != NULL);
        world_clear();
        lvl_load();
        setup_campaign(1);
        app_init_world();
        apply_biome(0);
        terrain_cache_invalidate();
        ordnance_clear();
        drawOverlay = 0;
        renderPlain = 0;
        gameState = 1;
        viewMode = 0;
        gtime = 5.0f;
        fovBase = 66;
        // the player and twenty fighters over airfield 0, casting shadows on it
        const float cx = afs[0].x, cz = afs[0].z;
        me.alive = 1;
        me.spec = 0;
        plane_parts_init(&me);
        me.pos[0] = cx + 40; me.pos[1] = 150; me.pos[2] = cz + 300;
        me.yaw = me.pitch = me.roll = 0;
        me.speed = 0;
        for (int i = 0; i < 20; i++) {
            Plane *p = i % 2 ? &en[MAX_AI - 1 - i] : &wing[MAX_AI - 1 - i];
            p->alive = 1;
            p->aiState = 3;
            p->pos[0] = cx + 180.0f * (float)(i % 5) - 360.0f;
            p->pos[1] = 80.0f + 40.0f * (float)(i % 3);
            p->pos[2] = cz - 250.0f * (float)(i / 5);
            p->yaw = 0.7f * (float)i;
        }
    }
    void TearDown() override { renderPlain = 0; drawOverlay = 1; }
};

// every aircraft 40 m further east, so the next shadow pass has other texels to clear
static void move_aircraft(void)
{
    me.pos[0] += 40.0f;
    for (int i = 0; i < MAX_AI; i++) {
        if (en[i].alive) en[i].pos[0] += 40.0f;
        if (wing[i].alive) wing[i].pos[0] += 40.0f;
    }
}

// The camera at eye looking at target, turned by roll degrees about its view axis.
static void look(const float eye[3], const float target[3], float rollDeg)
{
    scene_view(eye, target);
    if (rollDeg != 0.0f) {
        float a = rollDeg * (float)M_PI / 180.0f, r[16] = { 0 }, v[16];
        r[0] = cosf(a); r[1] = sinf(a); r[4] = -sinf(a); r[5] = cosf(a);
        r[10] = r[15] = 1.0f;
        m_mul(v, r, viewM);
        memcpy(viewM, v, sizeof v);
    }
}

// channels that differ by more than tol between two pictures
static int channels_off(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, int tol)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += abs((int)a[i] - (int)b[i]) > tol;
    return n;
}

TEST_F(Plain, EveryViewMatchesTheFrameDrawnWhole)
{
    if (!haveModels) GTEST_SKIP() << "no models in " << g_exeDir;
    const float ax = afs[0].x, az = afs[0].z;
    struct View {
        const char *name;
        int biome;
        float eye[3], target[3], roll;
    } VIEWS[] = {
        { "over_the_airfield",     0, { ax + 40, 180, az + 600 },  { ax + 40, 60, az - 900 }, 0 },
        { "low_over_the_sea",      0, { 6000, 60, 9000 },          { 6000, 55, 7000 },        0 },
        { "high_and_rolled",       0, { ax, 3000, az + 3000 },     { ax - 2000, 2000, az - 6000 }, 35 },
        { "straight_down",         0, { ax, 900, az },             { ax, 0, az + 1 },         0 },
        { "just_above_the_water",  0, { 6000, 3, 9000 },           { 6000, 2, 7000 },         0 },
        { "at_the_sun",            0, { ax, 400, az },             { ax + 8913, 400 + 11884, az + 5942 }, 0 },
        { "straight_up",           0, { ax, 300, az },             { ax, 1300, az + 1 },      0 },
        { "steep_bank_near_field", 0, { ax - 300, 120, az + 200 }, { ax + 500, 40, az - 400 }, 80 },
        { "desert",                1, { ax + 40, 700, az + 2000 }, { ax, 0, az },             0 },
        { "continental",           5, { ax + 40, 700, az + 2000 }, { ax, 0, az },             15 },
    };
    for (const View &v : VIEWS) {
        apply_biome(v.biome);
        terrain_cache_invalidate();
        look(v.eye, v.target, v.roll);
        renderPlain = 0;
        scene_frame(pwin);                  // a shadow pass to clear behind it
        move_aircraft();
        // a frame that skips the colour clear must cover every pixel itself
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        apply_biome_gl();
        std::vector<uint8_t> fast = scene_frame(pwin);
        renderPlain = 1;
        std::vector<uint8_t> whole = scene_frame(pwin);
        renderPlain = 0;
        gl_save_png(std::string("render_plain_gl_test_") + v.name + ".png", fast, W, H, 3, true);
        if (channels_off(fast, whole, 2))
            gl_save_png(std::string("render_plain_gl_test_") + v.name + "_whole.png", whole, W, H, 3, true);
        EXPECT_EQ(channels_off(fast, whole, 2), 0) << v.name;
        EXPECT_LE(channels_off(fast, whole, 0), 50) << v.name;
    }
}
