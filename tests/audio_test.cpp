// audio_test.cpp -- the sound setting, the device's start-up lines and headers, the
// stream it is fed, and the synthesiser rendered offline to WAV files that sox measures.
#include <gtest/gtest.h>
#include "audio/audio.h"
#include "campaign/campaign.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include <dirent.h>
#include <sys/stat.h>

// Checks game sound on two levels: the device path against ALSA configurations written for each
// test, and the synthesiser rendered straight into memory. Device tests point HOME at a prepared
// folder, call snd_init, and then look at its output, the shared sound globals or the raw file the
// stream lands in. Synthesiser tests reset a Synth, start a sound, render it and measure the
// samples, partly here and partly by saving a WAV and parsing sox's report. Order matters in both:
// the configuration must exist before snd_init, and a voice must be started before the render that
// measures it.
static std::string out_dir(void)
{
    const char *o = getenv("KORVA_OUT");
    std::string d = std::string(o ? o : "/tmp") + "/audio";
    mkdir(o ? o : "/tmp", 0755);
    mkdir(d.c_str(), 0755);
    return d;
}

// a home folder whose ALSA configuration makes "default" what the test wants
static std::string alsa_home(const char *name, const char *conf)
{
    std::string h = out_dir() + "/" + name;
    mkdir(h.c_str(), 0755);
    FILE *f = fopen((h + "/.asoundrc").c_str(), "w");
    fputs(conf, f);
    fclose(f);
    // HOME stays changed for the rest of the process, so a later snd_init sees this folder too
    // until another test calls alsa_home again.
    setenv("HOME", h.c_str(), 1);
    return h;
}

// Writes a 16-bit mono PCM WAV with a 44-byte header. The fields go out in the machine's own byte
// order, which matches the format on a little-endian host. The ASSERT leaves this function alone;
// the calling test runs on.
static void write_wav(const std::string &path, const std::vector<int16_t> &s)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    // The RIFF size counts everything after its own first 8 bytes: 36 header bytes plus the
    // samples. For 1.5 s, 33075 samples give data = 66150 and riff = 66186.
    uint32_t data = (uint32_t)(s.size() * 2), riff = 36 + data, fmtLen = 16, rate = SND_RATE,
             byteRate = SND_RATE * 2;
    uint16_t pcm = 1, ch = 1, align = 2, bits = 16;
    fwrite("RIFF", 1, 4, f); fwrite(&riff, 4, 1, f); fwrite("WAVEfmt ", 1, 8, f);
    fwrite(&fmtLen, 4, 1, f); fwrite(&pcm, 2, 1, f); fwrite(&ch, 2, 1, f);
    fwrite(&rate, 4, 1, f); fwrite(&byteRate, 4, 1, f); fwrite(&align, 2, 1, f);
    fwrite(&bits, 2, 1, f); fwrite("data", 1, 4, f); fwrite(&data, 4, 1, f);
    fwrite(s.data(), 2, s.size(), f);
    fclose(f);
}

// what sox says of a sound file (sox's "stat" effect: length, RMS, peak, frequency)
struct SoxStat { double length, rms, peak, freq; };

static SoxStat sox_stat(const std::string &args)
{
    // -1 marks a value sox did not report, which keeps it distinct from a measured 0 such as the
    // peak of silence.
    SoxStat st = {-1, -1, -1, -1};
    // sox prints the stat report on stderr, so it is redirected into the pipe. The -n stands in
    // for an output file.
    std::string cmd = "sox " + args + " -n stat 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return st;
    char line[256];
    while (fgets(line, sizeof line, p)) {
        double v;
        // A space in a sscanf format matches any run of blanks, so sox's column padding does not
        // matter.
        if (sscanf(line, "Length (seconds): %lf", &v) == 1) st.length = v;
        if (sscanf(line, "RMS amplitude: %lf", &v) == 1) st.rms = v;
        if (sscanf(line, "Maximum amplitude: %lf", &v) == 1) st.peak = v;
        if (sscanf(line, "Rough frequency: %lf", &v) == 1) st.freq = v;
    }
    pclose(p);
    return st;
}

// Renders on from the synth's present state, so whatever was rendered before sets where this sound
// begins. A second call with the same name overwrites the WAV.
static SoxStat render_to_wav(Synth *s, const char *name, double seconds, std::vector<int16_t> *keep = NULL)
{
    std::vector<int16_t> buf((size_t)(seconds * SND_RATE));
    synth_render(s, buf.data(), (int)buf.size());
    std::string path = out_dir() + "/" + name + ".wav";
    write_wav(path, buf);
    if (keep) *keep = buf;
    return sox_stat(path);
}

// seconds from the start to the last sample above a small level
static double audible_length(const std::vector<int16_t> &s)
{
    // The decrement sits in the condition because size_t cannot go below zero; an empty buffer
    // skips the loop and gives 0.
    for (size_t i = s.size(); i-- > 0;)
        if (abs(s[i]) > 300) return (double)(i + 1) / SND_RATE;
    return 0.0;
}

// the engine's fundamental by autocorrelation over 25..200 Hz: the shortest lag that
// correlates nearly as well as the best (longer ones are the same period twice over)
static double fundamental(const std::vector<int16_t> &s)
{
    // Measures half a second from the middle of the buffer, after the start-up glide. The highest
    // index read is near from + n + hi, so the buffer needs about 1.1 s of sound; the 1.5 s
    // renders leave room.
    size_t from = s.size() / 2, n = SND_RATE / 2;
    int lo = SND_RATE / 200, hi = SND_RATE / 25;
    // At 22050 Hz the lags run from 110 to 882. One more, 883, is computed so that the peak test
    // at 882 has a right-hand neighbour.
    std::vector<double> acc(hi + 2, 0.0);
    double best = 0;
    for (int lag = lo; lag <= hi + 1; lag++) {
        for (size_t i = from; i < from + n; i++) acc[lag] += (double)s[i] * s[i + lag];
        if (lag <= hi && acc[lag] > best) best = acc[lag];
    }
    // A 50 Hz tone repeats every 441 samples and correlates at 882 as well. Taking the first local
    // peak within 90% of the best returns 441, hence 50 Hz and not 25.
    for (int lag = lo + 1; lag <= hi; lag++)
        if (acc[lag] >= 0.9 * best && acc[lag] >= acc[lag - 1] && acc[lag] >= acc[lag + 1])
            return (double)SND_RATE / lag;
    return 0.0;
}

TEST(Audio, SoundCfgSetsTheSwitch)
{
    // Any nonzero number switches sound on as exactly 1, so "5" and "-1" both read back as 1. Text
    // without a number returns 0 and leaves the switch alone, which is why the empty file is tried
    // from both states.
    struct { const char *text; int before, after, read; } cases[] = {
        {"0",  1, 0, 1},
        {"5",  0, 1, 1},
        {"",   1, 1, 0},                    // empty: left as it was
        {"",   0, 0, 0},
        {"-1", 0, 1, 1},
        {"x",  1, 1, 0},
    };
    std::string path = out_dir() + "/sound_cfg_case.cfg";
    for (auto &c : cases) {
        FILE *f = fopen(path.c_str(), "wb");
        fputs(c.text, f);
        fclose(f);
        sndOn = c.before;
        EXPECT_EQ(snd_read_setting(path.c_str()), c.read) << "'" << c.text << "'";
        EXPECT_EQ(sndOn, c.after) << "'" << c.text << "'";
    }
    remove(path.c_str());
    sndOn = 0;
    EXPECT_EQ(snd_read_setting((out_dir() + "/no_such_sound.cfg").c_str()), 0);
    EXPECT_EQ(sndOn, 0);
}

TEST(Audio, NoDeviceSaysSoundOffAndPlaysOn)
{
    // Points "default" at a card number that no ordinary machine has, so the open fails whatever
    // sound hardware is present.
    alsa_home("nodevice", "pcm.!default { type hw card 63 }\n");
    testing::internal::CaptureStdout();
    snd_init();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[snd] waveOut open failed, sound off"), std::string::npos) << out;
    EXPECT_EQ(sndOut, nullptr);
    gameState = GS_PLAYING;
    me.alive = 1;
    snd_update(1.0);                        // plays on without a device
    float at[3] = {0, 0, 0};
    snd_boom(at, 5);
    EXPECT_EQ(sndStreamed, 0);
}

// a file sink behind ALSA's null device: what the game streams lands in a raw file
static const char *FILE_SINK = "pcm.!default { type file slave.pcm \"null\" file \"%s\" format \"raw\" }\n";

TEST(Audio, OpenDeviceHasBothBuffersPreparedAndFree)
{
    std::string raw = out_dir() + "/headers.raw";
    char conf[512];
    snprintf(conf, sizeof conf, FILE_SINK, raw.c_str());
    alsa_home("headers", conf);
    testing::internal::CaptureStdout();
    snd_init();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(sndOut, nullptr) << out;
    EXPECT_NE(out.find("[snd] procedural audio online (22050Hz)\n"), std::string::npos) << out;
    for (int i = 0; i < 2; i++) {
        // The two headers must share sndBuf without overlapping, each starting SND_BUF_SAMPLES
        // after the one before. DONE is set from the start because a buffer not yet queued counts
        // as free to fill.
        EXPECT_EQ(sndHdr[i].data, sndBuf + i * SND_BUF_SAMPLES);
        EXPECT_EQ(sndHdr[i].bytes, 8192);
        EXPECT_EQ(sndHdr[i].flags, SND_HDR_PREPARED | SND_HDR_DONE);
    }
}

static int open_fds(void)
{
    // The count includes "." and ".." and the descriptor opendir itself holds. That surplus is the
    // same in each call, so comparing two counts is sound.
    int n = 0;
    DIR *d = opendir("/proc/self/fd");
    while (d && readdir(d)) n++;
    if (d) closedir(d);
    return n;
}

TEST(Audio, EachCampaignStartReplacesTheDevice)
{
    std::string raw = out_dir() + "/reopen.raw";
    char conf[512];
    snprintf(conf, sizeof conf, FILE_SINK, raw.c_str());
    alsa_home("reopen", conf);
    testing::internal::CaptureStdout();
    snd_init();
    snd_init();                             // the system may keep a file open after the first
    int before = open_fds();
    // Twenty restarts make even one descriptor left behind per start stand out clearly against the
    // baseline.
    for (int i = 0; i < 20; i++) snd_init();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(sndOut, nullptr);
    EXPECT_LE(open_fds(), before);           // no device left open behind the new one
}

TEST(Audio, StreamKeepsPaceWithTheClockAndNeverRunsAhead)
{
    std::string raw = out_dir() + "/minute.raw";
    remove(raw.c_str());
    char conf[512];
    snprintf(conf, sizeof conf, FILE_SINK, raw.c_str());
    alsa_home("minute", conf);
    testing::internal::CaptureStdout();
    snd_init();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(sndOut, nullptr);
    sndOn = 1;
    gameState = GS_PLAYING;
    me.alive = 1; me.fuel = 100; me.throttle = 0.8f; me.speed = 120; meOnGround = 0;
    me.partState[PART_ENGINE] = 0;
    me.ammo = 300;
    // a minute of frames; the guns fire for a second in the middle
    for (int f = 0; f <= 60 * 60; f++) {
        if (f >= 1800 && f < 1860) me.ammo -= 1;
        snd_update(100.0 + f / 60.0);       // the wall clock of a 60 Hz game
    }
    snd_shutdown();                         // the sink writes out what it holds
    // The raw file has no header, so sox must be told the rate, sample format and channel count.
    SoxStat st = sox_stat("-t raw -r 22050 -e signed -b 16 -c 1 " + raw);
    // one minute, plus the 80 ms primed at the start
    EXPECT_NEAR(st.length, 60.0 + SND_AHEAD / (double)SND_RATE, 0.1);
    EXPECT_GT(st.rms, 0.02);                // the engine was heard throughout
    EXPECT_NEAR((double)sndStreamed / SND_RATE, st.length, 0.2);
}

TEST(Audio, EngineToneRisesWithThrottleAndDiesWithTheEngine)
{
    double last = 0;
    for (float thr : {0.0f, 0.3f, 0.6f, 1.0f}) {
        Synth s;
        synth_reset(&s);
        synth_engine(&s, thr, 1);
        std::vector<int16_t> buf;
        char name[32];
        snprintf(name, sizeof name, "engine_%02d", (int)(thr * 10));
        SoxStat st = render_to_wav(&s, name, 1.5, &buf);
        double f0 = fundamental(buf);
        // The pitch should be linear in throttle, idle plus span times thr, within 6% of the
        // measured value.
        EXPECT_NEAR(f0, SYN_ENGINE_IDLE_HZ + SYN_ENGINE_SPAN_HZ * thr, 0.06 * f0) << thr;
        EXPECT_GT(f0, last) << thr;
        EXPECT_GT(st.rms, 0.03) << thr;
        EXPECT_LT(st.peak, 0.9) << thr;
        last = f0;
    }
    Synth s;
    synth_reset(&s);
    synth_engine(&s, 1.0f, 1);
    // A second at full throttle is rendered and thrown away, so the engine is running at level
    // when it is cut and the next buffer starts at that moment.
    std::vector<int16_t> warm(SND_RATE);
    synth_render(&s, warm.data(), SND_RATE);
    synth_engine(&s, 1.0f, 0);              // the engine is shot out
    std::vector<int16_t> buf;
    SoxStat st = render_to_wav(&s, "engine_dead", 2.0, &buf);
    EXPECT_LT(audible_length(buf), 0.8);    // fades within the glide, then nothing
    EXPECT_LT(st.rms, 0.02);
}

TEST(Audio, OneShotSoundsHaveTheirLengthAndLevel)
{
    // Levels are fractions of full scale. Stall and whistle sound until stopped, so their 2.0 is
    // the length of the render: they must still be audible at its end. The gun and the booms have
    // to die away inside it.
    struct Case {
        const char *name;
        void (*start)(Synth *);
        double len, lenTol, rmsMin, peakMin, peakMax;
    } cases[] = {
        {"gun",       [](Synth *s) { synth_gun(s, 0.4f); },        SYN_GUN_LEN, 0.04, 0.005, 0.15, 0.6},
        {"boom_big",  [](Synth *s) { synth_boom(s, 8.0f, 50.0f); }, 1.8,         0.6,  0.02,  0.3,  1.0},
        {"boom_small",[](Synth *s) { synth_boom(s, 1.0f, 50.0f); }, 0.75,        0.4,  0.003, 0.05, 0.6},
        {"stall",     [](Synth *s) { synth_stall(s, 1); },          2.0,         0.02, 0.05,  0.12, 0.2},
        {"whistle",   [](Synth *s) { synth_whistle(s, 60.0f, 50.0f); }, 2.0,     0.02, 0.1,   0.15, 0.3},
    };
    for (auto &c : cases) {
        Synth s;
        synth_reset(&s);
        c.start(&s);
        std::vector<int16_t> buf;
        SoxStat st = render_to_wav(&s, c.name, 2.0, &buf);
        EXPECT_NEAR(audible_length(buf), c.len, c.lenTol) << c.name;
        EXPECT_GT(st.rms, c.rmsMin) << c.name;
        EXPECT_GE(st.peak, c.peakMin) << c.name;
        EXPECT_LE(st.peak, c.peakMax) << c.name;
    }
}

TEST(Audio, ExplosionsFadeWithDistanceAndWhistlesFallInPitch)
{
    // Starts above any possible level, so the first distance passes and each later one must be
    // quieter than the one before.
    double last = 1e9;
    for (float d : {20.0f, 300.0f, 1500.0f}) {
        Synth s;
        synth_reset(&s);
        synth_boom(&s, 6.0f, d);
        SoxStat st = render_to_wav(&s, "boom_distance", 2.0);
        EXPECT_LT(st.rms, last) << d;
        last = st.rms;
    }
    Synth far;
    synth_reset(&far);
    synth_boom(&far, 6.0f, 20000.0f);       // beyond hearing: no voice taken
    for (auto &v : far.v) EXPECT_EQ(v.kind, 0);

    double lastF = 1e9;
    for (float v : {20.0f, 60.0f, 110.0f}) {
        Synth s;
        synth_reset(&s);
        synth_whistle(&s, v, 30.0f);
        SoxStat st = render_to_wav(&s, "whistle_speed", 1.0);
        // Compares sox's rough frequency, which is enough here because the order of the pitches
        // matters, not their exact values.
        EXPECT_LT(st.freq, lastF) << v;
        lastF = st.freq;
    }
}

TEST(Audio, MuteGivesDigitalSilenceAndNothingResumes)
{
    Synth s;
    synth_reset(&s);
    synth_engine(&s, 1.0f, 1);
    synth_boom(&s, 8.0f, 10.0f);
    synth_stall(&s, 1);
    // A tenth of a second gets engine, explosion and stall warning all sounding before the mute,
    // so the silence is not just that of voices yet to start.
    std::vector<int16_t> warm(SND_RATE / 10);
    synth_render(&s, warm.data(), (int)warm.size());
    synth_mute(&s, 1);
    std::vector<int16_t> buf;
    SoxStat st = render_to_wav(&s, "muted", 1.0, &buf);
    // ASSERT stops at the first nonzero sample instead of reporting up to 22050 failures.
    for (int16_t v : buf) ASSERT_EQ(v, 0);
    EXPECT_EQ(st.peak, 0.0);
    synth_mute(&s, 0);                      // back on: the explosion is not replayed
    std::vector<int16_t> after(SND_RATE / 2);
    synth_render(&s, after.data(), (int)after.size());
    // Less than 10 ms, about 220 samples, may be audible after unmuting. The engine and stall
    // warning must therefore stay quiet as well until they are started again.
    EXPECT_LT(audible_length(after), 0.01);
}
