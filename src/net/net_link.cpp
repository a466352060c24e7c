// net_link.cpp -- the LAN link: opening and closing the UDP socket (the lobby's
// listener too), the peer's address and its checks, the datagrams this copy sends,
// the lobby's room list and the remote aircraft's glide. Reading is in net_peer.cpp.
#include "net/net.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "platform/platform.h"
#include "app/app_state.h"
#include <math.h>
#include <stdio.h>
#include <string.h>

int        sock = -1;
int        wsa_on;
int        net_on;
int        net_host;
int        net_joining;
int        net_listening;
int        peer_known;
NetAddr    peer = { 0, NET_PORT };
NetAddr    bcast = { 0xFFFFFFFFu, NET_PORT };
int        netPort;
uint32_t   netNonce;
uint8_t    nbuf[NBUF_BYTES];
Room       rooms[MAX_ROOMS];
int        room_count;
int        hostBiome = -1;
float      rpT;
RemotePose rpTarget;
int        netSent;

static_assert(DG_STATE_BYTES <= NBUF_BYTES && DG_HEAD_BYTES + 4 + NET_NAME_MAX <= NBUF_BYTES,
              "every datagram fits the outgoing buffer");

// Sending to 0.0.0.0 reaches this very machine on Linux (and most BSD stacks), so a
// peer that was never set gets nothing, even when it counts as known.
static int send_peer(int len)
{
    if (!net_on || sock < 0 || peer.addr == 0) return 0;
    int n = sys_udp_send(sock, peer.addr, peer.port, nbuf, len);
    if (n == len) netSent++;
    return n == len;                        // a full buffer or a refusal is dropped
}

void net_close(void)
{
    if (net_on && peer_known && peer.addr && sock >= 0) {
        int n = net_pack_leave(nbuf, netNonce);
        send_peer(n);                       // twice: one may be lost on a busy network
        send_peer(n);
    }
    if (sock >= 0) sys_udp_close(sock);
    sock = -1;
    if (wsa_on) sys_net_stop();
    wsa_on = net_on = net_host = peer_known = net_joining = net_listening = room_count = 0;
    peerGreeted = 0;
    peerName[0] = 0;
    netPort = 0;
    rpT = 0;
}

// A number for this opening of the link, so a copy knows its own datagrams when the
// network hands them back (a broadcast, or a peer address that is this machine).
static uint32_t new_nonce(void)
{
    double t = sys_seconds();
    uint64_t u;
    memcpy(&u, &t, sizeof u);
    u ^= (uint64_t)(uintptr_t)&t;           // another process, another stack
    u *= 0x9E3779B97F4A7C15ull;
    uint32_t v = (uint32_t)(u >> 32) ^ (uint32_t)u;
    return v ? v : 1;
}

static void net_shot_hook(const float muzzle[3], const float dir[3]) { net_send_shot(muzzle, dir); }

// The socket, non-blocking, bound: a host to NET_PORT only; a client or the lobby's
// listener, when another copy on this machine holds NET_PORT, to one of the next few.
static int open_socket(int host)
{
    wsa_on = 1;
    sock = sys_udp_open();
    if (sock < 0) {
        printf("[net] no UDP socket (%s): the LAN link stays off\n", sys_net_error());
        return 0;
    }
    int tries = host ? 1 : 1 + NET_LOCAL_PORTS;
    int ok = sys_udp_nonblock(sock);
    int port = NET_PORT;
    for (int k = 0; ok && k < tries; k++) {
        port = NET_PORT + k;
        if (sys_udp_bind_any(sock, port)) break;
        if (k + 1 == tries) ok = 0;
    }
    if (!ok) {
        printf("[net] port %d is taken or refused (%s): the LAN link stays off, playing on alone\n",
               NET_PORT, sys_net_error());
        net_close();
        return 0;
    }
    if (port != NET_PORT)
        printf("[net] port %d is taken (another copy on this machine?): this copy uses %d\n", NET_PORT, port);
    netPort = port;
    netNonce = new_nonce();
    g_app.lan_shot = net_shot_hook;
    g_app.lan_strike = net_send_strike;
    peerGreeted = 0;
    peerName[0] = 0;
    if (host) sys_udp_broadcast(sock);      // the host's room announcements; a client's peer
                                            // that is a subnet's broadcast is refused by the network
    return 1;
}

// After the socket library started: socket, flags and addresses.
static int link_open(int host, const char *a, int joining)
{
    if (!open_socket(host)) return 0;
    net_host = host;
    net_joining = joining && !host;
    net_on = 1;
    net_listening = 0;
    peer_known = 0;
    peerSilentT = 0;
    rpT = 0;
    room_count = 0;
    peer.addr = 0;
    peer.port = NET_PORT;
    bcast.addr = 0xFFFFFFFFu;
    bcast.port = NET_PORT;
    if (!host && a) {
        uint32_t ip = 0;
        const char *why = net_unicast_refusal(a, &ip);
        if (why) {
            char shown[NET_SHOWN_NAME];
            net_escape(a, shown, sizeof shown);
            printf("[net] \"%s\" is refused as the peer: %s; the peer stays unset and nothing is sent\n", shown, why);
        }
        peer.addr = ip;
        if (joining) return 1;
        if (a[0]) peer_known = 1;
        net_addr_text(peer.addr, peerName, sizeof peerName);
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

// The lobby's room list needs a socket before any room is hosted or joined; it takes
// nothing but room announcements (net_peer.cpp).
int net_listen(void)
{
    if (sock >= 0) return 1;
    if (!sys_net_start()) return 0;
    if (!open_socket(0)) return 0;
    net_listening = 1;
    fflush(stdout);
    return 1;
}

int net_peer_ready(void)
{
    return net_on && peer_known && sock >= 0 && peer.addr != 0;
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

// The shooter judges the hit: part and damage as its own bullet found them, the hit
// point along the shown aircraft's own axes (the peer puts it on its own aircraft).
int net_send_strike(int part, float damage, const float hitPoint[3])
{
    if (!net_peer_ready() || !peerGreeted) return 0;
    float F[3], U[3], R[3], d[3];
    pose_basis(rp.yaw, rp.pitch, rp.roll, F, U, R);
    for (int i = 0; i < 3; i++) d[i] = hitPoint[i] - rp.pos[i];
    float at[3] = { d[0] * F[0] + d[1] * F[1] + d[2] * F[2], d[0] * U[0] + d[1] * U[1] + d[2] * U[2],
                    d[0] * R[0] + d[1] * R[1] + d[2] * R[2] };
    for (int i = 0; i < 3; i++) at[i] = fmaxf(-NET_STRIKE_REACH, fminf(NET_STRIKE_REACH, at[i]));
    if (!send_peer(net_pack_strike(nbuf, netNonce, part, damage, at))) return 0;
    net_struck();
    return 1;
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
    net_addr_text(peer.addr, peerName, sizeof peerName);
    if (net_on && sock >= 0) net_send_join();
    return 1;
}

void net_rooms_clear(void) { room_count = 0; }

void net_reset(void)
{
    net_close();
    peer.addr = 0; peer.port = NET_PORT;
    bcast.addr = 0xFFFFFFFFu; bcast.port = NET_PORT;
    memset(nbuf, 0, sizeof nbuf);
    memset(rooms, 0, sizeof rooms);
    memset(&rpTarget, 0, sizeof rpTarget);
    netSent = 0;
    net_listening = 0;
    netPort = 0;
    netNonce = 0;
    hostBiome = -1;
    net_peer_reset();
}

const char *net_status(void)
{
    if (!net_on) return "单机";
    if (!peer_known) return "联机: 等待...";
    return net_host ? "联机: 主机" : "联机: 客户端";
}

// Both players start on their own side's first airfield; the client one spot along,
// so the two aircraft do not stand inside each other.
int net_stand(void) { return net_on && peer_known && !net_host ? NET_STAND - 1 : NET_STAND; }

// The remote aircraft glides toward its target pose while its timer runs; the target
// itself flies on with the peer's last velocity, so the glide does not stop and jump
// between two states.
void net_update(float dt)
{
    if (rpT <= 0) {
        rp.alive = 0;
        return;
    }
    rpT -= dt;
    float k = fminf(1.0f, 12.0f * dt);
    for (int i = 0; i < 3; i++) {
        rpTarget.pos[i] += rpTarget.vel[i] * dt;
        rp.pos[i] += (rpTarget.pos[i] - rp.pos[i]) * k;
    }
    rp.yaw   += net_wrap_pi(rpTarget.yaw - rp.yaw) * k;
    rp.pitch += net_wrap_pi(rpTarget.pitch - rp.pitch) * k;
    rp.roll  += net_wrap_pi(rpTarget.roll - rp.roll) * k;
    rp.propAngle = fmodf(rp.propAngle + 35.0f * dt, 628.0f);
    rp.alive = 1;
}
