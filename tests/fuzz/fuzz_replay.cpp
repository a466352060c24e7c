// fuzz_replay.cpp -- libFuzzer target: any bytes as a battle recording. The check
// either refuses them with one line or hands back a start whose every field is in its
// range, and the same bytes are never read past their end (the sanitisers watch).
#include "app/app_replay.h"
#include "flight/flight_specs.h"
#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    ReplayLoaded r;
    char why[256];
    why[0] = 0;
    if (!replay_check(data, size, "fuzz", &r, why, sizeof why)) {
        if (!why[0] || strchr(why, '\n')) abort();
        return 0;
    }
    const ReplayStart &s = r.st;
    if (s.campaign < 1 || s.campaign > NUM_CAMPAIGNS || s.spec < 0 || s.spec >= NUM_SPECS) abort();
    if (r.frames == 0 || r.frames > REPLAY_MAX_FRAMES || r.items >= size) abort();
    return 0;
}
