// ui.h -- glyph atlas and text drawing, the flight HUD, tactical map, pause screen
// and the menus. All positions are window pixels, origin bottom-left, y up; a text
// position is the left end of its baseline.
#pragma once
#include <stdint.h>
#include "ui/ui_menu.h"

#define NUM_FONTS    2                  // 0 regular 22 px (lines, labels), 1 bold 40 px (banners)
#define ATLAS_PX     1024               // atlas side, pixels
#define GLYPH_SLOTS  2048               // open-hash glyph table per font
#define STAGE_PX     128                // largest glyph cell, pixels
#define TEXT_UNITS   512                // UTF-16 units per text, terminator included
#define PRINT_BYTES  256                // formatted line, terminator included
#define PREFILL_UNITS 1072              // characters rasterised at start-up

// one cached character of one font
struct Glyph {
    uint16_t code;                      // UTF-16 code unit
    uint16_t x, y;                      // top-left of its atlas rectangle
    uint16_t w, h;                      // rectangle size, 0 when the atlas had no room
    uint16_t advance;                   // pen advance, pixels
    uint16_t ascent;                    // the font's ascent when rasterised, 0 without room
    uint8_t  used;                      // 1 once filled
};

#define TEXT_BOXES 256                  // texts a recorded screen may hold

// where one drawn text's glyphs lie (recorded while textBoxN >= 0)
struct TextBox {
    float box[4];                       // x0, y0, x1, y1, pixels
    int   font;
    char  text[96];                     // its start, to name it
};

//
// ui_font.cpp
//
void   font_init(void);                 // faces, ascents, atlas cursors and textures (start-up)
int    make_cn_font(int height, int bold); // rasteriser handle, -1 when no face exists
Glyph *font_glyph(int f, uint16_t code); // rasterised on first use; NULL when the table is full
void   font_flush(int f);               // send newly rasterised glyphs to the atlas texture
int    str_cp(const char *text);        // 65001 UTF-8, 0 single-byte (Latin-1)
int    text_utf16(const char *text, uint16_t *out, int cap); // units, -1 when cap is too small
int    font_width(int f, const char *text); // pen advance of the whole text, 0 when empty
int    text_line_h(int f);              // the distance of two lines of font f that never touch
void   draw_text(float x, float y, const char *text, int f); // current colour; leaves blending on

//
// ui_font_print.cpp
//
void hud_printf(float x, float y, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
void hud_printf_c(float x, float y, const char *fmt, ...) __attribute__((format(printf, 3, 4))); // centred on x
void hud_printf_cb(float x, float y, const char *fmt, ...) __attribute__((format(printf, 3, 4))); // banner
void dt_cb(float x, float y, const char *text);  // banner: font 1, shadow, (1, 0.8, 0.2), centred
void banner_text(float x, float y, const char *text, float r, float g, float b); // the same in a colour
void stat_bar(float x, float y, const char *label, float v); // menu statistic, v clamped to 0..1
void part_bar(float x, float y, const char *label, float v); // HUD damage bar, red 0 .. green 1

//
// ui_font_prefill.cpp
//
void font_preload(void);                // the start-up list into both atlases
void font_preload_regular(void);        // the list into the regular atlas (start-up)
void font_prefill_menu(void);           // a menu frame's share of the list into the banner atlas
int  font_prefill_step(int f, int n);   // n more of font f's list; 1 while any remain
#define FONT_PREFILL_PER_FRAME 96       // banner characters a menu frame rasterises

//
// ui_hud_draw.cpp -- the overlay's flat drawing
//
void ui_begin_2d(void);                 // pixel projection; depth, lighting, fog, texturing off
void ui_end_2d(void);                   // matrices back, frame base state
void ui_blend(void);                    // alpha blending on
void ui_rect(float x0, float y0, float x1, float y1);
void ui_rect_c(float x, float y, float w, float h); // w x h centred on (x, y)
void ui_rect_loop(float x0, float y0, float x1, float y1);
void ui_line(float x0, float y0, float x1, float y1);
void ui_circle(float cx, float cy, float r, int n); // outline of n points

//
// ui_hud.cpp
//
#define HUD_LINES 7                     // warning and message lines at most

// one line of the HUD's warning and message block
struct HudLine {
    const char *text;
    float       col[4];
};

void draw_overlay(void);                // after draw_frame: the HUD, menus or pause screen, then the open map
void draw_hud(void);                    // the 2D overlay by game state: HUD, menus, pause screen
void draw_flight_hud(void);             // game state 1, in its fixed drawing order
int  hud_lines(HudLine out[HUD_LINES]); // this frame's warnings, then the messages; count
void hud_altitude_seen(float alt, float t); // the altitude the last flight HUD saw, at game time t
float hud_left_y(int k);                // baseline of the left column's line k (5 the fuel bar)
float hud_log_y(int n);                 // baseline of the message block's line n, 0 the lowest
float hq_numbers_y(void);               // baseline of the bunkers' hit points
float part_bar_x(void);
float part_bar_y(int k);                // bottom of damage bar k

//
// ui_hud_sight.cpp
//
void dial(float cx, float value, float max, const char *label); // cockpit instrument, centre (cx, 80)
int  lead_marker(float *sx, float *sy); // screen point of the nearest enemy's lead; 0 none shown
void gunsight(void);                    // the zoomed sight with mask, ticks and lead marker
void radar_point(float x, float z, float *ox, float *oy); // heading-up radar offset, pixels
void radar(void);                       // with north marked on its ring and the heading below
void heading_text(char *out, int n);    // "航向 275° W": the player's compass heading

//
// ui_hud_screens.cpp
//
int  shot_down_pick(void);              // number key, click or the pad's A: deployIdx; the button index or -1
void draw_shot_down(void);              // game state 3
void draw_campaign_end(void);           // game state 4

//
// ui_map.cpp
//
void map_point(float x, float z, float *sx, float *sy); // world (x, z) to map pixels
void draw_tac_map(void);                // the tactical map over the HUD

//
// ui_pause.cpp
//
void mc_button(int i, const char *label); // menu page or pause screen button, hover from hoverAnim
int  mc_label_width(const char *label); // a button label's drawn width, pixels (the text_width hook)
void draw_pause(void);

//
// ui_menu_gl.cpp
//
void draw_menu(void);                   // the menu page over the world (game state 0)

extern int      fontH[NUM_FONTS];       // rasteriser handles, -1 none
extern int      fontAscent[NUM_FONTS];  // pixels; also the advance of a unit without an entry
extern unsigned atlasTex[NUM_FONTS];    // GL textures, ATLAS_PX square RGBA
extern int      atX[NUM_FONTS], atY[NUM_FONTS]; // next free atlas position
extern int      atRowH[NUM_FONTS];      // tallest glyph of the current atlas row
extern Glyph    gly[NUM_FONTS][GLYPH_SLOTS];
extern int      glyphsRasterised;       // glyph entries filled so far, both fonts
extern int      textOutline;            // 1: texts get a dark one-pixel rim (the flight HUD, the map)
extern TextBox  textBoxes[TEXT_BOXES];  // the texts drawn since textBoxN was set to 0
extern int      textBoxN;               // -1: nothing recorded
extern const char *const BANNER_TEXTS[]; // every text drawn in the banner face (font 1)
extern const int BANNER_TEXT_N;
extern const char16_t *const PREFILL;   // PREFILL_UNITS characters: signs, Latin, the game's Chinese
extern float    hudFps;                 // measured frame rate, smoothed over about a second
