// ordnance.h -- particle and debris pools with the explosion recipes, bombs, napalm
// fire zones and aircraft fuel fires, rockets and air-burst bombs, ships, carriers
// and magazines.
#pragma once
#include "campaign/campaign.h"

//
// ordnance_stubs.cpp -- frame calls whose pools come later
//
void update_bombs(float dt);
void update_fires(float dt);
void update_fire(Plane *p, float dt);
void update_aabombs(float dt);
void update_rockets(float dt);
void update_ships(float dt);
void update_parts(float dt);
void update_debris(float dt);
void damage_ship(int i, float dmg, const float at[3]);
void boom(const float at[3], float size);
void metal_debris(const float at[3]);
void ordnance_clear(void);                  // empty every projectile and effect pool

#define MAX_BOMBS 64

// a falling 500 kg bomb or napalm canister
struct Bomb {
    float pos[3];               // m
    float vel[3];               // m/s
    float life;                 // s until an air burst
    int   active;               // 1 while falling
    int   side;                 // 0 player's side, 1 enemy
    int   kind;                 // 0 bomb, 1 napalm
};

//
// ordnance_bombs.cpp
//
extern Bomb bombs[MAX_BOMBS];               // bombs and napalm in flight
