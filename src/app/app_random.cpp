// app_random.cpp -- the game's random numbers. Every draw is 15 bits, 0..32767, and the
// generator is never seeded, so each run deals the same sequence; the C library's own
// range may be wider, so only its low 15 bits are used.
#include "app/app.h"
#include <stdlib.h>

int   rnd15(void) { return rand() & 0x7FFF; }
float frand(void) { return (float)rnd15() / 32767.0f; }
void  rnd_seed(unsigned s) { srand(s); }
