// The playing frame of every campaign at full strength: the battle is flown headless until
// both sides have their squadrons up and fighting, then frames are timed one after
// another as the fight goes on. Beside the time: the AI aircraft in the air and the
// bullets, bombs, rockets and air-burst bombs in flight, on average over the timed frames.
#include <benchmark/benchmark.h>
#include "battle.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"

static int in_flight(void)
{
    int n = 0;
    for (int b = 0; b < MAX_BULLETS; b++) n += bullets[b].active;
    for (int b = 0; b < MAX_BOMBS; b++) n += bombs[b].active;
    for (int r = 0; r < MAX_ROCKETS; r++) n += rkts[r].active;
    for (int r = 0; r < MAX_AABOMBS; r++) n += aabs[r].active;
    return n;
}

// campaign state.range(0), the player flying its circle, warmed up for state.range(1)
// seconds and played on past the campaign's end (in campaign 1 the bombers take the
// bunker in under four minutes); eight minutes in, about 150 aircraft are up. One case
// per campaign: the mainland landscapes ask the height field most.
static void BM_FullStrengthFrame(benchmark::State &state)
{
    BattleArgs a = { (int)state.range(0), 60.0f, PILOT_AUTO, 1, 1 };
    BattleTally t;
    battle_start(&a, &t);
    while (t.game.frames < state.range(1) * 60 && battle_frame(&t)) {}
    double up = 0, shots = 0;
    for (auto _ : state) {
        if (gameState == GS_OVER) gameState = GS_PLAYING;  // the bunker fell again: play on
        gtime += 1.0f / 60.0f;
        frame_update(1.0f / 60.0f);
        up += battle_airborne(0) + battle_airborne(1);
        shots += in_flight();
    }
    state.counters["aircraft_up"] = benchmark::Counter(up, benchmark::Counter::kAvgIterations);
    state.counters["in_flight"] = benchmark::Counter(shots, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullStrengthFrame)->ArgNames({ "campaign", "warm_s" })
    ->ArgsProduct({ benchmark::CreateDenseRange(1, NUM_CAMPAIGNS, 1), { 480 } })
    ->Iterations(3600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// the target search alone, as a fleet pass asks it: every airborne aircraft of the
// player's side looks for the nearest enemy within 3 km
static void BM_NearestEnemy(benchmark::State &state)
{
    BattleArgs a = { 1, 60.0f, PILOT_AUTO, 1, 1 };
    BattleTally t;
    battle_start(&a, &t);
    while (t.game.frames < 480 * 60 && battle_frame(&t)) {}
    aiTargetTables = (int)state.range(0);
    ai_targets_build(0);
    int found = 0;
    for (auto _ : state)
        for (int i = 0; i < MAX_AI; i++)
            if (wing[i].alive && !wing[i].onGround) found += nearest_enemy_of(0, wing[i].pos, 3000.0f, 0) != 0;
    ai_targets_drop(0);
    aiTargetTables = 1;
    benchmark::DoNotOptimize(found);
    state.SetLabel(state.range(0) ? "opponents' table" : "records");
}
BENCHMARK(BM_NearestEnemy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
