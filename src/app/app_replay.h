// app_replay.h -- the battle recording's file layout, shared by its writer
// (app_replay.cpp) and its reader (app_replay_play.cpp); nothing outside app/ uses it.
//
//   "KORVAREC"  u16 format  char[48] game version   u16 blocks
//   blocks      u16 id  u32 size  bytes             (start, levels, fleet; in that order)
//   items       frame | run of empty frames | world hash | message log | end
//   end         0xFF  u32 frames  u64 end hash  u32 checksum  "KEND"
//
// A frame is a flags byte, then what changed since the frame before: dt as the
// difference of its bits, the mouse movement, the bytes of the FrameInput record that
// changed (a count, then gap and value pairs). Numbers are little-endian; varints take
// seven bits a byte. The checksum (FNV-1a, 32 bits) covers every byte before it.
#pragma once
#include "app/app.h"
#include "app/app_state.h"
#include "ordnance/ordnance_ships.h"
#include <stdint.h>

#define REPLAY_FORMAT        2                    // 2: the gamepad in the input record
#define REPLAY_VERSION_BYTES 48
#define REPLAY_MAX_FRAMES    (24u * 3600u * 63u)  // a day at the frame loop's fastest
#define REPLAY_MOUSE_MAX     1.0e6                // pixels a frame

static const char REPLAY_MAGIC[8] = { 'K', 'O', 'R', 'V', 'A', 'R', 'E', 'C' };
static const char REPLAY_TAIL[4] = { 'K', 'E', 'N', 'D' };

enum {                                    // the flags of a frame item
    RF_DT = 1,                            // dt changed
    RF_MX = 2, RF_MY = 4,                 // the mouse moved
    RF_IN = 8,                            // bytes of the input record changed
    RF_RUN = 16,                          // alone: a run of empty frames, its length follows
};
enum {                                    // the other items
    RI_CHECK = 0x40,                      // u64: the world hash after the frames so far
    RI_LOG = 0x41,                        // the message log, changed between frames
    RI_END = 0xFF,
};
enum { RB_START = 1, RB_LEVELS = 2, RB_FLEET = 3, RB_COUNT = 3 };

// the campaign table as the battle started with it
struct ReplayLevels {
    Level lv[NUM_CAMPAIGNS];
    int   order[NUM_CAMPAIGNS];
};

// the warship measurements the models gave (decks, hulls), which the flight reads
struct ReplayFleet {
    float hl[NUM_SHIP_SLOTS], hb[NUM_SHIP_SLOTS], top[NUM_SHIP_SLOTS], keel[NUM_SHIP_SLOTS];
    float scale[NUM_SHIP_SLOTS], yoff[NUM_SHIP_SLOTS], yaw[NUM_SHIP_SLOTS], rot[NUM_SHIP_SLOTS];
    float m[NUM_SHIP_SLOTS][16];
    float carHL[NUM_CARRIERS], carHB[NUM_CARRIERS], carDeck[NUM_CARRIERS], carKeel[NUM_CARRIERS];
    int   shipRegN, measured;
};

// the decoder's position and what the frames so far set
struct Rd {
    const uint8_t *p;
    size_t         n, at;
    int            bad;                     // ran past the end or met a malformed item
};
struct Decoded {
    FrameInput in;
    uint32_t   dtBits;
    double     mx, my;
    uint32_t   run;                         // empty frames still to come of a run
};
enum { IT_FRAME, IT_CHECK, IT_LOG, IT_END, IT_BAD };   // what replay_next_item found

// what a checked file holds
struct ReplayLoaded {
    ReplayStart  st;
    ReplayLevels lv;
    ReplayFleet  fleet;
    size_t       items;                     // where the items start
    uint32_t     frames;
    uint64_t     endHash;
};

// The whole file b of n bytes checked: 1 with out filled, else 0 with the one line why.
int      replay_check(const uint8_t *b, size_t n, const char *path, ReplayLoaded *out, char *why, int wn);
// The next item: a frame (d updated), a check or end (hash), a message log, or IT_BAD.
int      replay_next_item(Rd *r, Decoded *d, uint64_t *hash, MessageLog *log);
uint32_t replay_fnv(uint32_t h, const void *p, size_t n);  // FNV-1a, 32 bits
void     replay_version(char out[REPLAY_VERSION_BYTES]);  // this build's, NUL-padded
void     replay_fleet_take(ReplayFleet *f);               // the current measurements
void     replay_fleet_put(const ReplayFleet *f);          // back into the globals
