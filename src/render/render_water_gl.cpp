// render_water_gl.cpp -- the sea: a plain backdrop 2 m down, drawn only along the
// horizon where the grid leaves it to show, and the 16 km water grid that follows the
// camera in 400 m steps, less its quads that dry land hides. The desert has no sea.
// No edge shows from any height: the grid fades into the backdrop over its last
// kilometre round the camera, and the backdrop, a disc, fades into the sky over its
// outer ten.
#include <GL/glew.h>
#include "render/render_gl.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include <math.h>
#include <string.h>

unsigned waterVBO, waterVAO;
int      waterN;

#define SEA_SIDE 40                         // quads along each side of the sea grid
#define SEA_STEP 400.0f                     // m per quad
#define SEA_QV   6                          // vertices per quad: two triangles
#define SEA_DEPTH_STEPS 4.0f                // the sea drawn this many depth steps behind its place
#define SEA_FADE_FROM 6400.0f               // m from the camera: the grid fades from here ...
#define SEA_FADE_TO   7600.0f               // ... to nothing here, the nearest its edge can be

static void water_build(void)
{
    static float grid[SEA_SIDE * SEA_SIDE * SEA_QV * 2];
    float *g = grid;
    for (int j = -SEA_SIDE / 2; j < SEA_SIDE / 2; j++)
        for (int i = -SEA_SIDE / 2; i < SEA_SIDE / 2; i++) {
            float q[4][2] = { { SEA_STEP * i, SEA_STEP * j }, { SEA_STEP * (i + 1), SEA_STEP * j },
                              { SEA_STEP * (i + 1), SEA_STEP * (j + 1) }, { SEA_STEP * i, SEA_STEP * (j + 1) } };
            static const int TRI[SEA_QV] = { 0, 1, 3, 1, 2, 3 };
            for (int c = 0; c < SEA_QV; c++) { *g++ = q[TRI[c]][0]; *g++ = q[TRI[c]][1]; }
        }
    waterN = SEA_SIDE * SEA_SIDE * SEA_QV;
    gl_static_xy(grid, sizeof grid, &waterVAO, &waterVBO);
}

// BACKDROP_HALF and BACKDROP_SOLID (the backdrop disc and its opaque middle): render_gl.h
#define BACKDROP_HOLE 4500.0f              // m (square) within which the sea grid covers it
#define BACKDROP_SEGS 48                   // segments round the disc

// One convex polygon in clip space cut by the plane sx * x + sy * y + sz * z + w >= 0;
// returns the new corner count (at most one more).
static int clip_poly(float (*in)[4], int n, float (*out)[4], float sx, float sy, float sz)
{
    int m = 0;
    for (int i = 0; i < n; i++) {
        const float *p = in[i], *q = in[(i + 1) % n];
        float dp = sx * p[0] + sy * p[1] + sz * p[2] + p[3];
        float dq = sx * q[0] + sy * q[1] + sz * q[2] + q[3];
        if (dp >= 0) memcpy(out[m++], p, 4 * sizeof(float));
        if ((dp >= 0) != (dq >= 0)) {
            float t = dp / (dp - dq);
            for (int r = 0; r < 4; r++) out[m][r] = p[r] + t * (q[r] - p[r]);
            m++;
        }
    }
    return m;
}

// The backdrop is a disc 30 km round the camera, and the sea grid drawn right after it
// covers all of it within 4500 m on either axis: the grid is opaque to SEA_FADE_FROM
// (6400 m, more than 4500 m times the square root of 2) from the camera, and a ray
// through the backdrop within that square crosses the sea still closer. So only the window rectangle round the four strips outside
// that square can show it, a band along the horizon; a scissor keeps the rasteriser
// to it, and the quad itself is drawn as ever (its fog is interpolated across the
// whole quad, so cutting it up would shade it differently). Returns 0 when none of
// the strips lies in front of the camera.
static int backdrop_box(float cx, float cz, int box[4])
{
    const float F = BACKDROP_HALF, O = BACKDROP_HOLE;
    const float STRIPS[4][4] = {            // x0, x1, z0, z1 from the camera
        { -F,  F, -F, -O },                 // south of the hole
        { -F,  F,  O,  F },                 // north
        { -F, -O, -O,  O },                 // west
        {  O,  F, -O,  O },                 // east
    };
    // the view volume's sides and its near plane, as x, y, z factors against w
    static const float PLANES[5][3] = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 } };
    float lo[2] = { 1.0f, 1.0f }, hi[2] = { -1.0f, -1.0f };
    for (int k = 0; k < 4; k++) {
        const float *e = STRIPS[k];
        const float corner[4][2] = { { e[0], e[2] }, { e[0], e[3] }, { e[1], e[3] }, { e[1], e[2] } };
        float poly[2][12][4];
        int n = 4;
        for (int c = 0; c < 4; c++) {
            float w[3] = { cx + corner[c][0], -2.0f, cz + corner[c][1] };
            for (int r = 0; r < 4; r++)
                poly[0][c][r] = PV[r] * w[0] + PV[4 + r] * w[1] + PV[8 + r] * w[2] + PV[12 + r];
        }
        int cur = 0;
        for (int pl = 0; pl < 5 && n > 0; pl++, cur ^= 1)
            n = clip_poly(poly[cur], n, poly[cur ^ 1], PLANES[pl][0], PLANES[pl][1], PLANES[pl][2]);
        for (int c = 0; c < n; c++) {
            float w = fmaxf(poly[cur][c][3], 1e-6f);
            for (int a = 0; a < 2; a++) {
                float v = poly[cur][c][a] / w;
                lo[a] = fminf(lo[a], v);
                hi[a] = fmaxf(hi[a], v);
            }
        }
    }
    if (lo[0] > hi[0] || lo[1] > hi[1]) return 0;
    // whole pixels round it, and two more on each side for the samples' spread
    int w = sceneW > 0 ? sceneW : W, h = sceneH > 0 ? sceneH : H;     // the scene's pixels
    int x0 = (int)floorf((lo[0] * 0.5f + 0.5f) * (float)w) - 2;
    int x1 = (int)ceilf((hi[0] * 0.5f + 0.5f) * (float)w) + 2;
    int y0 = (int)floorf((lo[1] * 0.5f + 0.5f) * (float)h) - 2;
    int y1 = (int)ceilf((hi[1] * 0.5f + 0.5f) * (float)h) + 2;
    box[0] = x0 < 0 ? 0 : x0;
    box[1] = y0 < 0 ? 0 : y0;
    box[2] = (x1 > w ? w : x1) - box[0];
    box[3] = (y1 > h ? h : y1) - box[1];
    return box[2] > 0 && box[3] > 0;
}

void draw_ocean(void)
{
    if (!biome_sea_drawn(biome)) return;
    const Biome *bm = cur_biome();
    float cx = camPos[0], cz = camPos[2];
    // with the grid to cover the middle, and the camera clear of the water (the near
    // plane could clip the sea right under it), only the horizon band is drawn
    int box[4], banded = !renderPlain && pWater && camPos[1] > 5.0f;
    if (!banded || backdrop_box(cx, cz, box)) {
        if (banded) {
            glScissor(box[0], box[1], box[2], box[3]);
            glEnable(GL_SCISSOR_TEST);
        }
        glDisable(GL_TEXTURE_2D);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        float r = bm->waterColor[0] * 0.9f, g = bm->waterColor[1] * 0.9f, b = bm->waterColor[2] * 0.9f;
        glNormal3f(0, 1, 0);
        // facing up, lit from above like the terrain: the opaque middle, then the ring
        // whose alpha falls to nothing at the rim, over the sky's horizon band
        glColor4f(r, g, b, 1);
        glBegin(GL_TRIANGLE_FAN);
            glVertex3f(cx, -2.0f, cz);
            for (int k = BACKDROP_SEGS; k >= 0; k--) {
                float t = 2.0f * (float)M_PI * k / BACKDROP_SEGS;
                glVertex3f(cx + BACKDROP_SOLID * cosf(t), -2.0f, cz + BACKDROP_SOLID * sinf(t));
            }
        glEnd();
        glBegin(GL_QUAD_STRIP);
            for (int k = BACKDROP_SEGS; k >= 0; k--) {
                float t = 2.0f * (float)M_PI * k / BACKDROP_SEGS, c = cosf(t), s = sinf(t);
                glColor4f(r, g, b, 1);
                glVertex3f(cx + BACKDROP_SOLID * c, -2.0f, cz + BACKDROP_SOLID * s);
                glColor4f(r, g, b, 0);
                glVertex3f(cx + BACKDROP_HALF * c, -2.0f, cz + BACKDROP_HALF * s);
            }
        glEnd();
        glDisable(GL_BLEND);
        glColor3f(1, 1, 1);
        glDepthMask(GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
    }

    if (!pWater) return;
    if (!waterVBO) water_build();
    float centre[2] = { 400.0f * floorf(cx / 400.0f), 400.0f * floorf(cz / 400.0f) };
    glUseProgram(pWater);
    glUniformMatrix4fv(wU_MVP, 1, GL_FALSE, PV);
    glUniformMatrix4fv(wU_LMVP, 1, GL_FALSE, shMVP);
    glUniform1f(wU_Time, gtime);
    glUniform2fv(wU_Center, 1, centre);
    glUniform3fv(wU_Light, 1, SUN_DIR);
    glUniform3fv(wU_FogCol, 1, g_fogColor);
    glUniform1f(wU_FogDen, FOG_DENSITY);
    glUniform3fv(wU_Cam, 1, camPos);
    glUniform3fv(wU_Water, 1, bm->waterColor);
    const float fade[2] = { SEA_FADE_FROM, SEA_FADE_TO };
    glUniform2fv(wU_Fade, 1, fade);
    shadow_units_bind(wU_Shadow, wU_Cast);
    glBindVertexArray(waterVAO);
    // low flat land a metre or less above the water lies within a step or two of the
    // depth buffer from it when seen from afar: the sea is pushed SEA_DEPTH_STEPS steps
    // back, so such land wins (a constant in steps of depth is centimetres near the
    // camera, where the coastline is exact, and grows with the distance as the steps do)
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, SEA_DEPTH_STEPS);
    glEnable(GL_BLEND);                     // the grid's outer kilometre over the backdrop
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (renderPlain) {
        glDrawArrays(GL_TRIANGLES, 0, waterN);
    } else {
        // the software rasteriser shades a fragment before its depth test, so the quads
        // the ground hides all over are left out, and so are those wholly outside the
        // view (their corners would still be shaded and clipped): runs of the rest, row
        // by row
        static GLint first[SEA_SIDE * SEA_SIDE / 2 + SEA_SIDE];
        static GLsizei count[SEA_SIDE * SEA_SIDE / 2 + SEA_SIDE];
        int runs = 0;
        for (int j = 0; j < SEA_SIDE; j++)
            for (int i = 0, open = 0; i < SEA_SIDE; i++) {
                float x0 = centre[0] + SEA_STEP * (float)(i - SEA_SIDE / 2);
                float z0 = centre[1] + SEA_STEP * (float)(j - SEA_SIDE / 2);
                float lo[3] = { x0, 0.0f, z0 }, hi[3] = { x0 + SEA_STEP, 0.0f, z0 + SEA_STEP };
                if (!box_in_view(PV, lo, hi) || sea_under_land(x0, z0, x0 + SEA_STEP, z0 + SEA_STEP, camPos)) {
                    open = 0;
                    continue;
                }
                if (open) { count[runs - 1] += SEA_QV; continue; }
                first[runs] = SEA_QV * (j * SEA_SIDE + i);
                count[runs++] = SEA_QV;
                open = 1;
            }
        if (runs) glMultiDrawArrays(GL_TRIANGLES, first, count, runs);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, 0.0f);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
    shadow_units_unbind();
}
