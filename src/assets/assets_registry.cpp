// assets_registry.cpp -- the aircraft model catalogue of the models folder: one set
// per type folder (body and the sub-parts named in its file names), its texture, and
// the two ordnance models. Headless: textures go through tex_make, which the GL side
// connects; without GL a set simply keeps its untextured materials.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include "assets/assets.h"
#include "platform/platform.h"
#include "app/app_state.h"

// the type folders in the order they are tried; the first eleven are Allied
const char *MODEL_FOLDERS[MODEL_FOLDER_COUNT] = {
    "Spitfire-MkI", "Hurricane-MkI", "D520", "Yak-3", "La-5FN", "P-51-Mustang",
    "P-40-Warhawk", "P-38-Lightning", "F6F-Hellcat", "Yak-9", "Il-2",
    "Bf-109-G", "Fw-190A", "MC-202", "G-55-Centauro", "A6M2-Zero", "Ki-43-Hayabusa",
    "Ki-30-Bomber", "Type-92-Fighter", "E13A-Jake", "Ju-87-Stuka",
};
static_assert(sizeof(MODEL_FOLDERS) / sizeof(MODEL_FOLDERS[0]) == MODEL_FOLDER_COUNT,
              "one entry per type folder");

ModelSet reg[MAX_SETS];
int      regN;
Model    aabModel, rktModel;
int      aabModelTried, rktModelTried;

int scan_kind(const char *name)
{
    if (strstr(name, "Gear")   || strstr(name, "gear"))   return KIND_GEAR;
    if (strstr(name, "Floats") || strstr(name, "floats")) return KIND_FLOATS;
    if (strstr(name, "Struts") || strstr(name, "struts")) return KIND_STRUTS;
    if (strstr(name, "Tail")   || strstr(name, "tail"))   return KIND_TAIL;
    if (strstr(name, "prop")   || strstr(name, "Prop"))   return KIND_PROP;
    return KIND_BODY;
}

// one folder search: the first file (by name) with the extension and, when kind is
// not -1, of that kind
struct ScanCtx {
    const char *ext;            // ".glb" or ".obj", any letter case as the file system gives
    int         kind;           // wanted kind, -1 any
    int         matches;        // files with the extension
    char        hit[256];       // first file of the kind
};

static int has_ext(const char *name, const char *ext)
{
    size_t n = strlen(name), e = strlen(ext);
    return n >= e && strcasecmp(name + n - e, ext) == 0;
}

static void scan_entry(const char *name, int isDir, void *user)
{
    ScanCtx *c = (ScanCtx *)user;
    if (isDir || !has_ext(name, c->ext)) return;
    c->matches++;
    if (c->hit[0] || strlen(name) >= sizeof c->hit) return;
    if (c->kind < 0 || scan_kind(name) == c->kind) snprintf(c->hit, sizeof c->hit, "%s", name);
}

// Finds the first file (by name) of a kind in a folder. Returns 1 with the full path
// in out. Prints "[scan] miss" when the folder holds no file of the extension at all,
// with the search's error code: 2 for no such file, 3 for a folder that cannot be
// read. Names are taken as the bytes the file system gives, so the "[scan] mbw fail"
// of a failed code-page conversion never arises here.
static int scan_dir(const char *dir, const char *ext, int kind, char *out, int quiet)
{
    ScanCtx c;
    memset(&c, 0, sizeof c);
    c.ext = ext;
    c.kind = kind;
    int n = sys_list_dir(dir, scan_entry, &c);
    if (n < 0 || c.matches == 0) {
        if (!quiet) printf("[scan] miss %s*%s err=%lu\n", dir, ext, n < 0 ? 3ul : 2ul);
        return 0;
    }
    if (!c.hit[0]) return 0;
    if (snprintf(out, SCAN_PATH, "%s%s", dir, c.hit) >= SCAN_PATH) return 0;
    if (!quiet) printf("[scan] hit %s\n", out);
    return 1;
}

static int scan_ext(const char *folder, int kind, char *out, const char *ext)
{
    char dir[SCAN_PATH];
    if (snprintf(dir, sizeof dir, "%smodels/%s/", g_exeDir, folder) >= (int)sizeof dir) return 0;
    return scan_dir(dir, ext, kind, out, 0);
}

int scan_glb(const char *folder, int kind, char *out) { return scan_ext(folder, kind, out, ".glb"); }
int scan_obj(const char *folder, int kind, char *out) { return scan_ext(folder, kind, out, ".obj"); }

int model_usable(const Model *m) { return m->built && m->verts && m->vertCount > 0; }

// a slot is loaded afresh: its old vertices go, GL names are left to the driver
static void model_drop(Model *m)
{
    model_lod_free(m);
    model_speck_free(m);
    free(m->verts);
    memset(m, 0, sizeof *m);
}

// a load past the budget gives its textures back too
static void model_unload(Model *m)
{
    for (int i = 0; i < m->matCount && i < MODEL_MATS; i++)
        if (m->mats[i].tex) tex_delete(m->mats[i].tex);
    model_drop(m);
}

static void set_unload(ModelSet *s)
{
    model_unload(&s->body); model_unload(&s->prop); model_unload(&s->gear);
    model_unload(&s->floats); model_unload(&s->struts); model_unload(&s->tail);
    s->name[0] = 0;
}

static void set_clear(ModelSet *s)
{
    model_drop(&s->body); model_drop(&s->prop); model_drop(&s->gear);
    model_drop(&s->floats); model_drop(&s->struts); model_drop(&s->tail);
    s->name[0] = 0;
}

// give tex to every non-clear material of a built model with its own uvs
static void give_tex(Model *m, unsigned tex, int skipPilot)
{
    if (!m->built || m->genUV || !tex) return;
    for (int i = 0; i < m->matCount && i < MODEL_MATS; i++) {
        if (mat_clear(m->mats[i].name)) continue;
        if (skipPilot && strstr(m->mats[i].name, "pilot")) continue;
        m->mats[i].tex = tex;
        m->mats[i].hasTex = 1;
    }
}

static int any_tex(const Model *m)
{
    for (int i = 0; i < m->matCount && i < MODEL_MATS; i++)
        if (m->mats[i].hasTex) return 1;
    return 0;
}

// a sub-part in the body's frame: .glb first, then (propeller and gear) .obj
static void load_part(ModelSet *s, Model *m, const char *folder, const char *prefix, int kind,
                      int objToo)
{
    char path[SCAN_PATH];
    if (scan_glb(folder, kind, path)) glb_load(m, path, &s->body);
    else if (objToo && scan_obj(folder, kind, path)) obj_load(m, path, prefix, &s->body);
}

// folder's texture.png, or for textured bodies without one the generated livery
static void set_texture(ModelSet *s, const char *prefix, int allied)
{
    char path[SCAN_PATH];
    snprintf(path, sizeof path, "%stexture.png", prefix);
    int w, h;
    unsigned char *px = tex_decode_file(path, &w, &h);
    if (px) {
        unsigned tex = tex_make(w, h, px);
        free(px);
        give_tex(&s->body, tex, 0);
        give_tex(&s->floats, tex, 0);
        give_tex(&s->struts, tex, 0);
        give_tex(&s->tail, tex, 0);
        return;
    }
    if (!s->body.built || s->body.genUV || any_tex(&s->body)) return;
    static uint8_t camo[CAMO_SIZE * CAMO_SIZE * 4];
    camo_fill(camo, allied);
    give_tex(&s->body, tex_make(CAMO_SIZE, CAMO_SIZE, camo), 1);
}

// Loads one type folder into a slot; 1 when its body was built.
static int load_set(ModelSet *s, const char *folder, int allied, const char *bodyPath, int bodyGlb)
{
    char prefix[SCAN_PATH];
    snprintf(prefix, sizeof prefix, "%smodels/%s/", g_exeDir, folder);
    set_clear(s);
    s->body.sizeFactor = 1.0f;
    if (bodyGlb) glb_load(&s->body, bodyPath, NULL);
    else         obj_load(&s->body, bodyPath, prefix, NULL);
    if (!s->body.built) return 0;
    load_part(s, &s->prop, folder, prefix, KIND_PROP, 1);
    load_part(s, &s->gear, folder, prefix, KIND_GEAR, 1);
    // floats, struts and tail keep their own colours and take the set's texture
    load_part(s, &s->floats, folder, prefix, KIND_FLOATS, 0);
    load_part(s, &s->struts, folder, prefix, KIND_STRUTS, 0);
    load_part(s, &s->tail, folder, prefix, KIND_TAIL, 0);
    s->floats.darkPart = s->struts.darkPart = s->tail.darkPart = 0;
    snprintf(s->name, sizeof s->name, "%s", folder);
    set_texture(s, prefix, allied);
    // levels of detail for every part: a sky full of aircraft is drawn by size on screen
    Model *parts[6] = { &s->body, &s->prop, &s->gear, &s->floats, &s->struts, &s->tail };
    for (int i = 0; i < 6; i++)
        if (model_usable(parts[i])) model_build_lods(parts[i]);
    return 1;
}

// The catalogue, walked from the first slot on every call: a slot that already
// holds this folder's built set is only counted, so a second campaign start loads
// nothing again, while a folder whose body failed before is tried once more.
// Each set is one load of the pack budget: a set that would pass it is dropped whole
// (its aircraft are drawn with the built-in shapes). A close request ends the loading
// (the loaders look for it between their steps too). Start-up loads only the sets the
// main menu shows, ahead of the walk, which the menu's frames then carry out a folder
// at a time: a set loaded ahead moves into its slot when the walk reaches its folder,
// so the slots come out as a whole walk gives them (only a pack past the budget can
// keep the two ahead where the walk in order would have kept earlier folders).
static long setBytes[MAX_SETS];             // what each slot's set holds of the budget
static int  walkFolder = MODEL_FOLDER_COUNT; // the next folder of an unfinished walk; COUNT: none
static int  walkSlot;                       // and the slot it goes to
static ModelSet ahead[AHEAD_SETS];          // sets loaded ahead of the walk, until it reaches them
static long     aheadBytes[AHEAD_SETS];     // and what each holds of the budget

static ModelSet *ahead_find(const char *folder)
{
    for (int k = 0; k < AHEAD_SETS; k++)
        if (ahead[k].body.built && strcmp(ahead[k].name, folder) == 0) return &ahead[k];
    return NULL;
}

// Folder f's set into s as one load of the budget: 1 when its body was built, *kept
// what it holds of the budget.
static int load_budgeted(ModelSet *s, int f, const char *body, int glb, long *kept)
{
    int ok = pack_begin() && load_set(s, MODEL_FOLDERS[f], f < MODEL_ALLIED_FOLDERS, body, glb);
    *kept = pack_end(MODEL_FOLDERS[f]);
    if (*kept < 0) { set_unload(s); ok = 0; }
    return ok;
}

// One type folder of the walk into slot *slot: counted when the slot holds it
// already, moved in when it was loaded ahead, loaded otherwise; a folder without a
// body file is passed over. Returns 1 when it loaded (the dear case).
static int walk_folder(int f, int *slot)
{
    const char *folder = MODEL_FOLDERS[f];
    char body[SCAN_PATH];
    int glb = scan_glb(folder, KIND_BODY, body);
    if (!glb && !scan_obj(folder, KIND_BODY, body)) return 0;
    ModelSet *s = &reg[*slot];
    if (s->body.built && strcmp(s->name, folder) == 0) { (*slot)++; return 0; }
    packUsed -= setBytes[*slot];
    setBytes[*slot] = 0;
    ModelSet *a = ahead_find(folder);
    if (a) {
        set_clear(s);
        *s = *a;                            // its models and GL names move with it
        memset(a, 0, sizeof *a);
        setBytes[(*slot)++] = aheadBytes[a - ahead];
        aheadBytes[a - ahead] = 0;
        return 0;
    }
    long kept;
    if (load_budgeted(s, f, body, glb, &kept)) setBytes[(*slot)++] = kept;
    return 1;
}

// The walk is over: a set loaded ahead that found no slot goes, the ordnance models
// come last.
static void walk_end(void)
{
    walkFolder = MODEL_FOLDER_COUNT;
    for (int k = 0; k < AHEAD_SETS; k++) {
        packUsed -= aheadBytes[k];
        aheadBytes[k] = 0;
        set_unload(&ahead[k]);
    }
    ensure_aab_model();
    ensure_rs132_model();
}

int ensure_models(void)
{
    int slot = 0;
    load_stop_clear();
    for (int f = 0; f < MODEL_FOLDER_COUNT && slot < MAX_SETS; f++) {
        if (load_stopping(1)) break;
        walk_folder(f, &slot);
    }
    regN = slot;
    walk_end();
    return regN;
}

int ensure_models_ahead(const char *const folders[AHEAD_SETS])
{
    int built = 0;
    load_stop_clear();
    for (int k = 0; k < AHEAD_SETS; k++) {
        int f = model_folder_index(folders[k]);
        if (f < 0 || ahead_find(folders[k]) || load_stopping(1)) continue;
        if (k > 0 && strcmp(folders[k], folders[0]) == 0) continue;   // one set for both
        char body[SCAN_PATH];
        int glb = scan_glb(folders[k], KIND_BODY, body);
        if (!glb && !scan_obj(folders[k], KIND_BODY, body)) continue;
        set_unload(&ahead[k]);
        packUsed -= aheadBytes[k];
        aheadBytes[k] = 0;
        long kept;
        if (load_budgeted(&ahead[k], f, body, glb, &kept)) aheadBytes[k] = kept;
    }
    for (int k = 0; k < AHEAD_SETS; k++) built += ahead[k].body.built;
    regN = walkSlot = walkFolder = 0;       // the walk from the first folder waits
    return built;
}

int models_pending(void) { return walkFolder < MODEL_FOLDER_COUNT; }

void ensure_models_step(void)
{
    load_stop_clear();
    while (models_pending() && !load_stopping(1)) {   // a close: no folder started, none passed over
        int dear = walkSlot < MAX_SETS && walk_folder(walkFolder, &walkSlot);
        walkFolder++;
        regN = walkSlot;
        if (walkFolder >= MODEL_FOLDER_COUNT || walkSlot >= MAX_SETS) walk_end();
        if (dear) break;                    // one load a call; counting and moving cost nothing
    }
}

int model_folder_index(const char *folder)
{
    for (int f = 0; f < MODEL_FOLDER_COUNT; f++)
        if (strcmp(MODEL_FOLDERS[f], folder) == 0) return f;
    return -1;
}

// an ordnance model: the named file, else the first .glb of its folder
static void ordnance_load(Model *m, const char *sub, const char *file);

static void ensure_ordnance(Model *m, int *tried, const char *sub, const char *file)
{
    if (*tried) return;
    *tried = 1;
    if (pack_begin()) ordnance_load(m, sub, file);
    if (pack_end(sub) < 0) model_unload(m);
}

static void ordnance_load(Model *m, const char *sub, const char *file)
{
    m->built = 0;
    m->rotDeg[0] = m->rotDeg[1] = m->rotDeg[2] = 0;
    m->sizeFactor = 1.0f;
    char dir[SCAN_PATH], path[SCAN_PATH];
    snprintf(dir, sizeof dir, "%smodels/%s/", g_exeDir, sub);
    if (snprintf(path, sizeof path, "%s%s", dir, file) < (int)sizeof path) glb_load(m, path, NULL);
    if (!m->built && scan_dir(dir, ".glb", -1, path, 1)) glb_load(m, path, NULL);
    if (!m->built) return;
    snprintf(path, sizeof path, "%stexture.png", dir);
    int w, h;
    unsigned char *px = tex_decode_file(path, &w, &h);
    if (!px) return;
    unsigned tex = tex_make(w, h, px);
    free(px);
    for (int i = 0; i < m->matCount && i < MODEL_MATS && tex; i++)
        if (!mat_clear(m->mats[i].name)) { m->mats[i].tex = tex; m->mats[i].hasTex = 1; }
}

void ensure_aab_model(void)
{
    ensure_ordnance(&aabModel, &aabModelTried, "Ki-30-Bomber/Type3-AA-Bomb", "Type3-AA-Bomb.glb");
}

void ensure_rs132_model(void)
{
    ensure_ordnance(&rktModel, &rktModelTried, "Il-2/RS-132", "RS-132.glb");
}

void catalog_clear(void)
{
    for (int i = 0; i < MAX_SETS; i++) set_unload(&reg[i]);
    model_unload(&aabModel);
    model_unload(&rktModel);
    aabModelTried = rktModelTried = 0;
    regN = 0;
    walkFolder = MODEL_FOLDER_COUNT;
    for (int k = 0; k < AHEAD_SETS; k++) set_unload(&ahead[k]);
    memset(aheadBytes, 0, sizeof aheadBytes);
    memset(setBytes, 0, sizeof setBytes);
    packUsed = 0;
}

ModelSet *model_set_find(const char *folder)
{
    for (int i = 0; i < regN && i < MAX_SETS; i++)
        if (reg[i].body.built && strcmp(reg[i].name, folder) == 0) return &reg[i];
    return ahead_find(folder);
}

int modelset_count(void) { return regN; }

const char *modelset_folder(int i) { return (i >= 0 && i < regN) ? reg[i].name : ""; }

ModelSet *modelset_at(int i) { return (i >= 0 && i < regN) ? &reg[i] : 0; }
