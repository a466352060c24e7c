// app_replay_play.cpp -- a battle recording played back: the file read and checked
// whole (app_replay_read.cpp) before anything plays, then its battle started as
// recorded and fed frame by frame with the recorded dt and input, the world compared
// with the recorded hashes on the way. The window (korva --replay) and the battle
// runner both play through it.
#include "app/app_replay.h"
#include "flight/flight.h"
#include "platform/platform.h"
#include "app/app_state.h"
#include <math.h>
#include <stdio.h>
#include <string.h>

static uint8_t gFile[REPLAY_MAX_BYTES];

static struct {
    int          loaded, playing;
    size_t       size;                      // file length
    ReplayLoaded f;                         // what the check found in it
    Rd           r;
    Decoded      d;
    uint32_t     done;
    char         path[200];                 // the file, for the lines that name it
} play;

static int fail(char *why, int n, const char *path, const char *text)
{
    snprintf(why, n, "replay %s: %s", path, text);
    return 0;
}

int replay_load(const char *path, char *why, int n)
{
    replay_stop();
    play.loaded = 0;
    snprintf(play.path, sizeof play.path, "%s", path);
    long got = sys_read_file(path, gFile, REPLAY_MAX_BYTES);
    if (got == -2) return fail(why, n, path, "larger than a recording can be (48 MB)");
    if (got < 0) return fail(why, n, path, "cannot be read (missing, or not a regular file)");
    if (!replay_check(gFile, (size_t)got, path, &play.f, why, n)) return 0;
    play.size = (size_t)got;
    play.loaded = 1;
    return 1;
}

// The recorded battle started as the menu started it, from the recorded settings.
int replay_start(char *why, int n)
{
    if (!play.loaded) return fail(why, n, play.path, "nothing loaded");
    const ReplayStart *s = &play.f.st;
    playerSide = s->side;
    playerSpec = s->spec;
    sensIdx = s->sensIdx;
    mouseSens = s->mouseSens;
    fovBase = s->fovBase;
    aabFuseSel = s->aabFuse;
    gtime = s->gtime;
    statT = s->statT;
    resT = s->resT;
    gearShiftT = s->gearShiftT;
    refillMsgT = s->refillMsgT;
    score = s->score;
    kills = s->kills;
    deaths = s->deaths;
    campaignLength = s->length;
    gfxQuality = s->quality;
    memcpy(lvls, play.f.lv.lv, sizeof play.f.lv.lv);
    memcpy(lvl_order, play.f.lv.order, sizeof play.f.lv.order);
    replay_fleet_put(&play.f.fleet);
    play.playing = settingsFrozen = 1;
    play.done = 0;
    memset(&play.d, 0, sizeof play.d);
    play.r.p = gFile;
    play.r.n = play.size - 8;
    play.r.at = play.f.items;
    play.r.bad = 0;
    if (start_campaign(s->campaign - 1) != 1) {
        play.playing = settingsFrozen = 0;
        return fail(why, n, play.path, "its campaign cannot start here");
    }
    replay_fleet_put(&play.f.fleet);          // the start may have loaded other models
    sndOn = s->sound;                       // and read another "sound.cfg"
    if (world_hash() != s->startHash) {
        play.playing = settingsFrozen = 0;
        return fail(why, n, play.path, "its battle does not start as it was recorded (another build or other files)");
    }
    return 1;
}

int replay_next(float *dt)
{
    if (!play.playing || play.done >= play.f.frames) return 0;
    if (gameState == GS_PAUSED) gameState = GS_PLAYING;  // the player went on from the pause menu
    for (;;) {
        uint64_t h;
        MessageLog log;
        int it = replay_next_item(&play.r, &play.d, &h, &log);
        if (it == IT_LOG) { memcpy(&g_log, &log, sizeof g_log); continue; }
        if (it != IT_FRAME) { play.done = play.f.frames; return 0; }  // checked at load: not reached
        break;
    }
    input_apply(&play.d.in);
    mouseX = play.d.mx;
    mouseY = play.d.my;
    memcpy(dt, &play.d.dtBits, sizeof *dt);
    play.done++;
    return 1;
}

int replay_after(char *why, int n)
{
    if (!play.playing || play.d.run > 0) return 1;
    Rd peek = play.r;                       // a check or the end may come next
    Decoded d = play.d;
    MessageLog log;
    uint64_t want;
    int it = replay_next_item(&peek, &d, &want, &log);
    if (it == IT_END && play.done == play.f.frames) want = play.f.endHash;
    else if (it != IT_CHECK) return 1;
    if (it == IT_CHECK) play.r = peek;
    if (world_hash() == want) return 1;
    snprintf(why, n, "the battle left its recording by frame %u (hash %016llx, recorded %016llx)",
             play.done, world_hash(), (unsigned long long)want);
    return 0;
}

int replay_playing(void) { return play.playing; }
const ReplayStart *replay_header(void) { return &play.f.st; }
unsigned replay_frames(void) { return play.f.frames; }
unsigned replay_frame_at(void) { return play.done; }
unsigned long long replay_end_hash(void) { return play.f.endHash; }
void replay_stop(void) { play.playing = settingsFrozen = 0; }
