// The terrain height field: plateau, island sea floor, airfield and bunker pads, the
// Pearl Harbor shore ring, and the biome selection with its fog colour.
#include <gtest/gtest.h>
#include <cmath>
#include <math.h>
#include <string.h>
#include "app/app.h"
#include "render/render.h"
#include "app/app_state.h"
#include "render/render_height.h"

// every biome, continental and island
static const int ALL_BIOMES[] = { 0, 1, 2, 3, 4, 5, 6, 7 };

// a world with no airfields and both bunkers far out of the map
struct Render : ::testing::Test {
    void SetUp() override
    {
        game_reset();
        hqs[0].pos[0] = 0; hqs[0].pos[2] = 60000;
        hqs[1].pos[0] = 0; hqs[1].pos[2] = -60000;
        pearlLevel = 0;
        biome = 0;
    }
    void TearDown() override { SetUp(); }
    void add_af(float x, float z, int owner = 0)
    {
        afs[naf].x = x; afs[naf].z = z; afs[naf].owner = owner;
        naf++;
    }
};

// steps 1 to 4 written out again in precision T: in double to catch a wrong constant,
// in float as the library's single-precision functions give them
template <typename T> static T relief(int b, T x, T z)
{
    auto cl = [](T v) { return v < 0 ? T(0) : (v > 1 ? T(1) : v); };
    T r = std::sqrt(x * x + z * z), a = std::atan2(z, x), h;
    if (!BIOMES[b].islands) {
        T c = cl((r - 4200) / 2500), s = cl((r - 800) / 200);
        T n = T(110) * std::sin(T(0.00023) * x + T(1.3)) * std::cos(T(0.00019) * z - T(0.6))
            + T(55) * std::sin(T(0.00046) * x - T(2.1)) * std::sin(T(0.00053) * z + T(0.8))
            + T(22) * std::sin(T(0.0012) * x + T(0.5)) * std::cos(T(0.0011) * z + T(2.3))
            + T(7) * std::sin(T(0.0042) * x + T(1.0)) * std::sin(T(0.0038) * z);
        h = (n + T(80) * c + T(260) * c * std::fabs(std::sin(T(2) * a + T(1)))) * s + T(0.5) * (1 - s);
    } else {
        T u = cl((r - 800) / 1700), S = u * u * (3 - 2 * u);
        h = S * (T(18) * std::sin(T(0.0009) * x + T(2.0)) * std::sin(T(0.0011) * z - T(1.0)) - T(25)) + T(0.5) * (1 - S);
    }
    return h + T(BIOMES[b].heightBias) * cl((r - 900) / 600);
}
static double relief_ref(int b, double x, double z) { return relief<double>(b, x, z); }
static float relief_libm(int b, float x, float z) { return relief<float>(b, x, z); }

TEST_F(Render, ReliefFollowsTheHeightFormulaOnEveryBiome)
{
    for (int b : ALL_BIOMES) {
        biome = b;
        for (float x = -15000; x <= 15000; x += 1370)
            for (float z = -15000; z <= 15000; z += 1130)
                ASSERT_NEAR(terrain_h(x, z), relief_ref(b, x, z), 0.01) << b << " at " << x << "," << z;
    }
}

// the relief's own sines (and the rim's bearing without an angle) give every height
// within a tenth of a millimetre (two steps of a float on the peaks above 512 m,
// where one step is 6e-5 m) of the library's single-precision functions or of the
// exact formula: the library's bearing, atan2f then a sine of 2a + 1, is alone off by
// up to 2e-4 m on the 260 m rim. Out past the rim, where the arguments are largest.
TEST_F(Render, ReliefKeepsTheLibraryHeightsToATenthOfAMillimetre)
{
    for (int b : ALL_BIOMES) {
        biome = b;
        int far = 0;
        for (float x = -24000; x <= 24000; x += 97.3f)
            for (float z = -24000; z <= 24000; z += 101.9f) {
                float h = terrain_h(x, z), libm = relief_libm(b, x, z);
                float step = nextafterf(fabsf(libm), INFINITY) - fabsf(libm);
                double exact = relief_ref(b, x, z);
                float tol = fmaxf(1e-4f, 2.0f * step);
                far += fabsf(h - libm) > tol && fabs(h - exact) > tol;
            }
        EXPECT_EQ(far, 0) << "biome " << b;
    }
}

TEST_F(Render, CentrePlateauIsHalfAMetreOnEveryBiome)
{
    const float pts[][2] = { {0, 0}, {500, -300}, {0, 800}, {-565, 565}, {799, 0} };
    for (int b : ALL_BIOMES) {
        biome = b;
        for (auto &p : pts) EXPECT_EQ(terrain_h(p[0], p[1]), 0.5f) << "biome " << b << " at " << p[0] << "," << p[1];
    }
}

TEST_F(Render, IslandBiomesLieBelowSeaLevelFarOut)
{
    for (int b : ALL_BIOMES) {
        if (!BIOMES[b].islands) continue;
        biome = b;
        float bias = BIOMES[b].heightBias;
        for (float r = 2500; r <= 22000; r += 730)
            for (float a = 0; a < 6.28f; a += 0.37f) {
                float h = terrain_h(r * cosf(a), r * sinf(a));
                EXPECT_GE(h, -43 + bias - 1e-3f) << b << " r " << r;
                EXPECT_LE(h, -7 + bias + 1e-3f) << b << " r " << r;
                EXPECT_LT(h, 0.0f);
            }
    }
}

TEST_F(Render, AirfieldPadIsOneAndAHalfOutToTwelveHundredMetres)
{
    add_af(6000, -9000);
    // distances from the airfield along +x; 1200 itself takes the blend with weight 1
    const float flat[] = { 0, 300, 1000, 1199.5f, 1200 };
    for (int b : ALL_BIOMES) {
        biome = b;
        for (float d : flat) EXPECT_EQ(terrain_h(6000 + d, -9000), 1.5f) << "biome " << b << " d " << d;
        for (float d : flat) EXPECT_EQ(terrain_h(6000, -9000 - d), 1.5f) << "biome " << b << " d " << d;
    }
}

TEST_F(Render, AirfieldPadBlendsBackIntoTheReliefByThreeKilometres)
{
    biome = 1;                              // desert: high ground to blend from
    float bare3000 = terrain_h(9000, -9000), bare2100 = terrain_h(8100, -9000);
    add_af(6000, -9000);
    EXPECT_EQ(terrain_h(9000, -9000), bare3000);   // 3000 m: untouched
    float mid = terrain_h(8100, -9000);            // 2100 m: half way, weight 0.5
    EXPECT_NEAR(mid, 0.5f * 1.5f + 0.5f * bare2100, 1e-3);
}

TEST_F(Render, AirfieldsBeyondZ14000FlattenNothing)
{
    struct { float z; int flattens; } cases[] = {
        { 16550, 0 },                       // the carrier group's entry
        { 14000.5f, 0 },
        { 14000, 1 },                       // only beyond 14000 is skipped
        { 13000, 1 },
    };
    for (int b : { 1, 6 }) {
        for (auto &c : cases) {
            SetUp();
            biome = b;
            float bare = terrain_h(2000, c.z);
            add_af(2000, c.z);
            float h = terrain_h(2000, c.z);
            if (c.flattens) EXPECT_EQ(h, 1.5f) << c.z;
            else EXPECT_EQ(h, bare) << c.z;
        }
    }
}

TEST_F(Render, BunkerPadIsOneAndAHalfWithinFiveHundredMetres)
{
    hqs[0].pos[0] = -7000; hqs[0].pos[2] = 9000;
    hqs[1].pos[0] = 7000;  hqs[1].pos[2] = -9000;
    for (int b : ALL_BIOMES) {
        biome = b;
        for (float d : { 0.0f, 250.0f, 499.0f, 500.0f }) {
            EXPECT_EQ(terrain_h(-7000 + d, 9000), 1.5f) << b << " own d " << d;
            EXPECT_EQ(terrain_h(7000, -9000 + d), 1.5f) << b << " enemy d " << d;
        }
    }
}

// the Pearl Harbor raid: bunker 1 in the harbour, bunker 0 with the carriers
struct RenderPearl : Render {
    void SetUp() override
    {
        Render::SetUp();
        biome = 6;
        pearlLevel = 1;
        hqs[0].pos[0] = 2000; hqs[0].pos[2] = 15400;
        hqs[1].pos[0] = 1400; hqs[1].pos[2] = -7600;
    }
};

TEST_F(RenderPearl, ShoreRingIsThreeMetresAt2500MetresFromTheEnemyBunker)
{
    for (float a = 0; a < 6.28f; a += 0.3f) {
        float x = hqs[1].pos[0] + 2500 * cosf(a), z = hqs[1].pos[2] + 2500 * sinf(a);
        EXPECT_EQ(terrain_h(x, z), 3.0f) << "bearing " << a;
    }
    for (float d : { 2400.0f, 2650.0f, 2900.0f })
        EXPECT_NEAR(terrain_h(hqs[1].pos[0] + d, hqs[1].pos[2]), 3.0f, 1e-4) << d;
    // water inside and outside the ring
    EXPECT_LT(terrain_h(hqs[1].pos[0] + 1550, hqs[1].pos[2]), 0.0f);
    EXPECT_LT(terrain_h(hqs[1].pos[0] + 3650, hqs[1].pos[2]), 0.0f);
    EXPECT_EQ(terrain_h(hqs[1].pos[0], hqs[1].pos[2]), 1.5f);
}

TEST_F(RenderPearl, OwnBunkerFlattensNothing)
{
    EXPECT_LT(terrain_h(2000, 15400), 0.0f);
    pearlLevel = 0;
    EXPECT_EQ(terrain_h(2000, 15400), 1.5f);
}

TEST_F(Render, BiomeOutsideTheTableReadsAsTheFirst)
{
    biome = 0;
    float h0 = terrain_h(9000, 4000);
    for (int b : { -1, 8, 99 }) {
        biome = b;
        EXPECT_EQ(terrain_h(9000, 4000), h0) << b;
    }
}

static int hookCalls;
static float hookFog[3];
static void fog_hook(void)
{
    hookCalls++;
    memcpy(hookFog, g_fogColor, sizeof hookFog);
}

TEST_F(Render, ApplyBiomeSelectsTheStyleAndHandsItsFogToTheGlSide)
{
    g_app.biome_changed = fog_hook;
    hookCalls = 0;
    struct { int in, biome; } cases[] = { {6, 6}, {1, 1}, {7, 7}, {0, 0}, {8, 0}, {-2, 0} };
    for (auto &c : cases) {
        apply_biome(c.in);
        EXPECT_EQ(biome, c.biome) << c.in;
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(g_fogColor[i], BIOMES[c.biome].fogColor[i]);
            EXPECT_EQ(hookFog[i], BIOMES[c.biome].fogColor[i]);
        }
    }
    EXPECT_EQ(hookCalls, 6);
    g_app.biome_changed = 0;
    apply_biome(3);                         // headless: no hook, still selects
    EXPECT_EQ(biome, 3);
    EXPECT_EQ(g_fogColor[0], 0.70f);
    apply_biome(0);
    EXPECT_EQ(g_fogColor[2], 0.85f);        // back in the menu: row 0
}

TEST_F(Render, SeaplanesFindWaterOnlyWhereTheBiomeHasSea)
{
    const int sea[NUM_BIOMES] = { 1, 0, 0, 1, 1, 1, 1, 0 };
    for (int b = 0; b < NUM_BIOMES; b++) EXPECT_EQ(biome_has_sea(b), sea[b]) << BIOMES[b].name;
    EXPECT_STREQ(BIOMES[6].name, "太平洋环礁");
    EXPECT_EQ(BIOMES[2].treeStyle, 2);
}

// The sea is drawn in every landscape but the desert, also where seaplanes may not fly.
TEST_F(Render, TheSeaIsDrawnEverywhereButTheDesert)
{
    const int drawn[NUM_BIOMES] = { 1, 0, 1, 1, 1, 1, 1, 1 };
    for (int b = 0; b < NUM_BIOMES; b++) EXPECT_EQ(biome_sea_drawn(b), drawn[b]) << BIOMES[b].name;
    EXPECT_EQ(BIOME_DESERT, 1);
    EXPECT_EQ(BIOME_BERLIN, NUM_BIOMES - 1);
}

// The ceiling holds over every campaign's ground: a 100 m walk over the whole map,
// the airfields, bunkers and (on Pearl Harbor) the shore ring in place; the highest
// ground comes within 60 m of it on the continental maps.
TEST_F(Render, NoGroundRisesAboveTheCeiling)
{
    for (int k = 0; k < NUM_CAMPAIGNS; k++) {
        SetUp();
        biome = levelBiome[k];
        pearlLevel = k == PEARL_CAMPAIGN;
        for (int i = 0; i < AFL_PER_CAMPAIGN; i++) add_af(AFL[k][i].x, AFL[k][i].z, AFL[k][i].owner);
        hqs[0].pos[0] = HQ_OWN[k][0];   hqs[0].pos[2] = HQ_OWN[k][1];
        hqs[1].pos[0] = HQ_ENEMY[k][0]; hqs[1].pos[2] = HQ_ENEMY[k][1];
        float top = terrain_ceiling(), high = -1e9f;
        for (float x = -20000; x <= 20000; x += 100)
            for (float z = -20000; z <= 20000; z += 100) high = fmaxf(high, terrain_h(x, z));
        EXPECT_LE(high, top) << "campaign " << k + 1;
        if (!BIOMES[biome].islands) { EXPECT_GT(high, top - 60) << "campaign " << k + 1; }
    }
}
