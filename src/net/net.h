// net.h -- the LAN link: one UDP socket on port 27500, the peer's address, the lobby
// state and its room list, the datagrams both copies send each other (rooms, join and
// answer, the aircraft's state, shots, hits judged by the shooter, leave) and the
// peer's aircraft as shown here.
#pragma once
#include <stdint.h>

#define NET_PORT        27500
#define NET_LOCAL_PORTS 4               // a second copy on one machine listens on 27501..27504
#define NET_VERSION     1               // byte 1 of every datagram type above 5
#define MAX_ROOMS       16
#define NBUF_BYTES      64
#define NET_RECV_BYTES  128             // the longest datagram is 56 bytes; longer is dropped
#define NET_READS_PER_FRAME 256         // datagrams read in one frame at most; a flood waits
#define NET_NAME_MAX    23              // bytes of a room's or player's name as sent
#define NET_SHOWN_NAME  96              // a name escaped for the screen and the console
#define NET_SELF_MAX    4               // addresses found to be this very copy
#define NET_STAND       39              // the player's parking spot; a linked client takes 38

// what a datagram may say: farther, faster or larger is dropped
#define NET_WORLD_HALF   30000.0f       // m from the centre along x and z
#define NET_WORLD_LOW    -200.0f        // m, lowest y
#define NET_WORLD_HIGH   20000.0f       // m, highest y
#define NET_MAX_SPEED    600.0f         // m/s along any axis
#define NET_ANGLE_MAX    3.15f          // rad; angles are sent wrapped into -pi..pi
#define NET_STRIKE_REACH 8.0f           // m from the aircraft's centre, along its own axes
#define NET_MAX_DAMAGE   40.0f          // one bullet's damage at most (the heaviest deal 22)

// timing, seconds
#define NET_ROOM_EVERY   0.25f          // a host announces its room
#define NET_ROOM_TIMEOUT 4.0f           // the lobby drops a room silent this long
#define NET_STATE_EVERY  0.1f           // each side sends its aircraft's state
#define NET_HELLO_EVERY  1.0f           // a client asks again until its host answers
#define NET_PEER_TIMEOUT 5.0f           // a silent peer has left
#define NET_RP_HOLD      1.0f           // the remote aircraft stays shown after a state
#define NET_KILL_CREDIT  10.0f          // a death this soon after the peer's hit is its kill
#define NET_REFUSED_EVERY 5.0f          // the console's line on refused datagrams, at most

// datagram types (byte 0); numbers little-endian, floats IEEE single. Types 3 to 5
// are the first build's, byte for byte; the others start with DG_HEAD_BYTES: type,
// NET_VERSION, the sender's link number (u32, new at each opening of the link).
enum { DG_NONE = 0, DG_OTHER_VERSION = -1,
       DG_JOIN = 3, DG_HIT = 4, DG_SHOT = 5,
       DG_ROOM = 6, DG_HELLO = 7, DG_STATE = 8, DG_LEAVE = 9, DG_STRIKE = 10 };
#define DG_JOIN_BYTES   1               // type only
#define DG_HIT_BYTES    2               // type, then the byte 10 (10 damage to the fuselage)
#define DG_SHOT_BYTES   25              // type; muzzle x y z; unit direction x y z
#define DG_HEAD_BYTES   6
#define DG_LEAVE_BYTES  DG_HEAD_BYTES
#define DG_STATE_BYTES  56              // head; seq u32; pos, vel, yaw pitch roll, throttle
                                        // (f32 x 10); type, side, flags, dead parts (u8 x 4);
                                        // deaths by the peer (u16)
#define DG_STRIKE_BYTES 23              // head; part u8; damage f32; hit point f u r (f32 x 3)
// room: head; biome, campaign, players (u8 x 3); name length u8; name
// hello: head; kind u8; name length u8; name
enum { HELLO_ASK = 0, HELLO_WELCOME = 1, HELLO_FULL = 2 };

struct NetAddr {
    uint32_t addr;                  // IPv4 in host order, 0 for 0.0.0.0
    int      port;
};

// one room of the lobby list
struct Room {
    char    addr[32];               // NUL-terminated dotted address of its host
    int32_t roomBiome;              // row of BIOMES
    int32_t players;                // player count shown
    int32_t campaign;               // 1..10, the host's campaign
    int32_t version;                // the host's NET_VERSION
    int32_t port;
    float   silentT;                // s since it was last heard
    int32_t heard;                  // its first announcement was reported
    char    name[NET_SHOWN_NAME];   // the host's name, escaped
};

// one aircraft's state as it crosses the link
struct NetState {
    uint32_t seq;                   // counts up; an older one arriving late is dropped
    float    pos[3], vel[3];
    float    yaw, pitch, roll;      // rad, -pi..pi
    float    throttle;              // 0..1
    int      spec, side;            // row of SPECS; 0 Allies, 1 Axis
    int      alive, gearDown;
    int      deadParts;             // bit i: part i destroyed
    int      lanDeaths;             // times the sender was shot down by the peer
};

// one datagram as read, every field checked
struct NetMsg {
    int      type;                  // byte 0
    int      version;               // byte 1 of the newer types
    uint32_t nonce;                 // the sender's link number
    char     name[NET_NAME_MAX + 1];// room, hello: as sent, no NUL inside
    int      biome, campaign, players; // room
    int      kind;                  // hello: HELLO_ASK, HELLO_WELCOME, HELLO_FULL
    NetState state;                 // state
    float    muzzle[3], dir[3];     // shot
    int      part;                  // strike: 0..7
    float    damage;                // strike
    float    at[3];                 // strike: ahead, above, right of the hit aircraft's centre
};

// pose the remote aircraft glides toward
struct RemotePose {
    float pos[3];
    float yaw, pitch, roll;         // rad
    float vel[3];                   // m/s, carries the pose on between datagrams
};

//
// net_wire.cpp
//
int  net_pack_shot(uint8_t *out, const float muzzle[3], const float dir[3]); // DG_SHOT_BYTES
int  net_pack_room(uint8_t *out, uint32_t nonce, int biome, int campaign, int players, const char *name);
int  net_pack_hello(uint8_t *out, uint32_t nonce, int kind, const char *name);
int  net_pack_leave(uint8_t *out, uint32_t nonce);
int  net_pack_state(uint8_t *out, uint32_t nonce, const NetState *s);
int  net_pack_strike(uint8_t *out, uint32_t nonce, int part, float damage, const float at[3]);
int  net_read(const uint8_t *d, int len, NetMsg *m); // type taken, DG_NONE, DG_OTHER_VERSION
// NULL when text names one IPv4 host (*addr set), else why not (*addr 0)
const char *net_unicast_refusal(const char *text, uint32_t *addr);
void net_escape(const char *in, char *out, int cap); // control bytes, bad UTF-8, \ and " as \xNN
void net_addr_text(uint32_t a, char *out, int cap);  // dotted, for names and lines
float net_wrap_pi(float d);                 // into -pi..pi: angles sent, and turns the shorter way

//
// net_link.cpp
//
int  net_init(int host, const char *peerText, int joining); // closes first; 1 when open
void net_close(void);                       // says goodbye to a known peer; safe when closed
int  net_listen(void);                      // the lobby hears rooms; 1 when a socket is open
int  net_peer_ready(void);                  // open, peer known with an address, socket valid
int  net_send_shot(const float muzzle[3], const float dir[3]); // the player's guns, per bullet
int  net_send_hit(void);                    // the first build's hit: type, then 10
int  net_send_strike(int part, float damage, const float hitPoint[3]); // a bullet hit rp
int  net_send_join(void);                   // once, after joining a room from the lobby
int  net_join_room(const char *addr);       // lobby: reopen as a joining client; 1 on success
void net_rooms_clear(void);
void net_reset(void);                       // closed, and every value of the link as at program start
void net_peer_reset(void);                  // the receiving side's part of net_reset
const char *net_status(void);               // the HUD's link line
int  net_stand(void);                       // the player's parking spot: a linked client's is the next
void net_update(float dt);                  // the remote aircraft, once per playing frame

//
// net_peer.cpp
//
void net_poll(float dt);                    // every frame: read, answer, announce, send state
void net_take(const uint8_t *d, int len, uint32_t fromAddr, int fromPort); // one datagram
void net_forget_peer(int timedOut);         // the peer left (0) or fell silent (1)
void net_struck(void);                      // a strike went out: the peer's next death is ours

extern int        sock;                     // the UDP socket, -1 closed
extern int        wsa_on;                   // the socket library was started
extern int        net_on;                   // the link is open
extern int        net_host;                 // this copy hosts
extern int        net_joining;              // joined a room from the lobby, waiting for it
extern int        net_listening;            // socket open for the lobby's room list only
extern int        peer_known;               // peer holds the other copy's address
extern NetAddr    peer;                     // the other copy, 0.0.0.0 until known
extern NetAddr    bcast;                    // 255.255.255.255
extern int        netPort;                  // the port this copy's socket is bound to
extern uint32_t   netNonce;                 // this opening's link number
extern uint8_t    nbuf[NBUF_BYTES];         // outgoing datagram
extern Room       rooms[MAX_ROOMS];         // lobby room list
extern int        room_count;
extern int        hostBiome;                // the biome a hosted room announces
extern float      rpT;                      // s the remote aircraft stays shown
extern RemotePose rpTarget;                 // where the peer's last state puts it
extern int        netSent;                  // datagrams handed to the socket since start
extern int        netTaken;                 // datagrams read and acted on since start
extern int        netRefused;               // datagrams read and dropped since start
extern char       peerName[NET_SHOWN_NAME]; // the peer's name (or address), escaped
extern int        peerGreeted;              // the peer's hello arrived: it speaks this version
extern float      peerSilentT;              // s since the peer was last heard
extern int        lanKills, lanDeaths;      // this battle's kills of the peer, deaths by it
extern float      lanHitT;                  // s left in which a death is the peer's kill
