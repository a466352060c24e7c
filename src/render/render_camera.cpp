// render_camera.cpp -- the chase, cockpit and menu cameras.
#include "render/render.h"

float camPos[3], camTarget[3];

void update_camera(float dt) {}
