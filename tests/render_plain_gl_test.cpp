// The frame pipeline leaves out work that cannot show: the sky under the sea's
// backdrop, the backdrop under the sea grid, terrain under the water, the shadow
// filter far from any caster, casters whose shadow falls out of view, and the parts
// of the shadow map no caster wrote, and the colour clear where the sky, the backdrop
// and the sea cover every pixel. Each view of campaign 1 here is drawn that way
// and again with renderPlain (everything drawn whole, the terrain in the rows it is
// built in), and the two pictures must agree. The aircraft move between frames, so
// the shadow map's partial clearing is tried too. A busy battle with every effect pool
// full is compared the same way, near, from afar and through the clouds: the effects
// leave out what lights no sample of the frame, and the clouds the fragments too
// transparent to change a pixel, and read their texture without mipmaps where it is
// magnified. The pictures go to $KORVA_OUT.
#include <gtest/gtest.h>
#include "render/render_gl.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "assets/assets_gl.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "gl_harness.h"
#include "gl_scene.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include <math.h>
#include <string.h>
#include <string>
#include <vector>

static GLFWwindow *pwin;
static int haveModels;

struct Plain : ::testing::Test {
    static void SetUpTestSuite()
    {
        pwin = scene_window(1280, 720, "render_plain_gl_test");
        ASSERT_TRUE(pwin != NULL);
        haveModels = scene_pack(PACK_AIRCRAFT) > 0;
    }
    void SetUp() override
    {
        ASSERT_TRUE(pwin != NULL);
        scene_campaign1();
        renderPlain = 0;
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
    void TearDown() override { renderPlain = 0; }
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

// The frame as drawn with every saving, then drawn whole: saved as the view's picture
// (and the whole one beside it when they differ by more than saveTol), and compared.
static void expect_fast_is_whole(const char *name, int saveTol)
{
    renderPlain = 0;
    std::vector<uint8_t> fast = scene_frame(pwin);
    renderPlain = 1;
    std::vector<uint8_t> whole = scene_frame(pwin);
    renderPlain = 0;
    gl_save_png(std::string("render_plain_gl_test_") + name + ".png", fast, W, H, 3, true);
    if (channels_off(fast, whole, saveTol))
        gl_save_png(std::string("render_plain_gl_test_") + name + "_whole.png", whole, W, H, 3, true);
    EXPECT_EQ(channels_off(fast, whole, 2), 0) << name;
    EXPECT_LE(channels_off(fast, whole, 0), 50) << name;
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
        { "skimming_the_field",    0, { ax + 40, 25, az + 600 },   { ax + 40, 15, az - 900 }, 0 },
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
        expect_fast_is_whole(v.name, 2);
    }
}

// A number in [-1, 1) from a counter: the battle below is the same on every run.
static float spread(unsigned *k)
{
    *k = *k * 1664525u + 1013904223u;
    return (float)(*k >> 8) / 8388608.0f - 1.0f;
}

// Every effect pool full round airfield 0: explosions of the last seconds, the fire
// zones, the bullets, wreckage, bombs and canisters, rockets and air-burst bombs (a
// few of them within 40 m of the point near, the rest across the field), the bomber
// streams and the clouds.
static void fill_battle(const float near[3])
{
    const float cx = afs[0].x, cz = afs[0].z, gy = fmaxf(terrain_h(cx, cz), 0.0f);
    const float field[3] = { cx, gy, cz };
    unsigned k = 7;
    ordnance_clear();
    for (int n = 0; n < 40; n++) {
        float at[3] = { cx + 500 * spread(&k), gy + 160 + 140 * spread(&k), cz + 700 * spread(&k) };
        boom(at, 1.1f + 0.5f * spread(&k));
        update_parts(0.12f);
    }
    for (int i = 0; i < MAX_FIRES; i++) {
        FireZone *f = &fires[i];
        f->active = 1;
        f->life = 6 + 4 * spread(&k);
        f->pos[0] = cx + 400 * spread(&k);
        f->pos[2] = cz + 600 * spread(&k);
        f->pos[1] = fmaxf(terrain_h(f->pos[0], f->pos[2]), 0.0f);
    }
    for (int i = 0; i < MAX_BULLETS; i++) {
        Bullet *b = &bullets[i];
        b->active = 1;
        b->owner = i % 3 ? OWNER_OWN : 1 + i % 20;
        float d[3] = { spread(&k), 0.3f * spread(&k), spread(&k) };
        norm3(d);
        for (int c = 0; c < 3; c++) b->vel[c] = 700 * d[c];
        b->pos[0] = cx + 600 * spread(&k); b->pos[1] = gy + 200 + 150 * spread(&k); b->pos[2] = cz + 800 * spread(&k);
    }
    for (int i = 0; i < MAX_DEBRIS; i++) {
        Debris *d = &debris[i];
        d->active = 1;
        d->pos[0] = cx + 400 * spread(&k); d->pos[1] = gy + 120 + 100 * spread(&k); d->pos[2] = cz + 600 * spread(&k);
        d->axis[0] = spread(&k); d->axis[1] = 1; d->axis[2] = spread(&k);
        norm3(d->axis);
        d->angle = 3 + 3 * spread(&k);
        d->size = 1.5f + spread(&k);
        d->part = i % 8;
    }
    for (int i = 0; i < MAX_BOMBS; i++) {
        Bomb *b = &bombs[i];
        float r = i % 8 ? 500.0f : 30.0f;   // one in eight close by
        const float *c = i % 8 ? field : near;
        b->active = 1;
        b->kind = i % 3 == 0;
        b->pos[0] = c[0] + r * spread(&k); b->pos[1] = (i % 8 ? gy + 200 : near[1]) + 0.5f * r * spread(&k);
        b->pos[2] = c[2] + r * spread(&k);
        b->vel[0] = 60 * spread(&k); b->vel[1] = -40 + 40 * spread(&k); b->vel[2] = 60 * spread(&k);
    }
    for (int i = 0; i < MAX_ROCKETS; i++) {
        float r = i < 2 ? 25.0f : 400.0f;
        const float *c = i < 2 ? near : field;
        float y = i < 2 ? near[1] : gy + 200;
        rkts[i].active = aabs[i].active = 1;
        rkts[i].pos[0] = c[0] + r * spread(&k); rkts[i].pos[1] = y + 0.3f * r * spread(&k); rkts[i].pos[2] = c[2] + r * spread(&k);
        aabs[i].pos[0] = c[0] + r * spread(&k); aabs[i].pos[1] = y + 0.3f * r * spread(&k); aabs[i].pos[2] = c[2] + r * spread(&k);
        rkts[i].vel[0] = 200 * spread(&k); rkts[i].vel[1] = 40 * spread(&k); rkts[i].vel[2] = -300;
        aabs[i].vel[0] = 30 * spread(&k); aabs[i].vel[1] = -40; aabs[i].vel[2] = 30 * spread(&k);
    }
    for (int i = 0; i < NUM_RAIDS; i++) {
        Raid *r = &raids[i];
        r->count = 36 + (i * 7) % 24;
        r->side = i % 2;
        r->dir[0] = 1; r->dir[1] = 0; r->dir[2] = 0;
        r->pos[0] = cx + (i - 3.5f) * 1500; r->pos[1] = gy + 1500 + 150 * i; r->pos[2] = cz - 3000 - 500 * (i % 3);
    }
    init_clouds();
    for (int i = 0; i < NUM_CLOUDS; i++) {
        clouds[i].pos[0] = cx + (i % 4 - 1.5f) * 1800; clouds[i].pos[1] = gy + 700 + 60 * i;
        clouds[i].pos[2] = cz - 800 - 1000.0f * (i / 4);
    }
}

TEST_F(Plain, BusyBattleMatchesTheFrameDrawnWhole)
{
    if (!haveModels) GTEST_SKIP() << "no models in " << g_exeDir;
    testing::internal::CaptureStdout();
    ensure_aab_model();
    ensure_rs132_model();
    testing::internal::GetCapturedStdout();
    build_cloud_tex();
    setClouds = 1;
    const float ax = afs[0].x, az = afs[0].z, gy = fmaxf(terrain_h(ax, az), 0.0f);
    const float near[3] = { ax + 40, gy + 150, az + 250 };
    fill_battle(near);
    struct View {
        const char *name;
        float eye[3], target[3];
    } VIEWS[] = {
        { "busy_chase",      { ax + 40, gy + 165, az + 330 }, { ax + 40, gy + 120, az - 900 } },
        { "busy_close",      { near[0] - 30, near[1] + 8, near[2] + 50 }, { near[0], near[1], near[2] } },
        { "busy_from_afar",  { ax + 2500, gy + 900, az + 2500 }, { ax, gy + 100, az } },
        { "busy_under_the_stream", { ax, gy + 400, az - 1500 }, { ax, gy + 1800, az - 3800 } },
        { "busy_through_the_clouds", { ax, gy + 950, az + 1200 }, { ax + 300, gy + 900, az - 3000 } },
    };
    for (const View &v : VIEWS) {
        look(v.eye, v.target, 0);
        renderPlain = 0;
        scene_frame(pwin);                  // the aircraft settle on their levels of detail
        expect_fast_is_whole(v.name, 0);
    }
}
