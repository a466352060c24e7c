// render_clouds_gl.cpp -- clouds and effects drawing.
#include "render/render.h"

void clouds_texture_init(void) {}
void clouds_init(void) {}
