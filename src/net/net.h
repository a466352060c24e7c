// net.h -- the LAN link: one UDP socket on port 27500, the peer's address, the lobby
// state, the datagrams this copy sends its peer and the peer's aircraft as shown here.
// The link only sends; nothing is read back.
#pragma once
#include <stdint.h>

#define NET_PORT        27500
#define MAX_ROOMS       16
#define NBUF_BYTES      32

// datagram types (byte 0) and sizes; numbers little-endian, floats IEEE single
enum { DG_JOIN = 3, DG_HIT = 4, DG_SHOT = 5 };
#define DG_JOIN_BYTES   1           // type only
#define DG_HIT_BYTES    2           // type, then the byte 10
#define DG_SHOT_BYTES   25          // type; muzzle x y z; unit direction x y z

struct NetAddr {
    uint32_t addr;                  // IPv4 in host order, 0 for 0.0.0.0
    int      port;
};

// one room of the lobby list
struct Room {
    char    addr[32];               // NUL-terminated; the room's name and its host's address
    int32_t roomBiome;              // row of BIOMES
    int32_t players;                // player count shown
};

// pose the remote aircraft glides toward
struct RemotePose {
    float pos[3];
    float yaw, pitch, roll;         // rad
};

//
// net_link.cpp
//
int  net_init(int host, const char *peerText, int joining); // closes first; 1 when open
void net_close(void);                       // safe when nothing is open
int  net_peer_ready(void);                  // open, peer known with an address, socket valid
int  net_pack_shot(uint8_t *out, const float muzzle[3], const float dir[3]); // DG_SHOT_BYTES
int  net_send_shot(const float muzzle[3], const float dir[3]); // the player's guns, per bullet
int  net_send_hit(void);                    // a bullet near the shown remote aircraft
int  net_send_join(void);                   // once, after joining a room from the lobby
int  net_join_room(const char *addr);       // lobby: reopen as a joining client; 1 on success
void net_rooms_clear(void);
const char *net_status(void);               // the HUD's link line
void net_update(float dt);                  // the remote aircraft, once per playing frame

extern int        sock;                     // the UDP socket, -1 closed
extern int        wsa_on;                   // the socket library was started
extern int        net_on;                   // the link is open
extern int        net_host;                 // this copy hosts
extern int        net_joining;              // joined a room from the lobby, waiting for it
extern int        peer_known;               // peer holds the other copy's address
extern NetAddr    peer;                     // the other copy, 0.0.0.0 until known
extern NetAddr    bcast;                    // 255.255.255.255
extern uint8_t    nbuf[NBUF_BYTES];         // outgoing datagram
extern Room       rooms[MAX_ROOMS];         // lobby room list
extern int        room_count;
extern float      rpT;                      // s the remote aircraft stays shown
extern RemotePose rpTarget;                 // never set by the link as it stands: zero
extern int        netSent;                  // datagrams handed to the socket since start
