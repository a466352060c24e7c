// ordnance_stubs.cpp -- frame calls of the ordnance pools that have not landed yet;
// each moves to its own file when its pool arrives.
#include "ordnance/ordnance.h"
#include <string.h>

void update_bombs(float dt) {}
void update_fires(float dt) {}
void update_fire(Plane *p, float dt) {}
void update_aabombs(float dt) {}
void update_rockets(float dt) {}
void update_ships(float dt) {}
void update_parts(float dt) {}
void update_debris(float dt) {}
void damage_ship(int i, float dmg, const float at[3]) {}
void boom(const float at[3], float size) {}
void splash(const float at[3], float size) {}
void add_part(const float pos[3], const float vel[3], float life, float size,
              float r, float g, float b, int kind) {}
void metal_debris(const float at[3]) {}
void ordnance_clear(void)
{
    memset(bombs, 0, sizeof bombs);
}
