// audio.h -- the audio device and the sound setting.
#pragma once

//
// audio_out.cpp
//
void snd_init(void);                        // campaign start: "sound.cfg", then the device
