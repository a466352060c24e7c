// Loading the lumora plug-in: stand-in libraries built by the test (version 1, 2 or
// none, an initialisation that fails) exercise every message, the quality level from
// "gfx.cfg" handed over before initialisation, and the plug-in's shadow service.
#include <gtest/gtest.h>
#include "render/render_gl.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "platform/platform.h"
#include "gl_harness.h"
#include "app/app_state.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <unistd.h>

// Compiles small shared libraries at run time, has the game load them, and checks the printed
// message, the state the game keeps and what reaches the library. A test gets a path from
// build_standin, passes it to load, which returns the captured output, and then reads the
// library's own counters back with state. One window and one temporary working directory serve the
// whole suite, while SetUp puts the game's plug-in globals back before each test. Tests that need
// a library skip when it cannot be built.
static GLFWwindow *pwin;
static std::string workDir;

// C source of a stand-in plug-in; VERSION < 0 leaves gfx_version out.
static const char *STANDIN =
    "#define LUMORA_EXPORTS\n"
    "#include \"plugin/lumora.h\"\n"
    "static int q = -1, qAtInit = -1, inits, applies;\n"
    "static float lastPos[3];\n"
    "#if VERSION >= 0\n"
    "int gfx_version(void) { return VERSION; }\n"
    "#endif\n"
    "void gfx_set_quality(int l) { q = l; }\n"
    "int gfx_init(void) { inits++; qAtInit = q; return INITRET; }\n"
    "void gfx_apply(float dt) { applies++; }\n"
    "void gfx_shadow_begin(float p[3], float d[3], float hs, float out[16]) {\n"
    "  for (int i = 0; i < 3; i++) lastPos[i] = p[i];\n"
    "  for (int i = 0; i < 16; i++) out[i] = (float)i; }\n"
    "void gfx_shadow_end(void) {}\n"
    "unsigned gfx_shadow_tex(void) { return 4242u; }\n"
    "int standin_state(int k) { return k == 0 ? q : k == 1 ? qAtInit : k == 2 ? inits : applies; }\n"
    "float standin_pos(int i) { return lastPos[i]; }\n";

// Builds the stand-in with the given version and init result; "" when no compiler.
static std::string build_standin(const char *name, int version, int initRet)
{
    // The name has to differ for each build in a run: SetUp drops gfxDll without closing it, and
    // the system loader may return a library still loaded from the same path, with its old
    // counters.
    std::string c = workDir + "/" + name + ".c", so = workDir + "/" + name + ".so";
    FILE *f = fopen(c.c_str(), "w");
    if (!f) return "";
    fputs(STANDIN, f);
    fclose(f);
    char cmd[1024];
    snprintf(cmd, sizeof cmd, "cc -shared -fPIC -I'%s/src' -DVERSION=%d -DINITRET=%d -o '%s' '%s' 2>/dev/null",
             KORVA_SRC_DIR, version, initRet, so.c_str(), c.c_str());
    return system(cmd) == 0 ? so : "";
}

struct Plugin : ::testing::Test {
    static void SetUpTestSuite()
    {
        // the suite runs many windows at once: two rasteriser threads each are plenty
        setenv("LP_NUM_THREADS", "2", 0);
        pwin = gl_window(320, 200, "render_plugin_gl_test");
        ASSERT_TRUE(pwin != NULL);
        glfwGetFramebufferSize(pwin, &W, &H);
        init_gl();
        // "gfx.cfg" is read from the working directory: give this test its own
        char tmpl[] = "/tmp/render_plugin_gl_test.XXXXXX";
        // mkdtemp fills in the X's in place, so tmpl must be a writable array. workDir is set only
        // after it succeeds and so stays empty on failure.
        ASSERT_TRUE(mkdtemp(tmpl) != NULL);
        workDir = tmpl;
        ASSERT_EQ(chdir(workDir.c_str()), 0);
    }
    static void TearDownTestSuite()
    {
        // An empty workDir means there is no directory to remove. The process steps out of the
        // directory before deleting it.
        if (workDir.empty() || chdir("/") != 0) return;
        std::string cmd = "rm -rf '" + workDir + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    void SetUp() override
    {
        ASSERT_TRUE(pwin != NULL);
        game_reset();
        // Loading is attempted once per gfx_booted reset; without this line only the first test
        // would load anything.
        gfx_booted = 0;
        gfxDll = NULL;
        gfxQuality = 2;
        unlink("gfx.cfg");
    }
    std::string load(const char *so)
    {
        testing::internal::CaptureStdout();
        gfx_load_path(so);
        return testing::internal::GetCapturedStdout();
    }
    int state(int k)
    {
        typedef int (*Fn)(int);
        Fn f = (Fn)sys_lib_sym(gfxDll, "standin_state");
        return f ? f(k) : -99;
    }
};

static void write_cfg(const char *text)
{
    FILE *f = fopen("gfx.cfg", "w");
    fputs(text, f);
    fclose(f);
}

TEST_F(Plugin, VersionTwoIsRefused)
{
    std::string so = build_standin("v2", 2, 1);
    if (so.empty()) GTEST_SKIP() << "no C compiler for the stand-in";
    EXPECT_EQ(load(so.c_str()), "[gfx] ABI mismatch, plugin disabled\n");
    EXPECT_TRUE(gfxDll == NULL);
    EXPECT_EQ(shadow_tex_current(), shTex);
}

TEST_F(Plugin, LibraryWithoutVersionIsInitialised)
{
    std::string so = build_standin("noversion", -1, 1);
    if (so.empty()) GTEST_SKIP() << "no C compiler for the stand-in";
    EXPECT_EQ(load(so.c_str()), "[gfx] lumora.dll loaded: enhancement layer online\n");
    ASSERT_TRUE(gfxDll != NULL);
    EXPECT_EQ(state(2), 1);
    EXPECT_EQ(state(1), 2);                 // the default level, before initialisation
}

TEST_F(Plugin, QualityFromTheSettingsFileOnlyWhenInRange)
{
    // Level 2 is the default set before each load, so "7", "x" and "-1" must leave it alone, while
    // "0" and "3" with a trailing newline replace it.
    struct { const char *cfg; int level; } CASES[] = {
        { "7", 2 }, { "0", 0 }, { "3\n", 3 }, { "x", 2 }, { "-1", 2 },
    };
    int k = 0;
    for (auto &c : CASES) {
        char name[32];
        snprintf(name, sizeof name, "q%d", k++);
        std::string so = build_standin(name, 1, 1);
        if (so.empty()) GTEST_SKIP() << "no C compiler for the stand-in";
        // SetUp runs once per test, not per case, so the loop repeats its reset; otherwise the
        // second case would not load.
        gfx_booted = 0;
        gfxQuality = 2;
        write_cfg(c.cfg);
        load(so.c_str());
        ASSERT_TRUE(gfxDll != NULL) << c.cfg;
        EXPECT_EQ(gfxQuality, c.level) << c.cfg;
        EXPECT_EQ(state(1), c.level) << c.cfg;      // handed over before gfx_init
        gfx_set_quality(1);                         // F11 later goes straight through
        EXPECT_EQ(state(0), 1);
    }
}

TEST_F(Plugin, FailedInitialisationDisablesEverything)
{
    std::string so = build_standin("initfail", 1, 0);
    if (so.empty()) GTEST_SKIP() << "no C compiler for the stand-in";
    EXPECT_EQ(load(so.c_str()), "[gfx] plugin init failed, disabled\n");
    EXPECT_TRUE(gfxDll == NULL);
    EXPECT_EQ(shadow_tex_current(), shTex);
    gfx_apply_frame();                      // nothing left to call
    gfx_set_quality(3);
}

TEST_F(Plugin, LoadIsTriedOnce)
{
    testing::internal::CaptureStdout();
    gfx_load_path("/nonexistent/lumora.so");
    gfx_load_path("/nonexistent/lumora.so");
    // Both calls fall in one capture, so a single message shows that the second one printed
    // nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[gfx] lumora.dll absent, running vanilla\n");
    std::string so = build_standin("late", 1, 1);
    if (so.empty()) GTEST_SKIP() << "no C compiler for the stand-in";
    EXPECT_EQ(load(so.c_str()), "");        // a later attempt is never made
    EXPECT_TRUE(gfxDll == NULL);
}

TEST_F(Plugin, ShadowServiceFollowsThePlayerThenTheCamera)
{
    std::string so = build_standin("shadow", 1, 1);
    if (so.empty()) GTEST_SKIP() << "no C compiler for the stand-in";
    load(so.c_str());
    ASSERT_TRUE(gfxDll != NULL);
    typedef float (*PosFn)(int);
    PosFn pos = (PosFn)sys_lib_sym(gfxDll, "standin_pos");
    me.alive = 1;
    me.pos[0] = 10; me.pos[1] = 20; me.pos[2] = 30;
    // The camera is placed away from the player so that the position received tells which of the
    // two was used.
    camPos[0] = -5; camPos[1] = 600; camPos[2] = 7;
    shadow_pass();
    EXPECT_EQ(pos(0), 10.0f);
    EXPECT_EQ(pos(2), 30.0f);
    for (int i = 0; i < 16; i++) EXPECT_EQ(shMVP[i], (float)i);
    EXPECT_EQ(shadow_tex_current(), 4242u);
    me.alive = 0;
    shadow_pass();
    EXPECT_EQ(pos(0), -5.0f);
    EXPECT_EQ(pos(1), 600.0f);
    gfx_apply_frame();
    EXPECT_EQ(state(3), 1);
}

TEST_F(Plugin, BuiltInShadowMapFollowsTheCameraWhenThePlayerIsDown)
{
    load("/nonexistent/lumora.so");         // no plug-in: the game's own shadow map
    me.alive = 0;
    camPos[0] = 1000; camPos[1] = 500; camPos[2] = -2000;
    shadow_pass();
    // the focus lands in the middle of the map, at the depth of 3000 m from the light
    float c[4];
    // Multiplies the column-major matrix by the camera position with w = 1; element r of each
    // column contributes to c[r].
    for (int r = 0; r < 4; r++) c[r] = shMVP[r] * camPos[0] + shMVP[4 + r] * camPos[1] + shMVP[8 + r] * camPos[2] + shMVP[12 + r];
    EXPECT_NEAR(c[0], 0.0f, 1e-4f);
    EXPECT_NEAR(c[1], 0.0f, 1e-4f);
    // Depth runs linearly from -1 at 1 m to 1 at 11000 m, a span of 10999, so 3000 m gives -1 +
    // 5998 / 10999, about -0.4547.
    EXPECT_NEAR(c[2], -1.0f + 2.0f * (3000.0f - 1.0f) / 10999.0f, 1e-4f);
    // Starting at -1 keeps a query that writes nothing from passing as 0, the default framebuffer
    // that shadow_pass must leave bound.
    GLint fb = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
    EXPECT_EQ(fb, 0);
}
