// campaign.h -- the world records every subsystem shares (aircraft, airfields,
// headquarters, bomber streams, force pools, counters, selection), the campaign
// table, battle set-up, capture, victory and the save file. The bottom of the game
// above platform: it also declares what every subsystem reads that other subsystems
// keep (the aircraft table, terrain and biomes, the fleet's records, the application's
// frame, input and settings state, the hook table to the window side),
// each under the file that defines it.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "platform/platform.h"

#define MAX_AI        88        // AI aircraft per side
#define MAX_AF        12        // airfield records
#define NUM_RAIDS     8         // distant bomber streams
#define NUM_PARTS     8         // aircraft parts, see the PART_ indices

// sides: 0 the player's (me, wing, bunker 0), 1 the enemy (en, bunker 1); airfields
// also use 2 for neutral
enum { SIDE_OWN, SIDE_ENEMY, SIDE_NEUTRAL };

// what playerSide holds
enum { ALLIES, AXIS };

// aircraft parts, indices of the eight-element arrays of Plane
enum { PART_FUSELAGE, PART_ENGINE, PART_LWING, PART_RWING, PART_TAIL, PART_CANOPY,
       PART_PROP, PART_TANK };

// an AI aircraft's state (aiState): on its stand, taxiing, rolling for take-off, on its
// mission, coming home, rolling out, stopped after landing (flown as on a mission)
enum { AI_PARKED, AI_TAXI, AI_TAKEOFF, AI_MISSION, AI_APPROACH, AI_ROLLOUT, AI_STOPPED };

// an AI aircraft's role (role) and mode (mode)
enum { ROLE_ESCORT = 0, ROLE_BOMBER = 2, ROLE_GARRISON = 3, ROLE_GUARD = 4 };
enum { MODE_NORMAL, MODE_ENGAGING, MODE_KAMIKAZE };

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
    int32_t bombKind;           // 0 bomb, 1 napalm
    int32_t onGround;           // AI: parked, taxiing or rolling
    int32_t squad, slot;        // AI squadron and place in it (0 leader)
    int32_t aiState;            // 0 parked; above 1 airborne
    int32_t role;               // 0 escort, 2 bomber, 3 garrison, 4 headquarters guard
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
extern int      campaignWon;                // 1 won, 0 lost
extern int      currentLevel;               // campaign 1..10
extern int      playerSide;                 // 0 Allies, 1 Axis
extern int      playerSpec;                 // player's aircraft type
extern int      g_enemySpec;                // enemy's main type
extern int      biome;                      // terrain style 0..7
extern int      pearlLevel;                 // 1 while Pearl Harbor runs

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
// app/app_start.cpp -- the start sequence resets every subsystem, so it sits on top;
// the menu starts campaigns through it
//
int  start_campaign(int k);                 // campaign-list entry k: the whole start sequence;
                                            // 0 when a seaplane is refused (menu note set)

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
void lvl_clamp(Level *l);                   // every field into its range
int  lvl_load_file(const char *path);       // 1 when the file gave all ten records; clamps, sorts
int  lvl_read(const unsigned char *b, size_t n); // the same from bytes: 1 when they held all ten
void lvl_load(void);                        // "levels.cfg" or the built-in table
int  lvl_key(int k);                        // 100 difficulty + weight
void lvl_sort(void);                        // campaign list by difficulty
int  enemySpecForLevel(int k);              // enemy main type; consumes rand()

extern Level     lvls[NUM_CAMPAIGNS];       // per campaign index
extern int       lvl_order[NUM_CAMPAIGNS];  // campaign indices in display order

//
// flight/flight_specs.cpp -- the aircraft table
//
#define NUM_SPECS 22

// the rows of the aircraft table (Plane::spec, playerSpec)
enum {
    AC_SPITFIRE, AC_HURRICANE, AC_D520, AC_YAK3, AC_LA5FN, AC_P51, AC_P40, AC_P38,
    AC_F6F, AC_YAK9, AC_IL2, AC_BF109, AC_FW190, AC_MC202, AC_G55, AC_ZERO,
    AC_KI84, AC_KI43, AC_KI30, AC_TYPE92, AC_E13A, AC_JU87, AC_COUNT
};
static_assert(AC_COUNT == NUM_SPECS, "one name per aircraft row");

// one row of the aircraft table
struct PlaneSpec {
    const char *name;           // display name, also in kill messages
    const char *country;        // country of origin, Chinese
    float speed;                // 0..1 rating: thrust and AI top speed
    float agility;              // 0..1: control authority
    float armor;                // 0..1: part hit points
    float firepower;            // 0..1: ammunition, rate of fire, bullet damage
    float colA[3], colB[3];     // colour-like triples, unread
    float lengthFactor;         // fuselage length factor, places the built-in propeller
    float shape[7];             // further shape numbers, unread
    float engineStation;        // twin-engine propeller station
    float engineHeight;         // twin-engine propeller height
    float shape2[3];            // unread
    int   engines;              // 1 or 2
    int   hayate;               // 1 for Ki-84-Hayate, unread
    int   aircraftClass;        // index into CLSNAMES
    int   spare[4];             // unread
};

enum { CLS_DOGFIGHTER, CLS_INTERCEPTOR, CLS_MULTIROLE, CLS_LIGHT_BOMBER, CLS_SEAPLANE,
       CLS_ATTACK };

int   spec_is_bomber(int type);             // 10, 18, 21 or class 3
int   spec_is_seaplane(int type);           // class 4
int   spec_bombs_carried(int type);         // 4 for classes 3 and 5, else 2
float spec_fuel_capacity(int type);         // FUEL_L, 400 outside the table
float spec_bullet_damage(int type);         // 12 + 10 firepower
int   spec_magazine(int type);              // 150 + 150 firepower, truncated

extern const PlaneSpec  SPECS[NUM_SPECS];   // the 22 aircraft types
extern const float      FUEL_L[NUM_SPECS];  // internal fuel, litres
extern const char      *SPEC_FOLDER[NUM_SPECS]; // model folder per type
extern const char      *CLSNAMES[8];        // class names, two spare
extern const char      *PART_NAMES[NUM_PARTS];  // HUD names of the aircraft parts

//
// render/render_height.cpp -- the terrain height function and biomes
//
#define NUM_BIOMES 8

// the rows of BIOMES
enum { BIOME_CHANNEL, BIOME_DESERT, BIOME_SNOW, BIOME_MEDITERRANEAN, BIOME_JUNGLE,
       BIOME_NORMANDY, BIOME_ATOLL, BIOME_BERLIN };

// one landscape style: terrain relief and every landscape colour
struct Biome {
    const char *name;                   // UTF-8, shown in the campaign list
    float heightBias;                   // m, added away from the map centre
    float groundColor[3];               // level ground at or above 2.5 m
    float slopeColor[3];                // steep ground, rock cones
    float shoreColor[3];                // level ground below 2.5 m
    float waterColor[3];                // the sea
    float fogColor[3];                  // fog and frame clear colour
    float skyTopColor[3];               // sky dome at the zenith
    float skyHorizonColor[3];           // sky dome at the horizon
    int   treeStyle;                    // 2 snowy trees, else green
    int   islands;                      // 1 island world, 0 continental relief
};

float terrain_h(float x, float z);          // ground height, m, at any point
float terrain_ceiling(void);                // no ground of the current biome rises above this, m
void  apply_biome(int b);                   // biome = b (0 outside 0..7), g_fogColor, then g_app.biome_changed
int   biome_has_sea(int b);                 // seaplanes may fly here
int   biome_sea_drawn(int b);               // the sea and its backdrop are drawn (all but the desert)
const Biome *cur_biome(void);               // row of the current biome (row 0 when out of range)

// the one sun: the direction towards it (not normalised) lights terrain, sea, models and
// the fixed-function light; the shadow map looks along its normalised form
constexpr float SUN_DIR[3]   = { 0.45f, 0.75f, 0.3f };
constexpr float SUN_DIR_N[3] = { 0.48666424f, 0.81110704f, 0.32444283f };
#define FOG_DENSITY 2.2e-5f                 // exponential-squared fog everywhere, per metre

extern const Biome BIOMES[NUM_BIOMES];      // the eight landscape styles
extern float g_fogColor[3];                 // fog colour of the current biome, shaders read it

//
// ordnance/ordnance_ships.cpp -- the Pearl Harbor fleet's records and the warship measurements
//
#define NUM_SHIPS      8                // battleships in the harbour
#define NUM_CARRIERS   6                // the player's carriers
#define NUM_SHIP_SLOTS 14               // warship model slots: 0-4 carriers 1-5, 5-12 ships, 13 carrier 6
#define CARRIER_AF_Z   14000.0f         // an airfield beyond this z stands for the carrier group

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

void fleet_measure_defaults(void);          // every slot's measurements and the carriers' decks: HULL_

//
// app/app_random.cpp
//
int   rnd15(void);                          // 0..32767, the same sequence every run
float frand(void);
void  rnd_seed(unsigned s);                 // the sequence from seed s (1 is a fresh run's)                          // rnd15() / 32767, 0..1

//
// app/app_input.cpp -- input state, settings and the message log
//
#define NUM_KEYS     349        // GLFW key codes 0..348
#define MSG_LINES    6
#define MSG_BYTES    128

// GLFW key codes the game logic reads (same values as GLFW's, so the simulation
// needs no window header)
enum {
    K_SPACE = 32, K_PERIOD = 46, K_0 = 48, K_1 = 49, K_2 = 50, K_3 = 51, K_9 = 57,
    K_A = 65, K_B = 66, K_C = 67, K_D = 68, K_E = 69, K_F = 70, K_G = 71, K_H = 72,
    K_L = 76, K_M = 77, K_N = 78, K_P = 80, K_Q = 81, K_R = 82, K_S = 83, K_T = 84, K_V = 86,
    K_W = 87, K_X = 88, K_Z = 90,
    K_ESCAPE = 256, K_ENTER = 257, K_TAB = 258, K_BACKSPACE = 259,
    K_RIGHT = 262, K_LEFT = 263, K_DOWN = 264, K_UP = 265,
    K_F1 = 290, K_F11 = 300, K_F12 = 301, K_KP_ENTER = 335,
    K_LSHIFT = 340, K_LCTRL = 341, K_LALT = 342, K_RSHIFT = 344, K_RCTRL = 345,
};

struct MessageLog {
    char  msgs[MSG_LINES][MSG_BYTES];   // line 0 is the newest
    float msgT[MSG_LINES];              // shown while above 0
};

// What the simulation reads from the player's devices in one frame, in one record: the
// callbacks fill the held keys during event polling, input_frame_begin (the start of every
// frame) adds the presses latched since the previous frame and turns the mouse's pixels
// into stick movement; the frame reads nothing else of the devices.
struct InputFrame {
    unsigned char keys[NUM_KEYS];   // 1 while down (press or repeat)
    unsigned char hits[NUM_KEYS];   // 1 when pressed since the previous frame, even if let go again
    float pitchIn, rollIn;          // this frame's mouse movement as stick movement (see MOUSE_STICK_S)
    float fire;                     // 1.0 while the left button is held in play
};

// One pixel of mouse movement moves the stick as far as MOUSE_STICK_S seconds of a unit
// input held, whatever the frame rate: with the middle preset a 300-pixel pull raises the
// nose 15 degrees on the ground (2.2 * 0.0025 * 0.16 * 300 rad).
#define MOUSE_STICK_S 0.16f

void input_frame_begin(void);               // start of a frame: latched presses and mouse into inFrame
int  key_pressed(int key, int *prev);       // pressed since the last frame, or down now and up then; refreshes prev
int  key_tapped(int key);                   // pressed since the previous frame
void write_int_file(const char *name, int v);
int  read_int_file(const char *name, int *v); // 1 when the file holds an integer
void say(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void msg_clear(void);
void utf8_cut(char *s, int maxBytes);       // cut to at most maxBytes on a character boundary

extern InputFrame inFrame;                  // this frame's input
extern unsigned char (&keys)[NUM_KEYS];     // inFrame.keys
extern float      &mouseFire;               // inFrame.fire
extern double     mouseX, mouseY;           // captured cursor movement since the last frame, pixels
extern double     g_cursorX, g_cursorY;     // last cursor position in the window
extern int        mouseLocked;
extern int        viewMode;                 // 0 chase, 1 cockpit
extern int        sndOn, gfxQuality, sensIdx, fovIdx, terrTN, setClouds, setFpsHud;
extern float      mouseSens, fovBase;
extern const float sensPresets[5];
extern const float fovPresets[4];
extern MessageLog g_log;

//
// app/app_frame.cpp -- the frame's state, the screens' state and the hook table
//
// Everything the simulation asks of the window side, in one table: the _gl side fills
// it in at start (gl_side_hooks and main); headless runs and tests leave it empty, and
// every caller checks the entry first.
struct AppHooks {
    void (*set_cursor_captured)(int on);    // disable or restore the cursor, centre it
    void (*request_close)(void);            // the window is asked to close
    void (*quality_changed)(int level);     // F11 passes the level to the plug-in
    void (*menu_update)(float dt);          // the menu state's update
    void (*load_models)(void);              // campaign start: models of the current types
    void (*clouds_reset)(void);             // campaign start: the cloud layer re-rolled
    void (*audio_init)(void);               // campaign start: the sound device
    void (*gl_finish)(void);                // campaign start: wait for the GL pipeline
    void (*biome_changed)(void);            // apply_biome: fog and clear colour from g_fogColor
    unsigned (*tex_make)(int w, int h, const unsigned char *px); // RGBA texels to a texture, 0 failed
    void (*tex_delete)(unsigned tex);       // one texture name given back
    int  (*close_requested)(void);          // start-up: window events polled; 1 once a close was asked
    void (*sound_boom)(const float at[3], float size); // an explosion to be heard
    // the LAN link's, set when it opens (headless too)
    void (*lan_shot)(const float muzzle[3], const float dir[3]); // the player fired one bullet
    int  (*lan_strike)(int part, float damage, const float at[3]); // a bullet hit the peer (rp)
};

// the values of gameState
enum { GS_MENU, GS_PLAYING, GS_PAUSED, GS_SHOT_DOWN, GS_OVER };

void capture_mouse(int on);                 // lock (1) or release (0) the mouse

extern float      camShake;                 // camera shake amplitude, m (render_camera.cpp keeps
                                            // it; explosions and hits set it)
extern int        gameState;                // GS_
extern int        W, H;                     // framebuffer size
extern float      dt;                       // current frame length, capped
extern float      gtime;                    // sum of all frame lengths
extern char       g_exeDir[512];            // folder holding the models folder, ends in '/'
extern float      prevAlt;
extern int        hqThreatOn[2];            // per bunker: an enemy bomber is within 2200 m (the AI answers)
extern float      hqThreatPos[2][3];        // where that bomber is
extern float      dmgFlash, hitT;           // screen flash and hit-marker timers
extern int        mapOpen;                  // tactical map shown
extern int        menuEscPrev;              // Esc's previous-frame flag, shared with the menu
extern int        menuPage, helpShown, menuHover, uiClick;
extern float      hoverAnim[16];
extern int        deployIdx;                // airfield chosen on the shot-down screen
extern int        forcedBiome;              // -1 none
extern int        loadoutOpen;              // loadout window shown
extern float      quitArmT;                 // s left for the Q that confirms quitting
#define QUIT_CONFIRM_S 2.0f
extern char       menuNote[128];
extern AppHooks   g_app;                    // the window side's hooks
