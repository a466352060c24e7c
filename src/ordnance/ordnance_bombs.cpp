// ordnance_bombs.cpp -- the bomb and napalm pool.
#include "ordnance/ordnance.h"

Bomb bombs[MAX_BOMBS];

void update_bombs(float dt) {}
