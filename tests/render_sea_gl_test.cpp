// The sea as a player sees it from altitude, through the real frame pipeline: over the
// Pearl Harbor island from about 2,000 m no sea shows through dry land, and from the
// ceiling the sea fades into the backdrop and the backdrop into the sky, with no edge.
// Pictures are written to $KORVA_OUT for a look.
#include <gtest/gtest.h>
#include "render/render_gl.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "gl_harness.h"
#include <math.h>
#include <string>
#include <vector>

static GLFWwindow *swin;

struct SeaGl : ::testing::Test {
    static void SetUpTestSuite()
    {
        setenv("LP_NUM_THREADS", "2", 0);
        swin = gl_window(1280, 720, "render_sea_gl_test", 4);
        ASSERT_TRUE(swin != NULL);
        glfwSwapInterval(0);
        glfwGetFramebufferSize(swin, &W, &H);
        init_gl();
        build_cloud_tex();
        lvl_load();
        lvl_sort();
    }
    static void TearDownTestSuite()
    {
        glfwDestroyWindow(swin);
        glfwTerminate();
    }
    // campaign k + 1, the player at height alt, dz metres north of (x, z), heading
    // south and looking down at pitch
    void fly_over(int k, float x, float z, float alt, float back, float pitch)
    {
        memset(keys, 0, sizeof keys);
        playerSide = ALLIES;
        playerSpec = AC_SPITFIRE;
        ASSERT_EQ(start_campaign(k), 1);
        setClouds = 0;
        viewMode = 1;                       // the cockpit view: the eye is the aircraft's
        me.pos[0] = x; me.pos[1] = alt; me.pos[2] = z + back;
        me.yaw = 0;                         // nose south, towards the point
        me.pitch = pitch;
        me.roll = 0;
        me.speed = 100;
        meOnGround = 0;
        me.alive = 1;
        gtime = 10;
        update_camera(1.0f);
    }
    std::vector<uint8_t> frame(const char *name)
    {
        gameState = GS_MENU + 1;            // playing, but the HUD left out below
        build_projection();
        draw_frame();
        std::vector<uint8_t> px = gl_read(W, H, 3);
        gl_save_png(std::string("render_sea_gl_test_") + name + ".png", px, W, H, 3, true);
        glfwSwapBuffers(swin);
        return px;
    }
};

// Points of dry ground (above the water at all four corners of its cell) and of open water in view,
// and how many of each show the sea's blue.
struct Looks { int land, landBlue, sea, seaBlue; };

static int sea_blue(const uint8_t *p) { return p[2] > p[0] + 25 && p[2] > p[1] + 5; }

static Looks look_at_ground(const std::vector<uint8_t> &px, float x0, float z0, float x1, float z1)
{
    Looks l = { 0, 0, 0, 0 };
    for (float z = z0; z < z1; z += 20)
        for (float x = x0; x < x1; x += 20) {
            // the drawn ground joins the heights of a 300 m grid: a point counts as dry or
            // wet when all four corners of its cell are
            float gx = 300.0f * floorf(x / 300.0f), gz = 300.0f * floorf(z / 300.0f), lo = 1e9f, hi = -1e9f;
            for (int c = 0; c < 4; c++) {
                float ch = terrain_h(gx + 300.0f * (c & 1), gz + 300.0f * (c >> 1));
                lo = fminf(lo, ch);
                hi = fmaxf(hi, ch);
            }
            float h = terrain_h(x, z), w[3] = { x, h > 0 ? h : 0, z };
            if (!(lo >= 0.02f || hi < -0.3f)) continue; // the shore itself
            h = lo >= 0.02f ? 1.0f : -1.0f;
            // the ground is drawn within 4800 m of the eye's 300 m cell, the sea beyond
            if (fabsf(x - camPos[0]) > 4400 || fabsf(z - camPos[2]) > 4400) continue;
            int sx, sy;
            if (!gl_project(PV, NULL, w, W, H, &sx, &sy) || sx < 20 || sx >= W - 20 || sy < 160 || sy >= H - 20)
                continue;
            const uint8_t *p = &px[((size_t)sy * W + sx) * 3];
            if (h >= 0.3f) { l.land++; l.landBlue += sea_blue(p); }
            else { l.sea++; l.seaBlue += sea_blue(p); }
        }
    return l;
}

TEST_F(SeaGl, HarbourIslandFrom2000MetresShowsNoSeaThroughTheLand)
{
    fly_over(PEARL_CAMPAIGN, 1000, -7500, 2000, 2200, -0.7f);
    std::vector<uint8_t> px = frame("harbour_2000m");
    Looks l = look_at_ground(px, -4000, -12000, 6000, -3000);
    printf("[sea] dry ground %d points, %d blue; open water %d, %d blue\n", l.land, l.landBlue, l.sea, l.seaBlue);
    ASSERT_GT(l.land, 2000);
    ASSERT_GT(l.sea, 300);
    EXPECT_LT(l.landBlue, l.land / 600) << "sea through the land: " << l.landBlue << " of " << l.land;
    EXPECT_GT(l.seaBlue, l.sea * 9 / 10) << "the harbour's water is water: " << l.seaBlue << " of " << l.sea;
}

// The largest step of any colour channel between two neighbouring rows, down the
// picture's columns from the sky to the sea (the HUD's columns left out).
static int largest_row_step(const std::vector<uint8_t> &px, int y0, int y1)
{
    int most = 0;
    for (int x = 300; x < 800; x += 7)
        for (int y = y0; y < y1 - 1; y++) {
            if (x > 600 && x < 680 && y > H / 2 - 30 && y < H / 2 + 30) continue;   // the crosshair
            for (int c = 0; c < 3; c++) {
                int d = abs((int)px[((size_t)y * W + x) * 3 + c] - (int)px[((size_t)(y + 1) * W + x) * 3 + c]);
                if (d > most) most = d;
            }
        }
    return most;
}

TEST_F(SeaGl, FromHighUpTheSeaHasNoEdge)
{
    struct Case { float alt, pitch; const char *name; };
    const Case cases[] = {
        { 1500, -0.15f, "sea_edge_1500m" },
        { 4000, -0.25f, "sea_edge_4000m" },
        { 8000, -0.35f, "sea_edge_8000m" },
    };
    for (const Case &c : cases) {
        fly_over(PEARL_CAMPAIGN, -15000, 12000, c.alt, 0, c.pitch);   // over open water, facing south-west
        me.yaw = -2.2f;
        update_camera(1.0f);
        std::vector<uint8_t> px = frame(c.name);
        EXPECT_LT(largest_row_step(px, 160, H - 20), 30) << c.name << ": an edge between the sea, its backdrop and the sky";
    }
}
