// assets_camo.cpp -- the pixels of the two generated camouflage patterns: the
// per-folder livery given to textured bodies without a texture.png, and the shared
// wing pattern passed to the drawer as fallback. Headless; the GL side uploads them.
#include <stddef.h>
#include "assets/assets.h"

// integer hash of a seed, all unsigned 32-bit
static uint32_t camo_mix(uint32_t s)
{
    uint32_t h = (s ^ (s >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float camo_u(uint32_t s) { return (float)(camo_mix(s) & 0xFFFFu) / 65535.0f; }
uint32_t camo_h(uint32_t s) { return camo_mix(s); }

static uint8_t camo_byte(float c)
{
    if (c < 0) c = 0;
    if (c > 1) c = 1;                       // never reached with these seeds
    return (uint8_t)(c * 255.0f);
}

// One aircraft type's livery: olive base with per-pixel grain, eighteen light and
// dark blotches and panel lines every 64 pixels. Allied types use other seeds.
void camo_fill(uint8_t *px, int allied)
{
    const uint32_t k = allied ? 3u : 9u;
    const uint32_t S = allied ? 2004795789u : 1719420071u;
    const float base[3] = { allied ? 0.36f : 0.4f, allied ? 0.4f : 0.44f,
                            allied ? 0.28f : 0.34f };
    float bx[CAMO_BLOTCHES], by[CAMO_BLOTCHES], br[CAMO_BLOTCHES];
    for (uint32_t j = 0; j < CAMO_BLOTCHES; j++) {
        br[j] = camo_u(S + j * 374761393u) * 30.0f + 18.0f;
        bx[j] = camo_u(k * 374761393u + j * 959820358u) * 256.0f;
        by[j] = camo_u(k * 668265263u + j * 634790266u) * 256.0f;
    }
    uint32_t row = k * 4001463426u;
    for (int y = 0; y < CAMO_SIZE; y++, row -= 953640981u) {
        uint32_t seed = row;
        for (int x = 0; x < CAMO_SIZE; x++, seed += 1124284179u) {
            float n = camo_u(seed) * 0.3f + 0.85f;
            float c[3] = { base[0] * n, base[1] * n, base[2] * n };
            for (int j = 0; j < CAMO_BLOTCHES; j++) {
                float dx = (float)x - bx[j], dy = (float)y - by[j];
                if (dx * dx + dy * dy >= br[j] * br[j]) continue;
                if ((j & 1) == 0) { c[0] *= 1.15f; c[1] *= 1.12f; c[2] *= 1.05f; }
                else              { c[0] *= 0.75f; c[1] *= 0.78f; c[2] *= 0.72f; }
            }
            if ((x & 62) == 0 || (y & 62) == 0) { c[0] *= 0.8f; c[1] *= 0.8f; c[2] *= 0.8f; }
            uint8_t *p = px + ((size_t)y * CAMO_SIZE + x) * 4;
            p[0] = camo_byte(c[0]); p[1] = camo_byte(c[1]); p[2] = camo_byte(c[2]); p[3] = 255;
        }
    }
}

// The shared wing pattern: grain on a green-grey base and 26 flat blotches of two
// colours, later blotches painted over earlier ones.
void wing_fill(uint8_t *px)
{
    int bx[WING_BLOTCHES], by[WING_BLOTCHES], br[WING_BLOTCHES], bf[WING_BLOTCHES];
    for (uint32_t j = 0; j < WING_BLOTCHES; j++) {
        uint32_t b = j * 374761393u;
        bx[j] = (int)(camo_h(b + 1733751597u) & 255u);
        by[j] = (int)(camo_h(b + 382889545u) & 255u);
        br[j] = 12 + (int)(camo_h(b + 2004795789u) % 20u);
        bf[j] = (int)(camo_h(b - 953640981u) & 1u);
    }
    for (int y = 0; y < CAMO_SIZE; y++)
        for (int x = 0; x < CAMO_SIZE; x++) {
            uint32_t seed = (uint32_t)y * 97513827u + (uint32_t)x * 2623329751u;
            float n = camo_u(seed) * 0.3f + 0.85f;
            uint8_t c[3] = { (uint8_t)(88.0f * n), (uint8_t)(102.0f * n), (uint8_t)(66.0f * n) };
            for (int j = 0; j < WING_BLOTCHES; j++) {
                int dx = x - bx[j], dy = y - by[j];
                if (br[j] * br[j] <= dx * dx + dy * dy) continue;
                if (bf[j]) { c[0] = 96; c[1] = 80; c[2] = 52; }
                else       { c[0] = 58; c[1] = 72; c[2] = 44; }
            }
            uint8_t *p = px + ((size_t)y * CAMO_SIZE + x) * 4;
            p[0] = c[0]; p[1] = c[1]; p[2] = c[2]; p[3] = 255;
        }
}
