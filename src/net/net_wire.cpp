// net_wire.cpp -- the LAN datagrams as bytes: packing what this copy sends and reading
// what arrives, every length, index and number checked before anything is taken; the
// address rules of "-join" and the escaping of names that came from outside. Nothing
// here touches a socket or a game global, so the reader can be fuzzed on its own.
#include "net/net.h"
#include "campaign/campaign.h"
#include "platform/platform.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include <math.h>
#include <stdio.h>
#include <string.h>

// Packs LAN datagrams into byte buffers and reads them back into a NetMsg. Each net_pack_ function
// writes through the little-endian put_ helpers and returns the datagram's length; no capacity is
// passed, so the caller's buffer must already hold the largest result. net_read goes the other
// way: it dispatches on the first byte and returns the type only once length and values pass.
// Shots carry no version or nonce, while room, hello, state, leave and strike share the head from
// put_head. Offsets are written out separately on both sides, so a layout change has to be made in
// the packer and the reader together.
static void put_u16(uint8_t *p, unsigned v) { p[0] = (uint8_t)v; p[1] = (uint8_t)(v >> 8); }

static void put_u32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v; p[1] = (uint8_t)(v >> 8); p[2] = (uint8_t)(v >> 16); p[3] = (uint8_t)(v >> 24);
}

static void put_f32(uint8_t *p, float v)
{
    uint32_t u;
    // Copies the bit pattern, since reading a float through an integer pointer breaks C++ aliasing
    // rules; 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
    memcpy(&u, &v, 4);
    put_u32(p, u);
}

static uint32_t get_u32(const uint8_t *p)
{
    // The top byte is widened to unsigned first: 0x80 or more shifted by 24 would not fit a signed
    // int.
    return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}

static float get_f32(const uint8_t *p)
{
    uint32_t u = get_u32(p);
    float f;
    memcpy(&f, &u, 4);
    return f;
}

// a float that may be taken: finite and within lo..hi
static int in_range(float v, float lo, float hi) { return isfinite(v) && v >= lo && v <= hi; }

static int world_point(const float p[3])
{
    return in_range(p[0], -NET_WORLD_HALF, NET_WORLD_HALF) && in_range(p[1], NET_WORLD_LOW, NET_WORLD_HIGH) &&
           in_range(p[2], -NET_WORLD_HALF, NET_WORLD_HALF);
}

int net_pack_shot(uint8_t *out, const float muzzle[3], const float dir[3])
{
    // The muzzle fills bytes 1..12 and the direction 13..24. The direction must be a unit vector,
    // or net_read drops the shot.
    out[0] = DG_SHOT;
    for (int i = 0; i < 3; i++) {
        put_f32(out + 1 + 4 * i, muzzle[i]);
        put_f32(out + 13 + 4 * i, dir[i]);
    }
    return DG_SHOT_BYTES;
}

// type, version and the sender's link number: the start of every newer datagram
static int put_head(uint8_t *out, int type, uint32_t nonce)
{
    out[0] = (uint8_t)type;
    out[1] = NET_VERSION;
    put_u32(out + 2, nonce);
    return DG_HEAD_BYTES;
}

// a name's length byte and bytes, cut to NET_NAME_MAX on a character boundary
static int put_name(uint8_t *out, const char *name)
{
    // If the cut falls inside a character, name[n] is a continuation byte (10xxxxxx) and n backs
    // up to the lead byte, dropping that character whole. A name that fits is left alone.
    int n = (int)strnlen(name, NET_NAME_MAX);
    while (n > 0 && n < (int)strlen(name) && ((uint8_t)name[n] & 0xC0) == 0x80) n--;
    out[0] = (uint8_t)n;
    memcpy(out + 1, name, (size_t)n);
    return 1 + n;
}

// Values are narrowed to a byte unchecked; the receiver's range tests decide. The name starts at
// byte 9, where net_read looks for it.
int net_pack_room(uint8_t *out, uint32_t nonce, int biome, int campaign, int players, const char *name)
{
    int n = put_head(out, DG_ROOM, nonce);
    out[n++] = (uint8_t)biome;
    out[n++] = (uint8_t)campaign;
    out[n++] = (uint8_t)players;
    return n + put_name(out + n, name);
}

int net_pack_hello(uint8_t *out, uint32_t nonce, int kind, const char *name)
{
    int n = put_head(out, DG_HELLO, nonce);
    out[n++] = (uint8_t)kind;
    return n + put_name(out + n, name);
}

int net_pack_leave(uint8_t *out, uint32_t nonce) { return put_head(out, DG_LEAVE, nonce); }

int net_pack_state(uint8_t *out, uint32_t nonce, const NetState *s)
{
    int n = put_head(out, DG_STATE, nonce);
    put_u32(out + n, s->seq);
    n += 4;
    // read_state unpacks by position in this same order.
    const float F[10] = { s->pos[0], s->pos[1], s->pos[2], s->vel[0], s->vel[1], s->vel[2],
                          s->yaw, s->pitch, s->roll, s->throttle };
    for (int i = 0; i < 10; i++, n += 4) put_f32(out + n, F[i]);
    out[n++] = (uint8_t)s->spec;
    out[n++] = (uint8_t)s->side;
    // Bit 0 is alive, bit 1 gear down, so a living aircraft with its gear down sends 3. The reader
    // refuses other bits.
    out[n++] = (uint8_t)((s->alive ? 1 : 0) | (s->gearDown ? 2 : 0));
    out[n++] = (uint8_t)s->deadParts;
    // Only the low 16 bits travel, so 65536 arrives as 0.
    put_u16(out + n, (unsigned)s->lanDeaths);
    return n + 2;
}

int net_pack_strike(uint8_t *out, uint32_t nonce, int part, float damage, const float at[3])
{
    int n = put_head(out, DG_STRIKE, nonce);
    out[n++] = (uint8_t)part;
    put_f32(out + n, damage);
    n += 4;
    for (int i = 0; i < 3; i++, n += 4) put_f32(out + n, at[i]);
    return n;
}

// a name as sent: length byte, then that many bytes, none of them NUL
static int read_name(const uint8_t *d, int len, int at, char out[NET_NAME_MAX + 1])
{
    if (at >= len) return 0;
    int n = d[at];
    // The name must end exactly where the datagram does: at offset 9, a 5-byte name needs len 15.
    // This also keeps the reads below inside the buffer.
    if (n > NET_NAME_MAX || at + 1 + n != len) return 0;
    // An embedded NUL would make the C string shorter than the length sent.
    if (memchr(d + at + 1, 0, (size_t)n)) return 0;
    memcpy(out, d + at + 1, (size_t)n);
    out[n] = 0;
    return 1;
}

static int read_state(const uint8_t *d, int len, NetMsg *m)
{
    // The exact length is settled first, so the fixed offsets below need no further bounds tests.
    if (len != DG_STATE_BYTES) return 0;
    NetState *s = &m->state;
    int n = DG_HEAD_BYTES;
    s->seq = get_u32(d + n);
    n += 4;
    float F[10];
    for (int i = 0; i < 10; i++, n += 4) F[i] = get_f32(d + n);
    memcpy(s->pos, F, sizeof s->pos);
    memcpy(s->vel, F + 3, sizeof s->vel);
    s->yaw = F[6]; s->pitch = F[7]; s->roll = F[8]; s->throttle = F[9];
    s->spec = d[n]; s->side = d[n + 1];
    int flags = d[n + 2];
    s->deadParts = d[n + 3];
    s->lanDeaths = d[n + 4] | d[n + 5] << 8;
    s->alive = flags & 1;
    s->gearDown = (flags >> 1) & 1;
    if (!world_point(s->pos)) return 0;
    for (int i = 0; i < 3; i++)
        if (!in_range(s->vel[i], -NET_MAX_SPEED, NET_MAX_SPEED)) return 0;
    if (!in_range(s->yaw, -NET_ANGLE_MAX, NET_ANGLE_MAX) || !in_range(s->pitch, -NET_ANGLE_MAX, NET_ANGLE_MAX) ||
        !in_range(s->roll, -NET_ANGLE_MAX, NET_ANGLE_MAX) || !in_range(s->throttle, 0.0f, 1.0f))
        return 0;
    return s->spec < NUM_SPECS && s->side <= 1 && !(flags & ~3);
}

static int read_strike(const uint8_t *d, int len, NetMsg *m)
{
    if (len != DG_STRIKE_BYTES) return 0;
    m->part = d[DG_HEAD_BYTES];
    m->damage = get_f32(d + DG_HEAD_BYTES + 1);
    for (int i = 0; i < 3; i++) m->at[i] = get_f32(d + DG_HEAD_BYTES + 5 + 4 * i);
    for (int i = 0; i < 3; i++)
        if (!in_range(m->at[i], -NET_STRIKE_REACH, NET_STRIKE_REACH)) return 0;
    // The lower bound shuts out zero and negative damage.
    return m->part < NUM_PARTS && in_range(m->damage, 0.001f, NET_MAX_DAMAGE);
}

int net_read(const uint8_t *d, int len, NetMsg *m)
{
    // Cleared before the input is looked at, so m must be valid even when d is null. A rejected
    // datagram can leave fields filled in; callers must go by the return value, not m->type.
    memset(m, 0, sizeof *m);
    if (!d || len < 1) return DG_NONE;
    m->type = d[0];
    switch (m->type) {
    case DG_JOIN:
        return len == DG_JOIN_BYTES ? DG_JOIN : DG_NONE;
    case DG_HIT:
        return len == DG_HIT_BYTES && d[1] == 10 ? DG_HIT : DG_NONE;
    case DG_SHOT: {
        if (len != DG_SHOT_BYTES) return DG_NONE;
        for (int i = 0; i < 3; i++) {
            m->muzzle[i] = get_f32(d + 1 + 4 * i);
            m->dir[i] = get_f32(d + 13 + 4 * i);
        }
        if (!world_point(m->muzzle)) return DG_NONE;
        float l2 = 0;
        for (int i = 0; i < 3; i++) {
            if (!in_range(m->dir[i], -1.01f, 1.01f)) return DG_NONE;
            l2 += m->dir[i] * m->dir[i];
        }
        // Tests the squared length, leaving room for rounding: lengths of about 0.99 to 1.01 pass.
        return l2 > 0.98f && l2 < 1.02f ? DG_SHOT : DG_NONE;
    }
    case DG_ROOM: case DG_HELLO: case DG_STATE: case DG_LEAVE: case DG_STRIKE:
        break;
    default:
        return DG_NONE;                     // a type this build does not know
    }
    if (len < 2) return DG_NONE;
    m->version = d[1];
    // Comes before the head length test, so even a two-byte datagram from another version is
    // reported as such.
    if (m->version != NET_VERSION) return DG_OTHER_VERSION;    // the rest may be laid out otherwise
    if (len < DG_HEAD_BYTES) return DG_NONE;
    m->nonce = get_u32(d + 2);
    int ok = 0;
    switch (m->type) {
    case DG_ROOM:
        // Three fields and the name's length byte; an empty name is accepted.
        if (len < DG_HEAD_BYTES + 4) return DG_NONE;
        m->biome = d[6]; m->campaign = d[7]; m->players = d[8];
        ok = m->biome < NUM_BIOMES && m->campaign >= 1 && m->campaign <= NUM_CAMPAIGNS && m->players >= 1 &&
             m->players <= 2 && read_name(d, len, 9, m->name);
        break;
    case DG_HELLO:
        if (len < DG_HEAD_BYTES + 2) return DG_NONE;
        m->kind = d[6];
        ok = m->kind <= HELLO_FULL && read_name(d, len, 7, m->name);
        break;
    case DG_LEAVE: ok = len == DG_LEAVE_BYTES; break;
    case DG_STATE: ok = read_state(d, len, m); break;
    case DG_STRIKE: ok = read_strike(d, len, m); break;
    }
    return ok ? m->type : DG_NONE;
}

// Returns NULL when the address can be used, otherwise the reason as text, with *addr left at 0.
const char *net_unicast_refusal(const char *text, uint32_t *addr)
{
    unsigned a = 0;
    *addr = 0;
    if (!text || !text[0]) return "no address given";
    if (!sys_ipv4_parse(text, &a)) return "not an IPv4 address";
    if (a >> 24 == 0) return "0.x.x.x names no host";
    if (a == 0xFFFFFFFFu) return "a broadcast address, not one host";
    if (a >> 28 == 0xE) return "a multicast address, not one host";
    if (a >> 28 == 0xF) return "a reserved address, not one host";
    *addr = a;
    return NULL;
}

// length of the valid UTF-8 character at s (2..4 bytes), 0 when it is not one
static int utf8_char(const uint8_t *s)
{
    // Leads C0 and C1 could only begin overlong forms, and those above F4 lie beyond Unicode's
    // range.
    int n = (s[0] >= 0xC2 && s[0] <= 0xDF) ? 2 : (s[0] >= 0xE0 && s[0] <= 0xEF) ? 3
          : (s[0] >= 0xF0 && s[0] <= 0xF4) ? 4 : 0;
    // The string's closing NUL fails this test too, so a truncated character never leads the loop
    // past the end.
    for (int i = 1; i < n; i++)
        if ((s[i] & 0xC0) != 0x80) return 0;
    return n;
}

void net_escape(const char *in, char *out, int cap)
{
    const uint8_t *s = (const uint8_t *)in;
    int o = 0;
    if (cap < 1) return;
    while (*s) {
        int n = *s >= 0x80 ? utf8_char(s) : 1;
        char piece[8];
        int pn;
        if (n > 1) { memcpy(piece, s, (size_t)n); pn = n; }
        else if (*s < 0x20 || *s == 0x7F || *s >= 0x80 || *s == '\\' || *s == '"') {
            // Backslash itself becomes \x5C, so text that already looks like an escape cannot be
            // mistaken for one made here.
            pn = snprintf(piece, sizeof piece, "\\x%02X", *s);
            n = 1;
        } else { piece[0] = (char)*s; pn = 1; }
        // A piece goes in whole or output stops: with cap 5, "ab" and a newline gives "ab", as the
        // four-character escape would not fit.
        if (o + pn > cap - 1) break;
        memcpy(out + o, piece, (size_t)pn);
        o += pn;
        s += n;
    }
    out[o] = 0;
}

void net_addr_text(uint32_t a, char *out, int cap)
{
    snprintf(out, (size_t)cap, "%u.%u.%u.%u", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
}

float net_wrap_pi(float d)
{
    // fmodf keeps the dividend's sign, hence the correction below. 270 degrees: 450 mod 360 is 90,
    // less 180 gives -90. For -270: -90, plus 360 is 270, less 180 gives 90.
    d = fmodf(d + (float)M_PI, 2.0f * (float)M_PI);
    if (d < 0) d += 2.0f * (float)M_PI;
    return d - (float)M_PI;
}
