// ordnance_ships.h -- the Pearl Harbor fleet's records and the warship measurements
// (ordnance_ships.cpp keeps them; the campaign's set-up places aircraft on the decks).
#pragma once
#include <stdint.h>

#define NUM_SHIPS      8                // battleships in the harbour
#define NUM_CARRIERS   6                // the player's carriers
#define NUM_SHIP_SLOTS 14               // warship model slots: 0-4 carriers 1-5, 5-12 ships, 13 carrier 6

// a hull without a measured model (every slot until the warship models are measured)
#define HULL_HL    220.0f                   // half length, m
#define HULL_HB    26.0f                    // half beam, m
#define HULL_DECK  30.0f                    // main deck, m; aircraft stand 2 m lower
#define HULL_TOP   40.0f                    // highest point, m
#define HULL_KEEL  -12.0f                   // keel, m
#define HULL_SCALE 1.8f                     // model units to metres

// one battleship
struct Ship {
    float   pos[3];                     // m, y = 0 the sea surface
    float   hp, hpMax;                  // 6000 at set-up
    int32_t alive;                      // 1 while afloat
    float   gunCool;                    // s to the next anti-aircraft volley
    char    name[24];                   // UTF-8
    float   heading;                    // degrees, 0 toward +z, 90 toward +x
    float   speed;                      // m/s
};

extern Ship        ships[NUM_SHIPS];
extern const char *SHIP_NAMES[NUM_SHIPS];   // battleship names in index order
extern float carrierPos[NUM_CARRIERS][3];   // m, current position
extern float carrierVel[NUM_CARRIERS][3];   // m/s, 0: the carriers lie still (a deck carries what stands on it)
extern float carrierBase[NUM_CARRIERS][3];  // m, anchor position
extern float carrierHp[NUM_CARRIERS];       // 800 at set-up
extern float magPos[2][3];                  // the two ammunition magazines, m
extern float magHp[2];                      // 400 at set-up
extern float pearlCalm;                     // above 0 until the harbour is first attacked
extern float carrierHdg[NUM_CARRIERS];      // degrees, 0
extern int   carrierDead[NUM_CARRIERS];     // 1 once sunk
extern float carHL[NUM_CARRIERS];           // deck half length, m (220)
extern float carHB[NUM_CARRIERS];           // deck half beam, m (26)
extern float carDeck[NUM_CARRIERS];         // deck height for aircraft, m (28)
extern float carKeel[NUM_CARRIERS];         // keel height, m (-12)
extern int   shipRegN;                      // warship models built
extern float gHL[NUM_SHIP_SLOTS];           // measured half length, m (220)
extern float gHB[NUM_SHIP_SLOTS];           // measured half beam, m (26)
extern float gTop[NUM_SHIP_SLOTS];          // highest point, m (40)
extern float gKeel[NUM_SHIP_SLOTS];         // keel depth, m (-12)
extern float gScale[NUM_SHIP_SLOTS];        // model units to metres (1.8)
extern float gYoff[NUM_SHIP_SLOTS];         // vertical offset after scaling, m (0)
extern float gYaw[NUM_SHIP_SLOTS];          // turn about the vertical, degrees (0)
extern float gRot[NUM_SHIP_SLOTS];          // turn about the length axis, degrees (0)
extern float g5M[NUM_SHIP_SLOTS][16];       // model axes to ship axes, column-major (identity)
extern int   gDone;                         // 1 once the measurement has run

void fleet_clear(void);                     // the fleet's records as at program start (not the measurements)
void fleet_measure_defaults(void);          // every slot's measurements and the carriers' decks: HULL_
