// render_clouds_gl.cpp -- the cloud layer on screen: the puff texture made once at
// start, and each cloud as two camera-facing textured puffs, faded with distance and
// drawn last before post-processing, in one batch per run of puffs alike. Near puffs
// are big: every fragment is textured, fogged and blended into four samples. A puff
// faces the camera, so its depth, and the fog the fixed pipeline would work out for
// each of its fragments, is the same all over it: the puff carries that fog in its
// colour instead. Where the texture is magnified they read a copy without mipmaps,
// which the rasteriser samples for less and which reads the same texels the same way,
// and fragments whose alpha blends to nothing are dropped.
#include <GL/glew.h>
#include "render/render_gl.h"
#include "app/app_state.h"
#include <math.h>

unsigned texCloud;
static unsigned texCloudNear;               // the same texels without mipmaps, for magnified puffs

// A fragment this transparent leaves its pixel exactly as it was: its alpha stores as 0
// in the eight bits the blend works in, rounded or cut. The puff's corners and thin rim
// are such, about a third of each quad, and the alpha test spares them the blend.
static const float CLOUD_ALPHA_NOTHING = 0.49f / 255.0f;

void build_cloud_tex(void)
{
    static uint8_t px[CLOUD_TEX * CLOUD_TEX * 4];
    cloud_texels(px);
    texCloud = make_texture_mip(CLOUD_TEX, CLOUD_TEX, px);
    texCloudNear = make_texture(CLOUD_TEX, CLOUD_TEX, px);
}

// A puff in colour rgb: the texture's white times rgb (the fog's mix of it).
static void puff_quad(const float c[3], float size, const float rgb[3], float alpha)
{
    float R[3], U[3];
    for (int i = 0; i < 3; i++) { R[i] = size * camRt[i]; U[i] = 0.55f * size * camUp[i]; }
    fx_color(rgb[0], rgb[1], rgb[2], alpha);
    fx_tex(0, 0); fx_vertex(c[0] - R[0] - U[0], c[1] - R[1] - U[1], c[2] - R[2] - U[2]);
    fx_tex(1, 0); fx_vertex(c[0] + R[0] - U[0], c[1] + R[1] - U[1], c[2] + R[2] - U[2]);
    fx_tex(1, 1); fx_vertex(c[0] + R[0] + U[0], c[1] + R[1] + U[1], c[2] + R[2] + U[2]);
    fx_tex(0, 1); fx_vertex(c[0] - R[0] + U[0], c[1] - R[1] + U[1], c[2] - R[2] + U[2]);
}

// One textured puff into the open batch: half-width size, half-height 0.55 size.
void cloud_quad(const float c[3], float size, float alpha)
{
    static const float WHITE[3] = { 1, 1, 1 };
    puff_quad(c, size, WHITE, alpha);
}

// Whether a puff of half-width size at c is magnified on screen with room to spare: its
// 128 texels of height (0.55 size either side) spanning 1.25 times as many pixels (mv:
// the view, focalPx: pixels per unit at depth 1). A billboard faces the camera, so its
// scale on screen is the same all over, and a magnified texture reads its first level
// alone, mipmaps or not.
static int puff_magnified(const float c[3], float size, const float mv[16], float focalPx)
{
    float depth = -(mv[2] * c[0] + mv[6] * c[1] + mv[10] * c[2] + mv[14]);
    return depth > 0.0f && 1.1f * size * focalPx >= 1.25f * CLOUD_TEX * depth;
}

// One puff into the batch, the batch drawn first when the puff needs the other texture.
static void cloud_puff(const float c[3], float size, float alpha, const float mv[16], float focalPx,
                       const FxFog *fog, unsigned *bound)
{
    unsigned tex = !renderPlain && texCloudNear && puff_magnified(c, size, mv, focalPx) ? texCloudNear : texCloud;
    if (tex != *bound) {
        fx_end();
        glBindTexture(GL_TEXTURE_2D, tex);
        *bound = tex;
        fx_begin(GL_QUADS, FX_TEX);
    }
    static const float WHITE[3] = { 1, 1, 1 };
    float rgb[3];
    fx_fogged(fog, c, WHITE, rgb);
    puff_quad(c, size, rgb, alpha);
}

// The main puff and a smaller one up and to the right of it, in the fog.
void draw_clouds(void)
{
    if (!setClouds) return;
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texCloud);
    unsigned bound = texCloud;
    glDisable(GL_LIGHTING);
    if (!renderPlain) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, CLOUD_ALPHA_NOTHING);
    }
    FxFog fog;
    fx_fog_begin(&fog);
    float mv[16], proj[16];
    int vp[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glGetFloatv(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, vp);
    float focalPx = 0.5f * proj[5] * (float)vp[3];
    fx_begin(GL_QUADS, FX_TEX);
    for (int i = 0; i < NUM_CLOUDS; i++) {
        const Cloud *c = &clouds[i];
        float fade = cloud_fade(dist3(c->pos, camPos));
        if (fade <= 0.0f) continue;
        float p2[3];
        for (int k = 0; k < 3; k++) p2[k] = c->pos[k] + 0.1f * c->size * camRt[k] + 0.12f * c->size * camUp[k];
        cloud_puff(c->pos, c->size, c->opacity * fade, mv, focalPx, &fog, &bound);
        cloud_puff(p2, 0.62f * c->size, 0.85f * c->opacity * fade, mv, focalPx, &fog, &bound);
    }
    fx_end();
    glDisable(GL_ALPHA_TEST);
    fx_fog_end(&fog);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
    glColor4f(1, 1, 1, 1);
}
