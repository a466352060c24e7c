// The overlay in the real frame pipeline over campaign 1 and the Pearl Harbor raid:
// flight HUD in chase and cockpit view, the gunsight and its lead marker, the
// shot-down screen's airfield choice, the campaign-end and pause screens and the
// tactical map, the warning block's rules, and the frame state the overlay leaves.
// Every picture is written to $KORVA_OUT for a look.
#include <gtest/gtest.h>
#include "ui/ui.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "net/net.h"
#include "render/render.h"
#include "gl_harness.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <string>
#include <vector>

static GLFWwindow *hwin;

struct HudGl : ::testing::Test {
    static void SetUpTestSuite()
    {
        setenv("LP_NUM_THREADS", "2", 0);
        hwin = gl_window(1280, 720, "ui_hud_gl_test");
        ASSERT_TRUE(hwin != NULL);
        glfwSwapInterval(0);
        glfwGetFramebufferSize(hwin, &W, &H);
        init_gl();
        font_init();
        font_preload();
    }
    static void TearDownTestSuite()
    {
        glfwDestroyWindow(hwin);
        glfwTerminate();
    }
    void SetUp() override { start(0); }

    // campaign k + 1 started as the menu would, the player climbing out at 600 m
    void start(int k)
    {
        game_reset();
        memset(&g_app, 0, sizeof g_app);
        lvl_load();
        lvl_sort();
        playerSide = ALLIES;
        playerSpec = AC_SPITFIRE;
        ASSERT_EQ(start_campaign(k), 1);
        viewMode = 0;
        mapOpen = 0;
        mouseLocked = 1;
        setFpsHud = 1;
        gtime = 1.0f;
        fly(0);
    }
    // the player in the air heading yaw at 600 m over the own bunker, 400 km/h
    void fly(float yaw)
    {
        me.pos[0] = hqs[0].pos[0];
        me.pos[1] = 600;
        me.pos[2] = hqs[0].pos[2] + 1500;
        me.yaw = yaw;
        me.pitch = 0.05f;
        me.roll = 0;
        me.speed = 111;
        meVel[0] = 0; meVel[1] = 0; meVel[2] = -111;
        me.gearDown = 0;
        me.gearAnim = 0;
        meGear = 4;
        me.throttle = 0.8f;
        meOnGround = 0;
        prevAlt = me.pos[1];
        camShake = 0;
        update_camera(1.0f);                // a whole second: the camera settles at once
    }
    // one enemy at offset (dx, dy, dz) from the player, flying along vel
    Plane *enemy(int i, float dx, float dy, float dz, float vx, float vz)
    {
        Plane *p = &en[i];
        memset(p, 0, sizeof *p);
        p->spec = AC_BF109;
        plane_parts_init(p);
        p->alive = 1;
        p->aiState = AI_MISSION;
        p->pos[0] = me.pos[0] + dx; p->pos[1] = me.pos[1] + dy; p->pos[2] = me.pos[2] + dz;
        p->vel[0] = vx; p->vel[2] = vz;
        p->speed = sqrtf(vx * vx + vz * vz);
        return p;
    }
    // the whole frame with the overlay, read back (rows from the bottom) and saved
    std::vector<uint8_t> frame(const char *name)
    {
        build_projection();
        draw_frame();
        draw_overlay();
        std::vector<uint8_t> px = gl_read(W, H, 3);
        if (name) gl_save_png(std::string("ui_hud_gl_test_") + name + ".png", px, W, H, 3, true);
        glfwSwapBuffers(hwin);
        return px;
    }
    static const uint8_t *at(const std::vector<uint8_t> &px, int x, int y)
    {
        return &px[((size_t)y * W + x) * 3];
    }
    // pixels within d of colour (r, g, b) inside the rectangle
    static int count(const std::vector<uint8_t> &px, int x0, int y0, int x1, int y1, int r, int g, int b, int d)
    {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if (gl_off(at(px, x, y), r, g, b) <= d) n++;
        return n;
    }
};

TEST_F(HudGl, ChaseAndCockpitViewsShowTheInstruments)
{
    say("从 %s 停机位部署: W 油门滑行, A/D 转向, 对准跑道后加速拉起!", afs[0].name);
    say("击落 Bf-109-G! +100");
    me.partHp[PART_LWING] *= 0.4f;
    dmgFlash = 0.3f;
    enemy(0, 300, 40, -2500, 0, -100);
    std::vector<uint8_t> chase = frame("chase");
    // the fuselage bar full green, the left wing's shorter, the left column's text lit
    int bx = (int)part_bar_x(), b0 = (int)part_bar_y(0), b2 = (int)part_bar_y(2);
    EXPECT_GT(count(chase, bx + 100, b0 + 3, bx + 124, b0 + 11, 0, 255, 46, 60), 60);
    EXPECT_EQ(count(chase, bx + 100, b2 + 3, bx + 124, b2 + 11, 0, 255, 46, 60), 0);
    EXPECT_GT(count(chase, 16, H - 34, 200, H - 10, 230, 242, 230, 40), 50) << "the speed line";
    // no cockpit panel in the chase view
    EXPECT_LT(count(chase, 0, 0, W, 150, 18, 20, 23, 3), W * 20);

    viewMode = 1;
    update_camera(1.0f);
    std::vector<uint8_t> pit = frame("cockpit");
    EXPECT_GT(count(pit, 0, 0, W, 150, 18, 20, 23, 3), W * 60) << "the panel";
    // the airspeed needle: 400 km/h of 900 points 120 - 135 = -15 degrees off +x
    float a = (270.0f * 400 / 900 - 135) * 0.0174533f;
    int nx = (int)(W / 2 - 200 + 30 * cosf(a)), ny = (int)(80 + 30 * sinf(a));
    EXPECT_GT(count(pit, nx - 2, ny - 2, nx + 3, ny + 3, 255, 191, 77, 60), 0) << "needle at " << nx << "," << ny;
    viewMode = 0;
}

TEST_F(HudGl, LeadMarkerOnlyForTheNearestEnemyWithin1600MInFront)
{
    float sx, sy;
    struct Case { float dz, dx; int shown; const char *what; };
    const Case cases[] = {
        { -1500, 0,  1, "1500 m ahead" },
        { -1700, 0,  0, "1700 m ahead" },
        { 900,   0,  0, "behind the camera" },
        { -300,  900, 0, "off the window's side" },
    };
    for (const Case &c : cases) {
        memset(en, 0, sizeof en);
        enemy(0, c.dx, 0, c.dz, 100, 0);
        build_projection();
        EXPECT_EQ(lead_marker(&sx, &sy), c.shown) << c.what;
    }
    // the nearer of two wins; the lead is velocity x distance / 820 ahead of it
    memset(en, 0, sizeof en);
    enemy(0, 0, 0, -1400, 0, 0);
    Plane *near = enemy(1, 0, 0, -800, 120, 0);
    build_projection();
    ASSERT_EQ(lead_marker(&sx, &sy), 1);
    float d = sqrtf(800 * 800.0f), lead[3] = { near->pos[0] + 120 * d / 820, near->pos[1], near->pos[2] };
    int px, py;
    ASSERT_TRUE(gl_project(PV, NULL, lead, W, H, &px, &py));
    EXPECT_NEAR(sx, px, 1.0f);
    EXPECT_NEAR(sy, py, 1.0f);
    EXPECT_GT(sx, W / 2.0f) << "ahead of the target's rightward flight";
}

TEST_F(HudGl, GunsightMasksTheViewAndMarksTheLead)
{
    enemy(0, 0, 5, -700, 110, 0);
    keys[K_LSHIFT] = 1;
    build_projection();
    float sx, sy;
    ASSERT_EQ(lead_marker(&sx, &sy), 1);
    std::vector<uint8_t> px = frame("gunsight");
    keys[K_LSHIFT] = 0;
    // outside the ring nearly black, the corners too
    EXPECT_LT(at(px, 40, H / 2)[0] + at(px, 40, H / 2)[1] + at(px, 40, H / 2)[2], 60);
    EXPECT_LT(at(px, W - 300, 200)[1], 40);
    // the red ring of the lead marker around its point
    EXPECT_GT(count(px, (int)sx - 10, (int)sy - 10, (int)sx + 11, (int)sy + 11, 255, 51, 51, 90), 6);
    // the centre dot
    EXPECT_LE(gl_off(at(px, W / 2, H / 2), 51, 230, 77), 40);
}

TEST_F(HudGl, WarningBlockRules)
{
    HudLine l[HUD_LINES];
    msg_clear();
    // taxiing below 8 m/s: the taxi hint, except for a floatplane
    meOnGround = 1;
    me.speed = 2;
    EXPECT_EQ(hud_lines(l), 1);
    EXPECT_STREQ(l[0].text, "滑行: W 油门 / A-D 转向, 对准跑道后加满油门拉杆");
    me.spec = AC_E13A;                      // the floatplane
    ASSERT_TRUE(spec_is_seaplane(me.spec));
    EXPECT_EQ(hud_lines(l), 0);

    // sinking fast low over the ground: the pull-up warning, except for a floatplane
    meOnGround = 0;
    me.pos[1] = terrain_h(me.pos[0], me.pos[2]) + 40;
    dt = 1.0f / 60;
    for (int spec : { AC_SPITFIRE, AC_E13A }) {
        me.spec = spec;
        hud_altitude_seen(me.pos[1] + 0.5f, gtime - dt);  // 30 m/s down over the last frame
        EXPECT_EQ(hud_lines(l), spec == AC_SPITFIRE ? 1 : 0) << spec;
    }
    me.spec = AC_SPITFIRE;
    hud_altitude_seen(me.pos[1] + 0.1f, gtime - dt);      // 6 m/s: not yet
    EXPECT_EQ(hud_lines(l), 0);

    // every warning and six messages: seven lines, the warnings first, log slots 0..4 only
    hud_altitude_seen(me.pos[1] + 0.5f, gtime - dt);
    me.fuel = 0;
    me.partDead[PART_ENGINE] = 1;
    me.tankFire = 1;
    loadoutOpen = 1;
    for (int i = 0; i < 6; i++) say("消息 %d", i);
    ASSERT_EQ(hud_lines(l), HUD_LINES);
    EXPECT_STREQ(l[0].text, "警告: 高度低, 拉起!");
    EXPECT_STREQ(l[4].text, "挂载: 1航弹 2凝固汽油 3补给, C关闭");
    EXPECT_STREQ(l[5].text, "消息 5") << "the newest message first";
    EXPECT_STREQ(l[6].text, "消息 4");
    loadoutOpen = 0;
    me.tankFire = 0;
    me.partDead[PART_ENGINE] = 0;
    me.fuel = 1;
    hud_altitude_seen(me.pos[1], gtime - dt);
    EXPECT_EQ(hud_lines(l), 5) << "message slot 5 is never shown";
    g_log.msgT[0] = 0;
    EXPECT_EQ(hud_lines(l), 4) << "a message whose timer ran out";
}

TEST_F(HudGl, ShotDownScreenListsEveryOwnAirfieldAndKeysSelectTheFirstTen)
{
    naf = MAX_AF;
    for (int i = 0; i < naf; i++) {
        afs[i].owner = SIDE_OWN;
        char name[20];
        snprintf(name, sizeof name, "机场%d", i + 1);
        af_set_name(&afs[i], name);
    }
    gameState = GS_SHOT_DOWN;
    me.alive = 0;
    me.respawnT = 3.2f;
    deployIdx = 0;
    input_key(K_1 + 2, 1);                  // tapped between two frames
    input_key(K_1 + 2, 0);
    input_frame_begin();
    EXPECT_EQ(shot_down_pick(), 2);
    EXPECT_EQ(deployIdx, 2);
    input_frame_begin();                    // the press belonged to that frame
    EXPECT_EQ(shot_down_pick(), -1);
    input_key(K_0, 1);                      // 0 for the tenth
    input_frame_begin();
    EXPECT_EQ(shot_down_pick(), 9);
    input_key(K_0, 0);
    input_frame_begin();
    // a click on the twelfth button, its box measured from the window's bottom
    g_cursorX = W / 2.0;
    g_cursorY = H - (H / 2.0 + 60 - 46 * 11 + 20);
    uiClick = 1;
    EXPECT_EQ(shot_down_pick(), 11);
    EXPECT_EQ(deployIdx, 11);
    uiClick = 0;
    g_cursorX = W / 2.0;
    g_cursorY = H - (H / 2.0 + 60 + 20);    // hovering the first
    std::vector<uint8_t> px = frame("shot_down");
    // twelve boxes, the hovered one brighter red
    for (int k = 0; k < 12; k++) {
        int y = H / 2 + 60 - 46 * k + 4;
        if (y < 0) break;
        EXPECT_GT(at(px, W / 2 - 190, y)[2], 60) << "button " << k;
    }
    EXPECT_GT(at(px, W / 2 - 190, H / 2 + 64)[0], at(px, W / 2 - 190, H / 2 + 18)[0] + 20);
    gameState = GS_PLAYING;
}

TEST_F(HudGl, CampaignEndAndPauseScreens)
{
    gameState = GS_OVER;
    for (int won : { 1, 0 }) {
        campaignWon = won;
        std::vector<uint8_t> px = frame(won ? "campaign_won" : "campaign_lost");
        int green = count(px, 200, H / 2 + 10, W - 200, H / 2 + 60, 77, 255, 77, 60);
        int red = count(px, 200, H / 2 + 10, W - 200, H / 2 + 60, 255, 77, 77, 60);
        EXPECT_GT(won ? green : red, 300) << won;
        EXPECT_EQ(won ? red : green, 0) << won;
    }
    gameState = GS_PAUSED;
    memset(hoverAnim, 0, sizeof hoverAnim);
    hoverAnim[1] = 1;
    std::vector<uint8_t> px = frame("pause");
    // button 1 hovered: its fill brighter than button 0's; the accent bar lit
    int y0 = H / 2 + 60 + 30, y1 = H / 2 + 60 - 48 + 30;
    EXPECT_GT(at(px, W / 2 + 200, y1)[2], at(px, W / 2 + 200, y0)[2] + 40);
    EXPECT_GT(at(px, W / 2 - 233, y1)[0], 200);
    gameState = GS_PLAYING;
}

TEST_F(HudGl, TacticalMapShowsAirfieldsBunkersAndThePlayer)
{
    mapOpen = 1;
    std::vector<uint8_t> px = frame("map");
    float x, y;
    map_point(hqs[1].pos[0], hqs[1].pos[2], &x, &y);
    EXPECT_GT(count(px, (int)x - 7, (int)y - 7, (int)x + 8, (int)y + 8, 255, 51, 77, 40), 10) << "enemy bunker";
    map_point(me.pos[0], me.pos[2], &x, &y);
    EXPECT_GT(count(px, (int)x - 4, (int)y - 4, (int)x + 5, (int)y + 4, 255, 255, 77, 40), 10) << "the player";
    static const int OWNER_RGB[3][3] = { { 77, 153, 255 }, { 255, 77, 77 }, { 230, 204, 51 } };
    for (int i = 0; i < naf; i++) {
        map_point(afs[i].x, afs[i].z, &x, &y);
        const int *c = OWNER_RGB[afs[i].owner];
        EXPECT_GT(count(px, (int)x - 2, (int)y - 7, (int)x + 3, (int)y + 8, c[0], c[1], c[2], 40), 20) << afs[i].name;
    }
    mapOpen = 0;
}

// The map is the world seen from above, north up: flying north, what lies off the
// right wing is right of the player's arrow, and the arrow points up; flying east it
// points right. The radar's north wedge and the heading line agree.
TEST_F(HudGl, MapIsNorthUpWithThePlayersArrowAlongItsHeading)
{
    struct Case { float yaw; int ax, ay; const char *heading; };
    const Case cases[] = {
        { 3.14159265f,  0,  1, "航向 000° N" },   // nose along +z: north
        { 1.5707963f,   1,  0, "航向 090° E" },   // nose along -x: east
        { 0.0f,         0, -1, "航向 180° S" },
        { -1.5707963f, -1,  0, "航向 270° W" },
    };
    mapOpen = 1;
    for (const Case &c : cases) {
        fly(c.yaw);
        char line[32];
        heading_text(line, sizeof line);
        EXPECT_STREQ(line, c.heading);
        float F[3], U[3], R[3], px, py, rx, ry;
        pose_basis(me.yaw, 0, 0, F, U, R);
        map_point(me.pos[0], me.pos[2], &px, &py);
        map_point(me.pos[0] + 3000 * R[0], me.pos[2] + 3000 * R[2], &rx, &ry);
        // the right wing's side is a quarter turn clockwise from the heading on the map
        EXPECT_NEAR(rx - px, 3000 * (c.ay) * ((W < H ? W : H) - 160) / 40000.0f, 1.5f) << c.heading;
        EXPECT_NEAR(ry - py, -3000 * (c.ax) * ((W < H ? W : H) - 160) / 40000.0f, 1.5f) << c.heading;
        std::vector<uint8_t> px2 = frame(c.yaw == 0 ? "map_south" : NULL);
        // the arrow's tip, 5 pixels out along the heading, is yellow; its tail end is not
        int tx = (int)(px + 5 * c.ax), ty = (int)(py + 5 * c.ay);
        int bx = (int)(px - 6 * c.ax), by = (int)(py - 6 * c.ay);
        EXPECT_GT(count(px2, tx - 1, ty - 1, tx + 2, ty + 2, 255, 255, 77, 60), 0) << c.heading;
        EXPECT_EQ(count(px2, bx, by, bx + 1, by + 1, 255, 255, 77, 60), 0) << c.heading;
    }
    mapOpen = 0;
}

TEST_F(HudGl, PearlHarborHasNoBunkerBarsAndMapsTheFleet)
{
    start(PEARL_CAMPAIGN);
    ASSERT_EQ(pearlLevel, 1);
    std::vector<uint8_t> px = frame("pearl");
    EXPECT_EQ(count(px, W / 2 - 250, H - 22, W / 2 - 30, H - 16, 77, 153, 255, 40), 0) << "no own bunker bar";
    mapOpen = 1;
    px = frame("pearl_map");
    int shipsShown = 0;
    for (int i = 0; i < NUM_SHIPS; i++) {
        if (!ships[i].alive) continue;
        float x, y;
        map_point(ships[i].pos[0], ships[i].pos[2], &x, &y);
        if (count(px, (int)x - 2, (int)y - 2, (int)x + 3, (int)y + 3, 255, 128, 26, 40) > 4) shipsShown++;
    }
    EXPECT_GE(shipsShown, 6) << "battleships (neighbours may overlap)";
    float x, y;
    map_point(magPos[0][0], magPos[0][2], &x, &y);
    EXPECT_GT(count(px, (int)x - 6, (int)y - 6, (int)x + 7, (int)y + 7, 255, 230, 26, 40), 8) << "magazine";
    mapOpen = 0;
}

TEST_F(HudGl, RemotePlayerLeavesTheRadarWhenItsTimerRunsOut)
{
    rp.alive = 1;
    rp.pos[0] = me.pos[0];
    rp.pos[1] = me.pos[1];
    rp.pos[2] = me.pos[2] - 6000;           // straight ahead: 32 pixels up on the radar
    int cx = W - 96, cy = H - 96 + 32;
    for (float t : { 2.0f, 0.0f }) {
        rpT = t;
        std::vector<uint8_t> px = frame(NULL);
        int n = count(px, cx - 2, cy - 2, cx + 2, cy + 2, 255, 102, 255, 40);   // magenta
        if (t > 0) EXPECT_GE(n, 8);
        else EXPECT_EQ(n, 0);
    }
    rp.alive = 0;
}

TEST_F(HudGl, EveryScreenLeavesTheFrameBaseState)
{
    for (int state : { GS_MENU, GS_PLAYING, GS_PAUSED, GS_SHOT_DOWN, GS_OVER }) {
        gameState = state;
        mapOpen = state == GS_PLAYING;
        keys[K_LSHIFT] = state == GS_PLAYING;
        GLint proj0, mv0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &proj0);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &mv0);
        draw_hud();
        if (state == GS_PLAYING) draw_tac_map();
        GLint proj, mv, tex;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &proj);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &mv);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &tex);
        EXPECT_EQ(proj, proj0) << state;
        EXPECT_EQ(mv, mv0) << state;
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << state;
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << state;
        EXPECT_TRUE(glIsEnabled(GL_FOG)) << state;
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << state;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << state;
        EXPECT_EQ(tex, 0) << state;
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << state;
    }
    keys[K_LSHIFT] = 0;
    mapOpen = 0;
    gameState = GS_PLAYING;
}
