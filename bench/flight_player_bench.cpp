// Cost of the player's frame: cruising in the air (terrain and deck look-ups, the
// aerodynamics, integration and contact) and rolling on a runway.
#include <benchmark/benchmark.h>
#include "../tests/flight_fixture.h"

static void BM_PlayerFrameInTheAir(benchmark::State &state)
{
    fixture_battle(0);
    fixture_in_air(0, 1500, 0, 150);
    me.gearDown = 0;
    meGear = 3;
    for (auto _ : state) {
        update_player(FX_DT);
        prevAlt = me.pos[1];
        if (me.pos[1] < 500 || me.pos[1] > 3000 || fabsf(me.pos[2]) > 15000) fixture_in_air(0, 1500, 0, 150);
    }
}
BENCHMARK(BM_PlayerFrameInTheAir);

static void BM_PlayerFrameOnTheRunway(benchmark::State &state)
{
    fixture_battle(0);
    fixture_on_stand(0);
    meGear = 1;
    for (auto _ : state) {
        update_player(FX_DT);
        if (!meOnGround || me.pos[0] < 2000) fixture_on_stand(0);
    }
}
BENCHMARK(BM_PlayerFrameOnTheRunway);
