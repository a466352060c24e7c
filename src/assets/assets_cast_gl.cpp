// assets_cast_gl.cpp -- the shadow casters of a pass in one stream: each model's level
// placed in the world on the CPU, positions only, and drawn with the current depth
// program in two calls, the levels closed and wound outward with their back faces
// culled and the others whole. A software rasteriser spends more on a draw call and
// its matrix than on the few hundred triangles of a caster a few texels wide, so a
// sky full of them goes out as two draws instead of one each. The depths are the
// ones each caster drawn alone writes.
#include <GL/glew.h>
#include "assets/assets_gl.h"
#include <string.h>

#define CAST_VERTS   65536                  // placed positions one stream holds
#define CAST_INDICES 262144                 // indices one stream holds, both kinds

static float    cPos[CAST_VERTS * 3];
static unsigned cIdx[2][CAST_INDICES];      // [1]: back faces culled
static int      cIdxN[2], cVertN;
static float    cMVP[16];                   // the light's matrix the flush draws with
static int      cLoc = -1;                  // ... and its uniform in the current program
static unsigned cVbo, cEbo, cVao;

void obj_cast_begin(const float mvp[16], int mvpLoc)
{
    memcpy(cMVP, mvp, sizeof cMVP);
    cLoc = mvpLoc;
    cVertN = cIdxN[0] = cIdxN[1] = 0;
}

// One caster at a level placed by `place`: 1 taken, 0 when it is not a model the
// stream can take (the caller draws it alone).
int obj_cast_add(Model *m, int level, const float place[16])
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
