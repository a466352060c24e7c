// Start-up cost of the fleet: loading the fourteen generated hulls, and measuring
// one hull (what measure_ships_v6 does fourteen times), from the build's models.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include "assets/assets.h"
#include "app/app.h"
#include "platform/platform.h"
#include "app/app_state.h"

// the build folder holds the models folder; the bench runs from build/bench
static int fleet_base(void)
{
    char exe[512];
    if (!sys_exe_path(exe, sizeof exe)) return 0;
    for (int up = 0; up < 2; up++) {
        char *cut = strrchr(exe, '/');
        if (!cut) return 0;
        *cut = 0;
    }
    snprintf(g_exeDir, sizeof g_exeDir, "%s/", exe);
    char dir[600];
    snprintf(dir, sizeof dir, "%smodels/warships", g_exeDir);
    return sys_is_dir(dir);
}

// the loader's console lines would drown the table
static int quiet_load(void)
{
    fflush(stdout);
    int keep = dup(1), null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    int n = load_warships();
    fflush(stdout);
    dup2(keep, 1);
    close(null);
    close(keep);
    return n;
}

static void BM_LoadFleet(benchmark::State &st)
{
    if (!fleet_base()) { st.SkipWithError("no generated fleet"); return; }
    for (auto _ : st) benchmark::DoNotOptimize(quiet_load());
}
BENCHMARK(BM_LoadFleet)->Unit(benchmark::kMillisecond);

static void BM_MeasureOneHull(benchmark::State &st)
{
    if (!fleet_base() || quiet_load() < 1) { st.SkipWithError("no generated fleet"); return; }
    const Model &m = shipReg[0].body;
    WsFit r;
    for (auto _ : st) {
        ws_fit(m.verts, m.vertCount, &r);
        benchmark::DoNotOptimize(r);
    }
    st.counters["verts"] = m.vertCount;
}
BENCHMARK(BM_MeasureOneHull)->Unit(benchmark::kMicrosecond);
