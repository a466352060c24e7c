// ui_font.cpp -- the two glyph atlases and text drawing: UTF-8 (or Latin-1) text to
// UTF-16 units, the per-font open-hash glyph tables filled on first use through the
// platform rasteriser, shelf packing into 1024 x 1024 textures, and one quad batch
// per text.
#include "ui/ui.h"
#include "platform/platform_font.h"
#include <GL/glew.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

static_assert(sizeof(Glyph) == 16, "a glyph entry is 16 bytes");

int      fontH[NUM_FONTS] = { -1, -1 };
int      fontAscent[NUM_FONTS];
unsigned atlasTex[NUM_FONTS];
int      atX[NUM_FONTS], atY[NUM_FONTS], atRowH[NUM_FONTS];
Glyph    gly[NUM_FONTS][GLYPH_SLOTS];
int      glyphsRasterised;
int      textOutline;
TextBox  textBoxes[TEXT_BOXES];
int      textBoxN = -1;

//   size  bold
static const int FONT_PX[NUM_FONTS]   = { 22, 40 };
static const int FONT_BOLD[NUM_FONTS] = { 0,  1  };

// the rasteriser's staging cell and the atlases as the CPU last wrote them; rows
// written since the last upload are sent before the atlas is drawn from
static uint8_t stageBits[STAGE_PX * STAGE_PX];
static uint8_t atlasPix[NUM_FONTS][ATLAS_PX * ATLAS_PX * 4];
static int     dirtyLo[NUM_FONTS] = { ATLAS_PX, ATLAS_PX }, dirtyHi[NUM_FONTS];

// One face for the game's text at height pixels: the Chinese faces by name, then any
// Chinese face, then whatever the system has (said once on the console).
int make_cn_font(int height, int bold)
{
    static int warned;
    int f = sys_font_open("Microsoft YaHei", height, bold);
    if (f < 0) f = sys_font_open("SimSun", height, bold);
    if (f < 0) f = sys_font_open(NULL, height, bold);
    if (f >= 0) return f;
    f = sys_font_open_any(height, bold);
    if (!warned) {
        warned = 1;
        if (f >= 0) printf("[font] no Chinese face found: using %s, Chinese text stays blank\n", sys_font_family(f));
        else printf("[font] no font face found: text stays blank\n");
    }
    return f;
}

void font_init(void)
{
    for (int f = 0; f < NUM_FONTS; f++) {
        fontH[f] = make_cn_font(FONT_PX[f], FONT_BOLD[f]);
        fontAscent[f] = sys_font_ascent(fontH[f], FONT_PX[f]);
        atX[f] = atY[f] = 2;
        atRowH[f] = 0;
        memset(gly[f], 0, sizeof gly[f]);
        memset(atlasPix[f], 0, sizeof atlasPix[f]);
        dirtyLo[f] = ATLAS_PX;
        dirtyHi[f] = 0;
        if (!atlasTex[f]) glGenTextures(1, &atlasTex[f]);
        glBindTexture(GL_TEXTURE_2D, atlasTex[f]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ATLAS_PX, ATLAS_PX, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlasPix[f]);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The rows of font f's atlas written since the last upload go to its texture.
void font_flush(int f)
{
    if (dirtyLo[f] >= dirtyHi[f] || !atlasTex[f]) return;
    glBindTexture(GL_TEXTURE_2D, atlasTex[f]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyLo[f], ATLAS_PX, dirtyHi[f] - dirtyLo[f], GL_RGBA,
                    GL_UNSIGNED_BYTE, atlasPix[f] + (size_t)dirtyLo[f] * ATLAS_PX * 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    dirtyLo[f] = ATLAS_PX;
    dirtyHi[f] = 0;
}

static int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Shelf packing: a w x h rectangle at the cursor, a new row when the current one is
// full; 0 when the atlas has no room left (the cursor may still have moved down).
static int atlas_place(int f, int w, int h)
{
    if (atX[f] + w > ATLAS_PX - 2) {
        atX[f] = 2;
        atY[f] = atY[f] + atRowH[f] + 2;
        atRowH[f] = 0;
        if (atY[f] + h > ATLAS_PX - 2) return 0;
        atRowH[f] = h;
        return 1;
    }
    if (atY[f] + h > ATLAS_PX - 2) return 0;
    if (h > atRowH[f]) atRowH[f] = h;
    return 1;
}

Glyph *font_glyph(int f, uint16_t code)
{
    Glyph *tab = gly[f], *g = NULL;
    for (int k = 0; k < GLYPH_SLOTS; k++) {
        Glyph *e = &tab[(code + k) & (GLYPH_SLOTS - 1)];
        if (e->used && e->code == code) return e;
        if (!e->used) { g = e; break; }
    }
    if (!g) return NULL;

    int cx, cy;
    sys_font_measure(fontH[f], FONT_PX[f], code, &cx, &cy);
    int w = clampi(cx + 2, 1, STAGE_PX), h = clampi(cy + 2, 1, STAGE_PX);
    memset(g, 0, sizeof *g);
    g->code = code;
    g->advance = (uint16_t)clampi(cx, 0, 65535);
    g->used = 1;
    glyphsRasterised++;
    if (!atlas_place(f, w, h)) return g;    // no room: advances, draws nothing

    sys_font_render(fontH[f], code, stageBits, STAGE_PX, STAGE_PX);
    for (int r = 0; r < h; r++) {
        uint8_t *dst = atlasPix[f] + ((size_t)(atY[f] + r) * ATLAS_PX + atX[f]) * 4;
        const uint8_t *src = stageBits + r * STAGE_PX;
        for (int c = 0; c < w; c++, dst += 4) {
            dst[0] = dst[1] = dst[2] = 255;
            dst[3] = src[c];
        }
    }
    if (atY[f] < dirtyLo[f]) dirtyLo[f] = atY[f];
    if (atY[f] + h > dirtyHi[f]) dirtyHi[f] = atY[f] + h;
    g->x = (uint16_t)atX[f];
    g->y = (uint16_t)atY[f];
    g->w = (uint16_t)w;
    g->h = (uint16_t)h;
    g->ascent = (uint16_t)fontAscent[f];
    atX[f] += w + 2;
    return g;
}

// 65001 when the bytes are well-formed UTF-8 with at least one multi-byte sequence,
// else 0 (the single-byte code page).
int str_cp(const char *text)
{
    const unsigned char *s = (const unsigned char *)text;
    int multi = 0;
    while (*s) {
        unsigned char c = *s++;
        int more;
        if (c < 0x80) continue;
        if ((c & 0xE0) == 0xC0) more = 1;
        else if ((c & 0xF0) == 0xE0) more = 2;
        else if ((c & 0xF8) == 0xF0) more = 3;
        else return 0;
        for (int k = 0; k < more; k++, s++)
            if ((*s & 0xC0) != 0x80) return 0;  // also stops at the terminator
        multi = 1;
    }
    return multi ? 65001 : 0;
}

int text_utf16(const char *text, uint16_t *out, int cap)
{
    if (!text) return 0;
    const unsigned char *s = (const unsigned char *)text;
    int utf8 = str_cp(text) == 65001, n = 0;
    while (*s) {
        uint32_t cp = *s++;
        if (utf8 && cp >= 0x80) {
            int more = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : 1;
            cp &= more == 3 ? 0x07 : more == 2 ? 0x0F : 0x1F;
            for (int k = 0; k < more; k++) cp = (cp << 6) | (*s++ & 0x3F);
            if (cp > 0x10FFFF) cp = 0xFFFD;
        }
        // the single-byte code page here is Latin-1: a byte is its own code point
        int units = cp >= 0x10000 ? 2 : 1;
        if (n + units > cap - 1) return -1;  // the terminator needs the last unit
        if (units == 2) {
            cp -= 0x10000;
            out[n++] = (uint16_t)(0xD800 + (cp >> 10));
            out[n++] = (uint16_t)(0xDC00 + (cp & 0x3FF));
        } else {
            out[n++] = (uint16_t)cp;
        }
    }
    out[n] = 0;
    return n;
}

// The height of a character cell in font f (ascent and descent) and a pixel more:
// lines this far apart never touch.
int text_line_h(int f)
{
    const Glyph *g = font_glyph(f, 0x56FD);  // 国, a full-height character
    int h = g && g->h > 2 ? g->h - 2 : (fontAscent[f] * 4) / 3;
    return h + 1;
}

int font_width(int f, const char *text)
{
    uint16_t u[TEXT_UNITS];
    int n = text_utf16(text, u, TEXT_UNITS), w = 0;
    for (int i = 0; i < n; i++) {
        const Glyph *g = font_glyph(f, u[i]);
        w += g ? g->advance : fontAscent[f];
    }
    return w;
}

// One pass of the text's quads at (pen, base); the box the glyphs cover goes to *box.
static void text_quads(const Glyph *const *g, int n, int f, float pen, float base, float box[4])
{
    const float inv = 1.0f / ATLAS_PX;
    box[0] = pen; box[1] = base; box[2] = pen; box[3] = base;
    glBegin(GL_QUADS);
        for (int i = 0; i < n; i++) {
            if (!g[i]) { pen += fontAscent[f]; continue; }
            if (g[i]->w > 0 && g[i]->h > 0) {
                float top = base + g[i]->ascent - 1, bot = top - g[i]->h;
                float u0 = g[i]->x * inv, v0 = g[i]->y * inv;
                float u1 = (g[i]->x + g[i]->w) * inv, v1 = (g[i]->y + g[i]->h) * inv;
                glTexCoord2f(u0, v0); glVertex2f(pen, top);
                glTexCoord2f(u1, v0); glVertex2f(pen + g[i]->w, top);
                glTexCoord2f(u1, v1); glVertex2f(pen + g[i]->w, bot);
                glTexCoord2f(u0, v1); glVertex2f(pen, bot);
                if (pen + g[i]->w > box[2]) box[2] = pen + g[i]->w;
                if (bot < box[1]) box[1] = bot;
                if (top > box[3]) box[3] = top;
            }
            pen += g[i]->advance;
        }
    glEnd();
}

void draw_text(float x, float y, const char *text, int f)
{
    uint16_t u[TEXT_UNITS];
    int n = text_utf16(text, u, TEXT_UNITS);
    if (n <= 0 || !atlasTex[f]) return;     // nothing to draw, or no atlas yet (font_init)
    const Glyph *g[TEXT_UNITS];
    for (int i = 0; i < n; i++) g[i] = font_glyph(f, u[i]);
    font_flush(f);

    // whole pixels keep the linear-filtered glyphs sharp
    float pen = floorf(x + 0.5f), base = floorf(y + 0.5f), box[4];
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, atlasTex[f]);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (textOutline) {
        // a dark rim one pixel round every glyph keeps pale text readable on snow and
        // sand; a faded line (the message log fades its lines) keeps a firmer rim
        float c[4];
        glGetFloatv(GL_CURRENT_COLOR, c);
        float rim = 2.0f * c[3];
        glColor4f(0, 0, 0, 0.8f * (rim < 1.0f ? rim : 1.0f));
        static const float RIM[8][2] = { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 },
                                         { -1, -1 }, { 1, -1 }, { -1, 1 }, { 1, 1 } };
        for (const auto &o : RIM) text_quads(g, n, f, pen + o[0], base + o[1], box);
        glColor4fv(c);
    }
    text_quads(g, n, f, pen, base, box);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    if (textBoxN >= 0 && textBoxN < TEXT_BOXES && box[2] > box[0]) {
        TextBox *b = &textBoxes[textBoxN++];
        const float inset[4] = { 1, 1, -1, -1 };    // the cells, without the blank margins
        for (int k = 0; k < 4; k++) b->box[k] = box[k] + inset[k];
        b->font = f;
        snprintf(b->text, sizeof b->text, "%s", text);
    }
}
