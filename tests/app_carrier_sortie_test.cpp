// A carrier sortie on the Pearl Harbor campaign through the whole playing frame: the
// player starts astern on carrier 4's deck, rolls along it and lifts off over the bow,
// climbs out, flies a circuit round the carrier group, lines up on the deck from the bow, glides
// down onto the same deck and rolls to a stop on it. The autopilot only moves the mouse
// and presses keys.
#include <gtest/gtest.h>
#include "flight_autopilot.h"
#include "app/app.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "ordnance/ordnance_ships.h"
#include <stdlib.h>
#include <string.h>

enum { CS_ROLL, CS_CLIMB, CS_OUT, CS_TURN, CS_DOWNWIND, CS_FINAL, CS_LANDED, CS_DONE };

struct CarrierSortie {
    int   phase, frames;
    int   startDeck, liftDeck, landDeck;
    float maxAlt;
    float landAlong, landV;
    int   landSaid;                         // the landing was announced in its frame
};

static const float DT60 = 1.0f / 60.0f;

// G presses, every other frame, until the gear is where it is wanted
static void gear_to(int down)
{
    keys[K_G] = me.gearDown != down && !keys[K_G];
}

// the harbour raid as a fresh process starts it, the player in a Zero on carrier 4
static bool start_harbour_raid(void)
{
    game_reset();
    memset(&g_app, 0, sizeof g_app);
    gtime = 0;
    statT = resT = 0;
    mouseSens = 0.0025f;
    lvl_load();
    playerSide = 0;
    playerSpec = AC_ZERO;
    return start_campaign(PEARL_CAMPAIGN) == 1 && pearlLevel == 1;
}

static void fly_carrier_sortie(CarrierSortie *s)
{
    memset(s, 0, sizeof *s);
    ASSERT_TRUE(start_harbour_raid());
    for (int i = 0; i < NUM_SHIPS; i++) ships[i].hp = 1e9f;   // the raid goes on till the circuit is flown
    s->startDeck = deck_index_v6(me.pos[0], me.pos[2]);
    ASSERT_GE(s->startDeck, 0);
    const int c = s->startDeck;
    const float cx = carrierPos[c][0], cz = carrierPos[c][2];
    const float bowZ = cz + carHL[c];       // heading 0: the bow points to +Z
    const float touchZ = bowZ - 20;         // aim 20 m inside the bow
    const float G = carDeck[c];
    float turned = 0, lastYaw = 0;

    for (s->frames = 0; s->frames < 60 * 900 && s->phase != CS_DONE; s->frames++) {
        if (!me.alive || gameState != GS_PLAYING) break;
        switch (s->phase) {
        case CS_ROLL:                       // full throttle toward the bow, rotate at 56
            keys[K_W] = 1;
            mouseY = me.speed > 56 ? -60 : 0;
            if (!meOnGround) {
                s->liftDeck = deck_index_v6(me.pos[0], me.pos[2]);
                s->phase = CS_CLIMB;
            }
            break;
        case CS_CLIMB:
            if (me.pos[1] > G + 40) gear_to(0);
            hold_speed(130);
            steer(me.pos[1] < 250 ? 0.15f : 0.004f * (300 - me.pos[1]), 0);
            if (me.pos[1] > 290) s->phase = CS_OUT;
            break;
        case CS_OUT:                        // on south to 3 km past the stern
            hold_speed(120);
            steer(clampf(0.004f * (300 - me.pos[1]), -0.1f, 0.1f), clampf(1.5f * wrap_pi(0 - me.yaw), -0.5f, 0.5f));
            if (me.pos[2] < cz - 3000) {
                s->phase = CS_TURN;
                lastYaw = me.yaw;
            }
            break;
        case CS_TURN:                       // a level half circle to the left
            hold_speed(120);
            steer(clampf(0.004f * (300 - me.pos[1]), -0.1f, 0.1f), 0.55f);
            turned += wrap_pi(me.yaw - lastYaw);
            lastYaw = me.yaw;
            if (turned >= (float)M_PI * 0.95f) s->phase = CS_DOWNWIND;
            break;
        case CS_DOWNWIND: {                 // north past the group, 6 km beyond the bow
            hold_speed(120);
            float err = wrap_pi(heading_to(cx + 1500, bowZ + 6000) - me.yaw);
            steer(clampf(0.004f * (300 - me.pos[1]), -0.1f, 0.1f), clampf(1.5f * err, -0.6f, 0.6f));
            if (me.pos[2] > bowZ + 6000) s->phase = CS_FINAL;
            break;
        }
        case CS_FINAL: {                    // back round onto the centreline, a 4 % glide
            float dist = me.pos[2] - touchZ;
            float lead = clampf(0.4f * dist, 150.0f, 900.0f);
            float err = wrap_pi(heading_to(cx, me.pos[2] - lead) - me.yaw);
            int low = me.pos[1] < G + 60;
            float altT = fminf(300.0f, G + 0.5f + 0.04f * fmaxf(dist, 0.0f));   // below touch-down height at the aim point
            float gammaT = clampf(0.01f * (altT - me.pos[1]), -0.12f, 0.05f);
            if (altT < 300.0f) gammaT -= dist > 600 ? 0.04f : 0.01f;
            if (fabsf(err) > 0.25f) gammaT = clampf(0.004f * (300 - me.pos[1]), -0.1f, 0.1f); // level while turning in
            int lined = fabsf(me.pos[0] - cx) < 80 && fabsf(err) < 0.2f;
            hold_speed(lined && dist < 3000 ? 64 : 110);
            if (dist < 6000) gear_to(1);
            steer(gammaT, clampf(1.5f * err, low ? -0.25f : -0.6f, low ? 0.25f : 0.6f));
            if (meOnGround) {
                s->phase = CS_LANDED;
                s->landDeck = deck_index_v6(me.pos[0], me.pos[2]);
                s->landV = me.speed;
                s->landSaid = fixture_said("航母着舰成功! +50");   // before the fleet's own news pushes it out
                float across;
                carrier_frame_v6(c, me.pos[0], me.pos[2], &s->landAlong, &across);
            }
            break;
        }
        case CS_LANDED:                     // throttle closed, roll out on the deck
            keys[K_W] = 0;
            keys[K_S] = 1;
            mouseX = mouseY = 0;
            if (me.speed < 0.01f) s->phase = CS_DONE;
            break;
        }
        gtime += DT60;
        frame_update(DT60);
        s->maxAlt = fmaxf(s->maxAlt, me.pos[1]);
    }
}

TEST(Battle, PlayerTakesOffFromACarrierFliesACircuitAndLandsBackOnIt)
{
    CarrierSortie s;
    fly_carrier_sortie(&s);
    ASSERT_EQ(me.alive, 1) << "lost in phase " << s.phase << " at frame " << s.frames;
    ASSERT_EQ(s.phase, CS_DONE) << "stuck in phase " << s.phase;
    EXPECT_EQ(s.startDeck, 3);                  // the fourth carrier holds the player's stand
    EXPECT_EQ(s.liftDeck, 3);                   // airborne before the bow
    EXPECT_EQ(s.landDeck, 3);
    EXPECT_GT(s.maxAlt, 280.0f);
    EXPECT_LT(s.landV, 130.0f);
    EXPECT_EQ(deck_index_v6(me.pos[0], me.pos[2]), 3);  // stopped on the deck
    EXPECT_EQ(me.pos[1], carDeck[3] + 2);
    EXPECT_EQ(meOnGround, 1);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(gameState, GS_PLAYING);
    EXPECT_TRUE(s.landSaid);
    EXPECT_GE(score, 50);
}

// The carrier group's own aircraft on the same campaign, the first squadrons and the
// reinforcements sent there: each one lifts off from a deck at the end of its take-off
// roll, and those that come home touch down on a deck again, never beside one. The
// player stays parked on carrier 4 meanwhile.
TEST(Battle, CarrierAircraftTakeOffFromTheirDecksAndComeBackToThem)
{
    ASSERT_TRUE(start_harbour_raid());
    const int group = hqAf[0];                  // the own headquarters field: the carriers
    ASSERT_GT(afs[group].z, 14000.0f);
    int wasGround[MAX_AI], wasAlive[MAX_AI];
    for (int i = 0; i < MAX_AI; i++) {
        wasAlive[i] = wing[i].alive;
        wasGround[i] = wing[i].onGround;
    }
    int lifts = 0, lands = 0, offDeckLifts = 0, offDeckLands = 0;
    for (int f = 0; f < 60 * 600 && gameState == GS_PLAYING; f++) {
        int deckBefore[MAX_AI];
        for (int i = 0; i < MAX_AI; i++) deckBefore[i] = deck_index_v6(wing[i].pos[0], wing[i].pos[2]);
        gtime += DT60;
        frame_update(DT60);
        for (int i = 0; i < MAX_AI; i++) {
            const Plane *p = &wing[i];
            if (wasAlive[i] && p->alive && p->homeAf == group && !p->kamikaze) {
                if (wasGround[i] && !p->onGround) {     // lift-off this frame
                    lifts++;
                    offDeckLifts += deckBefore[i] < 0;
                }
                if (!wasGround[i] && p->onGround) {     // touch-down this frame
                    lands++;
                    offDeckLands += deck_index_v6(p->pos[0], p->pos[2]) < 0;
                }
            }
            wasAlive[i] = p->alive;
            wasGround[i] = p->onGround;
        }
    }
    EXPECT_GE(lifts, 6);
    EXPECT_EQ(offDeckLifts, 0);                 // every take-off run ended on a deck
    EXPECT_GE(lands, 3);
    EXPECT_EQ(offDeckLands, 0);                 // and every touch-down was on one
}
