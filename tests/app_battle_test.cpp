// Whole battles run headless: the same inputs give the same battle.
#include <gtest/gtest.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "render/render.h"
#include <math.h>
#include <stdlib.h>
#include <string.h>

static uint64_t fnv(uint64_t h, const void *p, size_t n)
{
    const unsigned char *b = (const unsigned char *)p;
    for (size_t i = 0; i < n; i++) { h ^= b[i]; h *= 1099511628211ull; }
    return h;
}

// Campaign k + 1, then `seconds` of play at 1/60 s with a scripted pilot:
// full throttle along the runway, nose up, a climbing turn. Returns a hash of the world.
static uint64_t play_battle(int k, float seconds)
{
    srand(1);                               // the generator as a fresh process has it
    world_clear();
    ordnance_clear();
    msg_clear();
    memset(keys, 0, sizeof keys);
    memset(&g_app, 0, sizeof g_app);
    gtime = 0;
    statT = resT = 0;
    lvl_load();
    lvl_sort();
    playerSide = 0;
    playerSpec = 0;
    EXPECT_EQ(start_campaign(k), 1);
    EXPECT_EQ(gameState, 1);
    int frames = (int)(seconds * 60.0f);
    for (int f = 0; f < frames; f++) {
        keys[K_W] = f < 300;                // throttle up for the first five seconds
        mouseY = (f > 600 && f < 660) ? -40 : 0;  // then pull the nose up
        mouseX = (f > 900 && f < 930) ? 20 : 0;   // and bank into a turn
        mouseFire = (f > 700 && f < 1000) ? 1.0f : 0.0f;  // with a burst on the way
        gtime += 1.0f / 60.0f;
        frame_update(1.0f / 60.0f);
    }
    uint64_t h = 1469598103934665603ull;
    h = fnv(h, &me, sizeof me);
    h = fnv(h, wing, sizeof wing);
    h = fnv(h, en, sizeof en);
    h = fnv(h, afs, sizeof afs);
    h = fnv(h, hqs, sizeof hqs);
    h = fnv(h, raids, sizeof raids);
    h = fnv(h, reserve, sizeof reserve);
    h = fnv(h, strength, sizeof strength);
    h = fnv(h, &g_log, sizeof g_log);
    h = fnv(h, bombs, sizeof bombs);
    h = fnv(h, bullets, sizeof bullets);
    h = fnv(h, parts, sizeof parts);
    h = fnv(h, debris, sizeof debris);
    h = fnv(h, rkts, sizeof rkts);
    h = fnv(h, aabs, sizeof aabs);
    h = fnv(h, ships, sizeof ships);
    h = fnv(h, &score, sizeof score);
    return h;
}

TEST(Battle, SameInputsGiveTheSameBattle)
{
    uint64_t a = play_battle(0, 30.0f);
    int reinforced = 200 + 10 * currentLevel - reserve[1];
    uint64_t b = play_battle(0, 30.0f);
    EXPECT_EQ(a, b);
    EXPECT_GT(reinforced, 0);               // the battle moved: reserves came in
    EXPECT_NE(a, play_battle(0, 31.0f));    // and the hash sees a second more of it
}

TEST(Battle, PearlHarborRunsTheSameTwice)
{
    EXPECT_EQ(play_battle(9, 10.0f), play_battle(9, 10.0f));   // campaign 10
    EXPECT_EQ(pearlLevel, 1);
}

TEST(Battle, ScriptedPilotLeavesTheParkingSpot)
{
    play_battle(0, 20.0f);
    float d = hypotf(me.pos[0] - afs[af_index_owned(0)].x, me.pos[2] - afs[af_index_owned(0)].z);
    EXPECT_EQ(me.alive, 1);
    EXPECT_GT(me.speed, 20.0f);
    EXPECT_GT(d, 100.0f);
}

TEST(Battle, BurstInFlightReplaysTheSameBulletsAndEffects)
{
    uint64_t a = play_battle(0, 15.0f);     // the burst is still flying
    int flying = 0, shown = 0;
    for (const Bullet &b : bullets) flying += b.active;
    for (const Particle &p : parts) shown += p.active;
    EXPECT_GT(flying, 10);
    EXPECT_GT(shown, 0);
    EXPECT_LT(me.ammo, me.ammoCap);
    EXPECT_EQ(a, play_battle(0, 15.0f));
}
