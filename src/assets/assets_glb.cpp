// assets_glb.cpp -- glTF binary models: the chunk walk, materials with their embedded
// base-colour images, the node walk of the first scene and its triangle primitives,
// flattened to world-space triangles for model_build; a file whose nodes name lower
// levels of detail (MSFT_lod) is walked once more for the coarsest, the model's speck.
// Every byte of a model file is outside input: offsets, counts and indices are checked
// before any read, and the node walk is bounded in depth, in visits and in JSON members
// read, so a cyclic or self-multiplying graph cannot run away.
#include "assets/assets.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Loading runs in a fixed order: glb_load_mem finds the two chunks, parses the JSON, reads the
// materials, then walks the nodes, and a single GlbContext carries the growing triangle arrays and
// the limits through that walk. glb_node multiplies the matrices down the tree and hands each mesh
// primitive to read_primitive, which reads its accessors through acc_f and appends world-space
// corners. Materials must come before the walk, because primitives check their material index
// against matCount. Where levels of detail were seen, a second walk fills separate arrays for the
// speck before model_build runs.
int glbSkipMsgs[4];
// Like the skip counters above, this is not reset by glb_load_mem, so the limit of four lines
// spans loads and not one file.
int glbSummaryMsgs;

// one load's state, passed down the node walk
struct GlbContext {
    const JsonValue     *root;
    JsonValue          **nodes;             // "nodes" elements by index
    int                  nodeN;
    JsonValue          **meshes;            // "meshes" elements by index
    int                  meshN;
    JsonValue          **accs;              // "accessors" elements by index
    int                  accN;
    JsonValue          **views;             // "bufferViews" elements by index
    int                  viewN;
    int64_t              work;              // JSON members looked at by the walk
    const unsigned char *bin;
    int                  binLen;
    float               *v;                 // 24 floats per triangle
    int                  tris;
    size_t               vcap;              // floats
    int                 *mat;               // material per triangle
    size_t               mcap;
    int                  hasUV;
    int                  visits;
    int                 *stamp;             // per node: the root walk that reached it last, or null
    int                  stampNow;          // the root walk under way
    int                  lodSeen;           // a node names lower levels of detail (MSFT_lod)
    int                  coarse;            // the walk takes each such node's lowest level instead
    Model               *m;
};

// Built byte by byte, so the address needs no alignment and the host's byte order does not matter.
// The casts come before the shifts to keep the top byte out of a signed int's sign bit.
static uint32_t rd32(const unsigned char *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// The kind numbers are those jval_d assigns: 0 object, 1 array, 2 string, 3 number, 4 true, 5
// false, 6 null or unreadable.
static int is_num(const JsonValue *v) { return v && v->kind == 3; }
static int num_i(const JsonValue *v, int def) { return is_num(v) ? jtoi(v->number) : def; }

// index table of an array so the walk does not re-count long lists
static JsonValue **index_array(const JsonValue *arr, int *n)
{
    *n = jlen(arr);
    // An empty list and a failed allocation both end with a null table and a count of 0, so the
    // callers' range checks turn down every index and need no null test.
    if (*n <= 0) return 0;
    JsonValue **t = (JsonValue **)malloc(sizeof(JsonValue *) * (size_t)*n);
    if (!t) { *n = 0; return 0; }
    int i = 0;
    for (JsonValue *c = arr->firstChild; c && i < *n; c = c->next) t[i++] = c;
    return t;
}

static void skip_msg(int which, const char *fmt, int arg)
{
    if (glbSkipMsgs[which] >= 4) return;
    glbSkipMsgs[which]++;
    printf(fmt, arg);
}

// the accessor a with its buffer view (null when it names none or a missing one)
static int acc_from(const JsonValue *a, const JsonValue *view, int hasView, const unsigned char *bin,
                    int binLen, AccessorView *v)
{
    memset(v, 0, sizeof *v);
    if (!a || a->kind != 0) return 0;
    int64_t viewOff = 0, viewStride = 0;
    if (hasView) {
        viewOff = num_i(jget(view, "byteOffset"), 0);
        viewStride = num_i(jget(view, "byteStride"), 0);
    }
    int64_t off = viewOff + num_i(jget(a, "byteOffset"), 0);
    if (off < 0 || off > binLen) return 0;
    JsonValue *type = jget(a, "type");
    v->compCount = 4;
    if (type && type->kind == 2) {
        if (!strcmp(type->text, "VEC3")) v->compCount = 3;
        else if (!strcmp(type->text, "VEC2")) v->compCount = 2;
        else if (!strcmp(type->text, "SCALAR")) v->compCount = 1;
    }
    v->compType = num_i(jget(a, "componentType"), 5126);
    int size = v->compType == 5123 ? 2 : (v->compType == 5125 || v->compType == 5126) ? 4 : 1;
    v->stride = viewStride ? (int)viewStride : size * v->compCount;
    v->start = bin + off;
    v->end = bin + binLen;
    int count = num_i(jget(a, "count"), 0);
    // three indices a triangle: a primitive of the most triangles has three times the
    // elements in its index accessor (the triangle cap of the primitive follows)
    if (count > GLB_MAX_INDICES || (count > GLB_MAX_COUNT && v->compCount != 1)) return 0;
    v->count = count < 0 ? 0 : count;
    if (jget(a, "sparse")) return 0;
    return 1;
}

// Finds the accessor by stepping through the JSON lists from their start, so the cost grows with
// the index. The node walk uses acc_open_ctx, which goes through the tables instead.
int acc_open(const JsonValue *root, const unsigned char *bin, int binLen, int index, AccessorView *v)
{
    memset(v, 0, sizeof *v);
    if (!root || root->kind != 0) return 0;
    JsonValue *a = jat(jget(root, "accessors"), index);
    JsonValue *bv = jget(a, "bufferView");
    JsonValue *view = is_num(bv) ? jat(jget(root, "bufferViews"), jtoi(bv->number)) : 0;
    return acc_from(a, view, view != 0, bin, binLen, v);
}

// Counts direct children only. The result is charged to the work budget because jget scans members
// one after another, so an object with many members costs more to query.
static int members(const JsonValue *v)
{
    int n = 0;
    if (v && (v->kind == 0 || v->kind == 1))
        for (JsonValue *c = v->firstChild; c; c = c->next) n++;
    return n;
}

// acc_open through the load's index tables, counting the members it reads
static int acc_open_ctx(GlbContext *c, int index, AccessorView *v)
{
    memset(v, 0, sizeof *v);
    if (index < 0 || index >= c->accN) return 0;
    JsonValue *a = c->accs[index];
    JsonValue *bv = jget(a, "bufferView");
    int vi = is_num(bv) ? jtoi(bv->number) : -1;
    JsonValue *view = (vi >= 0 && vi < c->viewN) ? c->views[vi] : 0;
    c->work += members(a) + members(view);
    return acc_from(a, view, view != 0, c->bin, c->binLen, v);
}

float acc_f(const AccessorView *v, int elem, int comp)
{
    // This function does the bounds check for every single read, so callers may pass an element
    // past the count and get 0. With stride 12, element 2, component 1 lies at byte 28 and needs
    // 32 bytes to be available.
    if (!v->start) return 0;
    int size = v->compType == 5123 ? 2 : (v->compType == 5125 || v->compType == 5126) ? 4 : 1;
    int64_t avail = v->end - v->start;
    int64_t off = (int64_t)v->stride * elem + (int64_t)comp * size;
    if (off < 0 || off + size > avail) return 0;
    const unsigned char *p = v->start + off;
    // Copied out because a file offset need not be aligned for a float.
    if (v->compType == 5126) { float f; memcpy(&f, p, 4); return f; }
    if (v->compType == 5125) return (float)rd32(p);
    if (v->compType == 5123) return (float)(p[0] | p[1] << 8);
    return (float)p[0];
}

static void normalise_or_zero(float *n)
{
    float l = len3(n);
    if (l > 1e-6f) { n[0] /= l; n[1] /= l; n[2] /= l; }
    else n[0] = n[1] = n[2] = 0;
}

// Makes room for add more triangles in both arrays, with slack so that small primitives do not
// reallocate each time: 12 triangles on an empty context need 288 floats and get 8480. After a
// failure the context still owns valid arrays with matching capacities, because each pointer is
// stored together with its own capacity.
static int grow(GlbContext *c, int add)
{
    size_t need = (size_t)(c->tris + add) * 24;
    if (need > c->vcap) {
        float *nv = (float *)realloc(c->v, sizeof(float) * (need + 8192));
        if (!nv) return 0;
        c->v = nv;
        c->vcap = need + 8192;
    }
    size_t needM = (size_t)(c->tris + add);
    if (needM > c->mcap) {
        int *nm = (int *)realloc(c->mat, sizeof(int) * (needM + 2048));
        if (!nm) return 0;
        c->mat = nm;
        c->mcap = needM + 2048;
    }
    return 1;
}

static void read_primitive(GlbContext *c, const JsonValue *prim, const float *W)
{
    if (!prim || prim->kind != 0) return;
    if (c->work >= GLB_MAX_WORK) return;
    if (load_stopping(0)) { c->tris = 0; c->work = GLB_MAX_WORK; return; }   // closed meanwhile
    JsonValue *attr = jget(prim, "attributes");
    c->work += 1 + members(prim) + members(attr);
    if (!attr) return;
    JsonValue *mode = jget(prim, "mode");
    if (is_num(mode) && jtoi(mode->number) != 4) {
        skip_msg(0, "[glb] skip: mode=%d\n", jtoi(mode->number));
        return;
    }
    JsonValue *ext = jget(prim, "extensions");
    c->work += members(ext);
    if (jget(ext, "KHR_draco_mesh_compression")) {
        skip_msg(1, "[glb] skip: DRACO compressed\n", 0);
        return;
    }
    JsonValue *pos = jget(attr, "POSITION");
    if (!is_num(pos)) { skip_msg(2, "[glb] skip: no POSITION\n", 0); return; }
    AccessorView P, N, T, I;
    if (!acc_open_ctx(c, jtoi(pos->number), &P)) {
        skip_msg(3, "[glb] skip: POSITION accessor fail\n", 0);
        return;
    }
    if (P.count < 3) return;
    JsonValue *nrm = jget(attr, "NORMAL"), *uv = jget(attr, "TEXCOORD_0"), *ind = jget(prim, "indices");
    int hasN = is_num(nrm) && acc_open_ctx(c, jtoi(nrm->number), &N);
    int hasT = is_num(uv) && acc_open_ctx(c, jtoi(uv->number), &T);
    int hasI = is_num(ind) && acc_open_ctx(c, jtoi(ind->number), &I);
    if (is_num(ind) && !hasI) {                 // never the positions read as a triangle soup
        skip_msg(3, "[glb] skip: indices accessor fail\n", 0);
        return;
    }
    int corners = hasI ? I.count : P.count;
    int tris = corners / 3;
    if (tris < 1 || tris > GLB_MAX_COUNT) return;
    if (tris > GLB_MAX_TRIS - c->tris) return;   // the whole file's budget
    if (!pack_fits((long)(c->tris + tris) * MODEL_TRI_BYTES)) {   // the pack's: the file is refused
        c->tris = 0;
        c->work = GLB_MAX_WORK;
        return;
    }
    int mat = num_i(jget(prim, "material"), 0);
    if (mat < 0 || mat >= c->m->matCount) mat = 0;
    if (!grow(c, tris)) { c->tris = 0; return; }

    const float t[3] = {W[12], W[13], W[14]};
    for (int k = 0; k < tris; k++) {
        // a primitive of millions of triangles is one long step: a close ends it too
        if ((k & 65535) == 65535 && load_stopping(0)) { c->tris = 0; c->work = GLB_MAX_WORK; return; }
        float *out = c->v + (size_t)(c->tris + k) * 24;
        float raw[3][3];
        for (int cn = 0; cn < 3; cn++) {
            int vi = 3 * k + cn;
            if (hasI) {
                float f = acc_f(&I, vi, 0);
                vi = (f >= 0 && f < (float)P.count) ? (int)f : 0;
                if (vi >= P.count) vi = 0;
            }
            float *o = out + cn * 8;
            for (int a = 0; a < 3; a++) raw[cn][a] = acc_f(&P, vi, a);
            m_dir(o, W, raw[cn]);
            o[0] += t[0]; o[1] += t[1]; o[2] += t[2];
            if (hasN) {
                float n[3] = {acc_f(&N, vi, 0), acc_f(&N, vi, 1), acc_f(&N, vi, 2)};
                m_dir(o + 3, W, n);
                normalise_or_zero(o + 3);
            }
            if (hasT) {
                o[6] = acc_f(&T, vi, 0);
                o[7] = acc_f(&T, vi, 1);
                c->hasUV = 1;
            } else o[6] = o[7] = 0;
        }
        if (!hasN) {
            float e1[3], e2[3], fn[3];
            for (int a = 0; a < 3; a++) { e1[a] = raw[1][a] - raw[0][a]; e2[a] = raw[2][a] - raw[0][a]; }
            float cr[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                           e1[0] * e2[1] - e1[1] * e2[0]};
            m_dir(fn, W, cr);
            normalise_or_zero(fn);
            for (int cn = 0; cn < 3; cn++) memcpy(out + cn * 8 + 3, fn, sizeof fn);
        }
        c->mat[c->tris + k] = mat;
    }
    c->tris += tris;
}

// local matrix of a node: "matrix" (missing entries read 0) or T.R.S
static void node_matrix(const JsonValue *node, float *L)
{
    // Matrices are column-major with the translation in entries 12 to 14. A "matrix" array wins,
    // and the separate translation, rotation and scale are then not looked at.
    JsonValue *mx = jget(node, "matrix");
    if (mx && mx->kind == 1) {
        memset(L, 0, sizeof(float) * 16);
        int i = 0;
        for (JsonValue *e = mx->firstChild; e && i < 16; e = e->next, i++)
            L[i] = is_num(e) ? (float)e->number : 0.0f;
        return;
    }
    // The defaults form the identity, so a node with none of the three members leaves its parent's
    // frame unchanged.
    float t[3] = {0, 0, 0}, q[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
    const char *keys[3] = {"translation", "rotation", "scale"};
    float *dst[3] = {t, q, s};
    int lens[3] = {3, 4, 3};
    for (int k = 0; k < 3; k++) {
        JsonValue *a = jget(node, keys[k]);
        if (!a || a->kind != 1) continue;
        int i = 0;
        // A entry that is not a number reads as 1 for scale, since 0 would flatten the model, and
        // as 0 for the other two. A short array keeps the defaults for the rest.
        for (JsonValue *e = a->firstChild; e && i < lens[k]; e = e->next, i++)
            dst[k][i] = is_num(e) ? (float)e->number : (k == 2 ? 1.0f : 0.0f);
    }
    float x = q[0], y = q[1], z = q[2], w = q[3];
    // Stored column by column from the quaternion x, y, z, w, which is used as it stands and must
    // have unit length to give a pure rotation. A quarter turn about z, (0, 0, 0.7071, 0.7071),
    // gives the first column (0, 1, 0): x turns to y.
    float r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w),
                  2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                  2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)};
    for (int col = 0; col < 3; col++) {
        // Scaling whole columns applies the scale before the rotation, as glTF's T * R * S order
        // asks.
        for (int row = 0; row < 3; row++) L[col * 4 + row] = r[col * 3 + row] * s[col];
        L[col * 4 + 3] = 0;
    }
    L[12] = t[0]; L[13] = t[1]; L[14] = t[2]; L[15] = 1;
}

// a node's lower levels of detail, finer to coarser (MSFT_lod "ids"), or null
static JsonValue *lod_ids(const JsonValue *node)
{
    // jget returns null for a null object, so the chain needs no test at each step.
    return jget(jget(jget(node, "extensions"), "MSFT_lod"), "ids");
}

// the last of a node's lower levels of detail, or null
static JsonValue *lod_last(GlbContext *c, const JsonValue *node)
{
    JsonValue *ids = lod_ids(node);
    int n = jlen(ids);
    c->work += n;
    // For ids [5, 6, 7] this is the element holding 7. If the last entry is not a number, the node
    // is treated as one without levels.
    JsonValue *last = n > 0 ? jat(ids, n - 1) : 0;
    return is_num(last) ? last : 0;
}

static void glb_node(GlbContext *c, int index, const float *P, int depth)
{
    if (index < 0 || index >= c->nodeN) return;
    if (depth >= GLB_MAX_DEPTH || c->visits >= GLB_MAX_VISITS || c->work >= GLB_MAX_WORK) return;
    // a node has one parent: within one root's tree a node met again is a cycle or a
    // second parent, and is passed over (a few bytes of such links would otherwise
    // repeat a mesh up to the whole file's triangle budget)
    if (c->stamp) {
        if (c->stamp[index] == c->stampNow) return;
        c->stamp[index] = c->stampNow;
    }
    c->visits++;
    const JsonValue *node = c->nodes[index];
    c->work += 1 + members(node);
    if (node->kind != 0) return;
    // a node with levels of detail (MSFT_lod: "ids" from finer to coarser) stands, in
    // the coarse walk, for the last of them, which takes its place under the same parent
    JsonValue *last = lod_last(c, node);
    if (last) {
        c->lodSeen = 1;
        if (c->coarse) { glb_node(c, jtoi(last->number), P, depth + 1); return; }
    }
    float L[16], W[16];
    node_matrix(node, L);
    m_mul(W, P, L);
    JsonValue *mesh = jget(node, "mesh");
    if (is_num(mesh)) {
        int mi = jtoi(mesh->number);
        if (mi >= 0 && mi < c->meshN) {
            JsonValue *prims = jget(c->meshes[mi], "primitives");
            c->work += members(c->meshes[mi]) + members(prims);
            if (prims && prims->kind == 1)
                for (JsonValue *p = prims->firstChild; p; p = p->next) read_primitive(c, p, W);
        }
    }
    JsonValue *kids = jget(node, "children");
    c->work += members(kids);
    if (kids && kids->kind == 1)
        for (JsonValue *k = kids->firstChild; k; k = k->next)
            if (is_num(k)) glb_node(c, jtoi(k->number), W, depth + 1);
}

// the first scene's nodes, or every node of a file without a scene; each root's tree is
// walked with a fresh stamp, so a node reached from two roots is placed under both
static void walk_scene(GlbContext *c, const JsonValue *sceneNodes)
{
    static const float I[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    c->stamp = (int *)calloc((size_t)c->nodeN + 1, sizeof(int));
    c->stampNow = 0;
    if (jlen(sceneNodes) > 0) {
        for (JsonValue *e = sceneNodes->firstChild; e; e = e->next)
            if (is_num(e)) { c->stampNow++; glb_node(c, jtoi(e->number), I, 0); }
    } else {
        // every node a root, but for those standing as another's lower level of detail
        unsigned char *lower = (unsigned char *)calloc((size_t)c->nodeN + 1, 1);
        for (int i = 0; lower && i < c->nodeN; i++) {
            JsonValue *ids = lod_ids(c->nodes[i]);
            c->work += jlen(ids);
            if (ids && ids->kind == 1)
                for (JsonValue *e = ids->firstChild; e; e = e->next)
                    if (is_num(e) && jtoi(e->number) >= 0 && jtoi(e->number) < c->nodeN) lower[jtoi(e->number)] = 1;
        }
        for (int i = 0; i < c->nodeN; i++)
            if (!lower || !lower[i]) { c->stampNow++; glb_node(c, i, I, 0); }
        free(lower);
    }
    free(c->stamp);
    c->stamp = 0;
}

// materials: a base colour each, and the embedded image of non-clear ones
static void read_materials(GlbContext *c)
{
    Model *m = c->m;
    const JsonValue *root = c->root;
    JsonValue *mats = jget(root, "materials");
    int n = jlen(mats);
    if (n <= 0) return;
    // Materials past the cap are not read. A file without any returns above and keeps the count
    // model_reset left.
    m->matCount = n < MODEL_MATS ? n : MODEL_MATS;
    JsonValue *e = mats->firstChild;
    for (int i = 0; i < m->matCount; i++, e = e->next) {
        Material *mt = &m->mats[i];
        memset(mt, 0, sizeof *mt);
        // A material that is not an object, or has no readable name or factor, keeps this name and
        // the light grey.
        strcpy(mt->name, "mat");
        mt->color[0] = mt->color[1] = mt->color[2] = 0.8f;
        if (e->kind != 0) continue;
        JsonValue *nm = jget(e, "name");
        if (nm && nm->kind == 2) {
            strncpy(mt->name, nm->text, sizeof mt->name - 1);
            mt->name[sizeof mt->name - 1] = 0;
        }
        JsonValue *pbr = jget(e, "pbrMetallicRoughness");
        JsonValue *f = jget(pbr, "baseColorFactor");
        for (int k = 0; k < 3; k++) {
            JsonValue *ch = jat(f, k);
            if (is_num(ch)) mt->color[k] = (float)ch->number;
        }
        JsonValue *bct = jget(pbr, "baseColorTexture");
        // The name decides whether the material is clear, so it has to be read before this test.
        if (!bct || mat_clear(mt->name)) continue;
        JsonValue *ti = jget(bct, "index");
        if (!is_num(ti)) continue;
        // The image is reached by index from texture to image to buffer view. A break anywhere in
        // that chain leaves the material with its plain colour; so does an image that names no
        // buffer view.
        JsonValue *src = jget(jat(jget(root, "textures"), jtoi(ti->number)), "source");
        if (!is_num(src)) continue;
        JsonValue *iv = jget(jat(jget(root, "images"), jtoi(src->number)), "bufferView");
        if (!is_num(iv)) continue;
        JsonValue *view = jat(jget(root, "bufferViews"), jtoi(iv->number));
        JsonValue *bl = jget(view, "byteLength");
        if (!view || !is_num(bl)) continue;
        int64_t off = num_i(jget(view, "byteOffset"), 0), len = jtoi(bl->number);
        // Both values are 64-bit, so the sum cannot wrap and slip under the chunk's length.
        if (off < 0 || len < 1 || off + len > c->binLen) continue;
        int w = 0, h = 0;
        unsigned char *px = tex_decode_mem(c->bin + off, (int)len, &w, &h);
        if (!px) continue;
        unsigned tex = tex_make(w, h, px);
        free(px);
        // tex_make returns 0 when no GL side is hooked up or the pack's budget is used up, and the
        // material then stays untextured.
        if (tex) { mt->tex = tex; mt->hasTex = 1; }
    }
}

void glb_load_mem(Model *m, const unsigned char *data, int len, const char *name, const Model *host)
{
    model_reset(m, host);
    m->autoOrient = 1;
    if (!data || len < 20 || rd32(data) != 0x46546C67u) return;
    const unsigned char *json = 0, *bin = 0;
    uint32_t jsonLen = 0, binLen = 0;
    int64_t at = 12;
    while ((int64_t)len - at >= 8) {
        uint32_t cl = rd32(data + at), type = rd32(data + at + 4);
        if ((int64_t)cl > (int64_t)len - at - 8) break;
        if (type == 0x4E4F534Au) { json = data + at + 8; jsonLen = cl; }
        else if (type == 0x004E4942u) { bin = data + at + 8; binLen = cl; }
        at += 8 + (int64_t)cl;
    }
    if (!json || !bin) return;
    // the text's copy and its tree are held in the load's budget while the file loads:
    // a tree that would pass it is cut there and the file refused
    long held = (long)jsonLen + 1;
    if (!pack_hold(held)) return;
    char *text = (char *)malloc((size_t)jsonLen + 1);
    JsonValue *root = (JsonValue *)calloc(1, sizeof(JsonValue));
    if (!text || !root) { free(text); free(root); pack_release(held); return; }
    memcpy(text, json, jsonLen);
    text[jsonLen] = 0;
    json_budget(pack_room());
    jval(text, root);
    long tree = json_held();
    int cut = json_over();
    json_budget(LONG_MAX);
    if (cut || !pack_hold(tree)) {
        printf("[glb] %s: its JSON passes the model memory budget, not loaded\n", name ? name : "");
        pack_fits(LONG_MAX);                // the load is refused as a whole
        jfree(root);
        free(text);
        pack_release(held);
        return;
    }
    held += tree;

    GlbContext c;
    memset(&c, 0, sizeof c);
    c.root = root;
    c.bin = bin;
    c.binLen = (int)binLen;
    c.m = m;
    JsonValue *nodes = jget(root, "nodes"), *meshes = jget(root, "meshes");
    c.nodes = index_array(nodes, &c.nodeN);
    c.meshes = index_array(meshes, &c.meshN);
    c.accs = index_array(jget(root, "accessors"), &c.accN);
    c.views = index_array(jget(root, "bufferViews"), &c.viewN);

    read_materials(&c);
    JsonValue *sn = jget(jat(jget(root, "scenes"), 0), "nodes");
    walk_scene(&c, sn);
    // a file with levels of detail: its coarsest level is the model's speck
    float *speck = 0;
    int *speckMat = 0, speckTris = 0;
    if (c.lodSeen && c.tris > 0) {
        GlbContext f = c;
        c.v = 0; c.mat = 0; c.tris = 0; c.vcap = c.mcap = 0; c.visits = 0;
        c.coarse = 1;
        walk_scene(&c, sn);
        speck = c.v; speckMat = c.mat; speckTris = c.tris;
        c.v = f.v; c.mat = f.mat; c.tris = f.tris; c.vcap = f.vcap; c.mcap = f.mcap; c.hasUV = f.hasUV;
    }
    if (glbSummaryMsgs < 4) {
        glbSummaryMsgs++;
        printf("[glb] %s => nodes=%d meshes=%d tris=%d\n", name ? name : "", jlen(nodes), jlen(meshes),
               c.tris);
    }
    if (c.tris > 0) {
        float *v = (float *)realloc(c.v, sizeof(float) * (size_t)c.tris * 24);   // drop the slack
        model_build(m, v ? v : c.v, c.tris, c.mat, host, c.hasUV);
    } else {
        free(c.v);
        free(c.mat);
    }
    if (speckTris > 0 && m->built) model_build_speck(m, speck, speckTris, speckMat);
    else { free(speck); free(speckMat); }
    if (m->darkPart)
        for (int i = 0; i < MODEL_MATS; i++) {
            if (m->mats[i].tex) tex_delete(m->mats[i].tex);
            m->mats[i].tex = 0;
            m->mats[i].hasTex = 0;
        }
    free(c.nodes);
    free(c.meshes);
    free(c.accs);
    free(c.views);
    jfree(root);
    free(text);
    pack_release(held);
}

void glb_load(Model *m, const char *path, const Model *host)
{
    int len = 0;
    long held;
    char *data = read_file_held(path, &len, &held);
    if (!data) { model_reset(m, host); m->autoOrient = 1; return; }
    glb_load_mem(m, (const unsigned char *)data, len, path, host);
    free(data);
    pack_release(held);
}
