// flight_guns.cpp -- bullets, hits and the part-by-part damage model.
#include "flight/flight.h"

void update_bullets(float dt) {}
