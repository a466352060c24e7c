// flight.h -- the aircraft table, the player's flight model, ground handling and
// landing, weapons and resupply, aircraft pose, AI pilots, guns and damage, and the
// carrier-deck and hull tests.
#pragma once
#include "campaign/campaign.h"

//
// flight_player.cpp
//
// what one player frame has worked out before the surface rules run
struct PlayerFrame {
    float F[3], U[3], R[3];     // basis of the attitude after this frame's controls
    float v;                    // |meVel| at the start of the frame, m/s
    float T, D;                 // thrust and drag, m/s^2
    float g;                    // ground level under the frame-start position, m
    int   deck;                 // carrier under the frame-start position, -1 none
    int   cls;                  // aircraftClass of the player's type
};

void  update_player(float dt);              // the player's aircraft, once per playing frame
void  lift_drag(float alpha, float *cl, float *cd); // coefficients with the stall rule
float engine_factor(const Plane *p);        // 0 dead or dry, 0.3..1 by engine health

void  flight_reset(void);                   // every flight global back to its program start
void  guns_reset(void);                     // the bullets, the frame's bullet grids
void  targets_reset(void);                  // the fleet passes' target tables
void  leaders_reset(void);                  // the fleet passes' squadron leaders

extern float gearShiftT;                    // s until W or S may step the throttle again
extern float boundT;                        // s until the out-of-area warning may repeat
extern float prevAlt;                       // the player's altitude at the end of the last playing frame, m

//
// flight_ground.cpp
//
void player_ground_roll(const PlayerFrame *f, float dt); // roll, carry, capture, take-off
void player_air_contact(const PlayerFrame *f, float dt); // terrain, sea, decks, warships
void player_die(const char *msg);           // crash: message, deaths, shot-down state (a
                                            // campaign just ended keeps its result screen)

//
// flight_weapons.cpp
//
void player_loadout_keys(void);             // C window and the number keys, on the ground
void player_store_keys(void);               // P bombs, then B air-burst bomb or rocket
void player_keys_reset(void);              // battle start: C, 1-3, P and B count as up
void player_guns(float dt);                 // left button: magazine, reload, shots

extern float refillMsgT;                    // s until the out-of-ammunition message repeats
extern int   aabFuseSel;                    // 1..9 s fuse of the next air-burst bomb, 3 at start

//
// flight_ai.cpp -- AI pilots on the ground: parked, taxi, take-off roll, approach, roll-out
//
void update_ai(Plane *p, int side, int idx, float dt); // one AI aircraft: side 0 wing, 1 en, idx there
void update_ai_fleet(float dt);             // every en record, then every wing record
int  ai_home_af(const Plane *p, int side);  // own home field while held, else the side's first, else 0
int  ai_opponent_airborne(int side);        // the other side has aircraft up (the player not counted)
void update_hq_threat(void);                // hqThreatOn, hqThreatPos from the bombers near each bunker

extern unsigned aiPass;                     // number of the running fleet pass, 0 outside one
extern int      hqThreatOn[2];              // per bunker: an enemy bomber is within 2200 m (the AI answers)
extern float    hqThreatPos[2][3];          // where that bomber is

//
// flight_ai_air.cpp -- AI pilots in the air: crashes, air-burst bombs, kamikazes, guards
//
// a plane's objective, worked out the first time a frame asks for it
struct AiGoal {
    float O[3];                 // the point, m
    int   hq;                   // 1 the opposing bunker (odd squadrons), 0 an airfield
    int   known;                // O and hq are filled in
};

void ai_airborne(Plane *p, int side, int idx, int af, float dt); // states 3 and up, af the home field
int  ai_objective(const Plane *p, int side, float O[3]); // the squadron's target; 1 for a bunker
const float *ai_goal(AiGoal *g, const Plane *p, int side); // ai_objective once per frame
int  ai_owner(int side, int idx);           // bullet owner: 0 own side, idx + 1 enemy
void ai_shoot_nearest(Plane *p, int side, int idx, float range, float dt);
void ai_check_home(Plane *p);               // home below 12 % fuel or without rounds

//
// flight_ai_roles.cpp -- formation followers and the leaders' roles
//
Plane *ai_leader(const Plane *p, int side); // the player, the squadron's live slot 0, or 0
void ai_leaders_build(int side);            // squadron leaders for side's fleet pass
void ai_leaders_drop(int side);             // back to searching the records
int  ai_follow(Plane *p, int side, int idx, AiGoal *g, float dt); // 0 without a leader

//
// flight_orders.cpp -- the player's orders to its own flight (F recall, R attack)
//
enum { WING_FREE, WING_RECALL, WING_ATTACK };
struct WingOrder {
    int   kind;                 // WING_
    float t;                    // s until the order lapses
    float at[3];                // the objective of an attack
};
#define WING_RECALL_S      20.0f    // recalled wingmen hold formation this long
#define WING_ATTACK_S      90.0f    // an attack ends at the latest after this
#define WING_ORDER_REACH_M 2500.0f  // R looks for an objective this far round the player
extern WingOrder wingOrder;
int  wing_order_recall(void);               // F: 1 when there are wingmen to recall
int  wing_order_attack(void);               // R: 1 when sent at an objective
void wing_orders_tick(float dt);            // the order lapses or is carried out
void wing_orders_clear(void);               // a new battle: no order
void ai_lead(Plane *p, int side, int idx, int af, AiGoal *g, float dt);

//
// flight_ai_move.cpp -- steering, target search, guns and bomb release
//
float  angle_wrap(float a);                 // angle into [-pi, pi]
void   ai_forward(const Plane *p, float F[3]); // the nose direction of pose_basis
void   air_move(Plane *p, const float target[3], float k, float dt); // never below ground + 80 m
Plane *nearest_enemy_of(int side, const float pt[3], float dmax, int *idx); // idx -1 player or none
void   ai_targets_build(int side);          // the opponents' table for side's pass (update_ai_fleet)
void   ai_targets_drop(int side);           // back to reading the records
void   ai_targets_refresh(int side);        // rebuild after an opponent was hit by a ram
void   ai_guns(Plane *p, const float target[3], float dt, int owner); // one round inside 750 m, 0.965 cone
int    ai_release_bomb(Plane *p, int side, const float target[3]); // 1 when a bomb left the rack

extern int aiTargetTables;                  // 1: fleet passes search the opponents' table

//
// flight_guns.cpp
//
#define MAX_BULLETS   400
#define BULLET_LIFE   1.6f              // s
#define OWNER_OWN     0                 // fired by the player or a wing plane
#define OWNER_INERT   99                // tested against nothing
#define OWNER_SHIP    60                // + ship index; enemy planes use index + 1

// one machine-gun bullet in flight
struct Bullet {
    float pos[3];               // m
    float vel[3];               // m/s
    float life;                 // s left, BULLET_LIFE at spawn
    float damage;               // dealt on a hit
    int   owner;                // OWNER_OWN, OWNER_INERT, or the enemy side's shooters
    int   active;               // 1 while in flight
    int   mine;                 // 1 when the player fired it
};

Bullet *spawn_bullet(const float pos[3], const float vel[3], int owner, float damage); // NULL when full
void update_bullets(float dt);              // move, then test ships, magazines, bunkers, aircraft
int  hit_part(const Plane *p, const float at[3]); // PART_ index the point lies in
void damage_plane(Plane *p, int part, float dmg, const float at[3]);
void damage_player(float n);                // fuselage damage with the player's death rule
void player_shot_down(const float at[3]);   // explosion, message, deaths, state 3

extern Bullet bullets[MAX_BULLETS];         // every bullet of every shooter

//
// flight_pose.cpp
//
void pose_basis(float yaw, float pitch, float roll, float F[3], float U[3], float R[3]); // U, R may be 0
int  af_near_own(const float p[3]);         // first own airfield within 700 m, or -1
int  af_own_apron(const float p[3]);        // first own airfield within APRON_REACH_M (its stands too), or -1
#define CEILING_M          4200.0f          // no aircraft climbs higher
#define GROUND_ROLL_MAX_MS 70.0f           // fastest ground roll (252 km/h; lift-off at 55 m/s)
#define GROUND_BRAKE_MS2   12.0f            // braking down to it after a fast touch-down
#define APRON_REACH_M   1000.0f             // the farthest stand lies 950 m from the field's centre
#define LOADOUT_SLOW_MS 15.0f               // parked or rolling slowly: the loadout window opens

//
// flight_deck.cpp -- Pearl Harbor carriers and warships; nothing there on other campaigns
//
void carrier_frame_v6(int c, float x, float z, float *along, float *across);
int  deck_index_v6(float x, float z);       // carrier whose deck covers (x, z), or -1
float carrier_bow_yaw(int c);               // the yaw that faces carrier c's bow (sin h, cos h)
int  pearl_solid_v6(const float p[3], int *kind); // 1 inside a hull: kind 2 carrier, 100 + i warship i
