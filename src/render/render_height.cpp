// render_height.cpp -- the closed-form terrain height and the biome table. The ground
// is one function of (x, z), the biome, the airfields and the bunkers; simulation and
// drawing both call it, so it stays cheap and in single precision throughout.
#include "render/render_height.h"
#include "app/app_state.h"
#include "campaign/campaign.h"
#include "platform/vecmath.h"
#include <math.h>

const Biome BIOMES[NUM_BIOMES] = {
//   name           bias    ground              slope               shore               water               fog                 sky top             sky horizon         trees isl
    {"海峡群岛",    -14.0f, {0.22f,0.38f,0.18f}, {0.45f,0.42f,0.40f}, {0.76f,0.70f,0.48f}, {0.05f,0.18f,0.35f}, {0.65f,0.75f,0.85f}, {0.15f,0.35f,0.70f}, {0.65f,0.75f,0.85f}, 1, 1},
    {"北非沙漠",     40.0f, {0.72f,0.60f,0.38f}, {0.55f,0.45f,0.32f}, {0.80f,0.70f,0.50f}, {0.10f,0.30f,0.35f}, {0.80f,0.76f,0.66f}, {0.25f,0.45f,0.75f}, {0.80f,0.76f,0.66f}, 0, 0},
    {"东线雪原",     10.0f, {0.80f,0.82f,0.85f}, {0.55f,0.57f,0.60f}, {0.75f,0.76f,0.78f}, {0.10f,0.25f,0.40f}, {0.75f,0.78f,0.82f}, {0.30f,0.42f,0.65f}, {0.75f,0.78f,0.82f}, 2, 0},
    {"地中海岛屿",  -10.0f, {0.40f,0.42f,0.25f}, {0.55f,0.52f,0.45f}, {0.78f,0.72f,0.52f}, {0.05f,0.30f,0.38f}, {0.70f,0.78f,0.85f}, {0.18f,0.40f,0.72f}, {0.70f,0.78f,0.85f}, 1, 1},
    {"热带丛林",    -16.0f, {0.15f,0.35f,0.12f}, {0.40f,0.38f,0.30f}, {0.70f,0.65f,0.45f}, {0.04f,0.25f,0.28f}, {0.70f,0.80f,0.80f}, {0.15f,0.38f,0.60f}, {0.70f,0.80f,0.80f}, 1, 1},
    {"诺曼底田野",    5.0f, {0.30f,0.42f,0.20f}, {0.48f,0.45f,0.42f}, {0.76f,0.70f,0.50f}, {0.06f,0.20f,0.36f}, {0.68f,0.76f,0.84f}, {0.16f,0.36f,0.70f}, {0.68f,0.76f,0.84f}, 1, 0},
    {"太平洋环礁",  -20.0f, {0.20f,0.40f,0.18f}, {0.45f,0.42f,0.38f}, {0.82f,0.78f,0.60f}, {0.03f,0.22f,0.35f}, {0.70f,0.80f,0.88f}, {0.12f,0.35f,0.72f}, {0.70f,0.80f,0.88f}, 1, 1},
    {"柏林寒冬",      8.0f, {0.85f,0.86f,0.88f}, {0.45f,0.46f,0.50f}, {0.70f,0.71f,0.73f}, {0.08f,0.22f,0.38f}, {0.72f,0.75f,0.80f}, {0.25f,0.38f,0.60f}, {0.72f,0.75f,0.80f}, 2, 0},
};
static_assert(sizeof(BIOMES) / sizeof(BIOMES[0]) == NUM_BIOMES, "one row per landscape style");

static const float FOG_START[3] = { 0.7f, 0.75f, 0.8f }; // before the first apply_biome
float g_fogColor[3] = { FOG_START[0], FOG_START[1], FOG_START[2] };
int   biome;

static inline float smooth(float u) { return u * u * (3.0f - 2.0f * u); }

const Biome *cur_biome(void) { return &BIOMES[(biome >= 0 && biome < NUM_BIOMES) ? biome : 0]; }

// Two rules, both the game's: seaplanes may fly only where the campaign has open water
// (not the desert, the snowfield or Berlin), while the sea plane is drawn in every
// landscape but the desert.
int biome_has_sea(int b)
{
    return b == BIOME_CHANNEL || b == BIOME_MEDITERRANEAN || b == BIOME_JUNGLE ||
           b == BIOME_NORMANDY || b == BIOME_ATOLL;
}

int biome_sea_drawn(int b) { return b != BIOME_DESERT; }

// A flat pad of height 1.5 within `in` m of (px, pz), blended smoothly back into the
// relief out to `out` m. The square test only skips points certainly outside; the
// comparisons on the root decide.
static inline float pad(float h, float x, float z, float px, float pz, float in, float out)
{
    float dx = x - px, dz = z - pz;
    float d2 = dx * dx + dz * dz;
    if (d2 >= out * out) return h;
    float d = sqrtf(d2);
    if (d < in) return 1.5f;
    if (d < out) {
        float w = smooth(1.0f - (d - in) / (out - in));
        return 1.5f * w + (1.0f - w) * h;
    }
    return h;
}

// The continental noise: four products of a wave along x and one along z, the eight
// sines side by side so that they run at once: the nearest quarter turn k taken off in
// three parts of pi/2 (exact products for |k| < 2^10, beyond any map), then the Taylor
// series of sin and cos on the remaining +-pi/4, error below 1e-7 like sinf's rounding.
// A cosine is the sine a quarter turn on.
static inline float relief_noise(float x, float z)
{
    const float arg[8] = { 0.00023f * x + 1.3f, 0.00019f * z - 0.6f, 0.00046f * x - 2.1f, 0.00053f * z + 0.8f,
                           0.0012f * x + 0.5f, 0.0011f * z + 2.3f, 0.0042f * x + 1.0f, 0.0038f * z };
    static const int QUARTER[8] = { 0, 1, 0, 0, 0, 1, 0, 0 };  // cosines of z in the first and third
    const float TWO_OVER_PI = 0.636619772f, ROUND = 12582912.0f;  // 1.5 * 2^23: adding it rounds to an integer
    const float P1 = 1.5703125f, P2 = 4.83751297e-4f, P3 = 7.54978995e-8f;  // pi/2 in three parts
    float w[8];
    for (int i = 0; i < 8; i++) {
        float k = (arg[i] * TWO_OVER_PI + ROUND) - ROUND;
        float r = ((arg[i] - k * P1) - k * P2) - k * P3, r2 = r * r;
        float s = r + r * r2 * (-1.6666667e-1f + r2 * (8.3333338e-3f + r2 * (-1.9841270e-4f + r2 * 2.7557319e-6f)));
        float c = 1.0f + r2 * (-0.5f + r2 * (4.1666668e-2f + r2 * (-1.3888889e-3f + r2 * 2.4801587e-5f)));
        int q = (int)k + QUARTER[i], sign = 1 - (q & 2);     // sin(r + q pi/2), no branch:
        w[i] = s * (float)((~q & 1) * sign) + c * (float)((q & 1) * sign);  // one weight is 0, one +-1
    }
    return 110.0f * w[0] * w[1] + 55.0f * w[2] * w[3] + 22.0f * w[4] * w[5] + 7.0f * w[6] * w[7];
}

// |sin(2a + 1)| for the bearing a of (x, z), without the angle: sin 2a = 2xz / r^2,
// cos 2a = (x^2 - z^2) / r^2.
static inline float rim_shape(float x, float z)
{
    const double SIN1 = 0.8414709848078965, COS1 = 0.5403023058681398;
    double dx = x, dz = z, r2 = dx * dx + dz * dz;
    return (float)fabs((2.0 * dx * dz * COS1 + (dx * dx - dz * dz) * SIN1) / r2);
}

float terrain_h(float x, float z)
{
    const Biome *b = cur_biome();
    float r = sqrtf(x * x + z * z);
    float h;

    // the skipped terms below are multiplied by an exact zero, so skipping them
    // changes no bit of the result
    if (!b->islands) {
        float c = clamp01((r - 4200.0f) / 2500.0f);     // rim of mountains
        float s = clamp01((r - 800.0f) / 200.0f);       // centre plateau blend
        if (s == 0.0f) {
            h = 0.5f;
        } else {
            float n = relief_noise(x, z);
            float rim = c > 0.0f ? 260.0f * c * rim_shape(x, z) : 0.0f;
            h = (n + 80.0f * c + rim) * s + 0.5f * (1.0f - s);
        }
    } else {
        float S = smooth(clamp01((r - 800.0f) / 1700.0f));
        if (S == 0.0f) h = 0.5f;
        else h = S * (18.0f * sinf(0.0009f * x + 2.0f) * sinf(0.0011f * z - 1.0f) - 25.0f) + 0.5f * (1.0f - S);
    }
    h = h + b->heightBias * clamp01((r - 900.0f) / 600.0f);

    // airfield pads; an entry beyond z 14000 is the carrier group out at sea
    int n = naf < MAX_AF ? naf : MAX_AF;
    for (int i = 0; i < n; i++) {
        if (afs[i].z > CARRIER_AF_Z) continue;
        h = pad(h, x, z, afs[i].x, afs[i].z, 1200.0f, 3000.0f);
    }

    // bunker pads; on Pearl Harbor the own bunker sits on the carriers' side and flattens nothing
    if (!pearlLevel) h = pad(h, x, z, hqs[0].pos[0], hqs[0].pos[2], 500.0f, 1400.0f);
    h = pad(h, x, z, hqs[1].pos[0], hqs[1].pos[2], 500.0f, 1400.0f);

    // the harbour's shore ring around the enemy bunker, 3 m high
    if (pearlLevel) {
        float dx = x - hqs[1].pos[0], dz = z - hqs[1].pos[2];
        float d = sqrtf(dx * dx + dz * dz);
        if (d < 3600.0f) {
            float w = clamp01((d - 1600.0f) / 800.0f) * fminf((3600.0f - d) / 700.0f, 1.0f);
            h = 3.0f * w + (1.0f - w) * h;
        }
    }
    return h;
}

// A bound on terrain_h for the current biome, whatever the airfields and bunkers: the
// relief's amplitudes summed (the rim, plateau and noise at their peaks, islands never
// above the plateau's 0.5 m), the bias where it raises, the 1.5 m pads and the 3 m shore
// ring, and a metre for rounding. Whatever flies above it cannot touch the ground, so
// the floor and ground tests may skip the height function there. Keep it above every
// term terrain_h adds.
float terrain_ceiling(void)
{
    const Biome *b = cur_biome();
    float relief = b->islands ? 0.5f : 110.0f + 55.0f + 22.0f + 7.0f + 80.0f + 260.0f;
    if (b->heightBias > 0) relief += b->heightBias;
    return (relief > 3.0f ? relief : 3.0f) + 1.0f;
}

// Selects the landscape style and its fog colour; the GL side then pushes the colour
// into the fixed-function fog and the clear colour.
void apply_biome(int b)
{
    biome = (b >= 0 && b < NUM_BIOMES) ? b : 0;
    for (int i = 0; i < 3; i++) g_fogColor[i] = BIOMES[biome].fogColor[i];
    if (g_app.biome_changed) g_app.biome_changed();
}

void terrain_reset(void)
{
    biome = BIOME_CHANNEL;
    for (int c = 0; c < 3; c++) g_fogColor[c] = FOG_START[c];
}
