// audio_synth.cpp -- the game's sound, synthesised sample by sample: the engine drone,
// gun reports, explosions, bomb whistles and the stall horn. No sample files; pure
// arithmetic on a Synth record, so the same calls always give the same samples and the
// whole stage can be rendered offline.
#include "audio/audio.h"
#include "platform/vecmath.h"
#include <math.h>
#include <string.h>

static const float TWO_PI = 6.2831853f;

// white noise in -1..1 from the synth's own generator (never the battle's sequence)
static float noise(Synth *s)
{
    s->rng = s->rng * 1664525u + 1013904223u;
    return (float)(int32_t)s->rng * (1.0f / 2147483648.0f);
}


// one period of the engine's waveform: harmonics falling as 1/k, the exhausts' buzz
#define ENGINE_TABLE 1024
static float engineWave[ENGINE_TABLE + 1];

static void engine_table_init(void)
{
    if (engineWave[1] != 0.0f) return;
    for (int i = 0; i <= ENGINE_TABLE; i++) {
        float ph = TWO_PI * (float)i / ENGINE_TABLE, e = 0.0f;
        for (int k = 1; k <= 6; k++) e += sinf(ph * (float)k) / (float)k;
        engineWave[i] = e;
    }
}

void synth_reset(Synth *s)
{
    memset(s, 0, sizeof *s);
    s->rng = 0x9e3779b9u;
    s->engF = SYN_ENGINE_IDLE_HZ;
    engine_table_init();
}

// a free voice, or the quietest one when all are busy (a new sound always plays)
static SynthVoice *voice_take(Synth *s)
{
    SynthVoice *best = &s->v[0];
    for (int i = 0; i < SYN_VOICES; i++) {
        SynthVoice *v = &s->v[i];
        if (!v->kind) return v;
        float left = v->amp * (1.0f - v->t / v->len);
        if (left < best->amp * (1.0f - best->t / best->len)) best = v;
    }
    return best;
}

void synth_engine(Synth *s, float throttle, int running)
{
    throttle = clampf(throttle, 0.0f, 1.0f);
    s->engRun = running;
    s->engWantF = SYN_ENGINE_IDLE_HZ + SYN_ENGINE_SPAN_HZ * throttle;
    s->engWantA = running ? 0.09f + 0.16f * throttle : 0.0f;
}

void synth_gun(Synth *s, float amp)
{
    SynthVoice *v = voice_take(s);
    memset(v, 0, sizeof *v);
    v->kind = SYN_GUN;
    v->len = SYN_GUN_LEN;
    v->amp = clampf(amp, 0.0f, 1.0f);
    v->env = 1.0f;
    v->envK = expf(-70.0f / SND_RATE);
    v->pc = 1.0f;                           // the thump at 95 Hz starts at phase 0
}

void synth_boom(Synth *s, float size, float dist)
{
    // a bigger blast is louder and longer; the level falls with distance past 150 m
    float amp = clampf(size / 6.0f, 0.25f, 1.0f) * clampf(150.0f / (dist + 1.0f), 0.0f, 1.0f);
    if (amp < 0.02f || size <= 0.0f) return;
    SynthVoice *v = voice_take(s);
    memset(v, 0, sizeof *v);
    v->kind = SYN_BOOM;
    v->len = clampf(0.6f + 0.15f * size, 0.6f, 3.0f);
    v->amp = amp;
    v->env = 1.0f;
    v->envK = expf(-4.0f / (v->len * SND_RATE));
    v->cut = 0.25f;
    v->cutK = expf(-3.0f / SND_RATE);
}

void synth_whistle(Synth *s, float fallSpeed, float dist)
{
    if (fallSpeed < 15.0f || dist > 1500.0f) { s->whWantA = 0.0f; return; }
    // the tone drops as the bomb gathers speed
    s->whWantF = clampf(1500.0f - 9.0f * fallSpeed, 420.0f, 1500.0f);
    s->whWantA = 0.22f * clampf(200.0f / (dist + 1.0f), 0.05f, 1.0f);
}

void synth_stall(Synth *s, int on) { s->stallOn = on ? 1 : 0; }

void synth_mute(Synth *s, int mute)
{
    if (mute && !s->mute) {                 // silence at once, nothing resumes later
        uint32_t keep = s->rng;
        synth_reset(s);
        s->rng = keep;
    }
    s->mute = mute ? 1 : 0;
}

// one sample of a one-shot voice; kind 0 once it has run out. The envelopes decay by
// a factor per sample, so no voice costs a transcendental call per sample
static float voice_sample(Synth *s, SynthVoice *v)
{
    float out = 0.0f;
    if (v->kind == SYN_GUN) {
        // a sharp crack of noise over a short low thump
        static const float rc = cosf(TWO_PI * 95.0f / SND_RATE), rs = sinf(TWO_PI * 95.0f / SND_RATE);
        out = v->amp * v->env * (0.7f * noise(s) + 0.5f * v->ps);
        float c = v->pc * rc - v->ps * rs;
        v->ps = v->pc * rs + v->ps * rc;
        v->pc = c;
    } else if (v->kind == SYN_BOOM) {
        // rumbling low-passed noise: fast attack, long decay, the cut-off falling with it
        float attack = v->t < 0.01f ? v->t / 0.01f : 1.0f;
        float cut = 0.02f + v->cut;
        v->lp += cut * (noise(s) - v->lp);
        v->lp2 += cut * (v->lp - v->lp2);
        out = v->amp * attack * v->env * 3.2f * v->lp2;
        v->cut *= v->cutK;
    }
    v->env *= v->envK;
    v->t += 1.0f / SND_RATE;
    if (v->t >= v->len) v->kind = 0;
    return out;
}

void synth_render(Synth *s, int16_t *out, int n)
{
    if (s->mute) { memset(out, 0, (size_t)n * sizeof *out); return; }
    const float glide = 1.0f / (0.08f * SND_RATE);  // about 80 ms to follow a change
    for (int i = 0; i < n; i++) {
        s->engF += (s->engWantF - s->engF) * glide;
        s->engA += (s->engWantA - s->engA) * glide;
        s->whF += (s->whWantF - s->whF) * glide;
        s->whA += (s->whWantA - s->whA) * glide;
        float x = 0.0f;

        if (s->engA > 1e-4f) {
            // the exhausts' buzz from the table; a touch of noise on each firing
            // stroke gives the rasp
            s->engPh += s->engF / SND_RATE;
            if (s->engPh >= 1.0f) s->engPh -= 1.0f;
            float fi = s->engPh * ENGINE_TABLE;
            int   i0 = (int)fi;
            float e = engineWave[i0] + (engineWave[i0 + 1] - engineWave[i0]) * (fi - (float)i0);
            float stroke = s->engPh < 0.2f ? 1.0f : 0.3f;
            x += s->engA * (0.55f * e + 0.18f * stroke * noise(s));
        }
        if (s->whA > 1e-4f) {
            s->whPh += s->whF / SND_RATE;
            if (s->whPh >= 1.0f) s->whPh -= 1.0f;
            x += s->whA * sinf(TWO_PI * s->whPh);
        }
        if (s->stallOn || s->stallT > 0.0f) {
            // the horn: 0.35 s of 880 Hz in every 0.6 s
            s->stallT += 1.0f / SND_RATE;
            if (s->stallT >= 0.6f) s->stallT = s->stallOn ? s->stallT - 0.6f : 0.0f;
            if (s->stallT > 0.0f && s->stallT < 0.35f) {
                s->stallPh += 880.0f / SND_RATE;
                if (s->stallPh >= 1.0f) s->stallPh -= 1.0f;
                x += 0.16f * (s->stallPh < 0.5f ? 1.0f : -1.0f);
            }
        }
        for (int j = 0; j < SYN_VOICES; j++)
            if (s->v[j].kind) x += voice_sample(s, &s->v[j]);

        // soft limit so a pile of explosions saturates instead of wrapping
        float y = x / (1.0f + 0.6f * fabsf(x));
        out[i] = (int16_t)lrintf(clampf(y, -1.0f, 1.0f) * 32767.0f);
    }
}
