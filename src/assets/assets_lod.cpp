// assets_lod.cpp -- levels of detail for the aircraft models, made once at load time
// with meshoptimizer: the vertex soup indexed, then every draw group simplified on its
// own to about a quarter and a sixteenth of its triangles with its borders locked, so
// material seams (canopy, markings, livery) never crack. Drawing picks a level by the
// aircraft's size on screen (render_aircraft.cpp).
#include "assets/assets.h"
#include <meshoptimizer.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

// error allowed per level, relative to the model's extent, and the least a level must
// save over the one before it to be worth keeping
static const float LOD_ERROR[MODEL_LODS] = { 0.0f, 0.012f, 0.04f, 0.15f };
static const float LOD_SHARE[MODEL_LODS] = { 1.0f, 0.25f, 0.0625f, 0.015625f };
static const float LOD_MIN_GAIN = 0.6f;     // a level keeps at most 60 % of the previous

long model_lod_bytes(const Model *m)
{
    if (!m->lod) return 0;
    return (long)sizeof *m->lod + (long)m->lod->vertCount * MODEL_VERT_BYTES +
           (long)m->lod->idxCount * (long)sizeof(unsigned);
}

static float model_radius(const Model *m)
{
    float r2 = 0.0f;
    for (int i = 0; i < m->vertCount; i++) {
        const float *v = m->verts + i * MODEL_VERT_FLOATS;
        float d = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
        if (d > r2) r2 = d;
    }
    return sqrtf(r2);
}

int model_build_lods(Model *m)
{
    model_lod_free(m);
    if (!model_usable(m)) return 0;
    ModelLod *l = (ModelLod *)calloc(1, sizeof *l);
    if (!l) return 0;
    m->lod = l;
    l->levels = 1;
    l->radius = model_radius(m);
    l->tris[0] = m->vertCount / 3;

    size_t n = (size_t)m->vertCount;
    unsigned *remap = (unsigned *)malloc(n * sizeof *remap);
    unsigned *soup = (unsigned *)malloc(n * sizeof *soup);
    // each simplified level holds at most the model's own triangles
    unsigned *out = (unsigned *)malloc((MODEL_LODS - 1) * n * sizeof *out);
    if (!remap || !soup || !out) { free(remap); free(soup); free(out); return 1; }
    size_t unique = meshopt_generateVertexRemap(remap, NULL, n, m->verts, n, MODEL_VERT_BYTES);
    l->verts = (float *)malloc(unique * MODEL_VERT_BYTES);
    if (!l->verts) { free(remap); free(soup); free(out); return 1; }
    meshopt_remapVertexBuffer(l->verts, m->verts, n, MODEL_VERT_BYTES, remap);
    meshopt_remapIndexBuffer(soup, NULL, n, remap);
    l->vertCount = (int)unique;
    // the speck level joins triangles by position alone: its seams may close (a normal
    // or uv split is invisible at a few pixels) so the outline can collapse further
    unsigned *byPos = (unsigned *)malloc(n * sizeof *byPos);
    if (byPos) meshopt_generateShadowIndexBuffer(byPos, soup, n, l->verts, unique, 3 * sizeof(float),
                                                 MODEL_VERT_BYTES);

    size_t used = 0, cap = (MODEL_LODS - 1) * n;
    int prevTris = l->tris[0];
    for (int lv = 1; lv < MODEL_LODS; lv++) {
        size_t start = used;
        for (int g = 0; g < m->groupCount && g < MODEL_GROUPS; g++) {
            int first, count;
            l->first[lv][g] = (int)used;
            l->count[lv][g] = 0;
            if (!group_range(m, g, &first, &count) || count < 3) continue;
            count -= count % 3;
            size_t target = (size_t)((float)count * LOD_SHARE[lv]);
            target -= target % 3;
            if (target < 3) target = 3;
            if (used + (size_t)count > cap) break;
            float err = 0.0f;
            size_t got;
            if (lv == MODEL_LODS - 1 && byPos)  // a speck: cluster by position, seams and all
                got = meshopt_simplifySloppy(out + used, byPos + first, (size_t)count, l->verts,
                                             unique, MODEL_VERT_BYTES, target, LOD_ERROR[lv], &err);
            else
                got = meshopt_simplify(out + used, soup + first, (size_t)count, l->verts, unique,
                                       MODEL_VERT_BYTES, target, LOD_ERROR[lv], meshopt_SimplifyLockBorder,
                                       &err);
            l->count[lv][g] = (int)got;
            used += got;
        }
        int tris = (int)((used - start) / 3);
        if ((float)tris > LOD_MIN_GAIN * (float)prevTris) { used = start; break; }
        l->levelFirst[lv] = (int)start;
        l->levelCount[lv] = (int)(used - start);
        l->tris[lv] = tris;
        l->levels = lv + 1;
        prevTris = tris;
    }
    free(remap);
    free(soup);
    free(byPos);
    if (l->levels == 1) {                   // keeps its full level only
        free(out);
        free(l->verts);
        l->verts = NULL;
        l->vertCount = 0;
        return 1;
    }
    // each level gets its own vertices in the order its triangles first use them, so a
    // draw of a small level touches only the vertices it needs (a software rasteriser
    // shades the whole index range of a draw)
    float *own = (float *)malloc(used * MODEL_VERT_BYTES);
    unsigned *fetch = (unsigned *)malloc(unique * sizeof *fetch);
    if (!own || !fetch) { free(own); free(fetch); free(out); l->levels = 1; return 1; }
    size_t nv = 0;
    for (int lv = 1; lv < l->levels; lv++) {
        unsigned *run = out + l->levelFirst[lv];
        size_t cnt = (size_t)l->levelCount[lv];
        size_t k = meshopt_optimizeVertexFetchRemap(fetch, run, cnt, unique);
        meshopt_remapVertexBuffer(own + nv * MODEL_VERT_FLOATS, l->verts, unique, MODEL_VERT_BYTES, fetch);
        meshopt_remapIndexBuffer(run, run, cnt, fetch);
        l->levelVert[lv] = (int)nv;
        l->levelVerts[lv] = (int)k;
        nv += k;
    }
    free(fetch);
    free(l->verts);
    l->verts = (float *)realloc(own, nv * MODEL_VERT_BYTES);
    if (!l->verts) l->verts = own;
    l->vertCount = (int)nv;
    l->idx = (unsigned *)realloc(out, used * sizeof *out);
    if (!l->idx) l->idx = out;
    l->idxCount = (int)used;
    return l->levels;
}
