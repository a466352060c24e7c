// flight_weapons.cpp -- the player's weapons inside the player's frame: the ground
// loadout window, bombs and napalm, air-burst bombs and rockets, and the guns. For
// now the frame calls land here and do nothing; the stores stay as loaded.
#include "flight/flight.h"

float refillMsgT;

void player_loadout_keys(void) {}
void player_store_keys(void) {}
void player_guns(float dt) {}
