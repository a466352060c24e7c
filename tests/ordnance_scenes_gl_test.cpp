// The naval and special-weapon scenes in whole frames through the real pipeline, with
// the generated model pack, made by the simulation itself: the Pearl Harbor fleet
// awake and firing flak at aircraft over the harbour, an RS-132 rocket's burst among
// enemy fighters, a Type-3 air burst with its shock ring and fragments, and a battleship
// going down in its fireball. Each scene is drawn with and without what it shows; the
// pictures go to $KORVA_OUT for a look.
#include <gtest/gtest.h>
#include "render/render.h"
#include "render/render_gl.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "assets/assets.h"
#include "assets/assets_gl.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "gl_harness.h"
#include "gl_scene.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

static GLFWwindow *fwin;
static const int SW = 960, SH = 540;
static const float DT = 1.0f / 60.0f;

struct NavalFrame : ::testing::Test {
    static void SetUpTestSuite()
    {
        fwin = scene_window(SW, SH, "ordnance_scenes_gl_test");
        ASSERT_TRUE(fwin != NULL);
        build_cloud_tex();
        scene_pack(PACK_WEAPONS | PACK_WARSHIPS);
    }
    // the harbour raid as the campaign list starts it, the fleet woken, no clouds
    void SetUp() override
    {
        ASSERT_TRUE(fwin != NULL);
        game_reset();
        memset(&g_app, 0, sizeof g_app);
        gl_side_hooks();
        lvl_load();
        playerSide = 0;
        playerSpec = AC_ZERO;
        ASSERT_EQ(start_campaign(PEARL_CAMPAIGN), 1);
        pearl_surprise();
        me.alive = 0;
        viewMode = 0;
        gtime = 5.0f;
        setClouds = 0;
        for (int i = 0; i < NUM_RAIDS; i++) raids[i].count = 0;
        for (int i = 0; i < MAX_AI; i++) en[i].alive = wing[i].alive = 0;
    }
    void view(const float eye[3], const float target[3]) { scene_view(eye, target); }
    std::vector<uint8_t> frame(void) { return scene_frame(fwin); }
    void expect_shows(const char *name, const float at[3], int r, int atLeast, void (*clear)(void))
    {
        scene_expect_shows(fwin, "ordnance_scenes_gl_test_", name, at, r, atLeast, clear);
    }
};

static void clear_effects(void)
{
    ordnance_clear();
    for (int i = 0; i < MAX_AI; i++) en[i].alive = wing[i].alive = 0;
}

// an airborne aircraft of `spec` at p heading along yaw
static void flying(Plane *a, int spec, const float p[3], float yaw)
{
    a->spec = spec;
    plane_parts_init(a);
    a->alive = 1;
    a->aiState = 3;
    memcpy(a->pos, p, sizeof a->pos);
    a->yaw = yaw;
    a->speed = 120;
}

// A flight of the player's side over the harbour, the fleet's guns firing at it for
// four seconds: tracers rise from the battleships' stations.
TEST_F(NavalFrame, FleetFiresFlakOverTheHarbour)
{
    // the three battleships that lie in the northern row (6, 7, 8 by their set-up)
    float c[3] = { 0, 0, 0 };
    for (int i = 5; i < 8; i++) {
        ASSERT_EQ(ships[i].alive, 1);
        for (int k = 0; k < 3; k++) c[k] += ships[i].pos[k] / 3;
    }
    for (int i = 0; i < 6; i++) {
        float p[3] = { c[0] - 600 + 240.0f * i, 550.0f + 60.0f * (i % 2), c[2] - 200 };
        flying(&wing[i], AC_KI30, p, 0.0f);
    }
    for (int f = 0; f < 240; f++) {            // the last of the three opens up at 3.1 s
        gtime += DT;
        update_ships(DT);
        update_bullets(DT);
        update_parts(DT);
    }
    int flak = 0;
    for (auto &b : bullets) flak += b.active && b.owner >= OWNER_SHIP;
    EXPECT_GT(flak, 40);
    float eye[3] = { c[0] + 300, 120, c[2] + 1700 };
    float look[3] = { c[0], 300, c[2] - 100 };
    view(eye, look);
    expect_shows("harbour_flak", look, 300, 150, clear_effects);
}

// An RS-132 fired level from an Il-2 into a pair of enemy fighters 600 m ahead: it
// fuses beside the leader and bursts; the picture is a tenth of a second later.
TEST_F(NavalFrame, RocketBurstsAmongEnemyFighters)
{
    float at[3] = { 0, 900, 0 };
    float e1[3] = { at[0] + 6, at[1], at[2] - 600 }, e2[3] = { at[0] + 30, at[1] + 8, at[2] - 640 };
    flying(&en[0], AC_F6F, e1, 0.0f);
    flying(&en[1], AC_F6F, e2, 0.0f);
    Rocket *r = &rkts[0];
    memcpy(r->pos, at, sizeof r->pos);
    r->vel[2] = -190;
    r->life = 4;
    r->motor = 1.2f;
    r->side = 0;
    r->active = 1;
    int f = 0;
    while (r->active && f++ < 240) {
        update_rockets(DT);
        update_parts(DT);
    }
    ASSERT_EQ(r->active, 0);
    float burst[3];
    memcpy(burst, r->pos, sizeof burst);
    EXPECT_LT(fabsf(burst[2] - e1[2]), 20.0f);
    for (int k = 0; k < 6; k++) update_parts(DT);
    float eye[3] = { burst[0] + 120, burst[1] + 25, burst[2] + 90 };
    view(eye, burst);
    expect_shows("rocket_burst", burst, 80, 1500, clear_effects);
}

// A Type-3 bomb dropped by a Ju-87 at 1000 m with a 3 s fuse among three enemy bombers:
// the burst, its white shock ring spreading and the fragment shell, 0.3 s on.
TEST_F(NavalFrame, AirBurstWithItsShockRing)
{
    float drop[3] = { 0, 1000, 0 };
    AaBomb *b = &aabs[0];
    memcpy(b->pos, drop, sizeof b->pos);
    b->vel[2] = -85;
    b->fuse = 3;
    b->side = 0;
    b->active = 1;
    int f = 0;
    while (b->active && f++ < 400) {
        update_aabombs(DT);
        update_parts(DT);
    }
    ASSERT_EQ(b->active, 0);
    float burst[3];
    memcpy(burst, b->pos, sizeof burst);
    EXPECT_GT(burst[1], 950.0f);
    for (int k = 0; k < 18; k++) update_parts(DT);
    float eye[3] = { burst[0] + 230, burst[1] + 60, burst[2] + 170 };
    view(eye, burst);
    expect_shows("air_burst", burst, 140, 3000, clear_effects);
}

// A battleship sunk by its fifth bomb hit: the 20 m fireball over the harbour half a
// second on.
TEST_F(NavalFrame, BattleshipGoesDownInAFireball)
{
    Ship *s = &ships[2];
    for (int k = 0; k < 5; k++) damage_ship(2, 1200, s->pos);
    ASSERT_EQ(s->alive, 0);
    for (int k = 0; k < 30; k++) update_parts(DT);
    float at[3] = { s->pos[0], 20, s->pos[2] };
    float eye[3] = { at[0] + 380, 90, at[2] + 420 };
    view(eye, at);
    expect_shows("ship_sinks", at, 140, 3000, clear_effects);
}
