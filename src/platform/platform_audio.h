// platform_audio.h -- the sound output device, as the game's sound stage asks for it:
// the default output, 16-bit signed little-endian PCM, opened without callbacks and
// never waited on. One implementation per system (platform_audio_alsa.cpp here).
#pragma once

// Opens the default output for `rate` samples per second, `channels` channels (snd_init
// at every campaign start) and says how many frames its buffer holds. NULL when there is
// no device; the system's own error printing is kept off the console.
void *sys_audio_open(int rate, int channels, int *bufferFrames);
// Frames the device can take now without waiting (the sound stage, every frame);
// -1 when the device broke and could not be recovered.
int   sys_audio_room(void *dev);
// Writes up to n frames without waiting; the frames taken, 0 when it is full, -1 when
// the device broke.
int   sys_audio_write(void *dev, const short *frames, int n);
// Closes a device opened earlier (the next campaign start opens a new one).
void  sys_audio_close(void *dev);
