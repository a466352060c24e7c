// render_height.cpp -- the closed-form terrain height and the biome table.
#include "render/render.h"

void apply_biome(int b) { biome = b; }
