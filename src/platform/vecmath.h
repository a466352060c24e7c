// vecmath.h -- the small vector and 4 x 4 matrix helpers every subsystem uses: 3-vectors
// as float[3], matrices as 16 floats, column-major. Header only; every helper may write
// its result over one of its inputs.
#pragma once
#include <math.h>
#include <string.h>

static inline float dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
static inline float len3(const float a[3]) { return sqrtf(dot3(a, a)); }

// out = a x b
static inline void cross3(float out[3], const float a[3], const float b[3])
{
    float x = a[1] * b[2] - a[2] * b[1];
    float y = a[2] * b[0] - a[0] * b[2];
    float z = a[0] * b[1] - a[1] * b[0];
    out[0] = x; out[1] = y; out[2] = z;
}

// Unit vector in place, or zero when the length is at most 1e-6.
static inline void norm3(float v[3])
{
    float l = sqrtf(dot3(v, v));
    if (l <= 1e-6f) { v[0] = v[1] = v[2] = 0.0f; return; }
    v[0] /= l; v[1] /= l; v[2] /= l;
}

static inline void scale3(float out[3], const float a[3], float k) { out[0] = a[0] * k; out[1] = a[1] * k; out[2] = a[2] * k; }

// distance between two points, and its square
static inline float dist_sq3(const float a[3], const float b[3])
{
    float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}
static inline float dist3(const float a[3], const float b[3]) { return sqrtf(dist_sq3(a, b)); }

static inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
static inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// out = a . b
static inline void m_mul(float *out, const float *a, const float *b)
{
    float t[16];
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) {
            float s = 0;
            for (int k = 0; k < 4; k++) s += a[k * 4 + r] * b[c * 4 + k];
            t[c * 4 + r] = s;
        }
    memcpy(out, t, sizeof t);
}

// the upper 3 x 3 of m times v
static inline void m_dir(float *out, const float *m, const float *v)
{
    float x = v[0], y = v[1], z = v[2];
    out[0] = m[0] * x + m[4] * y + m[8] * z;
    out[1] = m[1] * x + m[5] * y + m[9] * z;
    out[2] = m[2] * x + m[6] * y + m[10] * z;
}
