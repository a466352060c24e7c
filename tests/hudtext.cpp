// hudtext.cpp -- the HUD's text read back from a screenshot, for the tests of the real
// game: a text is laid out as the text drawer lays it (the same face and size, glyph
// cells and advances) and its ink compared with each colour channel of the picture by
// normalised cross-correlation, best within 3 pixels of where the game would draw it.
// Light text on a dark ground and coloured text on a light one count alike (the
// channel with the clearest contrast, either sign).
//   hudtext score  SCREEN.ppm TEXT X BASE     how well the screen shows TEXT there
//   hudtext number SCREEN.ppm PREFIX X BASE N the number of at most N digits after PREFIX
//   hudtext width  TEXT                       advance width, pixels
//   hudtext pitch                             the HUD's line distance, pixels
//   hudtext ascent                            the HUD face's ascent, pixels
// X is the pen and BASE the baseline in the HUD's pixels (from the left, from the
// bottom); SCREEN is a binary PPM of the window.
#include "ui/ui.h"
#include "platform/platform_font.h"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define HUD_PX  22                          // the HUD face's pixel height
#define SLACK   3                           // pixels searched round the expected place
#define MASK_W  2048
#define MASK_H  STAGE_PX

struct Mask {
    int w, h;                               // the ink's box and a pixel round it
    int ox, oy;                             // its corner in the laid-out line
    float v[MASK_W * 40];                   // ink
    float rim[MASK_W * 40];                 // the dark rim the game draws a pixel round it
};

static int face = -1, ascent;
static uint8_t cell[STAGE_PX * STAGE_PX];
static uint8_t line[MASK_W * MASK_H];
static int scrW, scrH;
static uint8_t *scr;                        // the picture's pixels, three bytes each

static int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Advance width of the text; with m, its ink laid out and cut to its box (0 when the
// text has no ink or does not fit).
static int layout(const char *text, Mask *m)
{
    uint16_t u[TEXT_UNITS];
    int n = text_utf16(text, u, TEXT_UNITS), pen = 0;
    if (n < 0) return 0;
    if (m) memset(line, 0, sizeof line);
    for (int i = 0; i < n; i++) {
        int cx, cy;
        sys_font_measure(face, HUD_PX, u[i], &cx, &cy);
        if (m && pen + cx + 2 < MASK_W) {
            int w = clampi(cx + 2, 1, STAGE_PX), h = clampi(cy + 2, 1, STAGE_PX);
            sys_font_render(face, u[i], cell, STAGE_PX, STAGE_PX);
            for (int r = 0; r < h; r++)
                for (int c = 0; c < w; c++) {
                    uint8_t *d = &line[r * MASK_W + pen + c];
                    int v = *d + cell[r * STAGE_PX + c];
                    *d = (uint8_t)(v > 255 ? 255 : v);
                }
        }
        pen += cx;
    }
    if (!m) return pen;
    int x0 = MASK_W, y0 = MASK_H, x1 = -1, y1 = -1;
    for (int r = 0; r < MASK_H; r++)
        for (int c = 0; c < MASK_W; c++)
            if (line[r * MASK_W + c]) {
                if (c < x0) x0 = c;
                if (c > x1) x1 = c;
                if (r < y0) y0 = r;
                if (r > y1) y1 = r;
            }
    m->w = m->h = 0;
    if (x1 < 0) return pen;
    x0 = x0 > 0 ? x0 - 1 : 0;               // room for the rim
    y0 = y0 > 0 ? y0 - 1 : 0;
    x1 = x1 < MASK_W - 1 ? x1 + 1 : x1;
    y1 = y1 < MASK_H - 1 ? y1 + 1 : y1;
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > (int)(sizeof m->v / sizeof m->v[0])) return pen;
    m->w = x1 - x0 + 1;
    m->h = y1 - y0 + 1;
    m->ox = x0;
    m->oy = y0;
    for (int r = 0; r < m->h; r++)
        for (int c = 0; c < m->w; c++) {
            int R = y0 + r, C = x0 + c, near = 0;
            for (int dr = -1; dr <= 1; dr++)
                for (int dc = -1; dc <= 1; dc++) {
                    int rr = R + dr, cc = C + dc;
                    if (rr >= 0 && rr < MASK_H && cc >= 0 && cc < MASK_W && line[rr * MASK_W + cc] > near)
                        near = line[rr * MASK_W + cc];
                }
            float ink = line[R * MASK_W + C];
            m->v[r * m->w + c] = ink;
            m->rim[r * m->w + c] = near > ink ? near - ink : 0;
        }
    return pen;
}

// Size of the normalised cross-correlation of the mask with colour channel ch of the
// screen at its corner (x, y), rows from the top; 0 where it does not fit or either
// side is flat.
static double ncc_at(const Mask *m, int x, int y, int ch)
{
    if (x < 0 || y < 0 || x + m->w > scrW || y + m->h > scrH) return 0;
    double sm = 0, ss = 0, n = (double)m->w * m->h;
    for (int r = 0; r < m->h; r++)
        for (int c = 0; c < m->w; c++) {
            sm += m->v[r * m->w + c];
            ss += scr[((y + r) * scrW + x + c) * 3 + ch];
        }
    sm /= n;
    ss /= n;
    double num = 0, dm = 0, ds = 0;
    for (int r = 0; r < m->h; r++)
        for (int c = 0; c < m->w; c++) {
            double a = m->v[r * m->w + c] - sm, b = scr[((y + r) * scrW + x + c) * 3 + ch] - ss;
            num += a * b;
            dm += a * a;
            ds += b * b;
        }
    return dm > 0 && ds > 0 ? fabs(num) / sqrt(dm * ds) : 0;
}

// Best score of the text with its pen at x and its baseline at base. The HUD draws its
// text over a dark rim, so the ink and the rim are mixed in a few proportions: on a
// dark ground the ink shows, on snow or sand mostly the rim.
static double score(const char *text, int x, int base)
{
    static Mask m, t;
    layout(text, &m);
    if (m.w == 0) return 0;
    // the text drawer puts the cells' top row ascent - 1 above the baseline
    int top = scrH - base - ascent + 1;
    static const float MIX[5][2] = { { 1, 0 }, { 1, 0.5f }, { 1, 1 }, { 0.4f, 1 }, { 0, 1 } };
    t.w = m.w; t.h = m.h; t.ox = m.ox; t.oy = m.oy;
    double best = 0;
    for (const auto &k : MIX) {
        for (int i = 0; i < m.w * m.h; i++) t.v[i] = k[0] * m.v[i] - k[1] * m.rim[i];
        for (int dy = -SLACK; dy <= SLACK; dy++)
            for (int dx = -SLACK; dx <= SLACK; dx++)
                for (int ch = 0; ch < 3; ch++) {
                    double s = ncc_at(&t, x + m.ox + dx, top + m.oy + dy, ch);
                    if (s > best) best = s;
                }
    }
    return best;
}

static int read_ppm(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f) return 0;
    int maxv = 0;
    int ok = fscanf(f, "P6 %d %d %d", &scrW, &scrH, &maxv) == 3 && maxv == 255 && scrW > 0 && scrH > 0 &&
             scrW <= 8192 && scrH <= 8192;
    if (ok) {
        fgetc(f);                           // the one white-space byte before the pixels
        size_t n = (size_t)scrW * scrH * 3;
        scr = (uint8_t *)malloc(n);
        ok = scr && fread(scr, 1, n, f) == n;
    }
    fclose(f);
    return ok;
}

int main(int argc, char **argv)
{
    const char *cmd = argc > 1 ? argv[1] : "";
    int isScore = !strcmp(cmd, "score") && argc == 6;
    int isNumber = !strcmp(cmd, "number") && argc == 7;
    int isWidth = !strcmp(cmd, "width") && argc == 3;
    int isPitch = !strcmp(cmd, "pitch") && argc == 2;
    int isAscent = !strcmp(cmd, "ascent") && argc == 2;
    if (!isScore && !isNumber && !isWidth && !isPitch && !isAscent) {
        fprintf(stderr, "usage: hudtext score SCREEN.ppm TEXT X BASE | number SCREEN.ppm PREFIX X BASE N |"
                        " width TEXT | pitch | ascent\n");
        return 2;
    }
    face = make_cn_font(HUD_PX, 0);
    if (face < 0) { fprintf(stderr, "hudtext: no font face\n"); return 1; }
    ascent = sys_font_ascent(face, HUD_PX);
    if (isWidth) { printf("%d\n", layout(argv[2], NULL)); return 0; }
    if (isAscent) { printf("%d\n", ascent); return 0; }
    if (isPitch) {                          // as the game spaces lines: a cell and a pixel
        int cx, cy;
        sys_font_measure(face, HUD_PX, 0x56FD, &cx, &cy);
        printf("%d\n", clampi(cy + 2, 1, STAGE_PX) - 2 + 1);
        return 0;
    }
    if (!read_ppm(argv[2])) { fprintf(stderr, "hudtext: %s is no binary PPM\n", argv[2]); return 1; }
    int x = atoi(argv[4]), base = atoi(argv[5]);
    if (isScore) { printf("%.3f\n", score(argv[3], x, base)); return 0; }

    // a digit at a time: the best of 0 ... 9 scoring 0.7 or more; up to three padding
    // spaces before the first digit are passed over
    int pen = x + layout(argv[3], NULL), maxDigits = atoi(argv[6]), pads = 0, nd = 0;
    int space = layout(" ", NULL);
    char num[16] = "";
    while (nd < maxDigits && nd < 15) {
        char best = 0;
        double bs = 0.7;
        for (char d = '0'; d <= '9'; d++) {
            char t[2] = { d, 0 };
            double s = score(t, pen, base);
            if (s >= bs) { best = d; bs = s; }
        }
        if (best) {
            char t[2] = { best, 0 };
            num[nd++] = best;
            num[nd] = 0;
            pen += layout(t, NULL);
        } else if (nd == 0 && pads < 3) {
            pads++;
            pen += space;
        } else {
            break;
        }
    }
    printf("%s\n", num);
    return 0;
}
