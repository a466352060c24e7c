// ordnance_fires.cpp -- napalm fire zones on the ground and the fuel fire that
// consumes an aircraft whose tank has been holed.
#include "ordnance/ordnance.h"

FireZone fires[MAX_FIRES];

void fire_spawn(const float at[3]) {}
void update_fires(float dt) {}
void update_fire(Plane *p, float dt) {}
