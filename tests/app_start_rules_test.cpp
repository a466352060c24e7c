// What a battle's start promises the player: every parked aircraft on a stand of its
// own, the harbour raid's borrowed Zero given back afterwards, and carrier take-offs
// that run along the deck to the bow.
#include <gtest/gtest.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <stdlib.h>
#include <string.h>

static int start(int k, int side, int spec)
{
    srand(1);
    world_clear();
    ordnance_clear();
    msg_clear();
    memset(keys, 0, sizeof keys);
    memset(&g_app, 0, sizeof g_app);
    gtime = 0;
    statT = resT = 0;
    mouseSens = 0.0025f;
    lvl_load();
    playerSide = side;
    playerSpec = spec;
    return start_campaign(k);
}

TEST(StartRules, NoTwoParkedAircraftShareAStand)
{
    for (int k = 0; k < NUM_CAMPAIGNS; k++) {
        ASSERT_EQ(start(k, 0, AC_SPITFIRE), 1) << k;
        float at[2 * MAX_AI + 1][3];
        int n = 0;
        memcpy(at[n++], me.pos, sizeof at[0]);
        for (const Plane *arr : { wing, en })
            for (int i = 0; i < MAX_AI; i++)
                if (arr[i].alive && arr[i].aiState == AI_PARKED) memcpy(at[n++], arr[i].pos, sizeof at[0]);
        for (int a = 0; a < n; a++)
            for (int b = a + 1; b < n; b++) {
                float dx = at[a][0] - at[b][0], dz = at[a][2] - at[b][2];
                EXPECT_GT(dx * dx + dz * dz, 1.0f) << "campaign " << k + 1 << ": " << a << " and " << b
                                                   << (a == 0 ? " (the player)" : "");
            }
    }
}

// Whatever the raid flies, the player's choice comes back when it ends, and a save made
// during the raid keeps the choice.
TEST(StartRules, TheHarbourRaidLendsAZeroAndGivesThePlayersChoiceBack)
{
    ASSERT_EQ(start(PEARL_CAMPAIGN, ALLIES, AC_SPITFIRE), 1);
    EXPECT_EQ(playerSpec, AC_ZERO);
    EXPECT_EQ(me.spec, AC_ZERO);
    unsigned char rec[SAVE_BYTES];
    save_pack(rec);
    EXPECT_EQ(rec[16], AC_SPITFIRE);        // field 4, little-endian
    exit_to_menu();
    EXPECT_EQ(playerSpec, AC_SPITFIRE);

    ASSERT_EQ(start(PEARL_CAMPAIGN, ALLIES, AC_P51), 1);
    gameState = GS_OVER;                    // the raid ends on its result screen
    input_key(K_ENTER, 1);
    frame_update(1.0f / 60.0f);
    input_key(K_ENTER, 0);
    EXPECT_EQ(gameState, GS_MENU);
    EXPECT_EQ(playerSpec, AC_P51);

    ASSERT_EQ(start(PEARL_CAMPAIGN, ALLIES, AC_HURRICANE), 1);
    playerSide = ALLIES;
    ASSERT_EQ(start_campaign(0), 1);        // straight into another campaign
    EXPECT_EQ(playerSpec, AC_HURRICANE);
    EXPECT_EQ(me.spec, AC_HURRICANE);
}

// The deck's bow is (sin h, cos h): the player starts astern facing it with most of the
// deck ahead, and every aircraft of the carrier group rolls off toward it.
TEST(StartRules, CarrierTakeOffsRunTowardTheBow)
{
    ASSERT_EQ(start(PEARL_CAMPAIGN, AXIS, AC_ZERO), 1);
    int c = deck_index_v6(me.pos[0], me.pos[2]);
    ASSERT_GE(c, 0);
    float h = carrierHdg[c] * (float)M_PI / 180.0f, bow[3] = { sinf(h), 0, cosf(h) };
    float F[3];
    pose_basis(me.yaw, me.pitch, me.roll, F, 0, 0);
    EXPECT_GT(dot3(F, bow), 0.999f);
    float along, across;
    carrier_frame_v6(c, me.pos[0], me.pos[2], &along, &across);
    EXPECT_LT(along, -0.5f * carHL[c]) << "the player starts astern";

    int state[MAX_AI], rolled = 0;
    for (int i = 0; i < MAX_AI; i++) state[i] = wing[i].aiState;
    for (int f = 0; f < 60 * 120; f++) {
        gtime += 1.0f / 60.0f;
        frame_update(1.0f / 60.0f);
        for (int i = 0; i < MAX_AI; i++) {
            Plane *p = &wing[i];
            if (p->alive && state[i] == AI_TAKEOFF && p->aiState == AI_MISSION) {
                int d = deck_index_v6(p->pos[0], p->pos[2]);
                float Fp[3];
                pose_basis(p->yaw, 0, 0, Fp, 0, 0);
                if (d >= 0 || p->pos[2] > 14000) {
                    EXPECT_GT(dot3(Fp, bow), 0.99f) << "wing " << i << " left its deck away from the bow";
                    rolled++;
                }
            }
            state[i] = p->aiState;
        }
    }
    EXPECT_GE(rolled, 4) << "carrier take-offs seen";
}
