// audio_out.cpp -- the sound device, opened at every campaign start. The device layer
// is not in yet: the call keeps its place in the start sequence.
#include "audio/audio.h"

void snd_init(void) {}
