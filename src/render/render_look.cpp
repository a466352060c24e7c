// render_look.cpp -- the look-only random numbers: whatever changes only the picture
// (the cloud layer, flicker) draws from this generator, never from the battle's rnd15
// sequence, so a battle plays the same with the window side attached or headless.
#include "render/render.h"

static uint32_t lookState = 12345u;

void look_seed(uint32_t seed) { lookState = seed; }

int look_rnd15(void)
{
    lookState = lookState * 1103515245u + 12345u;
    return (int)((lookState >> 16) & 0x7FFF);
}

float look_frand(void) { return (float)look_rnd15() / 32767.0f; }
