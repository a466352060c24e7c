// platform_font.h -- the glyph rasteriser the text drawer asks of the operating
// system: open a face by family and pixel height, its ascent, one UTF-16 unit measured
// and rendered as 8-bit coverage. One implementation per system
// (platform_font_posix.cpp: fontconfig finds the face, FreeType draws it).
#pragma once
#include <stdint.h>

#define SYS_FONT_FACES 2                    // font handles the game opens (regular, bold)

// Opens the face the system finds for family at pixelHeight (the em height, no
// internal leading), bold or regular; a face without a bold style is emboldened.
// Called by make_cn_font at start-up. The face must be able to draw Chinese (language
// zh-cn); family NULL takes any such face. Returns a handle >= 0, or -1 when no
// Chinese-capable face answers.
int  sys_font_open(const char *family, int pixelHeight, int bold);
// The last resort when no Chinese face exists: whatever face the system has at all
// (it draws what it can, the rest measures but stays blank). -1 when there is none.
int  sys_font_open_any(int pixelHeight, int bold);
// Family name of an open face, for the start-up line.
const char *sys_font_family(int font);
// Ascent in pixels (baseline row below the cell top). A handle of -1 gives
// the pixel height's usual ascent so layout still works without a face.
int  sys_font_ascent(int font, int pixelHeight);
// Cell of one UTF-16 unit: advance width cx and cell height cy (ascent + descent), pixels.
void sys_font_measure(int font, int pixelHeight, uint16_t code, int *cx, int *cy);
// Renders one unit as coverage 0..255 into buf (w x h bytes, rows top first), the
// cell's top at row 0 and the baseline at the ascent row, pen at column 0. Pixels
// outside the buffer are dropped; buf is left cleared when the unit has no shape.
void sys_font_render(int font, uint16_t code, uint8_t *buf, int w, int h);
