// The effects in whole frames of campaign 1 through the real pipeline, with the
// generated model pack: an explosion with its wreckage, a burning aircraft trailing
// smoke, napalm fires on an airfield, tracers between two fighters, a cloud and a
// bomber stream. Each scene is drawn with and without its effect; the pictures go to
// $KORVA_OUT for a look. Where the simulation that makes an effect lives elsewhere,
// the scene fills the pool as that simulation would.
#include <gtest/gtest.h>
#include "render/render.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "assets/assets.h"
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

static GLFWwindow *fwin;
static const int SW = 960, SH = 540;

struct EffectsFrame : ::testing::Test {
    static void SetUpTestSuite()
    {
        fwin = scene_window(SW, SH, "render_effects_frame_gl_test");
        ASSERT_TRUE(fwin != NULL);
        build_cloud_tex();
        scene_pack(PACK_WEAPONS);
    }
    void SetUp() override
    {
        ASSERT_TRUE(fwin != NULL);
        scene_campaign1();
        memset(clouds, 0, sizeof clouds);
        me.alive = 0;
        setClouds = 1;
        for (int i = 0; i < NUM_RAIDS; i++) raids[i].count = 0;
    }
    void view(const float eye[3], const float target[3]) { scene_view(eye, target); }
    std::vector<uint8_t> frame(void) { return scene_frame(fwin); }
    void expect_shows(const char *name, const float at[3], int r, int atLeast, void (*clear)(void))
    {
        scene_expect_shows(fwin, "render_effects_frame_gl_test_", name, at, r, atLeast, clear);
    }
};

static void clear_pools(void)
{
    ordnance_clear();
    for (int i = 0; i < MAX_AI; i++) en[i].alive = wing[i].alive = 0;
}

static float ground_at(float x, float z) { return fmaxf(terrain_h(x, z), 0.0f); }

TEST_F(EffectsFrame, ExplosionWithWreckage)
{
    float at[3] = { afs[0].x + 200, 0, afs[0].z };
    at[1] = ground_at(at[0], at[2]) + 160;
    boom(at, 1.0f);
    metal_debris(at);
    for (int k = 0; k < 12; k++) {          // a fifth of a second on
        update_parts(0.016f);
        update_debris(0.016f);
    }
    float eye[3] = { at[0] - 150, at[1] + 20, at[2] + 110 };
    view(eye, at);
    expect_shows("explosion", at, 60, 1500, clear_pools);
}

TEST_F(EffectsFrame, BurningAircraftTrailsSmoke)
{
    // an enemy fighter heading north in a shallow dive, its tank afire: the flame at
    // the tank, the smoke left behind it in the last four seconds, aged along the trail
    Plane *p = &en[0];
    p->alive = 1;
    p->spec = 3;
    plane_parts_init(p);
    p->aiState = 3;
    p->tankFire = 1;
    p->fireLevel = 0.8f;
    p->pos[0] = afs[0].x; p->pos[2] = afs[0].z + 600;
    p->pos[1] = ground_at(p->pos[0], p->pos[2]) + 300;
    p->yaw = 0.3f;
    p->pitch = -0.1f;
    float F[3], U[3], R[3];
    pose_basis(p->yaw, p->pitch, p->roll, F, U, R);
    const float zero[3] = { 0, 0, 0 };
    for (int k = 0; k < 60; k++) {
        float t = k / 15.0f;                // s since this puff left the aircraft
        float q[3];
        for (int i = 0; i < 3; i++) q[i] = p->pos[i] - F[i] * (80.0f * t + 3.0f) + U[i] * 1.5f * t;
        add_part(q, zero, 4.0f, 2.5f, 0.22f, 0.2f, 0.2f, PK_SMOKE);
        parts[k].life = 4.0f - t;
    }
    for (int k = 0; k < 8; k++) {
        float q[3];
        for (int i = 0; i < 3; i++) q[i] = p->pos[i] - F[i] * (2.0f + 1.5f * k);
        add_part(q, zero, 0.5f, 1.6f, 1.0f, 0.5f, 0.15f, PK_FLAME);
        parts[60 + k].life = 0.5f - 0.05f * k;
    }
    float eye[3], look[3];
    for (int i = 0; i < 3; i++) {
        eye[i] = p->pos[i] + 60.0f * R[i] - 90.0f * F[i] + 25.0f * U[i];
        look[i] = p->pos[i] - 60.0f * F[i];
    }
    view(eye, look);
    expect_shows("burning_aircraft", look, 120, 2000, clear_pools);
}

TEST_F(EffectsFrame, NapalmFiresOnAnAirfield)
{
    const float zero[3] = { 0, 0, 0 };
    for (int i = 0; i < 3; i++) {
        FireZone *z = &fires[i];
        z->active = 1;
        z->life = 10.0f - 2.5f * i;
        z->pos[0] = afs[1].x - 80 + 70 * i;
        z->pos[2] = afs[1].z + 30 * (i % 2);
        z->pos[1] = ground_at(z->pos[0], z->pos[2]);
        for (int k = 0; k < 6; k++) {       // the smoke rising from it
            float q[3] = { z->pos[0] + 3.0f * k, z->pos[1] + 15 + 12.0f * k, z->pos[2] };
            add_part(q, zero, 3.0f, 5.0f, 0.15f, 0.13f, 0.12f, PK_SMOKE);
        }
    }
    float at[3] = { afs[1].x, fires[0].pos[1] + 8, afs[1].z };
    float eye[3] = { at[0] + 40, at[1] + 60, at[2] + 260 };
    view(eye, at);
    gtime = 7.3f;
    expect_shows("napalm_fire", at, 100, 2000, clear_pools);
}

TEST_F(EffectsFrame, TracersInADogfight)
{
    // a wing fighter and an enemy closing head on, both firing for half a second
    Plane *a = &wing[0], *b = &en[0];
    a->alive = b->alive = 1;
    a->spec = 0; b->spec = 5;
    plane_parts_init(a);
    plane_parts_init(b);
    a->aiState = b->aiState = 3;
    a->pos[0] = b->pos[0] = afs[0].x;
    a->pos[2] = afs[0].z + 200;
    b->pos[2] = afs[0].z - 200;
    a->pos[1] = b->pos[1] = ground_at(afs[0].x, afs[0].z) + 400;
    a->yaw = 0;                             // north, towards b
    b->yaw = (float)M_PI;
    for (int k = 0; k < 30; k++) {
        float va[3] = { 0, 0, -700 }, vb[3] = { 0, 0, 700 };
        float pa[3] = { a->pos[0] + (k % 2 ? 2.0f : -2.0f), a->pos[1], a->pos[2] - 4 };
        float pb[3] = { b->pos[0] + (k % 2 ? 2.0f : -2.0f), b->pos[1], b->pos[2] + 4 };
        spawn_bullet(pa, va, OWNER_OWN, 1.0f);
        spawn_bullet(pb, vb, 1, 1.0f);
        update_bullets(0.016f);
    }
    float mid[3] = { a->pos[0], a->pos[1], afs[0].z };
    float eye[3] = { mid[0] + 260, mid[1] + 40, mid[2] + 60 };
    view(eye, mid);
    expect_shows("tracers", mid, 200, 150, clear_pools);
}

static void no_clouds(void) { setClouds = 0; }

TEST_F(EffectsFrame, CloudAhead)
{
    init_clouds();
    const Cloud *c = &clouds[0];
    float eye[3] = { c->pos[0] - 900, c->pos[1] - 250, c->pos[2] + 900 };
    view(eye, c->pos);
    expect_shows("clouds", c->pos, 150, 3000, no_clouds);
}

static void no_raids(void) { for (int i = 0; i < NUM_RAIDS; i++) raids[i].count = 0; }

TEST_F(EffectsFrame, BomberStream)
{
    Raid *r = &raids[0];
    r->count = 59;
    r->side = 1;
    r->dir[0] = 0.8f; r->dir[1] = 0; r->dir[2] = 0.6f;
    r->pos[0] = afs[0].x; r->pos[2] = afs[0].z;
    r->pos[1] = ground_at(r->pos[0], r->pos[2]) + 1500;
    float eye[3] = { r->pos[0] - 900, r->pos[1] - 250, r->pos[2] + 700 };
    view(eye, r->pos);
    expect_shows("bomber_stream", r->pos, 200, 100, no_raids);
}

// Principal axis, in screen pixels, of the pixels that changed within r of (x, y).
static float changed_axis(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, int x, int y, int r)
{
    double n = 0, mx = 0, my = 0, sxx = 0, syy = 0, sxy = 0;
    for (int j = std::max(0, y - r); j < std::min(H, y + r); j++)
        for (int i = std::max(0, x - r); i < std::min(W, x + r); i++) {
            const uint8_t *p1 = &a[((size_t)j * W + i) * 3], *p2 = &b[((size_t)j * W + i) * 3];
            if (abs(p1[0] - p2[0]) + abs(p1[1] - p2[1]) + abs(p1[2] - p2[2]) <= 24) continue;
            n++; mx += i; my += j; sxx += (double)i * i; syy += (double)j * j; sxy += (double)i * j;
        }
    if (n < 10) return NAN;
    mx /= n; my /= n;
    double cxx = sxx / n - mx * mx, cyy = syy / n - my * my, cxy = sxy / n - mx * my;
    return 0.5f * (float)atan2(2 * cxy, cxx - cyy);
}

TEST_F(EffectsFrame, RocketsLieAlongTheirFlight)
{
    if (!model_usable(&rktModel)) GTEST_SKIP() << "no RS-132 model in " << g_exeDir;
    // four rockets seen from above, flying east, north-east, north and north-west
    float c[3] = { afs[0].x, 0, afs[0].z };
    c[1] = ground_at(c[0], c[2]) + 300;
    const float DIRS[4][2] = { { 1, 0 }, { 0.7071f, -0.7071f }, { 0, -1 }, { -0.7071f, -0.7071f } };
    for (int i = 0; i < 4; i++) {
        rkts[i].active = 1;
        rkts[i].pos[0] = c[0] + (i - 1.5f) * 6.0f;
        rkts[i].pos[1] = c[1];
        rkts[i].pos[2] = c[2];
        rkts[i].vel[0] = 250 * DIRS[i][0];
        rkts[i].vel[1] = -20;
        rkts[i].vel[2] = 250 * DIRS[i][1];
    }
    float eye[3] = { c[0], c[1] + 14, c[2] + 0.01f };
    view(eye, c);
    std::vector<uint8_t> with = frame();
    gl_save_png("render_effects_frame_gl_test_rockets.png", with, W, H, 3, true);
    ordnance_clear();
    std::vector<uint8_t> without = frame();
    for (int i = 0; i < 4; i++) {
        float p[3] = { rkts[i].pos[0], rkts[i].pos[1], rkts[i].pos[2] };
        p[0] = c[0] + (i - 1.5f) * 6.0f;
        p[1] = c[1]; p[2] = c[2];
        int x, y;
        ASSERT_TRUE(gl_project(PV, NULL, p, W, H, &x, &y));
        float tip[3] = { p[0] + DIRS[i][0], p[1], p[2] + DIRS[i][1] };
        int tx, ty;
        ASSERT_TRUE(gl_project(PV, NULL, tip, W, H, &tx, &ty));
        float want = atan2f((float)(ty - y), (float)(tx - x)), got = changed_axis(with, without, x, y, 60);
        ASSERT_FALSE(std::isnan(got)) << i;
        float d = fmodf(fabsf(got - want), (float)M_PI);      // an axis: either way along it
        EXPECT_LT(fminf(d, (float)M_PI - d), 0.2f) << "rocket " << i;
    }
}
