// flight_ai.cpp -- AI pilots.
#include "flight/flight.h"

void update_ai(Plane *p, int side, float dt) {}
