// The shot-down screen by the pad: the d-pad moves the highlight over the own
// airfields, starting on the one chosen, A makes the highlighted one the redeploy
// airfield, and the pointer moved onto a button takes the highlight back.
#include <gtest/gtest.h>
#include "flight_fixture.h"
#include "pad_fixture.h"
#include "ui/ui.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <string.h>

// one drawn frame of the shot-down screen's choice with the pad showing button b (-1 none)
static int shot_frame(int b)
{
    PadState s = pad_pressing(b);
    input_pad(&s);
    input_frame_begin();
    return shot_down_pick();
}

static void shot_press(int b)
{
    shot_frame(b);
    shot_frame(-1);
}

TEST(PadShotDown, TheDpadMovesOverTheAirfieldsAndAChoosesOne)
{
    fixture_battle(AC_SPITFIRE);
    W = 1280;
    H = 720;
    afs[1].owner = 0;                       // two own airfields: buttons 0 and 1
    gameState = GS_SHOT_DOWN;
    deployIdx = 1;
    g_cursorX = g_cursorY = 5;              // the pointer off the buttons
    shot_frame(-1);
    shot_press(PAD_DOWN);                   // the highlight shows, on the one chosen
    shot_press(PAD_DOWN);                   // and moves round to the first
    EXPECT_EQ(deployIdx, 1);                // moving alone chooses nothing
    shot_frame(PAD_A);
    EXPECT_EQ(deployIdx, 0);
    shot_frame(-1);
    shot_press(PAD_UP);
    shot_frame(PAD_A);                      // held: one choice
    shot_frame(PAD_A);
    EXPECT_EQ(deployIdx, 1);
    shot_frame(-1);
    g_cursorX = W / 2.0;                    // the pointer onto button 0: its highlight
    g_cursorY = H - (H / 2.0f + 60 + 20);
    shot_frame(-1);
    shot_frame(PAD_A);
    EXPECT_EQ(deployIdx, 0);
}
