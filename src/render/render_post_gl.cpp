// render_post_gl.cpp -- the off-screen targets (shadow map, scene copy, bloom), the
// full-screen strip, the resize path and the built-in post pass. The bloom is made at
// half size in 8-bit targets: a bright pass over 2 x 2 pixels each, then its box across
// and down in three filtered reads each; the picture's pass reads it once. At 1280 x
// 720 that is about a tenth of the reads and writes of a full-size bloom.
#include <GL/glew.h>
#include "render/render_gl.h"
#include "app/app_state.h"
#include "render/render_height.h"

unsigned shFBO, shTex;
unsigned shCastTex, shAllTex;
unsigned scFBO, scTex;
unsigned blFBO[2], blTex[2];
int blW, blH;
unsigned postVAO, postVBO;

// Storage of the scene copy and the two half-size bloom targets for the current W x H.
static void size_targets(void)
{
    int w = W > 0 ? W : 1, h = H > 0 ? H : 1;
    blW = (w + 1) / 2;
    blH = (h + 1) / 2;
    glBindTexture(GL_TEXTURE_2D, scTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, NULL);
    for (int i = 0; i < 2; i++) {
        glBindTexture(GL_TEXTURE_2D, blTex[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, blW, blH, 0, GL_RGBA, GL_UNSIGNED_BYTE, NULL);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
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
    size_targets();
    glGenFramebuffers(1, &scFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, scFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scTex, 0);
    glGenFramebuffers(2, blFBO);
    for (int i = 0; i < 2; i++) {
        glBindFramebuffer(GL_FRAMEBUFFER, blFBO[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, blTex[i], 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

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

// The bloom at half size into blTex[0]: the bright pass, the box across into blTex[1]
// and back down into blTex[0]. Without its programs the bloom is black, not stale.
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
    glUseProgram(pBloom);
    glUniform1i(bU_Tex, 0);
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
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scFBO);
    glBlitFramebuffer(0, 0, W, H, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_NEAREST);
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
    glUseProgram(pPost);
    glUniform1i(qU_Tex, 0);
    glUniform1i(qU_Bloom, 1);
    glUniform2f(qU_Res, (float)W, (float)H);
    glUniform2f(qU_Half, (float)blW, (float)blH);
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
