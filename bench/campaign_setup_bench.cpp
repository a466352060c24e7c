// Battle set-up and scenery placement costs: a whole campaign start (squadrons, guards,
// kamikaze, the player on its spot), the Pearl Harbor start with its fleet searches,
// and one frame's worth of scenery decisions round a camera.
#include <benchmark/benchmark.h>
#include <string.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "render/render.h"
#include "app/app_state.h"
#include "render/render_height.h"

static void start_one(benchmark::State &st, int k, int type)
{
    world_clear();
    lv_defaults();
    memset(&g_app, 0, sizeof g_app);
    for (auto _ : st) {
        playerSide = 0;
        playerSpec = type;
        benchmark::DoNotOptimize(start_campaign(k));
    }
}
static void BM_StartCampaignOne(benchmark::State &st) { start_one(st, 0, 0); }
static void BM_StartPearlHarbor(benchmark::State &st) { start_one(st, 9, 15); }
BENCHMARK(BM_StartCampaignOne)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartPearlHarbor)->Unit(benchmark::kMicrosecond);

// the 7 x 7 large-object cells and 9 x 9 grass cells that draw_scenery asks each frame
static void BM_SceneryFrameDecisions(benchmark::State &st)
{
    world_clear();
    setup_campaign(6);
    biome = 5;
    float cx = -3000, cz = -2500;
    int n = 0;
    for (auto _ : st) {
        int ci = (int)(cx / 120), cj = (int)(cz / 120), gi = (int)(cx / 40), gj = (int)(cz / 40);
        for (int j = cj - 3; j <= cj + 3; j++)
            for (int i = ci - 3; i <= ci + 3; i++) {
                SceneryObj o;
                n += scenery_cell(i, j, &o);
            }
        for (int j = gj - 4; j <= gj + 4; j++)
            for (int i = gi - 4; i <= gi + 4; i++) {
                SceneryObj o;
                n += grass_cell(i, j, cx, cz, &o);
            }
        cx += 7.0f;                         // the camera drifts, as in flight
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_SceneryFrameDecisions)->Unit(benchmark::kMicrosecond);
