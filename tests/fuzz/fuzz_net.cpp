// fuzz_net.cpp -- libFuzzer target: any bytes as a LAN datagram. The reader takes a
// datagram whole or not at all; whatever it takes lies inside the limits the game
// acts on (finite, in the world, indices in their tables) and packs back to the very
// bytes it came from. The same bytes as a "-join" text and as a name to escape: an
// address taken is one host's, an escaped name holds no control byte.
#include "net/net.h"
#include "campaign/campaign.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include <math.h>
#include <stdlib.h>
#include <string.h>

static void check_state(const NetState *s)
{
    for (int i = 0; i < 3; i++) {
        if (!isfinite(s->pos[i]) || !isfinite(s->vel[i]) || fabsf(s->vel[i]) > NET_MAX_SPEED) abort();
        float lim = i == 1 ? NET_WORLD_HIGH : NET_WORLD_HALF;
        if (s->pos[i] > lim || s->pos[i] < (i == 1 ? NET_WORLD_LOW : -NET_WORLD_HALF)) abort();
    }
    if (!(fabsf(s->yaw) <= NET_ANGLE_MAX && fabsf(s->pitch) <= NET_ANGLE_MAX && fabsf(s->roll) <= NET_ANGLE_MAX)) abort();
    if (!(s->throttle >= 0 && s->throttle <= 1)) abort();
    if (s->spec < 0 || s->spec >= NUM_SPECS || (s->side & ~1) || (s->alive & ~1) || (s->gearDown & ~1)) abort();
    if (s->deadParts & ~0xFF || s->lanDeaths < 0 || s->lanDeaths > 0xFFFF) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    int len = size > 4096 ? 4096 : (int)size;
    NetMsg m;
    int t = net_read(data, len, &m);
    uint8_t back[NBUF_BYTES];
    int n = -1;
    switch (t) {
    case DG_NONE: case DG_JOIN: case DG_HIT: break;
    case DG_OTHER_VERSION:
        if (m.version == NET_VERSION || len < 2) abort();
        break;
    case DG_SHOT: {
        float l = 0;
        for (int i = 0; i < 3; i++) {
            if (!isfinite(m.muzzle[i]) || fabsf(m.muzzle[i]) > NET_WORLD_HALF + NET_WORLD_HIGH) abort();
            l += m.dir[i] * m.dir[i];
        }
        if (!(l > 0.98f && l < 1.02f)) abort();
        n = net_pack_shot(back, m.muzzle, m.dir);
        break;
    }
    case DG_ROOM:
        if (m.biome >= NUM_BIOMES || m.campaign < 1 || m.campaign > NUM_CAMPAIGNS || m.players < 1 || m.players > 2) abort();
        n = net_pack_room(back, m.nonce, m.biome, m.campaign, m.players, m.name);
        break;
    case DG_HELLO:
        if (m.kind < HELLO_ASK || m.kind > HELLO_FULL) abort();
        n = net_pack_hello(back, m.nonce, m.kind, m.name);
        break;
    case DG_LEAVE: n = net_pack_leave(back, m.nonce); break;
    case DG_STATE: check_state(&m.state); n = net_pack_state(back, m.nonce, &m.state); break;
    case DG_STRIKE:
        if (m.part < 0 || m.part >= NUM_PARTS || !(m.damage > 0 && m.damage <= NET_MAX_DAMAGE)) abort();
        for (int i = 0; i < 3; i++)
            if (!(fabsf(m.at[i]) <= NET_STRIKE_REACH)) abort();
        n = net_pack_strike(back, m.nonce, m.part, m.damage, m.at);
        break;
    default: abort();                       // no other type is ever taken
    }
    if (n >= 0 && (n != len || memcmp(back, data, (size_t)n))) abort();

    char text[64], shown[NET_SHOWN_NAME];
    int k = len < 63 ? len : 63;
    memcpy(text, data, (size_t)k);
    text[k] = 0;
    uint32_t a = 7;
    const char *why = net_unicast_refusal(text, &a);
    if (why ? a != 0 : (a == 0 || a == 0xFFFFFFFFu || a >> 28 >= 0xE || a >> 24 == 0)) abort();
    net_escape(text, shown, sizeof shown);
    if (strlen(shown) >= sizeof shown) abort();
    for (const char *p = shown; *p; p++)
        if ((unsigned char)*p < 0x20 || *p == 0x7F) abort();
    return 0;
}
