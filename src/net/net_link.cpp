// net_link.cpp -- the LAN link: opening and closing the UDP socket, the peer's
// address, the join, hit and shot datagrams byte for byte, the lobby's room list and
// the remote aircraft record. The socket is non-blocking and never read.
#include "net/net.h"
#include "campaign/campaign.h"
#include "platform/platform.h"
#include <math.h>
#include <stdio.h>
#include <string.h>

int        sock = -1;
int        wsa_on;
int        net_on;
int        net_host;
int        net_joining;
int        peer_known;
NetAddr    peer = { 0, NET_PORT };
NetAddr    bcast = { 0xFFFFFFFFu, NET_PORT };
uint8_t    nbuf[NBUF_BYTES];
Room       rooms[MAX_ROOMS];
int        room_count;
float      rpT;
RemotePose rpTarget;
int        netSent;

void net_close(void)
{
    if (sock >= 0) sys_udp_close(sock);
    sock = -1;
    if (wsa_on) sys_net_stop();
    wsa_on = net_on = net_host = peer_known = net_joining = room_count = 0;
    rpT = 0;
}

// After the socket library started: socket, non-blocking, bound, flags and addresses.
static int link_open(int host, const char *a, int joining)
{
    wsa_on = 1;
    sock = sys_udp_open();
    if (sock < 0) {
        printf("[net] no UDP socket (%s): the LAN link stays off\n", sys_net_error());
        return 0;
    }
    if (!sys_udp_nonblock(sock) || !sys_udp_bind_any(sock, NET_PORT)) {
        printf("[net] port %d is taken or refused (%s): the LAN link stays off, playing on alone\n",
               NET_PORT, sys_net_error());
        net_close();
        return 0;
    }
    net_host = host;
    net_joining = joining && !host;
    net_on = 1;
    peer_known = 0;
    rpT = 0;
    room_count = 0;
    peer.addr = 0;
    peer.port = NET_PORT;
    bcast.addr = 0xFFFFFFFFu;
    bcast.port = NET_PORT;
    sys_udp_broadcast(sock);
    if (!host && a && a[0]) {
        unsigned ip = 0;
        if (sys_ipv4_parse(a, &ip)) peer.addr = ip;
        else printf("[net] \"%s\" is not an IPv4 address: the peer stays unset and nothing is sent\n", a);
        if (joining) return 1;
        peer_known = 1;
    }
    if (host) printf("[net] hosting on UDP port %d\n", NET_PORT);
    else if (peer.addr) printf("[net] client of %s, UDP port %d\n", a, NET_PORT);
    return 1;
}

int net_init(int host, const char *peerText, int joining)
{
    char a[32] = "";
    // the text may be a room's address inside the list that closing empties
    if (peerText) snprintf(a, sizeof a, "%s", peerText);
    if (net_on || sock >= 0 || wsa_on) net_close();
    int ok = 0;
    if (!sys_net_start()) printf("[net] the socket library did not start: the LAN link stays off\n");
    else ok = link_open(host, peerText ? a : NULL, joining);
    fflush(stdout);                         // the link's line shows while the game runs on
    return ok;
}

// Sending to 0.0.0.0 reaches this very machine on Linux (and most BSD stacks), so a
// peer that was never set gets nothing, even when it counts as known.
static int send_peer(int len)
{
    if (!net_on || sock < 0 || peer.addr == 0) return 0;
    int n = sys_udp_send(sock, peer.addr, peer.port, nbuf, len);
    if (n == len) netSent++;
    return n == len;                        // a full buffer or a refusal is dropped
}

int net_peer_ready(void)
{
    return net_on && peer_known && sock >= 0 && peer.addr != 0;
}

static void put_f32(uint8_t *p, float v)
{
    uint32_t u;
    memcpy(&u, &v, 4);
    p[0] = (uint8_t)u; p[1] = (uint8_t)(u >> 8); p[2] = (uint8_t)(u >> 16); p[3] = (uint8_t)(u >> 24);
}

int net_pack_shot(uint8_t *out, const float muzzle[3], const float dir[3])
{
    out[0] = DG_SHOT;
    for (int i = 0; i < 3; i++) {
        put_f32(out + 1 + 4 * i, muzzle[i]);
        put_f32(out + 13 + 4 * i, dir[i]);
    }
    return DG_SHOT_BYTES;
}

int net_send_shot(const float muzzle[3], const float dir[3])
{
    if (!net_peer_ready()) return 0;
    return send_peer(net_pack_shot(nbuf, muzzle, dir));
}

int net_send_hit(void)
{
    nbuf[0] = DG_HIT;
    nbuf[1] = 10;
    return send_peer(DG_HIT_BYTES);
}

int net_send_join(void)
{
    nbuf[0] = DG_JOIN;
    return send_peer(DG_JOIN_BYTES);
}

// Lobby: the room's address is copied before closing empties the list.
int net_join_room(const char *addr)
{
    char a[32];
    snprintf(a, sizeof a, "%s", addr);
    net_close();
    if (!net_init(0, a, 1)) return 0;
    net_joining = 1;
    if (net_on && sock >= 0) net_send_join();
    return 1;
}

void net_rooms_clear(void) { room_count = 0; }

const char *net_status(void)
{
    if (!net_on) return "单机";
    if (!peer_known) return "联机: 等待...";
    return net_host ? "联机: 主机" : "联机: 客户端";
}

// difference b - a wrapped into -pi..pi, so an angle turns the shorter way
static float wrap_pi(float d)
{
    d = fmodf(d + (float)M_PI, 2.0f * (float)M_PI);
    if (d < 0) d += 2.0f * (float)M_PI;
    return d - (float)M_PI;
}

// The remote aircraft glides toward its target pose while its timer runs.
void net_update(float dt)
{
    if (rpT <= 0) {
        rp.alive = 0;
        return;
    }
    rpT -= dt;
    float k = fminf(1.0f, 12.0f * dt);
    for (int i = 0; i < 3; i++) rp.pos[i] += (rpTarget.pos[i] - rp.pos[i]) * k;
    rp.yaw   += wrap_pi(rpTarget.yaw - rp.yaw) * k;
    rp.pitch += wrap_pi(rpTarget.pitch - rp.pitch) * k;
    rp.roll  += wrap_pi(rpTarget.roll - rp.roll) * k;
    rp.speed = 0;
    rp.hp = 0;
    rp.spec = 0;
    rp.propAngle += 35.0f * dt;
    rp.alive = 1;
}
