// render_hooks_gl.cpp -- the frame's other drawers as empty stand-ins, so the pipeline
// runs before they exist. Whoever writes one of them in its own file deletes its line
// here (battlefield objects, effects, aircraft and their shadow casters).
#include "render/render_gl.h"

void draw_raids(void) {}
void draw_debris(void) {}
void draw_fires(void) {}
void draw_bombs(void) {}
void draw_ordnance_models(void) {}

void draw_plane_markers(void) {}
void draw_bullets(void) {}
void draw_parts(void) {}
void draw_clouds(void) {}
