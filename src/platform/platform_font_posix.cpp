// platform_font_posix.cpp -- the glyph rasteriser on Linux: fontconfig picks the face
// (the asked family when it covers Chinese, then any Chinese face, then any face at
// all), FreeType measures and renders one UTF-16 unit at a time into 8-bit coverage.
#include "platform/platform_font.h"
#include <fontconfig/fontconfig.h>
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

static int lib_up(void)
{
    if (ftReady == 0) {
        ftReady = (FcInit() && FT_Init_FreeType(&ftLib) == 0) ? 1 : -1;
        if (ftReady < 0) printf("[font] fontconfig or FreeType would not start: text stays blank\n");
    }
    return ftReady > 0;
}

// The best match of pat as a file and face index; 0 when fontconfig has none, or when
// needZh is set and the match cannot draw Chinese.
static int match_file(FcPattern *pat, int needZh, char *file, int fileSize, int *index, char *family)
{
    FcConfigSubstitute(NULL, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern *m = FcFontMatch(NULL, pat, &res);
    if (!m) return 0;
    int ok = 1;
    FcLangSet *ls = NULL;
    if (needZh && (FcPatternGetLangSet(m, FC_LANG, 0, &ls) != FcResultMatch ||
                   FcLangSetHasLang(ls, (const FcChar8 *)"zh-cn") == FcLangDifferentLang))
        ok = 0;
    FcChar8 *f = NULL, *fam = NULL;
    if (ok && FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch) {
        snprintf(file, fileSize, "%s", (const char *)f);
        if (FcPatternGetInteger(m, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
        if (FcPatternGetString(m, FC_FAMILY, 0, &fam) != FcResultMatch) fam = (FcChar8 *)"?";
        snprintf(family, 64, "%s", (const char *)fam);
    } else {
        ok = 0;
    }
    FcPatternDestroy(m);
    return ok;
}

// A face already open with the same file, size and weight is shared.
static int open_face(const char *file, int index, const char *family, int pixelHeight, int bold)
{
    for (int i = 0; i < nFaces; i++)
        if (!strcmp(faces[i].file, file) && faces[i].index == index && faces[i].height == pixelHeight &&
            faces[i].bold == bold)
            return i;
    if (nFaces >= MAX_FACES) return -1;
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

static int open_pattern(const char *family, int pixelHeight, int bold, int needZh)
{
    if (!lib_up()) return -1;
    FcPattern *pat = FcPatternCreate();
    // without a family the plain sans face of the system is the best stand-in
    FcPatternAddString(pat, FC_FAMILY, (const FcChar8 *)(family ? family : "sans-serif"));
    if (needZh) FcPatternAddString(pat, FC_LANG, (const FcChar8 *)"zh-cn");
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddDouble(pat, FC_PIXEL_SIZE, pixelHeight);
    char file[512], fam[64];
    int index = 0, got = match_file(pat, needZh, file, sizeof file, &index, fam);
    FcPatternDestroy(pat);
    return got ? open_face(file, index, fam, pixelHeight, bold) : -1;
}

int sys_font_open(const char *family, int pixelHeight, int bold)
{
    return open_pattern(family, pixelHeight, bold, 1);
}

int sys_font_open_any(int pixelHeight, int bold)
{
    return open_pattern(NULL, pixelHeight, bold, 0);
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
