// The Pearl Harbor fleet after the surprise: eight battleships steering and firing flak
// at the player overhead and a squadron of airborne wing aircraft, with the bullets the
// flak puts in the air; and a salvo of rockets and air-burst bombs through their bursts.
#include <benchmark/benchmark.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include "ordnance/ordnance_ships.h"
#include <string.h>

static void harbour_awake(void)
{
    world_clear();
    ordnance_clear();
    memset(&g_app, 0, sizeof g_app);
    lvl_load();
    lvl_sort();
    start_campaign(PEARL_CAMPAIGN);
    pearl_surprise();
    const float *s = ships[0].pos;
    me.pos[0] = s[0]; me.pos[1] = 800; me.pos[2] = s[2] + 1200;
    meOnGround = 0;
    for (int i = 0; i < 12; i++) {              // twelve of the player's side in the air
        wing[i].alive = 1;
        wing[i].aiState = 3;
        wing[i].pos[0] = s[0] + 150.0f * i; wing[i].pos[1] = 600; wing[i].pos[2] = s[2] - 900;
    }
}

static void BM_FleetAwake(benchmark::State &state)
{
    harbour_awake();
    for (auto _ : state) {
        gtime += 1.0f / 60.0f;
        update_ships(1.0f / 60.0f);
        update_bullets(1.0f / 60.0f);
        if (!me.alive) me.alive = 1, gameState = GS_PLAYING;  // keep a target overhead
    }
}
BENCHMARK(BM_FleetAwake)->Unit(benchmark::kMicrosecond);

// Eight rockets and eight air-burst bombs released together over the fleet, flown to
// their bursts, again and again.
static void BM_RocketAndAirBurstSalvo(benchmark::State &state)
{
    harbour_awake();
    for (auto _ : state) {
        for (int k = 0; k < MAX_ROCKETS; k++) {
            Rocket *r = &rkts[k];
            if (r->active) continue;
            memcpy(r->pos, me.pos, sizeof r->pos);
            r->vel[0] = 0; r->vel[1] = -60; r->vel[2] = -190;
            r->life = 4; r->motor = 1.2f; r->side = 0; r->active = 1;
        }
        for (int k = 0; k < MAX_AABOMBS; k++) {
            AaBomb *a = &aabs[k];
            if (a->active) continue;
            memcpy(a->pos, me.pos, sizeof a->pos);
            a->vel[0] = 0; a->vel[1] = 0; a->vel[2] = -80;
            a->fuse = 3; a->side = k & 1; a->active = 1;
        }
        update_rockets(1.0f / 60.0f);
        update_aabombs(1.0f / 60.0f);
        update_parts(1.0f / 60.0f);
        for (int i = 0; i < NUM_SHIPS; i++) ships[i].alive = 1, ships[i].hp = 6000;
        me.alive = 1;
        gameState = GS_PLAYING;
    }
}
BENCHMARK(BM_RocketAndAirBurstSalvo)->Unit(benchmark::kMicrosecond);
