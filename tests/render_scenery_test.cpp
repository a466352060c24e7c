// Where the scenery stands, headless: the cell hash, the keep-out zones round bases
// and bunkers, the ground band, and the 220 m reach of the grass.
#include <gtest/gtest.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "render/render.h"
#include "render/render_height.h"
#include <math.h>

struct SceneryFixture : ::testing::Test {
    void SetUp() override
    {
        game_reset();
        setup_campaign(6);                  // Normandy's layout
        biome = 5;                          // continental fields, trees about
    }
};

TEST(Scenery, CellHashMatchesItsDefinition)
{
    // k = i 0x165667B1 + j 0x27D4EB2F, then the mix, in 32-bit unsigned arithmetic
    struct { int i, j; } cells[] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { -1, -1 }, { 123, -456 } };
    for (auto &c : cells) {
        uint32_t k = (uint32_t)c.i * 0x165667B1u + (uint32_t)c.j * 0x27D4EB2Fu;
        k = (k ^ (k >> 13)) * 0x4BF19F61u;
        k = k ^ (k >> 16);
        EXPECT_EQ(cell_hash(c.i, c.j), k) << c.i << "," << c.j;
    }
    EXPECT_EQ(cell_hash(0, 0), 0u);
    EXPECT_FLOAT_EQ(cell_u(0xFFFF0000u, 16), 1.0f);
    EXPECT_FLOAT_EQ(cell_u(0x0000FFFFu, 16), 0.0f);
}

TEST_F(SceneryFixture, NothingNearBasesOnBeachesOrHighRock)
{
    int trees = 0, rocks = 0, bushes = 0;
    for (int j = -130; j <= 130; j++)
        for (int i = -130; i <= 130; i++) {
            SceneryObj o;
            int kind = scenery_cell(i, j, &o);
            if (!kind) continue;
            trees += kind == SCN_TREE;
            rocks += kind == SCN_ROCK;
            bushes += kind == SCN_BUSH;
            for (int a = 0; a < naf; a++)
                ASSERT_GE(hypotf(o.x - afs[a].x, o.z - afs[a].z), 1300.0f);
            for (int k = 0; k < 2; k++)
                ASSERT_GE(hypotf(o.x - hqs[k].pos[0], o.z - hqs[k].pos[2]), 700.0f);
            ASSERT_GT(o.y, 0.6f);
            ASSERT_LT(o.y, 150.0f);
            ASSERT_FLOAT_EQ(o.y, terrain_h(o.x, o.z));
            // the object stays inside its own cell
            ASSERT_GE(o.x, 120.0f * i);
            ASSERT_LT(o.x, 120.0f * (i + 1));
        }
    // 34 cells in 100 roll an object; the three kinds share them 14 : 10 : 10
    EXPECT_GT(trees, rocks);
    EXPECT_GT(rocks, 0);
    EXPECT_GT(bushes, 0);
}

TEST_F(SceneryFixture, TheCarrierGroupEntryKeepsItsCircleClearToo)
{
    afs[0].x = 2000;
    afs[0].z = 16550;                       // beyond 14000: not ground, still kept clear
    EXPECT_TRUE(near_base(2000 + 1299, 16550));
    EXPECT_FALSE(near_base(2000 + 1301, 16550));
    EXPECT_TRUE(near_base(hqs[1].pos[0], hqs[1].pos[2] + 699));
    EXPECT_FALSE(near_base(hqs[1].pos[0], hqs[1].pos[2] + 701));   // away from its airfield
}

TEST_F(SceneryFixture, GrassReachesTwoHundredTwentyMetresFromTheCamera)
{
    // find a cell that grows a tuft, then look at it from just inside and just outside
    for (int j = 20; j < 60; j++)
        for (int i = -60; i < -20; i++) {
            SceneryObj o;
            if (!grass_cell(i, j, 40.0f * i, 40.0f * j, &o)) continue;
            SceneryObj q;
            EXPECT_EQ(grass_cell(i, j, o.x - 219.0f, o.z, &q), 1);
            EXPECT_EQ(grass_cell(i, j, o.x - 221.0f, o.z, &q), 0);
            EXPECT_EQ(grass_cell(i, j, o.x, o.z + 221.0f, &q), 0);
            return;
        }
    FAIL() << "no grass found to test";
}

TEST_F(SceneryFixture, ObjectsDependOnTheirCellAloneNotOnTheCamera)
{
    // the drawer asks the same cells from any camera in a 120 m window; each answer is
    // fixed by the cell, so moving one cell keeps the objects of the cells that stay
    for (int j = 0; j < 20; j++)
        for (int i = -40; i < -20; i++) {
            SceneryObj a, b;
            int ka = scenery_cell(i, j, &a);
            int kb = scenery_cell(i, j, &b);
            ASSERT_EQ(ka, kb);
            if (!ka) continue;
            EXPECT_EQ(a.h, b.h);
            EXPECT_FLOAT_EQ(a.x, b.x);
            EXPECT_FLOAT_EQ(a.s, b.s);
            EXPECT_GE(a.s, 0.8f);
            EXPECT_LE(a.s, 1.5f);
        }
}

TEST(Scenery, TreeShadesStayInTheirRanges)
{
    for (float x : { -5321.7f, -1.5f, 0.0f, 0.9f, 8123.4f })
        for (int n = 0; n < 6; n++) {
            float t = tree_tint(x, 77.0f), f = tree_face_shade(x, n);
            EXPECT_GE(t, 0.0f);
            EXPECT_LE(t, 1.0f);
            EXPECT_GE(f, 0.9f);
            EXPECT_LE(f, 1.1f);
        }
    // t() truncates toward zero: -1.5 and -1.9 share their shades, -2.1 may not
    EXPECT_FLOAT_EQ(tree_face_shade(-1.5f, 3), tree_face_shade(-1.9f, 3));
    EXPECT_FLOAT_EQ(tree_tint(-0.5f, 0.5f), tree_tint(0.5f, -0.5f));
}

TEST(Scenery, KeepOutCirclesIncludeTheirRim)
{
    // "within 1300 m" of an airfield and "within 700 m" of a bunker include the rim
    game_reset();
    naf = 1;
    afs[0].x = 0;
    afs[0].z = 0;
    hqs[0].pos[0] = 20000; hqs[0].pos[2] = 20000;
    hqs[1].pos[0] = -20000; hqs[1].pos[2] = -20000;
    struct { float x, z; int near; } cases[] = {
        { 1300, 0, 1 },         { 0, -1300, 1 },        { 1300.5f, 0, 0 },
        { 20700, 20000, 1 },    { -20000, -20700, 1 },  { 20700.5f, 20000, 0 },
    };
    for (auto &c : cases) EXPECT_EQ(near_base(c.x, c.z), c.near) << c.x << "," << c.z;
}
