// audio_out.cpp -- the sound device, opened at every campaign start, and the sound
// stage: each frame it tells the synthesiser what the player hears and hands the
// device as many samples as keep about 80 ms queued, never waiting on it.
#include "audio/audio.h"
#include "platform/vecmath.h"
#include "platform/platform_audio.h"
#include "campaign/campaign.h"
#include "ordnance/ordnance.h"
#include "render/render.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

void    *sndOut;
int16_t  sndBuf[2 * SND_BUF_SAMPLES];
SndHdr   sndHdr[2];
Synth    g_synth;
long     sndStreamed;

static int sndDevFrames;                    // the device's buffer, frames
static int sndCur;                          // header being filled or sent
static int lastAmmo = -1;                   // the player's magazine last frame
static float sndOwed;                       // samples the clock says are due
static double sndLast = -1.0;               // the clock at the last update, s

int snd_read_setting(const char *path)
{
    int v;
    if (!read_int_file(path, &v)) return 0;
    sndOn = v != 0 ? 1 : 0;
    return 1;
}

void snd_init(void)
{
    snd_read_setting("sound.cfg");
    if (sndOut) {                           // the previous campaign's device
        sys_audio_close(sndOut);
        sndOut = NULL;
    }
    sndOut = sys_audio_open(SND_RATE, 1, &sndDevFrames);
    if (!sndOut) {
        printf("[snd] waveOut open failed, sound off\n");
        fflush(stdout);
        return;
    }
    for (int i = 0; i < 2; i++) {
        memset(&sndHdr[i], 0, sizeof sndHdr[i]);
        sndHdr[i].data = sndBuf + i * SND_BUF_SAMPLES;
        sndHdr[i].bytes = SND_BUF_BYTES;
        sndHdr[i].flags = SND_HDR_PREPARED;
        sndHdr[i].flags |= SND_HDR_DONE;
    }
    sndCur = 0;
    sndOwed = SND_AHEAD;                    // prime the queue at once
    sndLast = -1.0;
    lastAmmo = -1;
    synth_reset(&g_synth);
    printf("[snd] procedural audio online (%dHz)\n", SND_RATE);
    fflush(stdout);
}

void snd_shutdown(void)
{
    sys_audio_close(sndOut);
    sndOut = NULL;
}

static float dist_to_camera(const float p[3])
{
    return dist3(p, camPos);
}

void snd_boom(const float at[3], float size)
{
    if (!sndOut || !sndOn) return;
    synth_boom(&g_synth, size, dist_to_camera(at));
}

// what the player hears this frame: engine, own guns, the nearest falling bomb, stall
static void feed_world(void)
{
    Synth *s = &g_synth;
    int flying = gameState == GS_PLAYING && me.alive;
    int running = flying && me.partState[PART_ENGINE] != 2 && me.fuel > 0.0f;
    synth_engine(s, me.throttle, running);
    synth_stall(s, flying && me.speed < 50.0f && !meOnGround);

    if (flying && lastAmmo >= 0 && me.ammo < lastAmmo) {
        int shots = lastAmmo - me.ammo;
        for (int i = 0; i < shots && i < 3; i++) synth_gun(s, 0.4f);
    }
    lastAmmo = flying ? me.ammo : -1;

    float bestD = 1e9f, bestV = 0.0f;
    if (gameState == GS_PLAYING)
        for (int i = 0; i < MAX_BOMBS; i++) {
            if (!bombs[i].active || bombs[i].vel[1] >= 0.0f) continue;
            float d = dist_to_camera(bombs[i].pos);
            if (d < bestD) { bestD = d; bestV = -bombs[i].vel[1]; }
        }
    synth_whistle(s, bestV, bestD);
}

void snd_update(double now)
{
    if (!sndOut) return;
    synth_mute(&g_synth, !sndOn);
    feed_world();

    int room = sys_audio_room(sndOut);
    if (room < 0) {
        printf("[snd] output device lost, sound off\n");
        sys_audio_close(sndOut);
        sndOut = NULL;
        return;
    }
    // render what the wall clock says is due (not the game's capped frame time: on a slow
    // frame the sound still runs in real time), no more than keeps the queue a little
    // longer than a frame: a device that drains at once (a null sink) never makes a
    // frame render seconds, and a slow machine's long frames never run the device dry
    if (sndLast < 0.0 || now < sndLast) sndLast = now;
    float frame = (float)((now - sndLast) * SND_RATE);
    sndLast = now;
    sndOwed += frame;
    if (sndOwed > SND_RATE) sndOwed = SND_RATE;     // after a stall the lost time stays lost
    int ahead = SND_AHEAD > (int)(1.5f * frame) ? SND_AHEAD : (int)(1.5f * frame);
    if (ahead > sndDevFrames) ahead = sndDevFrames;
    for (int pass = 0; pass < 8; pass++) {
        SndHdr *h = &sndHdr[sndCur];
        if (h->flags & SND_HDR_DONE) {
            int queued = sndDevFrames - room;
            int want = ahead - queued;
            if (want > room) want = room;
            if (want > (int)sndOwed) want = (int)sndOwed;
            if (want > SND_BUF_SAMPLES) want = SND_BUF_SAMPLES;
            if (want <= 0) return;
            sndOwed -= want;
            synth_render(&g_synth, h->data, want);
            h->fill = want;
            h->sent = 0;
            h->flags &= ~SND_HDR_DONE;
        }
        int w = sys_audio_write(sndOut, h->data + h->sent, h->fill - h->sent);
        if (w < 0) {
            printf("[snd] output device lost, sound off\n");
            sys_audio_close(sndOut);
            sndOut = NULL;
            return;
        }
        h->sent += w;
        room -= w;
        if (h->sent < h->fill) return;      // the device is full; the rest goes next frame
        h->flags |= SND_HDR_DONE;
        sndStreamed += h->fill;
        sndCur ^= 1;
    }
}
