// app_replay_read.cpp -- a battle recording checked whole before anything of it plays:
// its version, its end, its checksum, then every item decoded and bounded (dt within
// the frame loop's range, mouse movements finite, input records sound, the pad's
// included, the frame count within a day's). Bytes in, records out: the fuzz target
// drives it alone.
#include "app/app_replay.h"
#include "platform/platform.h"
#include "korva_rev.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

// Decodes recording bytes through a cursor whose bad flag stays set once raised, so a group of
// reads can be tested once at its end. replay_check works inwards: magic and version, tail,
// checksum, start blocks, then the items up to the end record. It walks the items with
// replay_next_item, which playback calls again from the offset noted here, so both decode the same
// frames. A frame is a change to the Decoded before it, so items must be read in order, starting
// from a zeroed Decoded.
uint32_t replay_fnv(uint32_t h, const void *p, size_t n)
{
    const uint8_t *b = (const uint8_t *)p;
    for (size_t i = 0; i < n; i++) { h ^= b[i]; h *= 16777619u; }
    return h;
}

// replay_check compares this text whole, so a recording passes only where both sys_name and
// KORVA_BUILD_REV match. Longer text is cut to 47 characters and its NUL.
void replay_version(char out[REPLAY_VERSION_BYTES])
{
    memset(out, 0, REPLAY_VERSION_BYTES);
    snprintf(out, REPLAY_VERSION_BYTES, "korva %s %s", sys_name(), KORVA_BUILD_REV);
}

static unsigned rd_u8(Rd *r)
{
    if (r->at >= r->n) { r->bad = 1; return 0; }
    return r->p[r->at++];
}
static void rd_bytes(Rd *r, void *out, size_t k)
{
    // A short read zeroes the output and moves to the end, so callers never see uninitialised
    // bytes and later reads fail too.
    if (r->n - r->at < k || r->at > r->n) { r->bad = 1; memset(out, 0, k); r->at = r->n; return; }
    memcpy(out, r->p + r->at, k);
    r->at += k;
}
// The low byte is read in its own statement because the operands of | have no fixed order of
// evaluation.
static unsigned rd_u16(Rd *r) { unsigned a = rd_u8(r); return a | (rd_u8(r) << 8); }
static uint32_t rd_u32(Rd *r)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= (uint32_t)rd_u8(r) << (8 * i);
    return v;
}
static uint64_t rd_u64(Rd *r) { uint64_t lo = rd_u32(r); return lo | ((uint64_t)rd_u32(r) << 32); }
// at most five bytes, and nothing beyond 32 bits
static uint32_t rd_varint(Rd *r)
{
    uint32_t v = 0;
    for (int i = 0; i < 5; i++) {
        unsigned b = rd_u8(r);
        // The fifth byte holds only bits 28 to 31, so a value above 0x0F would overflow or ask for
        // a sixth byte. For scale, the bytes AC 02 give 44 + (2 << 7) = 300.
        if (i == 4 && b > 0x0F) { r->bad = 1; return 0; }
        v |= (uint32_t)(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) return v;
    }
    r->bad = 1;
    return 0;
}
// Zigzag keeps small negative numbers short: 0, 1, 2, 3 decode to 0, -1, 1, -2.
static int32_t unzig(uint32_t z) { return (int32_t)(z >> 1) ^ -(int32_t)(z & 1); }

static double rd_mouse(Rd *r)
{
    uint32_t z = rd_varint(r);
    // An even z holds a whole number, zigzagged and then doubled: 6 gives 3, which is -2. The odd
    // value 1 is the escape for a raw double in the next eight bytes; other odd values are
    // malformed.
    if (z == 1) {
        uint64_t bits = rd_u64(r);
        double v;
        memcpy(&v, &bits, sizeof v);
        if (!isfinite(v) || fabs(v) > REPLAY_MOUSE_MAX) r->bad = 1;
        return v;
    }
    if (z & 1) { r->bad = 1; return 0; }
    return (double)unzig(z >> 1);
}

// the pad's record as pad_map makes it: known buttons, sticks -1..1, triggers 0..1
static int pad_sound(const PadFrame *p)
{
    if (p->held >> PAD_BUTTONS || p->hits >> PAD_BUTTONS) return 0;
    for (int a = 0; a < PAD_AXES; a++) {
        float lo = a == PAD_LT || a == PAD_RT ? 0.0f : -1.0f;
        // Written as a negated range so that a NaN, which fails both comparisons, is refused.
        if (!(p->axes[a] >= lo && p->axes[a] <= 1.0f)) return 0;
    }
    return 1;
}

static int input_sound(const FrameInput *f)
{
    for (int k = 0; k < NUM_KEYS; k++)
        if (f->keys[k] > 1 || f->hits[k] > 1) return 0;
    return !f->spare[0] && pad_sound(&f->pad) && f->deployIdx >= 0 && f->deployIdx < MAX_AF
        && (f->mouseFire == 0.0f || f->mouseFire == 1.0f)
        && f->fovBase >= 30.0f && f->fovBase <= 95.0f;
}

static int log_sound(const MessageLog *l)
{
    // Each line needs a NUL within its own MSG_BYTES, or printing it would run into the next one.
    for (int i = 0; i < MSG_LINES; i++)
        if (!memchr(l->msgs[i], 0, MSG_BYTES) || !isfinite(l->msgT[i]) || fabsf(l->msgT[i]) > 100.0f)
            return 0;
    return 1;
}

// The next item: a frame (the decoded input updated), a check or end (hash set), a
// message log (into log), or IT_BAD.
int replay_next_item(Rd *r, Decoded *d, uint64_t *hash, MessageLog *log)
{
    // The rest of a run uses no bytes: dt and input stay as they were and only the mouse movement
    // is zeroed.
    if (d->run > 0) {
        d->run--;
        d->mx = d->my = 0;
        return IT_FRAME;
    }
    unsigned f = rd_u8(r);
    if (r->bad) return IT_BAD;
    if (f == RI_CHECK) { *hash = rd_u64(r); return r->bad ? IT_BAD : IT_CHECK; }
    // The cursor stops just after the marker. replay_check reads the count and hash that follow,
    // while playback uses the end hash kept at load.
    if (f == RI_END) { *hash = 0; return IT_END; }
    if (f == RI_LOG) {
        rd_bytes(r, log, sizeof *log);
        return r->bad || !log_sound(log) ? IT_BAD : IT_LOG;
    }
    if (f == RF_RUN) {
        uint32_t n = rd_varint(r);
        if (r->bad || n < 2 || n > REPLAY_MAX_FRAMES) return IT_BAD;
        // This call already returns the first frame of the run, so a length of 5 leaves 4 for the
        // calls to come.
        d->run = n - 1;
        d->mx = d->my = 0;
        return IT_FRAME;
    }
    if (f & ~(unsigned)(RF_DT | RF_MX | RF_MY | RF_IN)) return IT_BAD;
    if (f & RF_DT) {
        // The difference is added to the float's bit pattern, not its value, so dt is restored
        // exactly. From the zeroed start, the first difference is the whole pattern.
        d->dtBits += (uint32_t)unzig(rd_varint(r));
        float v;
        memcpy(&v, &d->dtBits, sizeof v);
        if (!(v > 0.0f && v <= 0.05f)) return IT_BAD;   // the frame loop never runs others
    }
    d->mx = (f & RF_MX) ? rd_mouse(r) : 0;
    d->my = (f & RF_MY) ? rd_mouse(r) : 0;
    if (f & RF_IN) {
        uint32_t k = rd_varint(r), at = 0;
        if (k == 0 || k > sizeof d->in) return IT_BAD;
        uint8_t *b = (uint8_t *)&d->in;
        for (uint32_t i = 0; i < k && !r->bad; i++) {
            uint32_t gap = rd_varint(r);
            // Gaps count from the last changed byte, so gaps 3 and 2 change bytes 3 and 5. Only
            // the first may be 0, and comparing with the room left keeps the index inside the
            // record without overflow.
            if ((i > 0 && gap == 0) || gap >= sizeof d->in - at) return IT_BAD;
            at += gap;
            b[at] = (uint8_t)rd_u8(r);
        }
        if (!input_sound(&d->in)) return IT_BAD;
    }
    if (d->dtBits == 0) return IT_BAD;      // the first frame sets dt
    // Catches reads that ran short above. By then d may be partly changed, so the caller must stop
    // at IT_BAD.
    return r->bad ? IT_BAD : IT_FRAME;
}

static int refuse(char *why, int n, const char *path, const char *text)
{
    snprintf(why, n, "replay %s: %s", path, text);
    return 0;
}

static int finite_in(float v, float lo, float hi) { return isfinite(v) && v >= lo && v <= hi; }

// The campaign counts from 1 here. Both lan values pass, because replay_check refuses a LAN battle
// later with its own message.
static int start_sound(const ReplayStart *s)
{
    return s->campaign >= 1 && s->campaign <= NUM_CAMPAIGNS && (s->side == ALLIES || s->side == AXIS)
        && s->spec >= 0 && s->spec < NUM_SPECS && s->sensIdx >= 0 && s->sensIdx < 5
        && s->aabFuse >= 0 && s->aabFuse <= 9 && finite_in(s->mouseSens, 1e-6f, 1.0f)
        && finite_in(s->fovBase, 30.0f, 95.0f) && finite_in(s->gtime, 0.0f, 1e9f)
        && finite_in(s->statT, -1.0f, 1.0f) && finite_in(s->resT, -1.0f, 2.0f)
        && finite_in(s->gearShiftT, -1e9f, 1.0f) && finite_in(s->refillMsgT, -1e9f, 100.0f)
        && s->score >= -1000000000 && s->kills >= 0 && s->deaths >= 0 && (s->sound == 0 || s->sound == 1)
        && (s->length == LENGTH_STANDARD || s->length == LENGTH_LONG)
        && s->quality >= 0 && s->quality <= 3 && (s->lan == 0 || s->lan == 1);
}

// The order must be a permutation: seen holds one bit per index, so 0, 1, 1 fails at the second 1.
// The levels themselves go through lvl_clamp in place instead of being refused.
static int levels_sound(ReplayLevels *l)
{
    int seen = 0;
    for (int k = 0; k < NUM_CAMPAIGNS; k++) {
        int o = l->order[k];
        if (o < 0 || o >= NUM_CAMPAIGNS || (seen >> o & 1)) return 0;
        seen |= 1 << o;
        lvl_clamp(&l->lv[k]);
    }
    return 1;
}

static int fleet_sound(const ReplayFleet *f)
{
    // Reads everything before shipRegN as one float array. A new float field must go before
    // shipRegN to be checked, and a field of another type must not.
    const float *v = (const float *)f;
    for (size_t i = 0; i < offsetof(ReplayFleet, shipRegN) / sizeof(float); i++)
        if (!finite_in(v[i], -1e6f, 1e6f)) return 0;
    return f->shipRegN >= 0 && f->shipRegN <= NUM_SHIP_SLOTS && (f->measured == 0 || f->measured == 1);
}

// The size must equal that of the struct here, since the bytes are copied straight into it.
static int block(Rd *r, unsigned id, void *out, uint32_t size)
{
    if (rd_u16(r) != id || rd_u32(r) != size) return 0;
    rd_bytes(r, out, size);
    return !r->bad;
}

// The version is compared before the tail and checksum, so a file from another build is reported
// as such, not as corrupt. On failure out may be partly filled; use it only after a 1.
int replay_check(const uint8_t *b, size_t n, const char *path, ReplayLoaded *out, char *why, int wn)
{
    Rd r = { b, n, 0, 0 };
    char magic[8], ver[REPLAY_VERSION_BYTES], mine[REPLAY_VERSION_BYTES];
    rd_bytes(&r, magic, sizeof magic);
    if (r.bad || memcmp(magic, REPLAY_MAGIC, sizeof magic)) return refuse(why, wn, path, "not a korva battle recording");
    unsigned format = rd_u16(&r);
    rd_bytes(&r, ver, sizeof ver);
    if (r.bad) return refuse(why, wn, path, "truncated (in its header)");
    // The file's text may lack a terminator and is printed in the message below, so it is closed
    // and its unprintable characters replaced first.
    ver[sizeof ver - 1] = 0;
    for (char *c = ver; *c; c++)
        if (*c < 32 || *c > 126) *c = '?';
    replay_version(mine);
    if (format != REPLAY_FORMAT || strcmp(ver, mine)) {
        char t[200];
        snprintf(t, sizeof t, "recorded by another version of the game (%s, format %u; this is %s, format %d)",
                 ver, format, mine, REPLAY_FORMAT);
        return refuse(why, wn, path, t);
    }
    // The sum is the magic, then marker, frame count, end hash and checksum (1 + 4 + 8 + 4 = 17),
    // then the tail.
    if (n < 8 + 17 + 4 || memcmp(b + n - 4, REPLAY_TAIL, 4)) return refuse(why, wn, path, "truncated (no end record)");
    // A second cursor reads the checksum, leaving r at the blocks.
    Rd t = { b, n, n - 8, 0 };
    if (rd_u32(&t) != replay_fnv(2166136261u, b, n - 8)) return refuse(why, wn, path, "corrupt (checksum mismatch)");
    if (rd_u16(&r) != RB_COUNT || !block(&r, RB_START, &out->st, sizeof out->st)
        || !block(&r, RB_LEVELS, &out->lv, sizeof out->lv) || !block(&r, RB_FLEET, &out->fleet, sizeof out->fleet))
        return refuse(why, wn, path, "corrupt (its header blocks)");
    if (!start_sound(&out->st) || !levels_sound(&out->lv) || !fleet_sound(&out->fleet))
        return refuse(why, wn, path, "corrupt (a value of its start out of range)");
    if (out->st.lan)
        return refuse(why, wn, path, "a LAN battle: what the other copy sent is not recorded, so it cannot be played back");
    out->items = r.at;
    Decoded d;
    memset(&d, 0, sizeof d);
    uint32_t frames = 0, checks = 0;
    for (;;) {
        uint64_t h;
        MessageLog log;
        int it = replay_next_item(&r, &d, &h, &log);
        if (it == IT_BAD) return refuse(why, wn, path, "corrupt (a malformed frame)");
        // A few bytes can stand for a huge run, so the count of decoded frames, not the file size,
        // bounds this loop.
        if (it == IT_FRAME && ++frames > REPLAY_MAX_FRAMES) return refuse(why, wn, path, "corrupt (too many frames)");
        // The k-th check needs at least k * REPLAY_CHECK_EVERY frames before it.
        if (it == IT_CHECK && ++checks > frames / REPLAY_CHECK_EVERY) return refuse(why, wn, path, "corrupt (a stray check)");
        if (it == IT_END) break;
    }
    if (d.run) return refuse(why, wn, path, "corrupt (a run past the end)");
    uint32_t total = rd_u32(&r);
    out->endHash = rd_u64(&r);
    // The end record must finish exactly where the checksum starts, so no bytes can lie between
    // them.
    if (r.bad || total != frames || r.at != n - 8) return refuse(why, wn, path, "corrupt (its end record)");
    if (frames == 0) return refuse(why, wn, path, "corrupt (no frames)");
    out->frames = frames;
    return 1;
}

