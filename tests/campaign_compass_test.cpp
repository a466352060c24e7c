// Directions as the player reads them: bearings from offsets (north +z, east -x, the
// right of a pilot flying north), headings from the nose's yaw, the compass words,
// and the opening line of each campaign naming where the enemy bunker lies.
#include <gtest/gtest.h>
#include "campaign/campaign.h"
#include "flight/flight.h"
#include <math.h>
#include <string>

TEST(Compass, BearingsHeadingsAndWords)
{
    struct Case { float dx, dz; float deg; const char *en, *cn; };
    const Case cases[] = {
        {     0,  1000,   0, "N",  "北" },
        { -1000,  1000,  45, "NE", "东北" },
        { -1000,     0,  90, "E",  "东" },
        { -1000, -1000, 135, "SE", "东南" },
        {     0, -1000, 180, "S",  "南" },
        {  1000, -1000, 225, "SW", "西南" },
        {  1000,     0, 270, "W",  "西" },
        {  1000,  1000, 315, "NW", "西北" },
        {  -100,  1000, 5.71f, "N", "北" },
    };
    for (const Case &c : cases) {
        float b = bearing_deg(c.dx, c.dz);
        EXPECT_NEAR(b, c.deg, 0.01f) << c.en;
        EXPECT_STREQ(compass_en(b), c.en);
        EXPECT_STREQ(compass_cn(b), c.cn);
        // a nose pointing along the same offset has that heading
        float F[3], U[3], R[3], yaw = atan2f(-c.dx, -c.dz);
        pose_basis(yaw, 0, 0, F, U, R);
        EXPECT_NEAR(fmodf(heading_deg(yaw) + 360.0f, 360.0f), c.deg, 0.01f) << c.en;
        // east is on the right of a pilot flying north
        if (c.deg == 0) {
            EXPECT_NEAR(bearing_deg(R[0], R[2]), 90.0f, 0.01f);
        }
    }
    EXPECT_STREQ(compass_en(359.9f), "N");
    EXPECT_STREQ(compass_en(22.4f), "N");
    EXPECT_STREQ(compass_en(22.6f), "NE");
}

TEST(Compass, EachCampaignSaysWhereTheEnemyBunkerLies)
{
    for (int k = 0; k < NUM_CAMPAIGNS; k++) {
        float own[3] = { HQ_OWN[k][0], 0, HQ_OWN[k][1] }, enemy[3] = { HQ_ENEMY[k][0], 0, HQ_ENEMY[k][1] };
        // every campaign puts the player's side in the north and the enemy in the south
        EXPECT_STREQ(direction_cn(own, enemy), "南") << k;
        EXPECT_STREQ(direction_cn(enemy, own), "北") << k;
    }
}
