// audio.h -- the audio device and the sound setting, and the game's own sound: a
// synthesiser (engine, guns, explosions, bomb whistles, stall horn) that the sound
// stage feeds from the world each frame and streams to the device without waiting.
#pragma once
#include <stdint.h>

#define SND_RATE        22050               // samples per second, mono, 16-bit
#define SND_BUF_BYTES   8192                // one of the two stream buffers
#define SND_BUF_SAMPLES (SND_BUF_BYTES / 2)
#define SND_AHEAD       1800                // samples kept queued at the device (~80 ms)

// buffer header status flags
enum { SND_HDR_DONE = 1, SND_HDR_PREPARED = 2 };

// one of the two stream buffers as handed to the device
struct SndHdr {
    int16_t *data;                          // first sample, inside sndBuf
    int      bytes;                         // SND_BUF_BYTES
    int      flags;                         // SND_HDR_ bits; DONE while free for filling
    int      fill, sent;                    // samples rendered into it, samples taken by the device
};

// synthesiser voices
#define SYN_VOICES         24               // one-shot sounds at once
#define SYN_ENGINE_IDLE_HZ 34.0f            // engine fundamental at closed throttle
#define SYN_ENGINE_SPAN_HZ 80.0f            // added at full throttle
#define SYN_GUN_LEN        0.09f            // s, one report
enum { SYN_NONE, SYN_GUN, SYN_BOOM };

struct SynthVoice {
    int   kind;                             // SYN_, 0 free
    float t, len;                           // s played, s in all
    float amp;                              // 0..1
    float env, envK;                        // decay envelope and its factor per sample
    float cut, cutK;                        // explosion: filter cut-off above its floor, factor
    float pc, ps;                           // gun: the thump's phasor (cos, sin)
    float lp, lp2;                          // noise filter state
};

struct Synth {
    float      engF, engA, engWantF, engWantA, engPh; // engine drone, following its wants
    int        engRun;                      // 0: engine dead or out of fuel
    float      whF, whA, whWantF, whWantA, whPh;      // the nearest falling bomb's whistle
    int        stallOn;
    float      stallT, stallPh;
    SynthVoice v[SYN_VOICES];
    uint32_t   rng;                         // noise; its own sequence, never the battle's
    int        mute;                        // 1: digital silence
};

//
// audio_synth.cpp (pure arithmetic, no device)
//
void synth_reset(Synth *s);
void synth_engine(Synth *s, float throttle, int running); // the drone's pitch and level
void synth_gun(Synth *s, float amp);        // one gun report
void synth_boom(Synth *s, float size, float dist); // an explosion of boom's size, m away
void synth_whistle(Synth *s, float fallSpeed, float dist); // fallSpeed below 15 m/s: none
void synth_stall(Synth *s, int on);         // the stall horn
void synth_mute(Synth *s, int mute);        // mute cuts every sound at once
void synth_render(Synth *s, int16_t *out, int n); // the next n samples

//
// audio_out.cpp
//
void snd_init(void);                        // campaign start: "sound.cfg", then the device
int  snd_read_setting(const char *path);    // "sound.cfg" into sndOn; 1 when it held a number
void snd_update(double now);                // each frame after drawing, now the wall clock in s:
                                            // world to synth to device, never waiting
void snd_boom(const float at[3], float size); // an explosion to be heard
void snd_shutdown(void);                    // program exit: the device closed

extern void     *sndOut;                    // the open device, or NULL
extern int16_t   sndBuf[2 * SND_BUF_SAMPLES]; // both stream buffers, one after the other
extern SndHdr    sndHdr[2];
extern Synth     g_synth;
extern long      sndStreamed;               // samples handed to the device this run
