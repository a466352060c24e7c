// render_post_gl.cpp -- the off-screen targets (shadow map, scene copy, bloom), the
// full-screen strip, the resize path and the built-in post pass. The scene is drawn
// into the window and copied out of it for the post pass, or, with a profile's scene
// size (gfxScenePct), straight into the off-screen target at that size, which the
// post pass reads and scales up to the window (no copy). The bloom is made at half
// the scene's size in 8-bit targets: a bright pass over 2 x 2 pixels each, then its
// box across and down in three filtered reads each; the picture's pass reads it once.
// At 1280 x 720 that is about a tenth of the reads and writes of a full-size bloom.
// The light post pass makes it at a quarter of the scene's sides (4 x 4 pixels a
// texel): a box of five texels there is twenty pixels of the scene.
#include <GL/glew.h>
#include "render/render_gl.h"
#include "render/render.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include <stdio.h>

unsigned shFBO, shTex;
unsigned shCastTex, shAllTex;
unsigned scFBO, scTex;
unsigned soFBO, soDepth;
int sceneOff, sceneW, sceneH;
unsigned blFBO[2], blTex[2];
int blW, blH;
unsigned postVAO, postVBO;
static int sizedW, sizedH, sizedPct = -1;   // the window and scene size the targets were made for
static int sizedQuarter = -1;               // and whether the bloom was a quarter of the scene's sides
static int soComplete;                      // soFBO draws at that size
int blQuarter;                              // the bloom targets are a quarter of the scene's sides

// The light post pass's bloom works at a quarter of the scene's sides (its bright
// pass reads 4 x 4 pixels a texel), when its program is there.
static int quarter_wanted(void)
{
    return gfxScenePct > 0 && gfxPostLite && pPostLite && pBloomQuarter;
}

// The scene target's side for a window side of n pixels at pct % (0: the window's).
static int scene_side(int n, int pct)
{
    int s = pct > 0 && pct < 100 ? n * pct / 100 : n;
    return s > 0 ? s : 1;
}

// Storage of the scene target and the two bloom targets for the current W x H at pct %
// of its sides (0: the window's size, copied from the window); the bloom's at half the
// scene's sides, or a quarter, rounded up.
static void size_at(int pct, int quarter)
{
    int w = scene_side(W, pct), h = scene_side(H, pct);
    blQuarter = quarter;
    blW = quarter ? (w + 3) / 4 : (w + 1) / 2;
    blH = quarter ? (h + 3) / 4 : (h + 1) / 2;
    glBindTexture(GL_TEXTURE_2D, scTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, NULL);
    for (int i = 0; i < 2; i++) {
        glBindTexture(GL_TEXTURE_2D, blTex[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, blW, blH, 0, GL_RGBA, GL_UNSIGNED_BYTE, NULL);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    soComplete = 0;
    if (pct > 0 && soDepth && soFBO) {
        glBindRenderbuffer(GL_RENDERBUFFER, soDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, soFBO);
        soComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// The targets for the current W x H and the profile's scene size; a scene target the
// driver cannot draw into leaves the scene in the window, with a copy of its size.
static void size_targets(void)
{
    size_at(gfxScenePct, quarter_wanted());
    int refused = gfxScenePct > 0 && !soComplete;
    if (refused) size_at(0, 0);
    if (refused && !gfxSceneInWindow) printf("[picture] the scene target was refused: the scene is drawn in the window\n");
    gfxSceneInWindow = refused;
    sizedW = W;
    sizedH = H;
    sizedPct = gfxScenePct;
    sizedQuarter = quarter_wanted();
}

// Filter and edge clamping for the texture bound to unit 0's 2-D target.
static void tex_clamped(GLint filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void targets_init(void)
{
    glGenTextures(1, &shTex);
    glBindTexture(GL_TEXTURE_2D, shTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_SIZE, SHADOW_SIZE, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, NULL);
    tex_clamped(GL_NEAREST);
    glGenFramebuffers(1, &shFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, shFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shTex, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glClear(GL_DEPTH_BUFFER_BIT);           // empty until the first shadow pass: no shadow

    // where the map may hold a caster (the shadow pass fills it), and the same with
    // every cell marked, for a map whose casters are not known
    static unsigned char none[SHADOW_CELLS * SHADOW_CELLS], all = 255;
    glGenTextures(1, &shCastTex);
    glBindTexture(GL_TEXTURE_2D, shCastTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, SHADOW_CELLS, SHADOW_CELLS, 0, GL_RED, GL_UNSIGNED_BYTE, none);
    tex_clamped(GL_NEAREST);
    glGenTextures(1, &shAllTex);
    glBindTexture(GL_TEXTURE_2D, shAllTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &all);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    tex_clamped(GL_NEAREST);

    // every copy clamps at the edges: wrapping would pull the bottom rows of the
    // picture into the top ones (sharpen, bloom); the bloom's box reads between texels,
    // so its targets filter
    glGenTextures(1, &scTex);
    glBindTexture(GL_TEXTURE_2D, scTex);
    tex_clamped(GL_LINEAR);
    glGenTextures(2, blTex);
    for (int i = 0; i < 2; i++) {
        glBindTexture(GL_TEXTURE_2D, blTex[i]);
        tex_clamped(GL_LINEAR);
    }
    glGenFramebuffers(1, &scFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, scFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scTex, 0);
    glGenRenderbuffers(1, &soDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, soDepth);   // a renderbuffer is made by its first binding
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &soFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, soFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, soDepth);
    glGenFramebuffers(2, blFBO);
    for (int i = 0; i < 2; i++) {
        glBindFramebuffer(GL_FRAMEBUFFER, blFBO[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, blTex[i], 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    size_targets();                         // storage, and whether soFBO draws at its size

    static const float QUAD[8] = { -1, -1, 1, -1, -1, 1, 1, 1 };
    gl_static_xy(QUAD, sizeof QUAD, &postVAO, &postVBO);
}

// The framebuffer callback's GL half: the scene copy (and the bloom targets) follow the
// window, so the next post pass covers all of it.
void gl_resized(void)
{
    if (scTex) size_targets();
    glViewport(0, 0, W, H);
}

// Where this frame's scene goes, before its first clear: the off-screen target at the
// profile's size when one is set and the post pass is there to bring it to the window,
// else the window; the viewport covers it. The targets follow a new scene size.
void scene_target_begin(void)
{
    if (scTex && (sizedW != W || sizedH != H || sizedPct != gfxScenePct || sizedQuarter != quarter_wanted()))
        size_targets();
    sceneOff = gfxScenePct > 0 && soComplete && pPost && pBloom && pBox;
    sceneW = sceneOff ? scene_side(W, gfxScenePct) : W;
    sceneH = sceneOff ? scene_side(H, gfxScenePct) : H;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneOff ? soFBO : 0);
    glViewport(0, 0, sceneW, sceneH);
}

// The bloom into blTex[0]: the bright pass (of 2 x 2 pixels a texel, or of 4 x 4 into
// the quarter-size targets), the box across into blTex[1] and back down into blTex[0].
// Without its programs the bloom is black, not stale.
static void bloom_half(void)
{
    glViewport(0, 0, blW, blH);
    glBindFramebuffer(GL_FRAMEBUFFER, blFBO[0]);
    if (!pBloom || !pBox) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(g_fogColor[0], g_fogColor[1], g_fogColor[2], 1.0f);
        return;
    }
    glUseProgram(blQuarter ? pBloomQuarter : pBloom);
    glUniform1i(blQuarter ? bqU_Tex : bU_Tex, 0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glUseProgram(pBox);
    glUniform1i(xU_Tex, 0);
    for (int pass = 0; pass < 2; pass++) {  // across into [1], then down into [0]
        glBindFramebuffer(GL_FRAMEBUFFER, blFBO[1 - pass]);
        glBindTexture(GL_TEXTURE_2D, blTex[pass]);
        glUniform2f(xU_Dir, pass ? 0.0f : 1.0f / (float)blW, pass ? 1.0f / (float)blH : 0.0f);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
}

void post_pass(void)
{
    if (!scFBO || !pPost) return;
    if (!sceneOff) {                            // the window's picture into the scene copy
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scFBO);
        glBlitFramebuffer(0, 0, W, H, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scTex);
    glBindVertexArray(postVAO);
    bloom_half();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, W, H);
    glBindTexture(GL_TEXTURE_2D, scTex);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, blTex[0]);
    glActiveTexture(GL_TEXTURE0);
    int sw = sceneOff ? sceneW : W, sh = sceneOff ? sceneH : H;
    if (sceneOff && gfxPostLite && pPostLite) {
        glUseProgram(pPostLite);
        glUniform1i(lU_Tex, 0);
        glUniform1i(lU_Bloom, 1);
        // the bloom's texels cover 4 (or 2) pixels a side, rounded up past the scene's
        // last ones: the scene's sides in texture units of the bloom
        float k = blQuarter ? 4.0f : 2.0f;
        glUniform2f(lU_Bs, (float)sw / (k * (float)blW), (float)sh / (k * (float)blH));
    } else {
        // the scene's own pixels for its reads; the bloom where the window's pixel
        // falls on it, its size seen from the window
        glUseProgram(pPost);
        glUniform1i(qU_Tex, 0);
        glUniform1i(qU_Bloom, 1);
        glUniform2f(qU_Res, (float)sw, (float)sh);
        glUniform2f(qU_Half, (float)blW * (float)W / (float)sw, (float)blH * (float)H / (float)sh);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_FOG);
}
