// ordnance.h -- particle and debris pools with the explosion recipes, bombs, napalm
// fire zones and aircraft fuel fires, rockets and air-burst bombs, ships, carriers
// and magazines.
#pragma once
#include "campaign/campaign.h"

#define MAX_PARTICLES 500
#define MAX_DEBRIS    40
#define MAX_BOMBS     64
#define MAX_FIRES     16

// particle kinds: how a particle moves and how the drawer treats it
enum { PK_FLAME, PK_SMOKE, PK_SPARK, PK_SPRAY, PK_RING };

// one flame, smoke puff, spark or metal fragment, spray droplet or ring on the water
struct Particle {
    float pos[3];               // m
    float vel[3];               // m/s
    float life;                 // s left
    float maxLife;              // s at spawn; life / maxLife is the fade
    float size;                 // billboard size, m (ring radius for PK_RING)
    float color[3];             // RGB 0..1
    int   kind;                 // PK_ value; anything else moves like a spark
    int   active;               // 1 while the slot is in use
};

// one tumbling piece of wreckage shed by a damaged aircraft
struct Debris {
    float pos[3];               // m
    float vel[3];               // m/s
    float axis[3];              // unit tumble axis
    float angle;                // tumble angle, rad
    float spin;                 // tumble rate, rad/s
    float life;                 // s left, 8 at spawn
    float size;                 // half-length, m
    int   part;                 // PART_ index that broke off
    int   active;               // 1 while in use
};

//
// ordnance_parts.cpp -- the effect pools and their recipes; every draw comes from
// the battle's random sequence in a fixed order, so a battle replays its effects
//
void add_part(const float pos[3], const float vel[3], float life, float size,
              float r, float g, float b, int kind); // one particle, dropped when full
void update_parts(float dt);
void boom(const float at[3], float size);   // explosion, 1 standard; below 1/14 nothing
void splash(const float at[3], float size); // water impact at the surface
void metal_debris(const float at[3]);       // an airframe breaking up in the air
void spawn_debris(const float at[3], int part); // one wreckage piece, dropped when full
void update_debris(float dt);
void rnd_dir(float out[3]);                 // random unit vector, uniform on the sphere
void sparks(const float at[3], int n);      // n hit sparks: 40..120 m/s, 0.25 s
void effects_clear(void);                   // both pools empty
void ordnance_clear(void);                  // every projectile and effect pool empty (campaign start)

extern Particle parts[MAX_PARTICLES];       // flames, smoke, sparks, spray, rings
extern Debris   debris[MAX_DEBRIS];         // tumbling wreckage

// what a Bomb carries: BOMB_500KG or BOMB_NAPALM (campaign/campaign.h, as Plane::bombKind)
// a falling 500 kg bomb or napalm canister
struct Bomb {
    float pos[3];               // m
    float vel[3];               // m/s
    float life;                 // s until an air burst
    int   active;               // 1 while falling
    int   side;                 // 0 player's side, 1 enemy
    int   kind;                 // BOMB_500KG or BOMB_NAPALM
};

// a burning napalm area on the ground
struct FireZone {
    float pos[3];               // centre, y the ground height there
    float life;                 // s left, 10 at ignition
    int   active;               // 1 while burning
};

//
// ordnance_bombs.cpp
//
void update_bombs(float dt);                // fall, smoke, burst, damage by side

extern Bomb bombs[MAX_BOMBS];               // bombs and napalm in flight

//
// ordnance_fires.cpp
//
void fire_spawn(const float at[3]);         // a napalm fire zone on the ground under at
void update_fires(float dt);                // flames, smoke, embers, burns low aircraft
void update_fire(Plane *p, float dt);       // one aircraft's engine smoke and tank fire

extern FireZone fires[MAX_FIRES];           // napalm fire zones

//
// ordnance_rockets.cpp -- RS-132 rockets: motor, proximity fuse, bursts
//
#define MAX_ROCKETS 8

// one RS-132 rocket in flight
struct Rocket {
    float   pos[3];             // m
    float   vel[3];             // m/s
    float   life;               // s until it bursts in flight (4 for the player's)
    float   motor;              // s of motor burn left (1.2 at the player's launch)
    int32_t active;             // 1 while flying
    int32_t side;               // 0 player's side, 1 enemy
    int32_t mine;               // 1 when the player fired it
};

void update_rockets(float dt);

extern Rocket rkts[MAX_ROCKETS];            // rockets in flight

//
// ordnance_aabombs.cpp -- Type-3 air-burst bombs: retarded fall, time fuse, fragment cloud
//
#define MAX_AABOMBS 8

// one time-fused air-burst bomb
struct AaBomb {
    float   pos[3];             // m
    float   vel[3];             // m/s
    float   fuse;               // s until the burst (1..9 chosen, 3 for AI drops)
    int32_t active;             // 1 while falling
    int32_t side;               // 0 player's side, 1 enemy
    int32_t mine;               // 1 when the player released it
};

void update_aabombs(float dt);

extern AaBomb aabs[MAX_AABOMBS];            // air-burst bombs falling

//
// ordnance_ships.cpp -- the Pearl Harbor fleet's records and the warship measurements,
// the ships' manoeuvres and guns, ship and magazine damage
//
void update_ships(float dt);                // Pearl Harbor only: dodge, anchor, head home, guns
void pearl_surprise(void);                  // the harbour's first attack ends the calm, once
void damage_ship(int i, float dmg, const float at[3]);  // battleship i, nothing once sunk
void damage_mag(int m, float dmg, const float at[3]);   // magazine m, Pearl Harbor only
int  carrier_in_reach(const float at[3], float r);      // first afloat carrier within r on the
                                                        // harbour raid, -1 none
void carrier_sink_if_spent(int c);          // at 0 hit points: sunk, its fireball, the message
// the fleet's records (Ship, ships, carriers, magazines, measurements): ordnance_ships.h
