// net_peer.cpp -- the receiving side of the LAN link, once a frame: a bounded number of
// datagrams read without waiting, each checked and then taken only from whom it may
// come (rooms and joins from anyone, the rest from the known peer alone); the host's
// room announcements, join and answer, leave and time-out, the aircraft's state both
// ways, the peer's tracers, its judged hits through the game's own damage rules, and
// the kills and deaths between the two.
#include "net/net.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "platform/platform.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include <math.h>
#include <stdio.h>
#include <string.h>

int   netTaken;
int   netRefused;
char  peerName[NET_SHOWN_NAME];
int   peerGreeted;
float peerSilentT;
int   lanKills, lanDeaths;
float lanHitT;

#define NET_TRACERS_PER_FRAME 4             // the peer's tracers drawn in one frame at most
#define NET_MUZZLE_SPEED      820.0f        // m/s, the player's guns
#define NET_FULL_EVERY        0.5f          // s between answers "the room is taken"
#define NET_JOIN_WAIT         0.5f          // s a host waits for the name after a one-byte join

static float    roomT, stateT, helloT, refusedT, fullT, strikeT, tallyT;
static float    joinWaitT;                  // s the host waits for a joiner's name
static int      joinSaid;                   // the host said who joined
static int      hitsTaken;                  // the peer's hits on us since the last tally line
static float    dmgTaken;
static int      peerHeard;                  // something came from the peer since it was set
static uint32_t peerSeq;                    // the peer's last state
static int      peerSeqSeen;
static int      peerLanDeaths = -1;         // the peer's count of deaths by us, -1 not yet seen
static int      tracers;                    // this frame's
static int      lastDeaths;
static uint32_t stateSeq;
static int      refusedSince;
static const char *refusedWhy = "";
static int      versionSaid;                // the other-version line, once per opening
static NetAddr  selfs[NET_SELF_MAX];        // endpoints that proved to be this copy
static int      selfCount;
static uint32_t openNonce;                  // the opening the above belong to
static int      prevState = GS_MENU;

static void refuse(const char *why)
{
    netRefused++;
    refusedSince++;
    refusedWhy = why;
}


// A new opening of the link starts its own bookkeeping.
static void opening_check(void)
{
    if (openNonce == netNonce) return;
    openNonce = netNonce;
    selfCount = versionSaid = peerHeard = peerSeqSeen = 0;
    peerLanDeaths = -1;
    roomT = stateT = helloT = fullT = strikeT = lanHitT = 0;
}

// a dotted address in a static buffer, for one console line
static const char *at_text(uint32_t a)
{
    static char t[32];
    net_addr_text(a, t, sizeof t);
    return t;
}

static int is_self(uint32_t a, int port)
{
    if (port == netPort && (a >> 24) == 127) return 1;     // this copy's own port on loopback
    for (int i = 0; i < selfCount; i++)
        if (selfs[i].addr == a && selfs[i].port == port) return 1;
    return 0;
}

static void add_self(uint32_t a, int port)
{
    if (selfCount < NET_SELF_MAX) selfs[selfCount++] = NetAddr{ a, port };
}

static int send_to(uint32_t a, int port, int len)
{
    int n = sys_udp_send(sock, a, port, nbuf, len);
    if (n == len) netSent++;
    return n == len;
}

static void host_name(char *out, int cap)
{
    if (!sys_host_name(out, cap) || !out[0]) snprintf(out, (size_t)cap, "korva");
}

static void send_hello(uint32_t a, int port, int kind)
{
    char name[NET_NAME_MAX + 1];
    host_name(name, sizeof name);
    send_to(a, port, net_pack_hello(nbuf, netNonce, kind, name));
}

// the peer named by its hello, or by its address until it sends one
static void set_peer_name(const char *sent)
{
    if (sent && sent[0]) net_escape(sent, peerName, sizeof peerName);
    else net_addr_text(peer.addr, peerName, sizeof peerName);
}

// The peer becomes known: from a join on a host, an answer on a client.
static void peer_linked(uint32_t a, int port, const char *name)
{
    peer.addr = a;
    peer.port = port;
    peer_known = 1;
    peerHeard = 1;
    peerSilentT = 0;
    peerSeqSeen = 0;
    peerLanDeaths = -1;
    peerGreeted = joinSaid = 0;
    joinWaitT = NET_JOIN_WAIT;
    set_peer_name(name);
}

void net_forget_peer(int timedOut)
{
    const char *who = peerName[0] ? peerName : "对方";
    say("%s %s", who, timedOut ? "超时离开" : "离开");
    printf("[net] %s %s\n", who, timedOut ? "fell silent: the link waits for it again" : "left");
    fflush(stdout);
    peer_known = peerGreeted = peerHeard = 0;
    rpT = 0;
    rp.alive = 0;
    if (net_host) peer.addr = 0;            // the room waits for the next join
    else net_joining = 1;                   // a client asks its host again
}

// Room announcements fill the lobby's list; only a host's port counts.
static void take_room(const NetMsg *m, uint32_t a, int port, int version)
{
    if (net_host || port != NET_PORT) {
        refuse(net_host ? "a room while this copy hosts" : "a room from no host's port");
        return;
    }
    char at[32];
    net_addr_text(a, at, sizeof at);
    int i = 0;
    while (i < room_count && strcmp(rooms[i].addr, at)) i++;
    if (i == room_count) {
        if (room_count == MAX_ROOMS) { refuse("the room list is full"); return; }
        rooms[room_count++].heard = 0;
    }
    Room *r = &rooms[i];
    net_addr_text(a, r->addr, sizeof r->addr);
    r->port = port;
    r->version = version;
    r->silentT = 0;
    r->roomBiome = m ? m->biome : 0;
    r->campaign = m ? m->campaign : 1;
    r->players = m ? m->players : 1;
    if (m && m->name[0]) net_escape(m->name, r->name, sizeof r->name);
    else snprintf(r->name, sizeof r->name, "%s", r->addr);
    if (!r->heard) {
        printf("[net] room \"%s\" at %s, version %d\n", r->name, r->addr, version);
        fflush(stdout);
    }
    r->heard = 1;
    netTaken++;
}

// The host's line for a new peer, once its hello named it or the wait for it is over.
static void say_joined(void)
{
    joinSaid = 1;
    say("%s 加入", peerName);
    printf("[net] %s joined from %s:%d\n", peerName, at_text(peer.addr), peer.port);
    fflush(stdout);
}

// A hello from the peer: it speaks this version, and its name replaces its address.
static void greet(const NetMsg *m)
{
    if (!peerGreeted) set_peer_name(m->name);
    peerGreeted = 1;
    if (net_host && !joinSaid) say_joined();
}

// A join (the first build's byte, or a hello asking) on a host: the first asker becomes
// the peer; anyone else hears that the room is taken.
static void take_join(const NetMsg *m, uint32_t a, int port, int fromPeer)
{
    if (fromPeer) {                         // asked again: our answer may have been lost
        if (m->type == DG_HELLO) greet(m);
        send_hello(a, port, HELLO_WELCOME);
        netTaken++;
        return;
    }
    if (!net_host || !net_on || peer_known) {
        if (net_host && fullT <= 0) { send_hello(a, port, HELLO_FULL); fullT = NET_FULL_EVERY; }
        refuse(net_host ? "a join while the room is taken" : "a join on a copy that hosts nothing");
        return;
    }
    peer_linked(a, port, NULL);
    send_hello(a, port, HELLO_WELCOME);
    if (m->type == DG_HELLO) greet(m);
    netTaken++;
}

// The host's answer on a client that asked it; a client just linked names itself back.
static void take_answer(const NetMsg *m, uint32_t a, int port)
{
    if (m->kind == HELLO_FULL) {
        char name[NET_SHOWN_NAME];
        net_escape(m->name, name, sizeof name);
        say("%s 的房间已满, 无法加入", name);
        printf("[net] the room of %s is taken\n", name);
        net_joining = 0;
        peer.addr = 0;
        netTaken++;
        return;
    }
    int fresh = !peer_known || !peerGreeted;
    peer_linked(a, port, m->name);
    peerGreeted = 1;
    net_joining = 0;
    if (fresh) {
        say("已加入 %s 的房间", peerName);
        printf("[net] joined the room of %s\n", peerName);
        fflush(stdout);
        send_hello(a, port, HELLO_WELCOME);
    }
    netTaken++;
}


// The peer's aircraft: where it is, how it flies, what it is; and whether our hits
// brought it down.
static void take_state(const NetState *s)
{
    if (peerSeqSeen && (int32_t)(s->seq - peerSeq) <= 0) { refuse("a state older than the last"); return; }
    peerSeq = s->seq;
    peerSeqSeen = 1;
    netTaken++;
    if (peerLanDeaths >= 0 && s->lanDeaths > peerLanDeaths && strikeT > 0) {
        lanKills++;                         // one at a time, whatever the count says
        count_kill(100, 0);
        say("击落 %s 的 %s!", peerName, SPECS[s->spec].name);
        printf("[net] shot down %s (%d so far)\n", peerName, lanKills);
        fflush(stdout);
        strikeT = 0;
    }
    peerLanDeaths = s->lanDeaths;
    if (gameState == GS_MENU || !s->alive) { rpT = 0; rp.alive = 0; return; }
    if (rpT <= 0) {                         // appearing: no glide in from where it vanished
        printf("[net] %s's %s in sight at %.0f %.0f %.0f\n", peerName, SPECS[s->spec].name, s->pos[0], s->pos[1],
               s->pos[2]);
        fflush(stdout);
        memcpy(rp.pos, s->pos, sizeof rp.pos);
        rp.yaw = s->yaw; rp.pitch = s->pitch; rp.roll = s->roll;
    }
    memcpy(rpTarget.pos, s->pos, sizeof rpTarget.pos);
    memcpy(rpTarget.vel, s->vel, sizeof rpTarget.vel);
    rpTarget.yaw = s->yaw; rpTarget.pitch = s->pitch; rpTarget.roll = s->roll;
    memcpy(rp.vel, s->vel, sizeof rp.vel);
    rp.speed = sqrtf(s->vel[0] * s->vel[0] + s->vel[1] * s->vel[1] + s->vel[2] * s->vel[2]);
    rp.throttle = s->throttle;
    rp.spec = s->spec;
    rp.gearDown = s->gearDown;
    rp.gearAnim = s->gearDown ? 1.0f : 0.0f;
    for (int i = 0; i < NUM_PARTS; i++) {
        rp.partDead[i] = (s->deadParts >> i) & 1;
        rp.partState[i] = rp.partDead[i] ? 2 : 0;
    }
    rpT = NET_RP_HOLD;
}

// A hit the peer's bullet made on this copy's aircraft, as the peer judged it: the
// game's own damage and loss rules, as for any bullet.
static void take_strike(int part, float dmg, const float along[3])
{
    netTaken++;
    if (gameState != GS_PLAYING || !me.alive) return;
    float F[3], U[3], R[3], at[3];
    pose_basis(me.yaw, me.pitch, me.roll, F, U, R);
    for (int i = 0; i < 3; i++) at[i] = me.pos[i] + along[0] * F[i] + along[1] * U[i] + along[2] * R[i];
    damage_plane(&me, part, dmg, at);
    hitsTaken++;
    dmgTaken += dmg;
    camShake += 0.25f;
    dmgFlash = 1.0f;
    lanHitT = NET_KILL_CREDIT;
    if (me.partDead[PART_FUSELAGE] && !me.tankFire && me.alive) player_shot_down(at);
}

// The peer's bullet as a tracer here; whether it hits is the peer's to judge.
static void take_shot(const NetMsg *m)
{
    netTaken++;
    if (gameState == GS_MENU || tracers >= NET_TRACERS_PER_FRAME) return;
    tracers++;
    float v[3];
    for (int i = 0; i < 3; i++) v[i] = (rpT > 0 ? rp.vel[i] : 0.0f) + NET_MUZZLE_SPEED * m->dir[i];
    spawn_bullet(m->muzzle, v, OWNER_INERT, 0);
}

void net_take(const uint8_t *d, int len, uint32_t a, int port)
{
    if (sock < 0) return;
    opening_check();
    if (is_self(a, port)) return;           // this copy's own, handed back
    NetMsg m;
    int t = net_read(d, len, &m);
    if (t == DG_NONE) { refuse("malformed or of an unknown type"); return; }
    if (t != DG_OTHER_VERSION && t >= DG_ROOM && m.nonce == netNonce) { add_self(a, port); return; }
    int fromPeer = peer.addr && a == peer.addr && port == peer.port && (peer_known || net_joining);
    if (fromPeer) peerSilentT = 0, peerHeard = 1;
    switch (t) {
    case DG_OTHER_VERSION:
        if (m.type == DG_ROOM) { take_room(NULL, a, port, m.version); return; }
        if (!fromPeer && !(net_host && !peer_known)) { refuse("another version, not from the peer"); return; }
        refuse("another version");
        if (!versionSaid) {
            char t2[32];
            net_addr_text(a, t2, sizeof t2);
            say("%s 的版本不同 (v%d, 本机 v%d), 无法联机", t2, m.version, NET_VERSION);
            printf("[net] %s speaks version %d, this copy %d: refused\n", t2, m.version, NET_VERSION);
            fflush(stdout);
            versionSaid = 1;
        }
        return;
    case DG_ROOM: take_room(&m, a, port, NET_VERSION); return;
    case DG_JOIN: take_join(&m, a, port, fromPeer); return;
    case DG_HELLO:
        if (m.kind == HELLO_ASK) take_join(&m, a, port, fromPeer);
        else if (fromPeer && net_host && m.kind == HELLO_WELCOME) { greet(&m); netTaken++; }
        else if (fromPeer && !net_host) take_answer(&m, a, port);
        else refuse("an answer nobody asked for");
        return;
    case DG_SHOT:
        // the first build's client never joins: on a waiting host its shots make it the peer
        if (!fromPeer && net_host && net_on && !peer_known) {
            peer_linked(a, port, NULL);
            say_joined();
            fromPeer = 1;
        }
        if (!fromPeer || !peer_known) { refuse("a shot not from the peer"); return; }
        take_shot(&m);
        return;
    }
    if (!fromPeer || !peer_known) { refuse("not from the peer"); return; }
    switch (t) {
    case DG_LEAVE: netTaken++; net_forget_peer(0); return;
    case DG_STATE: take_state(&m.state); return;
    case DG_STRIKE:
        if (!peerGreeted) { refuse("a hit before the hello"); return; }
        take_strike(m.part, m.damage, m.at);
        return;
    case DG_HIT: {                          // the first build's: 10 to the fuselage
        const float centre[3] = { 0, 0, 0 };
        take_strike(PART_FUSELAGE, 10.0f, centre);
        return;
    }
    }
}

// This copy's aircraft as the peer shall see it.
static void send_state(void)
{
    NetState s;
    memset(&s, 0, sizeof s);
    s.seq = ++stateSeq;
    memcpy(s.pos, me.pos, sizeof s.pos);
    memcpy(s.vel, meVel, sizeof s.vel);
    s.yaw = net_wrap_pi(me.yaw); s.pitch = net_wrap_pi(me.pitch); s.roll = net_wrap_pi(me.roll);
    s.throttle = fmaxf(0.0f, fminf(1.0f, me.throttle));
    s.spec = me.spec >= 0 && me.spec < NUM_SPECS ? me.spec : 0;
    s.side = playerSide == AXIS ? 1 : 0;
    s.alive = me.alive && (gameState == GS_PLAYING || gameState == GS_PAUSED);
    s.gearDown = me.gearDown != 0;
    for (int i = 0; i < NUM_PARTS; i++) s.deadParts |= (me.partDead[i] ? 1 : 0) << i;
    s.lanDeaths = lanDeaths & 0xFFFF;
    for (int i = 0; i < 3; i++) {           // what the reader would refuse is not sent
        s.pos[i] = fmaxf(i == 1 ? NET_WORLD_LOW : -NET_WORLD_HALF, fminf(i == 1 ? NET_WORLD_HIGH : NET_WORLD_HALF, s.pos[i]));
        s.vel[i] = fmaxf(-NET_MAX_SPEED, fminf(NET_MAX_SPEED, s.vel[i]));
        if (!isfinite(s.pos[i]) || !isfinite(s.vel[i])) return;
    }
    if (!isfinite(s.yaw) || !isfinite(s.pitch) || !isfinite(s.roll)) return;
    send_to(peer.addr, peer.port, net_pack_state(nbuf, netNonce, &s));
}

// The host's room, to the whole LAN and to the other ports of this machine.
static void announce(void)
{
    char name[NET_NAME_MAX + 1];
    host_name(name, sizeof name);
    int level = currentLevel >= 1 && currentLevel <= NUM_CAMPAIGNS ? currentLevel : 1;
    int biome = hostBiome >= 0 && hostBiome < NUM_BIOMES ? hostBiome : levelBiome[level - 1];
    int n = net_pack_room(nbuf, netNonce, biome, level, peer_known ? 2 : 1, name);
    send_to(bcast.addr, bcast.port, n);
    for (int k = 1; k <= NET_LOCAL_PORTS; k++) send_to(0x7F000001u, NET_PORT + k, n);
}

void net_poll(float dt)
{
    if (gameState != prevState) {           // a battle starts: its own tally
        if (prevState == GS_MENU && gameState == GS_PLAYING) lanKills = lanDeaths = 0;
        prevState = gameState;
    }
    if (sock < 0) return;
    opening_check();
    tracers = 0;
    uint8_t buf[NET_RECV_BYTES];
    for (int k = 0; k < NET_READS_PER_FRAME && sock >= 0; k++) {
        uint32_t a = 0;
        int port = 0;
        int n = sys_udp_recv(sock, buf, (int)sizeof buf, &a, &port);
        if (n < 0) break;
        if (n > (int)sizeof buf) { refuse("longer than any datagram"); continue; }
        net_take(buf, n, a, port);
    }
    if (sock < 0) return;

    for (int i = 0; i < room_count; i++) rooms[i].silentT += dt;
    int kept = 0;
    for (int i = 0; i < room_count; i++)
        if (rooms[i].silentT <= NET_ROOM_TIMEOUT) rooms[kept++] = rooms[i];
    room_count = kept;

    fullT -= dt;
    if (net_on && net_host && (roomT -= dt) <= 0) {
        roomT = NET_ROOM_EVERY;
        announce();
    }
    if (net_on && net_host && peer_known && !joinSaid && (joinWaitT -= dt) <= 0) say_joined();
    if (net_on && !net_host && peer.addr && (net_joining || (peer_known && !peerGreeted)) && (helloT -= dt) <= 0) {
        helloT = NET_HELLO_EVERY;
        send_hello(peer.addr, peer.port, HELLO_ASK);
    }
    if (net_on && peer_known && peerHeard && (peerSilentT += dt) > NET_PEER_TIMEOUT)
        net_forget_peer(1);
    if (net_on && peer_known && peerGreeted && gameState != GS_MENU && (stateT -= dt) <= 0) {
        stateT = NET_STATE_EVERY;
        send_state();
    }
    strikeT -= dt;
    lanHitT -= dt;
    if (deaths != lastDeaths) {
        if (deaths > lastDeaths && lanHitT > 0 && net_on && peer_known) {
            lanDeaths++;
            say("被 %s 击落", peerName);
            printf("[net] shot down by %s (%d so far)\n", peerName, lanDeaths);
            fflush(stdout);
            lanHitT = 0;
        }
        lastDeaths = deaths;
    }
    if ((tallyT -= dt) <= 0) {
        tallyT = 1.0f;
        if (hitsTaken) {
            printf("[net] hit %d times by %s: %.0f damage, fuselage %.0f of %.0f\n", hitsTaken, peerName, dmgTaken,
                   me.partHp[PART_FUSELAGE], me.partHpMax[PART_FUSELAGE]);
            fflush(stdout);
        }
        hitsTaken = 0;
        dmgTaken = 0;
    }
    if ((refusedT -= dt) <= 0 && refusedSince) {
        printf("[net] %d datagrams refused (last: %s)\n", refusedSince, refusedWhy);
        fflush(stdout);
        refusedSince = 0;
        refusedT = NET_REFUSED_EVERY;
    }
}

// a strike sent: a kill the peer reports soon after is ours
void net_struck(void) { strikeT = NET_KILL_CREDIT; }

// The receiving side's bookkeeping as at program start (net_reset).
void net_peer_reset(void)
{
    netTaken = netRefused = 0;
    memset(peerName, 0, sizeof peerName);
    peerGreeted = 0;
    peerSilentT = 0;
    lanKills = lanDeaths = 0;
    lanHitT = 0;
    roomT = stateT = helloT = refusedT = fullT = strikeT = tallyT = 0;
    joinWaitT = 0;
    joinSaid = hitsTaken = 0;
    dmgTaken = 0;
    peerHeard = 0;
    peerSeq = 0;
    peerSeqSeen = 0;
    peerLanDeaths = -1;
    tracers = lastDeaths = 0;
    stateSeq = 0;
    refusedSince = 0;
    refusedWhy = "";
    versionSaid = 0;
    memset(selfs, 0, sizeof selfs);
    selfCount = 0;
    openNonce = 0;
    prevState = GS_MENU;
}
