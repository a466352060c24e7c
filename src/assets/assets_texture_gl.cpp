// assets_texture_gl.cpp -- image textures with mipmaps built on the CPU.
#include "assets/assets.h"

unsigned make_texture_mip(int w, int h, const unsigned char *px) { return 0; }
unsigned make_texture_mip_cap(int w, int h, const unsigned char *px) { return 0; }
