// assets_cover.cpp -- which triangles of a frame can show at all: a triangle lights a
// pixel only where it covers one of the pixel's samples, and a model a few pixels
// across is mostly triangles that cover none. Leaving those out before the draw keeps
// the picture exactly as it was and spares the rasteriser their set-up (headless).
// A triangle wholly beyond one side of the view volume shows nowhere either. (Quads
// are no candidates: the driver splits a quad one way or the other depending on
// whether the run of primitives it sits in needs clipping, and a sliver quad snapped
// to the pixel grid can cover a sample under one split and not the other, so leaving
// out a neighbour could change its picture.)
#include "assets/assets.h"
#include <math.h>
#include <string.h>

// Window positions are compared with this much slack, px: the rasteriser snaps
// vertices to 1/256 of a pixel and its own arithmetic may round a little differently.
static const float COVER_SLACK = 1.0f / 32.0f;
// A triangle wider or taller than this on screen is kept without looking at its samples.
static const float COVER_BIG_PX = 6.0f;

enum { OUT_BEHIND = 64 };                       // a corner at or behind the eye (w <= 0)


// Samples on a grid of n x n points per pixel at (i + 0.5) / n, n 1, 2 or 4: the
// grid's size, and which of its points are samples (bit i + n j); 0 when they do not
// sit on one.
static void find_grid(CoverView *v)
{
    for (int n = 1; n <= 4; n *= 2) {
        unsigned mask = 0;
        int on = 1;
        for (int s = 0; s < v->ns && on; s++) {
            float gx = v->sx[s] * n - 0.5f, gy = v->sy[s] * n - 0.5f;
            int i = (int)lrintf(gx), j = (int)lrintf(gy);
            on = fabsf(gx - i) < 1e-4f && fabsf(gy - j) < 1e-4f && i >= 0 && i < n && j >= 0 && j < n;
            mask |= 1u << (i + n * j);
        }
        if (on) { v->grid = n; v->gridMask = mask; return; }
    }
    v->grid = 0;
    v->gridMask = 0;
}

void cover_view(CoverView *v, const float clip[16], const int viewport[4], const float *samplePos, int samples)
{
    memcpy(v->clip, clip, sizeof v->clip);
    for (int i = 0; i < 4; i++) v->vp[i] = (float)viewport[i];
    v->ns = 0;
    if (!samplePos || samples < 1) {            // one sample at the pixel's centre
        v->sx[0] = v->sy[0] = 0.5f;
        v->ns = 1;
    } else {
        if (samples > COVER_SAMPLES / 2) samples = COVER_SAMPLES / 2;
        // each offset as reported and mirrored in y: whichever way up the driver counts
        // its rows, every sample it uses is among them
        for (int i = 0; i < samples; i++) {
            v->sx[v->ns] = samplePos[2 * i];
            v->sy[v->ns++] = samplePos[2 * i + 1];
            v->sx[v->ns] = samplePos[2 * i];
            v->sy[v->ns++] = 1.0f - samplePos[2 * i + 1];
        }
    }
    find_grid(v);
}

// The window position of a point and the planes of the view volume it lies beyond.
void cover_point(const CoverView *v, const float p[3], CoverPt *out)
{
    const float *m = v->clip;
    float c[4];
    for (int r = 0; r < 4; r++) c[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
    int code = 0;
    for (int a = 0; a < 3; a++) code |= (c[a] > c[3]) << (2 * a) | (c[a] < -c[3]) << (2 * a + 1);
    if (!(c[3] > 0.0f)) {
        out->code = code | OUT_BEHIND;
        out->x = out->y = 0.0f;
        return;
    }
    float iw = 1.0f / c[3];
    out->x = v->vp[0] + (c[0] * iw + 1.0f) * 0.5f * v->vp[2];
    out->y = v->vp[1] + (c[1] * iw + 1.0f) * 0.5f * v->vp[3];
    out->code = code;
}

// The edge lines of a triangle, side = a x + b y + c (positive inside when wound
// counter-clockwise on screen), each with its slack.
struct Edges {
    float a[3], b[3], c[3], slack[3];
};

static void make_edges(const CoverPt *const p[3], Edges *e)
{
    for (int k = 0; k < 3; k++) {
        const CoverPt *s = p[k], *u = p[k == 2 ? 0 : k + 1];
        float ex = u->x - s->x, ey = u->y - s->y;
        e->a[k] = -ey;
        e->b[k] = ex;
        e->c[k] = ey * s->x - ex * s->y;
        e->slack[k] = COVER_SLACK * sqrtf(ex * ex + ey * ey);
    }
}

// sample point (x, y) within the slack of the triangle, wound either way
static int near_tri(const Edges *e, float x, float y)
{
    int ccw = 1, cw = 1;
    for (int k = 0; k < 3; k++) {
        float side = e->a[k] * x + e->b[k] * y + e->c[k];
        ccw &= side >= -e->slack[k];
        cw &= side <= e->slack[k];
    }
    return ccw | cw;
}

static inline float lo(float a, float b) { return a < b ? a : b; }
static inline float hi(float a, float b) { return a > b ? a : b; }
static inline int   floor_i(float x) { int i = (int)x; return i - (x < (float)i); }
static inline int   ceil_i(float x) { int i = (int)x; return i + (x > (float)i); }

int cover_tri(const CoverView *v, const CoverPt *a, const CoverPt *b, const CoverPt *c)
{
    if (a->code & b->code & c->code) return 0;  // every corner beyond one plane: clipped away
    if (a->code | b->code | c->code) return 1;  // reaches out of the view: left to the clipper
    const CoverPt *p[3] = { a, b, c };
    float x0 = lo(a->x, lo(b->x, c->x)), x1 = hi(a->x, hi(b->x, c->x));
    float y0 = lo(a->y, lo(b->y, c->y)), y1 = hi(a->y, hi(b->y, c->y));
    if (!(x1 - x0 <= COVER_BIG_PX && y1 - y0 <= COVER_BIG_PX)) return 1;   // big (or not a number)
    x0 -= COVER_SLACK;
    y0 -= COVER_SLACK;
    x1 += COVER_SLACK;
    y1 += COVER_SLACK;
    Edges e;
    int edges = 0;                              // made at the first sample inside the box
    if (v->grid) {                              // the grid points inside the box, and of them the samples
        int g = v->grid, low = g - 1;
        float gs = (float)g;
        int i0 = ceil_i(x0 * gs - 0.5f), i1 = floor_i(x1 * gs - 0.5f);
        int j0 = ceil_i(y0 * gs - 0.5f), j1 = floor_i(y1 * gs - 0.5f);
        for (int j = j0; j <= j1; j++)
            for (int i = i0; i <= i1; i++) {
                if (!(v->gridMask >> ((i & low) + g * (j & low)) & 1)) continue;
                if (!edges++) make_edges(p, &e);
                if (near_tri(&e, ((float)i + 0.5f) / gs, ((float)j + 0.5f) / gs)) return 1;
            }
        return 0;
    }
    for (int py = floor_i(y0), pyEnd = floor_i(y1); py <= pyEnd; py++)
        for (int px = floor_i(x0), pxEnd = floor_i(x1); px <= pxEnd; px++)
            for (int s = 0; s < v->ns; s++) {
                float x = (float)px + v->sx[s], y = (float)py + v->sy[s];
                if (x < x0 || x > x1 || y < y0 || y > y1) continue;
                if (!edges++) make_edges(p, &e);
                if (near_tri(&e, x, y)) return 1;
            }
    return 0;
}
