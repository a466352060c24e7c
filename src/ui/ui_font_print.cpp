// ui_font_print.cpp -- formatted text lines (left, centred, banner with its shadow)
// and the two bar widgets: the menu's statistic bar and the HUD's damage bar.
#include "ui/ui.h"
#include "platform/vecmath.h"
#include <GL/glew.h>
#include <stdarg.h>
#include <stdio.h>

// buf: the variadic arguments after fmt formatted into one line, cut at 255 bytes
#define FORMAT_LINE(buf, fmt)                   \
    char buf[PRINT_BYTES];                      \
    do {                                        \
        va_list ap;                             \
        va_start(ap, fmt);                      \
        vsnprintf(buf, sizeof buf, fmt, ap);    \
        va_end(ap);                             \
    } while (0)

void hud_printf(float x, float y, const char *fmt, ...)
{
    FORMAT_LINE(buf, fmt);
    draw_text(x, y, buf, 0);
}

// The width is measured in font 0, the font the line is drawn in, and half of it is taken off x: a
// 100-pixel line at x 400 starts at 350.
void hud_printf_c(float x, float y, const char *fmt, ...)
{
    FORMAT_LINE(buf, fmt);
    draw_text(x - font_width(0, buf) / 2.0f, y, buf, 0);
}

void banner_text(float x, float y, const char *text, float r, float g, float b)
{
    float left = x - font_width(1, text) / 2.0f;
    int recorded = textBoxN;                // the shadow is no text of its own
    glColor4f(0, 0, 0, 0.85f);
    draw_text(left + 3, y - 3, text, 1);
    textBoxN = recorded;
    glColor4f(r, g, b, 1);
    draw_text(left, y, text, 1);
}

void dt_cb(float x, float y, const char *text) { banner_text(x, y, text, 1.0f, 0.8f, 0.2f); }

void hud_printf_cb(float x, float y, const char *fmt, ...)
{
    FORMAT_LINE(buf, fmt);
    dt_cb(x, y, buf);
}


void stat_bar(float x, float y, const char *label, float v)
{
    v = clamp01(v);
    glColor3f(0.85f, 0.85f, 0.88f);
    draw_text(x, y, label, 0);
    // Set here as well because draw_text returns before enabling blending when the label is empty.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.15f, 0.15f, 0.18f, 0.8f);
    ui_rect(x + 60, y - 4, x + 260, y + 12);
    glColor4f(0.95f, 0.75f, 0.2f, 0.95f);
    // The clamp above keeps the fill inside the 200-pixel track: v 0.5 ends it 100 pixels in, and
    // the cast drops part pixels.
    ui_rect(x + 60, y - 4, x + 60 + (int)(200 * v), y + 12);
    glDisable(GL_BLEND);
}

void part_bar(float x, float y, const char *label, float v)
{
    v = clamp01(v);
    glColor3f(0.16f, 0.16f, 0.18f);
    ui_rect(x, y, x + 126, y + 14);
    // Fades from green to red as v falls: 1 gives (0, 1, 0.18), 0 gives (1, 0.18, 0.18).
    glColor3f(1 - v, 0.18f + 0.82f * v, 0.18f);
    ui_rect(x + 1, y + 1, x + 1 + (int)(124 * v), y + 13);
    glColor3f(0.9f, 0.95f, 0.9f);
    draw_text(x + 134, y, label, 0);
}
