// app_replay_view_test.cpp -- the replay window's controls without a window: how many
// recorded frames a drawn frame plays at each speed, paused and stepping; the keys'
// speeds and cameras; the chase camera behind the chosen aircraft, the free camera
// flown by its keys.
#include "app/app.h"
#include "campaign/campaign.h"
#include "render/render.h"
#include "app/app_state.h"
#include <gtest/gtest.h>
#include <string.h>

static void tap(int key) { replay_view_key(key, 1); replay_view_key(key, 0); }

TEST(ReplayView, FramesPerDrawnFrameFollowTheSpeed)
{
    struct Case { int ups, downs; float real; int frames; };
    const Case CASES[] = {
        // faster  slower  real s   recorded frames of 1/60 s
        { 0,       0,      0.105f,  6 },        // 1x
        { 1,       0,      0.105f,  12 },       // 2x
        { 3,       0,      0.105f,  32 },       // 8x: 50, held to 32 a drawn frame
        { 5,       0,      0.055f,  26 },       // 8x is the fastest
        { 0,       1,      0.105f,  3 },        // 1/2x
        { 0,       2,      0.105f,  1 },        // 1/4x: 1.6, the rest kept
        { 0,       9,      0.105f,  1 },        // 1/4x is the slowest
    };
    for (const Case &c : CASES) {
        replay_view_begin();
        for (int i = 0; i < c.ups; i++) tap(K_UP);
        for (int i = 0; i < c.downs; i++) tap(K_DOWN);
        EXPECT_EQ(replay_view_due(c.real, 1.0f / 60.0f), c.frames) << c.ups << " " << c.downs;
    }
    replay_view_begin();
    tap(K_DOWN);
    tap(K_DOWN);
    EXPECT_FLOAT_EQ(replay_view_speed(), 0.25f);
    int n = 0;
    for (int i = 0; i < 4; i++) n += replay_view_due(0.105f, 1.0f / 60.0f);
    EXPECT_EQ(n, 6);                            // a quarter of 25.2 over four drawn frames
}

TEST(ReplayView, PauseStopsAndFullStopStepsOneFrame)
{
    replay_view_begin();
    tap(K_SPACE);
    EXPECT_EQ(replay_view_due(0.1f, 1.0f / 60.0f), 0);
    tap(K_PERIOD);
    EXPECT_EQ(replay_view_due(0.1f, 1.0f / 60.0f), 1);
    EXPECT_EQ(replay_view_due(0.1f, 1.0f / 60.0f), 0);
    tap(K_SPACE);
    EXPECT_EQ(replay_view_due(0.105f, 1.0f / 60.0f), 6);
    tap(K_Q);
    EXPECT_EQ(g_rview.quit, 1);
}

TEST(ReplayView, ChaseCameraFollowsTheChosenAircraftAndFreeCameraFlies)
{
    memset(&me, 0, sizeof me);
    memset(wing, 0, sizeof wing);
    memset(en, 0, sizeof en);
    me.alive = 1;
    wing[3].alive = 1;
    wing[3].pos[0] = 1000; wing[3].pos[1] = 500; wing[3].pos[2] = 0;
    en[5].alive = 1;
    replay_view_begin();
    float eye[3], tgt[3];
    EXPECT_EQ(replay_view_camera(0.02f, eye, tgt), 0);  // the recorded view
    tap(K_C);
    EXPECT_EQ(g_rview.cam, RVIEW_CHASE);
    tap(K_RIGHT);
    EXPECT_EQ(g_rview.target, 3);
    ASSERT_EQ(replay_view_camera(0.02f, eye, tgt), 1);
    EXPECT_NEAR(eye[0], 1000, 1e-3);            // yaw 0 faces -z: 22 m behind, 6 up
    EXPECT_NEAR(eye[1], 506, 1e-3);
    EXPECT_NEAR(eye[2], 22, 1e-3);
    tap(K_RIGHT);
    EXPECT_EQ(g_rview.target, MAX_AI + 5);      // the enemy after the own
    tap(K_RIGHT);
    EXPECT_EQ(g_rview.target, -1);              // round to the player
    tap(K_LEFT);
    EXPECT_EQ(g_rview.target, MAX_AI + 5);
    en[5].alive = 0;                            // shot down: back to the player
    replay_view_camera(0.02f, eye, tgt);
    EXPECT_EQ(g_rview.target, -1);

    camEye[0] = 0; camEye[1] = 3000; camEye[2] = 0;
    camFw[0] = 0; camFw[1] = 0; camFw[2] = -1;
    tap(K_C);
    EXPECT_EQ(g_rview.cam, RVIEW_FREE);
    replay_view_key(K_W, 1);
    replay_view_camera(1.0f, eye, tgt);         // a second forward: 60 m along -z
    replay_view_key(K_W, 0);
    EXPECT_NEAR(eye[2], -60, 1e-2);
    EXPECT_NEAR(eye[1], 3000, 1e-2);
    EXPECT_LT(tgt[2], eye[2]);
    tap(K_C);
    EXPECT_EQ(g_rview.cam, RVIEW_RECORDED);
    g_rview.on = 0;
}
