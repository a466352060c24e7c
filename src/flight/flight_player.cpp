// flight_player.cpp -- the player's flight model and controls.
#include "flight/flight.h"

void update_player(float dt) {}
