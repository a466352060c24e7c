// platform_audio_alsa.cpp -- the sound output on ALSA: the "default" PCM opened in
// non-blocking mode, so neither a busy nor a missing device ever holds up a frame.
#include "platform/platform_audio.h"
#include <alsa/asoundlib.h>

// ALSA prints its own complaints on stderr; the game says what it does in one line
static void alsa_quiet(const char *file, int line, const char *fn, int err, const char *fmt, ...) {}

void *sys_audio_open(int rate, int channels, int *bufferFrames)
{
    snd_lib_error_set_handler(alsa_quiet);
    snd_pcm_t *pcm = NULL;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return NULL;
    // soft resampling on, room for half a second (the sound stage keeps only a frame or
    // so of it filled, so this is no added delay)
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                           (unsigned)channels, (unsigned)rate, 1, 500000) < 0) {
        snd_pcm_close(pcm);
        return NULL;
    }
    snd_pcm_uframes_t buf = 0, period = 0;
    snd_pcm_get_params(pcm, &buf, &period);
    *bufferFrames = (int)buf;
    return pcm;
}

int sys_audio_room(void *dev)
{
    snd_pcm_t *pcm = (snd_pcm_t *)dev;
    snd_pcm_sframes_t n = snd_pcm_avail_update(pcm);
    if (n < 0) {                            // an underrun (a long frame) or a suspend
        if (snd_pcm_recover(pcm, (int)n, 1) < 0) return -1;
        n = snd_pcm_avail_update(pcm);
        if (n < 0) return -1;
    }
    return (int)n;
}

int sys_audio_write(void *dev, const short *frames, int n)
{
    snd_pcm_t *pcm = (snd_pcm_t *)dev;
    snd_pcm_sframes_t w = snd_pcm_writei(pcm, frames, (snd_pcm_uframes_t)n);
    if (w == -EAGAIN) return 0;
    if (w < 0) {
        if (snd_pcm_recover(pcm, (int)w, 1) < 0) return -1;
        w = snd_pcm_writei(pcm, frames, (snd_pcm_uframes_t)n);
        if (w == -EAGAIN) return 0;
        if (w < 0) return -1;
    }
    return (int)w;
}

void sys_audio_close(void *dev)
{
    if (dev) snd_pcm_close((snd_pcm_t *)dev);
}
