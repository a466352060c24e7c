// The playing frame of a whole battle, headless: campaign 1 and Pearl Harbor just
// after the start, every subsystem that has landed updated in its fixed order.
#include <benchmark/benchmark.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include <string.h>

static void start(int k)
{
    world_clear();
    ordnance_clear();
    memset(&g_app, 0, sizeof g_app);
    lvl_load();
    lvl_sort();
    start_campaign(k);
    keys[K_W] = 1;                          // the player rolls out meanwhile
}

static void BM_PlayingFrame(benchmark::State &state)
{
    start((int)state.range(0));
    for (auto _ : state) {
        gtime += 1.0f / 60.0f;
        frame_playing(1.0f / 60.0f);
    }
    keys[K_W] = 0;
    state.SetLabel(state.range(0) == 9 ? "Pearl Harbor" : "campaign 1");
}
BENCHMARK(BM_PlayingFrame)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond);
