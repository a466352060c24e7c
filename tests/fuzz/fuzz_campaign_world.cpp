// fuzz_campaign_world.cpp -- the few game globals and calls the saved-game and
// campaign-table readers touch, for their fuzz targets (the real ones bring the
// whole game along). The preset values only feed the recomputed settings.
#include "campaign/campaign.h"
#include "platform/platform.h"
#include "app/app_state.h"
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

int   score, kills, deaths, currentLevel = 1, playerSide, playerSpec;
int   sensIdx = 2, fovIdx = 1, terrTN = 16, setClouds = 1, setFpsHud = 1;
float mouseSens = 0.0025f, fovBase = 66;
const float sensPresets[5] = { 0.5f, 0.75f, 1.0f, 1.5f, 2.0f };
const float fovPresets[4]  = { 55.0f, 66.0f, 80.0f, 95.0f };

int rnd15(void) { return rand() & 0x7FFF; }

void say(const char *fmt, ...)
{
    char buf[160];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
}


