// render_clouds_gl.cpp -- the cloud layer on screen: the puff texture made once at
// start, and each cloud as two camera-facing textured puffs, faded with distance and
// drawn last before post-processing, all in one batch.
#include <GL/glew.h>
#include "render/render_gl.h"
#include <math.h>

unsigned texCloud;

void build_cloud_tex(void)
{
    static uint8_t px[CLOUD_TEX * CLOUD_TEX * 4];
    cloud_texels(px);
    texCloud = make_texture_mip(CLOUD_TEX, CLOUD_TEX, px);
}

// One textured puff into the open batch: half-width size, half-height 0.55 size.
void cloud_quad(const float c[3], float size, float alpha)
{
    float R[3], U[3];
    for (int i = 0; i < 3; i++) { R[i] = size * camRt[i]; U[i] = 0.55f * size * camUp[i]; }
    fx_color(1, 1, 1, alpha);
    fx_tex(0, 0); fx_vertex(c[0] - R[0] - U[0], c[1] - R[1] - U[1], c[2] - R[2] - U[2]);
    fx_tex(1, 0); fx_vertex(c[0] + R[0] - U[0], c[1] + R[1] - U[1], c[2] + R[2] - U[2]);
    fx_tex(1, 1); fx_vertex(c[0] + R[0] + U[0], c[1] + R[1] + U[1], c[2] + R[2] + U[2]);
    fx_tex(0, 1); fx_vertex(c[0] - R[0] + U[0], c[1] - R[1] + U[1], c[2] - R[2] + U[2]);
}

// The main puff and a smaller one up and to the right of it; fog stays on.
void draw_clouds(void)
{
    if (!setClouds) return;
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texCloud);
    glDisable(GL_LIGHTING);
    fx_begin(GL_QUADS, FX_TEX);
    for (int i = 0; i < NUM_CLOUDS; i++) {
        const Cloud *c = &clouds[i];
        float fade = cloud_fade(dist3(c->pos, camPos));
        if (fade <= 0.0f) continue;
        float p2[3];
        for (int k = 0; k < 3; k++) p2[k] = c->pos[k] + 0.1f * c->size * camRt[k] + 0.12f * c->size * camUp[k];
        cloud_quad(c->pos, c->size, c->opacity * fade);
        cloud_quad(p2, 0.62f * c->size, 0.85f * c->opacity * fade);
    }
    fx_end();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
    glColor4f(1, 1, 1, 1);
}
