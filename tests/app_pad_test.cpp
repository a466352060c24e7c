// The gamepad as the frame reads it, fed as GLFW's gamepad states: the dead zones and
// their rescaling, a button held over many frames acting once (each flight button's
// action: app_input_test), the sticks flying the aircraft beside the mouse and keys, the triggers
// firing and zooming, the shoulder buttons stepping the throttle, and the menu, the
// pause screen and the result screen driven by the d-pad, A, B and Start.
#include <gtest/gtest.h>
#include "flight_fixture.h"
#include "pad_fixture.h"
#include "ordnance/ordnance.h"
#include "ui/ui_menu.h"
#include "ui/ui_pad.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <math.h>
#include <string.h>

static PadState rest(void) { return pad_pressing(); }
static PadState pressing(int b) { return pad_pressing(b); }

struct PadFixture : ::testing::Test {
    void SetUp() override
    {
        fixture_input_battle(AC_SPITFIRE);  // game_reset: no pad, no highlight
        g_cursorX = g_cursorY = 0;
    }
    // n frames of dt with the pad in state s at every poll
    void frames(const PadState &s, int n, float dt = FX_DT)
    {
        for (int i = 0; i < n; i++) {
            input_pad(&s);
            frame_update(dt);
        }
    }
    // one press: down for a frame, then up for a frame
    void press(int button, float dt = FX_DT)
    {
        frames(pressing(button), 1, dt);
        frames(rest(), 1, dt);
    }
};

TEST(PadMap, SticksAndTriggersLoseTheirDeadZonesAndRescaleTheRest)
{
    const float D = PAD_STICK_DEAD, T = PAD_TRIGGER_DEAD;
    struct Case { const char *what; float lx, ly, lt; float wx, wy, wt; };
    const Case CASES[] = {
        // what                        stick x, y     trigger   stick out x, y                 trigger out
        { "at rest",                   0, 0,           -1,       0, 0,                          0 },
        { "inside the zone",           0.1f, -0.1f,    -1,       0, 0,                          0 },
        { "on the zone's edge",        D, 0,           -1,       0, 0,                          0 },
        { "just past: small",          D + 0.085f, 0,  -1,       0.1f, 0,                       0 },
        { "half way past",             0, -(1 + D) / 2, -1,      0, -0.5f,                      0 },
        { "full",                      -1, 0,          1,        -1, 0,                         1 },
        { "corner: no more than full", 1, 1,           -1,       0.70711f, 0.70711f,            0 },
        { "trigger in its zone",       0, 0,           2 * T - 1 - 0.01f, 0, 0,                 0 },
        { "trigger half",              0, 0,           0,        0, 0,                          (0.5f - T) / (1 - T) },
        { "broken reading",            NAN, 0.5f,      NAN,      0, 0,                          0 },
    };
    for (const Case &c : CASES) {
        PadState s = rest();
        s.axes[PAD_LX] = c.lx;
        s.axes[PAD_LY] = c.ly;
        s.axes[PAD_RX] = c.ly;              // the right stick the same way round
        s.axes[PAD_RY] = c.lx;
        s.axes[PAD_LT] = c.lt;
        PadFrame f;
        pad_map(&s, &f);
        EXPECT_NEAR(f.axes[PAD_LX], c.wx, 1e-3f) << c.what;
        EXPECT_NEAR(f.axes[PAD_LY], c.wy, 1e-3f) << c.what;
        EXPECT_NEAR(f.axes[PAD_RX], c.wy, 1e-3f) << c.what;
        EXPECT_NEAR(f.axes[PAD_RY], c.wx, 1e-3f) << c.what;
        EXPECT_NEAR(f.axes[PAD_LT], c.wt, 1e-3f) << c.what;
        EXPECT_EQ(f.axes[PAD_RT], 0.0f) << c.what;
        EXPECT_EQ(f.held, 0) << c.what;
    }
}

// A press is the poll that finds the button down after one that found it up: held
// for many frames it is one press, let go and pressed again it is another, and a
// press is kept for the frame even when no frame ran between two polls.
TEST_F(PadFixture, AButtonHeldForManyFramesIsOnePress)
{
    int hits = 0;
    for (int i = 0; i < 30; i++) {
        input_pad(i < 20 || i >= 25 ? &(const PadState &)pressing(PAD_X) : &(const PadState &)rest());
        input_frame_begin();
        EXPECT_TRUE(pad_down(PAD_X) == (i < 20 || i >= 25)) << "frame " << i;
        hits += pad_hit(PAD_X);
    }
    EXPECT_EQ(hits, 2);
    PadState down = pressing(PAD_Y), up = rest();
    input_pad(&up);
    input_pad(&down);
    input_pad(&up);                         // up again before the frame: still pressed once
    input_frame_begin();
    EXPECT_TRUE(pad_hit(PAD_Y));
    EXPECT_FALSE(pad_down(PAD_Y));
    input_pad(NULL);                        // pulled out: nothing held
    input_frame_begin();
    EXPECT_EQ(inFrame.pad.held, 0);
}

// In the loadout window the d-pad picks as 1, 2 and 3 do; with air-burst bombs and the
// window shut it steps the fuse.
TEST_F(PadFixture, TheDpadChoosesTheLoadoutAndStepsTheFuse)
{
    fixture_on_stand(0);
    me.pos[0] = afs[0].x + 300;
    press(PAD_UP);
    ASSERT_EQ(loadoutOpen, 1);
    me.bombsLeft = 0;
    press(PAD_RIGHT);
    EXPECT_EQ(me.bombKind, BOMB_NAPALM);
    EXPECT_GT(me.bombsLeft, 0);
    press(PAD_LEFT);
    EXPECT_EQ(me.bombKind, BOMB_500KG);

    SetUp();
    fixture_battle(AC_JU87);
    fixture_in_air(0, 800, 0, 110);
    aabFuseSel = 3;
    press(PAD_RIGHT);
    press(PAD_RIGHT);
    EXPECT_EQ(aabFuseSel, 5);
    for (int i = 0; i < 8; i++) press(PAD_LEFT);
    EXPECT_EQ(aabFuseSel, 1);               // no shorter than a second
}

// Twenty frames in the air with the pad in state s, key held (-1 none) and the mouse
// moving by mouseDy a frame: the change of pitch, roll and yaw.
static void fly(const PadState &s, int key, double mouseDy, float out[3])
{
    fixture_in_air(0, 1500, 0, 110);
    me.roll = 0;
    float start[3] = { me.pitch, me.roll, me.yaw };
    if (key >= 0) input_key(key, 1);
    for (int i = 0; i < 20; i++) {
        mouseY = mouseDy;
        input_pad(&s);
        input_frame_begin();
        update_player(FX_DT);
    }
    if (key >= 0) input_key(key, 0);
    float now[3] = { me.pitch, me.roll, me.yaw };
    for (int k = 0; k < 3; k++) out[k] = now[k] - start[k];
}

// The sticks fly the aircraft as the README says (pulled back the nose rises, pushed
// right it rolls right, the right stick yaws right), and the mouse and the keys still
// act beside them.
TEST_F(PadFixture, TheSticksFlyTheAircraftBesideTheMouseAndKeys)
{
    enum { PITCH, ROLL, YAW };
    struct Case { const char *what; int axis; int key; double mouseDy; int moved; float sign; };
    const Case CASES[] = {
        // what                              stick   key   mouse  what moves  which way
        { "left stick back: nose up",        PAD_LY, -1,   0,     PITCH,      1 },
        { "left stick right: roll right",    PAD_LX, -1,   0,     ROLL,       -1 },
        { "right stick right: yaw right",    PAD_RX, -1,   0,     YAW,        -1 },
        { "D held against the stick: more",  PAD_RX, K_D,  0,     YAW,        -1 },
        { "the mouse pulling as well: more", PAD_LY, -1,   -20,   PITCH,      1 },
    };
    float alone[PAD_AXES][3] = {};
    for (const Case &c : CASES) {
        SetUp();
        PadState s = rest();
        s.axes[c.axis] = 0.6f;
        float d[3];
        fly(s, c.key, c.mouseDy, d);
        EXPECT_GT(c.sign * d[c.moved], 0.05f) << c.what;
        if (c.key < 0 && c.mouseDy == 0) memcpy(alone[c.axis], d, sizeof d);
        else EXPECT_GT(c.sign * d[c.moved], c.sign * alone[c.axis][c.moved] + 0.01f) << c.what;
    }
}

// A small push past the dead zone turns the aircraft a little, not as a full one does.
TEST_F(PadFixture, ASmallPushTurnsALittle)
{
    float turned[3];
    const float PUSH[3] = { 0.1f, 0.25f, 1.0f };
    for (int i = 0; i < 3; i++) {
        SetUp();
        fixture_in_air(0, 1500, 0, 110);
        float p0 = me.pitch;
        PadState s = rest();
        s.axes[PAD_LY] = PUSH[i];
        for (int f = 0; f < 10; f++) { input_pad(&s); input_frame_begin(); update_player(FX_DT); }
        turned[i] = me.pitch - p0;
    }
    EXPECT_FLOAT_EQ(turned[0], 0.0f);       // inside the zone
    EXPECT_GT(turned[1], 0.0f);
    EXPECT_LT(turned[1], 0.2f * turned[2]);
}

// The right trigger fires as the left button does, the left one zooms the sight as
// Shift does, the shoulder buttons step the throttle as W and S do.
TEST_F(PadFixture, TriggersFireAndZoomShoulderButtonsStepTheThrottle)
{
    fixture_in_air(0, 800, 0, 110);
    int ammo = me.ammo;
    PadState s = rest();
    s.axes[PAD_RT] = 1.0f;
    frames(s, 30);
    EXPECT_LT(me.ammo, ammo);
    EXPECT_FALSE(zoom_held());
    s = rest();
    s.axes[PAD_LT] = 0.9f;
    input_pad(&s);
    input_frame_begin();
    EXPECT_TRUE(zoom_held());
    EXPECT_FALSE(guns_held());

    SetUp();
    fixture_in_air(0, 800, 0, 110);
    meGear = 2;
    gearShiftT = 0;
    frames(pressing(PAD_RB), 1);
    EXPECT_EQ(meGear, 3);
    frames(pressing(PAD_RB), 27);           // 0.45 s more held: one step more
    EXPECT_EQ(meGear, 4);
    frames(rest(), 30);
    frames(pressing(PAD_LB), 1);
    EXPECT_EQ(meGear, 3);
}

// The menu by the pad: the d-pad moves the highlight (wrapping round), A opens the
// highlighted page, B and Start go back as Esc, the left stick held moves again and
// again, and the mouse moving onto a button takes the highlight.
TEST_F(PadFixture, TheMenuIsMovedAndChosenByThePad)
{
    gameState = GS_MENU;
    menuPage = MENU_MAIN;
    helpShown = 0;
    frames(rest(), 2);
    EXPECT_EQ(menuHover, -1);               // nothing until the pad is used
    press(PAD_DOWN);
    EXPECT_EQ(menuHover, 0);                // the first press shows the highlight
    for (int i = 0; i < 3; i++) press(PAD_DOWN);
    EXPECT_EQ(menuHover, 3);
    press(PAD_A);
    EXPECT_EQ(menuPage, MENU_SETTINGS);
    EXPECT_EQ(menuHover, 0);                // a page opened by the pad starts at the top
    press(PAD_UP);
    EXPECT_EQ(menuHover, 9);                // round to the bottom: "返回主菜单"
    struct { int button; const char *what; } BACK[] = { { PAD_B, "B" }, { PAD_START, "Start" } };
    for (auto &b : BACK) {
        menuPage = MENU_SETTINGS;
        press(b.button);
        EXPECT_EQ(menuPage, MENU_MAIN) << b.what;
    }

    PadState stick = rest();
    stick.axes[PAD_LY] = 0.9f;              // held down a second: again and again
    press(PAD_UP);
    int moved = 0;
    for (int i = 0; i < 60; i++) {
        int was = menuHover;
        frames(stick, 1);
        moved += menuHover != was;
    }
    frames(rest(), 1);
    EXPECT_GT(moved, 2);
    int from = menuHover;
    frames(stick, 3);                       // a short push moves one button
    frames(rest(), 3);
    EXPECT_EQ(menuHover, (from + 1) % 6);

    float x, y, w, h;
    mc_button_rect(4, &x, &y, &w, &h);      // the mouse onto button 4
    g_cursorX = x + w / 2;
    g_cursorY = H - (y + h / 2);
    frames(rest(), 1);
    EXPECT_EQ(menuHover, 4);
    press(PAD_A);                           // A chooses what is highlighted: the help
    EXPECT_EQ(helpShown, 1);
    press(PAD_A);
    EXPECT_EQ(helpShown, 0);
}

// The pause screen and the result screen by the pad.
TEST_F(PadFixture, ThePauseAndResultScreensAreDrivenByThePad)
{
    struct { int button; const char *what; } RESUME[] = { { PAD_B, "B" }, { PAD_START, "Start" }, { PAD_A, "A" } };
    for (auto &r : RESUME) {
        SetUp();
        fixture_in_air(0, 800, 0, 110);
        press(PAD_START);
        ASSERT_EQ(gameState, GS_PAUSED) << r.what;
        EXPECT_EQ(menuHover, 0) << r.what;  // paused by the pad: "继续游戏" highlighted
        press(r.button);
        EXPECT_EQ(gameState, GS_PLAYING) << r.what;
        EXPECT_EQ(mouseLocked, 1) << r.what;
    }
    SetUp();
    fixture_in_air(0, 800, 0, 110);
    press(PAD_START);
    for (int i = 0; i < 3; i++) press(PAD_DOWN);
    EXPECT_EQ(menuHover, 3);
    press(PAD_A);                           // "直接退出到主菜单"
    EXPECT_EQ(gameState, GS_MENU);

    // the result screen: A (or B, Start) back to the list once it has been seen, the
    // bomb or rocket pressed as the battle ends skipping nothing; Enter at once
    struct { int button; int key; const char *what; } LEAVE[] = {
        { PAD_A, -1, "A" }, { PAD_B, -1, "B" }, { PAD_START, -1, "Start" }, { -1, K_ENTER, "Enter" },
    };
    for (auto &l : LEAVE) {
        SetUp();
        gameState = GS_OVER;
        if (l.key >= 0) {
            input_key(l.key, 1);
            input_key(l.key, 0);
            frames(rest(), 1);
            EXPECT_EQ(gameState, GS_MENU) << l.what;
            continue;
        }
        frames(rest(), 1);
        press(l.button);
        EXPECT_EQ(gameState, GS_OVER) << l.what << " just after the end";
        frames(rest(), (int)(PAD_RESULT_WAIT_S / FX_DT));
        press(l.button);
        EXPECT_EQ(gameState, GS_MENU) << l.what;
        EXPECT_EQ(menuPage, MENU_CAMPAIGNS) << l.what;
    }
    gameState = GS_OVER;                    // a second result screen waits again
    frames(rest(), 1);
    press(PAD_A);
    EXPECT_EQ(gameState, GS_OVER);
}

// The system reads the pad whatever window has the focus: while the game's window is
// away the pad does nothing in it (paused by the lost focus, the battle stays paused;
// the menu's highlight stays), and a button held when the focus comes back is no press.
TEST_F(PadFixture, ThePadIsNotHeededWhileTheWindowIsAway)
{
    fixture_in_air(0, 800, 0, 110);
    input_focus(0);
    frames(rest(), 1);
    ASSERT_EQ(gameState, GS_PAUSED);
    const int BUTTONS[] = { PAD_START, PAD_B, PAD_A, PAD_DOWN };
    for (int b : BUTTONS) {
        press(b);
        EXPECT_EQ(gameState, GS_PAUSED) << "button " << b;
    }
    EXPECT_EQ(menuHover, -1);
    frames(pressing(PAD_B), 2);             // held as the focus comes back
    input_focus(1);
    frames(pressing(PAD_B), 2);
    EXPECT_EQ(gameState, GS_PAUSED);
    frames(rest(), 1);
    press(PAD_B);                           // a press now: back to the battle
    EXPECT_EQ(gameState, GS_PLAYING);

    SetUp();
    gameState = GS_MENU;
    menuPage = MENU_MAIN;
    helpShown = 0;
    input_focus(0);
    press(PAD_DOWN);
    press(PAD_A);
    EXPECT_EQ(menuHover, -1);
    EXPECT_EQ(menuPage, MENU_MAIN);
}

// A screen opens where it says, whatever the hands were doing: the stick still pushed
// in a dive as Start pauses moves nothing until it is let go (it went round to "直接退出
// 到主菜单", which A then chose), and the pointer left over a button in the menu, then
// read again as the flight lets it go, is not the mouse moved onto that button.
TEST_F(PadFixture, AScreenOpensOnItsFirstButtonWhateverWasHeld)
{
    fixture_in_air(0, 800, 0, 110);
    PadState dive = rest();
    dive.axes[PAD_LY] = -0.9f;              // pushed forward: "up" on a screen
    frames(dive, 5);
    PadState pause = dive;
    pause.buttons[PAD_START] = 1;
    frames(pause, 1);
    ASSERT_EQ(gameState, GS_PAUSED);
    frames(dive, 60);                       // held a second: past the repeat's delay
    EXPECT_EQ(menuHover, 0);
    PadState both = dive;
    both.buttons[PAD_DOWN] = 1;
    frames(both, 1);                        // the d-pad pressed beside it: a step
    EXPECT_EQ(menuHover, 1);
    frames(dive, 1);                        // and the stick alone again: back
    EXPECT_EQ(menuHover, 0);
    frames(rest(), 1);
    frames(dive, 1);                        // let go and pushed again: a step
    EXPECT_EQ(menuHover, PAUSE_BUTTONS - 1);
    frames(rest(), 1);
    press(PAD_DOWN);
    press(PAD_A);
    EXPECT_EQ(gameState, GS_PLAYING);

    SetUp();
    float x, y, w, h;
    gameState = GS_PAUSED;
    mc_button_rect(2, &x, &y, &w, &h);      // the pause screen's third button
    gameState = GS_MENU;
    menuPage = MENU_MAIN;
    helpShown = 0;
    g_cursorX = 5;                          // the pointer off the menu's buttons
    g_cursorY = 5;
    press(PAD_DOWN);
    fixture_in_air(0, 800, 0, 110);
    gameState = GS_PLAYING;
    g_cursorX = x + w / 2;                  // where the released pointer is read
    g_cursorY = H - (y + h / 2);
    press(PAD_START);
    ASSERT_EQ(gameState, GS_PAUSED);
    EXPECT_EQ(menuHover, 0);
    g_cursorX += 3;                         // moved on the pause screen: the mouse's
    frames(rest(), 1);
    EXPECT_EQ(menuHover, 2);
}
