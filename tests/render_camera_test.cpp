// Chase, cockpit and menu cameras, the camera basis and the projection, headless.
#include <gtest/gtest.h>
#include "render/render.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "app/app_state.h"
#include <math.h>
#include <string.h>

// Drives the camera code through its globals and compares the resulting eye, direction, field of
// view and matrices with values worked out by hand. The fixture puts a live aircraft in play with
// a fixed pose, zero speed and no shake, and each test changes just the inputs it needs. The bar
// test at the end stands outside the fixture and sets the globals it relies on itself.
struct Camera : ::testing::Test {
    void SetUp() override
    {
        game_reset();
        viewMode = 0;
        camShake = 0;
        fovBase = 66;
        gameState = 1;
        W = 1280; H = 720;
        me.alive = 1;
        me.pos[0] = 100; me.pos[1] = 500; me.pos[2] = -200;
        me.yaw = 0.3f; me.pitch = 0.1f; me.roll = -0.2f;
        me.speed = 0;
    }
    // the desired eye of the current view
    void desired(float E[3])
    {
        // Worked out separately from update_camera: the chase eye is 22 m behind and 6 m above
        // along the aircraft's own axes, so it rolls and pitches with it; the cockpit eye is 0.9 m
        // ahead and 0.95 m up.
        float F[3], U[3];
        pose_basis(me.yaw, me.pitch, me.roll, F, U, NULL);
        for (int i = 0; i < 3; i++)
            E[i] = viewMode ? me.pos[i] + 0.9f * F[i] + 0.95f * U[i] : me.pos[i] - 22.0f * F[i] + 6.0f * U[i];
    }
};

TEST_F(Camera, ChaseClosesSeventyPercentAndCockpitAllAtTheFrameCap)
{
    struct { int mode; float closed; } CASES[] = { { 0, 0.7f }, { 1, 1.0f } };
    for (auto &c : CASES) {
        viewMode = c.mode;
        // Starting from the origin makes the smoothed position simply the desired eye times the
        // fraction closed: a desired height of 500 would give 350 in the chase view.
        camPos[0] = 0; camPos[1] = 0; camPos[2] = 0;
        float E[3];
        desired(E);
        update_camera(0.05f);
        for (int i = 0; i < 3; i++) EXPECT_NEAR(camPos[i], E[i] * c.closed, 1e-3f) << c.mode;
    }
}

TEST_F(Camera, ShakeDecaysAndMovesEyeAndTargetTogether)
{
    for (int k = 0; k < 40; k++) update_camera(0.05f);  // settle on the aircraft
    float fw0[3];
    camShake = 0;
    // A step of zero time refreshes the view direction without moving the eye, which gives a
    // baseline free of shake.
    update_camera(0.0f);
    memcpy(fw0, camFw, sizeof fw0);
    float pos0[3];
    memcpy(pos0, camPos, sizeof pos0);

    camShake = 2.0f;
    update_camera(0.0f);                    // no smoothing step, only the shake
    EXPECT_FLOAT_EQ(camShake, 2.0f);
    for (int i = 0; i < 3; i++) {
        // The shake goes into camEye alone. If it were kept in camPos, the next smoothing step
        // would start from the displaced point.
        EXPECT_FLOAT_EQ(camPos[i], pos0[i]);        // stored without the offset
        // Eye and target get the same offset, so it cancels in their difference.
        EXPECT_NEAR(camFw[i], fw0[i], 1e-5f);       // the view direction does not shake
        EXPECT_LE(fabsf(camEye[i] - camPos[i]), 2.0f + 1e-4f);
    }
    camShake = 2.0f;
    update_camera(0.05f);
    EXPECT_NEAR(camShake, 1.7f, 1e-6f);
}

TEST_F(Camera, FieldOfViewHasSpeedTermAndShiftZoom)
{
    me.speed = 100;
    // The base of 66 gains 4 degrees at speed 100; zoom then takes 35 percent of the total, 70 *
    // 0.35 = 24.5.
    EXPECT_NEAR(camera_fov(), 70.0f, 1e-4f);
    keys[K_LSHIFT] = 1;
    EXPECT_NEAR(camera_fov(), 24.5f, 1e-4f);
    keys[K_LSHIFT] = 0;
    keys[K_RSHIFT] = 1;
    EXPECT_NEAR(camera_fov(), 24.5f, 1e-4f);
    gameState = 2;                          // no zoom outside play
    EXPECT_NEAR(camera_fov(), 70.0f, 1e-4f);
    // Play is restored first, so with right shift still held only the dead aircraft can be what
    // stops the zoom.
    gameState = 1;
    me.alive = 0;                           // nor when shot down
    EXPECT_NEAR(camera_fov(), 70.0f, 1e-4f);
}

TEST_F(Camera, ProjectionMatchesNearAndFarPlanes)
{
    me.speed = 0;
    fovBase = 90;
    memset(viewM, 0, sizeof viewM);
    // With an identity view PV is the projection alone. At 90 degrees the half-angle's tangent is
    // 1, so the vertical scale is 1 and the horizontal one is height over width, 0.5625.
    viewM[0] = viewM[5] = viewM[10] = viewM[15] = 1;
    build_projection();
    EXPECT_NEAR(projM[5], 1.0f, 1e-6f);
    EXPECT_NEAR(projM[0], 720.0f / 1280.0f, 1e-6f);
    // a point on the near plane maps to depth -1, on the far plane to +1
    for (float zv : { -0.5f, -60000.0f }) {
        // The point lies on the view axis, so the x and y terms drop out of the product.
        float zc = PV[10] * zv + PV[14], wc = PV[11] * zv;
        EXPECT_NEAR(zc / wc, zv == -0.5f ? -1.0f : 1.0f, 2e-3f);
    }
}

TEST_F(Camera, LookAtPutsTheTargetAheadOnTheAxis)
{
    float eye[3] = { 10, 20, 30 }, tgt[3] = { 110, 70, -20 }, m[16];
    m_lookAt(m, eye, tgt);
    float v[3];
    // Column-major product with the translation in m[12] to m[14]. The target is (100, 50, -50)
    // from the eye, so it must land about 122.5 m down the -z axis.
    for (int r = 0; r < 3; r++) v[r] = m[r] * tgt[0] + m[4 + r] * tgt[1] + m[8 + r] * tgt[2] + m[12 + r];
    float d = sqrtf(100 * 100 + 50 * 50 + 50 * 50);
    EXPECT_NEAR(v[0], 0.0f, 1e-3f);
    EXPECT_NEAR(v[1], 0.0f, 1e-3f);
    EXPECT_NEAR(v[2], -d, 1e-3f);
    for (int r = 0; r < 3; r++)
        EXPECT_NEAR(m[r] * eye[0] + m[4 + r] * eye[1] + m[8 + r] * eye[2] + m[12 + r], 0.0f, 1e-4f);
}

TEST_F(Camera, LookingStraightDownGivesZeroRightAndUp)
{
    float eye[3] = { 0, 100, 0 }, tgt[3] = { 0, 0, 0 }, m[16];
    camera_basis(eye, tgt);
    EXPECT_FLOAT_EQ(camFw[1], -1.0f);
    // Forward is parallel to world up here, so their cross product has no length to normalise.
    // Zero vectors are the accepted result; dividing by that length would spread NaN into the view
    // matrix.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(camRt[i], 0.0f);
        EXPECT_EQ(camUp[i], 0.0f);
    }
    m_lookAt(m, eye, tgt);
    for (int i = 0; i < 16; i++) EXPECT_FALSE(isnan(m[i]));
    EXPECT_EQ(m[0], 0.0f);
    EXPECT_EQ(m[5], 0.0f);
}

TEST_F(Camera, MenuOrbitCirclesAtTwentySixHundredMetres)
{
    // The headquarters lies off the origin to separate two things: the camera looks at it, but the
    // circle is centred on the world origin.
    hqs[0].pos[0] = 300; hqs[0].pos[1] = 2; hqs[0].pos[2] = -400;
    menuCamAngle = 0;
    camPos[0] = 2000; camPos[1] = 600; camPos[2] = 4000;
    menu_camera(0.25f);                     // rate 0.5
    // The angle grows 0.12 rad per second, here to 0.03. Half the way from x 2000 to 2600 *
    // cos(0.03) is about 2299.4, and the height goes half way from 600 to 500.
    float a = 0.12f * 0.25f;
    EXPECT_NEAR(camPos[0], 2000 + (2600 * cosf(a) - 2000) * 0.5f, 1e-2f);
    EXPECT_NEAR(camPos[1], 550.0f, 1e-3f);
    EXPECT_NEAR(camPos[2], 4000 + (2600 * sinf(a) - 4000) * 0.5f, 1e-2f);
    for (int i = 0; i < 3; i++) EXPECT_EQ(camLook[i], hqs[0].pos[i]);
    for (int k = 0; k < 30; k++) menu_camera(1.0f);     // rate 1: on the circle
    EXPECT_NEAR(hypotf(camPos[0], camPos[2]), 2600.0f, 1e-2f);
    EXPECT_NEAR(menuCamAngle, 0.03f + 30 * 0.12f, 1e-4f);
}

// A bar over an object keeps its size in metres far off, is held to BAR_MAX_PX pixels
// of half-width near, and is left out with the eye on or beside its object.
TEST(ObjectBars, HeldToAScreenSizeAndLeftOutOnTheObject)
{
    W = 1280; H = 720;
    fovBase = 70;
    me.speed = 0;
    // A held shift key could narrow the field of view, and the expected pixel sizes assume exactly
    // 70 degrees.
    memset(keys, 0, sizeof keys);
    float f = 1.0f / tanf(70 * (float)M_PI / 360.0f);
    const float centre[3] = { 0, 0, 0 };
    struct Case { float eyeX, eyeY; float want; const char *what; };
    const Case cases[] = {
        { 3000, 100, 1.0f, "3 km off: its size in metres" },
        { 250,  100, -1,   "250 m off: held to the screen size" },
        { 120,  20,  0,    "on the deck (within the half-length)" },
    };
    for (const Case &c : cases) {
        camEye[0] = c.eyeX; camEye[1] = c.eyeY; camEye[2] = 0;
        const float at[3] = { 0, 30, 0 };
        float k = bar_fit(at, centre, 200.0f, 22.0f);
        // A negative want marks the case checked by its size in pixels. Unscaled, the 22 m
        // half-width would cover about 43.6 pixels at 259.6 m but only 3.8 at 3 km, so the near
        // bar is shrunk and the far one keeps scale 1.
        if (c.want >= 0) {
            EXPECT_FLOAT_EQ(k, c.want) << c.what;
        } else {
            float d = sqrtf(c.eyeX * c.eyeX + (c.eyeY - 30) * (c.eyeY - 30));
            EXPECT_NEAR(k * 22.0f * f * H / 2 / d, BAR_MAX_PX, 0.01f) << c.what;
            EXPECT_LT(k, 1.0f) << c.what;
        }
    }
}
