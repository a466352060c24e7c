// fuzz_hooks.h -- shared by the model fuzz targets: a texture maker that runs the
// headless halving and mip arithmetic on every decoded image instead of GL.
#pragma once
#include "assets/assets.h"
#include "app/app_state.h"
#include <stdlib.h>

static void fuzz_level(int, int, int, const unsigned char *px, void *user) { *(unsigned *)user += px[0]; }

static unsigned fuzz_make(int w, int h, const unsigned char *px)
{
    if ((long)w * h > (1 << 20)) return 7;          // big images: the arithmetic is tested elsewhere
    int cw, ch;
    unsigned char *cap = tex_cap(w, h, px, &cw, &ch);
    unsigned sum = 0;
    tex_mip_levels(cw, ch, cap ? cap : px, fuzz_level, &sum);
    free(cap);
    return 7;
}

static void fuzz_delete(unsigned) {}

static void fuzz_hooks(void)
{
    g_app.tex_make = fuzz_make;
    g_app.tex_delete = fuzz_delete;
}
