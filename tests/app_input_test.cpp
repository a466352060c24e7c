// The player's input as the frame sees it: a key tapped and let go between two frames
// still acts once, and so does a gamepad button held over many; the mouse turns the
// aircraft by the pixel whatever the frame rate, Esc leaves the pause screen, a click
// belongs to the screen it was made on, the shot-down screen has a free cursor, the
// gear stays down on the ground.
#include <gtest/gtest.h>
#include "flight_fixture.h"
#include "pad_fixture.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <math.h>
#include <string.h>
#include <string>

static int captures, releases;
static void count_cursor(int on) { (on ? captures : releases)++; }

struct InputFixture : ::testing::Test {
    void SetUp() override
    {
        fixture_input_battle(AC_SPITFIRE);  // no press of an earlier test is pending
        g_app.set_cursor_captured = count_cursor;
        captures = releases = 0;
    }
    // a press and its release, both before the next frame
    void tap(int key)
    {
        input_key(key, 1);
        input_key(key, 0);
    }
};

// Every key that acts once per press, tapped between frames at a slow frame rate, and
// its gamepad button held down for half a second: each acts once.
TEST_F(InputFixture, AKeyTappedBetweenTwoFramesOrAPadButtonHeldActsOnce)
{
    struct { int key; int button; int air; int spec; const char *what; } cases[] = {
        { K_G, PAD_X, 1, AC_SPITFIRE, "gear" }, { K_V, PAD_Y, 1, AC_SPITFIRE, "view" },
        { K_M, PAD_BACK, 1, AC_SPITFIRE, "map" }, { K_ESCAPE, PAD_START, 1, AC_SPITFIRE, "pause" },
        { K_P, PAD_A, 1, AC_SPITFIRE, "bomb" }, { K_B, PAD_B, 1, AC_IL2, "rocket" },
        { K_C, PAD_UP, 0, AC_SPITFIRE, "loadout" },
    };
    for (auto &c : cases) {
        for (int pad = 0; pad < 2; pad++) {
            SetUp();
            fixture_battle(c.spec);
            me.bombsLeft = 2;
            if (c.air) fixture_in_air(0, 800, 0, 110);
            else { fixture_on_stand(0); me.pos[0] = afs[0].x + 300; }
            int gear = me.gearDown, view = viewMode, map = mapOpen, bombs = me.bombsLeft, rockets = me.rockets;
            if (pad) {
                PadState s = pad_pressing(c.button);
                for (int i = 0; i < 30; i++) {
                    input_pad(&s);
                    frame_update(FX_DT);
                }
            } else {
                tap(c.key);
                frame_update(0.12f);        // an eight-frames-a-second machine
                frame_update(0.12f);        // the tap acts once, not again
            }
            std::string what = std::string(c.what) + (pad ? " (pad)" : " (key)");
            switch (c.key) {
            case K_G: EXPECT_NE(me.gearDown, gear) << what; break;
            case K_V: EXPECT_NE(viewMode, view) << what; break;
            case K_M: EXPECT_NE(mapOpen, map) << what; break;
            case K_ESCAPE: EXPECT_EQ(gameState, GS_PAUSED) << what; break;
            case K_P: EXPECT_EQ(me.bombsLeft, bombs - 1) << what; break;
            case K_B: EXPECT_EQ(me.rockets, rockets - 1) << what; break;
            case K_C: EXPECT_EQ(loadoutOpen, 1) << what; break;
            }
        }
    }
}

// The loadout window's keys and the fuse digits are taps too.
TEST_F(InputFixture, ATappedDigitChoosesInTheLoadoutWindowAndSetsTheFuse)
{
    fixture_on_stand(0);
    me.pos[0] = afs[0].x + 300;
    tap(K_C);
    frame_update(0.12f);
    ASSERT_EQ(loadoutOpen, 1);
    me.bombsLeft = 0;
    tap(K_2);
    frame_update(0.12f);
    EXPECT_EQ(me.bombKind, 1);
    EXPECT_EQ(me.bombsLeft, 2);

    SetUp();
    fixture_battle(AC_JU87);
    fixture_in_air(0, 800, 0, 110);
    aabFuseSel = 3;
    tap(K_1 + 6);
    frame_update(0.12f);
    EXPECT_EQ(aabFuseSel, 7);
}

// A key held over many frames still acts once; let go and pressed again within one
// frame it acts again.
TEST_F(InputFixture, AHeldKeyActsOnceAndARepressWithinAFrameActsAgain)
{
    fixture_in_air(0, 800, 0, 110);
    int gear = me.gearDown;
    input_key(K_G, 1);
    for (int i = 0; i < 5; i++) {
        input_key(K_G, 2);                  // the key's repeat
        frame_update(0.02f);
    }
    EXPECT_NE(me.gearDown, gear);
    input_key(K_G, 0);
    input_key(K_G, 1);                      // up and down again before the next frame
    frame_update(0.02f);
    EXPECT_EQ(me.gearDown, gear);
    input_key(K_G, 0);
}

// The same pull, in pixels, turns the aircraft as far at 60 and at 7 frames a second,
// on the ground and in the air.
TEST_F(InputFixture, OnePixelTurnsAsFarAtAnyFrameRate)
{
    struct { int ground; int pixels; } cases[] = { { 1, -300 }, { 0, -120 } };
    for (auto &c : cases) {
        float pitch[2];
        float dts[2] = { 1.0f / 60.0f, 1.0f / 7.0f };
        for (int r = 0; r < 2; r++) {
            SetUp();
            if (c.ground) fixture_on_stand(0);
            else fixture_in_air(0, 1500, 0, 95);
            float p0 = me.pitch;
            int frames = r == 0 ? 60 : 7;   // one second of pulling, the pixels spread over it
            for (int f = 0; f < frames; f++) {
                mouseY = (double)c.pixels / frames;
                input_frame_begin();
                update_player(dts[r]);
            }
            pitch[r] = me.pitch - p0;
        }
        EXPECT_NEAR(pitch[0], pitch[1], 0.02f * fabsf(pitch[0]) + 1e-4f) << "ground " << c.ground;
    }
}

// The middle preset gives a firm pull: 300 pixels raise the nose about 15 degrees on the
// runway, enough to lift off; the presets span half to twice that.
TEST_F(InputFixture, ThreeHundredPixelsPitchFifteenDegreesAtTheMiddlePreset)
{
    for (int i = 0; i < 5; i++) {
        SetUp();
        fixture_on_stand(0);
        mouseSens = sensPresets[i] * 0.0025f;
        mouseY = -300;
        input_frame_begin();
        update_player(FX_DT);
        float deg = me.pitch * 180.0f / (float)M_PI;
        EXPECT_NEAR(deg, fminf(15.13f * sensPresets[i], 0.3f * 180.0f / (float)M_PI), 0.1f) << "preset " << i;
    }
    mouseSens = 0.0025f;
}

TEST_F(InputFixture, EscLeavesThePauseScreenAsTheScreenSays)
{
    fixture_in_air(0, 800, 0, 110);
    tap(K_ESCAPE);
    frame_update(0.02f);
    ASSERT_EQ(gameState, GS_PAUSED);
    EXPECT_EQ(mouseLocked, 0);
    frame_update(0.02f);
    EXPECT_EQ(gameState, GS_PAUSED);        // the same press does not resume
    tap(K_ESCAPE);
    frame_update(0.02f);
    EXPECT_EQ(gameState, GS_PLAYING);
    EXPECT_EQ(mouseLocked, 1);
    frame_update(0.02f);
    EXPECT_EQ(gameState, GS_PLAYING);       // nor pause again
}

// A click on the campaign-end screen is used up there: the menu that follows never
// sees it.
TEST_F(InputFixture, AClickOnTheCampaignEndScreenStaysThere)
{
    gameState = GS_OVER;
    input_button(0, 1);
    input_button(0, 0);
    ASSERT_EQ(uiClick, 1);
    frame_update(0.02f);
    EXPECT_EQ(uiClick, 0);
    tap(K_ENTER);
    frame_update(0.02f);
    EXPECT_EQ(gameState, GS_MENU);
    EXPECT_EQ(uiClick, 0);
}

// Shot down, the cursor is let go for the airfield buttons; the redeploy takes it back.
TEST_F(InputFixture, TheShotDownScreenHasAFreeCursorUntilTheRedeploy)
{
    fixture_in_air(0, 800, 0, 110);
    player_die("坠入海中!");
    frame_update(0.02f);                    // the frame sees the loss
    ASSERT_EQ(gameState, GS_SHOT_DOWN);
    EXPECT_EQ(mouseLocked, 0);
    EXPECT_EQ(releases, 1);
    for (int i = 0; i < 400 && gameState == GS_SHOT_DOWN; i++) frame_update(0.02f);
    ASSERT_EQ(gameState, GS_PLAYING);
    EXPECT_EQ(mouseLocked, 1);
    EXPECT_EQ(captures, 1);
}

TEST_F(InputFixture, TheGearStaysDownOnTheGroundAndSaysWhy)
{
    fixture_on_stand(0);
    tap(K_G);
    frame_update(0.02f);
    EXPECT_EQ(me.gearDown, 1);
    EXPECT_TRUE(fixture_said("地面上不能收起落架"));
    fixture_in_air(0, 800, 0, 110);
    tap(K_G);
    frame_update(0.02f);
    EXPECT_EQ(me.gearDown, 0);
}
