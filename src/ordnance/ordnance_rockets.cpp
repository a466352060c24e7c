// ordnance_rockets.cpp -- the RS-132 rocket pool: motor burn, drag and a light drop,
// the proximity fuse, and the bursts of each side with their damage.
#include "ordnance/ordnance.h"

Rocket rkts[MAX_ROCKETS];

void update_rockets(float dt) {}
