// Cost of the sound: one 60 Hz frame's worth of samples from the synthesiser with the
// engine, the stall horn and a full set of explosions going, and the whole per-frame
// sound stage streaming into ALSA's null device (the frame never waits on it).
#include <benchmark/benchmark.h>
#include "audio/audio.h"
#include "campaign/campaign.h"
#include "app/app_state.h"
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

static void BM_SynthFrameBusy(benchmark::State &state)
{
    Synth s;
    synth_reset(&s);
    int16_t buf[SND_RATE / 60 + 1];
    for (auto _ : state) {
        synth_engine(&s, 0.9f, 1);
        synth_stall(&s, 1);
        synth_whistle(&s, 80.0f, 100.0f);
        for (int i = 0; i < SYN_VOICES; i++)
            if (!s.v[i].kind) synth_boom(&s, 6.0f, 50.0f);
        synth_render(&s, buf, SND_RATE / 60);
        benchmark::DoNotOptimize(buf[0]);
    }
    state.SetLabel("24 voices + engine, stall, whistle; 367 samples");
}
BENCHMARK(BM_SynthFrameBusy);

static void BM_SoundStageFrameNullDevice(benchmark::State &state)
{
    // a home whose ALSA default is the null device
    const char *home = "/tmp/korva_audio_bench";
    mkdir(home, 0755);
    FILE *f = fopen("/tmp/korva_audio_bench/.asoundrc", "w");
    if (f) { fputs("pcm.!default { type null }\n", f); fclose(f); }
    setenv("HOME", home, 1);
    snd_init();
    if (!sndOut) { state.SkipWithError("no null device"); return; }
    gameState = GS_PLAYING;
    me.alive = 1; me.fuel = 100; me.throttle = 0.8f; me.ammo = 1000000;
    double t = 0.0;
    for (auto _ : state) {
        me.ammo -= 1;
        t += 1.0 / 60;
        snd_update(t);
    }
    snd_shutdown();
    state.SetLabel("engine and guns, 1/60 s per frame");
}
BENCHMARK(BM_SoundStageFrameNullDevice);
