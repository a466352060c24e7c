// The lumora plug-in as the game loads it: the built library opened by name in a
// window with the game's context. Each case that needs a library in its first state
// opens its own copy of the file. A stand-in glXGetProcAddress of this executable
// (which the plug-in binds to, as it would to the system's) records the lookups and
// can hide an entry point or hand out a shader source that fails.
#include <gtest/gtest.h>
#include "gl_harness.h"
#include "app/app.h"
#include "plugin/lumora.h"
#include "assets/assets.h"
#include "app/app_state.h"
#include <GL/glx.h>
#include <dlfcn.h>
#include <math.h>
#include <set>
#include <string>
#include <vector>

// Drives the built lumora.so through its function pointers: a case draws a known picture in the
// window's back buffer, calls the library, then reads pixels and GL state back. Most cases open
// their own copy of the library and must see its init succeed before the frame pass or the shadow
// service does anything. The lookup function defined here sits between the library and the real
// one, steered by two variables and logging into a third, which the fixture resets before each
// case. The window and its GL context are shared by the whole suite, so viewport, matrices and
// depth state changed by one case carry over unless put back.
static GLFWwindow *lwin;
static const int WIN_W = 200, WIN_H = 150;

// ---- the stand-in lookup -------------------------------------------------------

static std::vector<std::string> lookups;        // names asked for, in order
// Compared for exact equality with each name asked for. It has to be set before init, because that
// is when the library does its lookups.
static std::string hideName;                    // answered with NULL
// Read at every glShaderSource call, not at lookup time, so it can be set and cleared around a
// single init. Only the pointer is kept: the text must outlive that init.
static const char *fakeSource;                  // replaces every shader source when set
typedef void (*ShaderSourceFn)(GLuint, GLsizei, const GLchar *const *, const GLint *);
// Filled in when a library looks up glShaderSource, the same moment the wrapper below is handed
// out, so it is set by the time a library can reach the wrapper.
static ShaderSourceFn realShaderSource;

// Keeps the caller's shader object and changes only its text, so compile and link failures come
// from the real driver. A single string with a NULL length array means the text ends at its
// terminator.
static void GLAPIENTRY fake_shader_source(GLuint sh, GLsizei n, const GLchar *const *src, const GLint *len)
{
    if (fakeSource) realShaderSource(sh, 1, &fakeSource, NULL);
    else realShaderSource(sh, n, src, len);
}

// Needs C linkage and external visibility: the dynamic linker searches the executable before
// libGL, so a library opened later binds its reference to this definition.
extern "C" __GLXextFuncPtr glXGetProcAddress(const GLubyte *name)
{
    typedef __GLXextFuncPtr (*LookupFn)(const GLubyte *);
    // RTLD_NEXT skips this executable and finds the following definition; asking for the name in
    // the usual way would find this function again and recurse without end.
    static LookupFn real = (LookupFn)dlsym(RTLD_NEXT, "glXGetProcAddress");
    std::string n = (const char *)name;
    // Logged before the hiding test, so a name answered with NULL still appears in the list.
    lookups.push_back(n);
    if (n == hideName) return NULL;
    __GLXextFuncPtr f = real(name);
    if (n == "glShaderSource") {
        // The true address must be stored before the wrapper is returned, as the wrapper forwards
        // through it.
        realShaderSource = (ShaderSourceFn)f;
        return (__GLXextFuncPtr)fake_shader_source;
    }
    return f;
}

// ---- one copy of the library ----------------------------------------------------

struct LumoraLib {
    // NULL when the copy or the dlopen failed, so each case asserts on it before calling through
    // the pointers below. The handle is not closed, so each copy's code and state stay mapped
    // until the process ends.
    void            *h;
    GfxVersionFn     version;
    GfxQualityFn     set_quality;
    GfxInitFn        init;
    GfxApplyFn       apply;
    GfxShutdownFn    shutdown;
    GfxShadowInitFn  shadow_init;
    GfxShadowBeginFn shadow_begin;
    GfxShadowEndFn   shadow_end;
    GfxShadowTexFn   shadow_tex;
    // Gives the 16 floats of the latest shadow matrix, the same ones shadow_begin writes to its
    // out argument when that is not NULL.
    GfxShadowMvpFn   shadow_mvp;
};
static std::string libPath(void) { return std::string(KORVA_BIN_DIR) + "/lumora.so"; }

// A fresh copy of lumora.so, opened; every entry point found or the test fails.
static LumoraLib open_fresh(void)
{
    // The counter and the process id make each file name distinct. A real copy is needed because
    // dlopen of a library that is already open returns the existing one, with whatever state
    // earlier cases left in it.
    static int n;
    char dst[256];
    snprintf(dst, sizeof dst, "/tmp/plugin_lumora_gl_test.%d.%d.so", (int)getpid(), n++);
    std::string cmd = "cp '" + libPath() + "' " + dst;
    // Zeroed first, so both early returns hand back a NULL handle and NULL pointers.
    LumoraLib l = {};
    if (system(cmd.c_str()) != 0) { ADD_FAILURE() << "no " << libPath(); return l; }
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a case; RTLD_LOCAL
    // keeps the identical gfx_ names of the copies from being offered to one another.
    l.h = dlopen(dst, RTLD_NOW | RTLD_LOCAL);
    // Once mapped, the library no longer needs its directory entry. Unlinking before the error
    // check means that a copy which failed to open is removed as well.
    unlink(dst);
    if (!l.h) { ADD_FAILURE() << dlerror(); return l; }
// The field name is pasted into the exported name, so a field called init is filled from gfx_init;
// renaming a field breaks its lookup. EXPECT is used because ASSERT returns without a value, which
// this function's return type does not allow, and so every missing symbol is reported.
#define SYM(f) *(void **)&l.f = dlsym(l.h, "gfx_" #f); EXPECT_TRUE(l.f != NULL) << "gfx_" #f
    SYM(version); SYM(set_quality); SYM(init); SYM(apply); SYM(shutdown);
    SYM(shadow_init); SYM(shadow_begin); SYM(shadow_end); SYM(shadow_tex); SYM(shadow_mvp);
#undef SYM
    return l;
}

// init with its console lines captured into *out
static int init_quiet(const LumoraLib &l, std::string *out = NULL)
{
    // The capture redirects the process's standard output, so it also takes what the library
    // prints. It has to be ended before another one starts.
    testing::internal::CaptureStdout();
    int r = l.init();
    std::string s = testing::internal::GetCapturedStdout();
    if (out) *out = s;
    return r;
}

// ---- GL helpers -------------------------------------------------------------------

// The live texture (or framebuffer) names among the first few thousand.
static std::set<GLuint> live_textures(void)
{
    std::set<GLuint> s;
    // glIsTexture is true only for a name that has been bound at least once, so names merely
    // reserved do not count, nor do any from 4096 up.
    for (GLuint t = 1; t < 4096; t++) if (glIsTexture(t)) s.insert(t);
    return s;
}

static int live_framebuffers(void)
{
    int n = 0;
    for (GLuint f = 1; f < 4096; f++) n += glIsFramebuffer(f) ? 1 : 0;
    return n;
}

static std::vector<std::pair<int, int>> sizes_of(const std::set<GLuint> &texs)
{
    std::vector<std::pair<int, int>> v;
    for (GLuint t : texs) {
        GLint w = 0, h = 0;
        // The level queries act on the bound texture, so each one is bound in turn; unit binding 0
        // is put back at the end.
        glBindTexture(GL_TEXTURE_2D, t);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        v.push_back({ w, h });
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Sorting makes the result independent of the names GL handed out. Two half-size targets and a
    // full one then come out in that order, the smaller width first.
    std::sort(v.begin(), v.end());
    return v;
}

static std::set<GLuint> minus(const std::set<GLuint> &a, const std::set<GLuint> &b)
{
    std::set<GLuint> d;
    // With a taken after a call and b before it, this leaves the textures that the call made.
    for (GLuint t : a) if (!b.count(t)) d.insert(t);
    return d;
}

// A test card over the whole window: grey quarters of four shades, a white patch for the
// bloom, and mid-grey elsewhere; the viewport left at w x h.
static void test_card(int w, int h)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, WIN_W, WIN_H);
    glEnable(GL_SCISSOR_TEST);
    const float SHADES[4][3] = { { 0.2f, 0.3f, 0.5f }, { 0.6f, 0.5f, 0.3f }, { 0.4f, 0.7f, 0.4f }, { 0.8f, 0.8f, 0.9f } };
    for (int q = 0; q < 4; q++) {
        // Bit 0 of q picks the column and bit 1 the row: q = 2 gives x = 0, y = 75, the upper left
        // quarter of the 200 x 150 window. The scissor box limits glClear, so the card needs no
        // shader or matrix.
        glScissor((q & 1) * WIN_W / 2, (q >> 1) * WIN_H / 2, WIN_W / 2, WIN_H / 2);
        glClearColor(SHADES[q][0], SHADES[q][1], SHADES[q][2], 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glScissor(WIN_W / 2 - 10, WIN_H / 2 - 10, 20, 20);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // apply takes no size, so the viewport is how a case tells it the frame's size. The card still
    // fills the window, which lets a case check that pixels beyond w x h stay as drawn.
    glViewport(0, 0, w, h);
}

// The whole window in one flat colour; the viewport left at the window.
static void flat_card(float v)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, WIN_W, WIN_H);
    glClearColor(v, v, v, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

static std::vector<uint8_t> window_rgb(void) { return gl_read(WIN_W, WIN_H, 3); }

// Largest difference in any one channel over rows y0 up to but not including y1, row 0 first in
// the buffer; 0 means identical. Both buffers must hold the whole window at three bytes a pixel,
// whatever the viewport was.
static int max_diff(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, int y0, int y1)
{
    int m = 0;
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < WIN_W * 3; x++) m = std::max(m, abs(a[(size_t)y * WIN_W * 3 + x] - b[(size_t)y * WIN_W * 3 + x]));
    return m;
}

// One window serves all cases. SetUp clears the lookup hooks and sets the basic GL state; TearDown
// fails a case that leaves a GL error behind.
struct Lumora : ::testing::Test {
    static void SetUpTestSuite()
    {
        // Limits the threads of Mesa's software rasterizer. It is set before the context is
        // created, and the last argument 0 keeps a value already given in the environment.
        setenv("LP_NUM_THREADS", "2", 0);
        lwin = gl_window(WIN_W, WIN_H, "plugin_lumora_gl_test");
        ASSERT_TRUE(lwin != NULL);
        glfwGetFramebufferSize(lwin, &W, &H);
        // Without this the buffer swap that ends each case could wait for the display's refresh.
        glfwSwapInterval(0);
    }
    void SetUp() override
    {
        game_reset();
        // A fatal failure in SetUp makes the test framework skip the case's body, so no case runs
        // without a window.
        ASSERT_TRUE(lwin != NULL);
        lookups.clear();
        hideName.clear();
        fakeSource = NULL;
        glViewport(0, 0, WIN_W, WIN_H);
        glEnable(GL_DEPTH_TEST);
        // Takes a pending error off before the case starts, so that the check in TearDown does not
        // blame this case for it.
        glGetError();
    }
    void TearDown() override
    {
        // GL holds an error until it is read, so this also catches one raised inside the library
        // long before the case's end.
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        glfwSwapBuffers(lwin);
    }
};

// ---- the interface ------------------------------------------------------------------

TEST_F(Lumora, InitLooksUpItsEntryPointsThenPrintsTheShadowAndReadyLines)
{
    LumoraLib l = open_fresh();
    ASSERT_TRUE(l.h);
    EXPECT_EQ(l.version(), LUMORA_ABI_VERSION);
    std::string out;
    EXPECT_EQ(init_quiet(l, &out), 1);
    EXPECT_EQ(out, "[gfx] shadow service ready (depth 2048x2048, dll-owned)\n"
                   "[gfx] phase1 pipeline ready (tonemap+bloom+vignette)\n");
    const char *ORDER[] = {
        "glBlitFramebuffer", "glBindFramebuffer", "glGenFramebuffers", "glFramebufferTexture2D",
        "glCreateShader", "glShaderSource", "glCompileShader", "glGetShaderiv", "glCreateProgram",
        "glAttachShader", "glLinkProgram", "glUseProgram", "glGetUniformLocation", "glUniform1i",
        "glUniform1f", "glUniform2fv", "glActiveTexture",
    };
    // Asserted first because the loop indexes 17 entries. Lookups beyond these are allowed; only
    // the order of the first 17 is fixed.
    ASSERT_GE(lookups.size(), 17u);
    for (int i = 0; i < 17; i++) EXPECT_EQ(lookups[i], ORDER[i]) << i;
}

TEST_F(Lumora, ExportsTheTenEntryPointsAndNothingElse)
{
    std::string cmd = "nm -D --defined-only '" + libPath() + "' 2>/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p != NULL);
    std::set<std::string> names;
    char line[512], name[400];
    // Each nm line holds an address, a type letter and a name; the first two fields are skipped.
    // The width 399 leaves room for the terminator in name.
    while (fgets(line, sizeof line, p))
        if (sscanf(line, "%*s %*s %399s", name) == 1) names.insert(name);
    int rc = pclose(p);
    // Skipped only when nm failed and gave no names at all; a partial listing still goes on to the
    // comparison.
    if (rc != 0 && names.empty()) GTEST_SKIP() << "no nm";
    std::set<std::string> want = { "gfx_version", "gfx_set_quality", "gfx_init", "gfx_apply",
        "gfx_shutdown", "gfx_shadow_init", "gfx_shadow_begin", "gfx_shadow_end", "gfx_shadow_tex",
        "gfx_shadow_mvp" };
    // Comparing whole sets catches an extra exported symbol as well as a missing one.
    EXPECT_EQ(names, want);

    // opened twice by the same name it is one library with one state
    void *a = dlopen(libPath().c_str(), RTLD_NOW | RTLD_LOCAL), *b = dlopen(libPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(a != NULL);
    EXPECT_EQ(a, b);
    EXPECT_EQ(dlsym(a, "gfx_apply"), dlsym(b, "gfx_apply"));
}

TEST_F(Lumora, ItsOwnSizeNeverTouchesTheGamesOfTheSameName)
{
    LumoraLib l = open_fresh();
    ASSERT_TRUE(l.h);
    ASSERT_EQ(init_quiet(l), 1);
    // These differ from the 100 x 80 viewport set next, so a library that wrote its own frame size
    // into the executable's W and H would be noticed.
    W = 1280; H = 720;                      // the game's own globals say something else
    test_card(100, 80);
    l.apply(0.016f);
    EXPECT_EQ(W, 1280);
    EXPECT_EQ(H, 720);
    // Puts the real size back into the globals, which are set from the window only once for the
    // suite.
    glfwGetFramebufferSize(lwin, &W, &H);
}

TEST_F(Lumora, MissingEntryPointOrBrokenShaderFailsInit)
{
    struct {
        // Two rows hide a function, one late in the lookup order and one first in it; both give
        // the same single line. The third source lacks a semicolon and fails to compile; the
        // fourth compiles but calls a function with no body, so it fails at linking. Three lines
        // each time show that the first broken program does not stop the others from being tried.
        const char *hide, *source, *out;
    } CASES[] = {
        { "glUniform2fv", NULL, "[gfx] wglGetProcAddress missing modern GL funcs\n" },
        { "glBlitFramebuffer", NULL, "[gfx] wglGetProcAddress missing modern GL funcs\n" },
        { "", "#version 120\nvoid main() { gl_FragColor = vec4(1.0) }\n",
          "[gfx] shader compile fail\n[gfx] shader compile fail\n[gfx] shader compile fail\n" },
        { "", "#version 120\nvoid helper();\nvoid main() { helper(); gl_FragColor = vec4(1.0); }\n",
          "[gfx] link fail\n[gfx] link fail\n[gfx] link fail\n" },
    };
    for (auto &c : CASES) {
        LumoraLib l = open_fresh();
        ASSERT_TRUE(l.h);
        // Set after the library is opened and before init, which does the lookups.
        hideName = c.hide;
        fakeSource = c.source;
        // Taken before init, so the comparison at the end of the loop shows that a failed init
        // leaves no texture behind.
        std::set<GLuint> before = live_textures();
        std::string out;
        EXPECT_EQ(init_quiet(l, &out), 0) << c.hide;
        EXPECT_EQ(out, c.out) << c.hide;
        hideName.clear();
        fakeSource = NULL;
        // not ready: no shadow service, no post-processing
        EXPECT_EQ(l.shadow_tex(), 0u);
        EXPECT_EQ(l.shadow_init(512), 0);
        test_card(WIN_W, WIN_H);
        std::vector<uint8_t> a = window_rgb();
        // Level 2 would change the picture after a successful init, so an unchanged window here is
        // due to the failed one.
        l.set_quality(2);
        l.apply(0.016f);
        EXPECT_EQ(max_diff(a, window_rgb(), 0, WIN_H), 0) << c.hide;
        EXPECT_EQ(live_textures(), before) << c.hide;
    }
}

// ---- post-processing ----------------------------------------------------------------

TEST_F(Lumora, FrameSizeAndLevelDecideWhetherTheFrameIsProcessed)
{
    // 64 is the smallest side that is processed: 63 in either direction leaves the frame alone.
    // Levels outside 0 to 3 are covered too: 7 processes the frame and -1 does not.
    struct { int level, w, h, processed; } CASES[] = {
        { 0, WIN_W, WIN_H, 0 }, { 1, 64, 64, 1 }, { 1, 63, WIN_H, 0 }, { 2, WIN_W, 63, 0 },
        { 3, 64, 64, 1 },       { 7, WIN_W, WIN_H, 1 }, { -1, WIN_W, WIN_H, 0 },
    };
    for (auto &c : CASES) {
        LumoraLib l = open_fresh();
        ASSERT_TRUE(l.h);
        ASSERT_EQ(init_quiet(l), 1);
        l.set_quality(c.level);
        // Counted after init, so the shadow map is left out and made holds only what the first
        // apply creates.
        std::set<GLuint> before = live_textures();
        int fbBefore = live_framebuffers();
        test_card(c.w, c.h);
        std::vector<uint8_t> a = window_rgb();
        l.apply(0.016f);
        std::vector<uint8_t> b = window_rgb();
        std::set<GLuint> made = minus(live_textures(), before);
        if (c.processed) {
            EXPECT_GT(max_diff(a, b, 0, c.h), 3) << c.level << " " << c.w << "x" << c.h;
            // In the sorted order of sizes_of: a 64 x 64 frame gives two 32 x 32 targets and one
            // of 64 x 64, each with a framebuffer of its own.
            std::vector<std::pair<int, int>> want = { { c.w / 2, c.h / 2 }, { c.w / 2, c.h / 2 }, { c.w, c.h } };
            EXPECT_EQ(sizes_of(made), want);
            EXPECT_EQ(live_framebuffers(), fbBefore + 3);
        } else {
            EXPECT_EQ(max_diff(a, b, 0, WIN_H), 0) << c.level << " " << c.w << "x" << c.h;
            // A frame that is turned down must not allocate anything either.
            EXPECT_TRUE(made.empty());
            EXPECT_EQ(live_framebuffers(), fbBefore);
        }
    }
}

TEST_F(Lumora, ResizeRemakesTheTargetsAtTheNewSizeFirst)
{
    LumoraLib l = open_fresh();
    ASSERT_TRUE(l.h);
    ASSERT_EQ(init_quiet(l), 1);
    l.set_quality(1);
    // Taken after init and before the first apply, so every later difference from it is exactly
    // the set of current targets.
    std::set<GLuint> base = live_textures();
    test_card(WIN_W, WIN_H);
    l.apply(0.016f);
    std::set<GLuint> first = minus(live_textures(), base);
    ASSERT_EQ(first.size(), 3u);

    // a 1281-pixel width gives 640; the same size again keeps the same targets
    struct { int w, h; } SIZES[] = { { 1281, 100 }, { 131, 97 }, { 131, 97 } };
    std::set<GLuint> prev = first;
    int pw = WIN_W, ph = WIN_H;
    for (auto &s : SIZES) {
        test_card(s.w, s.h);
        l.apply(0.016f);
        std::set<GLuint> now = minus(live_textures(), base);
        // Halves are integer divisions, so 131 x 97 gives 65 x 48.
        std::vector<std::pair<int, int>> want = { { s.w / 2, s.h / 2 }, { s.w / 2, s.h / 2 }, { s.w, s.h } };
        EXPECT_EQ(sizes_of(now), want) << s.w << "x" << s.h;
        // Only the repeated 131 x 97 meets this condition; there the names themselves must match,
        // which shows the targets were kept and not made again.
        if (s.w == pw && s.h == ph) { EXPECT_EQ(now, prev); }
        prev = now;
        pw = s.w;
        ph = s.h;
    }
    for (GLuint t : first) EXPECT_FALSE(glIsTexture(t)) << "the first size's textures are deleted";

    // the frame of the new size is processed all over, its corners darkened by the vignette
    test_card(131, 97);
    std::vector<uint8_t> a = window_rgb();
    l.apply(0.016f);
    std::vector<uint8_t> b = window_rgb();
    EXPECT_GT(max_diff(a, b, 0, 97), 3);
    // Rows from 97 up lie outside the viewport, so the test card must still be there unchanged.
    EXPECT_EQ(max_diff(a, b, 97, WIN_H), 0);
}

// Framebuffers with a texture on colour attachment 0: each keeps that texture alive,
// deleted or not.
static int framebuffers_holding_colour(void)
{
    int n = 0;
    for (GLuint f = 1; f < 4096; f++) {
        // Binding a name that is not a framebuffer could create one or raise an error, upsetting
        // the count or the check in TearDown.
        if (!glIsFramebuffer(f)) continue;
        GLint type = GL_NONE;
        glBindFramebuffer(GL_FRAMEBUFFER, f);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        // Adds 1 for a texture attachment only; a renderbuffer or an empty attachment adds 0, so a
        // depth-only framebuffer is not counted.
        n += type == GL_TEXTURE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return n;
}

TEST_F(Lumora, DraggingTheWindowEdgeKeepsOnlyTheCurrentTargets)
{
    // a new size every frame, as while the window's edge is dragged: the targets of
    // the sizes before are not held on to
    LumoraLib l = open_fresh();
    ASSERT_TRUE(l.h);
    ASSERT_EQ(init_quiet(l), 1);
    l.set_quality(2);
    // Counted after init but before any frame, so the three targets are the only expected growth.
    int held = framebuffers_holding_colour();
    for (int i = 0; i < 24; i++) {
        // Sizes run from 200 x 150 down to 154 x 127: all different, so each frame remakes the
        // targets, and all above the 64-pixel limit. Keeping every set would leave 72 framebuffers
        // instead of 3.
        test_card(WIN_W - 2 * i, WIN_H - i);
        l.apply(0.016f);
    }
    EXPECT_EQ(framebuffers_holding_colour(), held + 3);
    glViewport(0, 0, WIN_W, WIN_H);
}

TEST_F(Lumora, LevelThreeCloudsOnlyTheUpperScreenAndDriftsWithTime)
{
    LumoraLib l = open_fresh();
    ASSERT_TRUE(l.h);
    ASSERT_EQ(init_quiet(l), 1);
    // Level 2 serves as the base that haze and clouds are added to. On a flat card sharpening has
    // nothing to act on, and a time step of 0 leaves the clock where it was for both frames.
    l.set_quality(2);
    flat_card(0.45f);
    l.apply(0.0f);
    std::vector<uint8_t> lv2 = window_rgb();
    l.set_quality(3);
    flat_card(0.45f);
    l.apply(0.0f);
    std::vector<uint8_t> lv3 = window_rgb();
    flat_card(0.45f);
    l.apply(300.0f);                        // the clock moves the noise by 2.4 cells
    std::vector<uint8_t> later = window_rgb();
    gl_save_png("plugin_lumora_gl_test_level3.png", lv3, WIN_W, WIN_H, 3, true);

    // below 45 % of the height: only the haze, mix(c, (0.72, 0.76, 0.84), 0.10 exp(-5 v))
    const float HAZE[3] = { 0.72f, 0.76f, 0.84f };
    int hazeOff = 0, cloudy = 0;
    for (int y = 0; y < WIN_H; y++) {
        // v is the height of the row's centre, 0 at the bottom and 1 at the top. The haze weight k
        // falls from about 0.098 in the lowest row to about 0.011 at v = 0.45.
        float v = (y + 0.5f) / WIN_H, k = 0.10f * expf(-5.0f * v);
        for (int x = 0; x < WIN_W; x++)
            for (int i = 0; i < 3; i++) {
                size_t o = ((size_t)y * WIN_W + x) * 3 + i;
                // The same mix the level applies, worked in 0 to 255 from the level 2 pixel. Below
                // the split the worst deviation is kept; above it, channels off by more than 4 are
                // counted as cloud.
                float want = lv2[o] + (HAZE[i] * 255.0f - lv2[o]) * k;
                float off = fabsf(lv3[o] - want);
                if (v < 0.45f) hazeOff = std::max(hazeOff, (int)lroundf(off));
                else if (off > 4) cloudy++;
            }
    }
    EXPECT_LE(hazeOff, 2);
    EXPECT_GT(cloudy, 200) << "no cloud layer above 45 % of the height";
    // 0.45 of 150 rows is 67.5, so split is 66: rows 0 to 65 must stand still and rows from 68 up
    // must move. The two rows at the boundary are left out of both checks.
    int split = (int)(0.45f * WIN_H) - 1;
    EXPECT_LE(max_diff(lv3, later, 0, split), 1) << "the lower screen does not drift";
    EXPECT_GT(max_diff(lv3, later, split + 2, WIN_H), 4) << "the clouds drift with the clock";
}

// What the chain makes of a flat grey v at pixel (x, y), worked out from the grading's
// own numbers: the bright pass and both blurs stored in 8-bit targets, then highlight
// lift and bloom (level 2 up), the filmic curve mixed in at 0.65 and the vignette.
static float q8(float v) { return roundf(fminf(fmaxf(v, 0.0f), 1.0f) * 255.0f) / 255.0f; }

// Gives the unrounded colour for one pixel; callers pass it through q8 before comparing. It holds
// only where the neighbourhood is flat, since blur is reduced to a factor and sharpening is not
// included.
static void graded_flat(int level, float v, int x, int y, float out[3])
{
    // A smooth step from 0.55 to 1.15. A grey of 0.9 gives t near 0.59 and a bright of about 0.57;
    // 0.45 is under the threshold, so t is 0 and there is no bloom.
    float s = q8(v), t = fminf(fmaxf((s - 0.55f) / 0.6f, 0.0f), 1.0f);
    float bright = q8(s * t * t * (3.0f - 2.0f * t));
    // On a flat picture a five-tap blur only multiplies by the sum of its weights, here 0.9998. It
    // is applied twice below, once per blur direction, with rounding after each as the 8-bit
    // targets do.
    const float taps = 0.227f + 2.0f * 0.3162f + 2.0f * 0.0702f;
    float bloom = q8(q8(bright * taps) * taps);
    const float LIFT[3] = { 1.0f, 0.98f, 0.94f };
    // Offset from the window's centre, from -0.5 to 0.5. In a corner the squares add up to almost
    // 0.5, so the vignette takes off about 5 %; at the centre it takes almost nothing.
    float qx = (x + 0.5f) / WIN_W - 0.5f, qy = (y + 0.5f) / WIN_H - 0.5f;
    for (int i = 0; i < 3; i++) {
        float c = s;
        if (level >= 2) c += powf(s, 4.0f) * 0.10f * LIFT[i] + 0.18f * bloom;
        float a = 1.02f * c;
        // For grey 0.45 at level 1, s is 115/255 = 0.451, a starts at 0.46 and the curve gives
        // about 0.589; mixing in 0.65 of the difference gives about 0.54 before the vignette.
        a = a * (2.51f * a + 0.03f) / (a * (2.43f * a + 0.59f) + 0.14f);
        c += (a - c) * 0.65f;
        out[i] = c * (1.0f - 0.1f * (qx * qx + qy * qy));
    }
}

TEST_F(Lumora, FlatGreyIsGradedByTheNumbersOfEachLevel)
{
    struct { int level; float grey; } CASES[] = {
        { 1, 0.45f }, { 1, 0.9f },          // below and above the bright pass's threshold
        { 2, 0.45f }, { 2, 0.9f }, { 2, 0.2f },
    };
    // Two opposite corners, where the vignette is strongest, the centre, where it all but
    // vanishes, and one point between.
    const int SPOTS[][2] = { { 0, 0 }, { WIN_W - 1, WIN_H - 1 }, { WIN_W / 2, WIN_H / 2 }, { WIN_W / 4, 3 * WIN_H / 4 } };
    LumoraLib l = open_fresh();
    ASSERT_TRUE(l.h);
    ASSERT_EQ(init_quiet(l), 1);
    for (auto &c : CASES) {
        // One library serves all rows: a level takes effect at the next apply, without another
        // init.
        l.set_quality(c.level);
        flat_card(c.grey);
        l.apply(0.016f);
        std::vector<uint8_t> px = window_rgb();
        for (auto &sp : SPOTS) {
            float want[3];
            graded_flat(c.level, c.grey, sp[0], sp[1], want);
            const uint8_t *p = &px[((size_t)sp[1] * WIN_W + sp[0]) * 3];
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(p[i], q8(want[i]) * 255.0f, 2.0f)
                    << "level " << c.level << " grey " << c.grey << " at " << sp[0] << "," << sp[1] << " channel " << i;
        }
    }
}

// Dark grey left of the middle, lighter grey right of it, both below the bright pass's
// threshold: from level 2 the two columns at the edge are pushed apart by 0.35 of their
// difference from the mean of their four neighbours, the columns beside them are not.
TEST_F(Lumora, LevelTwoSharpensAnEdgeOnlyAtItsTwoColumns)
{
    // Worked through: the dark edge column has a neighbour mean of (3 x 0.3 + 0.5) / 4 = 0.35 and
    // goes to 0.2825; the light one has a mean of 0.45 and goes to 0.5175. Both stay under 0.55,
    // so no bloom blurs the result and graded_flat can be used for each column.
    const float DARK = 0.3f, LIGHT = 0.5f;
    struct { int x; float level1, level2; } COLUMNS[] = {
        { WIN_W / 2 - 2, DARK,  DARK },
        { WIN_W / 2 - 1, DARK,  DARK + (DARK - (3 * DARK + LIGHT) / 4) * 0.35f },
        { WIN_W / 2,     LIGHT, LIGHT + (LIGHT - (3 * LIGHT + DARK) / 4) * 0.35f },
        { WIN_W / 2 + 1, LIGHT, LIGHT },
    };
    LumoraLib l = open_fresh();
    ASSERT_TRUE(l.h);
    ASSERT_EQ(init_quiet(l), 1);
    for (int level = 1; level <= 2; level++) {
        l.set_quality(level);
        flat_card(LIGHT);
        glEnable(GL_SCISSOR_TEST);
        // Darkens columns 0 to 99, which puts the edge between columns 99 and 100.
        glScissor(0, 0, WIN_W / 2, WIN_H);
        glClearColor(DARK, DARK, DARK, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        l.apply(0.016f);
        std::vector<uint8_t> px = window_rgb();
        const int y = WIN_H / 2;
        for (auto &c : COLUMNS) {
            float want[3];
            graded_flat(level, level == 1 ? c.level1 : c.level2, c.x, y, want);
            EXPECT_NEAR(px[((size_t)y * WIN_W + c.x) * 3], q8(want[0]) * 255.0f, 2.0f)
                << "level " << level << " column " << c.x;
        }
    }
}

TEST_F(Lumora, NothingHappensBeforeInitOrAfterShutdown)
{
    LumoraLib l = open_fresh();
    ASSERT_TRUE(l.h);
    std::set<GLuint> before = live_textures();
    test_card(WIN_W, WIN_H);
    // Also the reference after shutdown, since the same card is drawn again there.
    std::vector<uint8_t> a = window_rgb();
    l.apply(0.016f);
    EXPECT_EQ(max_diff(a, window_rgb(), 0, WIN_H), 0);
    EXPECT_EQ(live_textures(), before);

    ASSERT_EQ(init_quiet(l), 1);
    l.shutdown();
    test_card(WIN_W, WIN_H);
    l.apply(0.016f);
    EXPECT_EQ(max_diff(a, window_rgb(), 0, WIN_H), 0);
    // the shadow service outlives the post-processing
    EXPECT_NE(l.shadow_tex(), 0u);
    float pos[3] = { 0, 0, 0 }, dir[3] = { 0, 1, 0 };
    // The pass is opened to show that the service still works: a framebuffer other than the
    // window's must be bound afterwards.
    l.shadow_begin(pos, dir, 4000.0f, NULL);
    GLint fb = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
    EXPECT_NE(fb, 0);
    l.shadow_end();
    glViewport(0, 0, WIN_W, WIN_H);
}

TEST_F(Lumora, ApplyLeavesDepthTestOnNoProgramAndUnitZero)
{
    LumoraLib l = open_fresh();
    ASSERT_TRUE(l.h);
    ASSERT_EQ(init_quiet(l), 1);
    // Made current before apply, so that the later check for program 0 is not met simply because
    // none was in use.
    GLuint prog = sh_link(DIRECT_VS, DIRECT_FS, "aP", NULL, NULL);
    float proj[16], mv[16];
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Both matrices are set to something other than the identity, so that a library which resets
    // them without restoring them is caught.
    glOrtho(0, 10, 0, 10, -5, 5);
    glGetFloatv(GL_PROJECTION_MATRIX, proj);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    for (int level = 1; level <= 3; level++) {
        l.set_quality(level);
        test_card(WIN_W, WIN_H);
        // Depth test, program and texture unit are each set to the opposite of what is checked
        // after apply, and again for every level.
        glDisable(GL_DEPTH_TEST);
        glUseProgram(prog);
        glActiveTexture(GL_TEXTURE3);
        l.apply(0.016f);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << level;
        GLint v = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &v);
        EXPECT_EQ(v, 0) << level;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &v);
        EXPECT_EQ(v, GL_TEXTURE0) << level;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &v);
        EXPECT_EQ(v, 0) << level;
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        EXPECT_EQ(vp[2], WIN_W);
        EXPECT_EQ(vp[3], WIN_H);
        glGetIntegerv(GL_MATRIX_MODE, &v);
        EXPECT_EQ(v, GL_MODELVIEW);
        float now[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, now);
        for (int i = 0; i < 16; i++) EXPECT_EQ(now[i], mv[i]) << level;
        glGetFloatv(GL_PROJECTION_MATRIX, now);
        for (int i = 0; i < 16; i++) EXPECT_EQ(now[i], proj[i]) << level;
    }
    // The matrix stacks belong to the shared context, so they go back to the identity for the
    // following cases.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// ---- the shadow service -------------------------------------------------------------

// Shadow clip coordinates of world point p under the column-major m.
static void clip_of(const float m[16], const float p[3], float out[4])
{
    // Row r of the matrix times (p, 1): elements 12 to 15 are the translation.
    for (int r = 0; r < 4; r++) out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
}

TEST_F(Lumora, ShadowBoxIsEightKilometresAroundTheFocusFromThreeThousandMetresUp)
{
    LumoraLib l = open_fresh();
    ASSERT_TRUE(l.h);
    ASSERT_EQ(init_quiet(l), 1);
    float SUN[3] = { 0.48666424f, 0.81110704f, 0.32444283f };
    // dir points from the focus towards the light. The two vertical ones are parallel to an up
    // vector of +y, where a plain look-at has a zero cross product and would divide by zero, hence
    // the check for finite values.
    struct { float dir[3]; const char *what; } CASES[] = {
        { { SUN[0], SUN[1], SUN[2] }, "the sun" },
        { { 0, 1, 0 }, "straight down" },
        { { 0, -1, 0 }, "straight up" },
        { { 1, 0, 0 }, "level" },
    };
    float pos[3] = { 1200, 350, -4100 };
    for (auto &c : CASES) {
        float out[16];
        // An element that shadow_begin does not write stays NAN and fails the finite check.
        for (float &x : out) x = NAN;
        l.shadow_begin(pos, c.dir, 4000.0f, out);
        for (int i = 0; i < 16; i++) ASSERT_TRUE(std::isfinite(out[i])) << c.what << " " << i;
        for (int i = 0; i < 16; i++) EXPECT_EQ(out[i], l.shadow_mvp()[i]) << c.what;
        float q[4];
        clip_of(out, pos, q);
        EXPECT_NEAR(q[0], 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(q[1], 0.0f, 1e-4f) << c.what;
        // The focus is 3000 m from the eye, with planes at 1 m and 11000 m: 2 x 2999 / 10999 - 1
        // is about -0.455.
        EXPECT_NEAR(q[2], -1.0f + 2.0f * (3000.0f - 1.0f) / 10999.0f, 1e-4f) << c.what;
        EXPECT_NEAR(q[3], 1.0f, 1e-6f) << c.what;
        // 4000 m across the light's view reaches the edge; 1 m and 11000 m from the eye
        // are the near and far planes
        float side[3] = { out[0], out[4], out[8] };          // first row: the light's side axis / 4000
        float len = sqrtf(side[0] * side[0] + side[1] * side[1] + side[2] * side[2]);
        EXPECT_NEAR(len, 1.0f / 4000.0f, 1e-8f) << c.what;
        float edge[3], nearP[3], farP[3];
        for (int i = 0; i < 3; i++) {
            // Dividing by len gives the unit side axis; 4000 m along it from the focus must land
            // on the edge of the box, x = 1.
            edge[i] = pos[i] + side[i] / len * 4000.0f;
            float eye = pos[i] + 3000.0f * c.dir[i];
            nearP[i] = eye - c.dir[i] * 1.0f;
            farP[i] = eye - c.dir[i] * 11000.0f;
        }
        clip_of(out, edge, q);
        EXPECT_NEAR(q[0], 1.0f, 1e-4f) << c.what;
        clip_of(out, nearP, q);
        EXPECT_NEAR(q[2], -1.0f, 1e-4f) << c.what;
        clip_of(out, farP, q);
        EXPECT_NEAR(q[2], 1.0f, 1e-4f) << c.what;
        l.shadow_end();
    }

    // the sun's matrix is the game's own light matrix (look-at with up +y, the same box)
    float out[16], view[16], eye[3], ortho[16] = { 0 }, game[16];
    l.shadow_begin(pos, SUN, 4000.0f, out);
    l.shadow_end();
    for (int i = 0; i < 3; i++) eye[i] = pos[i] + 3000.0f * SUN[i];
    m_lookAt(view, eye, pos);
    // An orthographic box of half width 4000 with near n = 1 and far f = 11000: the depth scale is
    // -2 / (f - n) and the offset -(f + n) / (f - n).
    ortho[0] = ortho[5] = 1.0f / 4000.0f;
    ortho[10] = -2.0f / 10999.0f;
    ortho[14] = -11001.0f / 10999.0f;
    ortho[15] = 1.0f;
    m_mul(game, ortho, view);
    for (int i = 0; i < 16; i++) EXPECT_NEAR(out[i], game[i], 1e-6f) << i;
    glViewport(0, 0, WIN_W, WIN_H);
}

TEST_F(Lumora, ShadowBeginBindsAndClearsTheTargetEvenWithoutAnOutMatrix)
{
    LumoraLib l = open_fresh();
    ASSERT_TRUE(l.h);
    ASSERT_EQ(init_quiet(l), 1);
    // No shadow_init is called here: init has already made the map.
    GLuint tex = l.shadow_tex();
    ASSERT_NE(tex, 0u);
    GLint v = 0;
    glBindTexture(GL_TEXTURE_2D, tex);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &v);
    EXPECT_EQ(v, 2048);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &v);
    EXPECT_EQ(v, 24);
    // With comparison off and nearest filtering, a shader sampling the map gets single stored
    // depths, neither compared nor blended.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &v);
    EXPECT_EQ(v, GL_NONE);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
    EXPECT_EQ(v, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);

    float pos[3] = { 0, 100, 0 }, dir[3] = { 0.48666424f, 0.81110704f, 0.32444283f };
    for (int pass = 0; pass < 2; pass++) {
        // glClear leaves depth alone while the mask is off, so a shadow_begin that did not switch
        // it on would show the first pass's quad in the second.
        glDepthMask(GL_FALSE);              // the clear must not depend on the caller's mask
        glDisable(GL_DEPTH_TEST);
        l.shadow_begin(pos, dir, 4000.0f, NULL);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &v);
        ASSERT_NE(v, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &v);
        EXPECT_EQ((GLuint)v, tex);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        EXPECT_EQ(vp[2], 2048);
        EXPECT_EQ(vp[3], 2048);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        EXPECT_TRUE(mask);
        float d = 0;
        glReadPixels(1024, 1024, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
        EXPECT_EQ(d, 1.0f) << "pass " << pass;
        // something near the light, so the second pass has to clear it
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glBegin(GL_QUADS);
            glVertex3f(-1, -1, -0.5f); glVertex3f(1, -1, -0.5f); glVertex3f(1, 1, -0.5f); glVertex3f(-1, 1, -0.5f);
        glEnd();
        glReadPixels(1024, 1024, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
        // With both matrices at the identity, z = -0.5 maps to a depth of (-0.5 + 1) / 2 = 0.25,
        // which also shows that drawing reaches the map.
        EXPECT_NEAR(d, 0.25f, 1e-3f);
        l.shadow_end();
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &v);
        EXPECT_EQ(v, 0);
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, WIN_W, WIN_H);
}

TEST_F(Lumora, ShadowServiceIsMadeOnceAndOnlyWhenReady)
{
    // without a successful init there is no service: identity out, nothing bound
    LumoraLib l = open_fresh();
    ASSERT_TRUE(l.h);
    EXPECT_EQ(l.shadow_init(1024), 0);
    EXPECT_EQ(l.shadow_tex(), 0u);
    float out[16];
    // Filled with 7 so that the identity, ones at indices 0, 5, 10 and 15, must really have been
    // written.
    for (float &x : out) x = 7;
    float pos[3] = { 5, 6, 7 }, dir[3] = { 0, 1, 0 };
    // An unusual size, so a viewport changed by a service that is not ready would show.
    glViewport(0, 0, 33, 44);
    l.shadow_begin(pos, dir, 4000.0f, out);
    for (int i = 0; i < 16; i++) EXPECT_EQ(out[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    for (int i = 0; i < 16; i++) EXPECT_EQ(l.shadow_mvp()[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    GLint v = -1, vp[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &v);
    EXPECT_EQ(v, 0);
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 33);
    l.shadow_end();
    // A NULL out matrix must be accepted before init too.
    l.shadow_begin(pos, dir, 4000.0f, NULL);

    // after init: a second creation neither prints nor replaces anything
    ASSERT_EQ(init_quiet(l), 1);
    GLuint tex = l.shadow_tex();
    testing::internal::CaptureStdout();
    // Returns 1 because the service exists, but the requested size is ignored: the texture name
    // stays and the viewport below is still 2048 wide.
    EXPECT_EQ(l.shadow_init(512), 1);
    EXPECT_EQ(l.shadow_init(2048), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(l.shadow_tex(), tex);
    l.shadow_begin(pos, dir, 4000.0f, NULL);
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 2048);
    l.shadow_end();
    glViewport(0, 0, WIN_W, WIN_H);
}
