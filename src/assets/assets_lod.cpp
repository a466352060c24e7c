// assets_lod.cpp -- levels of detail for the aircraft models, made once at load time
// with meshoptimizer: the vertex soup indexed, then every draw group simplified on its
// own to about a quarter and a sixteenth of its triangles with its borders locked, so
// material seams (canopy, markings, livery) never crack. Drawing picks a level by the
// aircraft's size on screen (render_aircraft.cpp). Each level also says whether it is
// closed and wound outward (its back faces may be culled), and the model's size about
// its own centre is kept for sub-parts too small to draw.
#include "assets/assets.h"
#include <meshoptimizer.h>
#include <math.h>
#include <stdlib.h>
#include <stdint.h>
#include <string.h>

// error allowed per level, relative to the model's extent, and the least a level must
// save over the one before it to be worth keeping
static const float LOD_ERROR[MODEL_LODS] = { 0.0f, 0.012f, 0.04f, 0.15f };
static const float LOD_SHARE[MODEL_LODS] = { 1.0f, 0.25f, 0.0625f, 0.015625f };
static const float LOD_MIN_GAIN = 0.6f;     // a level keeps at most 60 % of the previous
static const float LOD_SEAM_SHARE = 0.25f; // open seams a closed surface may have, their length
                                            // over the model's size about its centre ...
static const int   LOD_SEAMS_FROM = 2;      // ... at the levels from the sixteenth on
static const size_t LOD_CAREFUL_MAX = 3 * 200000; // indices of a group simplified with care;
                                            // a larger one clusters (linear time) instead

long model_lod_bytes(const Model *m)
{
    if (!m->lod) return 0;
    return (long)sizeof *m->lod + (long)m->lod->vertCount * MODEL_VERT_BYTES +
           (long)m->lod->idxCount * (long)sizeof(unsigned);
}

// the farthest vertex from c
static float model_radius(const Model *m, const float c[3])
{
    float r2 = 0.0f;
    for (int i = 0; i < m->vertCount; i++) {
        const float *v = m->verts + i * MODEL_VERT_FLOATS;
        float x = v[0] - c[0], y = v[1] - c[1], z = v[2] - c[2], d = x * x + y * y + z * z;
        if (d > r2) r2 = d;
    }
    return sqrtf(r2);
}

static int cmp_edge(const void *a, const void *b)
{
    uint64_t x = *(const uint64_t *)a, y = *(const uint64_t *)b;
    return x < y ? -1 : x > y;
}

// The open seams of n indices into the unique vertices, welded by position through
// posOf: the length of the edges not met by as many running the other way (left open,
// or a triangle turned against its neighbours); -1 when the surface encloses no
// positive volume (it is wound inward, or flat). A surface with no open seam and a
// positive volume is closed and wound outward: its back faces always hide behind its
// front faces. An open hatch, or a tube whose open end is buried in another part,
// leaves seams.
static double open_seams(const unsigned *idx, size_t n, const unsigned *posOf, const float *verts)
{
    uint64_t *e = (uint64_t *)malloc((n + 1) * sizeof *e);
    if (!e) return -1.0;
    size_t m = 0;
    double vol = 0.0, gap = 0.0;
    for (size_t t = 0; t + 2 < n; t += 3) {
        unsigned a = posOf[idx[t]], b = posOf[idx[t + 1]], c = posOf[idx[t + 2]];
        if (a == b || b == c || c == a) continue;
        e[m++] = (uint64_t)a << 32 | b;
        e[m++] = (uint64_t)b << 32 | c;
        e[m++] = (uint64_t)c << 32 | a;
        const float *A = verts + (size_t)idx[t] * MODEL_VERT_FLOATS, *B = verts + (size_t)idx[t + 1] * MODEL_VERT_FLOATS,
                    *C = verts + (size_t)idx[t + 2] * MODEL_VERT_FLOATS;
        vol += (double)A[0] * (B[1] * C[2] - B[2] * C[1]) - (double)A[1] * (B[0] * C[2] - B[2] * C[0]) +
               (double)A[2] * (B[0] * C[1] - B[1] * C[0]);
    }
    qsort(e, m, sizeof *e, cmp_edge);
    for (size_t i = 0; i < m;) {
        size_t j = i;
        while (j < m && e[j] == e[i]) j++;
        uint64_t back = (e[i] & 0xffffffffu) << 32 | e[i] >> 32;
        const uint64_t *at = (const uint64_t *)bsearch(&back, e, m, sizeof *e, cmp_edge);
        size_t k = 0;
        if (at) {                           // the run of the edge the other way
            const uint64_t *lo = at, *hi = at;
            while (lo > e && lo[-1] == back) lo--;
            while (hi < e + m && *hi == back) hi++;
            k = (size_t)(hi - lo);
        }
        if (j - i > k) {                    // more this way than the other: the surplus is open
            const float *A = verts + (size_t)(e[i] >> 32) * MODEL_VERT_FLOATS;
            const float *B = verts + (size_t)(e[i] & 0xffffffffu) * MODEL_VERT_FLOATS;
            float d[3] = { A[0] - B[0], A[1] - B[1], A[2] - B[2] };
            gap += sqrt((double)(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])) * (double)(j - i - k);
        }
        i = j;
    }
    free(e);
    return m > 0 && vol > 0.0 ? gap : -1.0;
}

// Whether a level with these open seams may leave out its back faces. The small levels
// (a sixteenth and less, at most 14 pixels in radius) may have short seams: any gap they
// leave is under a pixel. Larger ones must be shut.
static int level_closed(double seams, int lv, float spread)
{
    if (seams < 0.0) return 0;
    return lv >= LOD_SEAMS_FROM ? seams <= LOD_SEAM_SHARE * spread : seams == 0.0;
}

// The file's own speck as the smallest level: in place of the simplified sixty-fourth,
// or after the smallest level made, when it saves as much over the level before it as a
// made one must. Its unique vertices go after the first `unique` of l->verts, its
// indices to *out from that level's start. It is closed when its own surface is: it
// stands alone, whatever the finer levels are. The level it became, or 0.
static int take_speck(const Model *m, ModelLod *l, unsigned **out, size_t *cap, size_t *used, size_t unique,
                      size_t *added)
{
    int lv = l->levels < MODEL_LODS ? l->levels : MODEL_LODS - 1;
    size_t n = (size_t)m->speckTris * 3;
    if (!m->speck || n < 3 || l->levels < 2 || (float)m->speckTris > LOD_MIN_GAIN * (float)l->tris[lv - 1])
        return 0;
    size_t base = lv < l->levels ? (size_t)l->levelFirst[lv] : *used;
    unsigned *remap = (unsigned *)malloc(n * sizeof *remap), *shadow = (unsigned *)malloc(n * sizeof *shadow);
    unsigned *pos = (unsigned *)calloc(n, sizeof *pos);
    size_t su = remap ? meshopt_generateVertexRemap(remap, NULL, n, m->speck, n, MODEL_VERT_BYTES) : 0;
    float *nv = su ? (float *)realloc(l->verts, (unique + su) * MODEL_VERT_BYTES) : NULL;
    if (nv) l->verts = nv;
    unsigned *o = nv && base + n > *cap ? (unsigned *)realloc(*out, (base + n) * sizeof **out) : *out;
    if (!nv || !o || !shadow || !pos) { free(remap); free(shadow); free(pos); return 0; }
    if (o != *out) { *out = o; *cap = base + n; }
    float *own = nv + unique * MODEL_VERT_FLOATS;
    meshopt_remapVertexBuffer(own, m->speck, n, MODEL_VERT_BYTES, remap);
    meshopt_generateShadowIndexBuffer(shadow, remap, n, own, su, 3 * sizeof(float), MODEL_VERT_BYTES);
    for (size_t i = 0; i < n; i++) pos[remap[i]] = shadow[i];
    l->closed[lv] = level_closed(open_seams(remap, n, pos, own), lv, l->spread);
    for (size_t i = 0; i < n; i++) o[base + i] = (unsigned)unique + remap[i];
    free(remap);
    free(shadow);
    free(pos);
    // the triangles come in the order of their groups
    int t = 0;
    for (int g = 0; g < m->groupCount && g < MODEL_GROUPS; g++) {
        l->first[lv][g] = (int)base + 3 * t;
        int k = t;
        while (t < m->speckTris && m->speckGroup[t] == g) t++;
        l->count[lv][g] = 3 * (t - k);
    }
    l->levelFirst[lv] = (int)base;
    l->levelCount[lv] = (int)n;
    l->tris[lv] = m->speckTris;
    l->levels = lv + 1;
    l->ownSpeck = 1;
    *used = base + n;
    *added = su;
    return lv;
}

struct Corner3 { unsigned v[3], at; };     // a triangle's corners, least first; its place

static int cmp_corner3(const void *a, const void *b)
{
    const Corner3 *x = (const Corner3 *)a, *y = (const Corner3 *)b;
    for (int i = 0; i < 3; i++)
        if (x->v[i] != y->v[i]) return x->v[i] < y->v[i] ? -1 : 1;
    return x->at < y->at ? -1 : x->at > y->at;
}

// A group's triangles as the simplifier is to see them, into out, in their order:
// each once, without those that have one vertex twice (no area) or repeat an earlier
// one (the same corners in the same turn; its mirror stays). The simplifier's work
// grows with the triangles that meet at an edge, so a file repeating one face 100,000
// times would hold the start-up for half a minute. A clean group comes out as it went
// in, so its levels are the same. Returns the indices kept, 0 when out of memory.
static size_t group_clean(const unsigned *idx, size_t n, unsigned *out)
{
    size_t tris = n / 3, k = 0;
    Corner3 *t = (Corner3 *)malloc((tris + 1) * sizeof *t);
    unsigned char *keep = (unsigned char *)calloc(tris + 1, 1);
    if (!t || !keep) { free(t); free(keep); return 0; }
    for (size_t i = 0; i < tris; i++) {
        unsigned a = idx[3 * i], b = idx[3 * i + 1], c = idx[3 * i + 2];
        if (a == b || b == c || c == a) continue;
        // turned so the least index leads: one spelling for each triangle and turn
        if (b < a && b < c) { unsigned x = a; a = b; b = c; c = x; }
        else if (c < a && c < b) { unsigned x = c; c = b; b = a; a = x; }
        t[k++] = { { a, b, c }, (unsigned)i };
    }
    qsort(t, k, sizeof *t, cmp_corner3);
    for (size_t i = 0; i < k; i++)          // the first of each run of equals stays
        if (!i || t[i - 1].v[0] != t[i].v[0] || t[i - 1].v[1] != t[i].v[1] || t[i - 1].v[2] != t[i].v[2])
            keep[t[i].at] = 1;
    size_t u = 0;
    for (size_t i = 0; i < tris; i++)
        if (keep[i]) { memcpy(out + u, idx + 3 * i, 3 * sizeof *out); u += 3; }
    free(t);
    free(keep);
    return u;
}

static int build_levels(Model *m);
static int build_levels_in(Model *m, ModelLod *l, size_t n);

// The levels for a built model; a speck of the model's own file is taken once, here.
int model_build_lods(Model *m)
{
    int levels = build_levels(m);
    model_speck_free(m);
    return levels;
}

static int build_levels(Model *m)
{
    model_lod_free(m);
    if (!model_usable(m)) return 0;
    ModelLod *l = (ModelLod *)calloc(1, sizeof *l);
    if (!l) return 0;
    m->lod = l;
    l->levels = 1;
    static const float ORIGIN[3] = { 0, 0, 0 };
    l->radius = model_radius(m, ORIGIN);
    l->spread = model_radius(m, m->centroid);
    l->tris[0] = m->vertCount / 3;

    size_t n = (size_t)m->vertCount;
    // the working buffers below, held in the load's budget while the levels are made:
    // four index lists, the three levels' indices, the unique vertices (at most one a
    // corner), the cleaning's sort; a model too large for them keeps its full level only
    long work = (long)n * (long)(4 * sizeof(unsigned) + (MODEL_LODS - 1) * sizeof(unsigned) + MODEL_VERT_BYTES) +
                (long)(n / 3 + 1) * (long)(sizeof(Corner3) + 1);
    if (work > pack_room()) return 1;
    pack_charge(work);
    int levels = build_levels_in(m, l, n);
    pack_release(work);
    return levels;
}

// build_levels with its working memory held
static int build_levels_in(Model *m, ModelLod *l, size_t n)
{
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

    // each group's triangles cleaned once, for every level
    unsigned *clean = (unsigned *)malloc(n * sizeof *clean);
    int cleanFirst[MODEL_GROUPS] = {}, cleanCount[MODEL_GROUPS] = {};
    if (!clean) { free(remap); free(soup); free(out); free(byPos); return 1; }
    for (int g = 0, at = 0; g < m->groupCount && g < MODEL_GROUPS; g++) {
        int first, count;
        cleanFirst[g] = at;
        if (!group_range(m, g, &first, &count) || count < 3) continue;
        cleanCount[g] = (int)group_clean(soup + first, (size_t)(count - count % 3), clean + at);
        at += cleanCount[g];
    }

    size_t used = 0, cap = (MODEL_LODS - 1) * n;
    int prevTris = l->tris[0];
    for (int lv = 1; lv < MODEL_LODS; lv++) {
        size_t start = used;
        for (int g = 0; g < m->groupCount && g < MODEL_GROUPS; g++) {
            int first, count;
            l->first[lv][g] = (int)used;
            l->count[lv][g] = 0;
            if (!group_range(m, g, &first, &count) || count < 3) continue;
            if (load_stopping(0)) break;     // the window closed: the levels made so far
            count -= count % 3;
            size_t target = (size_t)((float)count * LOD_SHARE[lv]);
            target -= target % 3;
            if (target < 3) target = 3;
            if (used + (size_t)count > cap) break;
            float err = 0.0f;
            size_t got;
            const unsigned *own = clean + cleanFirst[g];
            size_t ownCount = (size_t)cleanCount[g];
            if (lv == MODEL_LODS - 1 && byPos)  // a speck: cluster by position, seams and all
                got = meshopt_simplifySloppy(out + used, byPos + first, (size_t)count, l->verts,
                                             unique, MODEL_VERT_BYTES, target, LOD_ERROR[lv], &err);
            else if (ownCount <= target) {  // cleaning alone brought it there
                memcpy(out + used, own, ownCount * sizeof *out);
                got = ownCount;
            } else if (ownCount > LOD_CAREFUL_MAX) // too many to simplify with care in time
                got = meshopt_simplifySloppy(out + used, own, ownCount, l->verts, unique, MODEL_VERT_BYTES,
                                             target, LOD_ERROR[lv], &err);
            else
                got = meshopt_simplify(out + used, own, ownCount, l->verts, unique,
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
    if (load_stopping(0)) l->levels = 1;     // levels cut short are not drawn
    size_t added = 0;
    int speckLv = take_speck(m, l, &out, &cap, &used, unique, &added);
    // the same position is one corner for the winding test, whatever its normal and uv;
    // the model as a whole, then each level on its own (the speck's may open)
    unsigned *posOf = byPos ? (unsigned *)malloc(unique * sizeof *posOf) : NULL;
    if (posOf) {
        for (size_t i = 0; i < n; i++) posOf[soup[i]] = byPos[i];
        double seams = open_seams(soup, n, posOf, l->verts);
        l->outward = seams >= 0.0 && seams <= LOD_SEAM_SHARE * l->spread;
        l->closed[0] = l->outward && level_closed(seams, 0, l->spread);
        for (int lv = 1; lv < l->levels; lv++)
            if (lv != speckLv) l->closed[lv] = l->outward && level_closed(open_seams(out + l->levelFirst[lv], (size_t)l->levelCount[lv],
                                                                  posOf, l->verts), lv, l->spread);
        free(posOf);
    }
    free(remap);
    free(soup);
    free(byPos);
    free(clean);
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
    unique += added;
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
