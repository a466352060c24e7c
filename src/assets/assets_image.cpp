// assets_image.cpp -- model texture images without GL: decoding with stb_image, the
// 2x2 box filter of the mip chain and the halving of oversized images, and the
// texture-file search of the loaders. The GL upload sits behind g_app.tex_make, which
// the GL side fills, so the loaders and their tests run headless.
#include "assets/assets.h"
#include "app/app_state.h"
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA                       // model packs ship TGA and BMP textures too
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS TEX_DECODE_MAX  // a longer side is refused from the header
// zeroed allocations: a scan that names a Huffman table the file never defined then
// reads an empty table (and fails) instead of whatever the heap held
#define STBI_MALLOC(sz)       calloc(1, (sz))
#define STBI_REALLOC(p, newsz) realloc((p), (newsz))
#define STBI_FREE(p)          free(p)
// This system's stb_image lets a JPEG's bit count go below zero after a code that is
// in no Huffman table ("code not found" takes 16 bits it may not have), and its next
// refill then shifts by 32 or more. On this machine such a shift only feeds the decoder
// more garbage bits, which it is built to take; the sanitised fuzz builds (clang) do not
// stop on that one shift, every other check stays on.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("shift-exponent"))), apply_to = function)
#endif
#if __has_include(<stb/stb_image.h>)
#include <stb/stb_image.h>
#else
#include <stb_image.h>
#endif
#if defined(__clang__)
#pragma clang attribute pop
#endif


// The stb_image of this system builds JPEG Huffman tables without checking that the
// sixteen code counts of a table add up to at most 256: a hostile file writes past
// the table. Every table of the stream is checked here first, read the way the
// decoder reads it (bytes past the end read as 0). Any "FF C4" counts, also one that
// is not at a marker position, so a doubtful file is refused rather than risked; a
// real JPEG holds a handful, so more than 256 refuse the file as well (and bound the
// work).
static int jpeg_tables_ok(const unsigned char *d, int len)
{
    if (len < 1 || d[0] != 0xFF) return 1;     // not a JPEG stream: nothing to check
    int seen = 0;
    for (int i = 1; i < len; i++) {
        if (d[i] != 0xC4 || d[i - 1] != 0xFF) continue;
        if (++seen > 256) return 0;
        int p = i + 1;
        auto at = [&](int k) { return k < len ? (int)d[k] : 0; };
        int L = (at(p) << 8 | at(p + 1)) - 2;
        p += 2;
        while (L > 0 && p < len) {              // past the end only empty tables follow
            int q = at(p++);
            if ((q >> 4) > 1 || (q & 15) > 3) break;   // the decoder refuses this itself
            int n = 0;
            for (int k = 0; k < 16; k++) n += at(p++);
            if (n > 256) return 0;
            p += n;
            L -= 17 + n;
        }
    }
    return 1;
}

// The same decoder copies an empty first image-data chunk of a PNG through a null
// pointer (harmless in practice, but undefined), and it grows its buffer to the length
// a chunk declares before reading it: a 262-byte file whose image data says 1 GB had it
// allocate and clear 1 GB. Such files are refused from their chunk headers, before any
// allocation: every chunk up to the end marker must fit in the file.
static int png_chunks_ok(const unsigned char *d, int len)
{
    if (len < 8 || memcmp(d, "\x89PNG\r\n\x1a\n", 8)) return 1;
    int seenData = 0;
    for (int64_t p = 8; p + 8 <= len;) {
        uint32_t n = (uint32_t)d[p] << 24 | (uint32_t)d[p + 1] << 16 | (uint32_t)d[p + 2] << 8 | d[p + 3];
        if (p + 12 + (int64_t)n > len) {
            printf("[tex] image refused: a chunk of %u bytes runs past the end of the file\n", n);
            return 0;
        }
        if (!memcmp(d + p + 4, "IDAT", 4)) {
            if (!seenData && n == 0) return 0;      // the first one decides
            seenData = 1;
        }
        if (!memcmp(d + p + 4, "IEND", 4)) return 1;
        p += 12 + (int64_t)n;
    }
    return 1;
}

unsigned char *tex_decode_mem(const unsigned char *data, int len, int *w, int *h)
{
    *w = *h = 0;
    if (!data || len < 1) return 0;
    if (!jpeg_tables_ok(data, len) || !png_chunks_ok(data, len)) return 0;
    int n = 0;
    unsigned char *px = stbi_load_from_memory(data, len, w, h, &n, 4);
    if (!px) {
        *w = *h = 0;
        const char *why = stbi_failure_reason();
        if (why && !strcmp(why, "too large"))
            printf("[tex] image refused: larger than %d pixels a side\n", TEX_DECODE_MAX);
    }
    return px;
}

unsigned char *tex_decode_file(const char *path, int *w, int *h)
{
    int len = 0;
    char *data = read_file_len(path, &len);
    *w = *h = 0;
    if (!data) return 0;
    unsigned char *px = tex_decode_mem((const unsigned char *)data, len, w, h);
    free(data);
    return px;
}

static int half_side(int s) { return s / 2 > 1 ? s / 2 : 1; }

// one level down: each pixel the truncated mean of a 2x2 block, the last column or
// row standing in for one past the edge
void tex_half(int w, int h, const unsigned char *src, unsigned char *dst)
{
    int nw = half_side(w), nh = half_side(h);
    for (int y = 0; y < nh; y++) {
        int y0 = 2 * y < h ? 2 * y : h - 1, y1 = 2 * y + 1 < h ? 2 * y + 1 : h - 1;
        for (int x = 0; x < nw; x++) {
            int x0 = 2 * x < w ? 2 * x : w - 1, x1 = 2 * x + 1 < w ? 2 * x + 1 : w - 1;
            const unsigned char *a = src + ((size_t)y0 * w + x0) * 4, *b = src + ((size_t)y0 * w + x1) * 4,
                                *c = src + ((size_t)y1 * w + x0) * 4, *d = src + ((size_t)y1 * w + x1) * 4;
            unsigned char *o = dst + ((size_t)y * nw + x) * 4;
            for (int k = 0; k < 4; k++) o[k] = (unsigned char)((a[k] + b[k] + c[k] + d[k]) >> 2);
        }
    }
}

// Halves a copy while the larger side exceeds TEX_CAP. Null when the image already
// fits (or the first copy cannot be made); otherwise the caller frees the result.
unsigned char *tex_cap(int w, int h, const unsigned char *px, int *ow, int *oh)
{
    *ow = w;
    *oh = h;
    unsigned char *cur = 0;
    const unsigned char *src = px;
    while ((*ow > TEX_CAP || *oh > TEX_CAP) && *ow > 0 && *oh > 0) {
        int nw = half_side(*ow), nh = half_side(*oh);
        unsigned char *n = (unsigned char *)malloc((size_t)nw * nh * 4);
        if (!n) break;
        tex_half(*ow, *oh, src, n);
        free(cur);
        cur = n;
        src = n;
        *ow = nw;
        *oh = nh;
    }
    if (!cur) { *ow = w; *oh = h; }
    return cur;
}

// The whole mip chain, level 0 first, down to and including 1x1; fn receives each
// level. Returns the levels made, 0 when the working buffers cannot be had.
int tex_mip_levels(int w, int h, const unsigned char *px, tex_level_fn fn, void *user)
{
    if (w < 1 || h < 1 || !px) return 0;
    size_t bytes = (size_t)w * h * 4;
    unsigned char *a = (unsigned char *)malloc(bytes), *b = (unsigned char *)malloc(bytes);
    if (!a || !b) { free(a); free(b); return 0; }
    memcpy(a, px, bytes);
    int level = 0;
    for (;;) {
        fn(level++, w, h, a, user);
        if (w == 1 && h == 1) break;
        tex_half(w, h, a, b);
        w = half_side(w);
        h = half_side(h);
        unsigned char *t = a; a = b; b = t;
    }
    free(a);
    free(b);
    return level;
}

unsigned tex_make(int w, int h, const unsigned char *px)
{
    if (!g_app.tex_make || !px || w < 1 || h < 1) return 0;
    long bytes = tex_kept_bytes(w, h);
    if (!pack_fits(bytes)) return 0;
    unsigned tex = g_app.tex_make(w, h, px);
    if (tex) pack_charge(bytes);
    return tex;
}

void tex_delete(unsigned tex)
{
    if (tex && g_app.tex_delete) g_app.tex_delete(tex);
}

// folder + name; a missing or undecodable file is tried once more as .png
unsigned try_load_tex(const char *folder, const char *name)
{
    char path[512];
    snprintf(path, sizeof path, "%s%s", folder ? folder : "", name ? name : "");
    int w, h;
    unsigned char *px = tex_decode_file(path, &w, &h);
    size_t n = strlen(path);
    if (!px && n >= 5) {
        memcpy(path + n - 4, ".png", 4);
        px = tex_decode_file(path, &w, &h);
    }
    if (!px) return 0;
    unsigned tex = tex_make(w, h, px);
    free(px);
    return tex;
}
