// flight_fixture.h -- a small battlefield for the player-flight tests: the Channel
// islands terrain, an own field east of the centre island, an enemy field and the
// enemy headquarters field west of it, and the player's aircraft ready on a stand.
#pragma once
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "render/render.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include "ordnance/ordnance.h"
#include <math.h>
#include <string.h>

static const float FX_DT = 1.0f / 60.0f;

// own field 0 at (3000, 0); enemy field 1 at (-3000, -3000); enemy headquarters'
// field 2 at (-3000, 3000). Outside about 4 km from each field lies the sea.
inline void fixture_battle(int spec)
{
    game_reset();
    naf = 3;
    afs[0].x = 3000;  afs[0].z = 0;     afs[0].owner = 0; af_set_name(&afs[0], "东岛");
    afs[1].x = -3000; afs[1].z = -3000; afs[1].owner = 1; af_set_name(&afs[1], "西北");
    afs[2].x = -3000; afs[2].z = 3000;  afs[2].owner = 1; af_set_name(&afs[2], "敌总部");
    hqAf[0] = 0;
    hqAf[1] = 2;
    hqs[0].pos[0] = 3000;  hqs[0].pos[1] = 2; hqs[0].pos[2] = 200;
    hqs[1].pos[0] = -3000; hqs[1].pos[1] = 2; hqs[1].pos[2] = 3200;

    me.spec = playerSpec = spec;
    plane_parts_init(&me);
    me.alive = 1;
    me.gearDown = 1;
    me.gearAnim = 1;
    meGear = 0;
    meOnGround = 1;
    gameState = GS_PLAYING;
}

// fixture_battle with the input side as a flight starts: no ordnance, the hook table
// empty, no screen open, the cursor captured, the chase view, the HUD's timers run out
// and no press of an earlier test pending (the input and the gamepad tests)
inline void fixture_input_battle(int spec)
{
    fixture_battle(spec);
    ordnance_clear();
    memset(&g_app, 0, sizeof g_app);
    menuEscPrev = 0;
    mouseLocked = 1;
    viewMode = 0;
    mapOpen = 0;
    loadoutOpen = 0;
    quitArmT = 0;
    statT = resT = 10;
    input_frame_begin();
}

// the player's stand of an airfield: north-east corner of the parking grid
inline void fixture_on_stand(int af)
{
    me.pos[0] = afs[af].x + 840;
    me.pos[2] = afs[af].z + 440;
    me.pos[1] = terrain_h(me.pos[0], me.pos[2]) + 2;
    me.yaw = (float)M_PI / 2;
    me.pitch = me.roll = me.speed = me.throttle = 0;
    meVel[0] = meVel[1] = meVel[2] = 0;
    meOnGround = 1;
}

// in the air at (x, y, z) flying level along -Z at v m/s
inline void fixture_in_air(float x, float y, float z, float v)
{
    me.pos[0] = x; me.pos[1] = y; me.pos[2] = z;
    me.yaw = me.pitch = me.roll = 0;
    meVel[0] = 0; meVel[1] = 0; meVel[2] = -v;
    me.speed = v;
    meOnGround = 0;
}

// one playing frame as far as the player is concerned: the flight model, then the
// altitude the next frame's sink rate is measured from
inline void fixture_frame(float dt = FX_DT)
{
    input_frame_begin();
    update_player(dt);
    prevAlt = me.pos[1];
}

// the message log holds this text on any of its lines
inline int fixture_said(const char *text)
{
    for (int i = 0; i < MSG_LINES; i++)
        if (g_log.msgT[i] > 0 && strstr(g_log.msgs[i], text)) return 1;
    return 0;
}

// |meVel|, or a floor when the aircraft stands still
inline float fixture_vlen_or(float floor)
{
    float v = sqrtf(meVel[0] * meVel[0] + meVel[1] * meVel[1] + meVel[2] * meVel[2]);
    return v > floor ? v : floor;
}
