// render_shadow_gl.cpp -- what the shadow pass keeps about its casters, so that the
// work it saves leaves the picture as it is: the cells of the map each caster may
// touch (terrain and sea filter the map only there), the casters whose shadow can
// fall on nothing in view (left out), and the part of the built-in map the last
// pass wrote (the only part the next one has to clear).
#include <GL/glew.h>
#include "render/render_gl.h"
#include "render/render_height.h"
#include <math.h>
#include <string.h>

#define MAX_CAST_RECTS (2 * MAX_AI + 2)   // every aircraft the pass can draw

static unsigned char castCells[SHADOW_CELLS][SHADOW_CELLS]; // 255: a caster may touch it
static short    castRect[MAX_CAST_RECTS][4], dirtyRect[MAX_CAST_RECTS][4]; // cells x0, y0, x1, y1
static int      castRects, dirtyRects;      // this pass's; the built-in map's last pass
static int      castAll;                    // a caster of unknown reach: every cell counts
static int      dirtyAll = 1;               // the built-in map may hold depths anywhere
static unsigned castMap;                    // the map the cells describe; 0: none yet
static float    groundLow;                  // lowest receiver in view this pass
static float    castMargin;                 // this pass's CAST_REACH on its map

// A tap reaches 0.0009 from the receiver's own place in the map, and reads the texel
// nearest to it, half a texel away at most (a whole one is allowed): on the plug-in's
// map, of 512 texels or more, CAST_MARGIN.
#define CAST_REACH(texels) (0.0009f + 1.0f / (float)(texels))
#define CAST_MARGIN CAST_REACH(512)

static int light_affine(const float *m)
{
    return m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
}

// metres of the ground per unit of map coordinate along the map's x and y
static float map_metres(const float *m, int axis)
{
    float s = 0.5f * sqrtf(m[axis] * m[axis] + m[4 + axis] * m[4 + axis] + m[8 + axis] * m[8 + axis]);
    return s > 0.0f ? 1.0f / s : 0.0f;
}

void shadow_cells_begin(int mapTexels)
{
    castMargin = mapTexels >= 512 ? CAST_REACH(mapTexels) : CAST_MARGIN;
    memset(castCells, 0, sizeof castCells);
    castRects = 0;
    castAll = !light_affine(shMVP);
    // the receivers are the sea at 0 and the terrain mesh round the camera
    terrain_grid_update(camPos[0], camPos[2]);
    float low = 0.0f;
    for (int j = 0; j < terrTV; j++)
        for (int i = 0; i < terrTV; i++) low = fminf(low, hgrid[j][i]);
    groundLow = low - 5.0f;
}

// Whether the caster's shadow can reach a receiver in the view: its sphere of radius r
// about c, widened by the filter's reach, swept away from the sun down to the lowest
// ground, against the planes of the view (PV). A receiver nearer the sun than the
// caster is never shadowed by it, so the sweep starts at the caster.
int shadow_caster_shows(const float c[3], float r)
{
    if (renderPlain || castAll) return 1;
    float reach = fmaxf(map_metres(shMVP, 0), map_metres(shMVP, 1)) * CAST_MARGIN * 1.4143f;
    float R = r + reach, len = (c[1] + R - groundLow) / SUN_DIR_N[1];
    if (len < 0.0f) len = 0.0f;
    float e[3] = { c[0] - len * SUN_DIR_N[0], c[1] - len * SUN_DIR_N[1], c[2] - len * SUN_DIR_N[2] };
    for (int i = 0; i < 6; i++) {
        float pl[4], l = clip_plane(PV, i, pl);
        if (l < 1e-12f) continue;
        float da = pl[0] * c[0] + pl[1] * c[1] + pl[2] * c[2] + pl[3];
        float db = pl[0] * e[0] + pl[1] * e[1] + pl[2] * e[2] + pl[3];
        if (da < -R * l && db < -R * l) return 0;
    }
    return 1;
}

// The cells a caster within r of c may touch, a cell wider each side for the rounding.
void shadow_cells_mark(const float c[3], float r)
{
    if (castAll) return;
    if (!(r > 0.0f)) { castAll = 1; return; }
    const float *m = shMVP;
    int lo[2], hi[2];
    for (int a = 0; a < 2; a++) {
        float u = 0.5f * (m[a] * c[0] + m[4 + a] * c[1] + m[8 + a] * c[2] + m[12 + a]) + 0.5f;
        float ext = r / map_metres(m, a) + castMargin;
        float l = floorf((u - ext) * SHADOW_CELLS) - 1, h = floorf((u + ext) * SHADOW_CELLS) + 1;
        if (!(h >= 0.0f) || !(l < SHADOW_CELLS)) return;    // off the map (or not a number)
        lo[a] = l < 0 ? 0 : (int)l;
        hi[a] = h > SHADOW_CELLS - 1 ? SHADOW_CELLS - 1 : (int)h;
    }
    for (int y = lo[1]; y <= hi[1]; y++) memset(&castCells[y][lo[0]], 255, (size_t)(hi[0] - lo[0] + 1));
    if (castRects == MAX_CAST_RECTS) { castAll = 1; return; }
    short *q = castRect[castRects++];
    q[0] = (short)lo[0]; q[1] = (short)lo[1]; q[2] = (short)hi[0]; q[3] = (short)hi[1];
}

void shadow_cells_all(void) { castAll = 1; }

// After the casters: the cells go to shCastTex for the map they were drawn into (the
// plug-in's, or shTex), and for the built-in map they are what its next clear covers.
void shadow_cells_end(unsigned map)
{
    castMap = map;
    if (map == shTex) {
        memcpy(dirtyRect, castRect, sizeof dirtyRect);
        dirtyRects = castRects;
        dirtyAll = castAll || renderPlain;
    }
    glBindTexture(GL_TEXTURE_2D, shCastTex);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, SHADOW_CELLS, SHADOW_CELLS, GL_RED, GL_UNSIGNED_BYTE, castCells);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Clears the bound built-in map (size x size texels) back to the far depth: the cells
// each caster of the last pass may have written, or all of it.
void shadow_clear_built_in(int size)
{
    if (dirtyAll || renderPlain) {
        glClear(GL_DEPTH_BUFFER_BIT);
        dirtyAll = 0;
        dirtyRects = 0;
        return;
    }
    int t = size / SHADOW_CELLS;            // texels per cell
    glEnable(GL_SCISSOR_TEST);
    for (int k = 0; k < dirtyRects; k++) {
        const short *q = dirtyRect[k];
        glScissor(q[0] * t, q[1] * t, (q[2] - q[0] + 1) * t, (q[3] - q[1] + 1) * t);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    dirtyRects = 0;
}

unsigned shadow_cast_tex(void)
{
    if (renderPlain || castAll || !castMap || castMap != shadow_tex_current()) return shAllTex;
    return shCastTex;
}

// The shadow map on unit 1 and the cells its casters touched on unit 2.
void shadow_units_bind(int loc, int castLoc)
{
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_current());
    glUniform1i(loc, 1);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadow_cast_tex());
    glUniform1i(castLoc, 2);
    glActiveTexture(GL_TEXTURE0);
}

void shadow_units_unbind(void)
{
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}
