// Text on a machine whose fontconfig knows only a Latin face: the game keeps both
// fonts, draws the Latin letters and leaves the Chinese blank with a half-em advance.
#include <gtest/gtest.h>
#include "ui/ui.h"
#include "gl_harness.h"
#include "app/app_state.h"
#include <algorithm>
#include <string>
#include <vector>

static const int FW = 512, FH = 128;
static GLFWwindow *testWin;
static GLuint fbo;
static bool haveLatin;

// The face search, configuration, window and fonts are set up once for the suite. haveLatin
// carries the result of the search to the test, which skips when it is false.
struct LatinFont : ::testing::Test {
    static void SetUpTestSuite()
    {
        // a configuration that knows only the folder of one Latin face, before any
        // fontconfig call of this process
        FILE *p = popen("fc-list -f '%{file}\\n' :lang=en | grep -iv -e wqy -e cjk -e noto | head -n 1", "r");
        char file[512] = "";
        if (p) {
            // With no matching face fgets reads nothing, so file stays empty, strrchr finds no
            // slash and the suite sets up nothing more.
            if (!fgets(file, sizeof file, p)) file[0] = 0;
            pclose(p);
        }
        char *slash = strrchr(file, '/');
        haveLatin = slash != NULL;
        if (!haveLatin) return;
        *slash = 0;
        // Both names below are appended straight to dir, so it has to end in a slash.
        std::string dir = gl_out_dir(), conf = dir + "ui_font_latin_gl_test.conf";
        FILE *f = fopen(conf.c_str(), "w");
        ASSERT_TRUE(f != NULL);
        fprintf(f, "<?xml version=\"1.0\"?>\n<fontconfig><dir>%s</dir><cachedir>%sfc-cache</cachedir></fontconfig>\n",
                file, dir.c_str());
        fclose(f);
        // Fontconfig reads this variable when it initialises, so it must be set before font_init.
        // The fc-list run above was a separate process and initialised nothing here.
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        testWin = gl_window(64, 64, "ui_font_latin_gl_test", 0, 0);
        ASSERT_TRUE(testWin != NULL);
        ASSERT_EQ(gl_target(FW, FH, &fbo), (GLenum)GL_FRAMEBUFFER_COMPLETE);
        testing::internal::CaptureStdout();
        font_init();
        std::string out = testing::internal::GetCapturedStdout();
        // rfind with position 0 matches only at the start, so the notice must be the first thing
        // printed.
        EXPECT_EQ(out.rfind("[font] no Chinese face found: using ", 0), 0u) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "said once for both fonts";
    }
    static void TearDownTestSuite()
    {
        // testWin is still NULL when setup returned early for want of a face.
        if (!testWin) return;
        glfwDestroyWindow(testWin);
        glfwTerminate();
    }
};

TEST_F(LatinFont, LatinIsDrawnAndChineseAdvancesBlank)
{
    if (!haveLatin) GTEST_SKIP() << "no Latin-only face installed";
    ASSERT_GE(fontH[0], 0);
    ASSERT_GE(fontH[1], 0);
    W = FW;
    H = FH;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, FW, FH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui_begin_2d();
    glColor3f(1, 1, 1);
    int latin = font_width(0, "FPS 60"), chinese = font_width(0, "速度");
    EXPECT_GT(latin, 30);
    // Two characters at 11 pixels each, half of a 22-pixel em.
    EXPECT_EQ(chinese, 2 * 11) << "half an em each";
    draw_text(10, 50, "FPS 60速度", 0);
    ui_end_2d();
    std::vector<uint8_t> px = gl_read(FW, FH, 3);
    gl_save_png("ui_font_latin_gl_test.png", px, FW, FH, 3, true);
    auto lit = [&](int x0, int x1) {
        int n = 0;
        for (int y = 40; y < 80; y++)
            for (int x = x0; x < x1; x++) n += px[((size_t)y * FW + x) * 3] > 40;
        return n;
    };
    EXPECT_GT(lit(10, 10 + latin), 80);
    // The 2-pixel gap skips the edge of the last digit. If latin is 60, columns 72 to 99 must be
    // dark.
    EXPECT_EQ(lit(10 + latin + 2, 10 + latin + chinese + 8), 0);
}
