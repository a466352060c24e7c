// Every text the game shows, as a player reads it: each string literal of the game's
// sources drawn in the HUD face with ink in every glyph the face has, every banner and
// title (as the screens draw them) with ink in the banner face, and no two text boxes
// of the flight HUD, the help page, the shot-down screen or the tactical map on top of
// each other, in a 1280 x 720 window and a smaller one.
#include <gtest/gtest.h>
#include "ui/ui.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "net/net.h"
#include "render/render.h"
#include "render/render_gl.h"
#include "platform/platform_font.h"
#include "gl_harness.h"
#include <dirent.h>
#include <stdio.h>
#include <string>
#include <vector>

static GLFWwindow *twin;
static GLuint fbo;
static const int TW = 2048, TH = 96;          // one text at a time is drawn into this

// The string literals with a byte above 0x7F in one source file, lines that print to
// the console left out.
static void literals_of(const std::string &path, std::vector<std::string> &out)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return;
    char line[4096];
    while (fgets(line, sizeof line, f)) {
        std::string l(line);
        size_t c = l.find("//");
        size_t q = l.find('"');
        if (c != std::string::npos && (q == std::string::npos || c < q)) l = l.substr(0, c);
        if (l.find("printf(\"") != std::string::npos && l.find("hud_printf") == std::string::npos) continue;
        for (size_t i = 0; i < l.size(); i++) {
            if (l[i] != '"' || (i > 0 && l[i - 1] == '\'')) continue;
            std::string s;
            size_t j = i + 1;
            for (; j < l.size() && l[j] != '"'; j++) {
                if (l[j] == '\\' && j + 1 < l.size()) { j++; s += l[j] == 'n' ? ' ' : l[j]; continue; }
                s += l[j];
            }
            int wide = 0;
            for (unsigned char ch : s) wide |= ch >= 0x80;
            if (wide) out.push_back(s);
            i = j;
        }
    }
    fclose(f);
}

static std::vector<std::string> game_literals(void)
{
    std::vector<std::string> out;
    for (const char *dir : { "app", "campaign", "flight", "ordnance", "render", "ui", "net", "audio", "assets" }) {
        std::string d = std::string(KORVA_SRC_DIR) + "/src/" + dir;
        DIR *dp = opendir(d.c_str());
        if (!dp) continue;
        while (dirent *e = readdir(dp)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".cpp") == 0) literals_of(d + "/" + n, out);
        }
        closedir(dp);
    }
    return out;
}

// 1 when the face draws some ink for the unit (spaces and units it lacks draw none).
static int face_has_ink(int f, uint16_t u)
{
    static uint8_t cell[STAGE_PX * STAGE_PX];
    int cx, cy;
    sys_font_measure(fontH[f], f ? 40 : 22, u, &cx, &cy);
    sys_font_render(fontH[f], u, cell, STAGE_PX, STAGE_PX);
    for (int i = 0; i < STAGE_PX * STAGE_PX; i++)
        if (cell[i] > 40) return 1;
    return 0;
}

// Draws the text in font f and names every unit the face has ink for but the picture
// shows none at (empty when each glyph is whole).
static std::string blank_glyphs(const char *text, int f)
{
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, TW, TH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    int sw = W, sh = H;
    W = TW; H = TH;
    ui_begin_2d();
    glColor3f(1, 1, 1);
    const float base = 30;
    draw_text(4, base, text, f);
    ui_end_2d();
    W = sw; H = sh;
    std::vector<uint8_t> px = gl_read(TW, TH, 3);
    uint16_t u[TEXT_UNITS];
    int n = text_utf16(text, u, TEXT_UNITS);
    float pen = 4;
    std::string bad;
    for (int i = 0; i < n; i++) {
        const Glyph *g = font_glyph(f, u[i]);
        if (!g) { bad += "?"; pen += fontAscent[f]; continue; }
        if (face_has_ink(f, u[i])) {
            int lit = 0, top = (int)(base + g->ascent), bot = top - g->h - 1;
            for (int y = bot < 0 ? 0 : bot; y < top && y < TH; y++)
                for (int x = (int)pen; x < (int)pen + g->w + 1 && x < TW; x++)
                    lit += px[((size_t)y * TW + x) * 3] > 60;
            if (g->w == 0 || lit == 0) {
                char one[8];
                snprintf(one, sizeof one, "U+%04X ", u[i]);
                bad += one;
            }
        }
        pen += g->advance;
    }
    return bad;
}

static int boxes_meet(const TextBox &a, const TextBox &b)
{
    return a.box[0] < b.box[2] && b.box[0] < a.box[2] && a.box[1] < b.box[3] && b.box[1] < a.box[3];
}

// Every pair of texts recorded since textBoxN was set to 0 that lie on each other.
static std::string overlaps(const char *what)
{
    std::string out;
    for (int i = 0; i < textBoxN; i++)
        for (int j = i + 1; j < textBoxN; j++)
            if (boxes_meet(textBoxes[i], textBoxes[j]))
                out += std::string(what) + ": \"" + textBoxes[i].text + "\" on \"" + textBoxes[j].text + "\"\n";
    return out;
}

struct TextGl : ::testing::Test {
    static void SetUpTestSuite()
    {
        setenv("LP_NUM_THREADS", "2", 0);
        twin = gl_window(1280, 720, "ui_text_gl_test");
        ASSERT_TRUE(twin != NULL);
        glfwGetFramebufferSize(twin, &W, &H);
        init_gl();
        ASSERT_EQ(gl_target(TW, TH, &fbo), (GLenum)GL_FRAMEBUFFER_COMPLETE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        font_init();
        font_preload();                     // as the game starts
    }
    static void TearDownTestSuite()
    {
        glfwDestroyWindow(twin);
        glfwTerminate();
    }
    void SetUp() override
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        W = 1280; H = 720;
        memset(keys, 0, sizeof keys);
        memset(&g_app, 0, sizeof g_app);
        msg_clear();
        lvl_load();
        lvl_sort();
        playerSide = ALLIES;
        playerSpec = AC_SPITFIRE;
        ASSERT_EQ(start_campaign(0), 1);
        viewMode = 0;
        mapOpen = 0;
        mouseLocked = 1;
        gtime = 1.0f;
    }
    void TearDown() override { textBoxN = -1; gameState = GS_PLAYING; }

    // the flight HUD with every line it can hold: low and sinking, out of fuel, engine
    // gone, tank on fire, loadout window, long and folded messages, stall, mouse free
    void busy_hud(int spec)
    {
        me.spec = spec;
        me.alive = 1;
        me.pos[1] = terrain_h(me.pos[0], me.pos[2]) + 40;
        meOnGround = 0;
        me.speed = 40;
        dt = 1.0f / 60;
        hud_altitude_seen(me.pos[1] + 0.5f, gtime - dt);
        me.fuel = 0;
        me.partDead[PART_ENGINE] = 1;
        me.tankFire = 1;
        loadoutOpen = 1;
        me.aaBombs = 4;
        me.rockets = 8;
        gtime = 0.1f;                       // the stall warning's lit phase
        mouseLocked = 0;
        setFpsHud = 1;
        score = 12345;
        kills = 321;
        myKills = 21;
        for (int i = 0; i < 3; i++) say("三式弹空爆! 半径110m");
        say("盟军战役: 不列颠之战 | 停机位滑行起飞 | 敌地堡在南 | M地图 C挂载 | 摧毁敌地堡取胜! 这一行很长很长");
    }
};

TEST_F(TextGl, EveryGameStringHasInkInEveryGlyphOfTheHudFace)
{
    std::vector<std::string> all = game_literals();
    ASSERT_GT(all.size(), 300u) << "the game's texts were not found under " << KORVA_SRC_DIR;
    std::string bad;
    for (const std::string &s : all) {
        std::string b = blank_glyphs(s.c_str(), 0);
        if (!b.empty()) bad += "\"" + s + "\": " + b + "\n";
    }
    EXPECT_EQ(bad, "");
}

TEST_F(TextGl, EveryBannerAndTitleHasInkInTheBannerFace)
{
    // every text the screens draw in the banner face, recorded as they draw it
    std::vector<std::string> big;
    auto record = [&](void (*draw)(void)) {
        textBoxN = 0;
        draw();
        for (int i = 0; i < textBoxN; i++)
            if (textBoxes[i].font == 1) big.push_back(textBoxes[i].text);
        textBoxN = -1;
    };
    gameState = GS_MENU;
    for (int page : { MENU_MAIN, MENU_HANGAR, MENU_LOBBY, MENU_SETTINGS, MENU_CAMPAIGNS, MENU_ROOM }) {
        menuPage = page;
        record(draw_hud);
    }
    helpShown = 1;
    record(draw_hud);
    helpShown = 0;
    menuPage = MENU_MAIN;
    for (int s : { GS_PAUSED, GS_SHOT_DOWN, GS_OVER }) {
        gameState = s;
        for (int won : { 0, 1 }) {
            campaignWon = won;
            record(draw_hud);
        }
    }
    ASSERT_GE(big.size(), 10u);
    for (const std::string &t : { std::string("多人联机 (局域网大厅)"), std::string("战役选择 (按难度排序)") })
        EXPECT_NE(std::find(big.begin(), big.end(), t), big.end()) << t << " drawn";
    for (const std::string &t : big) {
        EXPECT_EQ(blank_glyphs(t.c_str(), 1), "") << t;
        int listed = 0;
        for (int k = 0; k < BANNER_TEXT_N; k++) listed |= t == BANNER_TEXTS[k];
        EXPECT_TRUE(listed) << t << " is missing from BANNER_TEXTS, so its glyphs may find the atlas full";
    }
    for (int k = 0; k < BANNER_TEXT_N; k++) EXPECT_EQ(blank_glyphs(BANNER_TEXTS[k], 1), "") << BANNER_TEXTS[k];
}

TEST_F(TextGl, NoTwoHudTextsLieOnEachOther)
{
    struct Case { int w, h, spec, alive; const char *what; };
    const Case cases[] = {
        { 1280, 720, AC_IL2,      1, "1280x720 Il-2" },
        { 1280, 720, AC_JU87,     1, "1280x720 Ju-87" },
        { 1280, 720, AC_SPITFIRE, 0, "1280x720 shot down" },
        { 1024, 576, AC_IL2,      1, "1024x576 Il-2" },
        { 1024, 576, AC_SPITFIRE, 0, "1024x576 shot down" },
    };
    for (const Case &c : cases) {
        W = c.w; H = c.h;
        busy_hud(c.spec);
        me.alive = c.alive;
        gameState = GS_PLAYING;
        net_on = peer_known = 1;            // a LAN duel's figures too
        lanKills = 12;
        lanDeaths = 3;
        textBoxN = 0;
        draw_hud();
        net_on = peer_known = 0;
        int n = textBoxN;
        EXPECT_GE(n, c.alive ? 30 : 20) << c.what;
        EXPECT_EQ(overlaps(c.what), "");
        textBoxN = -1;
    }
}

TEST_F(TextGl, HelpShotDownAndMapTextsLieApart)
{
    for (int small : { 0, 1 }) {
        W = small ? 1024 : 1280;
        H = small ? 576 : 720;
        gameState = GS_MENU;
        helpShown = 1;
        textBoxN = 0;
        draw_hud();
        EXPECT_EQ(overlaps("help"), "");
        helpShown = 0;

        gameState = GS_SHOT_DOWN;
        snprintf(deathCause, sizeof deathCause, "坠入海中!");
        textBoxN = 0;
        draw_hud();
        EXPECT_EQ(overlaps("shot down"), "");
        int cause = 0;
        for (int i = 0; i < textBoxN; i++) cause |= !strcmp(textBoxes[i].text, "坠入海中!");
        EXPECT_TRUE(cause) << "the shot-down screen says why";

        for (int k : { 0, PEARL_CAMPAIGN }) {
            ASSERT_EQ(start_campaign(k), 1);
            gameState = GS_PLAYING;
            textBoxN = 0;
            draw_tac_map();
            EXPECT_EQ(overlaps(k ? "harbour map" : "campaign 1 map"), "");
            EXPECT_GE(textBoxN, 6) << "the captions and most names stay";
        }
    }
    textBoxN = -1;
}

static int drawn(const char *text)
{
    for (int i = 0; i < textBoxN; i++)
        if (!strcmp(textBoxes[i].text, text)) return 1;
    return 0;
}

// The campaign's end gives the battle's account, the pause screen the save's outcome,
// the main menu the saved progress.
TEST_F(TextGl, ScreensSayWhatHappened)
{
    memset(&g_tally, 0, sizeof g_tally);
    g_tally.seconds = 185.5f;
    g_tally.playerLosses = 2;
    g_tally.losses[0] = 9;
    g_tally.losses[1] = 14;
    g_tally.bombsOnTarget[0] = 7;
    g_tally.bombsOnTarget[1] = 23;
    g_tally.afTaken[0] = 1;
    score = 900;
    myKills = 3;
    killsInLevel = 11;
    gameState = GS_OVER;
    campaignWon = 1;
    textBoxN = 0;
    draw_hud();
    EXPECT_TRUE(drawn("战役胜利! 敌方总部地堡被摧毁!"));
    EXPECT_TRUE(drawn("按 [回车] 返回战役列表"));
    EXPECT_TRUE(drawn("战斗时间 3:05 · 得分 900"));
    EXPECT_TRUE(drawn("本机击落 3 · 本机损失 2 · 我方总击落 11"));
    EXPECT_TRUE(drawn("飞机损失: 我方 11 · 敌方 14"));
    EXPECT_TRUE(drawn("炸弹命中目标: 我方 7 · 敌方 23"));
    EXPECT_TRUE(drawn("夺取机场: 我方 1 · 敌方 0"));
    EXPECT_EQ(overlaps("campaign end"), "");

    gameState = GS_PAUSED;
    snprintf(saveNote, sizeof saveNote, "进度已保存到 savegame.cfg");
    textBoxN = 0;
    draw_hud();
    EXPECT_TRUE(drawn("进度已保存到 savegame.cfg"));
    EXPECT_EQ(overlaps("pause"), "");

    gameState = GS_MENU;
    menuPage = MENU_MAIN;
    for (int known : { 0, 1 }) {
        saveKnown = known;
        savedShow.level = 3;
        savedShow.spec = AC_SPITFIRE;
        savedShow.kills = 42;
        savedShow.score = 900;
        score = 7;                          // the running values moved on since the save
        kills = 8;
        textBoxN = 0;
        draw_hud();
        char want[160];
        snprintf(want, sizeof want, "存档: 第3战役 %s · 得分 900 · 击杀 42 · 战机 %s", campaignNames[2], SPECS[AC_SPITFIRE].name);
        EXPECT_EQ(drawn(want), known) << want;
        EXPECT_EQ(overlaps("main menu"), "");
    }
    // every page's texts apart, the campaign page with its note
    snprintf(menuNote, sizeof menuNote, "水上机限制: %s 无海", "北非沙漠");
    for (int page : { MENU_MAIN, MENU_HANGAR, MENU_LOBBY, MENU_SETTINGS, MENU_CAMPAIGNS, MENU_ROOM }) {
        menuPage = page;
        textBoxN = 0;
        draw_hud();
        EXPECT_GE(textBoxN, 4) << page;
        EXPECT_EQ(overlaps("menu page"), "") << page;
    }
    menuNote[0] = 0;
    menuPage = MENU_MAIN;
    saveKnown = 0;
    textBoxN = -1;
}

// Every button of every menu page and of the pause screen holds its label: the text's
// glyphs lie inside the drawn box, and a click just inside each side of the box picks
// that button and one just outside does not (the hook measures as the game's window
// side does), in a 1280 x 720 window, a smaller one, and one narrower than the campaign
// labels (cut back to what fits).
TEST_F(TextGl, MenuLabelsLieInsideTheButtonsTheyClick)
{
    g_app.text_width = mc_label_width;
    gfxProfile = PROFILE_FINE;              // the settings page's longest label: a profile
    gfxProfileRun = PROFILE_FLUID;          // that takes effect at the next start
    struct { int w, h; } sizes[] = { { 1280, 720 }, { 1024, 768 }, { 640, 720 } };  // the last cuts labels
    const int pages[] = { MENU_MAIN, MENU_HANGAR, MENU_LOBBY, MENU_SETTINGS, MENU_CAMPAIGNS, MENU_ROOM, -1 };
    for (auto sz : sizes) {
        W = sz.w; H = sz.h;
        for (int page : pages) {
            gameState = page < 0 ? GS_PAUSED : GS_MENU;
            menuPage = page < 0 ? MENU_MAIN : page;
            textBoxN = 0;
            draw_hud();
            int n = page < 0 ? 4 : menu_labels(menuLabels);
            int inside = 0;
            for (int i = 0; i < n; i++) {
                float x, y, w, h;
                mc_button_rect(i, &x, &y, &w, &h);
                std::string at = std::to_string(W) + "x" + std::to_string(H) + " page " + std::to_string(page) +
                                 " button " + std::to_string(i);
                for (int b = 0; b < textBoxN; b++) {
                    const TextBox &t = textBoxes[b];
                    if (t.box[1] < y || t.box[3] > y + h || t.box[0] > x + w || t.box[2] < x) continue;
                    inside++;
                    EXPECT_GT(t.box[0], x + 1) << at << ": \"" << t.text << "\" starts left of its box";
                    EXPECT_LT(t.box[2], x + w - 1) << at << ": \"" << t.text << "\" ends right of its box";
                }
                double mid = H - (y + h / 2);
                EXPECT_EQ(menu_hit(x + 1, mid, n), i) << at << ": left edge";
                EXPECT_EQ(menu_hit(x + w - 1, mid, n), i) << at << ": right edge";
                EXPECT_EQ(menu_hit(x - 1, mid, n), -1) << at << ": left of it";
                EXPECT_EQ(menu_hit(x + w + 1, mid, n), -1) << at << ": right of it";
            }
            EXPECT_GE(inside, n) << "page " << page << ": every button shows its label";
        }
    }
    gameState = GS_PLAYING;
    menuPage = MENU_MAIN;
    gfxProfileRun = PROFILE_FINE;
    textBoxN = -1;
}
