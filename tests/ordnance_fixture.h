// ordnance_fixture.h -- the empty battlefield the bomb, fire and rocket tests start
// from: the Channel islands terrain, playing, no fleet afloat, both bunkers whole.
#pragma once
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "render/render.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <stdlib.h>
#include <string.h>

// Own bunker at (3000, 2, 200); the enemy's at (-3000, 2, 3200) on its 1.5 m pad of flat
// land; the open sea lies beyond 6 km from the centre. No ship, magazine or carrier
// stands, no airfield is listed, the message log is empty, and the random sequence
// starts where a fresh game's does, so a test sees the same hits alone and in a run of
// the whole file.
inline void ordnance_field(void)
{
    game_reset();
    memset(&g_app, 0, sizeof g_app);
    gameState = GS_PLAYING;
    hqs[0].pos[0] = 3000;  hqs[0].pos[1] = 2; hqs[0].pos[2] = 200;
    hqs[1].pos[0] = -3000; hqs[1].pos[1] = 2; hqs[1].pos[2] = 3200;
    hqs[0].hp = hqs[1].hp = hqs[0].hpMax = hqs[1].hpMax = 2500;
    for (int c = 0; c < NUM_CARRIERS; c++) carrierDead[c] = 1;
}
