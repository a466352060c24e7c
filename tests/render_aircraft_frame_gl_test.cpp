// Aircraft of the generated pack in the real frame pipeline: the player and a few
// enemies and wingmen appear where they fly, and once the game clock passes half a
// second the player casts a shadow onto the sea. Pictures go to $KORVA_OUT.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "assets/assets_gl.h"
#include "render/render_gl.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "platform/platform.h"
#include "app/app.h"
#include "gl_harness.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"

static GLFWwindow *fwin;

// the frame as RGB rows from the bottom, saved as name
static std::vector<uint8_t> grab(const char *name)
{
    std::vector<uint8_t> px = gl_read(W, H, 3);
    gl_save_png(name, px, W, H, 3, true);
    return px;
}

class AircraftFrame : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("LP_NUM_THREADS", "2", 0);
        fwin = gl_window(640, 360, "render_aircraft_frame_gl_test");
        ASSERT_NE(fwin, nullptr);
        glfwSwapInterval(0);
        glfwGetFramebufferSize(fwin, &W, &H);
        init_gl();
        wing_textures_init();
    }
    static void TearDownTestSuite() { glfwDestroyWindow(fwin); glfwTerminate(); }

    void SetUp() override
    {
        std::string bin = std::string(KORVA_BIN_DIR) + "/";
        if (!sys_path_exists((bin + "models/Spitfire-MkI").c_str())) GTEST_SKIP() << "no generated models";
        snprintf(g_exeDir, sizeof g_exeDir, "%s", bin.c_str());
        ASSERT_EQ(ensure_models(), 21);
        game_reset();
        gameState = 0;
        playerSpec = 0;
        g_enemySpec = 15;
        pick_sets();
        apply_biome(6);                             // Pacific atoll
        terrain_cache_invalidate();
        // a stretch of open sea for the scene
        for (int i = 0; i < 400 && !seaFound; i++) {
            float x = (float)(i % 20) * 800.0f - 8000.0f, z = (float)(i / 20) * 800.0f - 8000.0f;
            int wet = 1;
            for (int dx = -300; dx <= 300 && wet; dx += 100)
                for (int dz = -300; dz <= 300 && wet; dz += 100) wet = terrain_h(x + dx, z + dz) < -1.0f;
            if (wet) { sea[0] = x; sea[1] = z; seaFound = 1; }
        }
        ASSERT_TRUE(seaFound);
    }
    float sea[2];
    int   seaFound = 0;
    // p flies level at (x, y, z) heading along -z
    void place(Plane *p, int spec, float x, float y, float z)
    {
        memset(p, 0, sizeof *p);
        p->spec = spec;
        p->pos[0] = sea[0] + x; p->pos[1] = y; p->pos[2] = sea[1] + z;
        p->speed = 120;
        plane_parts_init(p);
        p->alive = 1;
        p->gearAnim = 0;
    }
    std::vector<uint8_t> frame(float clock, const char *name)
    {
        gtime = clock;
        float e[3] = { sea[0] + 25, 150, sea[1] + 45 }, t[3] = { sea[0] - 30, 70, sea[1] - 30 };
        memcpy(camPos, e, sizeof camPos);
        memcpy(camEye, e, sizeof camEye);
        memcpy(camLook, t, sizeof camLook);
        m_lookAt(viewM, e, t);
        camera_basis(e, t);
        glGetError();
        draw_frame();
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        auto px = grab(name);
        glfwSwapBuffers(fwin);
        return px;
    }
    // window pixel of a world point for this frame's PV, row 0 at the bottom
    bool project(const float w[3], int *x, int *y)
    {
        return gl_project(PV, NULL, w, W, H, x, y);
    }
};

TEST_F(AircraftFrame, AircraftAppearAndCastShadowsOnTheSea)
{
    // high enough that the shadow clears the depth bias of the sea (about 66 m)
    place(&me, 0, 0, 120, 0);
    place(&en[0], 15, -14, 124, -30);
    place(&wing[0], 7, 16, 118, -12);               // twin engines, built-in propellers
    auto early = frame(0.4f, "render_aircraft_frame_noshadow.png");
    auto late = frame(1.0f, "render_aircraft_frame_shadow.png");
    int x, y;
    const Plane *all[3] = { &me, &en[0], &wing[0] };
    for (const Plane *p : all) {
        ASSERT_TRUE(project(p->pos, &x, &y));
        const uint8_t *c = &late[((size_t)y * W + x) * 3];
        SCOPED_TRACE(SPEC_FOLDER[p->spec]);
        EXPECT_FALSE(c[2] > c[0] + 40 && c[2] > c[1]) << "sky or sea where the aircraft flies";
    }
    // the sea where the sun throws the player's shadow is darker once the shadow pass
    // runs (light direction 0.487, 0.811, 0.324)
    float k = me.pos[1] / 0.81110704f;
    float below[3] = { me.pos[0] - 0.48666424f * k, 0, me.pos[2] - 0.32444283f * k };
    ASSERT_TRUE(project(below, &x, &y));
    int darker = 0, lighter = 0;
    for (int dy = -40; dy <= 40; dy++)
        for (int dx = -40; dx <= 40; dx++) {
            int xx = x + dx, yy = y + dy;
            if (xx < 0 || yy < 0 || xx >= W || yy >= H) continue;
            const uint8_t *a = &early[((size_t)yy * W + xx) * 3], *b = &late[((size_t)yy * W + xx) * 3];
            int d = (a[0] + a[1] + a[2]) - (b[0] + b[1] + b[2]);
            darker += d > 12;
            lighter += d < -12;
        }
    EXPECT_GT(darker, 20) << "around pixel " << x << "," << y;
    EXPECT_EQ(lighter, 0);
}

// The player's aircraft is drawn while it flies, on the result screen of a campaign it
// lived to see end, and not once it is dead: neither during the shot-down countdown
// nor on the result screen of a campaign that ended in the blow that killed it.
TEST_F(AircraftFrame, PlayerIsDrawnOnlyWhileAlive)
{
    struct { int state, alive, drawn; } cases[] = {
        { GS_PLAYING,   1, 1 },
        { GS_OVER,      1, 1 },
        { GS_SHOT_DOWN, 0, 0 },
        { GS_OVER,      0, 0 },
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " alive " << c.alive);
        place(&me, 0, 0, 120, 0);
        me.alive = c.alive;
        gameState = c.state;
        auto px = frame(1.0f, "render_aircraft_frame_player.png");
        int x, y;
        ASSERT_TRUE(project(me.pos, &x, &y));
        const uint8_t *p = &px[((size_t)y * W + x) * 3];
        EXPECT_EQ(!(p[2] > p[0] + 40 && p[2] > p[1]), c.drawn) << "pixel " << (int)p[0] << "," << (int)p[1] << "," << (int)p[2];
    }
    gameState = 0;
}
