// render_scenery.cpp -- where the scenery stands (headless): the grid-cell hash, the
// keep-out zones round airfields and bunkers, and the choice of tree, rock, bush or
// grass tuft per cell. The drawer in render_objects_gl.cpp turns these into quads;
// nothing is stored, so the same place always shows the same objects.
#include "render/render.h"
#include "render/render_height.h"
#include <math.h>

// the hash's mixing step
uint32_t cell_mix(uint32_t k)
{
    k = (k ^ (k >> 13)) * 0x4BF19F61u;
    return k ^ (k >> 16);
}

// hash of grid cell (i, j), in 32-bit unsigned arithmetic
uint32_t cell_hash(int i, int j)
{
    return cell_mix((uint32_t)i * 0x165667B1u + (uint32_t)j * 0x27D4EB2Fu);
}

// 16 bits of h from bit b upwards, as a number in [0, 1]
float cell_u(uint32_t h, int b) { return (float)((h >> b) & 0xFFFFu) / 65535.0f; }

int near_base(float x, float z)
{
    for (int i = 0; i < naf; i++) {
        float dx = x - afs[i].x, dz = z - afs[i].z;
        if (dx * dx + dz * dz <= 1300.0f * 1300.0f) return 1;
    }
    for (int k = 0; k < 2; k++) {
        float dx = x - hqs[k].pos[0], dz = z - hqs[k].pos[2];
        if (dx * dx + dz * dz <= 700.0f * 700.0f) return 1;
    }
    return 0;
}

// ground between the beach and the high rock, where scenery may stand
static int scenery_ground(float x, float z, float *y)
{
    if (near_base(x, z)) return 0;
    *y = terrain_h(x, z);
    return *y > 0.6f && *y < 150.0f;
}

// The large object of 120 m cell (i, j): 0 none, else a SCN_ kind with its place and
// size factor.
int scenery_cell(int i, int j, SceneryObj *o)
{
    uint32_t h = cell_hash(i, j);
    int roll = (int)(h % 100u);
    if (roll >= 34) return 0;
    o->x = 120.0f * (float)i + 8.0f + 104.0f * cell_u(h, 2);
    o->z = 120.0f * (float)j + 8.0f + 104.0f * cell_u(h, 9);
    if (!scenery_ground(o->x, o->z, &o->y)) return 0;
    o->s = 0.8f + 0.7f * cell_u(h, 5);
    o->h = h;
    o->kind = roll < 14 ? SCN_TREE : (roll < 24 ? SCN_ROCK : SCN_BUSH);
    return o->kind;
}

// The grass tuft of 40 m cell (i, j) seen from (cx, cz): 1 when one is drawn.
int grass_cell(int i, int j, float cx, float cz, SceneryObj *o)
{
    uint32_t h = cell_hash(i, j);
    o->x = 40.0f * (float)i + 1.0f + 38.0f * cell_u(h, 3);
    o->z = 40.0f * (float)j + 1.0f + 38.0f * cell_u(h, 7);
    float dx = o->x - cx, dz = o->z - cz;
    if (dx * dx + dz * dz > 48400.0f) return 0;
    if (h % 100u >= 40u) return 0;
    if (!scenery_ground(o->x, o->z, &o->y)) return 0;
    o->h = h;
    o->s = 1.0f;
    o->kind = SCN_GRASS;
    return 1;
}

// Foliage tint of a tree at (x, z) and the shade of its cone face n: hashes of the
// truncated position, so a tree keeps its colours wherever the camera is.
float tree_tint(float x, float z)
{
    uint32_t k = (uint32_t)(int32_t)x * 0x165667B1u + (uint32_t)(int32_t)z * 0x27D4EB2Fu;
    return (float)(cell_mix(k) & 0xFFFFu) / 65535.0f;
}

float tree_face_shade(float x, int n)
{
    uint32_t k = (uint32_t)(int32_t)x * 0x27D4EB2Fu + (uint32_t)n * 0x165667B1u;
    return 0.9f + 0.2f * (float)(cell_mix(k) & 0xFFFFu) / 65535.0f;
}
