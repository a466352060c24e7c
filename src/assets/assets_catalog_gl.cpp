// assets_catalog_gl.cpp -- the shared camouflage textures the aircraft and ordnance
// drawers pass as fallback for models with generated uvs. The pattern itself is
// wing_fill (assets_camo.cpp); this side makes the GL textures at start.
#include <GL/glew.h>
#include "assets/assets_gl.h"

unsigned texAxis, texAllied;

void build_wing_tex(unsigned *out)
{
    static uint8_t px[CAMO_SIZE * CAMO_SIZE * 4];
    wing_fill(px);
    *out = make_texture_mip(CAMO_SIZE, CAMO_SIZE, px);
}

// start-up: both sides get their own texture of the one pattern, Axis first
void wing_textures_init(void)
{
    build_wing_tex(&texAxis);
    build_wing_tex(&texAllied);
}
