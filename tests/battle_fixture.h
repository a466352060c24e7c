// battle_fixture.h -- a whole battle played through the frame loop with a scripted
// pilot, and a hash of the world it leaves (the headless and the windowed battle tests).
#pragma once
#include "battle.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "render/render.h"
#include "app/app_state.h"
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

// Campaign k + 1, then `seconds` of play at 1/60 s with a scripted pilot:
// full throttle along the runway, nose up, a climbing turn. Returns the battle runner's
// hash of the world.
// The hook table starts empty (headless); `hooks` may fill it before the start.
static uint64_t play_battle(int k, float seconds, void (*hooks)(void) = nullptr)
{
    game_reset();                           // the game as a fresh process has it
    memset(&g_app, 0, sizeof g_app);
    if (hooks) hooks();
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
    return battle_hash();
}
