// render_grid.cpp -- which 300 m cell the terrain mesh was last built around.
#include "render/render.h"

int tIX = 99999, tIZ = 99999;

void terrain_cache_invalidate(void) { tIX = tIZ = 99999; }
