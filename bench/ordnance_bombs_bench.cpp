// Campaign 1 under a full bomb table and every fire zone burning: 64 bombs and napalm
// canisters falling on the enemy bunker's field and refilled as they burst, sixteen
// zones among the parked aircraft, and every aircraft's fire step, as in one frame.
#include <benchmark/benchmark.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include <string.h>

static const float DT = 1.0f / 60.0f;

static void battle(void)
{
    world_clear();
    ordnance_clear();
    memset(&g_app, 0, sizeof g_app);
    lvl_load();
    lvl_sort();
    start_campaign(0);
}

static void refill_bombs(void)
{
    const float *h = hqs[1].pos;
    for (int k = 0; k < MAX_BOMBS; k++) {
        Bomb *b = &bombs[k];
        if (b->active) continue;
        memset(b, 0, sizeof *b);
        b->pos[0] = h[0] + 40.0f * (k % 8) - 140; b->pos[1] = 300; b->pos[2] = h[2] + 40.0f * (k / 8) - 140;
        b->vel[2] = -80;
        b->life = 20;
        b->kind = k % 4 == 0;
        b->side = k & 1;
        b->active = 1;
    }
    hqs[1].hp = hqs[1].hpMax;               // the battle goes on
    gameState = 1;
}

static void BM_BombsAndFires(benchmark::State &state)
{
    battle();
    for (int i = 0; i < MAX_FIRES; i++) {   // zones under the parked aircraft of both sides
        const Plane *p = i % 2 ? &en[i] : &wing[i];
        fire_spawn(p->pos);
    }
    for (auto _ : state) {
        refill_bombs();
        update_bombs(DT);
        update_fires(DT);
        update_fire(&me, DT);
        for (int i = 0; i < MAX_AI; i++) update_fire(&en[i], DT);
        for (int i = 0; i < MAX_AI; i++) update_fire(&wing[i], DT);
        update_parts(DT);
        for (int i = 0; i < MAX_FIRES; i++) fires[i].life = 10;    // keep them burning
    }
}
BENCHMARK(BM_BombsAndFires)->Unit(benchmark::kMicrosecond);
