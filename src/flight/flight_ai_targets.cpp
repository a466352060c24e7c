// flight_ai_targets.cpp -- the AI's search for the nearest opponent. Outside a fleet
// pass it reads the records; during one (update_ai_fleet) it reads a table of the
// opposing side's live rolling and flying aircraft, sorted into 1 km ground cells, so
// a search looks only at the cells its radius can reach. While one side flies nothing
// moves, revives or grounds the other side's records (a kamikaze's ram refreshes the
// table), so the table gives the answers the records would, ties included.
#include "flight/flight.h"
#include <math.h>
#include <string.h>

#define TG_CELL  1000.0f                // m per ground cell
#define TG_HALF  24                     // cells each side of the map centre: +-24 km
#define TG_N     (2 * TG_HALF)

struct TargetTable {
    int   valid;                        // built for the current fleet pass
    int   n;                            // entries, in record order
    float x[MAX_AI + 4], y[MAX_AI + 4], z[MAX_AI + 4]; // padded with infinity to a multiple of 4
    int   idx[MAX_AI];                  // record index in the opposing array
    int   cell[MAX_AI + 4];             // ground cell of each entry, -1 beyond the grid
    short next[MAX_AI];                 // entry + 1 of the next in the same cell, 0 none
    short head[TG_N * TG_N];            // entry + 1 of the first in each cell, 0 none;
                                        // all 0 between passes (the drop clears its cells)
    short outside;                      // entry + 1 of the first beyond the grid (or not finite)
};
static TargetTable tgt[2];              // [s]: the opponents of side s
int aiTargetTables = 1;

void targets_reset(void) { memset(tgt, 0, sizeof tgt); }

static int candidate(const Plane *c) { return c->alive && c->aiState >= AI_TAKEOFF; }

// Grid coordinate of a position: cells are [c, c + 1). Build and search use this one
// function, and it never decreases as v grows, which is what keeps the search exact.
static inline float grid_at(float v) { return v * (1.0f / TG_CELL) + (float)TG_HALF; }

// Cell of a coordinate, or -1 beyond the grid (NaN included).
static int cell_of(float v)
{
    float c = grid_at(v);
    return (c >= 0.0f && c < (float)TG_N) ? (int)c : -1;
}

static void clear_cells(TargetTable *t)
{
    for (int k = 0; k < t->n; k++)
        if (t->cell[k] >= 0) t->head[t->cell[k]] = 0;
    t->outside = 0;
    t->n = 0;
}

void ai_targets_build(int s)
{
    if (!aiTargetTables) return;
    TargetTable *t = &tgt[s];
    clear_cells(t);
    const Plane *arr = s == 0 ? en : wing;
    int n = 0;
    for (int i = 0; i < MAX_AI; i++) {
        if (!candidate(&arr[i])) continue;
        t->x[n] = arr[i].pos[0];
        t->y[n] = arr[i].pos[1];
        t->z[n] = arr[i].pos[2];
        t->idx[n++] = i;
    }
    t->n = n;
    for (int k = n; k % 4; k++) {           // padding for the four-lane scan: never nearer
        t->x[k] = t->y[k] = t->z[k] = INFINITY;
        t->cell[k] = -1;
    }
    for (int k = n - 1; k >= 0; k--) {      // pushed from the back: lists run in record order
        int cx = cell_of(t->x[k]), cz = cell_of(t->z[k]);
        t->cell[k] = (cx < 0 || cz < 0) ? -1 : cz * TG_N + cx;
        short *h = t->cell[k] < 0 ? &t->outside : &t->head[t->cell[k]];
        t->next[k] = *h;
        *h = (short)(k + 1);
    }
    t->valid = 1;
}

void ai_targets_drop(int s)
{
    clear_cells(&tgt[s]);
    tgt[s].valid = 0;
}

void ai_targets_refresh(int s)
{
    if (tgt[s].valid) ai_targets_build(s);
}

// Keeps entry k when strictly nearer, or as near and earlier in record order.
static inline void consider(const TargetTable *t, int k, const float pt[3], float *bd, int *bk)
{
    float dx = t->x[k] - pt[0], dy = t->y[k] - pt[1], dz = t->z[k] - pt[2];
    float d2 = dx * dx + dy * dy + dz * dz;
    if (d2 < *bd || (d2 == *bd && *bk >= 0 && k < *bk)) {
        *bd = d2;
        *bk = k;
    }
}

// Cell range [lo, hi] a search of radius r around v touches, reaching a metre past the
// radius so that rounding never hides an entry in range; 0 when nothing is a number.
static int cell_span(float v, float r, int *lo, int *hi)
{
    float a = grid_at(v - r - 1.0f), b = grid_at(v + r + 1.0f);
    if (isnan(a) || isnan(b)) return 0;
    *lo = a < 0.0f ? 0 : (a >= (float)TG_N ? TG_N : (int)a);        // truncation is floor here
    *hi = b < 0.0f ? -1 : (b >= (float)TG_N ? TG_N - 1 : (int)b);
    return 1;
}

typedef float v4f __attribute__((vector_size(16)));
typedef int   v4i __attribute__((vector_size(16)));

// Every entry, four at a time: each lane keeps its nearest (the earliest on ties, as a
// lane runs in record order), then the lanes meet on (distance, entry).
static int scan_all(const TargetTable *t, const float pt[3], float *bestD2)
{
    v4f px = { pt[0], pt[0], pt[0], pt[0] }, py = { pt[1], pt[1], pt[1], pt[1] };
    v4f pz = { pt[2], pt[2], pt[2], pt[2] };
    v4f bd = { *bestD2, *bestD2, *bestD2, *bestD2 };
    v4i bk = { -1, -1, -1, -1 }, lane = { 0, 1, 2, 3 };
    for (int k = 0; k < t->n; k += 4) {     // the arrays are padded to four
        v4f x, y, z;
        __builtin_memcpy(&x, t->x + k, sizeof x);
        __builtin_memcpy(&y, t->y + k, sizeof y);
        __builtin_memcpy(&z, t->z + k, sizeof z);
        v4f dx = x - px, dy = y - py, dz = z - pz;
        v4f d2 = dx * dx + dy * dy + dz * dz;
        v4i closer = d2 < bd;
        bd = closer ? d2 : bd;
        bk = closer ? lane + k : bk;
    }
    int best = -1;
    float b = *bestD2;
    for (int l = 0; l < 4; l++) {
        if (bk[l] < 0) continue;
        if (bd[l] < b || (bd[l] == b && bk[l] < best)) { b = bd[l]; best = bk[l]; }
    }
    *bestD2 = b;
    return best;
}

// Entry of the nearest table entry strictly within sqrt(*bd), -1 for none: a short
// search looks in the cells within reach, then at the entries beyond the grid; a long
// one (more than 5 x 5 cells) looks at every entry.
static int table_nearest(const TargetTable *t, const float pt[3], float dmax, float *bd)
{
    int bk = -1, x0, x1, z0, z1;
    if (!cell_span(pt[0], dmax, &x0, &x1) || !cell_span(pt[2], dmax, &z0, &z1)
        || (x1 - x0 + 1) * (z1 - z0 + 1) > 25)
        return scan_all(t, pt, bd);
    for (int cz = z0; cz <= z1; cz++)
        for (int cx = x0; cx <= x1; cx++)
            for (int e = t->head[cz * TG_N + cx]; e; e = t->next[e - 1]) consider(t, e - 1, pt, bd, &bk);
    for (int e = t->outside; e; e = t->next[e - 1]) consider(t, e - 1, pt, bd, &bk);
    return bk;
}

// The nearest opponent of side s strictly closer than dmax to pt: live AI aircraft
// rolling or flying (state 2 and up) and, for side 1, the live player whatever it
// does. Equal distances keep the earlier record; the player wins only when strictly
// closer. *idx gets the array index, -1 for the player or for none. Distances are
// compared squared.
Plane *nearest_enemy_of(int s, const float pt[3], float dmax, int *idx)
{
    Plane *arr = s == 0 ? en : wing;
    float bd = dmax * dmax;
    int bi = -1;
    if (tgt[s].valid) {
        int k = table_nearest(&tgt[s], pt, dmax, &bd);
        bi = k >= 0 ? tgt[s].idx[k] : -1;
    } else {
        for (int i = 0; i < MAX_AI; i++) {
            const Plane *c = &arr[i];
            if (!candidate(c)) continue;
            float dx = c->pos[0] - pt[0], dy = c->pos[1] - pt[1], dz = c->pos[2] - pt[2];
            float d2 = dx * dx + dy * dy + dz * dz;
            if (d2 < bd) { bd = d2; bi = i; }
        }
    }
    Plane *best = bi >= 0 ? &arr[bi] : 0;
    if (s == 1 && me.alive) {
        float dx = me.pos[0] - pt[0], dy = me.pos[1] - pt[1], dz = me.pos[2] - pt[2];
        if (dx * dx + dy * dy + dz * dz < bd) { best = &me; bi = -1; }
    }
    if (idx) *idx = bi;
    return best;
}
