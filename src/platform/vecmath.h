// vecmath.h -- the small vector and matrix helpers every subsystem uses: 3-vectors as
// float[3], 4 x 4 matrices as 16 floats, column-major (3 x 3 ones as float[3][3], row by
// row, where named mat3_). Header only; every helper may write its result over one of
// its inputs but mat3_mul.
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

// a times the translation by (x, y, z)
static inline void m_translate(float a[16], float x, float y, float z)
{
    for (int r = 0; r < 3; r++) a[12 + r] += a[r] * x + a[4 + r] * y + a[8 + r] * z;
}

// the inverse transpose of the upper 3 x 3 of a column-major m, column-major; the
// normal matrix of the fixed-function path
static inline void normal_matrix(const float *m, float out[9])
{
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], k = m[10];
    float det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    float s = det != 0.0f ? 1.0f / det : 0.0f;
    // cofactors: the inverse transpose of M is cof(M) / det
    out[0] = (e * k - f * h) * s; out[3] = -(d * k - f * g) * s; out[6] = (d * h - e * g) * s;
    out[1] = -(b * k - c * h) * s; out[4] = (a * k - c * g) * s; out[7] = -(a * h - b * g) * s;
    out[2] = (b * f - c * e) * s; out[5] = -(a * f - c * d) * s; out[8] = (a * e - b * d) * s;
}

// The rotation glRotatef(deg, axis) makes (axis normalised; none without an axis).
static inline void mat3_rotation(float deg, const float axis[3], float m[3][3])
{
    float l = len3(axis);
    float x = 0, y = 0, z = 1, a = 0;
    if (l > 1e-12f) { x = axis[0] / l; y = axis[1] / l; z = axis[2] / l; a = deg * (float)M_PI / 180.0f; }
    float c = cosf(a), s = sinf(a), k = 1.0f - c;
    m[0][0] = x * x * k + c;     m[0][1] = x * y * k - z * s; m[0][2] = x * z * k + y * s;
    m[1][0] = y * x * k + z * s; m[1][1] = y * y * k + c;     m[1][2] = y * z * k - x * s;
    m[2][0] = x * z * k - y * s; m[2][1] = y * z * k + x * s; m[2][2] = z * z * k + c;
}

// out = a . b, 3 x 3 row-major
static inline void mat3_mul(const float a[3][3], const float b[3][3], float out[3][3])
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}
