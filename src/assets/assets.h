// assets.h -- JSON reader, GLB and OBJ loaders, the model record and its build,
// texture decoding, the model catalogue, warship models and what model drawing
// decides (headless); the GL side is in assets_gl.h.
#pragma once
#include <stdint.h>
#include "campaign/campaign.h"
#include "platform/vecmath.h"

#define MODEL_MATS        16                // materials per model
#define MODEL_GROUPS      160               // draw groups per model
#define MODEL_VERT_FLOATS 8                 // position 3, normal 3, uv 2 (32 bytes)
#define TEX_CAP           2048              // larger images are halved before upload
#ifndef TEX_DECODE_MAX
#define TEX_DECODE_MAX    4096              // images with a longer side are refused before decoding
#endif
#define PACK_BUDGET_BYTES (512L << 20)      // the whole pack's vertex data and texels
#define GLB_MAX_COUNT     4000000           // accessor elements and triangles per primitive
#define GLB_MAX_INDICES   (3 * GLB_MAX_COUNT) // an index accessor: three corners a triangle
#ifndef GLB_MAX_TRIS
#define GLB_MAX_TRIS      4000000           // triangles per file, all primitives together
#endif
#define GLB_MAX_DEPTH     64                // node nesting; deeper (or cyclic) graphs stop there
#ifndef GLB_MAX_VISITS
#define GLB_MAX_VISITS    65536             // node visits per file (shared subtrees multiply)
#endif
#ifndef GLB_MAX_WORK
#define GLB_MAX_WORK      (1 << 22)         // JSON members the node walk may read per file
#endif
#define JSON_MAX_DEPTH    256               // nesting the JSON reader follows

// one material of a model; GL names are plain unsigned ints here
struct Material {
    char     name[64];                      // NUL-terminated, at most 63 bytes
    unsigned tex;                           // GL texture name, 0 when none
    int      hasTex;                        // 1 when tex is to be used
    float    color[3];                      // RGB when untextured
};

// a run of consecutive triangles sharing one material
struct DrawGroup {
    int mat;                                // material index
    int first;                              // first vertex
    int count;                              // vertices, a multiple of 3
};

// Levels of detail of one model: its vertices made unique and indexed, then each draw
// group simplified to about a quarter and a sixteenth of its triangles with its borders
// kept, so the groups (canopy, markings) never open at their seams, and for specks of a
// few pixels a sixty-fourth with the borders free. Level 0 is the model's own soup.
#define MODEL_LODS 4

struct ModelLod {
    float    *verts;                        // each level's own vertices, 8 floats, level by level
    int       vertCount;
    int       levelVert[MODEL_LODS];        // a level's first vertex; its indices count from it
    int       levelVerts[MODEL_LODS];       // vertices a level uses
    unsigned *idx;                          // indices of levels 1 to 3, level by level
    int       idxCount;
    int       levels;                       // 1: full only (would not simplify well), up to 4
    int       first[MODEL_LODS][MODEL_GROUPS]; // per level and group: first index
    int       count[MODEL_LODS][MODEL_GROUPS]; // indices, 0 when the group is dropped
    int       levelFirst[MODEL_LODS];       // a level's indices are one run
    int       levelCount[MODEL_LODS];
    int       tris[MODEL_LODS];             // triangles per level (level 0: the model's)
    float     radius;                       // bounding sphere about the model origin
    float     spread;                       // ... and about the model's centroid (sub-parts' own size)
    int       outward;                      // 1: a closed surface wound outward: its back faces
                                            // hide behind its front faces
    int       closed[MODEL_LODS];           // 1: the level too (its back faces may go)
    int       ownSpeck;                     // 1: the smallest level is the file's own speck
    unsigned  vbo, ebo, vao;                // GL names, made on first draw
    int       glReady;
};

// one loaded model in the game's canonical frame (see model_build)
struct Model {
    float     *verts;                       // 8 floats per vertex, 3 vertices per triangle
    int        vertCount;                   // 3 x triangles
    Material   mats[MODEL_MATS];
    int        matCount;                    // 1..16
    DrawGroup  groups[MODEL_GROUPS];
    int        groupCount;
    int        built;                       // 1 once model_build has run
    float      rotDeg[3];                   // fixed angles about x, y, z (autoOrient 0)
    float      sizeFactor;                  // set by the caller before loading
    float      center[3];                   // source point that becomes the origin
    float      scale;                       // uniform factor after centring
    float      orient[16];                  // column-major; upper 3x3 used
    int        genUV;                       // 1 when the builder made the uvs
    int        darkPart;                    // sub-part in a host's frame, drawn flat dark
    int        autoOrient;                  // 1 from the geometry, 0 from rotDeg
    float      centroid[3];                 // mean final position (propeller spin point)
    unsigned   vbo;                         // GL buffer of verts
    unsigned   vao;                         // GL vertex array
    int        glReady;                     // 1 once vbo and vao exist
    ModelLod  *lod;                         // levels of detail (aircraft sets), or NULL
    float     *speck;                       // the file's own smallest level, placed like verts,
    int       *speckGroup;                  // ... its triangles' draw groups in ascending order,
    int        speckTris;                   // ... until model_build_lods takes it (else NULL, 0)
    float      deckTop;                     // warship measurement, printed only
    float      keel;
    float      island;
    float      rotFix;
};

// one JSON value; children in document order, each node owns what it points to
struct JsonValue {
    int        kind;                        // 0 object, 1 array, 2 string, 3 number, 4 true, 5 false, 6 null
    double     number;                      // number value; 1 for true
    char      *text;                        // decoded string (kind 2)
    char      *key;                         // member key inside an object
    JsonValue *firstChild;
    JsonValue *next;
};

// readable window on one glTF accessor
struct AccessorView {
    const unsigned char *start;             // element 0, component 0
    const unsigned char *end;               // end of the binary chunk
    int stride;                             // bytes between elements
    int compCount;                          // 3 VEC3, 2 VEC2, 1 SCALAR, else 4
    int compType;                           // glTF component type, 5126 when absent
    int count;                              // elements
};

//
// assets_json.cpp
//
const char *jval(const char *p, JsonValue *out);   // read one value; returns the position after it
const char *jstr(const char *p, char **out);       // p at the opening quote; *out gets a new copy
void        jfree(JsonValue *v);                   // frees v and everything below it; null is fine
void        json_budget(long bytes);               // the next trees may take this much together (LONG_MAX: no limit)
long        json_held(void);                       // bytes the trees read since json_budget hold
int         json_over(void);                       // 1 when a tree was cut short at the budget
JsonValue  *jget(const JsonValue *obj, const char *name); // first member by name, or null
JsonValue  *jat(const JsonValue *arr, int i);      // element i of an array, or null
int         jlen(const JsonValue *arr);            // elements of an array, 0 for anything else
int         jtoi(double v);                        // truncation toward zero, saturated, NaN gives 0

//
// assets_glb.cpp
//
// The target is a zeroed or previously loaded Model: its old vertex array is freed.
void  glb_load(Model *m, const char *path, const Model *host);
void  glb_load_mem(Model *m, const unsigned char *data, int len, const char *name, const Model *host);
int   acc_open(const JsonValue *root, const unsigned char *bin, int binLen, int index, AccessorView *v);
float acc_f(const AccessorView *v, int elem, int comp);

extern int glbSkipMsgs[4];                  // mode, DRACO, no POSITION, POSITION accessor: printed so far
extern int glbSummaryMsgs;                  // summary lines printed so far (first four files)

//
// assets_obj.cpp
//
void obj_load(Model *m, const char *path, const char *folder, const Model *host); // folder ends in '/'

//
// assets_model.cpp (headless)
//
void  model_build(Model *m, float *verts, int tris, int *triMat, const Model *host, int hasUV);
void  model_reset(Model *m, const Model *host); // loaders' common reset of the target
void  model_build_speck(Model *m, float *verts, int tris, int *triMat); // a built model's own speck
void  model_speck_free(Model *m);           // gives a speck not yet taken back
void  model_lod_free(Model *m);              // gives the levels of detail back (GL names kept)
char *read_file_all(const char *path);      // whole regular file plus a NUL, or null
char *read_file_len(const char *path, int *len); // the same, with its length
char *read_file_held(const char *path, int *len, long *held); // the same, held in the load (pack_hold)
int   mat_clear(const char *name);          // glass, canopy, Canopy, prop, Prop
// m_mul and m_dir: platform/vecmath.h
int   cmp_float(const void *a, const void *b); // ascending, for qsort

//
// assets_budget.cpp -- the whole pack's memory budget (catalogue, warships, ordnance)
//
#define MODEL_TRI_BYTES (3 * MODEL_VERT_FLOATS * 4) // vertex data of one triangle

int  pack_begin(void);                      // a catalogue load starts; 0 when nothing is left
int  pack_fits(long bytes);                 // the current load may grow to bytes more; else packOver
void pack_charge(long bytes);               // the current load now holds bytes more
int  pack_hold(long bytes);                 // working memory held for a while: 1 when it fits (then pack_release)
void pack_release(long bytes);              // working memory given back
long pack_room(void);                       // what the current load may still take
long pack_end(const char *what);            // bytes kept, or -1 (and one "[scan]" line) when over
long tex_kept_bytes(int w, int h);          // a texture's texels after the size cap, with its mips
int  load_stopping(int always);             // 1 once a close was asked during loading (polled 20 times a second, or now)
void load_stop_clear(void);                 // a new loading: no close seen yet

extern long packUsed;                       // bytes the kept loads hold
extern long packBudget;                     // PACK_BUDGET_BYTES (tests set a smaller one)
extern int  packOver;                       // the current load met the budget

//
// assets_image.cpp (headless: decoding and the mip arithmetic)
//
typedef void (*tex_level_fn)(int level, int w, int h, const unsigned char *px, void *user);
unsigned char *tex_decode_mem(const unsigned char *data, int len, int *w, int *h); // RGBA, free()
unsigned char *tex_decode_file(const char *path, int *w, int *h);
void           tex_half(int w, int h, const unsigned char *src, unsigned char *dst); // 2x2 mean
unsigned char *tex_cap(int w, int h, const unsigned char *px, int *ow, int *oh); // null: no halving needed
int            tex_mip_levels(int w, int h, const unsigned char *px, tex_level_fn fn, void *user);
unsigned       try_load_tex(const char *folder, const char *name);
unsigned       tex_make(int w, int h, const unsigned char *px); // through g_app.tex_make, 0 without GL
void           tex_delete(unsigned tex);    // through g_app.tex_delete

//
// assets_registry.cpp (headless: the aircraft model catalogue and the ordnance models)
//
#define MAX_SETS             24             // registered aircraft sets
#define MODEL_FOLDER_COUNT   21             // type folders tried, in MODEL_FOLDERS order
#define MODEL_ALLIED_FOLDERS 11             // the first ones are Allied types
#define SCAN_PATH            600            // bytes of a scanned path
#define AHEAD_SETS           2              // sets loaded ahead of the walk: the menu's two

// kinds of model file, from keywords in the file name
enum { KIND_BODY, KIND_PROP, KIND_GEAR, KIND_FLOATS, KIND_STRUTS, KIND_TAIL };

// one aircraft type's models; exists only when body was built
struct ModelSet {
    Model body, prop, gear, floats, struts, tail;
    char  name[64];                         // the type folder name
};

int       ensure_models(void);              // the catalogue (restarts at slot 0); returns regN
int       ensure_models_ahead(const char *const folders[AHEAD_SETS]); // start-up, an empty catalogue: those sets ahead, the walk left pending; returns sets built
int       models_pending(void);             // 1 while the walk waits for ensure_models_step
void      ensure_models_step(void);         // the walk on to its next load (the ordnance models after the last folder)
int       model_folder_index(const char *folder); // its place in MODEL_FOLDERS, -1 when none
void      catalog_clear(void);              // every set and ordnance model freed, the budget empty
int       scan_kind(const char *name);      // KIND_ of a file name
int       scan_glb(const char *folder, int kind, char *out); // first .glb of the kind: 1, path in out
int       scan_obj(const char *folder, int kind, char *out); // the same for .obj
void      ensure_aab_model(void);           // first call only: the air-burst bomb
void      ensure_rs132_model(void);         // first call only: the rocket
int       model_usable(const Model *m);     // built and has vertices
ModelSet *model_set_find(const char *folder); // first registered set of the folder, else one loaded ahead, or 0
int         modelset_count(void);           // sets loaded, 0 before the catalogue runs
const char *modelset_folder(int i);         // folder name of set i ("" outside 0..count-1)
ModelSet   *modelset_at(int i);             // set i, or 0 outside 0..count-1

extern const char *MODEL_FOLDERS[MODEL_FOLDER_COUNT]; // type folders, Allied first
extern ModelSet    reg[MAX_SETS];           // the aircraft sets
extern int         regN;                    // sets registered
extern Model       aabModel, rktModel;      // air-burst bomb and RS-132 rocket
extern int         aabModelTried, rktModelTried; // their one load attempt was made

//
// assets_camo.cpp (headless: the camouflage pixels)
//
#define CAMO_SIZE     256                   // both patterns are square
#define CAMO_BLOTCHES 18                    // per-folder livery
#define WING_BLOTCHES 26                    // shared wing pattern

float    camo_u(uint32_t s);                // hash of s as 0..1 (16 bits)
uint32_t camo_h(uint32_t s);                // hash of s, 32 bits
void     camo_fill(uint8_t *px, int allied); // the livery of a type folder, RGBA
void     wing_fill(uint8_t *px);            // the shared wing pattern, RGBA

//
// assets_lod.cpp (headless: levels of detail made at load time)
//
int  model_build_lods(Model *m);            // the levels for a built model; levels made, 0 failed
long model_lod_bytes(const Model *m);       // memory the levels hold

//
// assets_draw.cpp (headless: what a draw group looks like and covers)
//
#define MODEL_VERT_BYTES (MODEL_VERT_FLOATS * 4)

struct GroupLook {
    unsigned tex;                           // texture to bind when textured
    int      textured;                      // 1 draws tex times white
    float    color[3];                      // RGB
};

void group_look(const Model *m, int g, unsigned fallback, GroupLook *out); // colour rule
int  group_range(const Model *m, int g, int *first, int *count); // 1 when the group draws
int  model_level(const Model *m, int level); // the level it can draw: asked or coarsest, 0 none
int  model_level_closed(const Model *m, int level); // 1: that level's back faces may go
void model_level_source(const Model *m, int level, const float **src, int *nv, const unsigned **idx);
                                            // a level's vertices and indices (NULL: level 0's runs)
int  group_level_range(const Model *m, int g, int level, int *first, int *count); // at a level

//
// assets_cover.cpp (headless: triangles that light no sample of the frame)
//
#define COVER_SAMPLES 16                    // sample offsets a view holds (each driver one twice)

// where a frame's triangles land: world to clip space, the viewport and the samples
struct CoverView {
    float clip[16];                         // world to clip space, column-major
    float vp[4];                            // viewport x, y, width, height, px
    float sx[COVER_SAMPLES], sy[COVER_SAMPLES]; // sample offsets within a pixel
    int   ns;
    int   grid;                             // the samples sit on a grid x grid lattice per pixel (0: not)
    unsigned gridMask;                      // ... at its points i + grid j
};

// one corner on screen: window position, px, and the view-volume planes it lies beyond
// (0 inside the view)
struct CoverPt {
    float x, y;
    int   code;
};

void cover_view(CoverView *v, const float clip[16], const int viewport[4], const float *samplePos,
                int samples);               // samplePos: x, y per sample (NULL: the pixel centre)
void cover_point(const CoverView *v, const float p[3], CoverPt *out); // a world point on screen
int  cover_tri(const CoverView *v, const CoverPt *a, const CoverPt *b, const CoverPt *c); // 0: lights
                                            // no sample for certain

//
// assets_warships.cpp (headless: the fleet's models and their measurement)
//
#define WS_PATH  700                        // bytes of a warship model path
#define WS_SLOTS 14                         // model slots (the fleet's NUM_SHIP_SLOTS)

// how one hull is turned and placed (model axes 0 x, 1 y, 2 z)
struct WsFit {
    int   L, B, H;                          // length, beam and up axis of the model
    int   k;                                // most populated height band, the main deck
    float sH;                               // +1 upright, -1 upside down
    float m[16];                            // model axes to ship axes, column-major
    float deck, top, keel, yoff;            // m, after scaling and the draught offset
    float hl, hb;                           // half length and half beam, m
    float yaw;                              // 0, or 180 when the stern leads
};

int  load_warships(void);                   // start-up: fills shipReg, measures; returns models built
int  ws_collect(const char *folder, int depth, int k, int *counter, char *out); // k-th body file: 1
void ws_quick_look(Model *m, float *skewY, float *skewZ); // load-time deckTop, keel, island, rotFix
void ws_fit(const float *verts, int n, WsFit *out); // the measurement of one hull
int  ws_read_shipfix(const char *path);     // hand turns into gRot, gYaw; 0 when the file is absent
void measure_ships_v6(void);                // every slot's tables, shipfix, the carriers' decks

extern ModelSet shipReg[WS_SLOTS];          // warship bodies: 0-4 carriers 1-5, 5-12 battleships, 13 carrier 6
extern float    gDeck[WS_SLOTS];            // measured main deck height, m (30)
