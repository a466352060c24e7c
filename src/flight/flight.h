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

extern float gearShiftT;                    // s until W or S may step the throttle again
extern float boundT;                        // s until the out-of-area warning may repeat

//
// flight_ground.cpp
//
void player_ground_roll(const PlayerFrame *f, float dt); // roll, carry, capture, take-off
void player_air_contact(const PlayerFrame *f, float dt); // terrain, sea, decks, warships
void player_die(const char *msg);           // crash: message, deaths, shot-down state

//
// flight_weapons.cpp
//
void player_loadout_keys(void);             // C window and the number keys, on the ground
void player_store_keys(void);               // P bombs, then B air-burst bomb or rocket
void player_guns(float dt);                 // left button: magazine, reload, shots

extern float refillMsgT;                    // s until the out-of-ammunition message repeats
extern int   aabFuseSel;                    // 1..9 s fuse of the next air-burst bomb, 3 at start

//
// flight_ai.cpp
//
void update_ai(Plane *p, int side, float dt);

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
};

void spawn_bullet(const float pos[3], const float vel[3], int owner, float damage); // dropped when full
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

//
// flight_deck.cpp -- Pearl Harbor carriers and warships; nothing there on other campaigns
//
void carrier_frame_v6(int c, float x, float z, float *along, float *across);
int  deck_index_v6(float x, float z);       // carrier whose deck covers (x, z), or -1
int  pearl_solid_v6(const float p[3], int *kind); // 1 inside a hull: kind 2 carrier, 100 + i warship i
