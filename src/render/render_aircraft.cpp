// render_aircraft.cpp -- which model set an aircraft is drawn with (and the sides'
// fallback sets picked at a campaign start), whether it is near enough to draw, and
// its model matrix. Headless: the aircraft drawer and the shadow pass share these rules.
#include <math.h>
#include "render/render.h"
#include "platform/vecmath.h"
#include "assets/assets.h"
#include "flight/flight.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <string.h>

ModelSet *setPlayer;
ModelSet *setEnemy;
signed char planeLod[2 * MAX_AI + 2];     // 0 (full) until first drawn
int         aircraftLodForce = -1;

// The set of the type's own folder; else the side's fallback set, else the first
// registered set; null with nothing to draw.
ModelSet *aircraft_set(int type, int enemy)
{
    const char *folder = (type >= 0 && type < NUM_SPECS) ? SPEC_FOLDER[type] : "Spitfire-MkI";
    ModelSet *s = model_set_find(folder);
    if (s) return s;
    ModelSet *def = enemy ? setEnemy : setPlayer;
    if (def) return def;
    return regN > 0 ? &reg[0] : NULL;
}

int aircraft_in_range(const Plane *p)
{
    float dx = p->pos[0] - camPos[0], dy = p->pos[1] - camPos[1], dz = p->pos[2] - camPos[2];
    return dx * dx + dy * dy + dz * dz <= AIRCRAFT_DRAW_RANGE * AIRCRAFT_DRAW_RANGE;
}

// columns right, up, back (model space looks along -z) and the position
void aircraft_matrix(const Plane *p, float out[16])
{
    float F[3], U[3], R[3];
    pose_basis(p->yaw, p->pitch, p->roll, F, U, R);
    for (int i = 0; i < 3; i++) {
        out[i] = R[i];
        out[4 + i] = U[i];
        out[8 + i] = -F[i];
        out[12 + i] = p->pos[i];
    }
    out[3] = out[7] = out[11] = 0;
    out[15] = 1;
}

// Index of the first of n sets whose folder is `want`, else `fallback`; -1 with no sets.
int modelset_pick(const char *(*folder)(int), int n, const char *want, int fallback)
{
    if (n <= 0) return -1;
    for (int i = 0; i < n; i++)
        if (strcmp(folder(i), want) == 0) return i;
    return fallback;
}

// Models of the current types, then the fallback sets that follow from them.
void refresh_models(void)
{
    if (g_app.load_models) g_app.load_models();
    pick_sets();
}

// The folders of the sides' sets: the player's type, and the enemy's (the player's
// own on the Axis side); types out of range become the defaults.
static void side_folders(const char **mine, const char **theirs)
{
    if (playerSpec < 0 || playerSpec >= NUM_SPECS) playerSpec = AC_SPITFIRE;
    if (g_enemySpec < 0 || g_enemySpec >= NUM_SPECS) g_enemySpec = AC_BF109;
    *mine = SPEC_FOLDER[playerSpec];
    *theirs = playerSide == ALLIES ? SPEC_FOLDER[g_enemySpec] : *mine;
}

void sets_menu_folders(const char *out[AHEAD_SETS])
{
    side_folders(&out[0], &out[1]);
}

// The sets drawn for aircraft whose own type's folder was not loaded: the player's
// type, and the enemy's.
void pick_sets(void)
{
    const char *mine, *theirs;
    side_folders(&mine, &theirs);
    int n = modelset_count();
    int p = modelset_pick(modelset_folder, n, mine, 0);
    int e = modelset_pick(modelset_folder, n, theirs, n - 1);
    ModelSet *own = model_set_find(mine), *their = model_set_find(theirs); // sets loaded ahead too
    setPlayer = own ? own : p >= 0 ? modelset_at(p) : 0;
    setEnemy = their ? their : e >= 0 ? modelset_at(e) : 0;
}

// The level of detail for a bounding radius of radiusPx pixels. Each boundary moves
// away from the level the aircraft was drawn at last, so one hovering at a boundary
// keeps its level instead of flickering.
int aircraft_lod_pick(float radiusPx, int prev)
{
    if (aircraftLodForce >= 0) return aircraftLodForce < MODEL_LODS ? aircraftLodForce : MODEL_LODS - 1;
    static const float bound[MODEL_LODS - 1] = { LOD_PX_FULL, LOD_PX_QUART, LOD_PX_SPECK };
    for (int lv = 0; lv < MODEL_LODS - 1; lv++) {
        float b = bound[lv];
        if (prev >= 0) b *= prev > lv ? LOD_HYST : 1.0f / LOD_HYST;
        if (radiusPx >= b) return lv;
    }
    return MODEL_LODS - 1;
}

// me, the wingmen, the enemies and the LAN peer keep their last level here
int aircraft_lod_slot(const Plane *p)
{
    if (p == &me) return 0;
    if (p >= wing && p < wing + MAX_AI) return 1 + (int)(p - wing);
    if (p >= en && p < en + MAX_AI) return 1 + MAX_AI + (int)(p - en);
    if (p == &rp) return 1 + 2 * MAX_AI;
    return -1;
}

// Plane i (0..5: left, right, bottom, top, near, far) of a clip matrix as
// pl[0]x + pl[1]y + pl[2]z + pl[3] >= 0 inside; returns the length of its normal
// (below 1e-12 for a plane the matrix does not bound).
float clip_plane(const float m[16], int i, float pl[4])
{
    int row = i >> 1;
    float sg = (i & 1) ? -1.0f : 1.0f;
    for (int k = 0; k < 4; k++) pl[k] = m[3 + 4 * k] + sg * m[row + 4 * k];
    return len3(pl);
}

// A sphere of radius r about c against the six planes of a clip matrix (projection
// times view, or the light's): 0 when it lies wholly outside one of them.
int sphere_visible(const float m[16], const float c[3], float r)
{
    for (int i = 0; i < 6; i++) {
        float pl[4], len = clip_plane(m, i, pl);
        if (len < 1e-12f) continue;
        if (pl[0] * c[0] + pl[1] * c[1] + pl[2] * c[2] + pl[3] < -r * len) return 0;
    }
    return 1;
}

// The body's bounding radius about the model origin, m; 10 for a model without levels.
float aircraft_radius(const ModelSet *s)
{
    return s && s->body.lod ? s->body.lod->radius : 10.0f;
}
