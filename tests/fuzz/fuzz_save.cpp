// fuzz_save.cpp -- libFuzzer target: any bytes as "savegame.cfg". A record is taken
// whole or not at all, every table value it sets stays inside its table, and a taken
// record written back and read again changes nothing.
#include "campaign/campaign.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <stdlib.h>
#include <string.h>

static void snapshot(int32_t out[SAVE_FIELDS])
{
    const int32_t v[SAVE_FIELDS] = { score, kills, deaths, currentLevel, playerSpec, playerSide,
                                     sensIdx, fovIdx, terrTN, setClouds, setFpsHud };
    memcpy(out, v, sizeof v);
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    score = kills = deaths = 0;
    currentLevel = 1;
    playerSpec = playerSide = 0;
    sensIdx = 2; fovIdx = 1; terrTN = 16; setClouds = setFpsHud = 1;
    mouseSens = 0.0025f; fovBase = 66;
    int32_t before[SAVE_FIELDS], after[SAVE_FIELDS], again[SAVE_FIELDS];
    snapshot(before);
    int took = save_unpack(data, size);
    snapshot(after);
    if (took != (size >= SAVE_BYTES)) abort();
    if (!took && memcmp(before, after, sizeof before)) abort();     // nothing half taken
    if (currentLevel < 1 || currentLevel > NUM_CAMPAIGNS) abort();
    if (playerSpec < 0 || playerSpec >= NUM_SPECS) abort();
    if (sensIdx < 0 || sensIdx > 4 || fovIdx < 0 || fovIdx > 3) abort();
    if (terrTN != 12 && terrTN != 16) abort();
    if ((playerSide | setClouds | setFpsHud) & ~1) abort();
    if (mouseSens != sensPresets[sensIdx] * 0.0025f || fovBase != fovPresets[fovIdx]) abort();
    unsigned char back[SAVE_BYTES];
    save_pack(back);
    if (!save_unpack(back, sizeof back)) abort();
    snapshot(again);
    if (memcmp(after, again, sizeof after)) abort();
    return 0;
}
