// render_clouds.cpp -- the cloud layer's records (headless): sixteen puffs scattered
// over the battlefield at each campaign start, the puff texture's texels, and the
// distance fade the drawer applies. The look-only random numbers place them, so the
// battle's own sequence is the same with or without clouds.
#include "render/render.h"
#include "app/app_state.h"
#include <math.h>

Cloud clouds[NUM_CLOUDS];

// Five draws per cloud in this order: z, height, x, size, opacity.
void init_clouds(void)
{
    for (int i = 0; i < NUM_CLOUDS; i++) {
        Cloud *c = &clouds[i];
        c->pos[2] = (look_rnd15() / 32767.0f - 0.5f) * 20000.0f;
        c->pos[1] = 600.0f + 1000.0f * (look_rnd15() / 32767.0f);
        c->pos[0] = (look_rnd15() / 32767.0f - 0.5f) * 20000.0f;
        c->size = 400.0f + 500.0f * (look_rnd15() / 32767.0f);
        c->opacity = 0.35f + 0.27f * (look_rnd15() / 32767.0f);
    }
}

// Seven hashed Gaussian blobs, faded towards a round edge: white texels whose alpha
// (at most 200) is the puff's density. Row y holds texels (0..127, y).
void cloud_texels(uint8_t px[CLOUD_TEX * CLOUD_TEX * 4])
{
    float cx[7], cy[7], s2[7];
    for (int i = 0; i < 7; i++) {
        cx[i] = 36.0f + 56.0f * cell_u(cell_hash(i, 31), 0);
        cy[i] = 36.0f + 56.0f * cell_u(cell_hash(i, 77), 0);
        float sigma = 14.0f + 20.0f * cell_u(cell_hash(i, 53), 0);
        s2[i] = 2.0f * sigma * sigma;
    }
    for (int y = 0; y < CLOUD_TEX; y++)
        for (int x = 0; x < CLOUD_TEX; x++) {
            float d = 0.0f;
            for (int i = 0; i < 7; i++)
                d += expf(-((x - cx[i]) * (x - cx[i]) + (y - cy[i]) * (y - cy[i])) / s2[i]);
            d = fminf(0.85f * d, 1.0f);
            float ex = (x - 64) / 64.0f, ey = (y - 64) / 64.0f;
            float e = fmaxf(1.0f - sqrtf(ex * ex + ey * ey), 0.0f);
            uint8_t *t = &px[(y * CLOUD_TEX + x) * 4];
            t[0] = t[1] = t[2] = 255;
            t[3] = (uint8_t)(e * e * (3.0f - 2.0f * e) * d * 200.0f);
        }
}

// Opacity factor of a cloud d metres from the camera: 1 within 5200 m, fading to
// nothing at 6000 m; 0 means the cloud is not drawn (which includes fades of 0.01 or less).
float cloud_fade(float d)
{
    float fade = (6000.0f - d) / 800.0f;
    if (fade < 0.0f) return 0.0f;
    fade = fminf(fade, 1.0f);
    return fade <= 0.01f ? 0.0f : fade;
}

// Full over the middle two fifths of the radius, then falling smoothly to nothing at
// the quad's inscribed circle: light and smoke rather than a square, with the core of
// a burst as bright as the square was.
float soft_alpha(float r)
{
    if (r >= 1.0f) return 0.0f;
    if (r <= SOFT_CORE) return 1.0f;
    float t = (r - SOFT_CORE) / (1.0f - SOFT_CORE);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

void soft_texels(uint8_t px[SOFT_TEX * SOFT_TEX * 4])
{
    for (int y = 0; y < SOFT_TEX; y++)
        for (int x = 0; x < SOFT_TEX; x++) {
            float dx = (x + 0.5f) / (SOFT_TEX / 2) - 1, dy = (y + 0.5f) / (SOFT_TEX / 2) - 1;
            uint8_t *t = &px[(y * SOFT_TEX + x) * 4];
            t[0] = t[1] = t[2] = 255;
            t[3] = (uint8_t)(255.0f * soft_alpha(sqrtf(dx * dx + dy * dy)) + 0.5f);
        }
}
