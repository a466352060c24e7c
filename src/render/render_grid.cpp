// render_grid.cpp -- the terrain mesh around the camera: the rule that rebuilds it only
// when the camera enters another 300 m cell or the detail changes, the height cache
// and the coloured quads. Headless, so the rule and the colours are tested without GL.
#include "render/render.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include <math.h>
#include <stdint.h>

int   tIX = 99999, tIZ = 99999;
int   terrLastN = -1;
int   terrTV;
int   terrN;
float hgrid[TERR_ROW][TERR_ROW];
float terrVerts[TERR_MAX_VERTS * TERR_FLOATS];
int   terrRebuilds;

static const float SNOW[3] = { 0.95f, 0.96f, 0.98f };

void terrain_cache_invalidate(void) { tIX = tIZ = 99999; }


// One vertex at grid point (a, b), world (x, z): position, normal from the clamped
// neighbours (nrmY is 600 for the mesh, 320 for the immediate-mode path), colour by
// height, slope, snow line and a per-10 m speckle.
void terrain_vertex(int a, int b, float x, float z, float nrmY, float out[9])
{
    int last = terrTV - 1;
    float h = hgrid[b][a];
    float l = a > 0 ? hgrid[b][a - 1] : h;
    float r = a < last ? hgrid[b][a + 1] : h;
    float d = b > 0 ? hgrid[b - 1][a] : h;
    float u = b < last ? hgrid[b + 1][a] : h;
    float n[3] = { l - r, nrmY, d - u };
    float len = len3(n);
    for (int i = 0; i < 3; i++) n[i] /= len;

    const Biome *bm = cur_biome();
    float t = clamp01((0.75f - n[1]) * 3.5f);
    const float *base = h >= 2.5f ? bm->groundColor : bm->shoreColor;
    float c[3];
    for (int i = 0; i < 3; i++) c[i] = base[i] + (bm->slopeColor[i] - base[i]) * t;
    if (biome != BIOME_SNOW && biome != BIOME_BERLIN) {
        float s = clamp01((h - 180.0f) / 80.0f);
        for (int i = 0; i < 3; i++) c[i] += (SNOW[i] - c[i]) * s;
    }
    uint32_t k = (uint32_t)(int)(x * 0.1f) * 0x165667B1u + (uint32_t)(int)(z * 0.1f) * 0x27D4EB2Fu;
    k ^= k >> 13;
    k *= 0x4BF19F61u;
    k ^= k >> 16;
    float sp = 0.9f + 0.2f * (float)(k & 0xFFFF) / 65535.0f;

    out[0] = x; out[1] = h; out[2] = z;
    out[3] = n[0]; out[4] = n[1]; out[5] = n[2];
    for (int i = 0; i < 3; i++) out[6 + i] = c[i] * sp;
}

// Called every frame with the camera position; rebuilds heights and quads when the
// camera's cell or the detail level differs from the cached ones. Returns 1 on a rebuild.
int terrain_grid_update(float camX, float camZ)
{
    int N = terrTN == 12 ? 12 : 16;
    int cx = (int)floorf(camX / TERR_CELL), cz = (int)floorf(camZ / TERR_CELL);
    terrTV = 2 * N + 1;
    if (cx == tIX && cz == tIZ && N == terrLastN) return 0;
    tIX = cx; tIZ = cz; terrLastN = N;

    float x0 = TERR_CELL * cx - TERR_CELL * N, z0 = TERR_CELL * cz - TERR_CELL * N;
    for (int j = 0; j <= 2 * N; j++)
        for (int i = 0; i <= 2 * N; i++)
            hgrid[j][i] = terrain_h(x0 + TERR_CELL * i, z0 + TERR_CELL * j);

    static const int CORNER[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    float *v = terrVerts;
    for (int j = 0; j < 2 * N; j++)
        for (int i = 0; i < 2 * N; i++)
            for (int c = 0; c < 4; c++) {
                int a = i + CORNER[c][0], b = j + CORNER[c][1];
                terrain_vertex(a, b, x0 + TERR_CELL * a, z0 + TERR_CELL * b, 600.0f, v);
                v += TERR_FLOATS;
            }
    terrN = 16 * N * N;
    terrRebuilds++;
    return 1;
}

// One triangle of the mesh (x, height, z per corner) cut down to the rectangle
// x0..x1, z0..z1: whether all of what is left lies at least need above the water. The
// triangle is flat, so its lowest point over the rectangle is a corner of the cut.
static int triangle_above(const float (*t)[3], const float r[4], float need)
{
    float poly[2][7][3];
    int n = 3, cur = 0;
    for (int c = 0; c < 3; c++)
        for (int a = 0; a < 3; a++) poly[0][c][a] = t[c][a];
    // keep the side where s * (coordinate - edge) >= 0: x >= x0, x <= x1, z >= z0, z <= z1
    static const int AXIS[4] = { 0, 0, 2, 2 };
    static const float SIDE[4] = { 1.0f, -1.0f, 1.0f, -1.0f };
    for (int e = 0; e < 4 && n > 0; e++, cur ^= 1) {
        const float (*in)[3] = poly[cur];
        float (*out)[3] = poly[cur ^ 1];
        int m = 0, ax = AXIS[e];
        for (int i = 0; i < n; i++) {
            const float *p = in[i], *q = in[(i + 1) % n];
            float dp = SIDE[e] * (p[ax] - r[e]), dq = SIDE[e] * (q[ax] - r[e]);
            if (dp >= 0.0f) { for (int a = 0; a < 3; a++) out[m][a] = p[a]; m++; }
            if ((dp >= 0.0f) != (dq >= 0.0f)) {
                float f = dp / (dp - dq);
                for (int a = 0; a < 3; a++) out[m][a] = p[a] + f * (q[a] - p[a]);
                m++;
            }
        }
        n = m;
    }
    for (int i = 0; i < n; i++)
        if (!(poly[cur][i][1] >= need)) return 0;
    return 1;
}

// Whether the mesh over the rectangle r (x0, x1, z0, z1) lies at least need above the
// water everywhere, for the grid cells i0..i1, j0..j1 that it overlaps (origin ox, oz).
// Each cell is drawn as the triangles of corners 0, 1, 3 and 1, 2, 3 (corners (i, j),
// (i + 1, j), (i + 1, j + 1), (i, j + 1)); a cell whose corners all lie high enough is
// high enough anywhere, and one wholly inside the rectangle no higher than its corners.
static int mesh_above(const float r[4], float ox, float oz, int i0, int i1, int j0, int j1, float need)
{
    static const int CORNER[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    static const int TRI[2][3] = { { 0, 1, 3 }, { 1, 2, 3 } };
    for (int j = j0; j <= j1; j++)
        for (int i = i0; i <= i1; i++) {
            float q[4][3];
            int low = 0;
            for (int c = 0; c < 4; c++) {
                int a = i + CORNER[c][0], b = j + CORNER[c][1];
                q[c][0] = ox + TERR_CELL * (float)a;
                q[c][1] = hgrid[b][a];
                q[c][2] = oz + TERR_CELL * (float)b;
                low |= !(q[c][1] >= need);
            }
            if (!low) continue;
            if (q[0][0] >= r[0] && q[2][0] <= r[1] && q[0][2] >= r[2] && q[2][2] <= r[3]) return 0;
            for (int t = 0; t < 2; t++) {
                const float tri[3][3] = { { q[TRI[t][0]][0], q[TRI[t][0]][1], q[TRI[t][0]][2] },
                                          { q[TRI[t][1]][0], q[TRI[t][1]][1], q[TRI[t][1]][2] },
                                          { q[TRI[t][2]][0], q[TRI[t][2]][1], q[TRI[t][2]][2] } };
                if (!triangle_above(tri, r, need)) return 0;
            }
        }
    return 1;
}

// Whether dry ground hides all of the sea's rectangle x0..x1, z0..z1 (y = 0) from the
// camera at c. A ray from a camera clear above the ground down to a point of the sea
// under land goes into the ground before it gets there, so the ground is in front at
// every sample: the camera must stand over the mesh, two metres above all of it
// within a cell round it (the ground it meets then lies beyond the near plane), and
// the mesh over the rectangle must lie above the water. Its depth must also stay in
// front through the rounding: a ray from h metres up meeting the sea d metres away
// meets ground D metres above the water at least near * D / (h * d) nearer in the
// depth buffer; sixteen steps of the 24-bit buffer are far beyond the rounding of the
// depths. D is at least the lowest point of the mesh over the rectangle widened by
// a margin m, or, where the ray goes into the ground further out, h * m / f for f the
// rectangle's farthest reach along the ground; m is chosen so that this is enough.
int sea_under_land(float x0, float z0, float x1, float z1, const float c[3])
{
    int N = terrLastN, side = 2 * N;
    if (N < 1 || !(c[1] > 0.0f)) return 0;
    float ox = TERR_CELL * (float)(tIX - N), oz = TERR_CELL * (float)(tIZ - N);
    int ci = (int)floorf((c[0] - ox) / TERR_CELL), cj = (int)floorf((c[2] - oz) / TERR_CELL);
    if (ci < 1 || cj < 1 || ci > side - 2 || cj > side - 2) return 0;
    for (int j = cj - 1; j <= cj + 2; j++)
        for (int i = ci - 1; i <= ci + 2; i++)
            if (!(hgrid[j][i] < c[1] - 2.0f)) return 0;
    float far2 = 0.0f, flat2 = 0.0f;
    for (int k = 0; k < 4; k++) {
        float dx = ((k & 1) ? x1 : x0) - c[0], dz = ((k & 2) ? z1 : z0) - c[2];
        flat2 = fmaxf(flat2, dx * dx + dz * dz);
        far2 = fmaxf(far2, dx * dx + dz * dz + c[1] * c[1]);
    }
    float need = 16.0f * c[1] * sqrtf(far2) / (VIEW_NEAR * 16777216.0f);
    float m = 1.0f + need * sqrtf(flat2) / c[1];
    int i0 = (int)floorf((x0 - m - ox) / TERR_CELL), i1 = (int)floorf((x1 + m - ox) / TERR_CELL);
    int j0 = (int)floorf((z0 - m - oz) / TERR_CELL), j1 = (int)floorf((z1 + m - oz) / TERR_CELL);
    if (i0 < 0 || j0 < 0 || i1 > side - 1 || j1 > side - 1) return 0;
    const float wide[4] = { x0 - m, x1 + m, z0 - m, z1 + m };
    return mesh_above(wide, ox, oz, i0, i1, j0, j1, need);
}

// Whether any of the box lo..hi may show through clip (projection x view): 0 when all
// eight corners lie more than a metre outside one plane of the view volume. What lies
// wholly outside covers no sample of the frame; the metre is far beyond the rounding of
// the corners' places in clip space.
int box_in_view(const float clip[16], const float lo[3], const float hi[3])
{
    for (int i = 0; i < 6; i++) {
        float pl[4], len = clip_plane(clip, i, pl);
        if (len < 1e-12f) continue;
        // the corner furthest along the plane's normal decides
        float far = pl[3];
        for (int a = 0; a < 3; a++) far += pl[a] * (pl[a] > 0.0f ? hi[a] : lo[a]);
        if (far < -len) return 0;
    }
    return 1;
}
