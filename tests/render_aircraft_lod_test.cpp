// render_aircraft_lod_test.cpp -- the level of detail an aircraft's size on screen asks
// for, the hysteresis at each boundary, and the sphere test against a view's planes.
#include <gtest/gtest.h>
#include "render/render.h"
#include "assets/assets.h"
#include <math.h>
#include <string.h>

TEST(AircraftLod, SizeOnScreenPicksTheLevel)
{
    struct { float px; int prev, level; } cases[] = {
        {200.0f, -1, 0}, {LOD_PX_FULL, -1, 0}, {LOD_PX_FULL - 0.01f, -1, 1},
        {LOD_PX_QUART, -1, 1}, {LOD_PX_QUART - 0.01f, -1, 2},
        {LOD_PX_SPECK, -1, 2}, {LOD_PX_SPECK - 0.01f, -1, 3}, {0.0f, -1, 3},
        // drawn full last: stays full a little below the boundary, goes well below it
        {LOD_PX_FULL * 0.9f, 0, 0}, {LOD_PX_FULL / LOD_HYST - 0.01f, 0, 1},
        // drawn at the quarter: needs to be well above the boundary to go back to full
        {LOD_PX_FULL * 1.1f, 1, 1}, {LOD_PX_FULL * LOD_HYST, 1, 0},
        {LOD_PX_QUART * 0.9f, 1, 1}, {LOD_PX_QUART * 1.1f, 2, 2},
        {LOD_PX_SPECK * 0.9f, 2, 2}, {LOD_PX_SPECK * 1.1f, 3, 3},
        {LOD_PX_SPECK * 1.2f, 3, 2},
    };
    for (auto &c : cases) EXPECT_EQ(aircraft_lod_pick(c.px, c.prev), c.level) << c.px << " after " << c.prev;
}

TEST(AircraftLod, ABackAndForthAtABoundaryKeepsTheLevel)
{
    const float bounds[3] = { LOD_PX_FULL, LOD_PX_QUART, LOD_PX_SPECK };
    for (float b : bounds) {
        int lv = aircraft_lod_pick(b * 1.01f, -1);
        for (int k = 0; k < 40; k++) {
            float px = b * (1.0f + 0.06f * sinf((float)k));   // a few metres either way
            int next = aircraft_lod_pick(px, lv);
            EXPECT_EQ(next, lv) << "boundary " << b << " step " << k;
            lv = next;
        }
    }
}

TEST(AircraftLod, WorldAircraftKeepTheirOwnSlot)
{
    EXPECT_EQ(aircraft_lod_slot(&me), 0);
    EXPECT_EQ(aircraft_lod_slot(&wing[0]), 1);
    EXPECT_EQ(aircraft_lod_slot(&wing[MAX_AI - 1]), MAX_AI);
    EXPECT_EQ(aircraft_lod_slot(&en[0]), MAX_AI + 1);
    EXPECT_EQ(aircraft_lod_slot(&rp), 2 * MAX_AI + 1);
    Plane other;
    EXPECT_EQ(aircraft_lod_slot(&other), -1);
}

// the clip matrix of a 90-degree camera at the origin looking along -z, near 1, far 1000
static void clip90(float m[16])
{
    memset(m, 0, 16 * sizeof(float));
    m[0] = 1; m[5] = 1;
    m[10] = -(1000.0f + 1.0f) / (1000.0f - 1.0f);
    m[11] = -1;
    m[14] = -2.0f * 1000.0f * 1.0f / (1000.0f - 1.0f);
}

TEST(AircraftLod, SpheresWhollyOutsideAPlaneAreNotVisible)
{
    float m[16];
    clip90(m);
    struct { float c[3], r; int vis; } cases[] = {
        {{0, 0, -100}, 8, 1},               // straight ahead
        {{0, 0, 10}, 8, 0},                 // just behind the camera
        {{0, 0, 5}, 8, 1},                  // the sphere reaches past the near plane
        {{120, 0, -100}, 8, 0},             // beyond the right plane (45 degrees)
        {{105, 0, -100}, 8, 1},             // its edge still inside
        {{-120, 0, -100}, 8, 0},
        {{0, 120, -100}, 8, 0},
        {{0, 0, -1020}, 8, 0},              // past the far plane
    };
    for (auto &c : cases)
        EXPECT_EQ(sphere_visible(m, c.c, c.r), c.vis) << c.c[0] << "," << c.c[1] << "," << c.c[2];
}
