// battle.h -- the headless battle runner: one campaign played by the real playing
// frame at a fixed 1/60 s, what happened in it counted from the world records, and
// the checks a long run makes every frame. The `battle` tool and the tests use it.
#pragma once
#include "app/app_state.h"
#include <stdint.h>

enum { PILOT_PARKED, PILOT_AUTO };          // what the player's aircraft does

// what to run
struct BattleArgs {
    int      campaign;                      // 1..10
    float    minutes;                       // simulated minutes, above 0
    int      pilot;                         // PILOT_PARKED or PILOT_AUTO
    unsigned seed;                          // the random sequence; 1 is a fresh process's
    int      playOn;                        // 1: play on after the campaign's end (soak runs)
    int      length;                        // LENGTH_STANDARD or LENGTH_LONG (--length)
    const char *replay;                     // a recording to play instead, or 0
};

// what happened so far: the game's own account of the battle (app_tally.cpp), copied
// after every frame, and what only the runner keeps; index 0 the player's side, 1 the enemy
struct BattleTally {
    Tally game;                             // frames, seconds, take-offs, losses, releases, ...
    int   ended;                            // times the campaign ended (more than once playing on)
    float endMinute;                        // when it first ended, simulated minutes
    int   won;                              // the first end: 1 victory, 0 defeat
    int   peakAirborne[2];                  // most AI aircraft up at once
    int   playerTakeoffs, playerRounds, playerBombs; // what the player's aircraft did
};

int      battle_parse(int argc, char **argv, BattleArgs *a); // 0 fine, 2 bad arguments
void     battle_clear(void);                 // the records, log, keys and hooks as a fresh run has them
void     battle_start(const BattleArgs *a, BattleTally *t);  // the campaign as the menu starts it
int      battle_start_replay(const BattleArgs *a, BattleTally *t, char *why, int n); // 0: refused, why
int      battle_frame(BattleTally *t);      // one frame; 0 once the campaign (or the recording) is over
const char *battle_diverged(void);          // a played recording's divergence, "" none
int      battle_check(char *why, int n);    // 1 when the world is sound, else the first fault
uint64_t battle_hash(void);                 // the end state in one number
int      battle_airborne(int side);         // AI aircraft of the side in the air now
void     battle_airfield_log(int i, char *out, int n); // airfield i's changes of owner, or ""

extern const char *BATTLE_USAGE;            // the usage line
