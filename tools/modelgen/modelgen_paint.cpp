// modelgen_paint.cpp -- the livery texture of one aircraft folder: camouflage
// from above, the underside colour from below, the side view with its
// demarcation, and the national markings at the places the body generator
// reports. The uv layout is the one of mesh_uv: top view in the upper half,
// bottom view in the next quarter, side view below, colour swatches last.
#include "modelgen.h"
#include <math.h>
#include <stdio.h>
#include <string.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_ASSERT(x)
#include <stb_image_write.h>

enum { PAT_BLOTCH, PAT_MOTTLE, PAT_SPLINTER, PAT_RINGS, PAT_SOLID };

struct Scheme {
    float top1[3], top2[3], under[3];
    int   pattern;
};

// top colour 1            top colour 2            underside               pattern
static const Scheme SCHEMES[] = {
    {{0.42f, 0.35f, 0.24f}, {0.23f, 0.28f, 0.17f}, {0.70f, 0.73f, 0.60f}, PAT_BLOTCH},    // RAF earth and green
    {{0.34f, 0.36f, 0.26f}, {0.43f, 0.37f, 0.27f}, {0.62f, 0.67f, 0.70f}, PAT_BLOTCH},    // French khaki and brown
    {{0.28f, 0.36f, 0.20f}, {0.12f, 0.13f, 0.11f}, {0.55f, 0.65f, 0.74f}, PAT_BLOTCH},    // Soviet green and black
    {{0.46f, 0.49f, 0.51f}, {0.32f, 0.34f, 0.37f}, {0.62f, 0.68f, 0.74f}, PAT_BLOTCH},    // Soviet greys
    {{0.31f, 0.31f, 0.20f}, {0.27f, 0.28f, 0.18f}, {0.55f, 0.56f, 0.55f}, PAT_BLOTCH},    // US olive drab
    {{0.17f, 0.23f, 0.36f}, {0.26f, 0.34f, 0.46f}, {0.86f, 0.87f, 0.86f}, PAT_SOLID},     // US Navy blue
    {{0.30f, 0.32f, 0.33f}, {0.42f, 0.43f, 0.45f}, {0.66f, 0.72f, 0.76f}, PAT_MOTTLE},    // German greys
    {{0.19f, 0.24f, 0.17f}, {0.27f, 0.31f, 0.22f}, {0.55f, 0.66f, 0.74f}, PAT_SPLINTER},  // German splinter greens
    {{0.70f, 0.62f, 0.42f}, {0.30f, 0.33f, 0.22f}, {0.62f, 0.64f, 0.62f}, PAT_RINGS},     // Italian sand and rings
    {{0.66f, 0.66f, 0.58f}, {0.62f, 0.62f, 0.55f}, {0.66f, 0.66f, 0.58f}, PAT_SOLID},     // IJN grey-green
    {{0.20f, 0.26f, 0.18f}, {0.17f, 0.22f, 0.15f}, {0.62f, 0.64f, 0.60f}, PAT_SOLID},     // IJN dark green
    {{0.30f, 0.34f, 0.20f}, {0.66f, 0.67f, 0.65f}, {0.66f, 0.67f, 0.65f}, PAT_MOTTLE},    // IJA green on metal
    {{0.36f, 0.38f, 0.24f}, {0.45f, 0.38f, 0.26f}, {0.62f, 0.63f, 0.58f}, PAT_BLOTCH},    // IJA green and brown
    {{0.58f, 0.56f, 0.45f}, {0.55f, 0.53f, 0.43f}, {0.58f, 0.56f, 0.45f}, PAT_SOLID},     // IJA plain khaki
};
static_assert(sizeof(SCHEMES) / sizeof(SCHEMES[0]) == 14, "livery schemes");


static uint32_t hash2(int x, int y, uint32_t seed)
{
    uint32_t h = (uint32_t)x * 0x165667B1u + (uint32_t)y * 0x27D4EB2Fu + seed * 0x9E3779B9u;
    h = (h ^ (h >> 13)) * 0x4BF19F61u;
    return h ^ (h >> 16);
}

static float h01(int x, int y, uint32_t seed) { return (hash2(x, y, seed) & 0xFFFF) / 65535.0f; }

// smooth value noise, cells of `cell` pixels
static float vnoise(float x, float y, float cell, uint32_t seed)
{
    float fx = x / cell, fy = y / cell;
    int ix = (int)floorf(fx), iy = (int)floorf(fy);
    float tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = h01(ix, iy, seed), b = h01(ix + 1, iy, seed), c = h01(ix, iy + 1, seed), d = h01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// nearest of a jittered point grid: distance and the point's hash
static float cells(float x, float y, float cell, uint32_t seed, uint32_t *id)
{
    int ix = (int)floorf(x / cell), iy = (int)floorf(y / cell);
    float best = 1e9f;
    for (int j = -1; j <= 1; j++)
        for (int i = -1; i <= 1; i++) {
            float px = (ix + i + h01(ix + i, iy + j, seed)) * cell, py = (iy + j + h01(ix + i, iy + j, seed + 7)) * cell;
            float d = (px - x) * (px - x) + (py - y) * (py - y);
            if (d < best) { best = d; *id = hash2(ix + i, iy + j, seed + 3); }
        }
    return sqrtf(best);
}

// camouflage colour at texel (x, y) of a pattern; 0 keeps colour 1
static float camo(int pat, float x, float y)
{
    uint32_t id;
    switch (pat) {
    case PAT_BLOTCH:   return vnoise(x, y, 46, 11) * 0.7f + vnoise(x, y, 17, 12) * 0.3f > 0.5f;
    case PAT_MOTTLE:   return vnoise(x, y, 9, 21) > 0.64f;
    case PAT_SPLINTER: cells(x, y, 60, 31, &id); return (float)(id & 1);
    case PAT_RINGS: {
        float d = cells(x, y, 26, 41, &id);
        return d > 4.5f && d < 8.5f;
    }
    default: return 0;
    }
}

static void mix(float *c, const float *o, float a)
{
    for (int i = 0; i < 3; i++) c[i] += (o[i] - c[i]) * a;
}

static float star_in(float px, float py)
{
    // five-pointed star of outer radius 1, one point up
    float a = atan2f(px, -py), r = sqrtf(px * px + py * py);
    float seg = 6.2831853f / 5;
    float k = fmodf(a + 6.2831853f + seg * 0.5f, seg) - seg * 0.5f;
    float inner = 0.382f;
    // edge between the point (r 1, angle 0) and the valley (r inner, angle seg/2)
    float t = fabsf(k) / (seg * 0.5f);
    float edge = 1.0f / (1.0f + (1.0f / inner - 1.0f) * t);
    return r < edge;
}

// one national marking centred at (0, 0), radius 1, on colour c; `side` 1 on the fuselage
static void marking(int marks, float x, float y, float *c, int where)
{
    static const float W[3] = {0.92f, 0.92f, 0.9f}, K[3] = {0.08f, 0.08f, 0.08f};
    static const float RED[3] = {0.75f, 0.12f, 0.1f}, BLUE[3] = {0.12f, 0.18f, 0.45f}, YEL[3] = {0.9f, 0.75f, 0.15f};
    float r = sqrtf(x * x + y * y);
    switch (marks) {
    case MK_RAF:
        if (where == 1 && r < 1.0f) mix(c, YEL, 1);
        if (r < 0.8f) mix(c, BLUE, 1);
        if (where != 0 && r < 0.6f) mix(c, W, 1);
        if (r < 0.36f) mix(c, RED, 1);
        break;
    case MK_FR:
        if (r < 1.0f) mix(c, RED, 1);
        if (r < 0.66f) mix(c, W, 1);
        if (r < 0.33f) mix(c, BLUE, 1);
        break;
    case MK_SU:
        if (where == 0) break;
        if (star_in(x * 0.95f, y * 0.95f)) mix(c, W, 1);
        if (star_in(x * 1.1f, y * 1.1f)) mix(c, RED, 1);
        break;
    case MK_US: case MK_USN:
        if (r < 0.62f || (fabsf(y) < 0.2f && fabsf(x) < 1.25f && marks == MK_USN)) mix(c, BLUE, 1);
        if (marks == MK_USN && fabsf(y) < 0.12f && fabsf(x) < 1.15f && r > 0.5f) mix(c, W, 1);
        if (star_in(x / 0.58f, y / 0.58f)) mix(c, W, 1);
        break;
    case MK_DE: {
        float ax = fabsf(x), ay = fabsf(y);
        if ((ax < 0.34f && ay < 1.0f) || (ay < 0.34f && ax < 1.0f)) mix(c, W, 1);
        if ((ax < 0.18f && ay < 0.84f) || (ay < 0.18f && ax < 0.84f)) mix(c, K, 1);
        break;
    }
    case MK_IT:
        if (where == 1) break;
        if (r < 1.0f) mix(c, K, 1);
        if (r < 0.86f) mix(c, W, 1);
        if (fabsf(x) < 0.12f && y > -0.6f && y < 0.55f) mix(c, K, 1);
        if (y < -0.35f && y > -0.6f && x > -0.05f && x < 0.32f) mix(c, K, 1);
        break;
    case MK_JP:
        if (where == 1 && r < 1.0f) mix(c, W, 1);
        if (r < 0.84f) mix(c, RED, 1);
        break;
    }
}

// fin markings: stripes, stars and crosses that belong on a rudder
static void fin_marking(int marks, float x, float y, float *c)
{
    static const float W[3] = {0.92f, 0.92f, 0.9f}, RED[3] = {0.75f, 0.12f, 0.1f}, BLUE[3] = {0.12f, 0.18f, 0.45f};
    if (fabsf(x) > 1 || fabsf(y) > 1) return;
    switch (marks) {
    case MK_RAF: mix(c, x < -0.33f ? RED : (x < 0.33f ? W : BLUE), 1); break;
    case MK_FR:  mix(c, x < -0.33f ? BLUE : (x < 0.33f ? W : RED), 1); break;
    case MK_SU:  if (star_in(x * 1.1f, y * 1.1f)) mix(c, RED, 1); break;
    case MK_IT:  if (fabsf(x) < 0.18f || fabsf(y) < 0.18f) mix(c, W, 1); break;
    default: break;
    }
}

int paint_livery(const char *path, int scheme, int marks, const Layout &l)
{
    const Scheme &s = SCHEMES[scheme];
    const int N = MG_TEX;
    const float mg = 2.0f / N;
    std::vector<uint8_t> px((size_t)N * N * 4);
    const UvFrame &f = l.f;
    for (int py = 0; py < N; py++)
        for (int pxl = 0; pxl < N; pxl++) {
            float u = (pxl + 0.5f) / N, v = (py + 0.5f) / N;
            float c[3];
            float mx = 0, my = 0;
            int region = v < 0.5f ? 0 : (v < 0.75f ? 1 : (v < 0.97f ? 2 : 3));
            if (region == 0) {
                mx = f.x0 + (u - mg) / (1 - 2 * mg) * (f.x1 - f.x0);
                my = f.z0 + (v - mg) / (0.5f - 2 * mg) * (f.z1 - f.z0);
                memcpy(c, s.top1, sizeof c);
                if (camo(s.pattern, (float)pxl, (float)py)) mix(c, s.top2, 1);
                float dx = (fabsf(mx) - l.wingX) / l.wingR, dz = (my - l.wingZ) / l.wingR;
                marking(marks, dx, dz, c, 0);
            } else if (region == 1) {
                mx = f.x0 + (u - mg) / (1 - 2 * mg) * (f.x1 - f.x0);
                my = f.z0 + (v - 0.5f - mg) / (0.25f - 2 * mg) * (f.z1 - f.z0);
                memcpy(c, s.under, sizeof c);
                float dx = (fabsf(mx) - l.lowX) / l.lowR, dz = (my - l.lowZ) / l.lowR;
                marking(marks, dx, dz, c, 2);
            } else if (region == 2) {
                float z = f.z0 + (u - mg) / (1 - 2 * mg) * (f.z1 - f.z0);
                float y = f.y1 - (v - 0.75f - mg) / (0.22f - 2 * mg) * (f.y1 - f.y0);
                memcpy(c, s.top1, sizeof c);
                if (camo(s.pattern, (float)pxl, (float)py * 2.0f)) mix(c, s.top2, 1);
                float wav = 0.05f * sinf(z * 2.1f);
                if (y < l.demY + wav) memcpy(c, s.under, sizeof c);
                if (l.bandZ != 0 && fabsf(z - l.bandZ) < 0.22f) { static const float W[3] = {0.9f, 0.9f, 0.88f}; mix(c, W, 1); }
                marking(marks, (z - l.sideZ) / l.sideR, (y - l.sideY) / l.sideR, c, 1);
                fin_marking(marks, (z - l.finZ) / l.finR, (y - l.finY) / l.finR, c);
            } else {
                static const float DK[3] = {0.1f, 0.1f, 0.1f}, MT[3] = {0.42f, 0.42f, 0.44f};
                memcpy(c, u < 0.1f ? DK : (u < 0.2f ? MT : s.under), sizeof c);
            }
            // panel lines and a little grain
            float grain = 0.95f + 0.025f * (float)(hash2(pxl >> 1, py >> 1, 5) & 3);
            if (region == 0 && ((pxl % 43) == 0 || (py % 37) == 0)) grain *= 0.9f;
            for (int i = 0; i < 3; i++) {
                float ch = c[i] * grain;
                px[((size_t)py * N + pxl) * 4 + i] = (uint8_t)(ch < 0 ? 0 : (ch > 1 ? 255 : ch * 255));
            }
            px[((size_t)py * N + pxl) * 4 + 3] = 255;
        }
    if (!stbi_write_png(path, N, N, 4, px.data(), N * 4)) {
        fprintf(stderr, "[modelgen] cannot write %s\n", path);
        return -1;
    }
    return 0;
}
