// audio.h -- the audio device and the sound setting.
#pragma once
