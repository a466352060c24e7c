// Text drawing through the real rasteriser and atlases: code page choice and UTF-16
// conversion, empty and over-long texts, the 128-pixel glyph cell, the bars, a full
// atlas and a full glyph table, drawn into an off-screen target and read back.
#include <gtest/gtest.h>
#include "app/app.h"
#include "ui/ui.h"
#include "campaign/campaign.h"
#include "platform/platform_font.h"
#include "gl_harness.h"
#include "app/app_state.h"
#include <string>
#include <vector>

static const int FW = 1024, FH = 256;
static GLFWwindow *testWin;
static GLuint fbo;

// font f's table and atlas emptied, its face replaced by handle (same face when -2)
static void reset_font(int f, int handle = -2)
{
    if (handle != -2) fontH[f] = handle;
    memset(gly[f], 0, sizeof gly[f]);
    atX[f] = atY[f] = 2;
    atRowH[f] = 0;
}

struct FontGl : ::testing::Test {
    static void SetUpTestSuite()
    {
        testWin = gl_window(64, 64, "ui_font_gl_test", 0, 0);
        ASSERT_TRUE(testWin != NULL);
        ASSERT_EQ(gl_target(FW, FH, &fbo), (GLenum)GL_FRAMEBUFFER_COMPLETE);
        font_init();
    }
    static void TearDownTestSuite()
    {
        glfwDestroyWindow(testWin);
        glfwTerminate();
    }
    void SetUp() override
    {
        game_reset();
        font_init();                        // fresh tables and atlases, the same faces
        W = FW;
        H = FH;
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, FW, FH);
        clear();
        ui_begin_2d();
    }
    void TearDown() override { ui_end_2d(); }

    static void clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // pixels lit above black inside [x0, x1) x [y0, y1), rows from the bottom
    static int lit(int x0, int y0, int x1, int y1)
    {
        std::vector<uint8_t> px = gl_read(FW, FH, 3);
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                const uint8_t *p = &px[((size_t)y * FW + x) * 3];
                if (p[0] + p[1] + p[2] > 30) n++;
            }
        return n;
    }
};

TEST(Font, CodePageAndUnitsOfByteStrings)
{
    struct Case { const char *text; int cp; int units; uint16_t first; };
    const Case cases[] = {
        { "",                 0,     0, 0 },
        { "abc",              0,     3, 'a' },
        { "\xE9",             0,     1, 0xE9 },    // Latin-1 e-acute alone, not a broken sequence
        { "caf\xE9",          0,     4, 'c' },
        { "\xE4\xB8",         0,     2, 0xE4 },    // a cut three-byte sequence: each byte its own
        { "\xE4\xB8\xADx",    65001, 2, 0x4E2D },  // 中x
        { "\xC3\xA9",         65001, 1, 0xE9 },
        { "\xF0\x9D\x84\x9E", 65001, 2, 0xD834 },  // outside the basic plane: two units
        { "\x80",             0,     1, 0x80 },    // a lone continuation byte
        { "\xF8\x80\x80\x80", 0,     4, 0xF8 },
    };
    for (const Case &c : cases) {
        uint16_t u[TEXT_UNITS];
        EXPECT_EQ(str_cp(c.text), c.cp) << c.text;
        EXPECT_EQ(text_utf16(c.text, u, TEXT_UNITS), c.units) << c.text;
        if (c.units > 0) { EXPECT_EQ(u[0], c.first) << c.text; }
    }
}

TEST_F(FontGl, EmptyTextDrawsNothingAndMeasuresZero)
{
    glColor3f(1, 1, 1);
    draw_text(100, 100, "", 0);
    draw_text(100, 100, "", 1);
    EXPECT_EQ(font_width(0, ""), 0);
    EXPECT_EQ(font_width(1, ""), 0);
    EXPECT_EQ(lit(0, 0, FW, FH), 0);
}

TEST_F(FontGl, LatinAndChineseAreDrawnAtTheBaseline)
{
    glColor3f(1, 1, 1);
    draw_text(20, 100, "Korva 速度 1943", 0);
    draw_text(20, 30, "已 坠 毁", 1);
    gl_save_png("ui_font_gl_test_lines.png", gl_read(FW, FH, 3), FW, FH, 3, true);
    int w0 = font_width(0, "Korva 速度 1943");
    EXPECT_GT(w0, 100);
    EXPECT_GT(lit(20, 95, 20 + w0, 100 + fontAscent[0]), 200);
    EXPECT_EQ(lit(20 + w0 + 4, 90, FW, 130), 0) << "nothing beyond the measured width";
    EXPECT_GT(lit(20, 25, 20 + font_width(1, "已 坠 毁"), 30 + fontAscent[1]), 400);
    // a character that was drawn once is one table entry, rasterised once
    int before = glyphsRasterised;
    draw_text(20, 160, "速度速度", 0);
    EXPECT_EQ(glyphsRasterised, before);
}

TEST_F(FontGl, TextsOf511UnitsDrawWholeAndLongerOnesNotAtAll)
{
    // spaces up to the last unit, then an X brought back on screen by a negative start
    int space = font_width(0, " ");
    ASSERT_GT(space, 0);
    for (int len : { 511, 512, 600 }) {
        std::string s(len - 1, ' ');
        s += 'X';
        clear();
        glColor3f(1, 1, 1);
        float x = 100.0f - (float)(len - 1) * space;
        draw_text(x, 100, s.c_str(), 0);
        int shown = lit(90, 90, 130, 130);
        if (len == 511) {
            EXPECT_GT(shown, 20) << "the 511th unit is drawn";
            EXPECT_EQ(font_width(0, s.c_str()), 510 * space + font_width(0, "X"));
        } else {
            EXPECT_EQ(shown, 0) << len << " units draw nothing";
            EXPECT_EQ(font_width(0, s.c_str()), 0) << len << " units measure 0";
        }
    }
}

TEST_F(FontGl, AGlyphCellWiderThan128IsClippedTo128)
{
    int big = make_cn_font(128, 0);
    ASSERT_GE(big, 0);
    int cx, cy;
    sys_font_measure(big, 128, 0x4E2D, &cx, &cy);  // 中
    ASSERT_GE(cx + 2, 130) << "the face's 128-pixel em gives a cell of at least 130";
    int keep = fontH[0];
    reset_font(0, big);
    const Glyph *g = font_glyph(0, 0x4E2D);
    ASSERT_TRUE(g != NULL);
    EXPECT_EQ(g->w, 128);
    EXPECT_EQ(g->h, 128);
    EXPECT_EQ(g->advance, cx);
    EXPECT_EQ(atX[0], 2 + 128 + 2);
    reset_font(0, keep);
}

TEST_F(FontGl, PartBarRunsFromBackgroundOnlyToFullGreen)
{
    part_bar(100, 100, "机身", 1.5f);
    part_bar(100, 40, "油箱", -1.0f);
    std::vector<uint8_t> px = gl_read(FW, FH, 3);
    auto at = [&](int x, int y) { return &px[((size_t)y * FW + x) * 3]; };
    for (int x : { 102, 160, 224 }) {
        EXPECT_LE(gl_off(at(x, 107), 0, 255, 46), 6) << "full bar green at x " << x;
        EXPECT_LE(gl_off(at(x, 47), 41, 41, 46), 6) << "empty bar background at x " << x;
    }
    EXPECT_LE(gl_off(at(100, 107), 41, 41, 46), 6) << "the background's rim";
    EXPECT_LE(gl_off(at(225, 107), 41, 41, 46), 6);
}

TEST_F(FontGl, StatBarClampsItsValue)
{
    stat_bar(100, 100, "速度", 2.0f);
    stat_bar(100, 40, "装甲", 0.5f);
    std::vector<uint8_t> px = gl_read(FW, FH, 3);
    auto at = [&](int x, int y) { return &px[((size_t)y * FW + x) * 3]; };
    EXPECT_GT(at(358, 104)[0], 200) << "the full bar reaches x + 260";
    EXPECT_GT(at(258, 44)[0], 200) << "half a bar reaches x + 160";
    EXPECT_LT(at(262, 44)[0], 60);
}

TEST_F(FontGl, AFullAtlasAdvancesBlankGlyphsAndAFullTableTheAscent)
{
    int placed = 0, blank = 0;
    uint16_t code = 0x4E00;
    for (int i = 0; i < GLYPH_SLOTS; i++, code++) {
        const Glyph *g = font_glyph(1, code);
        ASSERT_TRUE(g != NULL) << i;
        ASSERT_EQ(g->code, code);
        if (g->w > 0) placed++;
        else {
            blank++;
            EXPECT_EQ(g->ascent, 0);
            EXPECT_GT(g->advance, 0);
        }
    }
    EXPECT_GT(placed, 100);
    EXPECT_GT(blank, 0) << "2048 bold 40-pixel glyphs overflow the atlas";
    EXPECT_LE(atY[1], ATLAS_PX);

    // a blank glyph measures its advance and draws nothing
    char text[4] = { (char)0xE4, (char)0xBF, (char)0xBF, 0 };  // 俿, late in the run
    const Glyph *g = font_glyph(1, 0x4FFF);
    ASSERT_TRUE(g != NULL);
    ASSERT_EQ(g->w, 0);
    glColor3f(1, 1, 1);
    draw_text(100, 100, text, 1);
    EXPECT_EQ(lit(0, 0, FW, FH), 0);
    EXPECT_EQ(font_width(1, text), g->advance);

    // the table is full now: a new unit has no entry and advances by the ascent
    EXPECT_TRUE(font_glyph(1, 0x6000) == NULL);
    EXPECT_EQ(font_width(1, "\xE6\x80\x80"), fontAscent[1]);   // U+6000
    EXPECT_EQ(font_width(1, "A\xE6\x80\x80"), 2 * fontAscent[1]);
}

// At start-up only the regular atlas takes the list; the banner one takes it a share a
// menu frame, none while playing, until every listed character has its entry.
TEST_F(FontGl, BannerListWaitsForTheMenuFrames)
{
    font_preload_regular();
    int before = glyphsRasterised;
    for (int i = 0; i < PREFILL_UNITS; i++) font_glyph(0, (uint16_t)PREFILL[i]);
    EXPECT_EQ(glyphsRasterised, before) << "the regular list is in";
    int keep = gameState;
    gameState = GS_PLAYING;
    before = glyphsRasterised;
    font_prefill_menu();
    EXPECT_EQ(glyphsRasterised, before) << "no share while playing";
    gameState = GS_MENU;
    font_prefill_menu();
    EXPECT_GT(glyphsRasterised, before + FONT_PREFILL_PER_FRAME / 2);  // the list repeats a few
    EXPECT_LE(glyphsRasterised, before + FONT_PREFILL_PER_FRAME);
    int frames = 1;
    while (font_prefill_step(1, 0) && frames < 100) { font_prefill_menu(); frames++; }
    // the banner face's order puts the list's signs and letters and the banners' own
    // characters ahead of the whole list: a few frames more than the list alone
    EXPECT_GE(frames, (PREFILL_UNITS + FONT_PREFILL_PER_FRAME - 1) / FONT_PREFILL_PER_FRAME);
    EXPECT_LE(frames, (PREFILL_UNITS + 300 + FONT_PREFILL_PER_FRAME - 1) / FONT_PREFILL_PER_FRAME);
    before = glyphsRasterised;
    for (int i = 0; i < PREFILL_UNITS; i++) font_glyph(1, (uint16_t)PREFILL[i]);
    EXPECT_EQ(glyphsRasterised, before) << "every listed character has its banner entry";
    gameState = keep;
}

TEST_F(FontGl, PrefillPutsTheListIntoBothAtlases)
{
    font_preload();
    const Glyph *zero = font_glyph(0, '0');
    ASSERT_TRUE(zero != NULL);
    EXPECT_EQ(zero->x, 2) << "the list's first character is first in the atlas";
    EXPECT_EQ(zero->y, 2);
    int before = glyphsRasterised;
    for (int f = 0; f < NUM_FONTS; f++)
        for (int i = 0; i < PREFILL_UNITS; i++) font_glyph(f, (uint16_t)PREFILL[i]);
    EXPECT_EQ(glyphsRasterised, before) << "every listed character has its entry";
    // the banner characters come early enough to have room in the bold atlas
    for (const char *t : { "已 坠 毁", "游 戏 暂 停", "战役胜利! 敌方总部地堡被摧毁!", "战役失败! 我方总部地堡被摧毁!" }) {
        uint16_t u[TEXT_UNITS];
        int n = text_utf16(t, u, TEXT_UNITS);
        for (int i = 0; i < n; i++)
            if (u[i] != ' ') { EXPECT_GT(font_glyph(1, u[i])->w, 0) << t; }
    }
}
