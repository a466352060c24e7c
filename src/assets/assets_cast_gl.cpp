// assets_cast_gl.cpp -- the shadow casters of a pass in one stream: each model's level
// placed in the world on the CPU, positions only, and drawn with the current depth
// program in two calls, the levels closed and wound outward with their back faces
// culled and the others whole. A software rasteriser spends more on a draw call and
// its matrix than on the few hundred triangles of a caster a few texels wide, so a
// sky full of them goes out as two draws instead of one each. The depths are the
// ones each caster drawn alone writes. A caster a few texels wide is hundreds of
// triangles that mostly fall between texel centres, where they write nothing: with an
// orthographic light they may be left out on the way in (and the vertices only they
// use), which spares the rasteriser their set-up and leaves every depth as it was.
#include <GL/glew.h>
#include "assets/assets_gl.h"
#include <math.h>
#include <string.h>

#define CAST_VERTS   65536                  // placed positions one stream holds
#define CAST_INDICES 262144                 // indices one stream holds, both kinds

static float    cPos[CAST_VERTS * 3];
static unsigned cIdx[2][CAST_INDICES];      // [1]: back faces culled
static int      cIdxN[2], cVertN;
static float    cMVP[16];                   // the light's matrix the flush draws with
static int      cLoc = -1;                  // ... and its uniform in the current program
static unsigned cVbo, cEbo, cVao;
static int      cFlat;                      // the light's matrix is orthographic and the target
                                            // single-sampled: texel centres can be told apart
static float    cVp[4];                     // the target's viewport, px
static float    cWin[CAST_VERTS * 2];       // a caster's vertices on the target, px
static int      cSeen[CAST_VERTS];          // stamp of the caster that last placed a vertex
static unsigned cMap[CAST_VERTS];           // ... and where in the stream it went
static int      cStamp;

// Window positions are compared with this much slack, px: the rasteriser snaps vertices
// to 1/256 of a texel and its own arithmetic may round a little differently.
static const float CAST_SLACK = 1.0f / 32.0f;

void obj_cast_begin(const float mvp[16], int mvpLoc)
{
    memcpy(cMVP, mvp, sizeof cMVP);
    cLoc = mvpLoc;
    cVertN = cIdxN[0] = cIdxN[1] = 0;
    int vp[4] = { 0, 0, 0, 0 }, samples = 0;
    glGetIntegerv(GL_VIEWPORT, vp);
    glGetIntegerv(GL_SAMPLES, &samples);
    for (int i = 0; i < 4; i++) cVp[i] = (float)vp[i];
    cFlat = mvp[3] == 0.0f && mvp[7] == 0.0f && mvp[11] == 0.0f && mvp[15] == 1.0f && samples <= 1 &&
            vp[2] > 0 && vp[3] > 0;
}

// whether some texel centre (i + 0.5) lies within [lo, hi] give or take the slack
static inline int centre_between(float lo, float hi)
{
    return floorf(hi + CAST_SLACK - 0.5f) >= ceilf(lo - CAST_SLACK - 0.5f) || !(lo <= hi);
}

// A caster's triangles that may write a texel go in, with the vertices they use: the
// light's matrix is orthographic, so a triangle whose box on the target holds no texel
// centre covers none. Returns the indices kept.
static int add_seen(const float *src, int nv, const unsigned *ix, int first, int count, const float place[16],
                    unsigned *out)
{
    float a[16];
    m_mul(a, cMVP, place);
    float sx = 0.5f * cVp[2], sy = 0.5f * cVp[3];
    float ax[4] = { sx * a[0], sx * a[4], sx * a[8], sx * a[12] + sx + cVp[0] };
    float ay[4] = { sy * a[1], sy * a[5], sy * a[9], sy * a[13] + sy + cVp[1] };
    for (int i = 0; i < nv; i++) {
        const float *v = src + (size_t)i * MODEL_VERT_FLOATS;
        cWin[2 * i] = ax[0] * v[0] + ax[1] * v[1] + ax[2] * v[2] + ax[3];
        cWin[2 * i + 1] = ay[0] * v[0] + ay[1] * v[1] + ay[2] * v[2] + ay[3];
    }
    if (++cStamp == 0x7fffffff) { memset(cSeen, 0, sizeof cSeen); cStamp = 1; }
    int kept = 0;
    for (int i = 0; i + 2 < count; i += 3) {
        unsigned t[3];
        for (int c = 0; c < 3; c++) {
            unsigned k = ix ? ix[first + i + c] : (unsigned)(first + i + c);
            t[c] = k < (unsigned)nv ? k : 0;
        }
        const float *p = cWin + 2 * t[0], *q = cWin + 2 * t[1], *r = cWin + 2 * t[2];
        float x0 = fminf(p[0], fminf(q[0], r[0])), x1 = fmaxf(p[0], fmaxf(q[0], r[0]));
        float y0 = fminf(p[1], fminf(q[1], r[1])), y1 = fmaxf(p[1], fmaxf(q[1], r[1]));
        if (!centre_between(x0, x1) || !centre_between(y0, y1)) continue;
        for (int c = 0; c < 3; c++) {
            unsigned k = t[c];
            if (cSeen[k] != cStamp) {
                const float *v = src + (size_t)k * MODEL_VERT_FLOATS;
                float *o = cPos + (size_t)cVertN * 3;
                for (int e = 0; e < 3; e++)
                    o[e] = place[e] * v[0] + place[4 + e] * v[1] + place[8 + e] * v[2] + place[12 + e];
                cSeen[k] = cStamp;
                cMap[k] = (unsigned)cVertN++;
            }
            out[kept++] = cMap[k];
        }
    }
    return kept;
}

// One caster at a level placed by `place`: 1 taken, 0 when it is not a model the
// stream can take (the caller draws it alone). With `unseenOut` the triangles that can
// write no texel stay out.
int obj_cast_add(Model *m, int level, const float place[16], int unseenOut)
{
    if (!m || !m->built || !m->verts || m->vertCount < 1) return 0;
    level = model_level(m, level);
    const float *src;
    const unsigned *ix;
    int nv, first, count;
    model_level_source(m, level, &src, &nv, &ix);
    if (level) {
        first = m->lod->levelFirst[level];
        count = m->lod->levelCount[level];
    } else {
        first = 0;
        count = m->vertCount;
    }
    int cull = model_level_closed(m, level);
    if (nv < 1 || count < 3 || nv > CAST_VERTS || count > CAST_INDICES) return 0;
    if (cVertN + nv > CAST_VERTS || cIdxN[cull] + count > CAST_INDICES) obj_cast_flush();
    if (unseenOut && cFlat) {
        cIdxN[cull] += add_seen(src, nv, ix, first, count, place, cIdx[cull] + cIdxN[cull]);
        return 1;
    }
    float *o = cPos + (size_t)cVertN * 3;
    for (int i = 0; i < nv; i++, o += 3) {
        const float *v = src + (size_t)i * MODEL_VERT_FLOATS;
        for (int r = 0; r < 3; r++) o[r] = place[r] * v[0] + place[4 + r] * v[1] + place[8 + r] * v[2] + place[12 + r];
    }
    unsigned *out = cIdx[cull] + cIdxN[cull], base = (unsigned)cVertN;
    for (int i = 0; i < count; i++) {
        unsigned k = ix ? ix[first + i] : (unsigned)(first + i);
        out[i] = base + (k < (unsigned)nv ? k : 0);
    }
    cIdxN[cull] += count;
    cVertN += nv;
    return 1;
}

// What was collected, with the current program: the culled run, then the whole one.
void obj_cast_flush(void)
{
    if (!cVertN || (!cIdxN[0] && !cIdxN[1])) { cVertN = cIdxN[0] = cIdxN[1] = 0; return; }
    if (!cVao) {
        glGenBuffers(1, &cVbo);
        glGenBuffers(1, &cEbo);
        glGenVertexArrays(1, &cVao);
        glBindVertexArray(cVao);
        glBindBuffer(GL_ARRAY_BUFFER, cVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cEbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), (void *)0);
        glBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, cVbo);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)((size_t)cVertN * 3 * sizeof(float)), cPos, GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(cVao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)((size_t)(cIdxN[0] + cIdxN[1]) * sizeof(unsigned)), NULL,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, (GLsizeiptr)((size_t)cIdxN[1] * sizeof(unsigned)), cIdx[1]);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, (GLintptr)((size_t)cIdxN[1] * sizeof(unsigned)),
                    (GLsizeiptr)((size_t)cIdxN[0] * sizeof(unsigned)), cIdx[0]);
    if (cLoc >= 0) glUniformMatrix4fv(cLoc, 1, GL_FALSE, cMVP);
    if (cIdxN[1]) {
        // a closed surface's faces turned away from the light lie behind its others
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        glDrawRangeElements(GL_TRIANGLES, 0, (GLuint)(cVertN - 1), cIdxN[1], GL_UNSIGNED_INT, (void *)0);
        glDisable(GL_CULL_FACE);
    }
    if (cIdxN[0])
        glDrawRangeElements(GL_TRIANGLES, 0, (GLuint)(cVertN - 1), cIdxN[0], GL_UNSIGNED_INT,
                            (void *)((size_t)cIdxN[1] * sizeof(unsigned)));
    glBindVertexArray(0);
    cVertN = cIdxN[0] = cIdxN[1] = 0;
}
