// campaign.h -- the world records every subsystem shares (aircraft, airfields,
// headquarters, bomber streams, force pools, counters, selection), the campaign
// table, battle set-up, capture, victory and the save file. The layer just above the
// base tier (app/app_state.h, the aircraft table, the terrain function).
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "flight/flight_specs.h"

#define MAX_AI        88        // AI aircraft per side
#define MAX_AF        12        // airfield records
#define NUM_RAIDS     8         // distant bomber streams
#define CARRIER_AF_Z  14000.0f  // an airfield beyond this z stands for the carrier group

// sides: 0 the player's (me, wing, bunker 0), 1 the enemy (en, bunker 1); airfields
// also use 2 for neutral
enum { SIDE_OWN, SIDE_ENEMY, SIDE_NEUTRAL };

// what playerSide holds
enum { ALLIES, AXIS };

// an AI aircraft's state (aiState): on its stand, taxiing, rolling for take-off, on its
// mission, coming home, rolling out, stopped after landing (flown as on a mission)
enum { AI_PARKED, AI_TAXI, AI_TAKEOFF, AI_MISSION, AI_APPROACH, AI_ROLLOUT, AI_STOPPED };

// an AI aircraft's role (role) and mode (mode)
enum { ROLE_ESCORT = 0, ROLE_BOMBER = 2, ROLE_GARRISON = 3, ROLE_GUARD = 4 };
enum { MODE_NORMAL, MODE_ENGAGING, MODE_KAMIKAZE };

// what an aircraft's bombs are (bombKind) and what a falling Bomb carries
enum { BOMB_500KG, BOMB_NAPALM };

// one aircraft: the player's, an AI's or the LAN peer's
struct Plane {
    float   pos[3];             // m, y is the altitude above the sea
    float   vel[3];             // m/s
    float   yaw;                // rad, 0 looks along -Z, positive turns the nose toward -X
    float   pitch;              // rad, positive nose up
    float   roll;               // rad, positive banks left
    float   speed;              // airspeed, m/s
    float   throttle;           // 0..1
    float   hp, hpMax;          // airframe hit points (follow the fuselage part)
    int32_t alive;              // 1 live aircraft; 0 free slot or dead player
    int32_t gunSide;            // alternates left and right guns or racks
    int32_t gearDown;           // 1 gear down
    int32_t spec;               // row of SPECS, 0..21
    float   propAngle;          // rad, kept below 628
    float   gearAnim;           // 0 retracted .. 1 down
    float   gunCool;            // s
    float   respawnT;           // s
    float   aiTimerA;           // s
    float   aiTimerB;           // s
    float   partHp[NUM_PARTS];
    float   partHpMax[NUM_PARTS];
    int32_t partDead[NUM_PARTS];
    int32_t partState[NUM_PARTS]; // 0 intact, 1 damaged, 2 destroyed
    int32_t ammo, ammoCap;      // loaded magazine
    int32_t ammoReserve, reserveCap;
    float   reloadT;            // s
    float   fireLevel;          // fuel-tank fire intensity
    int32_t tankFire;           // 1 while the tank leaks and burns
    int32_t bombsLeft;          // bombs or napalm canisters
    int32_t aaBombs;            // time-fused air-burst bombs
    int32_t rockets;
    float   elevator, aileron, rudder; // -1..1, for drawing
    float   fuel, fuelCap;      // litres
    int32_t bombKind;           // BOMB_500KG or BOMB_NAPALM
    int32_t onGround;           // AI: parked, taxiing or rolling
    int32_t squad, slot;        // AI squadron and place in it (0 leader)
    int32_t aiState;            // AI_; from AI_TAKEOFF on, rolling or airborne
    int32_t role;               // ROLE_
    int32_t parkSpot;           // parking spot at the home airfield
    int32_t homeAf;             // index into afs
    int32_t mode;               // 0 normal, 1 engaging, 2 kamikaze dive
    int32_t diving;             // 1 during a bombing dive
    float   launchT;            // s until a parked AI starts to taxi
    uint8_t kamikaze;           // 1 kamikaze pilot
};

struct Airfield {
    float   x, z;               // m; height comes from the terrain
    int32_t owner;              // 0 player's side, 1 enemy, 2 neutral
    float   capture[2];         // capture progress, s, per side
    char    name[20];           // UTF-8, at most 19 bytes
};

struct Hq {
    float pos[3];               // y is 2.0
    float hp, hpMax;            // 2500 at set-up
};

struct Raid {
    float   pos[3];
    float   dir[3];             // unit direction of travel
    int32_t side;
    int32_t count;              // aircraft drawn, 36..59
    float   speed;              // m/s
};

//
// campaign_world.cpp
//
void plane_parts_init(Plane *p);            // equipment and condition for p->spec
int  plane_side(const Plane *p);            // 0 player's side, 1 enemy (rp counts as 0)
int  plane_is_player(const Plane *p);
void world_clear(void);                     // every record back to program start
void af_set_name(Airfield *a, const char *name); // cut at 19 bytes on a character boundary
int  count_add(int v, int d);               // v + d held to 0..COUNT_MAX (score, kills, deaths)
void count_kill(int points, int mine);      // an enemy down: points scored, a kill (the player's own when mine)

extern Plane    me;                         // the player's aircraft
extern Plane    wing[MAX_AI];               // AI aircraft of side 0
extern Plane    en[MAX_AI];                 // AI aircraft of side 1
extern Plane    rp;                         // the LAN peer as shown here
extern float    meVel[3];                   // player velocity integrated by the flight model
extern int      meGear;                     // player throttle step
extern int      meOnGround;                 // 1 on ground, deck or water
extern Airfield afs[MAX_AF];
extern int      naf;                        // airfields in use
extern int      hqAf[2];                    // each side's headquarters airfield
extern float    afAmmo[MAX_AF];             // rounds in stock per airfield
extern float    afFuel[MAX_AF];             // litres in stock per airfield
extern Hq       hqs[2];                     // 0 the player's bunker, 1 the enemy's
extern Raid     raids[NUM_RAIDS];
extern int      reserve[2];                 // reinforcements still to come per side
extern int      strength[2];                // aircraft in the air per side
extern int      score, kills, deaths, killsInLevel;
#define COUNT_MAX 1000000000               // score, kills and deaths stop here (saved as int32)
extern int      myKills;                    // of kills, those the player's own weapons made
extern char     deathCause[64];             // what the player's last loss said ("坠入海中!", ...)
extern int      campaignWon;                // 1 won, 0 lost
extern int      currentLevel;               // campaign 1..10
extern int      playerSide;                 // 0 Allies, 1 Axis
extern int      playerSpec;                 // player's aircraft type
extern int      g_enemySpec;                // enemy's main type
// biome: render/render_height.h; pearlLevel: app/app_state.h

//
// campaign_compass.cpp -- north +z, east -x; degrees clockwise from north
//
float bearing_deg(float dx, float dz);      // towards the offset (dx, dz), 0 .. 360
float heading_deg(float yaw);               // where the nose of yaw points
const char *compass_en(float deg);          // "N", "NE", ... "NW"
const char *compass_cn(float deg);          // "北", "东北", ... "西北"
const char *direction_cn(const float from[3], const float to[3]); // where `to` lies seen from `from`

//
// campaign_setup.cpp
//
#define HQ_HP          2500.0f              // a headquarters bunker's hit points
#define HQ_LONG_FACTOR 3.0f                 // the long battle's bunkers: a third of the damage each
enum { LENGTH_STANDARD, LENGTH_LONG, NUM_LENGTHS };  // the campaign-length setting

void setup_campaign(int level);             // airfields, headquarters, reserves, streams
void gen_ai(Plane *p, int side, int squad, int slot, int homeAf, int spot);
void park_spot(int af, int spot, float out[3]);  // apron grid, or a deck on the carrier group
int  player_stand(int af);                  // the player's spot at airfield af
int  free_stand(int af, int spot, const Plane *self); // spot, or the next one nobody else stands on
#define PLAYER_STAND      39    // the apron's last spot, 950 m from the field's centre (a LAN client's the one before)
#define PLAYER_DECK_STAND 18    // carrier 4's stern-most deck place: the whole deck ahead
#define CARRIER_STANDS    36    // six deck places on each of the six carriers
#define APRON_STANDS_MAX  96    // the apron grid's rows go on past its 40 spots when full
void find_water_spot(float out[3]);         // open water on the 4200 m ring, height 0.8
void find_land_near_v6(const float p[3], float out[3]); // p on land, or the nearest dry ring point
int  af_index_owned(int n);                 // n-th airfield of side 0, fallbacks first / 0

extern int campaignLength;                  // LENGTH_: "length.cfg", the runner's --length

//
// campaign_capture.cpp
//
void update_capture(float dt);              // neutral airfields change hands
void check_win(void);                       // ends a running campaign when its rule says so

//
// campaign_save.cpp
//
#define SAVE_FIELDS 11                      // int32 values of "savegame.cfg"
#define SAVE_BYTES  44

void save_pack(unsigned char out[SAVE_BYTES]);  // the record of the running values
int  save_unpack(const unsigned char *b, size_t n); // 1 when taken: the first SAVE_BYTES of n
int  save_write(const char *path);          // 1 once the new file has replaced the old
int  save_read(const char *path);           // 1 when the file held a record
void save_game(void);                       // "savegame.cfg", with the saved message
void load_game(void);                       // "savegame.cfg" at start-up
void raid_spec_swap(int spec);              // the harbour raid flies spec; the player's choice is kept
void raid_spec_restore(void);               // the raid is over: the player's own choice again
extern int raidSpecKeep;                    // the player's own type while a raid flies another, else -1

// what the saved game holds, as the main menu shows it
struct SavedShow { int level, score, kills, spec; };

extern int  saveKnown;                      // 1 once a saved game was read or written
extern SavedShow savedShow;                 // its campaign, score, kills and aircraft
extern char saveNote[64];                   // the last save's outcome, for the pause screen
extern int  saveNoteOk;                     // 1 when that save worked

//
// campaign_tables.cpp -- the ten fixed campaigns, indexed by campaign index k (number k + 1)
//
#define NUM_CAMPAIGNS     10
#define AFL_PER_CAMPAIGN  8             // airfields of a campaign's layout
#define PEARL_CAMPAIGN    9             // index of the Pearl Harbor raid

// one airfield of a campaign's starting layout
struct AfLayout {
    const char *name;                   // UTF-8 display name
    float       x, z;                   // m
    int32_t     owner;                  // 0 player's side, 1 enemy, 2 neutral
};

extern const char    *campaignNames[NUM_CAMPAIGNS];  // shown in the campaign list
extern const int      levelBiome[NUM_CAMPAIGNS];     // terrain style, row of BIOMES
extern const float    HQ_OWN[NUM_CAMPAIGNS][2];      // player's bunker (x, z), m
extern const float    HQ_ENEMY[NUM_CAMPAIGNS][2];    // enemy bunker (x, z), m
extern const AfLayout AFL[NUM_CAMPAIGNS][AFL_PER_CAMPAIGN]; // starting airfields
extern const int      AXIS_ENEMY[NUM_CAMPAIGNS];     // enemy type when the player flies Axis

//
// campaign_levels.cpp
//
// one campaign's editable record; "levels.cfg" holds ten of these, little-endian
struct Level {
    int32_t weight;                     // 5..15, secondary sort key
    int32_t enemyNation;                // 0 German, 1 Italian, 2 Japanese, 3 any Axis type
    int32_t difficulty;                 // 1..3 stars, primary sort key
    int32_t spare;                      // 2..4, kept and clamped only
};
#define LEVELS_FILE_BYTES 160

void lv_defaults(void);                     // the built-in table
void lvl_clear(void);                       // program start: every record zero, the list in index order
void lvl_clamp(Level *l);                   // every field into its range
int  lvl_load_file(const char *path);       // 1 when the file gave all ten records; clamps, sorts
int  lvl_read(const unsigned char *b, size_t n); // the same from bytes: 1 when they held all ten
void lvl_load(void);                        // "levels.cfg" or the built-in table
int  lvl_key(int k);                        // 100 difficulty + weight
void lvl_sort(void);                        // campaign list by difficulty
int  enemySpecForLevel(int k);              // enemy main type; an Allied player's draws one rnd15

extern Level     lvls[NUM_CAMPAIGNS];       // per campaign index
extern int       lvl_order[NUM_CAMPAIGNS];  // campaign indices in display order
