// icongen.cpp -- draws the game's desktop icon at build time: a fighter seen from
// above against a round patch of sky, written as PNG at the sizes the desktop's
// icon theme asks for (icongen OUTDIR writes OUTDIR/<n>x<n>/apps/korva.png,
// the layout of an icon theme).
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <filesystem>
#include <string>
#include <vector>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

struct Rgba { float r, g, b, a; };

// Is the point (x, y) in -1..1 (y down, nose up) on the aircraft? Wings, tailplane,
// fuselage and spinner as plain shapes; returns the part it hit, 0 for none.
static int aircraft_part(float x, float y)
{
    float ax = fabsf(x);
    if (x * x / 0.012f + (y + 0.70f) * (y + 0.70f) / 0.006f < 1.0f) return 4;  // spinner
    if (ax < 0.10f - 0.05f * (y + 0.6f) * (y + 0.6f) && y > -0.68f && y < 0.78f) return 1; // fuselage
    // wing: a tapered plan, leading edge straight, trailing edge swept forward at the tip
    float chordFront = -0.30f + 0.10f * ax, chordBack = -0.02f - 0.10f * ax;
    if (ax < 0.88f && y > chordFront && y < chordBack) return 2;
    // tailplane
    if (ax < 0.30f && y > 0.58f + 0.12f * ax && y < 0.74f - 0.05f * ax) return 3;
    return 0;
}

static Rgba shade(float x, float y)
{
    float r = sqrtf(x * x + y * y);
    if (r > 0.98f) return { 0, 0, 0, 0 };
    // sky: deep blue at the rim, pale toward the top
    Rgba c = { 0.20f + 0.25f * (1 - y) * 0.5f, 0.36f + 0.30f * (1 - y) * 0.5f, 0.62f + 0.25f * (1 - y) * 0.5f, 1 };
    if (r > 0.92f) c = { 0.10f, 0.14f, 0.22f, 1 };                  // dark ring
    float px = x / 0.80f, py = y / 0.80f;                           // the aircraft inside the ring
    int part = aircraft_part(px, py);
    if (part == 1 || part == 2 || part == 3) c = { 0.36f, 0.40f, 0.24f, 1 };   // olive drab
    if (part == 4) c = { 0.85f, 0.80f, 0.70f, 1 };
    // roundels on the wings
    for (int s = -1; s <= 1; s += 2) {
        float dx = px - s * 0.58f, dy = py + 0.16f, d = sqrtf(dx * dx + dy * dy);
        if (part == 2 && d < 0.11f) c = d < 0.045f ? Rgba{ 0.80f, 0.12f, 0.10f, 1 }
                                     : d < 0.08f ? Rgba{ 0.95f, 0.95f, 0.92f, 1 }
                                                 : Rgba{ 0.12f, 0.20f, 0.50f, 1 };
    }
    return c;
}

// One size, four by four samples a pixel.
static int write_icon(const std::string &path, int n)
{
    std::vector<unsigned char> px((size_t)n * n * 4);
    for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++) {
            Rgba sum = { 0, 0, 0, 0 };
            for (int sy = 0; sy < 4; sy++)
                for (int sx = 0; sx < 4; sx++) {
                    float x = ((i + (sx + 0.5f) / 4) / n) * 2 - 1, y = ((j + (sy + 0.5f) / 4) / n) * 2 - 1;
                    Rgba c = shade(x, y);
                    sum.r += c.r * c.a; sum.g += c.g * c.a; sum.b += c.b * c.a; sum.a += c.a;
                }
            unsigned char *p = &px[((size_t)j * n + i) * 4];
            float a = sum.a / 16;
            p[0] = (unsigned char)(a > 0 ? fminf(sum.r / sum.a, 1) * 255 + 0.5f : 0);
            p[1] = (unsigned char)(a > 0 ? fminf(sum.g / sum.a, 1) * 255 + 0.5f : 0);
            p[2] = (unsigned char)(a > 0 ? fminf(sum.b / sum.a, 1) * 255 + 0.5f : 0);
            p[3] = (unsigned char)(a * 255 + 0.5f);
        }
    return stbi_write_png(path.c_str(), n, n, 4, px.data(), n * 4);
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: icongen OUTDIR\n");
        return 2;
    }
    static const int sizes[] = { 48, 64, 128, 256 };
    for (int n : sizes) {
        std::string dir = std::string(argv[1]) + "/" + std::to_string(n) + "x" + std::to_string(n) + "/apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !write_icon(dir + "/korva.png", n)) {
            fprintf(stderr, "[icon] cannot write %s/korva.png\n", dir.c_str());
            return 1;
        }
    }
    return 0;
}
