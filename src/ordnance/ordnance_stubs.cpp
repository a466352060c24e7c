// ordnance_stubs.cpp -- frame calls of the ordnance pools that have not landed yet;
// each moves to its own file when its pool arrives.
#include "ordnance/ordnance.h"
#include "flight/flight.h"
#include <string.h>

void update_parts(float dt) {}
void update_debris(float dt) {}
void rnd_dir(float out[3]) { out[0] = 0; out[1] = 1; out[2] = 0; }
void spawn_bullet(const float pos[3], const float vel[3], int owner, float damage) {}
void damage_plane(Plane *p, int part, float dmg, const float at[3]) {}
void damage_player(float n) {}
void boom(const float at[3], float size) {}
void splash(const float at[3], float size) {}
void add_part(const float pos[3], const float vel[3], float life, float size,
              float r, float g, float b, int kind) {}
void metal_debris(const float at[3]) {}
void ordnance_clear(void)
{
    memset(bombs, 0, sizeof bombs);
    memset(rkts, 0, sizeof rkts);
    memset(aabs, 0, sizeof aabs);
    memset(fires, 0, sizeof fires);
}
