// platform_font_ft.cpp -- the FreeType half of the glyph rasteriser, the same on every
// system: faces opened from a file (the system's finder picks it), their ascent, and
// one UTF-16 unit measured and rendered at a time into 8-bit coverage.
#include "platform/platform_font.h"
#include "platform/platform_font_ft.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <stdio.h>
#include <string.h>

#define MAX_FACES 8                         // every make_cn_font call of a run, with room

struct SysFace {
    FT_Face face;
    char    file[512];
    int     index, bold;                    // face in the file, bold asked
    int     height;                         // pixels per em
    int     embolden;                       // bold asked, the face has no bold style
    int     ascent, descent;                // pixels, both positive
    char    family[64];
};

static FT_Library ftLib;
static int        ftReady;                  // 1 library up, -1 it failed
static SysFace    faces[MAX_FACES];
static int        nFaces;
static int        loadedFont = -1;          // the glyph slot holds this face's ...
static uint16_t   loadedCode;               // ... unit, ready to render

int ft_lib_up(void)
{
    if (ftReady == 0) ftReady = FT_Init_FreeType(&ftLib) == 0 ? 1 : -1;
    return ftReady > 0;
}

int ft_file_has(const char *file, int index, const uint16_t *codes, int n, char *family, int familySize, int *numFaces)
{
    FT_Face f;
    if (!ft_lib_up() || FT_New_Face(ftLib, file, index, &f) != 0) return 0;
    if (numFaces) *numFaces = (int)f->num_faces;
    int ok = 1;
    for (int i = 0; i < n && ok; i++) ok = FT_Get_Char_Index(f, codes[i]) != 0;
    if (family) snprintf(family, (size_t)familySize, "%s", f->family_name ? f->family_name : "?");
    FT_Done_Face(f);
    return ok;
}

// A face already open with the same file, size and weight is shared.
int ft_open_face(const char *file, int index, const char *family, int pixelHeight, int bold)
{
    for (int i = 0; i < nFaces; i++)
        if (!strcmp(faces[i].file, file) && faces[i].index == index && faces[i].height == pixelHeight &&
            faces[i].bold == bold)
            return i;
    if (nFaces >= MAX_FACES || !ft_lib_up()) return -1;
    SysFace *sf = &faces[nFaces];
    if (FT_New_Face(ftLib, file, index, &sf->face) != 0) return -1;
    if (FT_Set_Pixel_Sizes(sf->face, 0, (FT_UInt)pixelHeight) != 0) {
        FT_Done_Face(sf->face);
        return -1;
    }
    snprintf(sf->file, sizeof sf->file, "%s", file);
    sf->index = index;
    sf->bold = bold;
    sf->height = pixelHeight;
    sf->embolden = bold && !(sf->face->style_flags & FT_STYLE_FLAG_BOLD);
    const FT_Size_Metrics &m = sf->face->size->metrics;
    sf->ascent = (int)((m.ascender + 63) >> 6);
    sf->descent = (int)((-m.descender + 63) >> 6);
    snprintf(sf->family, sizeof sf->family, "%s", family);
    return nFaces++;
}

const char *sys_font_family(int font)
{
    return font >= 0 && font < nFaces ? faces[font].family : "-";
}

int sys_font_ascent(int font, int pixelHeight)
{
    if (font < 0 || font >= nFaces) return pixelHeight - pixelHeight / 5;
    return faces[font].ascent;
}

// Loads the unit's outline into the face's slot (emboldened when asked); 0 when the
// face has no glyph for it.
static int load_unit(int font, uint16_t code)
{
    SysFace *sf = &faces[font];
    FT_UInt gi = FT_Get_Char_Index(sf->face, code);
    // outlines first (embedded bitmap strikes would not embolden alike); a face made
    // only of bitmaps still loads
    if (gi == 0 || (FT_Load_Glyph(sf->face, gi, FT_LOAD_NO_BITMAP) != 0 &&
                    FT_Load_Glyph(sf->face, gi, FT_LOAD_DEFAULT) != 0)) {
        loadedFont = -1;
        return 0;
    }
    if (sf->embolden) FT_GlyphSlot_Embolden(sf->face->glyph);
    loadedFont = font;
    loadedCode = code;
    return 1;
}

void sys_font_measure(int font, int pixelHeight, uint16_t code, int *cx, int *cy)
{
    if (font < 0 || font >= nFaces) {
        *cx = pixelHeight / 2;
        *cy = pixelHeight + pixelHeight / 4;
        return;
    }
    SysFace *sf = &faces[font];
    *cy = sf->ascent + sf->descent;
    // a unit the face lacks keeps a half-em blank, as a missing glyph box would
    *cx = load_unit(font, code) ? (int)((sf->face->glyph->advance.x + 32) >> 6) : sf->height / 2;
}

void sys_font_render(int font, uint16_t code, uint8_t *buf, int w, int h)
{
    memset(buf, 0, (size_t)w * h);
    if (font < 0 || font >= nFaces) return;
    if (!(loadedFont == font && loadedCode == code) && !load_unit(font, code)) return;
    SysFace *sf = &faces[font];
    FT_GlyphSlot g = sf->face->glyph;
    loadedFont = -1;                        // rendering replaces the outline with a bitmap
    if (FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap &bm = g->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    int x0 = g->bitmap_left, y0 = sf->ascent - g->bitmap_top;
    for (int r = 0; r < (int)bm.rows; r++) {
        int y = y0 + r;
        if (y < 0 || y >= h) continue;
        const uint8_t *src = bm.buffer + (long)r * bm.pitch;
        for (int c = 0; c < (int)bm.width; c++) {
            int x = x0 + c;
            if (x >= 0 && x < w) buf[(long)y * w + x] = src[c];
        }
    }
}
