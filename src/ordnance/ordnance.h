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
int  bomb_count(void);                      // live bombs, for the frame's ship collisions
