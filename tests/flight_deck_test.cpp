// Carrier decks and ship hulls of the Pearl Harbor raid: which deck is under a point,
// and which hull a point is inside.
#include <gtest/gtest.h>
#include <string.h>
#include "app/app.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include "ordnance/ordnance_ships.h"

// before any warship model is measured, decks and hulls have a typical carrier's size
TEST(Flight, UnmeasuredFleetHasTypicalDeckSizes)
{
    for (int c = 0; c < NUM_CARRIERS; c++) {
        EXPECT_EQ(carHL[c], 220); EXPECT_EQ(carHB[c], 26); EXPECT_EQ(carDeck[c], 28); EXPECT_EQ(carKeel[c], -12);
    }
    for (int s = 0; s < NUM_SHIP_SLOTS; s++) {
        EXPECT_EQ(gHL[s], 220); EXPECT_EQ(gHB[s], 26); EXPECT_EQ(gTop[s], 40); EXPECT_EQ(gKeel[s], -12);
    }
    EXPECT_EQ(shipRegN, 0);
    EXPECT_STREQ(SHIP_NAMES[0], "亚利桑那");
    EXPECT_STREQ(SHIP_NAMES[7], "西弗吉尼亚");
}

// the raid's fleet as battle set-up lays it out, unmeasured (default deck sizes)
struct FlightDeck : ::testing::Test {
    void SetUp() override
    {
        game_reset();
        static const float off[NUM_CARRIERS][2] = { {0, 0}, {-650, -450}, {650, -450}, {-650, 550}, {650, 550}, {0, 1100} };
        pearlLevel = 1;
        for (int c = 0; c < NUM_CARRIERS; c++) {
            carrierPos[c][0] = 2000 + off[c][0];
            carrierPos[c][1] = 0;
            carrierPos[c][2] = 16400 + off[c][1];
            carrierHdg[c] = 0;
            carrierDead[c] = 0;
            carHL[c] = 220; carHB[c] = 26; carDeck[c] = 28; carKeel[c] = -12;
        }
        memset(ships, 0, sizeof ships);
        for (int i = 0; i < NUM_SHIPS; i++) {
            ships[i].alive = 1;
            ships[i].pos[0] = -1000 + 800 * (i % 4);
            ships[i].pos[2] = -8000 + (i >= 4 ? 800 : 0);
            ships[i].heading = (i & 1) ? 180 : 0;
        }
        shipRegN = 0;
        for (int s = 0; s < NUM_SHIP_SLOTS; s++) { gHL[s] = 220; gHB[s] = 26; gTop[s] = 40; gKeel[s] = -12; }
    }
    void TearDown() override { SetUp(); pearlLevel = 0; memset(ships, 0, sizeof ships); }
};

TEST_F(FlightDeck, DeckTestsAnswerNothingOutsidePearlHarbor)
{
    pearlLevel = 0;
    int kind = -7;
    float onHull[3] = { 2000, 10, 16400 }, onShip[3] = { -1000, 5, -8000 };
    EXPECT_EQ(deck_index_v6(2000, 16400), -1);
    EXPECT_EQ(pearl_solid_v6(onHull, &kind), 0);
    EXPECT_EQ(pearl_solid_v6(onShip, &kind), 0);
    EXPECT_EQ(kind, -7);
}

TEST_F(FlightDeck, DeckCoversTheCarrierButNotItsEdges)
{
    // offsets from carrier 0's centre (heading 0: the bow points to +z)
    struct { float along, across; int expect; } cases[] = {
        {    0,     0,     0 },
        {  219.9f,  0,     0 },
        { -219.9f, 25.9f,  0 },
        {  220,     0,    -1 },   // on the bow edge
        { -220,     0,    -1 },   // on the stern edge
        {    0,    26,    -1 },   // on the side edge
        {    0,   -26,    -1 },
        {  300,     0,    -1 },
    };
    for (auto &c : cases)
        EXPECT_EQ(deck_index_v6(2000 + c.across, 16400 + c.along), c.expect) << c.along << "," << c.across;
}

TEST_F(FlightDeck, TurnedCarrierLaysItsDeckAlongTheNewHeading)
{
    carrierHdg[0] = 90;                     // bow toward +x
    float along, across;
    carrier_frame_v6(0, 2200, 16400, &along, &across);
    EXPECT_NEAR(along, 200, 1e-2);
    EXPECT_NEAR(across, 0, 1e-2);
    EXPECT_EQ(deck_index_v6(2200, 16400), 0);
    EXPECT_EQ(deck_index_v6(2000, 16600), -1);
}

TEST_F(FlightDeck, SunkCarrierHasNoDeckAndTheNextOneCounts)
{
    memcpy(carrierPos[1], carrierPos[0], sizeof carrierPos[0]);   // two decks over one point
    EXPECT_EQ(deck_index_v6(2000, 16400), 0);
    carrierDead[0] = 1;
    EXPECT_EQ(deck_index_v6(2000, 16400), 1);
    carrierDead[1] = 1;
    EXPECT_EQ(deck_index_v6(2000, 16400), -1);
}

TEST_F(FlightDeck, CarrierHullIsSolidBetweenKeelAndHalfAMetreBelowTheDeck)
{
    struct { float y; int solid; } cases[] = {
        { 10, 1 }, { 27.4f, 1 }, { 27.5f, 0 }, { 28, 0 }, { 40, 0 },
        { -11.9f, 1 }, { -12, 0 }, { -20, 0 },
    };
    for (auto &c : cases) {
        float p[3] = { 2010, c.y, 16500 };
        int kind = 0;
        EXPECT_EQ(pearl_solid_v6(p, &kind), c.solid) << c.y;
        if (c.solid) { EXPECT_EQ(kind, 2); }
    }
    float edge[3] = { 2000, 10, 16620 };    // at the bow edge
    EXPECT_EQ(pearl_solid_v6(edge, 0), 0);
}

TEST_F(FlightDeck, UnmeasuredWarshipIsACylinderOfTwoHundredMetres)
{
    const float *s = ships[3].pos;          // ship 3 at (1400, 0, -8000)
    struct { float dx, y, dz; int solid; } cases[] = {
        {    0,     0,    0, 1 },
        {  199,     0,    0, 1 },
        {    0,     0, -199, 1 },
        {  200,     0,    0, 0 },           // on the rim
        {  120,     0,  160, 0 },           // 200 m away diagonally
        {  119,     0,  159, 1 },
        {    0,  34.9f,   0, 1 },
        {    0,    35,    0, 0 },
        {    0,  -7.9f,   0, 1 },
        {    0,    -8,    0, 0 },
    };
    for (auto &c : cases) {
        float p[3] = { s[0] + c.dx, c.y, s[2] + c.dz };
        int kind = 0;
        EXPECT_EQ(pearl_solid_v6(p, &kind), c.solid) << c.dx << "," << c.y << "," << c.dz;
        if (c.solid) { EXPECT_EQ(kind, 103); }
    }
    ships[3].alive = 0;
    float p[3] = { s[0], 0, s[2] };
    EXPECT_EQ(pearl_solid_v6(p, 0), 0);     // a sunk ship is no longer there
}

TEST_F(FlightDeck, MeasuredWarshipIsItsBoxAQuarterLarger)
{
    // slot 8 (ship 3) measured: box 125 x 12.5 m, from keel -5 to 10 m above the top
    shipRegN = 14;
    gHL[8] = 100; gHB[8] = 10; gTop[8] = 30; gKeel[8] = -5;
    struct { float heading, dx, y, dz; int solid; } cases[] = {
        {  0,    0,    0,  124,  1 },
        {  0,    0,    0,  126,  0 },       // inside the cylinder, outside the box
        {  0,   12,    0,    0,  1 },
        {  0,   13,    0,    0,  0 },
        {  0,    0, 39.9f,   0,  1 },
        {  0,    0,   40,    0,  0 },
        {  0,    0,   -5,    0,  0 },
        { 90,  124,    0,    0,  1 },       // bow toward +x
        { 90,    0,    0,  124,  0 },
        { 180,   0,    0, -124,  1 },
    };
    for (auto &c : cases) {
        ships[3].heading = c.heading;
        float p[3] = { ships[3].pos[0] + c.dx, c.y, ships[3].pos[2] + c.dz };
        int kind = 0;
        EXPECT_EQ(pearl_solid_v6(p, &kind), c.solid) << c.heading << ": " << c.dx << "," << c.y << "," << c.dz;
        if (c.solid) { EXPECT_EQ(kind, 103); }
    }
}

TEST_F(FlightDeck, WarshipWithoutARegistryEntryFallsBackToTheCylinder)
{
    // eight models built: slots 5..7 hold ships 0..2; ship 3 (slot 8) has none
    shipRegN = 8;
    gHL[8] = 10; gHB[8] = 2; gTop[8] = 5; gKeel[8] = -1;   // would shrink ship 3 if read
    gHL[7] = 10; gHB[7] = 2; gTop[7] = 5; gKeel[7] = -1;   // ship 2 is measured small
    float near3[3] = { ships[3].pos[0] + 150, 20, ships[3].pos[2] };
    float near2[3] = { ships[2].pos[0] + 150, 20, ships[2].pos[2] };
    int kind = 0;
    EXPECT_EQ(pearl_solid_v6(near3, &kind), 1);
    EXPECT_EQ(kind, 103);
    EXPECT_EQ(pearl_solid_v6(near2, &kind), 0);
}

TEST_F(FlightDeck, CarrierHullWinsOverAWarshipAtTheSamePoint)
{
    ships[0].pos[0] = 2000; ships[0].pos[2] = 16400;
    float p[3] = { 2000, 5, 16400 };
    int kind = 0;
    EXPECT_EQ(pearl_solid_v6(p, &kind), 1);
    EXPECT_EQ(kind, 2);
    carrierDead[0] = 1;
    EXPECT_EQ(pearl_solid_v6(p, &kind), 1);
    EXPECT_EQ(kind, 100);
}
