// assets_catalog_gl.cpp -- the model catalogue of the models folder.
#include "assets/assets.h"

int  ensure_models(void) { return 0; }
void wing_textures_init(void) {}
