// Pixels of the two generated camouflage patterns, checked at a few coordinates
// against values worked out separately from the hash and blotch arithmetic.
#include <gtest/gtest.h>
#include <vector>
#include "assets/assets.h"

struct CamoPixel { int x, y, allied; uint8_t r, g, b; };

static const CamoPixel LIVERY[] = {
    // x    y  allied   r    g    b
    {   0,   0, 1,      67,  75,  52 },   // panel line corner
    {   0,   0, 0,      72,  79,  61 },
    { 100,  37, 1,      64,  74,  47 },   // inside dark blotch 13
    { 100,  37, 0,     120, 126,  85 },   // inside light blotches 2 and 10
    { 200, 150, 1,     113, 122,  80 },   // light blotch 4
    { 200, 150, 0,      63,  73,  45 },   // blotches 1, 13, 14 stacked
    { 255, 255, 1,      98, 109,  76 },
    { 255, 255, 0,      81,  93,  66 },   // dark blotch 7
    {  70, 130, 0,      91, 100,  77 },   // plain grain
};

TEST(Assets, LiveryPixelsFollowTheHashAndBlotches)
{
    std::vector<uint8_t> allied(CAMO_SIZE * CAMO_SIZE * 4), axis(CAMO_SIZE * CAMO_SIZE * 4);
    camo_fill(allied.data(), 1);
    camo_fill(axis.data(), 0);
    for (const CamoPixel &c : LIVERY) {
        const uint8_t *p = (c.allied ? allied : axis).data() + (c.y * CAMO_SIZE + c.x) * 4;
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " allied " << c.allied);
        EXPECT_EQ(p[0], c.r);
        EXPECT_EQ(p[1], c.g);
        EXPECT_EQ(p[2], c.b);
        EXPECT_EQ(p[3], 255);
    }
}

static const CamoPixel WING[] = {
    // x    y  -    r    g    b
    {   0,   0, 0,  58,  72,  44 },   // blotch 14, flag 0
    { 100,  37, 0,  96, 111,  72 },   // grain only
    { 200, 150, 0,  58,  72,  44 },   // blotches 4 and 16, the later one wins
    { 255, 255, 0,  93, 108,  70 },
    {  33, 201, 0,  88, 102,  66 },   // grain factor exactly 1
};

TEST(Assets, WingPatternPixelsFollowTheHashAndBlotches)
{
    std::vector<uint8_t> px(CAMO_SIZE * CAMO_SIZE * 4);
    wing_fill(px.data());
    for (const CamoPixel &c : WING) {
        const uint8_t *p = px.data() + (c.y * CAMO_SIZE + c.x) * 4;
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(p[0], c.r);
        EXPECT_EQ(p[1], c.g);
        EXPECT_EQ(p[2], c.b);
        EXPECT_EQ(p[3], 255);
    }
}

TEST(Assets, CamouflageHashMatchesKnownValues)
{
    // h = (s ^ s >> 13) * 1274126177, then h ^ h >> 16, all 32 bits
    EXPECT_EQ(camo_h(0), 0u);
    EXPECT_EQ(camo_h(1), 1274126177u ^ (1274126177u >> 16));
    EXPECT_FLOAT_EQ(camo_u(0), 0.0f);
}
