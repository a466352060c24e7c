// Airfield capture and the end of a campaign, headless: who takes a neutral field
// and how fast, the fall-back of abandoned progress, and the victory and defeat
// rules of ordinary campaigns and of Pearl Harbor.
#include <gtest/gtest.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>

static const float DT = 1.0f / 60.0f;

struct CaptureFixture : ::testing::Test {
    void SetUp() override
    {
        game_reset();
        memset(&g_app, 0, sizeof g_app);
        memset(ships, 0, sizeof ships);
        memset(carrierDead, 0, sizeof carrierDead);
        pearlLevel = 0;
        gameState = 1;
        naf = 2;
        afs[0].x = 5000; afs[0].z = 0;    afs[0].owner = 0; af_set_name(&afs[0], "本场");
        afs[1].x = 0;    afs[1].z = 2000; afs[1].owner = 2; af_set_name(&afs[1], "中立岛");
        me.alive = 0;
        meOnGround = 0;
    }
    // an aircraft `ahead` m east of the neutral field, `up` m above sea level
    static void place(Plane *p, float ahead, float up, int onGround)
    {
        p->alive = 1;
        p->onGround = onGround;
        p->pos[0] = afs[1].x + ahead;
        p->pos[1] = up;
        p->pos[2] = afs[1].z;
    }
    // seconds of frames until the neutral field changes hands, or -1 within `limit`
    static float run_until_taken(float limit)
    {
        for (int f = 1; f <= (int)(limit / DT); f++) {
            update_capture(DT);
            if (afs[1].owner != 2) return f * DT;
        }
        return -1;
    }
};

TEST_F(CaptureFixture, WhoTakesANeutralFieldAndHowLong)
{
    struct Case {
        const char *what;
        int player, wingN, enN;     // who stands there
        float dist, up;             // m from the field, m above the sea
        int meGround;
        float lo, hi;               // seconds, -1 never within 30 s
        int owner;
    } cases[] = {
        { "player landed 500 m off",       1, 0, 0, 500, 5,   1, 8.0f,  8.1f,  0 },
        { "player hovering at 100 m",      1, 0, 0, 0,   100, 0, -1,    -1,    2 },
        { "player on the ground at 720 m", 1, 0, 0, 720, 5,   1, -1,    -1,    2 },
        { "one parked wing aircraft",      0, 1, 0, 500, 5,   0, 16.0f, 16.1f, 0 },
        { "one wing aircraft at 790 m",    0, 1, 0, 790, 5,   0, 16.0f, 16.1f, 0 },
        { "a wing aircraft at 810 m",      0, 1, 0, 810, 5,   0, -1,    -1,    2 },
        { "one parked enemy aircraft",     0, 0, 1, 500, 5,   0, 16.0f, 16.1f, 1 },
        { "three wing aircraft: no faster",0, 3, 0, 300, 5,   0, 16.0f, 16.1f, 0 },
        { "player beside an enemy",        1, 0, 1, 300, 5,   1, 8.0f,  8.1f,  0 },
        { "player and a wing aircraft",    1, 1, 0, 300, 5,   1, 8.0f,  8.1f,  0 },
    };
    for (const Case &c : cases) {
        SetUp();
        if (c.player) { place(&me, c.dist, c.up, 0); meOnGround = c.meGround; }
        for (int i = 0; i < c.wingN; i++) place(&wing[i * 7], c.dist, c.up, 1);
        for (int i = 0; i < c.enN; i++) place(&en[i * 5], c.dist, c.up, 1);
        float t = run_until_taken(30);
        if (c.lo < 0) {
            EXPECT_EQ(t, -1) << c.what;
        } else {
            EXPECT_GT(t, c.lo - 0.5f * DT) << c.what;     // the summed frames may pass 8 at 480
            EXPECT_LT(t, c.hi) << c.what;
        }
        EXPECT_EQ(afs[1].owner, c.owner) << c.what;
        if (c.owner != 2) {
            EXPECT_LE(afs[1].capture[0] + afs[1].capture[1], 0.5f * DT) << c.what;  // both start again
            EXPECT_STREQ(g_log.msgs[0], c.owner == 0 ? "中立机场 中立岛 被我方占领! 可部署/补给"
                                                     : "中立机场 中立岛 被敌方占领!") << c.what;
        }
    }
}

TEST_F(CaptureFixture, ParkedButDeadOrAirborneAircraftDoNotCount)
{
    place(&wing[0], 100, 5, 1);
    wing[0].alive = 0;
    place(&wing[1], 100, 40, 0);            // rolling off: in the air
    place(&me, 100, 5, 0);
    me.alive = 0;
    meOnGround = 1;
    EXPECT_EQ(run_until_taken(30), -1);
    EXPECT_EQ(afs[1].capture[0], 0.0f);
}

TEST_F(CaptureFixture, AbandonedProgressFallsBackAtHalfASecondPerSecond)
{
    place(&me, 200, 5, 0);
    meOnGround = 1;
    for (int f = 0; f < 240; f++) update_capture(DT);       // 4 s on the field
    EXPECT_NEAR(afs[1].capture[0], 4.0f, 0.01f);
    me.alive = 0;                                           // gone
    for (int f = 0; f < 120; f++) update_capture(DT);
    EXPECT_NEAR(afs[1].capture[0], 3.0f, 0.01f);
    for (int f = 0; f < 600; f++) update_capture(DT);
    EXPECT_EQ(afs[1].capture[0], 0.0f);                     // never below nothing
    EXPECT_EQ(afs[1].owner, 2);
}

TEST_F(CaptureFixture, TakenFieldsAndOwnedFieldsNeverChangeHandsHere)
{
    // the player takes the field in 8 s; the enemy standing beside it started at the
    // same moment but the field is no longer neutral when its 16 s are up
    place(&me, 100, 5, 0);
    meOnGround = 1;
    place(&en[0], 100, 5, 1);
    EXPECT_NEAR(run_until_taken(30), 8.0f, 0.05f);
    EXPECT_EQ(afs[1].owner, 0);
    for (int f = 0; f < 1200; f++) update_capture(DT);
    EXPECT_EQ(afs[1].owner, 0);
    // an own field with enemy aircraft on it: AI never take an owned field
    place(&en[1], afs[0].x - afs[1].x, 5, 1);
    en[1].pos[2] = afs[0].z;
    for (int f = 0; f < 1200; f++) update_capture(DT);
    EXPECT_EQ(afs[0].owner, 0);
    EXPECT_EQ(afs[0].capture[1], 0.0f);
}

// ---- the end of a campaign ------------------------------------------------------

TEST_F(CaptureFixture, BunkersDecideOrdinaryCampaignsEnemyFirst)
{
    struct Case { const char *what; float own, enemy; int state, won; const char *msg; } cases[] = {
        { "both bunkers in one frame", -40, -10, 4, 1, "敌方总部地堡被摧毁! 战役胜利!" },
        { "enemy bunker at exactly 0", 900, 0,   4, 1, "敌方总部地堡被摧毁! 战役胜利!" },
        { "own bunker down",           -5,  300, 4, 0, "我方总部地堡被摧毁! 战役失败..." },
        { "both standing",             1,   1,   1, 7, "" },
    };
    for (const Case &c : cases) {
        SetUp();
        campaignWon = 7;
        hqs[0].hp = c.own;
        hqs[1].hp = c.enemy;
        check_win();
        EXPECT_EQ(gameState, c.state) << c.what;
        EXPECT_EQ(campaignWon, c.won) << c.what;
        EXPECT_STREQ(g_log.msgs[0], c.msg) << c.what;
        if (c.state == 4) {
            EXPECT_EQ(c.won ? hqs[1].hp : hqs[0].hp, 0.0f) << c.what;   // the loser reads 0
            EXPECT_EQ(g_log.msgs[1][0], 0) << c.what;                  // one message
        }
    }
}

TEST_F(CaptureFixture, NothingEndsOutsideARunningBattleOrTwice)
{
    hqs[0].hp = 100;
    hqs[1].hp = -1;
    for (int st : { 0, 2, 3 }) {
        gameState = st;
        check_win();
        EXPECT_EQ(gameState, st);
        EXPECT_EQ(g_log.msgs[0][0], 0);
    }
    gameState = 1;
    check_win();
    ASSERT_EQ(gameState, 4);
    ASSERT_EQ(campaignWon, 1);
    std::string first = g_log.msgs[0];
    hqs[0].hp = -500;                       // the own bunker falls afterwards
    check_win();
    EXPECT_EQ(gameState, 4);
    EXPECT_EQ(campaignWon, 1);
    EXPECT_EQ(hqs[0].hp, -500.0f);
    EXPECT_EQ(first, g_log.msgs[0]);
    EXPECT_EQ(g_log.msgs[1][0], 0);
}

TEST_F(CaptureFixture, PearlHarborEndsWithTheFleetNotTheBunkers)
{
    struct Case { const char *what; int shipsAlive, carriersSunk; float enemyHq; int state, won; const char *msg; }
    cases[] = {
        { "last battleship sunk",       0, 0, 2500, 4, 1, "珍珠港任务完成: 美舰全部击沉!" },
        { "all carriers and all ships", 0, 6, 2500, 4, 1, "珍珠港任务完成: 美舰全部击沉!" },
        { "sixth carrier sunk",         1, 6, 2500, 4, 0, "六航母全数沉没... 任务失败" },
        { "five carriers sunk",         1, 5, 2500, 1, 9, "" },
        { "enemy bunker gone, ships on",3, 0, -100, 1, 9, "" },
    };
    for (const Case &c : cases) {
        SetUp();
        pearlLevel = 1;
        campaignWon = 9;
        hqs[0].hp = 2500;
        hqs[1].hp = c.enemyHq;
        for (int i = 0; i < NUM_SHIPS; i++) ships[i].alive = i < c.shipsAlive;
        for (int i = 0; i < NUM_CARRIERS; i++) carrierDead[i] = i < c.carriersSunk;
        check_win();
        EXPECT_EQ(gameState, c.state) << c.what;
        EXPECT_EQ(campaignWon, c.won) << c.what;
        EXPECT_STREQ(g_log.msgs[0], c.msg) << c.what;
    }
}

TEST_F(CaptureFixture, TheEndReleasesTheMouse)
{
    static int captured = 1;
    g_app.set_cursor_captured = [](int on) { captured = on; };
    mouseLocked = 1;
    hqs[1].hp = 0;
    hqs[0].hp = 10;
    check_win();
    EXPECT_EQ(mouseLocked, 0);
    EXPECT_EQ(captured, 0);
}

// ---- through the playing frame ----------------------------------------------------

// Campaign 1 as the game starts it: the player parked 300 m from the first neutral field
// takes it after 8 s of playing frames; then a bomb on the enemy bunker ends the battle.
TEST(CaptureInBattle, PlayerParkedOnANeutralFieldTakesItInEightSecondsOfPlay)
{
    game_reset();
    memset(&g_app, 0, sizeof g_app);
    lvl_load();
    playerSide = 0;
    playerSpec = 0;
    ASSERT_EQ(start_campaign(0), 1);
    int n = -1;
    for (int i = 0; i < naf && n < 0; i++)
        if (afs[i].owner == 2) n = i;
    ASSERT_GE(n, 0);
    me.pos[0] = afs[n].x + 300;
    me.pos[2] = afs[n].z;
    me.pos[1] = terrain_h(me.pos[0], me.pos[2]) + 2;
    meOnGround = 1;
    int f = 0;
    while (afs[n].owner == 2 && f < 1200) {
        frame_update(DT);
        f++;
    }
    EXPECT_EQ(afs[n].owner, 0);
    EXPECT_NEAR(f * DT, 8.0f, 0.05f);
    char want[128];
    snprintf(want, sizeof want, "中立机场 %s 被我方占领! 可部署/补给", afs[n].name);
    int said = 0;
    for (int i = 0; i < MSG_LINES; i++) said |= !strcmp(g_log.msgs[i], want);
    EXPECT_TRUE(said);
    EXPECT_EQ(af_near_own(me.pos), n);      // the player may now rearm and deploy there

    // a bomb from 300 m on a bunker down to 200 ends the battle within the frames
    hqs[1].hp = 200;
    Bomb *b = &bombs[MAX_BOMBS - 1];
    memset(b, 0, sizeof *b);
    memcpy(b->pos, hqs[1].pos, sizeof b->pos);
    b->pos[1] = 300;
    b->life = 20;
    b->active = 1;
    for (f = 0; f < 600 && gameState == 1; f++) frame_update(DT);
    EXPECT_EQ(gameState, 4);
    EXPECT_EQ(campaignWon, 1);
    EXPECT_EQ(hqs[1].hp, 0.0f);
}
