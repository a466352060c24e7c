// assets.h -- JSON reader, GLB and OBJ loaders, the model record and its build,
// textures, the model catalogue, warship models and model drawing.
#pragma once
#include <stdint.h>

//
// assets_catalog_gl.cpp (GL side)
//
int  ensure_models(void);                   // scan the models folder; returns the aircraft sets
void wing_textures_init(void);              // the Axis and Allied wing markings
