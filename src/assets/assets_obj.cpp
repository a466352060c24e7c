// assets_obj.cpp -- Wavefront OBJ models with their MTL library: positions, normals,
// texture coordinates, faces of three or four corners and material switches, then
// the texture hunt with its fallbacks (model packs often name textures that are not
// there). OBJ models keep their own axes, turned only by the caller's rotDeg.
#include "assets/assets.h"
#include "platform/vecmath.h"
#include "platform/platform.h"
#include <ctype.h>
#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#define OBJ_ORPHANS 4                       // map_Kd names seen before any newmtl

// growing working arrays of one load
struct ObjArrays {
    float *pos, *nrm, *uv;                  // 3, 3 and 2 floats per entry
    int    posN, nrmN, uvN, posCap, nrmCap, uvCap;
    int   *faces;                           // 9 ints per face: 3 corners of (v, vt, vn)
    int   *fmat;                            // material per face
    int    faceN, faceCap;
    int    failed;                          // an allocation failed or the pack budget ran out: dropped
    int    capped;                          // GLB_MAX_TRIS faces read: the rest of the file is not
    long   held;                            // bytes the arrays hold in the load's budget
};

// The arrays grow by doubling, each growth held in the load's budget first: a file of
// millions of vertices is refused when its arrays would pass the budget.
static int grow_f(float **a, int *cap, int n, int per, int start, long *held)
{
    if (n < *cap) return 1;
    if (*cap >= INT_MAX / 2) return 0;
    int nc = *cap ? *cap * 2 : start;
    long more = (long)sizeof(float) * (nc - *cap) * per;
    if (!pack_hold(more)) return 0;
    *held += more;
    float *na = (float *)realloc(*a, sizeof(float) * (size_t)nc * per);
    if (!na) return 0;
    *a = na;
    *cap = nc;
    return 1;
}

// Returns 0 at the first number that is missing. Those read before it are already in out, so
// callers use out only after a 1.
static int read_floats(const char *s, float *out, int n)
{
    for (int i = 0; i < n; i++) {
        char *end;
        out[i] = strtof(s, &end);
        if (end == s) return 0;
        s = end;
    }
    return 1;
}

static const char *skip_blank(const char *s)
{
    while (*s == ' ' || *s == '\t') s++;
    return s;
}

// copies at most max bytes of s; the line is already cut at CR and LF
static void copy_name(char *dst, const char *s, int max)
{
    // dst needs max + 1 bytes for the NUL, which is why callers pass 63 for a 64-byte name.
    int n = (int)strlen(s);
    if (n > max) n = max;
    memcpy(dst, s, (size_t)n);
    dst[n] = 0;
}

static long read_int(const char **s, int *ok)
{
    char *end;
    long v = strtol(*s, &end, 10);
    *ok = end != *s;
    *s = end;
    // Clamping keeps the later cast to int from wrapping: 99999999999 becomes INT_MAX, which
    // resolve then finds outside the array.
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return v;
}

static void add_face(ObjArrays *a, const int c[4][3], int i0, int i1, int i2, int mat)
{
    if (a->faceN >= GLB_MAX_TRIS) { a->capped = 1; return; }    // the per-file cap, as for GLB
    if (!pack_fits((long)(a->faceN + 1) * MODEL_TRI_BYTES)) { a->failed = 1; return; }
    if (a->faceN >= a->faceCap) {
        if (a->faceCap >= INT_MAX / 2) { a->failed = 1; return; }
        int nc = a->faceCap ? a->faceCap * 2 : 256;
        long more = (long)sizeof(int) * 10 * (nc - a->faceCap);
        if (!pack_hold(more)) { a->failed = 1; return; }
        a->held += more;
        int *nf = (int *)realloc(a->faces, sizeof(int) * 9 * (size_t)nc);
        if (nf) a->faces = nf;
        int *nm = nf ? (int *)realloc(a->fmat, sizeof(int) * (size_t)nc) : 0;
        if (!nf || !nm) { a->failed = 1; return; }
        a->fmat = nm;
        a->faceCap = nc;
    }
    int *f = a->faces + (size_t)a->faceN * 9;
    const int ids[3] = {i0, i1, i2};
    for (int k = 0; k < 3; k++)
        for (int j = 0; j < 3; j++) f[k * 3 + j] = c[ids[k]][j];
    a->fmat[a->faceN++] = mat;
}

// Takes corners written v, v/vt, v//vn or v/vt/vn and stores the indices as the file gives them;
// build_vertices resolves them once the arrays are complete. A part left out stays 0, and corners
// past the fourth are not read.
static void read_face(ObjArrays *a, const char *s, int mat)
{
    int c[4][3];
    int n = 0;
    memset(c, 0, sizeof c);
    while (n < 4) {
        s = skip_blank(s);
        if (!*s) break;
        int ok;
        c[n][0] = (int)read_int(&s, &ok);
        // A word that does not start with a number costs one byte and counts as a corner with
        // index 0, which resolve turns into the first position.
        if (!ok) { c[n][0] = 0; s++; n++; continue; }
        if (*s == '/') {
            s++;
            if (*s == '/') { s++; c[n][2] = (int)read_int(&s, &ok); }
            else {
                c[n][1] = (int)read_int(&s, &ok);
                if (*s == '/') { s++; c[n][2] = (int)read_int(&s, &ok); }
            }
        }
        n++;
    }
    if (n < 3) return;
    add_face(a, c, 0, 1, 2, mat);
    // A quad is split along the diagonal from its first corner: 0 1 2 and 0 2 3 both keep the
    // winding of the face.
    if (n == 4) add_face(a, c, 0, 2, 3, mat);
}

// usemtl: find the material by name or add it while there is room
static int switch_material(Model *m, const char *name)
{
    // Material 0 from model_reset has an empty name, so a usemtl without a name selects it.
    for (int i = 0; i < m->matCount; i++)
        if (!strcmp(m->mats[i].name, name)) return i;
    // With the table full, further names share material 0.
    if (m->matCount >= MODEL_MATS) return 0;
    Material *mt = &m->mats[m->matCount];
    memset(mt, 0, sizeof *mt);
    copy_name(mt->name, name, 63);
    mt->color[0] = mt->color[1] = mt->color[2] = 0.5f;
    return m->matCount++;
}

// positive i is element i-1; zero and negative count back from the end; anything
// outside the array is element 0
static int resolve(int i, int count)
{
    // With 10 entries, 3 gives 2 and -1 gives 9, while 0 and 11 both give 10, which is out of
    // range and so becomes 0. The array must not be empty, since element 0 is the answer even
    // then.
    int64_t r = i > 0 ? (int64_t)i - 1 : (int64_t)count + i;
    return (r < 0 || r >= count) ? 0 : (int)r;
}

static float *build_vertices(const ObjArrays *a)
{
    float *v = (float *)malloc(sizeof(float) * (size_t)a->faceN * 24);
    if (!v) return 0;
    for (int f = 0; f < a->faceN; f++) {
        const int *c = a->faces + (size_t)f * 9;
        float *o = v + (size_t)f * 24;
        const float *p[3];
        for (int k = 0; k < 3; k++) p[k] = a->pos + (size_t)resolve(c[k * 3], a->posN) * 3;
        float e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        float e2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        float fn[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                       e1[0] * e2[1] - e1[1] * e2[0]};
        float l = len3(fn);
        if (l > 1e-6f) { fn[0] /= l; fn[1] /= l; fn[2] /= l; }
        else fn[0] = fn[1] = fn[2] = 0;
        for (int k = 0; k < 3; k++) {
            float *q = o + k * 8;
            memcpy(q, p[k], sizeof(float) * 3);
            if (c[k * 3 + 2] && a->nrmN > 0)
                memcpy(q + 3, a->nrm + (size_t)resolve(c[k * 3 + 2], a->nrmN) * 3, sizeof(float) * 3);
            else memcpy(q + 3, fn, sizeof fn);
            if (c[k * 3 + 1] && a->uvN > 0) {
                const float *t = a->uv + (size_t)resolve(c[k * 3 + 1], a->uvN) * 2;
                q[6] = t[0];
                q[7] = 1.0f - t[1];
            } else q[6] = q[7] = 0;
        }
    }
    return v;
}

// splits buf into lines in place: LF ends a line, CR cuts it short
static char *next_line(char **at)
{
    // Lines point into the buffer, so it must outlive them. An empty line comes back as an empty
    // string; only the end of the text gives 0.
    char *s = *at;
    if (!s || !*s) return 0;
    char *e = strchr(s, '\n');
    if (e) { *e = 0; *at = e + 1; }
    else *at = s + strlen(s);
    char *cr = strchr(s, '\r');
    if (cr) *cr = 0;
    return s;
}

// Fills in materials that usemtl has already added, so it has to run after the faces are read;
// library entries the model does not use change nothing. A library that cannot be read leaves the
// colours grey.
static void read_library(Model *m, const char *folder, const char *lib, char orphans[][128], int *orphanN)
{
    char path[512];
    snprintf(path, sizeof path, "%s%s", folder, lib);
    char *buf = read_file_all(path);
    if (!buf) return;
    char cur[64] = "";
    char *at = buf, *line;
    while ((line = next_line(&at))) {
        if (!strncmp(line, "newmtl", 6)) {
            // Cut at 63 bytes just as usemtl names are, so overlong names still match.
            copy_name(cur, skip_blank(line + 6), 63);
        } else if (!strncmp(line, "map_Kd", 6)) {
            char name[128];
            copy_name(name, skip_blank(line + 6), 127);
            if (cur[0]) {
                for (int i = 0; i < m->matCount; i++) {
                    Material *mt = &m->mats[i];
                    if (strcmp(mt->name, cur) || mat_clear(mt->name)) continue;
                    unsigned t = try_load_tex(folder, name);
                    // The old texture goes only once the new one has loaded, so a bad map_Kd line
                    // does not lose an earlier good one.
                    if (t) { tex_delete(mt->tex); mt->tex = t; mt->hasTex = 1; }
                }
            } else if (*orphanN < OBJ_ORPHANS) {
                strcpy(orphans[(*orphanN)++], name);
            }
        } else if (!strncmp(line, "Kd", 2)) {
            float rgb[3];
            if (cur[0] && read_floats(line + 2, rgb, 3))
                for (int i = 0; i < m->matCount; i++)
                    if (!strcmp(m->mats[i].name, cur)) memcpy(m->mats[i].color, rgb, sizeof rgb);
        }
    }
    free(buf);
}

struct PngHunt { char name[256]; };

// Directory callback: the first match fills h->name, and a filled name turns away all later
// entries.
static void first_png(const char *name, int isDir, void *user)
{
    PngHunt *h = (PngHunt *)user;
    size_t n = strlen(name);
    if (isDir || h->name[0] || n < 4 || n >= sizeof h->name || strcasecmp(name + n - 4, ".png")) return;
    strcpy(h->name, name);
}

// untextured, non-clear materials: orphan map_Kd names, then <obj name>.png, then
// the first PNG of the folder
static void texture_fallbacks(Model *m, const char *path, const char *folder, char orphans[][128],
                              int orphanN)
{
    char own[160] = "";
    const char *base = path;
    for (const char *p = path; *p; p++)
        if (*p == '\\' || *p == '/') base = p + 1;
    // At most 150 bytes are kept, so writing .png over the last dot always fits in own. jet.obj
    // gives jet.png; a name without a dot skips this fallback.
    copy_name(own, base, 150);
    char *dot = strrchr(own, '.');
    if (dot) strcpy(dot, ".png");
    PngHunt hunt;
    int hunted = 0;
    hunt.name[0] = 0;
    for (int i = 0; i < m->matCount; i++) {
        Material *mt = &m->mats[i];
        if (mt->hasTex || mat_clear(mt->name)) continue;
        unsigned t = 0;
        for (int k = 0; k < orphanN && !t; k++) t = try_load_tex(folder, orphans[k]);
        if (!t && dot) t = try_load_tex(folder, own);
        if (!t) {
            // The folder is listed at most once per load, and only when a material gets this far.
            if (!hunted) { sys_list_dir(folder, first_png, &hunt); hunted = 1; }
            if (hunt.name[0]) t = try_load_tex(folder, hunt.name);
        }
        if (t) { mt->tex = t; mt->hasTex = 1; }
    }
}

void obj_load(Model *m, const char *path, const char *folder, const Model *host)
{
    model_reset(m, host);
    m->autoOrient = 0;
    if (!folder) folder = "";
    long fileHeld;
    char *buf = read_file_held(path, NULL, &fileHeld);
    if (!buf) return;
    ObjArrays a;
    memset(&a, 0, sizeof a);
    char lib[128] = "";
    int mat = 0;
    char *at = buf, *line;
    for (int lines = 0; !a.failed && !a.capped && (line = next_line(&at)); lines++) {
        if ((lines & 4095) == 4095 && load_stopping(0)) { a.failed = 1; break; }   // closed meanwhile
        float f[3];
        if (line[0] == 'v' && line[1] == ' ') {
            if (!read_floats(line + 2, f, 3)) continue;
            if (!grow_f(&a.pos, &a.posCap, a.posN, 3, 1024, &a.held)) { a.failed = 1; break; }
            memcpy(a.pos + (size_t)a.posN++ * 3, f, sizeof(float) * 3);
        } else if (line[0] == 'v' && line[1] == 'n' && line[2] == ' ') {
            if (!read_floats(line + 3, f, 3)) continue;
            if (!grow_f(&a.nrm, &a.nrmCap, a.nrmN, 3, 1024, &a.held)) { a.failed = 1; break; }
            memcpy(a.nrm + (size_t)a.nrmN++ * 3, f, sizeof(float) * 3);
        } else if (line[0] == 'v' && line[1] == 't' && line[2] == ' ') {
            if (!read_floats(line + 3, f, 2)) continue;
            if (!grow_f(&a.uv, &a.uvCap, a.uvN, 2, 1024, &a.held)) { a.failed = 1; break; }
            memcpy(a.uv + (size_t)a.uvN++ * 2, f, sizeof(float) * 2);
        } else if (!strncmp(line, "mtlli", 5)) {
            copy_name(lib, line[5] ? skip_blank(line + 6) : "", 127);
        } else if (!strncmp(line, "usemtl", 6)) {
            char name[64];
            copy_name(name, skip_blank(line + 6), 63);
            mat = switch_material(m, name);
        } else if (line[0] == 'f' && line[1] == ' ') {
            read_face(&a, line + 2, mat);
        }
    }
    free(buf);
    pack_release(fileHeld);
    if (a.capped) printf("[obj] %s: more than %d triangles, the rest is dropped\n", path, GLB_MAX_TRIS);
    float *verts = 0;
    if (!a.failed && a.faceN > 0 && a.posN > 0) verts = build_vertices(&a);
    free(a.pos);
    free(a.nrm);
    free(a.uv);
    free(a.faces);
    pack_release(a.held);
    if (!verts) { free(a.fmat); return; }

    char orphans[OBJ_ORPHANS][128];
    int orphanN = 0;
    if (lib[0]) read_library(m, folder, lib, orphans, &orphanN);
    if (!host) texture_fallbacks(m, path, folder, orphans, orphanN);
    model_build(m, verts, a.faceN, a.fmat, host, a.uvN > 0);
}
