// platform_audio_waveout.cpp -- the sound output on the Windows multimedia library: the
// wave mapper opened without a callback for 16-bit PCM, fed through two 8192-byte
// buffers that take turns (one plays while the other fills), polled for their done
// flag, so nothing ever waits on the device.
#include "platform/platform_audio.h"
#include <windows.h>
#include <mmsystem.h>
#include <string.h>

#define WAVE_BUF_BYTES 8192                 // each of the pair
#define WAVE_BUFS      2

struct WaveDev {
    HWAVEOUT out;
    WAVEHDR  hdr[WAVE_BUFS];
    char     mem[WAVE_BUFS][WAVE_BUF_BYTES];
    int      cur;                           // the buffer being filled
    int      fill;                          // bytes in it so far
    int      frameBytes;
};

static WaveDev dev1;                        // the game opens one device at a time
static int     dev1Used;

void *sys_audio_open(int rate, int channels, int *bufferFrames)
{
    if (dev1Used) return NULL;
    WaveDev *d = &dev1;
    memset(d, 0, sizeof *d);
    WAVEFORMATEX f;
    memset(&f, 0, sizeof f);
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = (WORD)channels;
    f.nSamplesPerSec = (DWORD)rate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = (WORD)(channels * 2);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    f.cbSize = 0;
    if (waveOutOpen(&d->out, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return NULL;
    for (int i = 0; i < WAVE_BUFS; i++) {
        d->hdr[i].lpData = d->mem[i];
        d->hdr[i].dwBufferLength = WAVE_BUF_BYTES;
        waveOutPrepareHeader(d->out, &d->hdr[i], sizeof d->hdr[i]);
        d->hdr[i].dwFlags |= WHDR_DONE;     // both start free for filling
    }
    d->frameBytes = f.nBlockAlign;
    *bufferFrames = WAVE_BUFS * WAVE_BUF_BYTES / d->frameBytes;
    dev1Used = 1;
    return d;
}

static int is_free(const WAVEHDR *h) { return (h->dwFlags & WHDR_DONE) != 0; }

// Hands the buffer being filled to the device and moves to the other one.
static int submit(WaveDev *d)
{
    WAVEHDR *h = &d->hdr[d->cur];
    h->dwBufferLength = (DWORD)d->fill;
    h->dwFlags &= ~WHDR_DONE;
    if (waveOutWrite(d->out, h, sizeof *h) != MMSYSERR_NOERROR) return 0;
    d->cur = (d->cur + 1) % WAVE_BUFS;
    d->fill = 0;
    return 1;
}

int sys_audio_room(void *dev)
{
    WaveDev *d = (WaveDev *)dev;
    int bytes = 0;
    for (int i = 0; i < WAVE_BUFS; i++)
        if (is_free(&d->hdr[i])) bytes += WAVE_BUF_BYTES;
    if (is_free(&d->hdr[d->cur])) bytes -= d->fill;
    return bytes / d->frameBytes;
}

int sys_audio_write(void *dev, const short *frames, int n)
{
    WaveDev *d = (WaveDev *)dev;
    int taken = 0;
    const char *src = (const char *)frames;
    while (taken < n && is_free(&d->hdr[d->cur])) {
        int room = (WAVE_BUF_BYTES - d->fill) / d->frameBytes;
        int k = n - taken < room ? n - taken : room;
        memcpy(d->mem[d->cur] + d->fill, src + (long)taken * d->frameBytes, (size_t)k * d->frameBytes);
        d->fill += k * d->frameBytes;
        taken += k;
        // a full buffer goes out; so does a partial one when nothing else is queued, so
        // the device never runs dry while the other buffer fills
        int other = (d->cur + 1) % WAVE_BUFS;
        if ((d->fill == WAVE_BUF_BYTES || is_free(&d->hdr[other])) && !submit(d)) return -1;
    }
    return taken;
}

void sys_audio_close(void *dev)
{
    WaveDev *d = (WaveDev *)dev;
    if (!d) return;
    waveOutReset(d->out);                   // marks every queued buffer done
    for (int i = 0; i < WAVE_BUFS; i++) waveOutUnprepareHeader(d->out, &d->hdr[i], sizeof d->hdr[i]);
    waveOutClose(d->out);
    dev1Used = 0;
}
