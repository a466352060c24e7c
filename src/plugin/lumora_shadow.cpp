// lumora_shadow.cpp -- the sun's shadow map the plug-in lends the game: a square depth
// target it owns, and the light's look-at and orthographic box around the game's focus
// point. The game draws the casters with its own program; this side only builds the
// matrix and binds and clears the target.
#include "plugin/lumora_gl.h"
#include "platform/vecmath.h"
#include <math.h>
#include <stdio.h>
#include <string.h>

static GLuint shFBO2;                   // the shadow target; 0 while the service does not exist
static GLuint shDepth2;                 // its depth texture, shSize x shSize
static int    shSize;                   // texels per edge
static const float IDENT[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
static float  shMVP2[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }; // world to shadow clip

// The depth texture (24-bit, nearest, clamped, read as plain depth) and its framebuffer
// without colour; once only.
int shadow_create(int size)
{
    if (shFBO2) return 1;
    glGenTextures(1, &shDepth2);
    glBindTexture(GL_TEXTURE_2D, shDepth2);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, NULL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    xGenFB(1, &shFBO2);
    xBindFB(GL_FRAMEBUFFER, shFBO2);
    xFBTex(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shDepth2, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    xBindFB(GL_FRAMEBUFFER, 0);
    memcpy(shMVP2, IDENT, sizeof shMVP2);
    shSize = size;
    printf("[gfx] shadow service ready (depth %dx%d, dll-owned)\n", size, size);
    fflush(stdout);
    return 1;
}

int gfx_shadow_init(int size)
{
    if (ready && !shFBO2) return shadow_create(size);
    return shFBO2 != 0;
}

// Scales v to unit length unless it is shorter than 1e-6 (then it stays as it is, which
// the look-at allows); its length before.
static float normalise3(float v[3])
{
    float l = sqrtf(dot3(v, v));
    if (l >= 1e-6f) for (int i = 0; i < 3; i++) v[i] /= l;
    return l;
}

// The light 3000 m from pos towards the sun (dir), looking at pos, with an orthographic
// box of +-halfSize and depths 1..11000 m; then the target bound and cleared.
void gfx_shadow_begin(float pos[3], float dir[3], float halfSize, float out[16])
{
    if (!shFBO2) {
        if (out) memcpy(out, IDENT, sizeof IDENT);
        return;
    }
    float e[3], f[3], s[3], u[3];
    static const float Y[3] = { 0, 1, 0 }, X[3] = { 1, 0, 0 };
    for (int i = 0; i < 3; i++) e[i] = pos[i] + 3000.0f * dir[i];
    for (int i = 0; i < 3; i++) f[i] = pos[i] - e[i];
    normalise3(f);
    cross3(s, f, Y);
    if (normalise3(s) < 1e-6f) {                    // light straight up or down
        cross3(s, f, X);
        normalise3(s);
    }
    cross3(u, s, f);

    // column-major: element (row r, column c) at [4c + r]
    float V[16] = { 0 };
    for (int c = 0; c < 3; c++) {
        V[4 * c + 0] = s[c];
        V[4 * c + 1] = u[c];
        V[4 * c + 2] = -f[c];
    }
    V[12] = -dot3(s, e);
    V[13] = -dot3(u, e);
    V[14] = dot3(f, e);
    V[15] = 1.0f;
    const float px = 1.0f / halfSize, pz = -2.0f / 10999.0f, tz = -11001.0f / 10999.0f;
    for (int c = 0; c < 4; c++) {                   // P x V with P diagonal plus z translation
        shMVP2[4 * c + 0] = px * V[4 * c + 0];
        shMVP2[4 * c + 1] = px * V[4 * c + 1];
        shMVP2[4 * c + 2] = pz * V[4 * c + 2] + tz * V[4 * c + 3];
        shMVP2[4 * c + 3] = V[4 * c + 3];
    }
    if (out) memcpy(out, shMVP2, sizeof shMVP2);

    xBindFB(GL_FRAMEBUFFER, shFBO2);
    glViewport(0, 0, shSize, shSize);
    glDepthMask(GL_TRUE);                           // before the clear, which it gates
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
}

void gfx_shadow_end(void)
{
    if (shFBO2) xBindFB(GL_FRAMEBUFFER, 0);
}

unsigned int gfx_shadow_tex(void) { return shDepth2; }
float *gfx_shadow_mvp(void) { return shMVP2; }
