// platform_font_win32.cpp -- finding the face on Windows: FreeType reads the files of
// the Windows fonts folder. A family by name is looked for under its usual files; a
// Chinese face is one with glyphs for a few common characters; the folder is walked
// in name order, so the same machine always gives the same face.
#include "platform/platform.h"
#include "platform/platform_font.h"
#include "platform/platform_font_ft.h"
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

// the usual files of the families the game asks for, regular then bold
struct FamilyFiles {
    const char *family;
    const char *regular[2], *bold[2];
};
static const FamilyFiles FAMILY_FILES[] = {
    { "Microsoft YaHei", { "msyh.ttc", "msyh.ttf" }, { "msyhbd.ttc", "msyhbd.ttf" } },
    { "SimSun",          { "simsun.ttc", "simsun.ttf" }, { NULL, NULL } },
};
// 中文字 (Chinese, text, character) and the digits: what a face must draw to count
static const uint16_t ZH_CODES[] = { 0x4E2D, 0x6587, 0x5B57, '0', 'A' };
// the plain faces tried first when nothing Chinese is there at all
static const char *const ANY_FIRST[] = { "arial.ttf", "tahoma.ttf", "segoeui.ttf" };

static char fontsDir[MAX_PATH];

static const char *fonts_dir(void)
{
    if (!fontsDir[0]) {
        char win[MAX_PATH];
        UINT n = GetWindowsDirectoryA(win, sizeof win);
        if (n == 0 || n >= sizeof win) snprintf(win, sizeof win, "C:/Windows");
        snprintf(fontsDir, sizeof fontsDir, "%s/Fonts", win);
    }
    return fontsDir;
}

// Opens file (a name in the fonts folder), its first face that draws Chinese when needZh.
static int open_file(const char *name, int needZh, int pixelHeight, int bold)
{
    char path[MAX_PATH + 64];
    snprintf(path, sizeof path, "%s/%s", fonts_dir(), name);
    int faces = 1;
    for (int i = 0; i < faces && i < 16; i++) {
        char family[64];
        int has = ft_file_has(path, i, ZH_CODES, needZh ? 5 : 0, family, sizeof family, &faces);
        if (has) return ft_open_face(path, i, family, pixelHeight, bold);
        if (faces <= 0) break;
    }
    return -1;
}

struct Scan {
    int needZh, pixelHeight, bold, found;
};

static void scan_one(const char *name, int isDir, void *user)
{
    Scan *s = (Scan *)user;
    const char *dot = strrchr(name, '.');
    if (s->found >= 0 || isDir || !dot) return;
    if (strcasecmp(dot, ".ttf") && strcasecmp(dot, ".ttc") && strcasecmp(dot, ".otf")) return;
    s->found = open_file(name, s->needZh, s->pixelHeight, s->bold);
}

static int scan_folder(int needZh, int pixelHeight, int bold)
{
    Scan s = { needZh, pixelHeight, bold, -1 };
    sys_list_dir(fonts_dir(), scan_one, &s);
    return s.found;
}

int sys_font_open(const char *family, int pixelHeight, int bold)
{
    if (!ft_lib_up()) return -1;
    if (!family) return scan_folder(1, pixelHeight, bold);
    for (const FamilyFiles &ff : FAMILY_FILES) {
        if (strcasecmp(ff.family, family)) continue;
        for (int k = 0; k < 2; k++) {
            const char *name = bold && ff.bold[k] ? ff.bold[k] : ff.regular[k];
            int f = name ? open_file(name, 1, pixelHeight, bold) : -1;
            if (f >= 0) return f;
        }
        // no bold file: the regular face, emboldened
        for (int k = 0; bold && k < 2; k++) {
            int f = open_file(ff.regular[k], 1, pixelHeight, bold);
            if (f >= 0) return f;
        }
    }
    return -1;
}

int sys_font_open_any(int pixelHeight, int bold)
{
    if (!ft_lib_up()) return -1;
    for (const char *name : ANY_FIRST) {
        int f = open_file(name, 0, pixelHeight, bold);
        if (f >= 0) return f;
    }
    return scan_folder(0, pixelHeight, bold);
}
