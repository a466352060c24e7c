// The frame logic, input state, settings files and message log, driven headless.
#include <gtest/gtest.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <string>

// Writes the game's global state, runs a frame function or an input callback, and reads the same
// globals back. Tests on AppFixture start in gameState 1 with cleared keys and messages, while
// plain App tests run without that setup. A key acts when a frame next runs, whereas scroll,
// cursor and button calls act at once. gameState selects the behaviour of a frame: 0 is the menu,
// 1 play, 2 pause, 3 the countdown after being shot down and 4 the end of a campaign. Messages are
// stored newest first, so tests read several of them in reverse order.
static int closeRequests;
static void count_close(void) { closeRequests++; }

struct AppFixture : ::testing::Test {
    void SetUp() override
    {
        game_reset();
        menuEscPrev = 0;                    // Esc let go since an earlier test's press
        memset(&g_app, 0, sizeof g_app);
        g_app.request_close = count_close;
        closeRequests = 0;
        gameState = 1;
        statT = resT = 10;                  // keep the slow ticks out of the way
        me.alive = 0;
        mouseLocked = 1;
        input_cursor_restart();             // no cursor event of an earlier test counts
        fovBase = 66;
        viewMode = 0;
    }
    void press(int key)
    {
        keys[key] = 1;
        frame_playing(0.02f);
        keys[key] = 0;
        frame_playing(0.02f);
    }
};

TEST(App, FrameCapAdvancesAtMostFiftyMilliseconds)
{
    struct { double elapsed; float expect; int run; } cases[] = {
        { 0.2,   0.05f,  1 },   // a stall advances everything by exactly 0.05 s
        { 0.05,  0.05f,  1 },
        { 0.03,  0.03f,  1 },
        { 0.016, 0.016f, 1 },
        { 0.01,  0.01f,  0 },   // too short: waited out, not run
    };
    for (auto &c : cases) {
        // Starts at a value that matches neither expectation, so a frame_cap that never writes run
        // fails every case.
        int run = -1;
        float d = frame_cap(c.elapsed, &run);
        EXPECT_EQ(run, c.run) << c.elapsed;
        // The returned time is compared only for frames that run; a frame that is waited out has
        // no time to apply.
        if (run) { EXPECT_FLOAT_EQ(d, c.expect) << c.elapsed; }
    }
}

TEST(App, MenuFramesSpendAtMostOneAndAQuarterCores)
{
    struct { double cost, least; } cases[] = {
        { 0.005,  0.004 },  // a graphics card's frame: the battle's cap holds
        { 0.030,  0.024 },  // 41.7 frames a second at 1.25 cores
        { 0.0625, 0.05  },  // 20 a second, the slowest the pace goes
        { 0.200,  0.05  },  // dearer frames are not held back further
    };
    for (auto &c : cases) EXPECT_NEAR(menu_frame_least(c.cost), c.least, 1e-9) << c.cost;
}

TEST_F(AppFixture, StallingFrameAdvancesBomberStreamByFiftyMilliseconds)
{
    raids[0].speed = 100;
    raids[0].dir[0] = 1;
    // Moves the target headquarters far away, so the turn near the target cannot disturb this
    // step. What remains is plain motion: 100 m/s for the capped 0.05 s is 5 m.
    hqs[1].pos[0] = 1e6f;
    int run;
    float d = frame_cap(0.2, &run);
    frame_bomber_streams(d);
    EXPECT_NEAR(raids[0].pos[0], 5.0f, 1e-4f);
}

TEST_F(AppFixture, HeldGearKeyTogglesOncePerPress)
{
    keys[K_G] = 1;
    // Ten is deliberately even for this check: a toggle on each frame would bring the gear back to
    // 0, so a 1 shows that only the first frame of the hold counted.
    for (int i = 0; i < 10; i++) frame_playing(0.02f);
    EXPECT_EQ(me.gearDown, 1);
    EXPECT_STREQ(g_log.msgs[0], "起落架 放下");
    keys[K_G] = 0;
    // This frame sees the key up; without it the following press would look like the same hold and
    // the gear would stay down.
    frame_playing(0.02f);
    press(K_G);
    EXPECT_EQ(me.gearDown, 0);
    EXPECT_STREQ(g_log.msgs[0], "起落架 收起");
}

TEST_F(AppFixture, ViewAndMapKeysToggle)
{
    press(K_V);
    EXPECT_EQ(viewMode, 1);
    EXPECT_STREQ(g_log.msgs[0], "座舱视角");
    press(K_V);
    EXPECT_EQ(viewMode, 0);
    EXPECT_STREQ(g_log.msgs[0], "追尾视角");
    press(K_M);
    EXPECT_EQ(mapOpen, 1);
    press(K_M);
    EXPECT_EQ(mapOpen, 0);
}

// Q beside W and A never quits by itself: the first press says how to confirm, a
// second within two seconds closes the window; later, or in the menu, it starts over.
TEST_F(AppFixture, QuitKeyClosesOnASecondPressWithinTwoSecondsOutsideTheMenu)
{
    for (int s = 0; s <= 4; s++) {
        closeRequests = 0;
        quitArmT = 0;
        msg_clear();
        gameState = s;
        input_key(K_Q, 1); input_key(K_Q, 0);
        input_frame_begin();
        frame_quit_check(0.02f);
        EXPECT_EQ(closeRequests, 0) << "state " << s;
        EXPECT_STREQ(g_log.msgs[0], s == 0 ? "" : "2 秒内再按 Q 退出游戏") << "state " << s;
        input_frame_begin();                // held or not, no new press: nothing
        frame_quit_check(1.0f);
        input_key(K_Q, 1); input_key(K_Q, 0);
        input_frame_begin();
        frame_quit_check(0.5f);
        EXPECT_EQ(closeRequests, s == 0 ? 0 : 1) << "state " << s;
    }
    gameState = 1;                          // a second press too late only asks again
    closeRequests = 0;
    quitArmT = 0;
    input_key(K_Q, 1); input_key(K_Q, 0);
    input_frame_begin();
    frame_quit_check(0.02f);
    input_frame_begin();
    frame_quit_check(2.1f);
    input_key(K_Q, 1); input_key(K_Q, 0);
    input_frame_begin();
    frame_quit_check(0.02f);
    EXPECT_EQ(closeRequests, 0);
    EXPECT_GT(quitArmT, 0);
    quitArmT = 0;
}

TEST_F(AppFixture, EscapePausesAndTheSamePressDoesNotReachTheMenu)
{
    // Set directly instead of through press(), whose second frame would run play again with Esc
    // released and hide the state right after the pause.
    keys[K_ESCAPE] = 1;
    frame_playing(0.02f);
    EXPECT_EQ(gameState, 2);
    EXPECT_EQ(mouseLocked, 0);
    EXPECT_EQ(menuHover, -1);
    EXPECT_EQ(menuEscPrev, 1);              // the menu sees Esc as already held
}

TEST_F(AppFixture, ReinforcementKeepsReserveWhenNoRecordIsFree)
{
    // With every enemy record alive there is no slot to launch into. The reserve may only drop
    // when an aircraft is really placed, or the side would lose aircraft that never flew.
    for (int i = 0; i < MAX_AI; i++) en[i].alive = 1;
    reserve[1] = 3;
    // Makes the reinforcement tick due in the very next frame.
    resT = 0;
    frame_playing(0.02f);
    EXPECT_EQ(reserve[1], 3);
}

TEST_F(AppFixture, StrengthCountsThePlayerAndAirborneAircraft)
{
    wing[3].alive = 1; wing[3].aiState = 2;
    wing[4].alive = 1; wing[4].aiState = 0;  // parked: not in the air
    en[0].alive = 1;   en[0].aiState = 5;
    en[1].alive = 0;   en[1].aiState = 5;    // free slot
    statT = 0;
    frame_playing(0.02f);
    // One airborne wingman plus the player makes 2. The fixture left me.alive at 0, so the player
    // is counted whether alive or not.
    EXPECT_EQ(strength[0], 2);
    // A nonzero aiState is not enough: en[1] has 5 but is not alive, so only en[0] counts.
    EXPECT_EQ(strength[1], 1);
}

TEST_F(AppFixture, BomberNearHeadquartersRaisesThreat)
{
    hqs[0].pos[0] = 0; hqs[0].pos[1] = 2; hqs[0].pos[2] = 0;
    // Keeps the second headquarters 7 km from the bomber, so its flag has to stay 0 while the
    // first one is raised.
    hqs[1].pos[0] = 9000;
    en[5].alive = 1; en[5].role = 2; en[5].aiState = 2;
    en[5].pos[0] = 2000; en[5].pos[1] = 500;
    frame_playing(0.02f);
    EXPECT_EQ(hqThreatOn[0], 1);
    EXPECT_FLOAT_EQ(hqThreatPos[0][0], 2000);
    EXPECT_EQ(hqThreatOn[1], 0);
    en[5].pos[0] = 3000;                     // 3 km: out of range
    // The flag is worked out anew in a frame: once the bomber is beyond range it drops back to 0
    // instead of staying set.
    frame_playing(0.02f);
    EXPECT_EQ(hqThreatOn[0], 0);
}

TEST_F(AppFixture, SettingKeysWriteTheirFiles)
{
    // Old files are deleted first, so the contents read below can only come from the two key
    // presses.
    remove("gfx.cfg");
    remove("sound.cfg");
    // The highest step used here, 3, has to wrap round to 0 on the next press.
    gfxQuality = 3;
    sndOn = 1;
    // The order of the presses fixes the order of the messages: sound comes second and so ends up
    // in msgs[0], with graphics behind it in msgs[1].
    press(K_F11);
    press(K_F12);
    EXPECT_EQ(gfxQuality, 0);
    EXPECT_EQ(sndOn, 0);
    char buf[16] = {0};
    FILE *f = fopen("gfx.cfg", "rb");
    ASSERT_TRUE(f);
    // Reads at most 15 bytes into a zeroed buffer of 16, so the text is terminated for the
    // comparison. An exact "0" also shows that no newline or longer old content is in the file.
    fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    EXPECT_STREQ(buf, "0");
    memset(buf, 0, sizeof buf);
    f = fopen("sound.cfg", "rb");
    ASSERT_TRUE(f);
    fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    EXPECT_STREQ(buf, "0");
    EXPECT_STREQ(g_log.msgs[0], "音效: 关");
    EXPECT_STREQ(g_log.msgs[1], "画质档 0: 关闭(原画)");
}

TEST_F(AppFixture, TimersDecayOnlyWhilePlaying)
{
    say("x");
    // hitT is shorter than the coming 0.05 s frame, so it must stop at 0 and not go to -0.04.
    // dmgFlash loses 1.6 a second, from 1 to 0.92.
    dmgFlash = 1; hitT = 0.01f;
    frame_playing(0.05f);
    // A message starts at 6.0 and fades by 0.33 a second, so this frame leaves 5.9835.
    EXPECT_NEAR(g_log.msgT[0], 6.0f - 0.33f * 0.05f, 1e-5f);
    EXPECT_NEAR(dmgFlash, 1.0f - 1.6f * 0.05f, 1e-5f);
    EXPECT_EQ(hitT, 0.0f);
    gameState = 2;
    // The paused frame must leave the message at the same 5.9835, which is why the expected value
    // below is unchanged.
    frame_update(0.05f);
    EXPECT_NEAR(g_log.msgT[0], 6.0f - 0.33f * 0.05f, 1e-5f);
}

TEST(App, PlanePartsInitGivesTypeEquipment)
{
    // The rows share fixed proportions, which helps when adding one. A fuselage of 102 gives the
    // engine 102 / 2 + 5 = 56; the wing is 0.875 of that, 49, and the tail 0.75 of it, 42. The
    // canopy is 56 / 4 + 5 = 19, the propeller 10 more, 29, and the tank is the wing plus 10, 59.
    struct { int spec; float fus, eng, wing, tail, can, prop, tank; int mag, bombs, aab, rkt; float fuel; } cases[] = {
        { 0,  102, 56, 49, 42, 19, 29, 59, 240, 2, 0, 0, 400 },     // Spitfire-MkI
        { 10, 142, 76, 66.5f, 57, 24, 34, 76.5f, 277, 4, 0, 8, 400 }, // Il-2
        { 18, 98, 54, 47.25f, 40.5f, 18.5f, 28.5f, 57.25f, 195, 4, 4, 0, 400 }, // Ki-30
        { 21, 118, 64, 56, 48, 21, 31, 66, 255, 4, 4, 0, 800 },     // Ju-87
        { 20, 94, 52, 45.5f, 39, 18, 28, 55.5f, 180, 2, 0, 0, 1400 }, // E13A-Jake
    };
    for (auto &c : cases) {
        Plane p;
        // Fills the record with nonzero bytes, so a field that plane_parts_init should reset but
        // leaves alone shows up as garbage in the checks for 0 below.
        memset(&p, 0x55, sizeof p);
        p.spec = c.spec;
        // These fields belong to the caller and are set before the call, because the function has
        // to equip the aircraft without moving or turning it.
        p.pos[0] = 11; p.yaw = 1.5f; p.pitch = 0.2f; p.roll = -0.3f; p.kamikaze = 1;
        plane_parts_init(&p);
        EXPECT_FLOAT_EQ(p.partHp[PART_FUSELAGE], c.fus) << c.spec;
        // The overall hp mirrors the fuselage part, both as current value and as maximum.
        EXPECT_FLOAT_EQ(p.hp, c.fus);
        EXPECT_FLOAT_EQ(p.hpMax, c.fus);
        EXPECT_FLOAT_EQ(p.partHpMax[PART_ENGINE], c.eng);
        EXPECT_FLOAT_EQ(p.partHp[PART_LWING], c.wing);
        EXPECT_FLOAT_EQ(p.partHp[PART_RWING], c.wing);
        EXPECT_FLOAT_EQ(p.partHp[PART_TAIL], c.tail);
        EXPECT_FLOAT_EQ(p.partHp[PART_CANOPY], c.can);
        EXPECT_FLOAT_EQ(p.partHp[PART_PROP], c.prop);
        EXPECT_FLOAT_EQ(p.partHp[PART_TANK], c.tank);
        EXPECT_EQ(p.ammo, c.mag);
        EXPECT_EQ(p.ammoCap, c.mag);
        // The reserve is four full magazines on top of the loaded one, for example 960 rounds
        // beside 240.
        EXPECT_EQ(p.ammoReserve, 4 * c.mag);
        EXPECT_EQ(p.bombsLeft, c.bombs);
        EXPECT_EQ(p.aaBombs, c.aab);
        EXPECT_EQ(p.rockets, c.rkt);
        EXPECT_FLOAT_EQ(p.fuel, c.fuel);
        EXPECT_FLOAT_EQ(p.fuelCap, c.fuel);
        for (int i = 0; i < NUM_PARTS; i++) { EXPECT_EQ(p.partDead[i], 0); EXPECT_EQ(p.partState[i], 0); }
        EXPECT_EQ(p.vel[0], 0.0f);
        EXPECT_EQ(p.aiState, 0);
        EXPECT_EQ(p.launchT, 0.0f);
        // what the caller set stays
        EXPECT_EQ(p.pos[0], 11.0f);
        EXPECT_EQ(p.yaw, 1.5f);
        EXPECT_EQ(p.pitch, 0.2f);
        EXPECT_EQ(p.roll, -0.3f);
        EXPECT_EQ(p.kamikaze, 1);
    }
}

TEST(App, PlanePartsInitOutsideTableFallsBackToFourHundredLitres)
{
    Plane p = {};
    // An index past the aircraft types must still give a usable tank instead of a capacity read
    // from outside the table.
    p.spec = 40;
    plane_parts_init(&p);
    EXPECT_FLOAT_EQ(p.fuelCap, 400);
}

TEST(App, SevenMessagesLeaveTheLastSixNewestFirst)
{
    msg_clear();
    for (int i = 1; i <= 7; i++) say("msg %d", i);
    for (int line = 0; line < MSG_LINES; line++) {
        char want[16];
        snprintf(want, sizeof want, "msg %d", 7 - line);
        EXPECT_STREQ(g_log.msgs[line], want);
        EXPECT_FLOAT_EQ(g_log.msgT[line], 6.0f);
    }
}

TEST(App, LongMessageIsCutOnACharacterBoundary)
{
    msg_clear();
    std::string ascii(200, 'a');
    say("%s", ascii.c_str());
    // The cut leaves 127 bytes of text; with one byte per character no boundary shortens it
    // further.
    EXPECT_EQ(strlen(g_log.msgs[0]), 127u);
    // 3-byte characters: 42 of them are 126 bytes; the 43rd would end at byte 129
    std::string cjk;
    for (int i = 0; i < 60; i++) cjk += "机";
    say("%s", cjk.c_str());
    EXPECT_EQ(strlen(g_log.msgs[0]), 126u);
    // a one-byte prefix shifts the boundary: 1 + 42 x 3 = 127 fits exactly
    say("x%s", cjk.c_str());
    EXPECT_EQ(strlen(g_log.msgs[0]), 127u);
    std::string s = g_log.msgs[0];
    // Length alone would not reveal a split character, so the last three bytes are compared with a
    // whole one.
    EXPECT_EQ(s.substr(s.size() - 3), "机");
}

TEST(App, AirfieldNameCutsAtNineteenBytesOnACharacterBoundary)
{
    Airfield a = {};
    af_set_name(&a, "诺曼底前线机场一号");  // 27 bytes
    EXPECT_STREQ(a.name, "诺曼底前线机");      // 18 bytes: the 7th character would end at 21
    af_set_name(&a, "Airfield-0123456789ABC");
    // The name has 22 one-byte characters, so here the full 19 bytes are used, unlike the 18
    // above.
    EXPECT_EQ(strlen(a.name), 19u);
}

TEST(App, KeyCallbackKeepsRepeatDownAndIgnoresUnknownKeys)
{
    memset(keys, 0, sizeof keys);
    input_key(K_W, 1);
    EXPECT_EQ(keys[K_W], 1);
    input_key(K_W, 2);                      // repeat
    EXPECT_EQ(keys[K_W], 1);
    input_key(K_W, 0);
    EXPECT_EQ(keys[K_W], 0);
    // Neither code may write to the keys array: -1 lies before its start and NUM_KEYS just past
    // its end.
    input_key(-1, 1);                       // unknown key code
    input_key(NUM_KEYS, 1);
    // 348 is the highest key code GLFW defines, so the range check must still let it through.
    input_key(348, 1);
    EXPECT_EQ(keys[348], 1);
}

TEST(App, ScrollChangesFieldOfViewOnlyWhilePlayingWithinLimits)
{
    gameState = 1;
    fovBase = 66;
    // Each notch narrows the view by 4 degrees, so three take 66 to 54.
    for (int i = 0; i < 3; i++) input_scroll(1);
    EXPECT_FLOAT_EQ(fovBase, 54);
    // Twenty more would reach -26 without the lower limit of 30; the thirty notches back would
    // then reach 150 without the upper limit of 95.
    for (int i = 0; i < 20; i++) input_scroll(1);
    EXPECT_FLOAT_EQ(fovBase, 30);
    for (int i = 0; i < 30; i++) input_scroll(-1);
    EXPECT_FLOAT_EQ(fovBase, 95);
    gameState = 0;
    fovBase = 66;
    input_scroll(1);
    EXPECT_FLOAT_EQ(fovBase, 66);
}

// The cursor callback's first event only records where the cursor is; this test must
// be the first in the executable to touch the cursor, hence one test for all of it.
TEST(App, CursorMovesOnlyWhileCapturedAndNeverOnTheFirstEvent)
{
    mouseLocked = 1;
    input_cursor_restart();                  // a fresh window: no cursor event seen yet
    input_cursor(900, 700);
    EXPECT_EQ(mouseX, 0);
    EXPECT_EQ(mouseY, 0);
    input_cursor(910, 695);
    EXPECT_EQ(mouseX, 10);
    EXPECT_EQ(mouseY, -5);
    mouseLocked = 0;                         // paused: movement is not kept
    // Movement is dropped while the mouse is free, but the position is still remembered. The next
    // event therefore adds 302 - 300 = 2 and not 302 - 910 = -608, giving 12 and -4 in total.
    input_cursor(300, 300);
    mouseLocked = 1;
    input_cursor(302, 301);
    EXPECT_EQ(mouseX, 12);
    EXPECT_EQ(mouseY, -4);
}

TEST(App, MouseButtonsClickOutsidePlayAndFireOrSwitchViewInPlay)
{
    uiClick = 0;
    gameState = 0;
    input_button(1, 1);
    EXPECT_EQ(uiClick, 1);
    uiClick = 0;
    gameState = 1;
    viewMode = 0;
    input_button(0, 1);
    EXPECT_EQ(mouseFire, 1.0f);
    EXPECT_EQ(uiClick, 0);
    input_button(0, 0);
    EXPECT_EQ(mouseFire, 0.0f);
    input_button(1, 1);                     // the view changes in the next frame, as V does
    EXPECT_EQ(viewMode, 0);
    input_button(1, 0);
    frame_playing(0.02f);
    EXPECT_EQ(viewMode, 1);
    EXPECT_STREQ(g_log.msgs[0], "座舱视角");
    input_button(1, 1);
    input_button(1, 0);
    input_button(1, 1);                     // two clicks within a frame: two changes
    frame_playing(0.02f);
    EXPECT_EQ(viewMode, 1);
    EXPECT_STREQ(g_log.msgs[1], "追尾视角");
}

// Holding the trigger into the pause (or a shot-down) screen and letting go there must
// not leave the guns firing when play resumes.
TEST(App, TriggerReleasedOutsidePlayStopsFiring)
{
    const int states[] = { 0, 2, 3, 4 };
    for (int st : states) {
        gameState = 1;
        input_button(0, 1);
        // An assertion that ends the test, since a trigger that never fired would make the check
        // for 0 at the end pass without proving anything.
        ASSERT_EQ(mouseFire, 1.0f);
        gameState = st;
        input_button(0, 0);
        gameState = 1;
        EXPECT_EQ(mouseFire, 0.0f) << "released in state " << st;
    }
}

TEST(App, StepMarkerKeepsNinetyFourCharacters)
{
    std::string longStep(120, 's');
    setstep(longStep.c_str());
    EXPECT_EQ(strlen(g_step), 94u);
    // A shorter step after a long one must replace it whole, with none of the earlier characters
    // left behind it.
    setstep("main_loop");
    EXPECT_STREQ(g_step, "main_loop");
}

TEST(App, HexFormatterHasNoLeadingZeros)
{
    struct { unsigned long long v; const char *s; } cases[] = {
        { 0, "0" }, { 11, "B" }, { 0xC0000005ull, "C0000005" }, { ~0ull, "FFFFFFFFFFFFFFFF" },
    };
    for (auto &c : cases) {
        char buf[2048];
        // The length is both input and output: cathex appends at this offset and moves it past the
        // digits written.
        int len = 0;
        cathex(buf, &len, c.v);
        EXPECT_STREQ(buf, c.s);
        EXPECT_EQ(len, (int)strlen(c.s));
    }
    char buf[2048];
    int len = 2045;                          // digits past byte 2047 are dropped
    // Four digits are due but only two places remain from 2045, so the length stops at 2047 and
    // the last byte of the buffer stays free for the terminator.
    cathex(buf, &len, 0xABCDull);
    EXPECT_EQ(len, 2047);
}

TEST_F(AppFixture, BomberStreamTurnsAtTheMapEdgeAndNearTheTarget)
{
    // One step of 5 m takes this stream from 15999 to 16004, over the edge, so it turns back. The
    // target at -9000 is far away and cannot be the cause.
    raids[0].pos[0] = 15999; raids[0].dir[0] = 1; raids[0].speed = 100; raids[0].side = 0;
    hqs[1].pos[0] = -9000;
    frame_bomber_streams(0.05f);
    EXPECT_FLOAT_EQ(raids[0].dir[0], -1);
    // Flying towards -x, this stream is about 700 m short of the target at -9000 and well inside
    // the map, so only the nearness of the target can turn it.
    raids[1].pos[0] = -8300; raids[1].dir[0] = -1; raids[1].speed = 100; raids[1].side = 0;
    frame_bomber_streams(0.05f);
    EXPECT_FLOAT_EQ(raids[1].dir[0], 1);
}

TEST_F(AppFixture, ShotDownPlayerRedeploysWhenCountdownRunsOut)
{
    gameState = 3;
    playerSpec = 0;
    naf = 1;
    af_set_name(&afs[0], "Base");
    me.alive = 0;
    // Lasts exactly two frames of 0.05 s: after the first the countdown still holds 0.05 and the
    // state stays 3, and on reaching 0 the player is deployed.
    me.respawnT = 0.1f;
    // Movement gathered while waiting has to be dropped on deployment, or the new aircraft would
    // turn by it in its first frame of play.
    mouseX = 300; mouseY = -200;            // moved during the countdown
    frame_update(0.05f);
    EXPECT_EQ(gameState, 3);
    frame_update(0.05f);
    EXPECT_EQ(gameState, 1);
    EXPECT_EQ(me.alive, 1);
    EXPECT_EQ(me.gearDown, 1);
    EXPECT_EQ(meOnGround, 1);
    EXPECT_FLOAT_EQ(me.yaw, (float)M_PI / 2);
    // The full magazine of type 0, the same 240 as in the equipment table above.
    EXPECT_EQ(me.ammo, 240);
    EXPECT_EQ(mouseX, 0);
    EXPECT_EQ(mouseY, 0);
    EXPECT_NE(std::string(g_log.msgs[0]).find("从 Base 停机位部署"), std::string::npos);
}

TEST_F(AppFixture, PauseMenuButtonsResumeOrLeave)
{
    W = 1280; H = 720;
    gameState = 2;
    // button 0 spans 420..460 from the bottom: cursor y 720 - 440 = 280
    g_cursorX = 640; g_cursorY = 280;
    uiClick = 1;
    frame_update(0.02f);
    EXPECT_EQ(gameState, 1);
    EXPECT_EQ(mouseLocked, 1);
    EXPECT_EQ(uiClick, 0);
    // button 3 (360 - 144 .. ) : leaves for the menu without saving
    gameState = 2;
    // The cursor is measured from the top and the buttons from the bottom. Each button lies 48
    // below the one before, so the middle of button 3 is 440 - 144 = 296 from the bottom, a cursor
    // y of 424.
    g_cursorY = 720 - (360 + 80 - 144);
    uiClick = 1;
    frame_update(0.02f);
    EXPECT_EQ(gameState, 0);
    EXPECT_EQ(menuPage, 0);
    EXPECT_EQ(mouseLocked, 0);
    EXPECT_EQ(me.alive, 1);
    EXPECT_FLOAT_EQ(me.pos[1], 120);
    // outside every button nothing happens and the click is used up
    gameState = 2;
    // The height still matches button 3, so only the sideways limits can reject this click.
    g_cursorX = 10;
    uiClick = 1;
    frame_update(0.02f);
    EXPECT_EQ(gameState, 2);
    EXPECT_EQ(uiClick, 0);
}

TEST_F(AppFixture, CampaignOverReturnsToTheCampaignListOnEnter)
{
    gameState = 4;
    viewMode = 1;
    frame_update(0.02f);
    EXPECT_EQ(gameState, 4);
    input_key(K_ENTER, 1);
    frame_update(0.02f);
    EXPECT_EQ(gameState, 0);
    EXPECT_EQ(menuPage, 4);
    EXPECT_EQ(viewMode, 0);
    input_key(K_ENTER, 0);
}

TEST_F(AppFixture, RammingAShipOnPearlHarborKillsThePlayerAndTheRammers)
{
    for (int i = 0; i < NUM_SHIPS; i++) ships[i].alive = 0;
    ships[2].alive = 1;
    // The three rams do 300, 600 and 240, 1140 together, which leaves 4860.
    ships[2].hp = 6000;                                     // afloat after the three rams
    ships[2].pos[0] = 1000; ships[2].pos[2] = 1000;
    pearlLevel = 1;
    me.alive = 1; meOnGround = 0; me.speed = 100;
    me.pos[0] = 1100; me.pos[1] = 20; me.pos[2] = 1100;     // 141 m away, 20 m up
    // 219 m from the ship and 59 m up, just low enough to hit. The next aircraft is directly above
    // the ship but at 61 m and flies on.
    en[0].alive = 1; en[0].speed = 80; en[0].pos[0] = 1000; en[0].pos[1] = 59; en[0].pos[2] = 1219;
    en[1].alive = 1; en[1].speed = 80; en[1].pos[0] = 1000; en[1].pos[1] = 61; en[1].pos[2] = 1000; // too high
    en[2].alive = 1; en[2].onGround = 1; en[2].pos[0] = 1000; en[2].pos[2] = 1000;   // on a deck: ignored
    wing[0].alive = 1; wing[0].mode = 2; wing[0].speed = 100; wing[0].pos[0] = 1000; wing[0].pos[2] = 1000;
    frame_ship_collisions();
    EXPECT_EQ(me.alive, 0);
    EXPECT_EQ(gameState, 3);
    EXPECT_FLOAT_EQ(me.respawnT, 4.5f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(en[0].alive, 0);
    EXPECT_EQ(en[1].alive, 1);
    EXPECT_EQ(en[2].alive, 1);
    EXPECT_EQ(wing[0].alive, 0);
    // An enemy that destroys itself on the ship still counts as a kill and earns its score.
    EXPECT_EQ(score, 50);
    EXPECT_EQ(killsInLevel, 1);
    EXPECT_STREQ(g_log.msgs[0], "敌机撞舰坠毁!");
    EXPECT_STREQ(g_log.msgs[1], "神风命中! 伤害 600!");
    // The oldest of the three messages, so the player's ram is handled before the enemy's. The
    // speed shown is 100 m/s x 3.6, and the damage is three times the speed in m/s.
    EXPECT_STREQ(g_log.msgs[2], "以 360 km/h 撞舰! 撞击伤害 300");
    EXPECT_EQ(ships[2].hp, 6000.0f - 300 - 600 - 240);   // the three rams' damage
    pearlLevel = 0;
}

// Ramming the last battleship afloat sinks it and wins the harbour raid; the player's
// own death in the ram leaves the result screen up instead of starting a countdown
// back into a battle that is over.
TEST_F(AppFixture, RammingTheLastBattleshipLeavesTheRaidWon)
{
    for (int i = 0; i < NUM_SHIPS; i++) ships[i].alive = 0;
    ships[4].alive = 1;
    // Less than the 300 of the ram, so this single hit sinks the ship.
    ships[4].hp = 200;
    ships[4].pos[0] = 1000; ships[4].pos[2] = 1000;
    pearlLevel = 1;
    me.alive = 1; meOnGround = 0; me.speed = 100;           // a ram of 300
    me.pos[0] = 1100; me.pos[1] = 20; me.pos[2] = 1100;
    frame_ship_collisions();
    EXPECT_EQ(ships[4].alive, 0);
    EXPECT_EQ(me.alive, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(campaignWon, 1);
    // The ram both wins the raid and kills the player; state 4 has to survive the death, which in
    // the previous test led to state 3.
    EXPECT_EQ(gameState, 4);
    frame_update(0.05f);
    EXPECT_EQ(gameState, 4);
    pearlLevel = 0;
}

TEST_F(AppFixture, OnlyOwnSideBombsNearAShipAreTakenOut)
{
    for (int i = 0; i < NUM_SHIPS; i++) ships[i].alive = 0;
    ships[0].alive = 1;
    // This bomb and the next differ only in the side value, so the side alone decides which is
    // removed. The third has the right side but is too far from the ship at the origin.
    bombs[0] = Bomb{ {10, 5, 10}, {0, 0, 0}, 20, 1, 0, 0 };
    bombs[1] = Bomb{ {10, 5, 10}, {0, 0, 0}, 20, 1, 1, 0 };   // an enemy bomb
    bombs[2] = Bomb{ {300, 5, 0}, {0, 0, 0}, 20, 1, 0, 1 };   // 300 m off
    frame_ship_collisions();
    EXPECT_EQ(bombs[0].active, 0);
    EXPECT_EQ(bombs[1].active, 1);
    EXPECT_EQ(bombs[2].active, 1);
}

TEST(App, SettingsFileReadsOneIntegerOrNothing)
{
    // The value 7 marks a variable left untouched: empty or non-numeric content must report
    // failure and keep the caller's default. Blanks before the number are accepted.
    struct { const char *content; int ok; int value; } cases[] = {
        { "0", 1, 0 }, { "3", 1, 3 }, { "", 0, 7 }, { "abc", 0, 7 }, { " 12\n", 1, 12 },
    };
    for (auto &c : cases) {
        FILE *f = fopen("SettingsFileReadsOneIntegerOrNothing.cfg", "wb");
        fputs(c.content, f);
        fclose(f);
        int v = 7;
        EXPECT_EQ(read_int_file("SettingsFileReadsOneIntegerOrNothing.cfg", &v), c.ok) << c.content;
        EXPECT_EQ(v, c.value) << c.content;
    }
    remove("SettingsFileReadsOneIntegerOrNothing.cfg");
    int v = 7;
    EXPECT_EQ(read_int_file("SettingsFileReadsOneIntegerOrNothing.cfg", &v), 0);
    EXPECT_EQ(v, 7);
}

TEST_F(AppFixture, SideWithoutAirfieldReinforcesFromAirfieldZero)
{
    naf = 3;
    // Side 0 owns all three fields, so side 1 has no airfield of its own and must fall back to
    // index 0.
    for (int i = 0; i < naf; i++) { afs[i].owner = 0; afs[i].x = 1000.0f * i; }
    reserve[1] = 5;
    // Leaves the player's side nothing to send, so the tick concerns the enemy reserve only.
    reserve[0] = 0;
    for (int i = 0; i < 4; i++) en[i].alive = 1;     // the first free record is en[4]
    resT = 0;
    frame_playing(0.02f);
    EXPECT_EQ(reserve[1], 4);
    ASSERT_EQ(en[4].alive, 1);
    EXPECT_EQ(en[4].homeAf, 0);
    EXPECT_GE(en[4].launchT, 1.0f);
    EXPECT_LE(en[4].launchT, 5.0f);
    EXPECT_EQ(en[5].alive, 0);                      // one aircraft per side per tick
    // the freed record is the next one used
    en[2].alive = 0;
    resT = 0;
    frame_playing(0.02f);
    EXPECT_EQ(en[2].alive, 1);
    EXPECT_EQ(reserve[1], 3);
}

TEST_F(AppFixture, CursorMovedDuringPauseDoesNotTurnTheAircraftAfterResuming)
{
    input_cursor(640, 360);
    keys[K_ESCAPE] = 1;
    frame_playing(0.02f);                    // pause: the mouse is released
    keys[K_ESCAPE] = 0;
    ASSERT_EQ(gameState, 2);
    input_cursor(100, 650);                  // the player moves to the buttons
    // The button test reads these two globals, which are set by hand here, separately from the
    // cursor events.
    g_cursorX = 640; g_cursorY = 280;        // and clicks "继续游戏"
    uiClick = 1;
    frame_update(0.02f);
    ASSERT_EQ(gameState, 1);
    ASSERT_EQ(mouseLocked, 1);
    // Resuming must make the next event a new starting point. Measured from the last paused
    // position, the warp would count as 640 - 100 = 540 sideways and 360 - 650 = -290 in height,
    // and the aircraft would swerve.
    input_cursor(640, 360);                  // the centring warp arrives as a cursor event
    EXPECT_EQ(mouseX, 0);
    EXPECT_EQ(mouseY, 0);
    // Real movement after the warp counts again, measured from the centre: 650 - 640 = 10.
    input_cursor(650, 360);
    EXPECT_EQ(mouseX, 10);
}
