// assets_warships.cpp -- the Pearl Harbor fleet's models: up to fourteen warship
// bodies from the warships folder, and the measurement that finds, from geometry
// alone, how each must be turned and placed to float upright at its draught with
// its length along z. Hand fixes from shipfix.cfg follow; the carriers' deck sizes
// are copied from their slots. Headless: nothing here needs a window.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include "assets/assets.h"
#include "ordnance/ordnance.h"
#include "platform/platform.h"
#include "app/app_state.h"
#include "ordnance/ordnance_ships.h"

ModelSet shipReg[WS_SLOTS];
float    gDeck[WS_SLOTS];
static_assert(WS_SLOTS == NUM_SHIP_SLOTS, "one model slot per fleet slot");

#define WS_DRAUGHT 0.22f                    // share of the height below the sea
#define WS_BINS    24                       // height profile bands

// registry slot of each carrier: carriers 1-5 in slots 0-4, carrier 6 in slot 13
static const int CARRIER_SLOT[NUM_CARRIERS] = { 0, 1, 2, 3, 4, 13 };
static_assert(sizeof(CARRIER_SLOT) / sizeof(CARRIER_SLOT[0]) == NUM_CARRIERS, "one slot per carrier");

static int ends_with(const char *name, const char *ext)
{
    size_t n = strlen(name), e = strlen(ext);
    return n >= e && strcasecmp(name + n - e, ext) == 0;
}

// one folder walk looking for the k-th body model file
struct WsWalk {
    const char *folder;
    int         depth;
    int         k;
    int        *counter;
    char       *out;
    const char *ext;                        // ".glb", ".obj", or 0 for the subfolder pass
    int         found;
};

static void ws_entry(const char *name, int isDir, void *user)
{
    WsWalk *w = (WsWalk *)user;
    if (w->found) return;
    if (!w->ext) {
        if (!isDir) return;
        char sub[WS_PATH];
        if (snprintf(sub, sizeof sub, "%s/%s", w->folder, name) >= (int)sizeof sub) return;
        w->found = ws_collect(sub, 1, w->k, w->counter, w->out);
        return;
    }
    if (isDir || !ends_with(name, w->ext) || scan_kind(name) != KIND_BODY) return;
    if (*w->counter == w->k) {
        // a path too long for the buffer is not a model we can open: skip it, keep counting
        if (snprintf(w->out, WS_PATH, "%s/%s", w->folder, name) < WS_PATH) w->found = 1;
        else (*w->counter)++;
        return;
    }
    (*w->counter)++;
}

int ws_collect(const char *folder, int depth, int k, int *counter, char *out)
{
    static const char *EXTS[2] = { ".glb", ".obj" };
    WsWalk w = { folder, depth, k, counter, out, 0, 0 };
    for (int e = 0; e < 2 && !w.found; e++) {
        w.ext = EXTS[e];
        if (sys_list_dir(folder, ws_entry, &w) < 0) return 0;
    }
    if (!w.found && depth == 0) {
        w.ext = 0;
        sys_list_dir(folder, ws_entry, &w);
    }
    return w.found;
}

// a slot loaded afresh: old vertices go, GL names are left to the driver
static void ws_drop(Model *m)
{
    model_lod_free(m);
    model_speck_free(m);
    free(m->verts);
    memset(m, 0, sizeof *m);
}

static void ws_clear(ModelSet *s)
{
    ws_drop(&s->body); ws_drop(&s->prop); ws_drop(&s->gear);
    ws_drop(&s->floats); ws_drop(&s->struts); ws_drop(&s->tail);
    s->name[0] = 0;
}

// a hull past the pack budget gives its textures back too
static void ws_unload(ModelSet *s)
{
    for (int i = 0; i < s->body.matCount && i < MODEL_MATS; i++)
        if (s->body.mats[i].tex) tex_delete(s->body.mats[i].tex);
    ws_clear(s);
}

// The first look at a model as loaded: where the deck and keel lie along z, which
// side the upper works are on, and a suggested turn. Printed only.
void ws_quick_look(Model *m, float *skewY, float *skewZ)
{
    const float *v = m->verts;
    int n = m->vertCount;
    float yMin = 1e9f, yMax = -1e9f, zMin = 1e9f, zMax = -1e9f, aMax = 0;
    double ySum = 0, zSum = 0;
    for (int i = 0; i < n; i++) {
        float y = v[i * MODEL_VERT_FLOATS + 1], z = v[i * MODEL_VERT_FLOATS + 2];
        yMin = fminf(yMin, y); yMax = fmaxf(yMax, y);
        zMin = fminf(zMin, z); zMax = fmaxf(zMax, z);
        aMax = fmaxf(aMax, fabsf(y));
        ySum += y; zSum += z;
    }
    float deck = zMin, topCut = zMax - 0.12f * (zMax - zMin);
    double topY = 0;
    int topN = 0;
    for (int i = 0; i < n; i++) {
        float y = v[i * MODEL_VERT_FLOATS + 1], z = v[i * MODEL_VERT_FLOATS + 2];
        if (fabsf(y) < 0.6f * aMax && z > deck) deck = z;
        if (z >= topCut) { topY += y; topN++; }
    }
    float yMean = (float)(ySum / n), zMean = (float)(zSum / n);
    *skewY = fabsf(yMean - (yMin + yMax) * 0.5f) / (yMax - yMin + 1e-6f);
    *skewZ = fabsf(zMean - (zMin + zMax) * 0.5f) / (zMax - zMin + 1e-6f);
    m->deckTop = deck;
    m->keel = zMin;
    m->island = (topN && topY / topN > 0) ? 1.0f : -1.0f;
    m->rotFix = *skewY <= *skewZ ? 0.0f : (yMean <= (yMin + yMax) * 0.5f ? -90.0f : 90.0f);
}

int load_warships(void)
{
    static const char *FOLDERS[2] = { "%swarships", "%smodels/warships" };
    shipRegN = 0;
    int built = 0;
    for (int i = 0; i < NUM_SHIP_SLOTS; i++) {
        char path[WS_PATH];
        int have = 0;
        for (int f = 0; f < 2 && !have; f++) {
            char dir[WS_PATH];
            if (snprintf(dir, sizeof dir, FOLDERS[f], g_exeDir) >= (int)sizeof dir) continue;
            int counter = 0;
            have = ws_collect(dir, 0, i, &counter, path);
        }
        if (!have) break;
        ModelSet *s = &shipReg[i];
        ws_clear(s);
        s->body.sizeFactor = 26.0f;
        char folder[WS_PATH];
        snprintf(folder, sizeof folder, "%s", path);
        char *cut = strrchr(folder, '/');
        if (cut) cut[1] = 0; else folder[0] = 0;
        if (load_stopping(1)) break;
        if (pack_begin()) {
            if (ends_with(path, ".glb")) glb_load(&s->body, path, NULL);
            else                         obj_load(&s->body, path, folder, NULL);
        }
        if (pack_end(path) < 0) ws_unload(s);
        Model *m = &s->body;
        int ok = model_usable(m);
        if (ok) {
            float sy, sz;
            ws_quick_look(m, &sy, &sz);
            printf("[warship] %s skewY=%.2f skewZ=%.2f rotFix=%.0f\n", path, sy, sz, m->rotFix);
            built++;
            // every slot up to the last built one is in range; a failed slot in
            // between keeps built 0, which its users check
            shipRegN = i + 1;
        }
        printf("[warship] %s -> %s deckTop=%.2f keel=%.2f island=%+.0f\n", path, ok ? "OK" : "FAIL",
               ok ? m->deckTop : 0.0f, ok ? m->keel : 0.0f, ok ? m->island : 0.0f);
    }
    measure_ships_v6();
    printf("warship models loaded: %d\n", built);
    fflush(stdout);
    return built;
}

// The measurement of one hull from its vertex positions (8 floats each).
void ws_fit(const float *v, int n, WsFit *r)
{
    float mn[3] = { 1e9f, 1e9f, 1e9f }, mx[3] = { -1e9f, -1e9f, -1e9f }, e[3], s[3];
    double sum[3] = { 0, 0, 0 };
    for (int i = 0; i < n; i++)
        for (int a = 0; a < 3; a++) {
            float p = v[i * MODEL_VERT_FLOATS + a];
            mn[a] = fminf(mn[a], p); mx[a] = fmaxf(mx[a], p);
            sum[a] += p;
        }
    for (int a = 0; a < 3; a++) {
        e[a] = mx[a] - mn[a] + 1e-6f;
        s[a] = fabsf((float)(sum[a] / n) - (mn[a] + mx[a]) * 0.5f) / e[a];
    }

    // length along the longest axis; of the other two the one whose mass sits
    // further off-centre is up (upper works weigh on one side only)
    int L = e[0] < e[1] ? 1 : 0;
    if (e[2] > e[L]) L = 2;
    int B, H;
    if (L == 2)      { B = 0; H = 1; }
    else if (L == 0) { B = 1; H = 2; }
    else             { B = 2; H = 0; }
    if (s[H] <= s[B]) { int t = H; H = B; B = t; }

    int cnt[WS_BINS] = { 0 };
    double wid[WS_BINS] = { 0 }, frontW = 0, backW = 0;
    int frontN = 0, backN = 0;
    for (int i = 0; i < n; i++) {
        const float *p = v + i * MODEL_VERT_FLOATS;
        int bin = (int)((p[H] - mn[H]) / e[H] * 23.99f);
        bin = bin < 0 ? 0 : (bin > WS_BINS - 1 ? WS_BINS - 1 : bin);
        cnt[bin]++;
        wid[bin] += fabsf(p[B]);
        if (p[L] > mx[L] - 0.15f * e[L]) { frontW += fabsf(p[B]); frontN++; }
        if (p[L] < mn[L] + 0.15f * e[L]) { backW += fabsf(p[B]); backN++; }
    }
    int k = 0;
    for (int b = 1; b < WS_BINS; b++)
        if (cnt[b] > cnt[k]) k = b;

    // upright when the bands below the deck are wider on average than those above
    double below = 0, above = 0;
    for (int b = 0; b < WS_BINS; b++) {
        double w = cnt[b] ? wid[b] / cnt[b] : 0;
        if (b < k) below += w;
        if (b > k) above += w;
    }
    int nBelow = k, nAbove = WS_BINS - 1 - k;
    float sH = (nBelow > 0 && nAbove > 0 && below / nBelow > above / nAbove) ? 1.0f : -1.0f;

    memset(r, 0, sizeof *r);
    r->L = L; r->B = B; r->H = H; r->k = k; r->sH = sH;
    r->m[B * 4 + 0] = 1;
    r->m[H * 4 + 1] = sH;
    r->m[L * 4 + 2] = 1;
    r->m[15] = 1;

    float deckAt = mn[H] + (k + 0.5f) / WS_BINS * e[H], bottom, top, deck;
    if (sH > 0) { bottom = mn[H];  top = mx[H];  deck = deckAt; }
    else        { bottom = -mx[H]; top = -mn[H]; deck = -deckAt; }
    r->keel = -(top - bottom) * HULL_SCALE * WS_DRAUGHT;
    r->yoff = r->keel - bottom * HULL_SCALE;
    r->deck = deck * HULL_SCALE + r->yoff;
    r->top = top * HULL_SCALE + r->yoff;
    r->hl = e[L] * HULL_SCALE * 0.5f;
    r->hb = e[B] * HULL_SCALE * 0.5f;
    // the fuller end leads: a hull whose back end is the fuller one is turned about
    r->yaw = (frontN && backN && backW / backN > frontW / frontN) ? 180.0f : 0.0f;
}

// One plain decimal number as the settings files take them: an optional sign, digits
// with at most one point, nothing else ("0x10", "1e5", "nan", "inf" are not numbers).
static int plain_decimal(const char *t, double *v)
{
    const char *p = t + (*t == '-' || *t == '+');
    int digits = 0, points = 0;
    for (; *p; p++) {
        if (*p >= '0' && *p <= '9') digits++;
        else if (*p == '.' && !points) points++;
        else return 0;
    }
    if (!digits) return 0;
    *v = strtod(t, NULL);
    return 1;
}

// Reads "slot rotation yaw" triples until the first line that is not three plain
// decimal numbers. A slot outside 0..13 (4294967297 too: it does not wrap to 1) is
// ignored, and so is a turn beyond a million degrees.
int ws_read_shipfix(const char *path)
{
    static char text[SMALL_FILE_MAX + 1];
    int n = sys_read_small_file(path, text, SMALL_FILE_MAX);
    if (n < 0) return 0;
    text[n] = 0;
    char line[256];
    for (const char *p = text; *p;) {
        // one line as fgets gives it: up to 255 bytes, the rest of a longer line next
        int k = 0;
        while (p[k] && p[k] != '\n' && k < (int)sizeof line - 1) k++;
        if (p[k] == '\n' && k < (int)sizeof line - 1) k++;
        memcpy(line, p, (size_t)k);
        line[k] = 0;
        p += k;
        char *tok[4] = {};
        int nt = 0;
        for (char *t = strtok(line, " \t\r\n"); t && nt < 4; t = strtok(NULL, " \t\r\n")) tok[nt++] = t;
        double slot, rot, yaw;
        if (nt != 3 || !plain_decimal(tok[0], &slot) || strchr(tok[0], '.') ||
            !plain_decimal(tok[1], &rot) || !plain_decimal(tok[2], &yaw)) break;
        if (slot < 0 || slot >= NUM_SHIP_SLOTS || fabs(rot) > 1e6 || fabs(yaw) > 1e6) continue;
        gRot[(int)slot] = (float)rot;
        gYaw[(int)slot] = (float)yaw;
    }
    printf("[shipfix] shipfix.cfg loaded\n");
    return 1;
}

void measure_ships_v6(void)
{
    gDone = 1;
    fleet_measure_defaults();
    for (int i = 0; i < NUM_SHIP_SLOTS; i++) gDeck[i] = HULL_DECK;
    for (int i = 0; i < shipRegN && i < NUM_SHIP_SLOTS; i++) {
        const Model *m = &shipReg[i].body;
        if (!model_usable(m)) continue;
        WsFit r;
        ws_fit(m->verts, m->vertCount, &r);
        memcpy(g5M[i], r.m, sizeof r.m);
        gKeel[i] = r.keel;
        gYoff[i] = r.yoff;
        gDeck[i] = r.deck;
        gTop[i] = r.top;
        gHL[i] = r.hl;
        gHB[i] = r.hb;
        gYaw[i] = r.yaw;
        gRot[i] = 0;
        printf("[geo6] idx=%d L=%d B=%d H=%d sH=%+.0f yaw=%.0f deck=%.1f top=%.1f keel=%.1f HL=%.1f HB=%.1f\n",
               i, r.L, r.B, r.H, r.sH, r.yaw, r.deck, r.top, r.keel, r.hl, r.hb);
    }
    char path[WS_PATH];
    if (snprintf(path, sizeof path, "%sshipfix.cfg", g_exeDir) < (int)sizeof path) ws_read_shipfix(path);
    for (int c = 0; c < NUM_CARRIERS; c++) {
        int slot = CARRIER_SLOT[c];
        carDeck[c] = gDeck[slot] - 2.0f;
        carKeel[c] = gKeel[slot];
        carHB[c] = gHB[slot];
        carHL[c] = gHL[slot];
    }
}
