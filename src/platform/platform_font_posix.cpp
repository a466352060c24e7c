// platform_font_posix.cpp -- finding the face on Linux: fontconfig picks it (the asked
// family when it covers Chinese, then any Chinese face, then any face at all); the
// FreeType half (platform_font_ft.cpp) measures and renders it.
#include "platform/platform_font.h"
#include "platform/platform_font_ft.h"
#include <fontconfig/fontconfig.h>
#include <stdio.h>
#include <string.h>

static int fcReady;                         // 1 fontconfig up, -1 it failed

static int lib_up(void)
{
    if (fcReady == 0) {
        fcReady = (FcInit() && ft_lib_up()) ? 1 : -1;
        if (fcReady < 0) printf("[font] fontconfig or FreeType would not start: text stays blank\n");
    }
    return fcReady > 0;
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
    return got ? ft_open_face(file, index, fam, pixelHeight, bold) : -1;
}

int sys_font_open(const char *family, int pixelHeight, int bold)
{
    return open_pattern(family, pixelHeight, bold, 1);
}

int sys_font_open_any(int pixelHeight, int bold)
{
    return open_pattern(NULL, pixelHeight, bold, 0);
}
