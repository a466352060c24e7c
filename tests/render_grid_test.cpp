// The terrain grid cache rule and the mesh it builds, headless.
#include <gtest/gtest.h>
#include "render/render.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include <math.h>

struct Grid : ::testing::Test {
    void SetUp() override
    {
        game_reset();
        apply_biome(5);
        terrTN = 16;
        terrain_cache_invalidate();
    }
};

TEST_F(Grid, MovingInsideOneCellNeverRebuilds)
{
    EXPECT_EQ(terrain_grid_update(1.0f, 1.0f), 1);
    int built = terrRebuilds;
    for (int k = 0; k < 200; k++) {
        float x = 1.0f + 298.0f * (float)k / 199.0f, z = 299.0f - 1.4f * k;
        EXPECT_EQ(terrain_grid_update(x, z), 0) << x << " " << z;
    }
    EXPECT_EQ(terrRebuilds, built);
}

TEST_F(Grid, CrossingACellBoundaryRebuildsOnce)
{
    struct { float x0, z0, x1, z1; int cx, cz; } CASES[] = {
        //  from            to              cell after
        {  299.0f,  10.0f,  301.0f,  10.0f,   1,  0 },
        {   10.0f, 299.9f,   10.0f, 300.0f,   0,  1 },
        {    1.0f,   1.0f,   -1.0f,   1.0f,  -1,  0 },
        { -299.0f,-601.0f, -301.0f,-599.0f,  -2, -2 },
    };
    for (auto &c : CASES) {
        terrain_grid_update(c.x0, c.z0);
        int built = terrRebuilds;
        EXPECT_EQ(terrain_grid_update(c.x1, c.z1), 1);
        EXPECT_EQ(terrain_grid_update(c.x1, c.z1), 0);
        EXPECT_EQ(terrain_grid_update(c.x1 + 0.05f, c.z1 + 0.05f), 0);
        EXPECT_EQ(terrRebuilds, built + 1);
        EXPECT_EQ(tIX, c.cx);
        EXPECT_EQ(tIZ, c.cz);
    }
}

TEST_F(Grid, DetailLevelsGiveTheirVertexCounts)
{
    terrain_grid_update(100.0f, 100.0f);
    EXPECT_EQ(terrN, 4096);
    EXPECT_EQ(terrTV, 33);
    terrTN = 12;                            // the settings menu switches to low detail
    EXPECT_EQ(terrain_grid_update(100.0f, 100.0f), 1);
    EXPECT_EQ(terrN, 2304);
    EXPECT_EQ(terrTV, 25);
    terrTN = 16;
    EXPECT_EQ(terrain_grid_update(100.0f, 100.0f), 1);
    EXPECT_EQ(terrN, 4096);
}

TEST_F(Grid, InvalidatedCacheRebuildsInTheSameCell)
{
    terrain_grid_update(100.0f, 100.0f);
    apply_biome(1);
    terrain_cache_invalidate();
    EXPECT_EQ(terrain_grid_update(100.0f, 100.0f), 1);
}

TEST_F(Grid, MeshSpansTheCellsAroundTheCamera)
{
    terrain_grid_update(650.0f, -50.0f);    // cell (2, -1)
    const float *v = terrVerts;
    EXPECT_FLOAT_EQ(v[0], 600.0f - 4800.0f);
    EXPECT_FLOAT_EQ(v[2], -300.0f - 4800.0f);
    const float *last = terrVerts + (terrN - 2) * TERR_FLOATS; // (i + 1, j + 1) of the last quad
    EXPECT_FLOAT_EQ(last[0], 600.0f + 4800.0f);
    EXPECT_FLOAT_EQ(last[2], -300.0f + 4800.0f);
    for (int k = 0; k < terrN; k += 37) {
        const float *p = terrVerts + k * TERR_FLOATS;
        EXPECT_FLOAT_EQ(p[1], terrain_h(p[0], p[2]));
        EXPECT_NEAR(p[3] * p[3] + p[4] * p[4] + p[5] * p[5], 1.0f, 1e-5f);
    }
}

// Colour of one grid point with a given height pattern around it.
static void colour_at(float h, float slopeStep, float out[9])
{
    terrTV = 33;
    for (int j = 0; j < 33; j++)
        for (int i = 0; i < 33; i++) hgrid[j][i] = h + slopeStep * (i - 5);
    terrain_vertex(5, 5, 0.0f, 0.0f, 600.0f, out);
}

TEST_F(Grid, LowGroundTakesTheShoreColourEvenWhenSteep)
{
    const Biome *b = &BIOMES[5];
    float v[9];
    colour_at(2.0f, 0.0f, v);               // flat and low: shore, speckled
    float sp = v[6] / b->shoreColor[0];
    EXPECT_GE(sp, 0.9f);
    EXPECT_LE(sp, 1.1f);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(v[6 + i], b->shoreColor[i] * sp, 1e-5f);

    colour_at(2.0f, 400.0f, v);             // steep: the slope colour over the shore base
    float n = v[4], t = fminf(fmaxf((0.75f - n) * 3.5f, 0.0f), 1.0f);
    ASSERT_GT(t, 0.0f);
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(v[6 + i], (b->shoreColor[i] + (b->slopeColor[i] - b->shoreColor[i]) * t) * sp, 1e-5f);

    colour_at(3.0f, 0.0f, v);               // flat at 3 m: ground
    for (int i = 0; i < 3; i++) EXPECT_NEAR(v[6 + i], b->groundColor[i] * sp, 1e-5f);
}

TEST_F(Grid, HighGroundIsSnowCappedExceptOnTheSnowBiomes)
{
    struct { int biome; int snow; } CASES[] = { { 0, 1 }, { 1, 1 }, { 2, 0 }, { 5, 1 }, { 7, 0 } };
    for (auto &c : CASES) {
        apply_biome(c.biome);
        float v[9];
        colour_at(300.0f, 0.0f, v);
        const float *g = BIOMES[c.biome].groundColor;
        float sp = c.snow ? v[6] / 0.95f : v[6] / g[0];
        const float *want = g;
        static const float SNOW[3] = { 0.95f, 0.96f, 0.98f };
        if (c.snow) want = SNOW;
        for (int i = 0; i < 3; i++) EXPECT_NEAR(v[6 + i], want[i] * sp, 1e-5f) << c.biome;
    }
}

TEST_F(Grid, SpeckleVariesWithTenMetrePatches)
{
    terrTV = 33;
    for (int j = 0; j < 33; j++)
        for (int i = 0; i < 33; i++) hgrid[j][i] = 50.0f;
    float a[9], b[9], c[9];
    terrain_vertex(5, 5, 1200.0f, 300.0f, 600.0f, a);
    terrain_vertex(5, 5, 1209.0f, 300.0f, 600.0f, b);   // same 10 m patch
    terrain_vertex(5, 5, 1500.0f, 600.0f, 600.0f, c);
    EXPECT_FLOAT_EQ(a[6], b[6]);
    EXPECT_NE(a[6], c[6]);
    for (float *v : { a, c }) {
        float sp = v[6] / BIOMES[5].groundColor[0];
        EXPECT_GE(sp, 0.9f - 1e-6f);
        EXPECT_LE(sp, 1.1f + 1e-6f);
    }
}

// The sea the ground hides from the camera is left out of the frame: the mesh (here a
// plateau 20 m up, spanning -4800 .. 4800 m) must lie over the whole rectangle, and
// near it, high enough above the water for the depth buffer at that distance, with
// the camera clear above the ground round it. A grid point sunk outside that reach
// lowers the mesh over it only where its triangles are, all beyond the margin.
TEST_F(Grid, SeaIsHiddenOnlyUnderGroundHighAboveTheWater)
{
    terrain_grid_update(150.0f, 150.0f);
    struct {
        const char *what;
        float x0, z0, size;
        float cam[3];
        int dipI, dipJ;                     // a grid point sunk to 0.5 m, -1: none
        int hidden;
    } CASES[] = {
        { "under the plateau",           1000, 1000, 400, { 150, 170, 150 }, -1, -1, 1 },
        { "a low corner under it",       1000, 1000, 400, { 150, 170, 150 }, 20, 20, 0 },
        { "a low corner in the margin",  1503,   10, 400, { 150, 170, 150 }, 21, 17, 0 },
        { "a low corner of a cell the margin reaches", 1503, 10, 400, { 150, 170, 150 }, 20, 16, 1 },
        { "a low corner past the margin",1503,   10, 400, { 150, 170, 150 }, 19, 16, 1 },
        { "camera 3 m over the ground",   600,  600, 400, { 150, 23, 150 },  -1, -1, 1 },
        { "over the mesh's edge",        4500,    0, 400, { 150, 170, 150 }, -1, -1, 0 },
        { "camera skimming the ground",  1000, 1000, 400, { 150, 21, 150 },  -1, -1, 0 },
        { "camera under the water",      1000, 1000, 400, { 150, -1, 150 },  -1, -1, 0 },
        { "camera off the mesh",         1000, 1000, 400, { 9000, 170, 150 }, -1, -1, 0 },
    };
    for (auto &c : CASES) {
        for (int j = 0; j < terrTV; j++)
            for (int i = 0; i < terrTV; i++) hgrid[j][i] = 20.0f;
        if (c.dipI >= 0) hgrid[c.dipJ][c.dipI] = 0.5f;
        EXPECT_EQ(sea_under_land(c.x0, c.z0, c.x0 + c.size, c.z0 + c.size, c.cam), c.hidden) << c.what;
    }
    // a grid point 5 m beyond the margin: the slope of its triangles up to the plateau
    // keeps a shallow dip out of the rectangle but not a hole 30 m deep
    const float above[3] = { 150, 170, 150 };
    for (float dip : { 0.5f, -30.0f }) {
        hgrid[16][20] = dip;
        EXPECT_EQ(sea_under_land(1210, 10, 1610, 410, above), dip > 0.0f) << dip;
    }
    // an airfield's pad 1.5 m up hides the sea near a camera 150 m over it, not 6 km out
    for (int j = 0; j < terrTV; j++)
        for (int i = 0; i < terrTV; i++) hgrid[j][i] = 1.5f;
    const float cam[3] = { 150, 151.5f, 150 };
    EXPECT_EQ(sea_under_land(400, 400, 800, 800, cam), 1);
    EXPECT_EQ(sea_under_land(4000, 4000, 4400, 4400, cam), 0);
}

// A box is left out of the frame only when it lies wholly outside one side of the view:
// the camera 100 m up at the origin looking north (-z) with a 90 degree field of view.
TEST_F(Grid, BoxesWhollyOutsideTheViewAreLeftOut)
{
    const float eye[3] = { 0, 100, 0 }, at[3] = { 0, 100, -1000 };
    float view[16], proj[16] = { 0 }, clip[16];
    m_lookAt(view, eye, at);
    proj[0] = proj[5] = 1.0f;               // 90 degrees both ways
    proj[10] = -1.0000167f;
    proj[11] = -1.0f;
    proj[14] = -1.0000083f;
    m_mul(clip, proj, view);
    struct {
        const char *what;
        float lo[3], hi[3];
        int shows;
    } CASES[] = {
        { "ahead",                        {  -200, 0, -1400 }, {  200, 0, -1000 }, 1 },
        { "behind the camera",            {  -200, 0,   400 }, {  200, 0,   800 }, 0 },
        { "under the camera, through the near plane", { -200, 0, -200 }, { 200, 0, 200 }, 1 },
        { "beyond the left side",         { -1600, 0, -1400 }, { -1450, 0, -1000 }, 0 },
        { "across the left side",         { -1600, 0, -1400 }, { -1300, 0, -1000 }, 1 },
        { "under a metre past the right side", { 1001, 0, -1000 }, {  1100, 0,  -900 }, 1 },
        { "ten metres past the right side", { 1011, 0, -1000 }, { 1100, 0,  -900 }, 0 },
        { "below the bottom side",        {  -200, -2000, -1000 }, { 200, -1200, -900 }, 0 },
        { "a tall box reaching into view", { -200, -2000, -1000 }, { 200, 0, -900 }, 1 },
    };
    for (auto &c : CASES) EXPECT_EQ(box_in_view(clip, c.lo, c.hi), c.shows) << c.what;
}
