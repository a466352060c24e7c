// Start-up cost of the generated camouflage: one livery per type folder that needs
// it, and the shared wing pattern twice.
#include <benchmark/benchmark.h>
#include <vector>
#include "assets/assets.h"

static void BM_LiveryFill(benchmark::State &st)
{
    std::vector<uint8_t> px(CAMO_SIZE * CAMO_SIZE * 4);
    for (auto _ : st) {
        camo_fill(px.data(), 1);
        benchmark::DoNotOptimize(px.data());
    }
}
BENCHMARK(BM_LiveryFill)->Unit(benchmark::kMillisecond);

static void BM_WingFill(benchmark::State &st)
{
    std::vector<uint8_t> px(CAMO_SIZE * CAMO_SIZE * 4);
    for (auto _ : st) {
        wing_fill(px.data());
        benchmark::DoNotOptimize(px.data());
    }
}
BENCHMARK(BM_WingFill)->Unit(benchmark::kMillisecond);
