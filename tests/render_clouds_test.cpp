// The cloud layer's records without a window: where init_clouds puts the sixteen
// clouds, that rolling them leaves the battle's random sequence alone, the distance
// fade at its edges, and the puff texture's texels.
#include <gtest/gtest.h>
#include "render/render.h"
#include "app/app_state.h"
#include <math.h>
#include <stdlib.h>
#include <string.h>

// Exercises the cloud functions on plain memory: init_clouds fills the global array, cloud_fade
// maps a distance to a factor, and cloud_texels writes an RGBA buffer. Placement is random, so the
// first test checks ranges over twenty rolls instead of exact positions.
TEST(Clouds, SpreadOverTheBattlefieldWithinTheirRanges)
{
    Cloud first[NUM_CLOUDS];
    init_clouds();
    memcpy(first, clouds, sizeof first);
    for (int roll = 0; roll < 20; roll++) {
        for (const Cloud &c : clouds) {
            EXPECT_GE(c.pos[0], -10000.0f); EXPECT_LE(c.pos[0], 10000.0f);
            EXPECT_GE(c.pos[2], -10000.0f); EXPECT_LE(c.pos[2], 10000.0f);
            EXPECT_GE(c.pos[1], 600.0f);    EXPECT_LE(c.pos[1], 1600.0f);
            EXPECT_GE(c.size, 400.0f);      EXPECT_LE(c.size, 900.0f);
            EXPECT_GE(c.opacity, 0.35f);    EXPECT_LE(c.opacity, 0.62f);
        }
        init_clouds();
    }
    EXPECT_NE(memcmp(first, clouds, sizeof first), 0) << "each campaign start re-rolls the layer";
}

TEST(Clouds, RollingThemLeavesTheBattleSequenceAlone)
{
    srand(4711);
    // These eight draws are the reference. Had init_clouds taken even one number from the same
    // generator, the replay after reseeding would come out shifted.
    int want[8];
    for (int &w : want) w = rnd15();
    srand(4711);
    init_clouds();
    for (int w : want) EXPECT_EQ(rnd15(), w);
}

TEST(Clouds, FadeWithDistance)
{
    // The fade is linear, (6000 - d) / 800, so 5600 gives 0.5 and 5991 gives 0.01125. At 5992 the
    // formula reaches 0.01 and the result is cut to zero.
    struct { float d, fade; } CASES[] = {
        { 0, 1 }, { 5200, 1 }, { 5600, 0.5f }, { 5991, 0.01125f }, { 5992, 0 }, { 5995, 0 },
        { 6000, 0 }, { 9000, 0 },
    };
    for (auto &c : CASES) EXPECT_NEAR(cloud_fade(c.d), c.fade, 1e-5f) << c.d;
}

TEST(Clouds, PuffTextureIsWhiteWithARoundSoftEdge)
{
    static uint8_t px[CLOUD_TEX * CLOUD_TEX * 4];
    // A non-zero fill exposes texels that cloud_texels fails to write.
    memset(px, 0x55, sizeof px);
    cloud_texels(px);
    int maxA = 0, centre = px[(64 * CLOUD_TEX + 64) * 4 + 3];
    for (int y = 0; y < CLOUD_TEX; y++)
        for (int x = 0; x < CLOUD_TEX; x++) {
            const uint8_t *t = &px[(y * CLOUD_TEX + x) * 4];
            EXPECT_EQ(t[0], 255); EXPECT_EQ(t[1], 255); EXPECT_EQ(t[2], 255);
            maxA = std::max(maxA, (int)t[3]);
            float r = sqrtf((x - 64.0f) * (x - 64.0f) + (y - 64.0f) * (y - 64.0f));
            // Alpha must be gone by this radius, or the square's border would show in the sky.
            if (r >= 64.0f) { EXPECT_EQ(t[3], 0) << x << "," << y; }
        }
    EXPECT_LE(maxA, 200);
    EXPECT_GT(centre, 100) << "the blobs gather round the middle";
}
