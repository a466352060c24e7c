// render_terrain_gl.cpp -- the terrain mesh: one buffer drawn with pTerr, nearest quads
// first and the drowned ones left to the sea, or immediate mode when that program is
// missing.
#include <GL/glew.h>
#include "render/render_gl.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include <math.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

unsigned terrVBO, terrVAO;

static int terrUploaded = -1;               // terrRebuilds at the last upload

// One immediate-mode vertex from the height cache (flatter normal than the mesh's).
void terr_emit(int i, int j, float x, float z)
{
    float v[9];
    terrain_vertex(i, j, x, z, 320.0f, v);
    glNormal3f(v[3], v[4], v[5]);
    glColor3f(v[6], v[7], v[8]);
    glVertex3f(v[0], v[1], v[2]);
}

// The quads as uploaded: nearest the camera's cell first, so the ground in front
// hides what lies behind it before that is shaded; and while the sea grid is drawn,
// the quads wholly under the water (all four corners below 0) after all the others,
// shallowest first. The sea covers those, so a frame draws only the ones so shallow
// that depth precision could let them show through the sea from where the camera is
// (drowned_drawn).
static float terrDraw[TERR_MAX_VERTS * TERR_FLOATS];
static int   terrDrawN;                     // vertices in terrDraw
static int   terrDryN;                      // of them, those of quads not wholly under water
static float drownedTop[TERR_MAX_VERTS / 4]; // highest corner of each drowned quad, in order
static float quadLo[TERR_MAX_VERTS / 4][3], quadHi[TERR_MAX_VERTS / 4][3]; // each drawn quad's box
static int   terrPlain = -1;                // renderPlain at the upload
static int   terrUnderSea = -1;             // whether the upload put the drowned quads last

static int sea_covers_ground(void) { return !renderPlain && biome_sea_drawn(biome) && pWater; }

static float quad_top(const float *q)
{
    return fmaxf(fmaxf(q[1], q[1 + TERR_FLOATS]), fmaxf(q[1 + 2 * TERR_FLOATS], q[1 + 3 * TERR_FLOATS]));
}

// drowned quads by their highest corner, highest first (by index when equal)
static int higher_top(const void *a, const void *b)
{
    int i = *(const int *)a, j = *(const int *)b;
    float ti = quad_top(terrVerts + (size_t)i * 4 * TERR_FLOATS), tj = quad_top(terrVerts + (size_t)j * 4 * TERR_FLOATS);
    return ti > tj ? -1 : ti < tj ? 1 : i - j;
}

static void terrain_order(int drowned)
{
    int N = terrLastN, side = 2 * N;
    const int QUAD = 4 * TERR_FLOATS;
    float *out = terrDraw;
    for (int ring = 0; ring <= N; ring++)
        for (int j = 0; j < side; j++)
            for (int i = 0; i < side; i++) {
                int di = abs(i - N), dj = abs(j - N);
                int at = renderPlain ? 0 : di > dj ? di : dj;   // drawn whole: in rows, as built
                if (at != ring) continue;
                const float *q = terrVerts + (size_t)(j * side + i) * QUAD;
                if (drowned && quad_top(q) < 0.0f) continue;
                memcpy(out, q, QUAD * sizeof(float));
                out += QUAD;
            }
    terrDryN = (int)((out - terrDraw) / TERR_FLOATS);
    static int order[TERR_MAX_VERTS / 4];
    int n = 0;
    for (int k = 0; drowned && k < side * side; k++)
        if (quad_top(terrVerts + (size_t)k * QUAD) < 0.0f) order[n++] = k;
    qsort(order, (size_t)n, sizeof order[0], higher_top);
    for (int k = 0; k < n; k++) {
        const float *q = terrVerts + (size_t)order[k] * QUAD;
        drownedTop[k] = quad_top(q);
        memcpy(out, q, QUAD * sizeof(float));
        out += QUAD;
    }
    terrDrawN = terrDryN + 4 * n;
    for (int k = 0; k < terrDrawN / 4; k++) {
        const float *q = terrDraw + (size_t)k * QUAD;
        for (int a = 0; a < 3; a++) {
            quadLo[k][a] = fminf(fminf(q[a], q[a + TERR_FLOATS]), fminf(q[a + 2 * TERR_FLOATS], q[a + 3 * TERR_FLOATS]));
            quadHi[k][a] = fmaxf(fmaxf(q[a], q[a + TERR_FLOATS]), fmaxf(q[a + 2 * TERR_FLOATS], q[a + 3 * TERR_FLOATS]));
        }
    }
}

// The first n vertices of the buffer less the quads wholly outside the view (their
// corners would still be shaded and clipped on the way to nothing), in their order.
// The rest go as triangle pairs split as the rasteriser splits a quad whose draw
// reaches behind the camera, as the whole mesh's always does: a quad of the ground is
// seldom flat, and the other diagonal would move its surface.
static void terrain_draw_visible(int n)
{
    if (renderPlain) {
        glDrawArrays(GL_QUADS, 0, n);
        return;
    }
    static const int TRI[6] = { 0, 1, 3, 1, 2, 3 };
    static unsigned short idx[TERR_MAX_VERTS / 4 * 6];
    int m = 0;
    for (int k = 0; k < n / 4; k++) {
        if (!box_in_view(PV, quadLo[k], quadHi[k])) continue;
        for (int c = 0; c < 6; c++) idx[m++] = (unsigned short)(4 * k + TRI[c]);
    }
    if (m) glDrawElements(GL_TRIANGLES, m, GL_UNSIGNED_SHORT, idx);
}

// Vertices of terrDraw to draw from this camera: the drowned quads whose highest
// corner lies too near the surface for the depth buffer to keep the sea in front at
// every sample. Along a ray that meets the sea d metres away from a camera h metres
// up, ground D metres under it lies deeper in the depth buffer by at least
// near * D / (d * (h + D)); sixteen steps of the 24-bit buffer are far beyond the
// rounding of the depths (as for the sea that the ground hides).
static int drowned_drawn(void)
{
    float h = camPos[1];
    if (!(h > 0.0f)) return terrDrawN;
    float reach = TERR_CELL * (float)(terrLastN + 1);
    float d = sqrtf(2.0f * reach * reach + (h + 50.0f) * (h + 50.0f));
    float q = 16.0f * d / (VIEW_NEAR * 16777216.0f);
    if (q >= 1.0f) return terrDrawN;
    float depth = h * q / (1.0f - q);       // the deepest ground that could still show
    int n = terrDryN;
    for (int k = 0; n < terrDrawN && drownedTop[k] >= -depth; k++) n += 4;
    return n;
}

static void terrain_upload(void)
{
    if (!terrVBO) {
        glGenVertexArrays(1, &terrVAO);
        glGenBuffers(1, &terrVBO);
        glBindVertexArray(terrVAO);
        glBindBuffer(GL_ARRAY_BUFFER, terrVBO);
        for (int a = 0; a < 3; a++) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, TERR_FLOATS * sizeof(float),
                                  (void *)(a * 3 * sizeof(float)));
        }
        glBindVertexArray(0);
    }
    terrUnderSea = sea_covers_ground();
    terrPlain = renderPlain;
    terrain_order(terrUnderSea);
    glBindBuffer(GL_ARRAY_BUFFER, terrVBO);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)terrDrawN * TERR_FLOATS * sizeof(float), terrDraw,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    terrUploaded = terrRebuilds;
}

void draw_terrain(void)
{
    terrain_grid_update(camPos[0], camPos[2]);
    if (pTerr && (terrUploaded != terrRebuilds || terrUnderSea != sea_covers_ground() ||
                  terrPlain != renderPlain))
        terrain_upload();

    if (pTerr && terrVBO && terrN) {
        glUseProgram(pTerr);
        glUniformMatrix4fv(tU_MVP, 1, GL_FALSE, PV);
        glUniformMatrix4fv(tU_LMVP, 1, GL_FALSE, shMVP);
        glUniform3fv(tU_Light, 1, SUN_DIR);
        glUniform3fv(tU_FogCol, 1, g_fogColor);
        glUniform1f(tU_FogDen, FOG_DENSITY);
        glUniform3fv(tU_CamPos, 1, camPos);
        glUniform1f(tU_Time, gtime);
        glUniform1f(tU_SeaCut, biome_sea_drawn(biome) && pWater ? 0.0f : -1e9f);
        shadow_units_bind(tU_Shadow, tU_Cast);
        glBindVertexArray(terrVAO);
        int n = terrUnderSea ? drowned_drawn() : terrDrawN;
        if (n) terrain_draw_visible(n);
        glBindVertexArray(0);
        glUseProgram(0);
        shadow_units_unbind();
        return;
    }

    // corners counter-clockwise seen from above: with two-sided lighting the other
    // winding shows the quads' back faces and leaves the ground lit by ambient alone
    int N = terrLastN;
    float x0 = TERR_CELL * tIX - TERR_CELL * N, z0 = TERR_CELL * tIZ - TERR_CELL * N;
    static const int CORNER[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
    glBegin(GL_QUADS);
        for (int j = 0; j < 2 * N; j++)
            for (int i = 0; i < 2 * N; i++)
                for (int c = 0; c < 4; c++) {
                    int a = i + CORNER[c][0], b = j + CORNER[c][1];
                    terr_emit(a, b, x0 + TERR_CELL * a, z0 + TERR_CELL * b);
                }
    glEnd();
    glColor3f(1, 1, 1);
}
