// app_replay.cpp -- the battle recorder: every battle the game starts is written to
// "replays/" as it is played (its start, then each frame's dt and input, delta-coded),
// and the world's hash is printed when it ends or is left. The hash of the world and
// the helpers the reader shares are here too. File layout: app_replay.h.
#include "app/app_replay.h"
#include "flight/flight.h"
#include "net/net.h"
#include "ordnance/ordnance.h"
#include "platform/platform.h"
#include "app/app_state.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#define REC_BUF (64 * 1024)                 // bytes gathered before a write

static struct {
    int         on;                         // the live game records its battles
    int         battle;                     // a battle is running (its hash is printed at the end)
    int         fd;                         // the file, -1 when not written (any more)
    int         frameTaken;                 // this frame was recorded
    char        path[192];
    uint8_t     buf[REC_BUF];
    int         n;
    long        bytes;
    uint32_t    sum;
    FrameInput  prev;
    uint32_t    dtBits;
    uint32_t    frames, run;
    float       seconds;
    MessageLog  log;                        // the log as the last recorded frame left it
    ReplayStart st;
    ReplayLevels lv;
    ReplayFleet fleet;
} rec = { 0, 0, -1 };

static uint64_t fnv64(uint64_t h, const void *p, size_t n)
{
    const uint8_t *b = (const uint8_t *)p;
    for (size_t i = 0; i < n; i++) { h ^= b[i]; h *= 1099511628211ull; }
    return h;
}

// Every record a battle changes and the counters, in one number (the battle runner's
// summary, the recordings' checks and the line the game prints at a battle's end).
unsigned long long world_hash(void)
{
    uint64_t h = 1469598103934665603ull;
    h = fnv64(h, &me, sizeof me);
    h = fnv64(h, wing, sizeof wing);
    h = fnv64(h, en, sizeof en);
    h = fnv64(h, afs, sizeof afs);
    h = fnv64(h, hqs, sizeof hqs);
    h = fnv64(h, raids, sizeof raids);
    h = fnv64(h, reserve, sizeof reserve);
    h = fnv64(h, strength, sizeof strength);
    h = fnv64(h, bombs, sizeof bombs);
    h = fnv64(h, fires, sizeof fires);
    h = fnv64(h, bullets, sizeof bullets);
    h = fnv64(h, parts, sizeof parts);
    h = fnv64(h, debris, sizeof debris);
    h = fnv64(h, rkts, sizeof rkts);
    h = fnv64(h, aabs, sizeof aabs);
    h = fnv64(h, ships, sizeof ships);
    h = fnv64(h, &g_log, sizeof g_log);
    int counters[] = { score, kills, deaths, killsInLevel, gameState, campaignWon };
    return fnv64(h, counters, sizeof counters);
}

// the measurement globals and their places in ReplayFleet
static const struct { void *g; size_t off, size; } FLEET[] = {
    { gHL,     offsetof(ReplayFleet, hl),      sizeof gHL },
    { gHB,     offsetof(ReplayFleet, hb),      sizeof gHB },
    { gTop,    offsetof(ReplayFleet, top),     sizeof gTop },
    { gKeel,   offsetof(ReplayFleet, keel),    sizeof gKeel },
    { gScale,  offsetof(ReplayFleet, scale),   sizeof gScale },
    { gYoff,   offsetof(ReplayFleet, yoff),    sizeof gYoff },
    { gYaw,    offsetof(ReplayFleet, yaw),     sizeof gYaw },
    { gRot,    offsetof(ReplayFleet, rot),     sizeof gRot },
    { g5M,     offsetof(ReplayFleet, m),       sizeof g5M },
    { carHL,   offsetof(ReplayFleet, carHL),   sizeof carHL },
    { carHB,   offsetof(ReplayFleet, carHB),   sizeof carHB },
    { carDeck, offsetof(ReplayFleet, carDeck), sizeof carDeck },
    { carKeel, offsetof(ReplayFleet, carKeel), sizeof carKeel },
    { &shipRegN, offsetof(ReplayFleet, shipRegN), sizeof shipRegN },
    { &gDone,  offsetof(ReplayFleet, measured), sizeof gDone },
};
static_assert(sizeof FLEET / sizeof FLEET[0] == 15, "every field of ReplayFleet");

void replay_fleet_take(ReplayFleet *f)
{
    memset(f, 0, sizeof *f);
    for (const auto &e : FLEET) memcpy((char *)f + e.off, e.g, e.size);
}

void replay_fleet_put(const ReplayFleet *f)
{
    for (const auto &e : FLEET) memcpy(e.g, (const char *)f + e.off, e.size);
}

void replay_record_enable(int on) { rec.on = on; }
const char *replay_record_path(void) { return rec.path; }

static void rec_flush(void)
{
    if (rec.fd < 0 || rec.n == 0) return;
    if (!sys_stream_write(rec.fd, rec.buf, (size_t)rec.n)) {
        printf("[replay] writing %s failed; the rest of this battle is not recorded\n", rec.path);
        sys_stream_close(rec.fd);
        rec.fd = -1;
    }
    rec.n = 0;
}

static void put(const void *p, size_t n)
{
    if (rec.fd < 0) return;
    rec.sum = replay_fnv(rec.sum, p, n);
    rec.bytes += (long)n;
    const uint8_t *b = (const uint8_t *)p;
    while (n > 0) {
        size_t k = REC_BUF - (size_t)rec.n;
        if (k > n) k = n;
        memcpy(rec.buf + rec.n, b, k);
        rec.n += (int)k;
        b += k;
        n -= k;
        if (rec.n == REC_BUF) rec_flush();
    }
}

static void put_u8(unsigned v) { uint8_t b = (uint8_t)v; put(&b, 1); }
static void put_u16(unsigned v) { uint8_t b[2] = { (uint8_t)v, (uint8_t)(v >> 8) }; put(b, 2); }
static void put_u32(uint32_t v)
{
    uint8_t b[4];
    for (int i = 0; i < 4; i++) b[i] = (uint8_t)(v >> (8 * i));
    put(b, 4);
}
static void put_u64(uint64_t v) { put_u32((uint32_t)v); put_u32((uint32_t)(v >> 32)); }
static void put_varint(uint32_t v)
{
    while (v >= 0x80) { put_u8((v & 0x7F) | 0x80); v >>= 7; }
    put_u8(v);
}

// A mouse movement: whole pixels as a zigzag varint with a clear low bit, anything else
// as 1 then the double's eight bytes.
static void put_mouse(double v)
{
    if (v == floor(v) && fabs(v) < 268435456.0) {  // 2^28: the varint stays in 32 bits
        int32_t i = (int32_t)v;
        uint32_t z = ((uint32_t)i << 1) ^ (uint32_t)(i >> 31);
        put_varint(z << 1);
        return;
    }
    uint64_t bits;
    memcpy(&bits, &v, sizeof bits);
    put_u8(1);
    put_u64(bits);
}

static void put_block(unsigned id, const void *p, uint32_t n)
{
    put_u16(id);
    put_u32(n);
    put(p, n);
}

static void flush_run(void)
{
    if (rec.run == 0) return;
    if (rec.run == 1) put_u8(0);
    else { put_u8(RF_RUN); put_varint(rec.run); }
    rec.run = 0;
}

// Before start_campaign builds anything: a live battle draws its seed from the running
// sequence and starts it afresh; a recording being played seeds as it was recorded.
void replay_battle_begin(void)
{
    if (replay_playing()) {
        rnd_seed(replay_header()->seed);
        return;
    }
    if (!rec.on) return;
    replay_record_end();
    unsigned seed = (((unsigned)rnd15() << 15) | (unsigned)rnd15()) + 1u;
    ReplayStart *s = &rec.st;
    memset(s, 0, sizeof *s);
    s->side = playerSide;
    s->spec = playerSpec;
    s->sensIdx = sensIdx;
    s->aabFuse = aabFuseSel;
    s->seed = seed;
    s->mouseSens = mouseSens;
    s->fovBase = fovBase;
    s->gtime = gtime;
    s->statT = statT;
    s->resT = resT;
    s->gearShiftT = gearShiftT;
    s->refillMsgT = refillMsgT;
    s->score = score;
    s->kills = kills;
    s->deaths = deaths;
    s->length = campaignLength;
    s->quality = gfxQuality;
    s->lan = net_on;                        // the other copy's datagrams are not recorded
    memset(&rec.lv, 0, sizeof rec.lv);
    memcpy(rec.lv.lv, lvls, sizeof rec.lv.lv);
    memcpy(rec.lv.order, lvl_order, sizeof rec.lv.order);
    replay_fleet_take(&rec.fleet);
    rnd_seed(seed);
    rec.battle = 1;
}

// After the start: "replays/<date>_<time>_campaign-NN.krec" made, the header written.
void replay_battle_started(void)
{
    if (!rec.battle || rec.fd >= 0) return;
    rec.st.campaign = currentLevel;
    rec.st.sound = sndOn;                   // the start read "sound.cfg"
    rec.st.startHash = world_hash();
    rec.frames = rec.run = 0;
    rec.seconds = 0;
    rec.dtBits = 0;
    rec.n = 0;
    rec.bytes = 0;
    rec.sum = 2166136261u;
    memset(&rec.prev, 0, sizeof rec.prev);
    memcpy(&rec.log, &g_log, sizeof rec.log);
    rec.path[0] = 0;
    if (!sys_make_dir("replays")) {
        printf("[replay] no folder \"replays\" can be made here; battles are not recorded\n");
        return;
    }
    int t[6];
    sys_local_time(t);
    for (int k = 1; k < 100 && rec.fd < 0; k++) {
        char tag[8] = "";
        if (k > 1) snprintf(tag, sizeof tag, "-%d", k);
        snprintf(rec.path, sizeof rec.path, "replays/%04d-%02d-%02d_%02d%02d%02d_campaign-%02d%s.krec",
                 t[0], t[1], t[2], t[3], t[4], t[5], currentLevel, tag);
        rec.fd = sys_stream_create(rec.path);
    }
    if (rec.fd < 0) {
        printf("[replay] %s cannot be made; this battle is not recorded\n", rec.path);
        rec.path[0] = 0;
        return;
    }
    char ver[REPLAY_VERSION_BYTES];
    replay_version(ver);
    put(REPLAY_MAGIC, sizeof REPLAY_MAGIC);
    put_u16(REPLAY_FORMAT);
    put(ver, sizeof ver);
    put_u16(RB_COUNT);
    put_block(RB_START, &rec.st, sizeof rec.st);
    put_block(RB_LEVELS, &rec.lv, sizeof rec.lv);
    put_block(RB_FLEET, &rec.fleet, sizeof rec.fleet);
    printf("[replay] recording to %s\n", rec.path);
    fflush(stdout);
}

// Before frame_update, in the states where the battle moves (playing, shot down): the
// frame's dt and input as they reach the simulation. A paused frame moves nothing.
void replay_record_frame(float dt)
{
    rec.frameTaken = 0;
    if (!rec.battle || (gameState != GS_PLAYING && gameState != GS_SHOT_DOWN)) return;
    rec.frameTaken = 1;
    rec.frames++;
    rec.seconds += dt;
    if (memcmp(&rec.log, &g_log, sizeof g_log)) {  // said while paused (the save message)
        flush_run();
        put_u8(RI_LOG);
        put(&g_log, sizeof g_log);
    }
    FrameInput in;
    input_capture(&in);
    uint32_t bits;
    memcpy(&bits, &dt, sizeof bits);
    const uint8_t *a = (const uint8_t *)&rec.prev, *b = (const uint8_t *)&in;
    int changed = 0;
    for (size_t i = 0; i < sizeof in; i++) changed += a[i] != b[i];
    int flags = (bits != rec.dtBits ? RF_DT : 0) | (mouseX != 0 ? RF_MX : 0)
              | (mouseY != 0 ? RF_MY : 0) | (changed ? RF_IN : 0);
    if (!flags) {
        rec.run++;
        return;
    }
    flush_run();
    put_u8((unsigned)flags);
    if (flags & RF_DT) {
        int32_t d = (int32_t)(bits - rec.dtBits);
        put_varint(((uint32_t)d << 1) ^ (uint32_t)(d >> 31));
    }
    if (flags & RF_MX) put_mouse(mouseX);
    if (flags & RF_MY) put_mouse(mouseY);
    if (flags & RF_IN) {
        put_varint((uint32_t)changed);
        size_t last = 0;
        for (size_t i = 0; i < sizeof in; i++) {
            if (a[i] == b[i]) continue;
            put_varint((uint32_t)(i - last));
            put_u8(b[i]);
            last = i;
        }
    }
    rec.dtBits = bits;
    rec.prev = in;
}

// After frame_update: the world's hash every REPLAY_CHECK_EVERY frames; the end once
// the campaign is over.
void replay_record_after(void)
{
    if (!rec.frameTaken) return;
    rec.frameTaken = 0;
    memcpy(&rec.log, &g_log, sizeof rec.log);
    if (rec.frames % REPLAY_CHECK_EVERY == 0) {
        flush_run();
        put_u8(RI_CHECK);
        put_u64(world_hash());
    }
    if (gameState == GS_OVER) replay_record_end();
}

void replay_record_end(void)
{
    if (!rec.battle) return;
    rec.battle = 0;
    // the world as the last frame left it: a line said since (the pause menu's save
    // before it quits) is no part of the battle
    MessageLog now;
    memcpy(&now, &g_log, sizeof now);
    memcpy(&g_log, &rec.log, sizeof g_log);
    uint64_t h = world_hash();
    memcpy(&g_log, &now, sizeof g_log);
    printf("[replay] battle over after %u frames (%.1f s), hash %016llx\n", rec.frames,
           rec.seconds, (unsigned long long)h);
    if (rec.fd >= 0) {
        flush_run();
        put_u8(RI_END);
        put_u32(rec.frames);
        put_u64(h);
        put_u32(rec.sum);
        put(REPLAY_TAIL, sizeof REPLAY_TAIL);
        rec_flush();
        if (rec.fd >= 0 && !sys_stream_close(rec.fd))
            printf("[replay] writing %s failed\n", rec.path);
        else if (rec.fd >= 0)
            printf("[replay] recorded to %s (%ld bytes)\n", rec.path, rec.bytes);
        rec.fd = -1;
    }
    fflush(stdout);
}
