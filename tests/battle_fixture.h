// battle_fixture.h -- a whole battle played through the frame loop with a scripted
// pilot, and a hash of the world it leaves (the headless and the windowed battle tests).
#pragma once
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "render/render.h"
#include <gtest/gtest.h>
#include <stdint.h>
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
// The hook table starts empty (headless); `hooks` may fill it before the start.
static uint64_t play_battle(int k, float seconds, void (*hooks)(void) = nullptr)
{
    srand(1);                               // the generator as a fresh process has it
    world_clear();
    ordnance_clear();
    msg_clear();
    memset(keys, 0, sizeof keys);
    memset(&g_app, 0, sizeof g_app);
    if (hooks) hooks();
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
