// ordnance_aabombs.cpp -- the Type-3 air-burst bomb pool: the retarded fall with its
// smoke trail, the time fuse, and the fragment cloud of each side with its damage.
#include "ordnance/ordnance.h"

AaBomb aabs[MAX_AABOMBS];

void update_aabombs(float dt) {}
