// terrain_h cost per call with campaign 1's ground in place: its eight airfields, the
// two headquarters airfields and both bunkers, on a continental and an island biome.
#include <benchmark/benchmark.h>
#include <string.h>
#include "campaign/campaign.h"
#include "render/render.h"
#include "app/app_state.h"
#include "render/render_height.h"

// the airfields and bunkers of the Battle of Britain as battle set-up lays them out
static void campaign_one_ground(void)
{
    memset(afs, 0, sizeof afs);
    for (int i = 0; i < AFL_PER_CAMPAIGN; i++) {
        afs[i].x = AFL[0][i].x;
        afs[i].z = AFL[0][i].z;
        afs[i].owner = AFL[0][i].owner;
    }
    hqs[0].pos[0] = HQ_OWN[0][0];   hqs[0].pos[1] = 2; hqs[0].pos[2] = HQ_OWN[0][1];
    hqs[1].pos[0] = HQ_ENEMY[0][0]; hqs[1].pos[1] = 2; hqs[1].pos[2] = HQ_ENEMY[0][1];
    afs[8].x = hqs[0].pos[0]; afs[8].z = hqs[0].pos[2] + 950; afs[8].owner = 0;
    afs[9].x = hqs[1].pos[0]; afs[9].z = hqs[1].pos[2] - 950; afs[9].owner = 1;
    naf = 10;
    pearlLevel = 0;
}

// a walk over the whole map, 4096 points, as the mesh and the projectiles sample it
static void terrain_walk(benchmark::State &st, int b)
{
    campaign_one_ground();
    biome = b;
    static float px[4096], pz[4096];
    for (int i = 0; i < 4096; i++) {
        px[i] = -16000.0f + 32000.0f * (float)((i * 37) % 4096) / 4096.0f;
        pz[i] = -16000.0f + 32000.0f * (float)((i * 1031) % 4096) / 4096.0f;
    }
    int i = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(terrain_h(px[i], pz[i]));
        i = (i + 1) & 4095;
    }
    st.SetItemsProcessed(st.iterations());
}

static void BM_TerrainContinental(benchmark::State &st) { terrain_walk(st, 5); }   // Normandy fields
static void BM_TerrainIsland(benchmark::State &st) { terrain_walk(st, 0); }        // Channel islands
BENCHMARK(BM_TerrainContinental);
BENCHMARK(BM_TerrainIsland);
