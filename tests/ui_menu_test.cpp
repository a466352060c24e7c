// The main menu's logic without drawing: button rectangles and the hit test, Esc, the
// hover animation, the labels of every page and what each click does.
#include <gtest/gtest.h>
#include "ui/ui.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "render/render.h"
#include "net/net.h"
#include "net_fixture.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include <math.h>
#include <string.h>
#include <string>

// Drives update_menu one frame at a time with a made-up cursor, click and Esc key, then reads the
// globals it changes: page, hover, settings, messages and network flags. The fixture resets those
// globals before each test, because the menu keeps its state in them. Button positions are
// computed from the row number, so a test names a row and the helpers turn it into a cursor
// position. Two counters take the place of the application's close and model-loading hooks.
static int closeAsked, modelLoads;
static void count_close(void) { closeAsked++; }
static void count_loads(void) { modelLoads++; }

struct Menu : ::testing::Test {
    void SetUp() override
    {
        game_reset();
        memset(&g_app, 0, sizeof g_app);
        memset(hoverAnim, 0, sizeof hoverAnim);
        g_app.request_close = count_close;
        g_app.load_models = count_loads;
        closeAsked = modelLoads = 0;
        W = 1280; H = 720;
        gameState = GS_MENU;
        menuPage = MENU_MAIN;
        helpShown = 0;
        menuEscPrev = 0;
        menuNote[0] = 0;
        uiClick = 0;
        playerSide = ALLIES;
        playerSpec = AC_SPITFIRE;
        currentLevel = 1;
        sensIdx = 2; mouseSens = 0.0025f;
        fovIdx = 1; fovBase = 66;
        terrTN = 16;
        lv_defaults();
        lvl_sort();
        net_close();
    }
    void TearDown() override { net_close(); }

    // one menu frame with the cursor at (x, y), y measured down from the top
    void frame(double x, double y, int click = 0)
    {
        g_cursorX = x;
        g_cursorY = y;
        uiClick = click;
        frame_menu(1.0f / 60);
    }
    // a click in the middle of button i of the current page
    void click(int i) { frame(W / 2.0, 140 + 42 * i - 19, 1); }
    int count() { return menu_labels(menuLabels); }
    std::string label(int i) { count(); return menuLabels[i]; }
};

TEST_F(Menu, WidePagesReachFurtherOutThanTheOthers)
{
    // x = W/2 + 270 over the middle of button 0, then the edges of the narrow and the wide
    // column, and the 4-pixel gap between buttons 0 and 1
    struct { int page; double x, y; int want; } CASES[] = {
        { MENU_CAMPAIGNS, 640 + 270, 121, 0 },
        { MENU_HANGAR,    640 + 270, 121, -1 },
        { MENU_LOBBY,     640 + 270, 121, 0 },
        { MENU_ROOM,      640 - 270, 121, 0 },
        { MENU_CAMPAIGNS, 640 + 340, 121, 0 },
        { MENU_CAMPAIGNS, 640 + 341, 121, -1 },
        { MENU_HANGAR,    640 + 235, 121, 0 },
        { MENU_HANGAR,    640 - 236, 121, -1 },
        { MENU_SETTINGS,  640 + 270, 121, 0 },
        { MENU_SETTINGS,  640 - 341, 121, -1 },
        { MENU_MAIN,      640, 102, 0 },          // top edge of button 0
        { MENU_MAIN,      640, 101, -1 },
        { MENU_MAIN,      640, 142, -1 },         // between buttons 0 and 1
        { MENU_MAIN,      640, 163, 1 },
        { MENU_MAIN,      640, 140 + 42 * 6 - 19, -1 }, // where a seventh button would be
    };
    for (auto &c : CASES) {
        menuPage = c.page;
        frame(c.x, c.y);
        EXPECT_EQ(menuHover, c.want) << "page " << c.page << " at " << c.x << ", " << c.y;
    }
}

static int gLabelW;                         // what the measuring hook says of every label
static int label_w(const char *) { return gLabelW; }

// A label measured wider than its page's column widens the column, centred, as far as
// the window's sides less the edge; a click follows the box.
TEST_F(Menu, TheColumnWidensToItsWidestLabelWithinTheWindow)
{
    struct { int w, label, page; float want; } CASES[] = {
        { 1280, 300, MENU_MAIN,      MENU_COLUMN_W },   // it fits: the page's own
        { 1280, 500, MENU_MAIN,      500 + 2 * MENU_LABEL_PAD },
        { 1280, 0,   MENU_SETTINGS,  MENU_WIDE_W },
        { 1280, 700, MENU_CAMPAIGNS, 700 + 2 * MENU_LABEL_PAD },
        { 1024, 600, MENU_LOBBY,     MENU_WIDE_W },
        { 640,  700, MENU_CAMPAIGNS, 640 - 2 * MENU_EDGE },
        { 400,  0,   MENU_MAIN,      400 - 2 * MENU_EDGE },
    };
    g_app.text_width = label_w;
    for (auto &c : CASES) {
        W = c.w;
        gLabelW = c.label;
        menuPage = c.page;
        count();
        float x, y, w, h;
        mc_button_rect(0, &x, &y, &w, &h);
        EXPECT_FLOAT_EQ(w, c.want) << "window " << c.w << " label " << c.label;
        EXPECT_FLOAT_EQ(x, W / 2.0f - c.want / 2) << "window " << c.w;
        frame(x + 1, 121);
        EXPECT_EQ(menuHover, 0) << "window " << c.w << " label " << c.label;
        frame(x - 1, 121);
        EXPECT_EQ(menuHover, -1) << "window " << c.w << " label " << c.label;
    }
}

TEST_F(Menu, EscReturnsToMainClosesHelpAndActsOncePerPress)
{
    menuPage = MENU_SETTINGS;
    keys[K_ESCAPE] = 1;
    frame(0, 0);
    EXPECT_EQ(menuPage, MENU_MAIN);
    frame(0, 0);                            // still held: nothing more
    EXPECT_EQ(menuPage, MENU_MAIN);

    // A frame with the key up has to pass before Esc can act again; without it the next press
    // would look like the old one still held.
    keys[K_ESCAPE] = 0;
    frame(0, 0);
    click(4);                               // "操作说明"
    ASSERT_EQ(helpShown, 1);
    // The page is changed behind the open help to show the order: one press closes the help and
    // must not also leave the hangar.
    menuPage = MENU_HANGAR;                 // help closes first, the page stays
    keys[K_ESCAPE] = 1;
    frame(0, 0);
    EXPECT_EQ(helpShown, 0);
    EXPECT_EQ(menuPage, MENU_HANGAR);

    keys[K_ESCAPE] = 0;
    frame(0, 0);
    menuPage = MENU_MAIN;
    keys[K_ESCAPE] = 1;
    frame(0, 0);
    EXPECT_EQ(menuPage, MENU_MAIN);
    // Esc on the main page does not quit; closing takes the exit button.
    EXPECT_EQ(closeAsked, 0);
}

// the press that paused the battle does not also act on the menu: the flag is shared
TEST_F(Menu, EscThatPausedDoesNotReachTheMenu)
{
    menuEscPrev = 1;                        // the playing frame saw Esc down
    keys[K_ESCAPE] = 1;
    menuPage = MENU_SETTINGS;
    frame(0, 0);
    EXPECT_EQ(menuPage, MENU_SETTINGS);
}

TEST_F(Menu, HoverClimbsByAFifthOfTheRestEachFrameAt60Fps)
{
    // Each frame adds a fifth of what is missing to 1: 0.2, then 0.2 + 0.8 * 0.2 = 0.36, then 0.36
    // + 0.64 * 0.2 = 0.488.
    const float WANT[] = { 0.2f, 0.36f, 0.488f, 0.5904f };
    for (float w : WANT) {
        frame(640, 121);
        EXPECT_NEAR(hoverAnim[0], w, 1e-5f);
    }
    frame(0, 0);                            // off every button: back down by a fifth
    EXPECT_NEAR(hoverAnim[0], 0.5904f * 0.8f, 1e-5f);
    EXPECT_EQ(menuHover, -1);
}

TEST_F(Menu, HelpOverlaySwallowsTheClickThatClosesIt)
{
    click(4);
    ASSERT_EQ(helpShown, 1);
    // The cursor is on the exit button, so a click that leaked through the help would raise
    // closeAsked. The same click repeated afterwards does quit.
    click(5);                               // over "退出游戏"
    EXPECT_EQ(helpShown, 0);
    EXPECT_EQ(closeAsked, 0);
    EXPECT_EQ(menuHover, -1);
    EXPECT_EQ(uiClick, 0);
    click(5);
    EXPECT_EQ(closeAsked, 1);
}

TEST_F(Menu, MainMenuButtonsLeadToTheirPages)
{
    struct { int button, page; } CASES[] = {
        { 0, MENU_CAMPAIGNS }, { 1, MENU_HANGAR }, { 2, MENU_LOBBY }, { 3, MENU_SETTINGS },
    };
    for (auto &c : CASES) {
        // Reset on each pass, since the previous click has left the main page.
        menuPage = MENU_MAIN;
        click(c.button);
        EXPECT_EQ(menuPage, c.page) << c.button;
    }
    frame(640, 400);                        // a click outside every button does nothing
    menuPage = MENU_MAIN;
    frame(10, 10, 1);
    EXPECT_EQ(menuPage, MENU_MAIN);
    EXPECT_EQ(helpShown, 0);
}

TEST_F(Menu, EveryPageHasItsButtonsAndTheirLabelsStayWholeCharacters)
{
    struct { int page, side; int n; const char *first, *last; } CASES[] = {
        { MENU_MAIN,      ALLIES, 6,  "开始游戏 - 选择战役",      "退出游戏" },
        { MENU_HANGAR,    ALLIES, 12, "[格斗机] Spitfire-MkI",    "返回主菜单" },
        { MENU_HANGAR,    AXIS,   12, "[格斗机] Bf-109-G",        "返回主菜单" },
        { MENU_LOBBY,     ALLIES, 3,  "刷新列表",                 "返回主菜单" },
        { MENU_SETTINGS,  ALLIES, 10, "当前阵营: 同盟国 (点击切换)", "返回主菜单" },
        { MENU_CAMPAIGNS, ALLIES, 11, "",                         "返回主菜单" },
        { MENU_EMPTY,     ALLIES, 0,  NULL,                       NULL },
        { MENU_ROOM,      ALLIES, 9,  "创建房主房间: ",           "返回" },
    };
    for (auto &c : CASES) {
        menuPage = c.page;
        playerSide = c.side;
        playerSpec = c.side == AXIS ? AC_BF109 : AC_SPITFIRE;
        int n = count();
        ASSERT_EQ(n, c.n) << c.page;
        for (int i = 0; i < n; i++) {
            std::string s = menuLabels[i];
            EXPECT_LT(s.size(), 96u);
            int cont = 0;                   // continuation bytes still owed
            for (unsigned char b : s) {
                if (cont) { EXPECT_EQ(b & 0xC0, 0x80) << s; cont--; continue; }
                cont = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
            }
            EXPECT_EQ(cont, 0) << "cut inside a character: " << s;
        }
        if (!n) continue;
        EXPECT_EQ(std::string(menuLabels[0]).rfind(c.first, 0), 0u) << menuLabels[0];
        EXPECT_STREQ(menuLabels[n - 1], c.last);
    }
}

TEST_F(Menu, CampaignLabelsFollowTheDifficultyOrder)
{
    menuPage = MENU_CAMPAIGNS;
    count();
    for (int p = 0; p < NUM_CAMPAIGNS; p++) {
        // p is the row on the page and k the campaign shown there; the label carries k + 1, the
        // campaign's own number, whatever its row.
        int k = lvl_order[p];
        char want[160];
        snprintf(want, sizeof want, "%d. %s %s [%s] 4轰队+4攻队+驻守+HQ卫", k + 1, campaignNames[k],
                 menu_stars(lvls[k].difficulty), BIOMES[levelBiome[k]].name);
        want[95] = 0;                       // none is that long; the cut test is above
        EXPECT_STREQ(menuLabels[p], want);
    }
    // The result stays within one to three stars: 5 gives three and 0 still gives one.
    EXPECT_STREQ(menu_stars(5), "★★★");
    EXPECT_STREQ(menu_stars(2), "★★☆");
    EXPECT_STREQ(menu_stars(0), "★☆☆");
}

TEST_F(Menu, SideSwitchTakesTheFirstTypeOfTheOtherHalf)
{
    menuPage = MENU_SETTINGS;
    struct { int spec, side, wantSpec; const char *msg; } CASES[] = {
        { AC_SPITFIRE, ALLIES, AC_BF109,    "切换到轴心国战役" },
        { AC_BF109,    AXIS,   AC_SPITFIRE, "切换到同盟国战役" },  // and back
        { AC_IL2,      ALLIES, AC_BF109,    "切换到轴心国战役" },  // the Il-2 is Allied
        { AC_ZERO,     AXIS,   AC_SPITFIRE, "切换到同盟国战役" },
        { AC_G55,      ALLIES, AC_G55,      "切换到轴心国战役" },  // already an Axis type: kept
    };
    for (auto &c : CASES) {
        playerSpec = c.spec;
        playerSide = c.side;
        // Compared with the count before the click, because the models are reloaded on each
        // switch, even when the type is kept.
        int loads = modelLoads;
        click(0);
        EXPECT_EQ(playerSide, c.side == AXIS ? ALLIES : AXIS);
        EXPECT_EQ(playerSpec, c.wantSpec) << c.spec;
        EXPECT_STREQ(g_log.msgs[0], c.msg);
        EXPECT_EQ(modelLoads, loads + 1);
    }
}

TEST_F(Menu, SensitivityAndFieldOfViewCycleBack)
{
    menuPage = MENU_SETTINGS;
    // Starts from index 2, a factor of 1.0, so the first click gives 1.5 * 0.0025 = 0.00375 and
    // the fifth is back at the start.
    const float SENS[5] = { 1.5f, 2.0f, 0.5f, 0.75f, 1.0f };
    for (int i = 0; i < 5; i++) {
        click(1);
        EXPECT_FLOAT_EQ(mouseSens, SENS[i] * 0.0025f);
    }
    EXPECT_EQ(sensIdx, 2);
    EXPECT_EQ(label(1), "鼠标灵敏度: 1.00x (点击切换)");
    const float FOV[4] = { 80, 95, 55, 66 };
    for (float f : FOV) {
        click(2);
        EXPECT_FLOAT_EQ(fovBase, f);
    }
    EXPECT_EQ(label(2), "基础视野 FOV: 66 度 (点击切换)");
}

TEST_F(Menu, SettingsTogglesAndTheirFiles)
{
    char dir[] = "/tmp/korva_menu_sound_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    char old[512];
    ASSERT_TRUE(getcwd(old, sizeof old));
    ASSERT_EQ(chdir(dir), 0);
    menuPage = MENU_SETTINGS;
    tIX = tIZ = 3;
    click(3);
    EXPECT_EQ(terrTN, 12);
    EXPECT_EQ(tIX, 99999);
    EXPECT_EQ(label(3), "地形细节: 低 (点击切换)");
    click(3);
    EXPECT_EQ(terrTN, 16);
    setClouds = 1; setFpsHud = 0; sndOn = 1;
    click(4);
    click(5);
    click(6);
    EXPECT_EQ(setClouds, 0);
    EXPECT_EQ(setFpsHud, 1);
    EXPECT_EQ(sndOn, 0);
    int v = -1;
    EXPECT_TRUE(read_int_file("sound.cfg", &v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(g_log.msgs[0][0], 0);         // the sound button says nothing
    EXPECT_EQ(label(4), "云层: 关 (点击切换)");
    EXPECT_EQ(label(6), "音效: 关 (点击切换/F12)");
    // the campaign length: kept in its own file, the bunkers' strength from the next start
    campaignLength = LENGTH_STANDARD;
    EXPECT_EQ(label(7), "战役长度: 标准 (点击切换)");
    click(7);
    EXPECT_EQ(campaignLength, LENGTH_LONG);
    EXPECT_EQ(label(7), "战役长度: 持久 (双方总部三倍耐久) (点击切换)");
    EXPECT_TRUE(read_int_file("length.cfg", &v));
    EXPECT_EQ(v, LENGTH_LONG);
    setup_campaign(1);
    EXPECT_FLOAT_EQ(hqs[0].hpMax, 3 * HQ_HP);
    EXPECT_FLOAT_EQ(hqs[1].hp, 3 * HQ_HP);
    click(7);
    EXPECT_EQ(campaignLength, LENGTH_STANDARD);
    setup_campaign(1);
    EXPECT_FLOAT_EQ(hqs[1].hpMax, HQ_HP);
    // the picture's profile: what start-up picked, then the player's pick, whose
    // samples wait for the next start
    gfxProfile = gfxProfileRun = PROFILE_FLUID;
    gfxProfileAuto = gfxSoftware = 1;
    gfxQuality = 0;
    gfxScenePct = PROFILES[PROFILE_FLUID].scenePct;
    EXPECT_EQ(label(8), "画面: 流畅 1x采样 场景75% 画质档0 (软件渲染自动, 点击切换)");
    gfxSceneInWindow = 1;                   // a driver that refused the scene target
    EXPECT_EQ(label(8), "画面: 流畅 1x采样 场景100% 画质档0 (软件渲染自动, 点击切换)");
    gfxSceneInWindow = 0;
    click(8);                               // the scene's size follows at once
    EXPECT_EQ(label(8), "画面: 精细 4x采样 场景100% 画质档2 (采样重启后生效, 点击切换)");
    EXPECT_TRUE(read_int_file("render.cfg", &v));
    EXPECT_EQ(v, PROFILE_FINE);
    click(8);
    EXPECT_EQ(label(8), "画面: 流畅 1x采样 场景75% 画质档0 (已选, 点击切换)");
    gfxProfile = gfxProfileRun = PROFILE_FINE;
    gfxScenePct = gfxPostLite = 0;
    gfxProfileAuto = 1;
    gfxSoftware = 0;
    gfxQuality = 2;
    unlink("render.cfg");
    unlink("gfx.cfg");
    click(9);
    EXPECT_EQ(menuPage, MENU_MAIN);
    unlink("sound.cfg");
    unlink("length.cfg");
    EXPECT_EQ(chdir(old), 0);
    rmdir(dir);
}

TEST_F(Menu, HangarPicksFromTheSidesHalfAndMarksIt)
{
    playerSide = AXIS;
    playerSpec = AC_BF109;
    menuPage = MENU_HANGAR;
    // Rows count within the side's own types, so the same row means another aircraft for the other
    // side.
    click(4);                               // the fifth Axis row
    EXPECT_EQ(playerSpec, AC_ZERO);
    char want[128];
    const PlaneSpec &z = SPECS[AC_ZERO];
    snprintf(want, sizeof want, "已选择: %s (%s·%s) 内油%.0f升", z.name, z.country,
             CLSNAMES[z.aircraftClass], FUEL_L[AC_ZERO]);
    EXPECT_STREQ(g_log.msgs[0], want);
    EXPECT_EQ(modelLoads, 1);
    EXPECT_NE(label(4).find("  [已选]"), std::string::npos);
    EXPECT_EQ(label(0).find("[已选]"), std::string::npos);

    playerSide = ALLIES;
    // Row 10 is the last of the eleven Allied types, and row 11 leads back.
    click(10);                              // the Il-2
    EXPECT_EQ(playerSpec, AC_IL2);
    click(11);
    EXPECT_EQ(menuPage, MENU_MAIN);
}

TEST_F(Menu, SeaplaneRefusedOverTheDesertStaysOnTheList)
{
    int sea = -1, desert = -1;
    for (int t = 0; t < NUM_SPECS; t++)
        if (spec_is_seaplane(t)) sea = t;
    // desert holds a row, not a campaign number, because click() takes rows.
    for (int p = 0; p < NUM_CAMPAIGNS; p++)
        if (!strcmp(BIOMES[levelBiome[lvl_order[p]]].name, "北非沙漠")) desert = p;
    ASSERT_GE(sea, 0);
    ASSERT_GE(desert, 0);
    playerSide = AXIS;
    playerSpec = sea;
    menuPage = MENU_CAMPAIGNS;
    click(desert);
    // A refusal keeps both the state and the page and explains itself in menuNote instead of the
    // message log.
    EXPECT_EQ(gameState, GS_MENU);
    EXPECT_EQ(menuPage, MENU_CAMPAIGNS);
    EXPECT_STREQ(menuNote, "水上机限制: 北非沙漠 无海");
}

TEST_F(Menu, CampaignClickStartsTheBattleWithTheMouseCaptured)
{
    menuPage = MENU_CAMPAIGNS;
    int p = 0;
    while (lvl_order[p] != 0) p++;
    click(p);
    EXPECT_EQ(gameState, GS_PLAYING);
    EXPECT_EQ(currentLevel, 1);
    EXPECT_EQ(mouseLocked, 1);
    char want[256];
    snprintf(want, sizeof want, "盟军战役: %s | 停机位滑行起飞 | 敌地堡在南 | M地图 C挂载 | 摧毁敌地堡取胜!",
             campaignNames[0]);
    EXPECT_STREQ(g_log.msgs[0], want);
    click(10);                              // the menu no longer runs: nothing else changes
    EXPECT_EQ(uiClick, 0);
}

TEST_F(Menu, DisplayAircraftCirclesBunkerZero)
{
    hqs[0].pos[0] = 1000; hqs[0].pos[1] = 2; hqs[0].pos[2] = -500;
    me.propAngle = 627.9f;
    // Cleared first, so the 1 checked below must come from the menu frame.
    me.alive = 0;
    playerSpec = AC_P38;
    frame(0, 0);
    // Read after the frame, so it is the angle that frame used. The circle has radius 500 at 220
    // above the bunker, 2 + 220 = 222, and the yaw is a quarter turn ahead of the angle, along the
    // tangent.
    float a = 3 * menuCamAngle + 2;
    EXPECT_NEAR(me.pos[0], 1000 + 500 * cosf(a), 1e-2f);
    EXPECT_NEAR(me.pos[1], 222, 1e-3f);
    EXPECT_NEAR(me.pos[2], -500 + 500 * sinf(a), 1e-2f);
    EXPECT_NEAR(me.yaw, a + (float)M_PI / 2, 1e-5f);
    EXPECT_EQ(me.alive, 1);
    EXPECT_EQ(me.spec, AC_P38);
    EXPECT_EQ(me.gearDown, 1);
    EXPECT_EQ(meOnGround, 0);
    // The frame adds 0.5, giving 628.4, and the wrap takes off 628, leaving about 0.4.
    EXPECT_NEAR(me.propAngle, 627.9f + 0.5f - 628, 1e-3f);
    EXPECT_GT(menuT, 0);
}

// the lobby's forms and actions on a real socket, in a network of the test's own
TEST_F(Menu, LobbyHostsClosesJoinsAndCancels)
{
    if (!private_network()) GTEST_SKIP() << "no private network namespace here";
    menuPage = MENU_LOBBY;
    click(1);                               // "创建房间"
    ASSERT_EQ(menuPage, MENU_ROOM);
    click(1);                               // the second landscape
    EXPECT_EQ(menuPage, MENU_LOBBY);
    EXPECT_TRUE(net_on && net_host);
    char want[96];
    snprintf(want, sizeof want, "房主房间: %s 等待加入", BIOMES[1].name);
    EXPECT_STREQ(g_log.msgs[0], want);
    EXPECT_EQ(label(0), "房主等待玩家加入...");
    ASSERT_EQ(count(), 2);
    click(0);                               // no action
    EXPECT_TRUE(net_on);
    click(1);                               // "关闭房间返回"
    EXPECT_EQ(net_on, 0);
    EXPECT_EQ(menuPage, MENU_MAIN);

    // a room in the list (nothing fills it yet; a receiver would)
    menuPage = MENU_LOBBY;
    snprintf(rooms[0].addr, sizeof rooms[0].addr, "127.0.0.1");
    snprintf(rooms[0].name, sizeof rooms[0].name, "pilot");
    rooms[0].roomBiome = 2;
    rooms[0].players = 1;
    rooms[0].version = NET_VERSION;
    room_count = 1;
    snprintf(want, sizeof want, "pilot (127.0.0.1) | %s | 玩家 1/2", BIOMES[2].name);
    EXPECT_EQ(label(0), want);
    ASSERT_EQ(count(), 4);
    click(0);
    EXPECT_TRUE(net_on && net_joining && !net_host);
    EXPECT_STREQ(g_log.msgs[0], "正在加入 127.0.0.1");
    EXPECT_EQ(label(1), "取消加入");
    click(1);
    EXPECT_EQ(net_on, 0);
    EXPECT_EQ(room_count, 0);
    EXPECT_STREQ(g_log.msgs[0], "已取消加入");
    EXPECT_EQ(menuPage, MENU_LOBBY);

    menuPage = MENU_LOBBY;
    room_count = 2;
    click(2);                               // "刷新列表" below the two rooms
    EXPECT_EQ(room_count, 0);
    EXPECT_STREQ(g_log.msgs[0], "已刷新");
    EXPECT_EQ(menuPage, MENU_LOBBY);
    net_init(0, "127.0.0.1", 0);            // a linked client: its peer and two ways out
    EXPECT_EQ(label(0), "已连接: 127.0.0.1");
    EXPECT_EQ(label(1), "断开连接");
    click(2);                               // "返回主菜单" keeps the link for the battle
    EXPECT_EQ(net_on, 1);
    EXPECT_EQ(menuPage, MENU_MAIN);
    menuPage = MENU_LOBBY;
    click(1);                               // "断开连接"
    EXPECT_EQ(net_on, 0);
    EXPECT_STREQ(g_log.msgs[0], "已断开连接");
    EXPECT_EQ(menuPage, MENU_LOBBY);
    // a room of another build is listed but not joined
    rooms[0].version = NET_VERSION + 1;
    room_count = 1;
    snprintf(want, sizeof want, "pilot (127.0.0.1) | 版本 v%d, 无法加入", NET_VERSION + 1);
    EXPECT_EQ(label(0), want);
    click(0);
    EXPECT_FALSE(net_joining);
    snprintf(want, sizeof want, "pilot 的版本不同 (v%d, 本机 v%d), 无法联机", NET_VERSION + 1, NET_VERSION);
    EXPECT_STREQ(g_log.msgs[0], want);
    net_close();
    menuPage = MENU_ROOM;
    click(8);                               // "返回"
    EXPECT_EQ(menuPage, MENU_LOBBY);
}
