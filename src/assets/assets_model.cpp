// assets_model.cpp -- the canonical model frame: draw groups by material, centring,
// the 95th-percentile scale, fixed or automatic orientation, planar uvs and the
// centroid. Also the small helpers every loader and drawer shares (matrices, the
// clear-part name rule, whole-file reads). No GL here: it is all tested headless.
#include "assets/assets.h"
#include "platform/vecmath.h"
#include "platform/platform.h"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <unistd.h>
#include <algorithm>

#define READ_MAX_BYTES (1 << 30)            // no model file comes near a gigabyte

// Whole file plus a NUL byte. Only regular files are read, opened without blocking: a
// device or a pipe named by a model file (an mtllib line, say) would otherwise block or
// never end.
char *read_file_len(const char *path, int *len)
{
    if (len) *len = 0;
    long n;
    int fd = sys_open_regular(path, READ_MAX_BYTES, &n);
    if (fd < 0) return 0;
    char *buf = (char *)malloc((size_t)n + 1);
    long got = 0;
    while (buf && got < n) {
        ssize_t r = read(fd, buf + got, (size_t)(n - got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += r;
    }
    close(fd);
    if (!buf || got != n) { free(buf); return 0; }
    buf[n] = 0;
    if (len) *len = (int)n;
    return buf;
}

char *read_file_all(const char *path) { return read_file_len(path, 0); }

// A model file read whole is held in the load's budget until it is given back
// (pack_release(*held)); a file larger than what the load may still take is not read.
char *read_file_held(const char *path, int *len, long *held)
{
    *held = 0;
    long n;
    int fd = sys_open_regular(path, READ_MAX_BYTES, &n);
    if (fd < 0) { if (len) *len = 0; return 0; }
    close(fd);
    if (!pack_hold(n + 1)) { if (len) *len = 0; return 0; }
    int got = 0;
    char *buf = read_file_len(path, &got);
    if (buf && got > n) { free(buf); buf = 0; }   // grown since: not what was held
    if (buf) *held = n + 1;
    else pack_release(n + 1);
    if (len) *len = buf ? got : 0;
    return buf;
}

int mat_clear(const char *name)
{
    if (!name) return 0;
    return strstr(name, "glass") || strstr(name, "canopy") || strstr(name, "Canopy") ||
           strstr(name, "prop") || strstr(name, "Prop");
}

int cmp_float(const void *a, const void *b)
{
    float x = *(const float *)a, y = *(const float *)b;
    return x > y ? 1 : (y > x ? -1 : 0);
}

// A model's levels of detail given back (assets_lod.cpp makes them); GL names stay
// with the driver, as the model's own do.
void model_lod_free(Model *m)
{
    if (!m->lod) return;
    free(m->lod->verts);
    free(m->lod->idx);
    free(m->lod);
    m->lod = NULL;
}

// a speck from the model's file that the levels of detail have not taken
void model_speck_free(Model *m)
{
    free(m->speck);
    free(m->speckGroup);
    m->speck = NULL;
    m->speckGroup = NULL;
    m->speckTris = 0;
}

// The loaders' common start: an empty, unbuilt model with one grey material. rotDeg,
// sizeFactor and autoOrient stay as the caller or loader sets them.
void model_reset(Model *m, const Model *host)
{
    model_lod_free(m);
    model_speck_free(m);
    free(m->verts);
    m->verts = 0;
    m->vertCount = 0;
    m->groupCount = 0;
    m->built = 0;
    m->genUV = 0;
    m->darkPart = host ? 1 : 0;
    m->matCount = 1;
    memset(m->mats, 0, sizeof m->mats);
    m->mats[0].color[0] = m->mats[0].color[1] = m->mats[0].color[2] = 0.5f;
    m->glReady = 0;
}

static void build_groups(Model *m, int tris, const int *triMat)
{
    m->groupCount = 1;
    m->groups[0].mat = triMat[0];
    m->groups[0].first = 0;
    m->groups[0].count = 0;
    for (int t = 0; t < tris; t++) {
        DrawGroup *g = &m->groups[m->groupCount - 1];
        g->count += 3;
        if (t + 1 < tris && triMat[t + 1] != g->mat && m->groupCount < MODEL_GROUPS) {
            DrawGroup *n = &m->groups[m->groupCount++];
            n->mat = triMat[t + 1];
            n->first = (t + 1) * 3;
            n->count = 0;
        }
    }
}

// centre = mean position; scale from the 95th-percentile distance so stray far
// vertices do not shrink the model
static void centre_and_scale(Model *m)
{
    int n = m->vertCount;
    const float *v = m->verts;
    double s[3] = {0, 0, 0};
    for (int i = 0; i < n; i++)
        for (int k = 0; k < 3; k++) s[k] += v[i * MODEL_VERT_FLOATS + k];
    for (int k = 0; k < 3; k++) m->center[k] = (float)(s[k] / n);
    m->scale = 5.5f;
    float *d = (float *)malloc(sizeof(float) * (size_t)n);
    if (d) {
        for (int i = 0; i < n; i++) {
            float dd = dist3(&v[i * 8], m->center);
            d[i] = dd != dd ? INFINITY : dd;   // NaN would break the sort's ordering
        }
        int at = (int)((float)n * 0.95f);
        if (at >= n) at = n - 1;
        if (at < 0) at = 0;
        // the element a full ascending sort would put at index at, in linear time
        std::nth_element(d, d + at, d + n);
        float r = d[at];
        if (r > 0.0001f) m->scale = 5.5f / r;
        free(d);
    }
    m->scale *= m->sizeFactor;
}

static void orient_fixed(Model *m)
{
    const float k = 3.1415927f / 180.0f;
    float ax = m->rotDeg[0] * k, ay = m->rotDeg[1] * k, az = m->rotDeg[2] * k;
    float rx[16] = {1, 0, 0, 0, 0, cosf(ax), sinf(ax), 0, 0, -sinf(ax), cosf(ax), 0, 0, 0, 0, 1};
    float ry[16] = {cosf(ay), 0, -sinf(ay), 0, 0, 1, 0, 0, sinf(ay), 0, cosf(ay), 0, 0, 0, 0, 1};
    float rz[16] = {cosf(az), sinf(az), 0, 0, -sinf(az), cosf(az), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m_mul(m->orient, rz, ry);
    m_mul(m->orient, m->orient, rx);
}

// Longest extent to x, thinnest to y (up), the other to z; the taller end of the
// middle axis (an aircraft's fin) goes toward +z.
static void orient_auto(Model *m)
{
    int n = m->vertCount;
    const float *v = m->verts;
    float mn[3] = {1e9f, 1e9f, 1e9f}, mx[3] = {-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < n; i++)
        for (int k = 0; k < 3; k++) {
            float p = v[i * 8 + k];
            if (p < mn[k]) mn[k] = p;
            if (p > mx[k]) mx[k] = p;
        }
    float e[3] = {mx[0] - mn[0], mx[1] - mn[1], mx[2] - mn[2]};
    int L = (e[0] >= e[1] && e[0] >= e[2]) ? 0 : (e[1] >= e[2] ? 1 : 2);
    int o1 = L == 0 ? 1 : 0, o2 = L == 2 ? 1 : 2;   // the other two, lower first
    int S = e[o2] > e[o1] ? o2 : o1;
    int T = S == o1 ? o2 : o1;
    float midT = (mn[T] + mx[T]) * 0.5f;
    float sT = (mx[T] - midT) >= (midT - mn[T]) ? 1.0f : -1.0f;
    float midS = (mn[S] + mx[S]) * 0.5f, q = (mx[S] - mn[S]) * 0.25f;
    float frontTop = -1e9f, backTop = -1e9f;
    for (int i = 0; i < n; i++) {
        float pS = v[i * 8 + S], h = (v[i * 8 + T] - midT) * sT;
        if (pS > midS + q && h > frontTop) frontTop = h;
        if (pS < midS - q && h > backTop) backTop = h;
    }
    float sS = frontTop >= backTop ? 1.0f : -1.0f;
    float sL = sT * sS;
    if ((L - T) * (T - S) * (S - L) <= 0) sL = -sL;
    memset(m->orient, 0, sizeof m->orient);
    // column-major: element (row r, column c) at [c * 4 + r]
    m->orient[L * 4 + 0] = sL;
    m->orient[T * 4 + 1] = sT;
    m->orient[S * 4 + 2] = sS;
    m->orient[15] = 1;
}

// the model's frame on n vertices: centred, scaled and turned, normals turned, planar
// uvs where the file had none; cs gets the sum of the placed positions
static void place(const Model *m, float *verts, int n, int hasUV, float cs[3])
{
    cs[0] = cs[1] = cs[2] = 0;
    for (int i = 0; i < n; i++) {
        float *p = verts + (size_t)i * MODEL_VERT_FLOATS;
        float q[3] = {(p[0] - m->center[0]) * m->scale, (p[1] - m->center[1]) * m->scale,
                      (p[2] - m->center[2]) * m->scale};
        m_dir(p, m->orient, q);
        float nn[3] = {p[3], p[4], p[5]};
        m_dir(p + 3, m->orient, nn);
        if (!hasUV) {
            float ax = fabsf(p[3]), ay = fabsf(p[4]), az = fabsf(p[5]);
            if (ay >= ax && ay >= az) {
                p[6] = p[0] / 12.0f + 0.5f;
                p[7] = (p[2] / 12.0f + 0.5f) * 0.5f;
            } else {
                p[6] = p[2] / 12.0f + 0.5f;
                p[7] = (p[1] / 12.0f + 0.5f) * 0.5f + 0.5f;
            }
        }
        for (int k = 0; k < 3; k++) cs[k] += p[k];
    }
}

void model_build(Model *m, float *verts, int tris, int *triMat, const Model *host, int hasUV)
{
    if (!verts || !triMat || tris < 1) { free(verts); free(triMat); return; }
    if (m->verts && m->verts != verts) free(m->verts);
    m->verts = verts;
    m->vertCount = 3 * tris;
    pack_charge((long)tris * MODEL_TRI_BYTES);
    build_groups(m, tris, triMat);
    free(triMat);

    if (host && host->built) {
        memcpy(m->center, host->center, sizeof m->center);
        m->scale = host->scale;
        memcpy(m->orient, host->orient, sizeof m->orient);
    } else {
        centre_and_scale(m);
        if (m->autoOrient) orient_auto(m);
        else orient_fixed(m);
    }

    float cs[3];
    place(m, verts, m->vertCount, hasUV, cs);
    m->genUV = hasUV ? 0 : 1;
    for (int k = 0; k < 3; k++) m->centroid[k] = cs[k] / (float)m->vertCount;
    m->glReady = 0;
    m->built = 1;
}

// A built model's own speck from its file, placed as the model's vertices are: each
// triangle goes to the first draw group of its material (none: it is left out), the
// triangles in the order of their groups. Its vertex data counts toward the pack.
static int speck_group(const int firstOf[MODEL_MATS], int mat)
{
    return mat >= 0 && mat < MODEL_MATS ? firstOf[mat] : -1;
}

void model_build_speck(Model *m, float *verts, int tris, int *triMat)
{
    model_speck_free(m);
    int gn = m->groupCount < MODEL_GROUPS ? m->groupCount : MODEL_GROUPS;
    int firstOf[MODEL_MATS], at[MODEL_GROUPS + 1] = {0};
    for (int k = 0; k < MODEL_MATS; k++) firstOf[k] = -1;
    for (int g = gn - 1; g >= 0; g--)
        if (m->groups[g].mat >= 0 && m->groups[g].mat < MODEL_MATS) firstOf[m->groups[g].mat] = g;
    int kept = 0;
    if (m->built && verts && triMat && tris > 0)
        for (int t = 0; t < tris; t++) {
            int g = speck_group(firstOf, triMat[t]);
            if (g >= 0) { at[g + 1]++; kept++; }
        }
    for (int g = 0; g < gn; g++) at[g + 1] += at[g];
    float *out = kept ? (float *)malloc((size_t)kept * MODEL_TRI_BYTES) : NULL;
    int *outGroup = kept ? (int *)malloc(sizeof(int) * (size_t)kept) : NULL;
    if (out && outGroup && pack_fits((long)kept * MODEL_TRI_BYTES)) {
        for (int t = 0; t < tris; t++) {
            int g = speck_group(firstOf, triMat[t]);
            if (g < 0) continue;
            int k = at[g]++;
            memcpy(out + (size_t)k * 3 * MODEL_VERT_FLOATS, verts + (size_t)t * 3 * MODEL_VERT_FLOATS, MODEL_TRI_BYTES);
            outGroup[k] = g;
        }
        float cs[3];
        place(m, out, 3 * kept, !m->genUV, cs);
        pack_charge((long)kept * MODEL_TRI_BYTES);
        m->speck = out;
        m->speckGroup = outGroup;
        m->speckTris = kept;
    } else {
        free(out);
        free(outGroup);
    }
    free(verts);
    free(triMat);
}
