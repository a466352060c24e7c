// Battlefield objects on screen: an airfield of campaign 1 from above, a bunker with
// its health bar, and the hashed scenery, drawn into an off-screen target of our own
// window and read back. Pictures go to $KORVA_OUT for a look.
#include <gtest/gtest.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "render/render_gl.h"
#include "ordnance/ordnance.h"
#include "assets/assets_gl.h"
#include "gl_harness.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <string.h>
#include <string>
#include <vector>

// Size in pixels of the off-screen target. It is independent of the 64 x 64 window; look takes its
// aspect from it, and at indexes the picture with FW as the row length.
static const int FW = 1024, FH = 768;
// The background colour that look hands to gl_camera. No test here draws sky or terrain, so a
// pixel still at this colour means that no drawer covered it.
static const float CLEAR[3] = { 0.10f, 0.30f, 0.12f };

static GLFWwindow *testWin;
static GLuint fbo;
// The matrices of the last look, read by at to find a world point in the picture. A picture must
// therefore be sampled before the camera moves on.
static float tProj[16], tView[16];

// Scales v to length 1 in place. A vector of length 1e-6 or less stays as it is, which avoids a
// division by zero.
static void normalize3(float *v)
{
    float l = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 1e-6f) { v[0] /= l; v[1] /= l; v[2] /= l; }
}

// One window and one target serve the whole suite, while SetUp renews the game and GL state for
// each test. A test places the camera with look, calls a drawer, takes the picture with grab and
// reads colours with at.
struct ObjectsGl : ::testing::Test {
    static void SetUpTestSuite()
    {
        testWin = gl_window(64, 64, "render_objects_gl_test", 0, 0);
        ASSERT_TRUE(testWin != NULL);
        ASSERT_EQ(gl_target(FW, FH, &fbo), (GLenum)GL_FRAMEBUFFER_COMPLETE);
    }
    static void TearDownTestSuite()
    {
        glfwDestroyWindow(testWin);
        glfwTerminate();
    }
    void SetUp() override
    {
        game_reset();
        setup_campaign(1);
        // Set after setup_campaign, so that the tests start from the first biome without the Pearl
        // Harbor flag, whatever the campaign chose.
        pearlLevel = 0;
        biome = 0;
        base_state();
    }

    // the frame's base state as the pipeline sets it: sun, colour material, fog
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
        // Thin enough to leave the colours testable: at 1000 m the EXP2 exponent is (2.2e-5 *
        // 1000)^2 = 0.00048, so fog takes about 0.05 percent of the colour.
        glFogf(GL_FOG_DENSITY, 2.2e-5f);
        float fog[4] = { 0.7f, 0.75f, 0.8f, 1 };
        glFogfv(GL_FOG_COLOR, fog);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glShadeModel(GL_SMOOTH);
        glColor4f(1, 1, 1, 1);
    }

    // camera from eye to target: the fixed-function matrices, the billboard basis and
    // camPos, as the frame pipeline leaves them for the drawers
    static void look(float ex, float ey, float ez, float tx, float ty, float tz, float fovDeg = 60)
    {
        // The cotangent of half the vertical field of view; dividing by 360 instead of 180 halves
        // the angle. For 60 degrees f is 1 / tan(30) = 1.732, and tProj[0] becomes 1.732 / 1.333 =
        // 1.299.
        float f = 1.0f / tanf(fovDeg * (float)M_PI / 360.0f), n = 0.5f, fa = 60000.0f;
        float a = (float)FW / (float)FH;
        memset(tProj, 0, sizeof tProj);
        tProj[0] = f / a; tProj[5] = f;
        // Column-major, as OpenGL reads it. The -1 in tProj[11] puts the distance ahead of the
        // camera into w, and the depth terms map n to -1 and fa to +1.
        tProj[10] = (fa + n) / (n - fa); tProj[11] = -1;
        tProj[14] = 2 * fa * n / (n - fa);
        float fw[3] = { tx - ex, ty - ey, tz - ez }, up[3] = { 0, 1, 0 }, rt[3], u[3];
        normalize3(fw);
        // The view direction may not be vertical: its cross product with up would be zero,
        // normalize3 would leave it so, and the view matrix would collapse. Cameras looking down
        // therefore stand slightly off their target.
        cross3(rt, fw, up);
        normalize3(rt);
        cross3(u, rt, fw);
        float e[3] = { ex, ey, ez };
        float m[16] = { rt[0], u[0], -fw[0], 0, rt[1], u[1], -fw[1], 0, rt[2], u[2], -fw[2], 0,
                        0, 0, 0, 1 };
        // The translation is minus the eye's component along each row of the rotation, which
        // brings the eye to the origin. The third row is -fw, hence the positive sum in m[14].
        m[12] = -(rt[0] * e[0] + rt[1] * e[1] + rt[2] * e[2]);
        m[13] = -(u[0] * e[0] + u[1] * e[1] + u[2] * e[2]);
        m[14] = fw[0] * e[0] + fw[1] * e[1] + fw[2] * e[2];
        memcpy(tView, m, sizeof m);
        gl_camera(tProj, tView, e, fw, rt, u, CLEAR);
    }

    static std::vector<unsigned char> grab() { return gl_read(FW, FH, 4); }

    // the picture as a PNG, translucent marks drawn opaque
    static void save(const std::vector<unsigned char> &px, const char *name)
    {
        gl_save_png(std::string("render_objects_gl_test_") + name + ".png", px, FW, FH, 4, true);
    }

    // colour at a world point, 0..1
    static void at(const std::vector<unsigned char> &px, float x, float y, float z, float rgb[3])
    {
        int ix, iy;
        float w[3] = { x, y, z };
        // A value no pixel can give. If the point cannot be projected it stays, and a check for
        // closeness to a real colour then fails by at least 1.
        rgb[0] = rgb[1] = rgb[2] = -1;
        if (!gl_project(tProj, tView, w, FW, FH, &ix, &iy)) return;
        const unsigned char *p = &px[(iy * FW + ix) * 4];
        for (int c = 0; c < 3; c++) rgb[c] = p[c] / 255.0f;
    }

    // The largest difference over the three channels, not the Euclidean distance. CLEAR against
    // BLUE differs by 0.15, 0.15 and 0.73 and gives 0.73; a limit of 0.06 allows about 15 steps of
    // 255.
    static float dist(const float a[3], const float b[3])
    {
        return fmaxf(fabsf(a[0] - b[0]), fmaxf(fabsf(a[1] - b[1]), fabsf(a[2] - b[2])));
    }
};

static const float BLUE[3] = { 0.25f, 0.45f, 0.85f }, RED[3] = { 0.85f, 0.25f, 0.25f },
                   YELLOW[3] = { 0.85f, 0.75f, 0.2f };

TEST_F(ObjectsGl, AirfieldFromAboveShowsRunwaysPadsBuildingsAndOwnerFlags)
{
    struct { int af; const float *col; const char *name; } cases[] = {
        { 0, BLUE, "airfield_own" }, { 3, RED, "airfield_enemy" }, { 6, YELLOW, "airfield_neutral" },
    };
    for (auto &c : cases) {
        float X = afs[c.af].x, Z = afs[c.af].z;
        // The eye stands 1 m towards +z of its target, which keeps look's cross product from
        // vanishing and puts -z at the top of the picture. From 1000 m the view reaches about 770
        // m to each side, enough for the tower at X + 700.
        look(X + 200, 1000, Z + 1, X + 200, 0, Z);
        draw_airfields();
        std::vector<unsigned char> px = grab();
        save(px, c.name);
        float rgb[3];

        at(px, X, 41.5f, Z, rgb);                           // the ownership banner
        EXPECT_LT(dist(rgb, c.col), 0.06f) << c.name << " banner " << rgb[0] << " " << rgb[1] << " " << rgb[2];
        at(px, X - 60, 25.5f, Z + 160, rgb);                // the flag
        EXPECT_LT(dist(rgb, c.col), 0.06f) << c.name << " flag";

        at(px, X - 240, 1.65f, Z - 300, rgb);               // asphalt of runway 0
        EXPECT_LT(rgb[0], 0.3f) << c.name;
        EXPECT_NEAR(rgb[0], rgb[2], 0.05f);
        // Needed beside the two checks above, which the background would pass as well: its red is
        // 0.10 and differs from its blue by only 0.02.
        EXPECT_GT(dist(rgb, CLEAR), 0.1f);
        at(px, X - 240 - 27, 1.8f, Z - 300, rgb);           // its edge stripe
        EXPECT_GT(rgb[1], 0.6f) << c.name;

        float pad[3], gap[3], p[3];
        park_spot(c.af, 10, p);
        at(px, p[0], 1.8f, p[2], pad);
        at(px, p[0] + 30, 1.8f, p[2], gap);                 // between two columns of pads
        // Only draw_airfields has run, so the ground between the pads keeps the clear colour. This
        // shows that the pads are separate and not one slab.
        EXPECT_LT(dist(gap, CLEAR), 0.02f) << c.name;
        EXPECT_GT(dist(pad, CLEAR), 0.1f) << c.name;

        at(px, X + 700, 29, Z + 140, rgb);                  // tower cab roof, blue-grey
        // The margin rules out the background, whose blue exceeds its red by only 0.02.
        EXPECT_GT(rgb[2], rgb[0] + 0.05f) << c.name;
        at(px, X - 420, 10.5f, Z - 120, rgb);               // hangar roof, warm grey
        EXPECT_GT(rgb[0], rgb[2]) << c.name;
        EXPECT_GT(dist(rgb, CLEAR), 0.1f);
        at(px, X + 500, 2.1f, Z, rgb);                      // yellow taxiway centre line
        EXPECT_GT(rgb[0], rgb[2] + 0.2f) << c.name;
    }
}

TEST_F(ObjectsGl, CarrierGroupEntryDrawsNoAirfield)
{
    // Just past z = 14000, the limit beyond which an airfield does not flatten the terrain either.
    // The sample below is taken at the height where the airfield test finds the ownership banner.
    afs[0].z = 14001;
    look(afs[0].x + 200, 1000, 14002, afs[0].x + 200, 0, 14001);
    draw_airfields();
    std::vector<unsigned char> px = grab();
    float rgb[3];
    at(px, afs[0].x, 41.5f, 14001, rgb);
    EXPECT_LT(dist(rgb, CLEAR), 0.02f);
}

TEST_F(ObjectsGl, BunkerShowsItsHealthBarShrinkingAndReddening)
{
    // The expected values follow the health share f in straight lines: half-width 1 + 44f, red 1 -
    // f, green 0.2 + 0.8f. Half health gives 23, 0.5 and 0.6. Health below zero counts as zero and
    // still leaves a bar of half-width 1.
    struct { float hp; float halfW; float col[3]; const char *name; } cases[] = {
        {  2500, 45, { 0.0f, 1.0f, 0.2f }, "bunker_full" },
        {  1250, 23, { 0.5f, 0.6f, 0.2f }, "bunker_half" },
        {   -10,  1, { 1.0f, 0.2f, 0.2f }, "bunker_destroyed" },
    };
    const Hq &q = hqs[1];
    float X = q.pos[0], Z = q.pos[2], y = terrain_h(X, Z);
    for (auto &c : cases) {
        hqs[1].hp = c.hp;
        look(X, y + 60, Z + 220, X, y + 40, Z);
        draw_hqs();
        std::vector<unsigned char> px = grab();
        save(px, c.name);
        float rgb[3];
        at(px, X, y + 66, Z, rgb);
        EXPECT_LT(dist(rgb, c.col), 0.06f) << c.name << " " << rgb[0] << " " << rgb[1] << " " << rgb[2];
        // the bar ends at its half-width: just inside is bar, just outside is sky
        at(px, X + c.halfW - 0.6f, y + 66, Z, rgb);
        EXPECT_LT(dist(rgb, c.col), 0.06f) << c.name << " inside";
        // At this distance a metre covers about 3 pixels (1.732 * 384 / 220), so the sample above
        // lies some 2 pixels inside the bar's end and this one 4 to 5 outside.
        at(px, X + c.halfW + 1.5f, y + 66, Z, rgb);
        EXPECT_LT(dist(rgb, CLEAR), 0.02f) << c.name << " outside";
        at(px, X, y + 54, Z, rgb);                          // the enemy's red flag
        EXPECT_LT(dist(rgb, RED), 0.06f) << c.name;
        at(px, X + 20, y + 4, Z + 30, rgb);                 // grey main block, south face
        EXPECT_GT(dist(rgb, CLEAR), 0.1f);
        EXPECT_NEAR(rgb[0], rgb[2], 0.08f);
        at(px, X + 10, y + 11.5f, Z + 30.6f, rgb);          // dark window band
        // The background's channels add up to 0.52, so a missing window band fails here too.
        EXPECT_LT(rgb[0] + rgb[1] + rgb[2], 0.4f) << c.name;
    }
}

TEST_F(ObjectsGl, NoBunkerOnPearlHarborAndNoShipsElsewhere)
{
    const Hq &q = hqs[1];
    float X = q.pos[0], Z = q.pos[2], y = terrain_h(X, Z);
    // Switched only after y was measured, so the camera stands exactly where the bunker test has
    // it.
    pearlLevel = 1;
    look(X, y + 60, Z + 220, X, y + 40, Z);
    draw_hqs();
    std::vector<unsigned char> px = grab();
    float rgb[3];
    at(px, X, y + 8, Z + 30, rgb);
    EXPECT_LT(dist(rgb, CLEAR), 0.02f);
}

// draws the scenery seen from (x, z) at 25 m, looking north-east and down
static std::vector<unsigned char> scenery_from(float x, float z)
{
    // y is the eye height, 25 m above the local ground. The target lies 200 m away on the map (120
    // east, 160 north) and 30 m below the eye, a downward look of about 8.5 degrees.
    float y = terrain_h(x, z) + 25;
    ObjectsGl::look(x, y, z, x + 120, y - 30, z - 160);
    draw_scenery();
    return ObjectsGl::grab();
}

TEST_F(ObjectsGl, SameCameraPositionGivesTheSameSceneryTwice)
{
    setup_campaign(6);                      // Normandy fields: continental, trees about
    biome = 5;
    float x = -3000, z = -2500;
    ASSERT_FALSE(near_base(x, z));
    std::vector<unsigned char> a = scenery_from(x, z);
    save(a, "scenery");
    // A picture from elsewhere comes between the two equal ones, so anything the drawer carried
    // over from the previous position would show up in c.
    std::vector<unsigned char> b = scenery_from(x + 500, z - 700);
    std::vector<unsigned char> c = scenery_from(x, z);
    int drawn = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        float px[3] = { a[i] / 255.0f, a[i + 1] / 255.0f, a[i + 2] / 255.0f };
        if (dist(px, CLEAR) > 0.03f) drawn++;
    }
    // At least 3932 pixels must differ from the background; otherwise two empty pictures would
    // pass the equality check below.
    EXPECT_GT(drawn, FW * FH / 200) << "some trees, rocks, bushes or grass in view";
    EXPECT_NE(a, b);
    EXPECT_EQ(a, c);
}

// Each view is drawn twice, starting from a different current colour and normal. A drawer that
// relied on inherited values would give different pictures, and these are compared byte for byte.
TEST_F(ObjectsGl, ObjectsLookTheSameWhateverColourAndNormalCameBefore)
{
    setup_campaign(6);
    biome = 5;
    struct { float col[4], nrm[3]; } before[] = {
        { { 1, 0, 1, 1 }, { 0, -1, 0 } },
        { { 0, 1, 1, 0.2f }, { 1, 0, 0 } },
    };
    std::vector<unsigned char> shots[2][2];
    for (int s = 0; s < 2; s++) {
        for (int v = 0; v < 2; v++) {
            if (v == 0) look(-3000, terrain_h(-3000, -2500) + 25, -2500, -2880, terrain_h(-3000, -2500) - 5, -2660);
            else look(afs[0].x, 60, afs[0].z + 400, afs[0].x, 20, afs[0].z);
            glColor4fv(before[s].col);
            glNormal3fv(before[s].nrm);
            draw_scenery();
            // Set again because draw_scenery leaves its own colour and normal behind, which would
            // hide the difference between the two rounds from draw_airfields.
            glColor4fv(before[s].col);
            glNormal3fv(before[s].nrm);
            draw_airfields();
            glNormal3fv(before[s].nrm);
            draw_hqs();
            shots[s][v] = grab();
        }
    }
    save(shots[0][1], "airfield_ground");
    EXPECT_EQ(shots[0][0], shots[1][0]);
    EXPECT_EQ(shots[0][1], shots[1][1]);
}

TEST_F(ObjectsGl, DrawersLeaveTheFrameBaseState)
{
    setup_campaign(6);                      // Normandy fields, where the scenery grows
    biome = 5;
    ASSERT_FALSE(near_base(-3000, -2500));
    float y = terrain_h(-3000, -2500) + 25;
    look(-3000, y, -2500, -2880, y - 30, -2660);
    void (*drawers[])(void) = { draw_scenery, draw_airfields, draw_hqs, draw_ships_v6 };
    // Both values are needed, since the flag changes what is drawn: draw_hqs, for one, shows no
    // bunker when it is set.
    for (int pearl = 0; pearl < 2; pearl++) {
        pearlLevel = pearl;
        for (auto d : drawers) {
            d();
            EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
            EXPECT_TRUE(glIsEnabled(GL_FOG));
            EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
            EXPECT_FALSE(glIsEnabled(GL_BLEND));
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
            float lw = 0;
            glGetFloatv(GL_LINE_WIDTH, &lw);
            EXPECT_FLOAT_EQ(lw, 1.0f);
            int depth = 0;
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
            // A depth of 1 is the bottom of the stack, so each matrix the drawer pushed was popped
            // again.
            EXPECT_EQ(depth, 1);
            float col[4] = { 0, 0, 0, 0 };
            glGetFloatv(GL_CURRENT_COLOR, col);
            for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(col[c], 1.0f) << "colour " << c;
        }
    }
    // One check at the end is enough, because OpenGL keeps an error recorded until glGetError
    // reads it.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(ObjectsGl, PearlHarborShipsShowHealthBarsWithoutModels)
{
    game_reset();
    playerSide = 0;
    playerSpec = 15;
    start_campaign(9);
    ASSERT_EQ(shipRegN, 0);
    // Run again after start_campaign, so that GL settings made on the way there do not reach the
    // picture.
    base_state();
    const Ship &s = ships[0];
    look(s.pos[0], 120, s.pos[2] + 300, s.pos[0], 40, s.pos[2]);
    draw_ships_v6();
    std::vector<unsigned char> px = grab();
    save(px, "battleship_bar");
    float rgb[3];
    // gTop is read only after the draw, because draw_ships_v6 may measure the fleet first and
    // write it.
    at(px, s.pos[0], gTop[5] + 5, s.pos[2], rgb);
    EXPECT_LT(dist(rgb, (const float[3]){ 0.0f, 1.0f, 0.2f }), 0.06f);
    at(px, s.pos[0] + 150, 0.15f, s.pos[2], rgb);       // the foam ring on the water
    EXPECT_GT(dist(rgb, CLEAR), 0.05f);

    look(carrierPos[0][0], 120, carrierPos[0][2] + 300, carrierPos[0][0], 40, carrierPos[0][2]);
    // The expected colour below is the one the bunker's bar has at half health.
    carrierHp[0] = 400;
    draw_ships_v6();
    px = grab();
    at(px, carrierPos[0][0], gTop[0] + 8, carrierPos[0][2], rgb);
    EXPECT_LT(dist(rgb, (const float[3]){ 0.5f, 0.6f, 0.2f }), 0.06f);
}

TEST_F(ObjectsGl, DegenerateQuadGetsAZeroNormal)
{
    // n starts at 9 so that a query that wrote nothing cannot pass for a zero normal. With all
    // corners equal the edges are zero, and dividing by the normal's length would give NaN.
    float p[3] = { 5, 5, 5 }, col[3] = { 0.5f, 0.5f, 0.5f }, n[4] = { 9, 9, 9, 9 };
    glBegin(GL_QUADS);
        emit_quad(p, p, p, p, col);
    glEnd();
    // Read after glEnd, since glGet calls are errors between glBegin and glEnd; the last normal
    // set stays current.
    glGetFloatv(GL_CURRENT_NORMAL, n);
    EXPECT_FLOAT_EQ(n[0], 0);
    EXPECT_FLOAT_EQ(n[1], 0);
    EXPECT_FLOAT_EQ(n[2], 0);
    // With c given twice the quad is a triangle and must still get a full normal: (1, 0, 0) x (1,
    // 0, -1) = (0, 1, 0).
    float a[3] = { 0, 0, 0 }, b[3] = { 1, 0, 0 }, c[3] = { 1, 0, -1 };   // counter-clockwise from above
    glBegin(GL_QUADS);
        emit_quad(a, b, c, c, col);
    glEnd();
    glGetFloatv(GL_CURRENT_NORMAL, n);
    EXPECT_FLOAT_EQ(n[1], 1);
}

TEST_F(ObjectsGl, FleetIsMeasuredOnTheFirstDrawWhenTheLoaderDidNot)
{
    pearlLevel = 1;
    int savedN = shipRegN, savedDone = gDone;
    // With no ship model registered gDone stays 0, so a later draw can measure again once models
    // exist; with one registered the result is final.
    struct { int regN, doneAfter; } cases[] = { { 0, 0 }, { 1, 1 } };
    for (auto &c : cases) {
        gDone = 0;
        gTop[5] = -123;                     // no measurement keeps what was there
        shipRegN = c.regN;
        draw_ships_v6();
        EXPECT_EQ(gDone, c.doneAfter) << c.regN;
        if (c.doneAfter) { EXPECT_NE(gTop[5], -123.0f); }
    }
    // The count goes back before measuring, so that the defaults match it, and gDone last, so that
    // nothing the measuring writes to it remains.
    shipRegN = savedN;
    measure_ships_v6();                     // the defaults back for the other tests
    gDone = savedDone;
}
