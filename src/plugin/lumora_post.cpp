// lumora_post.cpp -- the plug-in's post-processing of the finished frame: a bright pass
// and a two-pass Gaussian bloom at half resolution, then one composite that sharpens,
// lifts highlights, adds the bloom, tone-maps, darkens the corners and, at the top
// level, lays a drifting cloud layer and a haze over the picture.
#include "plugin/lumora_gl.h"
#include "shaders_embed.h"
#include "platform/platform_glproc.h"
#include <stdio.h>
#include <string.h>

int quality = 2;
int ready;
static int   W, H;                      // size of the current targets; 0 until the first apply
static float accT;                      // s summed over every apply, the clouds' clock
static GLuint texScene, fboScene;       // full-size copy of the frame
static GLuint texA, fboA;               // half size: bright pass, then the finished bloom
static GLuint texB, fboB;               // half size: the horizontal blur
static GLuint pBright, pBlur, pComp;
static GLint  uScene, uBloom, uVig, uTime, uQc, uResC;      // in pComp
static GLint  uTexB, uDir;                                  // in pBlur
static GLint  uBrScene;                                     // in pBright

// pComp again for levels 1 and 2 alone (0 where it did not build: pComp serves), with
// their own uniform locations; level 3 and above use pComp itself
struct CompLevel { GLuint prog; GLint scene, bloom, vig, time, q, res; };
static CompLevel compLevel[3];

PFNGLBLITFRAMEBUFFERPROC      xBlit;
PFNGLBINDFRAMEBUFFERPROC      xBindFB;
PFNGLGENFRAMEBUFFERSPROC      xGenFB;
PFNGLFRAMEBUFFERTEXTURE2DPROC xFBTex;
PFNGLCREATESHADERPROC         xCSH;
PFNGLSHADERSOURCEPROC         xSSH;
PFNGLCOMPILESHADERPROC        xCOMP;
PFNGLGETSHADERIVPROC          xGSIV;
PFNGLCREATEPROGRAMPROC        xCPR;
PFNGLATTACHSHADERPROC         xATT;
PFNGLLINKPROGRAMPROC          xLINK;
PFNGLUSEPROGRAMPROC           xUSE;
PFNGLGETUNIFORMLOCATIONPROC   xULOC;
PFNGLUNIFORM1IPROC            xU1I;
PFNGLUNIFORM1FPROC            xU1F;
PFNGLUNIFORM2FVPROC           xU2FV;
PFNGLACTIVETEXTUREPROC        xACT;
PFNGLGETPROGRAMIVPROC         xGPIV;

// The entry points in the order they are looked up; the last one reads a program's
// link status, which the shader query cannot.
struct GlEntry { const char *name; void **slot; };
static const GlEntry GL_ENTRIES[] = {
    // name                       slot
    { "glBlitFramebuffer",        (void **)&xBlit   },
    { "glBindFramebuffer",        (void **)&xBindFB },
    { "glGenFramebuffers",        (void **)&xGenFB  },
    { "glFramebufferTexture2D",   (void **)&xFBTex  },
    { "glCreateShader",           (void **)&xCSH    },
    { "glShaderSource",           (void **)&xSSH    },
    { "glCompileShader",          (void **)&xCOMP   },
    { "glGetShaderiv",            (void **)&xGSIV   },
    { "glCreateProgram",          (void **)&xCPR    },
    { "glAttachShader",           (void **)&xATT    },
    { "glLinkProgram",            (void **)&xLINK   },
    { "glUseProgram",             (void **)&xUSE    },
    { "glGetUniformLocation",     (void **)&xULOC   },
    { "glUniform1i",              (void **)&xU1I    },
    { "glUniform1f",              (void **)&xU1F    },
    { "glUniform2fv",             (void **)&xU2FV   },
    { "glActiveTexture",          (void **)&xACT    },
    { "glGetProgramiv",           (void **)&xGPIV   },
};
static_assert(sizeof GL_ENTRIES / sizeof GL_ENTRIES[0] == 18, "seventeen entry points and the link query");

static void say_gfx(const char *line)
{
    printf("[gfx] %s\n", line);
    fflush(stdout);
}

int  gfx_version(void) { return LUMORA_ABI_VERSION; }
void gfx_set_quality(int level) { quality = level; }
void gfx_shutdown(void) { ready = 0; }

// A program of one fragment shader over the fixed-function vertex stage; 0 when the
// source does not compile or the program does not link.
static GLuint mkprog(const char *src)
{
    GLuint sh = xCSH(GL_FRAGMENT_SHADER);
    GLint ok = 0;
    xSSH(sh, 1, &src, NULL);
    xCOMP(sh);
    xGSIV(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) { say_gfx("shader compile fail"); return 0; }
    GLuint p = xCPR();
    xATT(p, sh);
    xLINK(p);
    ok = 0;
    xGPIV(p, GL_LINK_STATUS, &ok);
    if (!ok) { say_gfx("link fail"); return 0; }
    return p;
}

// An RGBA8 target of w x h, linear, clamped, as colour attachment 0 of a new framebuffer.
static void mktx(GLuint *tex, GLuint *fbo, int w, int h)
{
    glGenTextures(1, tex);
    glBindTexture(GL_TEXTURE_2D, *tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, NULL);
    xGenFB(1, fbo);
    xBindFB(GL_FRAMEBUFFER, *fbo);
    xFBTex(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *tex, 0);
    xBindFB(GL_FRAMEBUFFER, 0);
}

// Clip space covered once, texture coordinates 0..1 on unit 0.
static void quad(void)
{
    glBegin(GL_QUADS);
        glTexCoord2f(0, 0); glVertex2f(-1, -1);
        glTexCoord2f(1, 0); glVertex2f(1, -1);
        glTexCoord2f(1, 1); glVertex2f(1, 1);
        glTexCoord2f(0, 1); glVertex2f(-1, 1);
    glEnd();
}

// The composite's source with LUMORA_LEVEL defined as level just after its version line.
static const char *comp_source(int level, char *out, size_t cap)
{
    const char *v = strstr(GLSL_lumora_comp_fs, "#version");
    const char *eol = v ? strchr(v, '\n') : NULL;
    if (!eol) return NULL;
    int head = (int)(eol + 1 - GLSL_lumora_comp_fs);
    int n = snprintf(out, cap, "%.*s#define LUMORA_LEVEL %d\n%s", head, GLSL_lumora_comp_fs, level, eol + 1);
    return n > 0 && (size_t)n < cap ? out : NULL;
}

// The composite's uniforms in program p.
static CompLevel comp_level(GLuint p)
{
    CompLevel c = { p, xULOC(p, "uScene"), xULOC(p, "uBloom"), xULOC(p, "uVig"), xULOC(p, "uTime"),
                    xULOC(p, "uQ"), xULOC(p, "uRes") };
    return c;
}

int gfx_init(void)
{
    int missing = 0;
    for (const GlEntry &e : GL_ENTRIES) {
        *e.slot = sys_gl_proc(e.name);
        if (!*e.slot) missing = 1;
    }
    if (missing) { say_gfx("wglGetProcAddress missing modern GL funcs"); return 0; }

    pBright = mkprog(GLSL_lumora_bright_fs);
    pBlur = mkprog(GLSL_lumora_blur_fs);
    pComp = mkprog(GLSL_lumora_comp_fs);
    if (!pBright || !pBlur || !pComp) return 0;

    uScene = xULOC(pComp, "uScene");
    uBloom = xULOC(pComp, "uBloom");
    uVig = xULOC(pComp, "uVig");
    uTime = xULOC(pComp, "uTime");
    uQc = xULOC(pComp, "uQ");
    uResC = xULOC(pComp, "uRes");
    uTexB = xULOC(pBlur, "uTex");
    uDir = xULOC(pBlur, "uDir");
    uBrScene = xULOC(pBright, "uScene");
    static char src[8192];
    for (int level = 1; level <= 2; level++) {
        const char *text = comp_source(level, src, sizeof src);
        GLuint p = text ? mkprog(text) : 0;
        compLevel[level] = p ? comp_level(p) : CompLevel{ 0, -1, -1, -1, -1, -1, -1 };
    }
    ready = 1;
    shadow_create(2048);
    say_gfx("phase1 pipeline ready (tonemap+bloom+vignette)");
    return 1;
}

// A target's texture taken off its framebuffer and deleted. Still attached, it would
// live on behind the framebuffer, which is never deleted.
static void drop_target(GLuint *tex, GLuint fbo)
{
    xBindFB(GL_FRAMEBUFFER, fbo);
    xFBTex(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glDeleteTextures(1, tex);
}

// The targets for a w x h frame: the old textures go, new ones come with new
// framebuffers (the old, now empty framebuffers are left). Dragging the window's edge
// gives a new size nearly every frame.
static void make_targets(int w, int h)
{
    if (texScene) {
        drop_target(&texScene, fboScene);
        drop_target(&texA, fboA);
        drop_target(&texB, fboB);
        xBindFB(GL_FRAMEBUFFER, 0);
    }
    W = w;
    H = h;
    mktx(&texScene, &fboScene, W, H);
    mktx(&texA, &fboA, W / 2, H / 2);
    mktx(&texB, &fboB, W / 2, H / 2);
}

// Once per frame after the HUD: the finished frame goes through the chain and comes
// back over the whole window. Frames of 63 pixels or less pass untouched.
void gfx_apply(float dt)
{
    if (!ready || quality <= 0) return;
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    if (vp[2] <= 63 || vp[3] <= 63) return;
    if (vp[2] != W || vp[3] != H) make_targets(vp[2], vp[3]);

    glDisable(GL_DEPTH_TEST);
    xBindFB(GL_READ_FRAMEBUFFER, 0);
    xBindFB(GL_DRAW_FRAMEBUFFER, fboScene);
    xBlit(0, 0, W, H, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_NEAREST);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    xBindFB(GL_FRAMEBUFFER, fboA);                  // bright pass
    glViewport(0, 0, W / 2, H / 2);
    xUSE(pBright);
    xACT(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texScene);
    xU1I(uBrScene, 0);
    quad();

    float dir[2] = { 2.0f / W, 0.0f };              // one texel of the half-size target
    xBindFB(GL_FRAMEBUFFER, fboB);                  // horizontal blur
    xUSE(pBlur);
    glBindTexture(GL_TEXTURE_2D, texA);
    xU1I(uTexB, 0);
    xU2FV(uDir, 1, dir);
    quad();
    dir[0] = 0.0f;
    dir[1] = 2.0f / H;
    xBindFB(GL_FRAMEBUFFER, fboA);                  // vertical blur
    glBindTexture(GL_TEXTURE_2D, texB);
    xU2FV(uDir, 1, dir);
    quad();

    xBindFB(GL_FRAMEBUFFER, 0);                     // composite over the whole frame
    glViewport(0, 0, W, H);
    CompLevel c = { pComp, uScene, uBloom, uVig, uTime, uQc, uResC };
    if (quality <= 2 && compLevel[quality].prog) c = compLevel[quality];
    xUSE(c.prog);
    glBindTexture(GL_TEXTURE_2D, texScene);
    xACT(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texA);
    float res[2] = { (float)W, (float)H };
    xU1I(c.scene, 0);
    xU1I(c.bloom, 1);
    xU1F(c.vig, 0.1f);
    xU1I(c.q, quality);
    xU2FV(c.res, 1, res);
    accT += dt;
    xU1F(c.time, accT);
    quad();

    xACT(GL_TEXTURE0);
    xUSE(0);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
}
