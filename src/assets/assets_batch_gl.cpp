// assets_batch_gl.cpp -- many models, each at a level of detail, placed in the world on
// the CPU into one vertex stream and drawn with one call per texture: the distant
// aircraft of a frame. A software rasteriser spends more on one draw call and its
// uniforms than on the few dozen triangles of an aircraft a few pixels wide, so a sky
// full of them goes out as a handful of draws. The picture is the one obj_draw_level
// gives: the same colour rule, and on the shader path the same lighting with the light
// turning with each model, on the fixed-function path the normals as the model-view
// stack would turn them. Levels closed and wound outward leave out their back faces,
// which their front faces hide anyway: the rasteriser's cost goes by triangles. A
// stream may also leave out the triangles that light no sample of the frame. A software
// rasteriser sets triangles up on the calling thread and fills them on its own threads
// only once what was drawn is flushed to it: a large stream hands its first half over
// before it sets up the second, so that both run at once.
#include <GL/glew.h>
#include "assets/assets_gl.h"
#include "platform/vecmath.h"
#include "render/render_height.h"
#include <meshoptimizer.h>
#include <stddef.h>
#include <string.h>

#define BATCH_VERTS   65536             // vertices one stream holds
#define BATCH_INDICES 196608            // indices one stream holds
#define BATCH_ITEMS   1024              // placed models one stream holds
#define BATCH_SLOTS   64                // textures one stream holds, untextured (0) counted,
                                        // and each once more with back faces culled
#define BATCH_HANDOVER 6000             // indices from which a stream is handed over in two halves

struct BatchVert {
    float p[3];                         // world position
    float n[3];                         // normal placed with the model
    float uv[2];
    float c[3];                         // the group's flat colour (white when textured)
    float l[3];                         // the model's light vector, world space (shader path)
};

// one model to place: its level (0: its own triangles), its placement and its
// fallback texture
struct BatchItem {
    Model   *m;
    int      level;
    int      cull;                      // 1: its back faces are left out
    unsigned fallback;
    float    place[16];
};

unsigned pModelBatch;
static int      uMVP = -1, uMV = -1, uTex = -1, uHasTex = -1, uFogCol = -1, uFogDen = -1;
static int      aCol = -1, aLight = -1;
static unsigned vbo, ebo, vao;

static BatchItem items[BATCH_ITEMS];
static int       itemN;
static int       needVerts, needIdx;    // what the collected items will take
static unsigned  bTex[BATCH_SLOTS];     // the stream's textures, 0 untextured
static int       bCull[BATCH_SLOTS];    // ... drawn with back faces culled
static int       bTexIdx[BATCH_SLOTS];  // indices drawn with each
static int       bTexN;
static BatchVert bv[BATCH_VERTS];
static unsigned  bIdx[BATCH_INDICES];
static int       bSeen[BATCH_VERTS];    // stamp of the group that last took a level vertex
static int       bMap[BATCH_VERTS];     // ... and where in the stream it went
static int       bStamp;
static float     bView[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
static float     bProj[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
static CoverView bCover;                // where the stream's triangles land, when bCovered
static int       bCovered;
static int       cSeen[BATCH_VERTS];    // stamp of the item that last put a level vertex on screen
static CoverPt   cPt[BATCH_VERTS];      // ... where it went
static int       cStamp;

// A model's own triangles are a soup, each corner its own vertex; where corners share
// a position they go to the screen once. Per model, the first vertex at each position.
#define WELD_MODELS 4
static const float *weldOf[WELD_MODELS];
static int       weldN[WELD_MODELS];
static unsigned  weldMap[WELD_MODELS][BATCH_VERTS];
static int       weldNext;

void obj_batch_init(unsigned program)
{
    pModelBatch = program;
    itemN = bTexN = needVerts = needIdx = 0;
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glGenVertexArrays(1, &vao);
    if (!program) return;
    uMVP = glGetUniformLocation(program, "uMVP");
    uMV = glGetUniformLocation(program, "uMV");
    uTex = glGetUniformLocation(program, "uTex");
    uHasTex = glGetUniformLocation(program, "uHasTex");
    uFogCol = glGetUniformLocation(program, "uFogCol");
    uFogDen = glGetUniformLocation(program, "uFogDen");
    aCol = glGetAttribLocation(program, "aCol");
    aLight = glGetAttribLocation(program, "aLight");
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    const int at[5] = { 0, 1, 2, aCol, aLight }, n[5] = { 3, 3, 2, 3, 3 };
    const size_t off[5] = { offsetof(BatchVert, p), offsetof(BatchVert, n), offsetof(BatchVert, uv),
                            offsetof(BatchVert, c), offsetof(BatchVert, l) };
    for (int i = 0; i < 5; i++) {
        if (at[i] < 0) continue;
        glEnableVertexAttribArray((GLuint)at[i]);
        glVertexAttribPointer((GLuint)at[i], n[i], GL_FLOAT, GL_FALSE, sizeof(BatchVert), (void *)off[i]);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void obj_batch_begin(const float view[16], const float proj[16])
{
    memcpy(bView, view, sizeof bView);
    memcpy(bProj, proj, sizeof bProj);
    bCovered = 0;
}

void cover_view_gl(CoverView *v, const float clip[16])
{
    int viewport[4], samples = 0;
    float pos[2 * COVER_SAMPLES];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SAMPLES, &samples);
    if (samples > COVER_SAMPLES / 2) samples = COVER_SAMPLES / 2;
    for (int i = 0; i < samples; i++) glGetMultisamplefv(GL_SAMPLE_POSITION, (GLuint)i, pos + 2 * i);
    cover_view(v, clip, viewport, samples > 1 ? pos : NULL, samples > 1 ? samples : 0);
}

void obj_batch_cover(void)
{
    float clip[16];
    m_mul(clip, bProj, bView);
    cover_view_gl(&bCover, clip);
    bCovered = 1;
}

// the stream's slot of texture tex (0 untextured) with or without culling, -1 when it
// has none
static int tex_slot(unsigned tex, int cull)
{
    for (int i = 0; i < bTexN; i++)
        if (bTex[i] == tex && bCull[i] == cull) return i;
    return -1;
}

// the texture a group of a placed model draws with, 0 untextured
static unsigned group_tex(const Model *m, int g, unsigned fallback, GroupLook *look)
{
    group_look(m, g, fallback, look);
    return look->textured ? look->tex : 0;
}

int obj_batch_add(Model *m, unsigned fallback, int level, const float place[16])
{
    if (!m || !m->built || !m->verts || m->vertCount < 1) return 0;
    if (pModel && !pModelBatch) return 0;   // the shader path without its stream program
    level = model_level(m, level);
    const float *src;
    const unsigned *ix;
    int nv;
    model_level_source(m, level, &src, &nv, &ix);
    if (nv < 1 || nv > BATCH_VERTS || (level && !ix)) return 0;
    int groups = m->groupCount < MODEL_GROUPS ? m->groupCount : MODEL_GROUPS;
    int cull = model_level_closed(m, level);
    unsigned texes[MODEL_GROUPS];
    int verts = 0, idx = 0, distinct = 0, fresh = 0;
    for (int g = 0; g < groups; g++) {
        int first, count;
        if (!group_level_range(m, g, level, &first, &count)) continue;
        GroupLook look;
        unsigned t = group_tex(m, g, fallback, &look);
        int k = 0;
        while (k < distinct && texes[k] != t) k++;
        if (k == distinct) {
            texes[distinct++] = t;
            fresh += tex_slot(t, cull) < 0;
        }
        idx += count;
        verts += count < nv ? count : nv;   // each group takes its own copies of the vertices
    }
    if (!distinct) return 1;                // nothing of it shows at this level
    if (distinct > BATCH_SLOTS || verts > BATCH_VERTS || idx > BATCH_INDICES) return 0;
    if (itemN == BATCH_ITEMS || needVerts + verts > BATCH_VERTS || needIdx + idx > BATCH_INDICES ||
        bTexN + fresh > BATCH_SLOTS) {
        obj_batch_flush();
        fresh = distinct;
    }
    for (int k = 0; k < distinct; k++)
        if (tex_slot(texes[k], cull) < 0) {
            bTex[bTexN] = texes[k];
            bCull[bTexN] = cull;
            bTexIdx[bTexN++] = 0;
        }
    for (int g = 0; g < groups; g++) {
        int first, count;
        if (!group_level_range(m, g, level, &first, &count)) continue;
        GroupLook look;
        bTexIdx[tex_slot(group_tex(m, g, fallback, &look), cull)] += count;
    }
    BatchItem *it = &items[itemN++];
    it->m = m;
    it->level = level;
    it->cull = cull;
    it->fallback = fallback;
    memcpy(it->place, place, sizeof it->place);
    needVerts += verts;
    needIdx += idx;
    return 1;
}

static const unsigned *soup_weld(const Model *m)
{
    for (int i = 0; i < WELD_MODELS; i++)
        if (weldOf[i] == m->verts && weldN[i] == m->vertCount) return weldMap[i];
    if (m->vertCount > BATCH_VERTS) return NULL;
    static unsigned ident[BATCH_VERTS];
    for (int i = 0; i < m->vertCount; i++) ident[i] = (unsigned)i;
    int w = weldNext;
    weldNext = (weldNext + 1) % WELD_MODELS;
    meshopt_generateShadowIndexBuffer(weldMap[w], ident, (size_t)m->vertCount, m->verts, (size_t)m->vertCount,
                                      3 * sizeof(float), MODEL_VERT_BYTES);
    weldOf[w] = m->verts;
    weldN[w] = m->vertCount;
    return weldMap[w];
}

// Whether the triangle of corners t (a level's vertices at src, nv of them) may light a
// sample of the frame: each corner goes to the screen once per placed model, and for a
// model's own soup (weld) once per position.
static int tri_lights_a_sample(const CoverView *cover, const float *src, int nv, const unsigned *weld, unsigned t[3])
{
    for (int c = 0; c < 3; c++) {
        if (t[c] >= (unsigned)nv) t[c] = 0;
        if (weld) t[c] = weld[t[c]];
        if (cSeen[t[c]] == cStamp) continue;
        cover_point(cover, src + (size_t)t[c] * MODEL_VERT_FLOATS, &cPt[t[c]]);
        cSeen[t[c]] = cStamp;
    }
    return cover_tri(cover, &cPt[t[0]], &cPt[t[1]], &cPt[t[2]]);
}

// One collected model placed into the stream: its vertices, each group's own copies,
// and its indices at the cursors of their textures.
static void place_item(const BatchItem *it, int *vertN, int cursor[BATCH_SLOTS])
{
    const Model *m = it->m;
    const float *place = it->place, *src;
    const unsigned *ix;
    int nv;
    model_level_source(m, it->level, &src, &nv, &ix);
    float N[9];
    if (pModel) {                           // the model program turns normals by the plain matrix
        for (int c = 0; c < 3; c++)
            for (int r = 0; r < 3; r++) N[c * 3 + r] = place[c * 4 + r];
    } else {
        normal_matrix(place, N);
    }
    float L[3];
    m_dir(L, place, SUN_DIR);
    if (++cStamp == 0x7fffffff) { memset(cSeen, 0, sizeof cSeen); cStamp = 1; }
    CoverView cover = bCover;               // the model's own points straight to the screen
    const unsigned *weld = NULL;            // corner to the first vertex at its position
    if (bCovered) {
        m_mul(cover.clip, bCover.clip, place);
        if (!ix) weld = soup_weld(m);
    }
    int groups = m->groupCount < MODEL_GROUPS ? m->groupCount : MODEL_GROUPS;
    for (int g = 0; g < groups; g++) {
        int first, count;
        if (!group_level_range(m, g, it->level, &first, &count)) continue;
        GroupLook look;
        int s = tex_slot(group_tex(m, g, it->fallback, &look), it->cull);
        if (++bStamp == 0x7fffffff) { memset(bSeen, 0, sizeof bSeen); bStamp = 1; }
        unsigned *out = bIdx + cursor[s];
        int kept = 0;
        for (int i = 0; i < count; i++) {
            unsigned k = ix ? ix[first + i] : (unsigned)(first + i);
            if (k >= (unsigned)nv) k = 0;
            if (bCovered && i % 3 == 0 && i + 2 < count) {  // a triangle that lights no sample stays out
                unsigned t[3] = { k, ix ? ix[first + i + 1] : k + 1, ix ? ix[first + i + 2] : k + 2 };
                if (!tri_lights_a_sample(&cover, src, nv, weld, t)) { i += 2; continue; }
            }
            if (bSeen[k] != bStamp) {
                const float *v = src + (size_t)k * MODEL_VERT_FLOATS;
                BatchVert *o = &bv[*vertN];
                for (int r = 0; r < 3; r++) {
                    o->p[r] = place[r] * v[0] + place[4 + r] * v[1] + place[8 + r] * v[2] + place[12 + r];
                    o->n[r] = N[r] * v[3] + N[3 + r] * v[4] + N[6 + r] * v[5];
                    o->c[r] = look.color[r];
                    o->l[r] = L[r];
                }
                o->uv[0] = v[6];
                o->uv[1] = v[7];
                bSeen[k] = bStamp;
                bMap[k] = (*vertN)++;
            }
            out[kept++] = (unsigned)bMap[k];
        }
        cursor[s] += kept;
    }
}

static void cull_faces(int on)
{
    if (on) {
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

// After a draw of n of the stream's all indices: once half of them are drawn, the
// rasteriser takes them while the rest is set up.
static void hand_over_half(int *sent, int n, int all, int *handed)
{
    *sent += n;
    if (*handed || 2 * *sent < all) return;
    glFlush();
    *handed = 1;
}

void obj_batch_flush(void)
{
    if (itemN == 0) { bTexN = needVerts = needIdx = 0; return; }
    size_t offset[BATCH_SLOTS];
    int cursor[BATCH_SLOTS], at = 0, vertN = 0;
    for (int s = 0; s < bTexN; s++) {
        cursor[s] = at;
        offset[s] = (size_t)at * sizeof(unsigned);
        at += bTexIdx[s];
    }
    for (int i = 0; i < itemN; i++) place_item(&items[i], &vertN, cursor);
    for (int s = 0; s < bTexN; s++)         // the indices each texture kept
        bTexIdx[s] = cursor[s] - (int)(offset[s] / sizeof(unsigned));
    if (vertN == 0) { itemN = bTexN = needVerts = needIdx = 0; return; }
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(vertN * sizeof(BatchVert)), bv, GL_STREAM_DRAW);
    if (pModel) {
        float mvp[16];
        m_mul(mvp, bProj, bView);
        glUseProgram(pModelBatch);
        glUniformMatrix4fv(uMVP, 1, GL_FALSE, mvp);
        glUniformMatrix4fv(uMV, 1, GL_FALSE, bView);
        glUniform3fv(uFogCol, 1, g_fogColor);
        glUniform1f(uFogDen, FOG_DENSITY);
        glUniform1i(uTex, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(at * sizeof(unsigned)), bIdx, GL_STREAM_DRAW);
        int sent = 0, handed = at < BATCH_HANDOVER;
        for (int s = 0; s < bTexN; s++) {
            if (!bTexIdx[s]) continue;
            glUniform1i(uHasTex, bTex[s] != 0);
            if (bTex[s]) glBindTexture(GL_TEXTURE_2D, bTex[s]);
            cull_faces(bCull[s]);
            glDrawRangeElements(GL_TRIANGLES, 0, (GLuint)(vertN - 1), bTexIdx[s], GL_UNSIGNED_INT, (void *)offset[s]);
            hand_over_half(&sent, bTexIdx[s], at, &handed);
        }
        glBindVertexArray(0);
        glUseProgram(0);
    } else {
        glBindVertexArray(0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(at * sizeof(unsigned)), bIdx, GL_STREAM_DRAW);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(BatchVert), (void *)offsetof(BatchVert, p));
        glNormalPointer(GL_FLOAT, sizeof(BatchVert), (void *)offsetof(BatchVert, n));
        glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVert), (void *)offsetof(BatchVert, uv));
        glColorPointer(3, GL_FLOAT, sizeof(BatchVert), (void *)offsetof(BatchVert, c));
        int sent = 0, handed = at < BATCH_HANDOVER;
        for (int s = 0; s < bTexN; s++) {
            if (!bTexIdx[s]) continue;
            if (bTex[s]) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, bTex[s]);
            } else {
                glDisable(GL_TEXTURE_2D);
            }
            cull_faces(bCull[s]);
            glDrawRangeElements(GL_TRIANGLES, 0, (GLuint)(vertN - 1), bTexIdx[s], GL_UNSIGNED_INT, (void *)offset[s]);
            hand_over_half(&sent, bTexIdx[s], at, &handed);
        }
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glDisable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
    }
    cull_faces(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    itemN = bTexN = needVerts = needIdx = 0;
}
