// modelgen_aircraft.cpp -- one parametric aircraft from a row of the type table:
// lofted fuselage, wings, tail, canopy, and the propeller, landing-gear, float
// and strut files in the same body space. Sub-parts are placed in the game's
// final model space (after its centring and scaling), so wheels stand on the
// ground line the game parks aircraft at and the twin-engine nacelles sit where
// the game spins its built-in propellers.
#include "modelgen.h"
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>


// The main legs of the retractable and tricycle gear use this value both as radius and as height
// above GROUND_Y, so those wheels just touch the ground line. gear_leg divides it by bf.s, which
// keeps the final wheel the same size whatever scale a type gets.
#define WHEEL_R     0.34f                   // main wheel radius in model space


// folder             scheme marks   span   lf    chord taper sweep fw    fh    nose         wing          layout        gear           dih  wingY  wingZ canopy finH blades scoop        propR track
static const AcType AC[MG_AIRCRAFT] = {
    {"Spitfire-MkI",      0, MK_RAF, 11.2f, 1.0f,  2.5f, 0.30f, 0.30f, 0.50f, 0.66f, NOSE_INLINE, WING_ELLIPSE, LAY_SINGLE,   GEAR_RETRACT,  6.0f, -0.55f, 0.27f, 0.17f, 1.55f, 3, SCOOP_WINGS, 1.52f, 0.17f},
    {"Hurricane-MkI",     0, MK_RAF, 12.2f, 1.05f, 2.6f, 0.55f, 0.35f, 0.55f, 0.74f, NOSE_INLINE, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  6.0f, -0.55f, 0.26f, 0.17f, 1.65f, 3, SCOOP_BELLY, 1.6f,  0.27f},
    {"D520",              1, MK_FR,  10.2f, 0.95f, 2.2f, 0.50f, 0.30f, 0.48f, 0.64f, NOSE_INLINE, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  6.0f, -0.55f, 0.27f, 0.16f, 1.5f,  3, SCOOP_BELLY, 1.5f,  0.30f},
    {"Yak-3",             3, MK_SU,   9.2f, 0.85f, 2.1f, 0.50f, 0.30f, 0.46f, 0.62f, NOSE_INLINE, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  6.0f, -0.55f, 0.27f, 0.15f, 1.45f, 3, SCOOP_BELLY, 1.4f,  0.32f},
    {"La-5FN",            3, MK_SU,   9.8f, 1.05f, 2.3f, 0.50f, 0.30f, 0.63f, 0.66f, NOSE_RADIAL, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  6.0f, -0.55f, 0.25f, 0.16f, 1.5f,  3, SCOOP_NONE,  1.5f,  0.33f},
    {"P-51-Mustang",      4, MK_US,  11.3f, 1.2f,  2.7f, 0.45f, 0.50f, 0.48f, 0.70f, NOSE_INLINE, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  5.0f, -0.55f, 0.27f, 0.16f, 1.6f,  4, SCOOP_BELLY, 1.65f, 0.34f},
    {"P-40-Warhawk",      4, MK_US,  11.4f, 1.3f,  2.6f, 0.50f, 0.35f, 0.50f, 0.70f, NOSE_INLINE, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  6.0f, -0.55f, 0.29f, 0.16f, 1.65f, 3, SCOOP_CHIN,  1.65f, 0.36f},
    {"P-38-Lightning",    4, MK_US,  15.8f, 1.5f,  3.0f, 0.40f, 0.40f, 0.55f, 0.65f, NOSE_INLINE, WING_TAPER,   LAY_TWINBOOM, GEAR_TRICYCLE, 3.0f, -0.10f, 0.30f, 0.13f, 1.5f,  0, SCOOP_NONE,  0.0f,  0.00f},
    {"F6F-Hellcat",       5, MK_USN, 13.1f, 1.4f,  2.9f, 0.55f, 0.35f, 0.66f, 0.78f, NOSE_RADIAL, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  6.0f, -0.60f, 0.25f, 0.15f, 1.75f, 3, SCOOP_CHIN,  1.7f,  0.36f},
    {"Yak-9",             2, MK_SU,   9.7f, 0.95f, 2.2f, 0.50f, 0.30f, 0.47f, 0.64f, NOSE_INLINE, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  6.0f, -0.55f, 0.27f, 0.16f, 1.5f,  3, SCOOP_BELLY, 1.5f,  0.32f},
    {"Il-2",              2, MK_SU,  14.6f, 1.8f,  3.1f, 0.45f, 0.65f, 0.58f, 0.76f, NOSE_INLINE, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  5.0f, -0.55f, 0.26f, 0.30f, 1.8f,  3, SCOOP_CHIN,  1.7f,  0.30f},
    {"Bf-109-G",          6, MK_DE,   9.9f, 1.0f,  2.1f, 0.50f, 0.35f, 0.45f, 0.66f, NOSE_INLINE, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  6.0f, -0.55f, 0.28f, 0.15f, 1.55f, 3, SCOOP_WINGS, 1.5f,  0.20f},
    {"Fw-190A",           6, MK_DE,  10.5f, 1.1f,  2.4f, 0.50f, 0.30f, 0.62f, 0.70f, NOSE_RADIAL, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  5.0f, -0.55f, 0.25f, 0.16f, 1.55f, 3, SCOOP_NONE,  1.6f,  0.34f},
    {"MC-202",            8, MK_IT,  10.6f, 0.95f, 2.3f, 0.50f, 0.30f, 0.47f, 0.64f, NOSE_INLINE, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  5.0f, -0.55f, 0.27f, 0.15f, 1.5f,  3, SCOOP_BELLY, 1.5f,  0.32f},
    {"G-55-Centauro",     8, MK_IT,  11.85f,1.05f, 2.4f, 0.50f, 0.30f, 0.48f, 0.66f, NOSE_INLINE, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  5.0f, -0.55f, 0.27f, 0.16f, 1.55f, 3, SCOOP_BELLY, 1.55f, 0.33f},
    {"A6M2-Zero",         9, MK_JP,  12.0f, 0.8f,  2.5f, 0.50f, 0.30f, 0.56f, 0.62f, NOSE_RADIAL, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  6.5f, -0.55f, 0.24f, 0.22f, 1.5f,  3, SCOOP_NONE,  1.45f, 0.32f},
    {"Ki-43-Hayabusa",   11, MK_JP,  10.8f, 0.75f, 2.2f, 0.50f, 0.30f, 0.55f, 0.62f, NOSE_RADIAL, WING_TAPER,   LAY_SINGLE,   GEAR_RETRACT,  6.5f, -0.55f, 0.24f, 0.18f, 1.45f, 2, SCOOP_NONE,  1.45f, 0.30f},
    {"Ki-30-Bomber",     12, MK_JP,  14.55f,1.05f, 2.9f, 0.50f, 0.30f, 0.62f, 0.72f, NOSE_RADIAL, WING_TAPER,   LAY_SINGLE,   GEAR_SPATS,    5.0f, -0.10f, 0.24f, 0.36f, 1.75f, 3, SCOOP_NONE,  1.6f,  0.30f},
    {"Type-92-Fighter",  13, MK_JP,   9.55f,0.9f,  1.8f, 0.90f, 0.30f, 0.48f, 0.66f, NOSE_INLINE, WING_TAPER,   LAY_BIPLANE,  GEAR_FIXED,    2.0f, -0.75f, 0.25f, 0.10f, 1.7f,  2, SCOOP_CHIN,  1.5f,  0.22f},
    {"E13A-Jake",        10, MK_JP,  14.5f, 1.1f,  2.8f, 0.50f, 0.30f, 0.58f, 0.74f, NOSE_RADIAL, WING_TAPER,   LAY_FLOATS,   GEAR_BEACHING, 5.0f, -0.60f, 0.24f, 0.40f, 1.9f,  3, SCOOP_NONE,  1.6f,  0.24f},
    {"Ju-87-Stuka",       7, MK_DE,  13.8f, 1.5f,  2.9f, 0.50f, 0.35f, 0.56f, 0.78f, NOSE_INLINE, WING_GULL,    LAY_SINGLE,   GEAR_SPATS,    9.0f, -0.60f, 0.28f, 0.30f, 1.95f, 3, SCOOP_CHIN,  1.7f,  0.30f},
};
static_assert(sizeof(AC) / sizeof(AC[0]) == MG_AIRCRAFT, "one row per model folder");


static float clampf(float v, float a, float b) { return v < a ? a : (v > b ? b : v); }

// fuselage half width, half height and centre height at station t (0 nose, 1 tail)
void fus_at(const Shape &s, float t, float *w, float *h, float *c)
{
    const AcType &a = *s.t;
    // nose is the share of the length over which the section grows to full size and hold is where
    // the tail taper begins. A radial starts at 90% size and is full by t = 0.06, giving a blunt
    // cowling; an inline starts at about half size and takes until 0.22.
    float nose = a.nose == NOSE_RADIAL ? 0.06f : 0.22f;
    float hold = a.nose == NOSE_RADIAL ? 0.36f : 0.48f;
    float f0w = a.nose == NOSE_RADIAL ? 0.9f : 0.5f, f0h = a.nose == NOSE_RADIAL ? 0.9f : 0.58f;
    float endW = 0.12f, endH = 0.3f;
    // The twin's centre pod is cut off at s.podEnd, not at t = 1. At 0.62 the taper has only
    // reached k = 0.24, so the pod still has about 91% of its full width where it ends.
    if (a.layout == LAY_TWINBOOM) { hold = 0.5f; endW = 0.45f; endH = 0.5f; }
    float fw, fh;
    if (t < nose) {
        // A quarter sine reaches 1 with zero slope at t = nose, so the nose runs into the constant
        // middle section without a crease.
        float k = sinf(t / nose * 1.5707963f);
        fw = f0w + (1 - f0w) * k; fh = f0h + (1 - f0h) * k;
    } else if (t < hold) {
        fw = fh = 1;
    } else {
        // k goes from 0 at hold to 1 at the tail, and the powers above 1 start the taper with zero
        // slope. For an inline at t = 0.74, k is 0.5 and the width falls to 1 - 0.88 * 0.406,
        // about 64%, while the height keeps about 67%. That leaves the tail taller than it is wide
        // in proportion.
        float k = (t - hold) / (1 - hold);
        fw = 1 - (1 - endW) * powf(k, 1.3f);
        fh = 1 - (1 - endH) * powf(k, 1.1f);
    }
    *w = a.fw * fw;
    *h = a.fh * fh;
    *c = t > 0.45f && a.layout != LAY_TWINBOOM ? 0.28f * a.fh * powf((t - 0.45f) / 0.55f, 1.5f) : 0;
}

// Highest point of the section at t, with the upward curve of the tail included. The biplane's
// upper wing and its centre struts are placed from it.
float fus_top(const Shape &s, float t)
{
    float w, h, c;
    fus_at(s, t, &w, &h, &c);
    return c + h;
}

// Half thickness of a symmetric four-digit NACA section at chord fraction u, as a fraction of the
// chord; the peak is about th / 2 near u = 0.3. The coefficients sum to zero, so the section
// closes at u = 1. panel relies on that, because its upper and lower sides share one trailing edge
// point.
static float naca(float u, float th)
{
    return 5 * th * (0.2969f * sqrtf(u) - 0.126f * u - 0.3516f * u * u + 0.2843f * u * u * u - 0.1036f * u * u * u * u);
}


// a lofted surface through airfoil sections, closed at both ends
static void panel(Mesh &m, const std::vector<Sec> &secs, V3 up, float camber, int mat)
{
    // Each section becomes a ring of 16 points: nine along the upper side from leading to trailing
    // edge, then seven back along the lower side. Every ring needs the same count, since the grid
    // joins them point by point.
    const int NA = 8;
    std::vector<V3> p;
    for (const Sec &s : secs) {
        for (int k = 0; k <= NA; k++) {
            // Cosine spacing packs points towards both edges, where the section curves or thins
            // fastest. The first step is only 3.8% of the chord, while k = 4 lands on the middle.
            float u = (1 - cosf(3.1415927f * k / NA)) * 0.5f;
            // camber moves thickness from the lower side to the upper and keeps the sum: 0.12
            // gives factors of 1.12 and 0.88. The tail surfaces pass 0 and stay symmetric.
            float y = naca(u, s.th) * s.chord * (1 + camber);
            p.push_back(vadd(vadd(s.le, v3(0, 0, u * s.chord)), vmul(up, y)));
        }
        // Runs backwards and leaves out k = 0 and k = NA, because the upper pass already placed
        // both edge points. Including them would give zero-width faces along the edges.
        for (int k = NA - 1; k >= 1; k--) {
            float u = (1 - cosf(3.1415927f * k / NA)) * 0.5f;
            float y = -naca(u, s.th) * s.chord * (1 - camber);
            p.push_back(vadd(vadd(s.le, v3(0, 0, u * s.chord)), vmul(up, y)));
        }
    }
    int cols = 2 * NA, rows = (int)secs.size();
    mesh_grid(m, p, rows, cols, 1, mat, UV_PROJECT);
    // each end faces away from the rest of the panel: a closed solid, wound outward
    V3 mid = v3(0, 0, 0);
    for (const V3 &q : p) mid = vadd(mid, q);
    mid = vmul(mid, 1.0f / (float)p.size());
    // The first and last rings are the two ends whatever direction the sections were pushed in, so
    // callers may go from root to tip or straight across from one tip to the other.
    std::vector<V3> r0(p.begin(), p.begin() + cols), r1(p.end() - cols, p.end());
    mesh_cap_from(m, r0, mid, mat, UV_PROJECT);
    mesh_cap_from(m, r1, mid, mat, UV_PROJECT);
}

// main wing half: chord, leading edge and height at fraction s of the half span
void wing_at(const Shape &sh, float s, float semi, float rootY, float rootLE, float chord,
                    float *c, float *le, float *y)
{
    // The leading edge is worked out after the chord, because sweep says how much of the lost
    // chord is taken from the front: 0 keeps the leading edge straight, 1 the trailing edge. With
    // chord 2.7, taper 0.45 and sweep 0.5, the chord at s = 0.5 is 1.96 and the leading edge lies
    // 0.37 further back.
    const AcType &a = *sh.t;
    float x = s * semi;
    // The elliptical planform ignores taper. The floor of 0.14 stops the chord from reaching zero
    // at the tip, where the end ring would collapse to a point; a 2.5 m root leaves 0.35 m there.
    if (a.wing == WING_ELLIPSE) {
        *c = chord * std::max(sqrtf(std::max(1 - s * s, 0.0f)), 0.14f);
    } else {
        *c = chord * (1 - (1 - a.taper) * s);
        // Rounds off the last tenth of the span. The factor is exactly 1 at s = 0.9, so the
        // outline has no step, then drops to 0.94 at 0.95 and 0.68 at the tip.
        if (s > 0.9f) *c *= 0.45f + 0.55f * sqrtf(std::max(0.0f, 1 - (s - 0.9f) * (s - 0.9f) / 0.0121f));
    }
    *le = rootLE + a.sweep * (chord - *c);
    // The inner 30% of a gull wing slopes down at 0.26 rad, about 15 degrees, and the rest rises
    // at the dihedral angle. Both branches give the same height at the kink. The spats and wheels
    // of this wing type are placed at that same 0.3.
    if (a.wing == WING_GULL) {
        float kink = 0.3f * semi;
        *y = x < kink ? rootY - tanf(0.26f) * x : rootY - tanf(0.26f) * kink + tanf(a.dih * 0.01745f) * (x - kink);
    } else {
        *y = rootY + tanf(a.dih * 0.01745f) * x;
    }
}

// both halves of a wing with the type's planform
static void add_wing(Mesh &m, const Shape &sh, float semi, float rootY, float rootLE, float chord, float th0)
{
    const int N = 13;
    // Each half starts at x = 0 and is a closed solid of its own, so the two meet on the
    // centreline.
    for (int side = -1; side <= 1; side += 2) {
        std::vector<Sec> secs;
        for (int i = 0; i <= N; i++) {
            // For an ellipse the sine steps crowd the stations towards the tip, where the chord
            // shrinks fastest; the last one before the tip lies at 0.993.
            float s = sh.t->wing == WING_ELLIPSE ? sinf(1.5707963f * i / N) : (float)i / N;
            // Even steps would put this station at 12/13 = 0.923, too early to show the rounding
            // that begins at 0.9. Moving it to 0.95 gives the curve a middle point.
            if (sh.t->wing != WING_ELLIPSE && i == N - 1) s = 0.95f;
            float c, le, y;
            wing_at(sh, s, semi, rootY, rootLE, chord, &c, &le, &y);
            // Thickness falls evenly from th0 at the root to 9% at the tip, so a root of 0.15
            // gives 0.12 halfway out.
            Sec q = {v3(side * s * semi, y, le), c, th0 - (th0 - 0.09f) * s};
            secs.push_back(q);
        }
        panel(m, secs, v3(0, 1, 0), 0.12f, MAT_AIRFRAME);
    }
}

// fin from its root height up; chord along z ending at zTE
static void add_fin(Mesh &m, float x, float yb, float hgt, float cb, float zTE)
{
    std::vector<Sec> secs;
    const int N = 6;
    for (int i = 0; i <= N; i++) {
        float s = (float)i / N;
        // The chord shrinks to half at the top, and the rounding over the last quarter takes a
        // further 0.4, so the tip chord is 0.2 * cb. It stays above zero, which keeps the end ring
        // open for its cap.
        float c = cb * (1 - 0.5f * s);
        if (s > 0.75f) c *= 0.4f + 0.6f * sqrtf(std::max(0.0f, 1 - (s - 0.75f) * (s - 0.75f) / 0.0625f));
        // The trailing edge leans forward by a quarter of the root chord over the full height. The
        // leading edge is then found by subtracting the chord, so the taper shows mostly as a
        // swept front.
        float te = zTE - 0.25f * cb * s;
        Sec q = {v3(x, yb + s * hgt, te - c), c, 0.1f};
        secs.push_back(q);
    }
    // Passing the x axis as up makes the same airfoil code thicken the surface sideways, which
    // stands it upright.
    panel(m, secs, v3(1, 0, 0), 0, MAT_AIRFRAME);
}

// horizontal tail across [-half, half] at height y, trailing edge at zTE
static void add_tailplane(Mesh &m, float half, float inner, float y, float cr, float zTE)
{
    for (int side = -1; side <= 1; side += 2) {
        std::vector<Sec> secs;
        const int N = 5;
        for (int i = 0; i <= N; i++) {
            float s = (float)i / N;
            float c = cr * (1 - 0.4f * s);
            // With five steps only the tip station lies beyond 0.8, so this acts once and halves
            // the tip chord, to 0.3 * cr.
            if (s > 0.8f) c *= 0.5f + 0.5f * sqrtf(std::max(0.0f, 1 - (s - 0.8f) * (s - 0.8f) / 0.04f));
            float x = inner + (half - inner) * s;
            Sec q = {v3(side * x, y, zTE - 0.15f * cr * s - c), c, 0.09f};
            secs.push_back(q);
        }
        panel(m, secs, v3(0, 1, 0), 0, MAT_AIRFRAME);
    }
}

// Lofts the body from the nose to tEnd: 1 for a whole fuselage, s.podEnd for the twin's pod.
static void add_fuselage(Mesh &m, const Shape &s, float tEnd)
{
    std::vector<V3> st, sz;
    const int NS = 26;
    for (int i = 0; i <= NS; i++) {
        float u = (float)i / NS;
        // Bunches stations at the nose, where the outline bends most. With tEnd = 1 the first step
        // is about 0.011 of the length instead of 0.038, and the two formulas meet at u = 0.3.
        float t = tEnd * (u < 0.3f ? 0.3f * powf(u / 0.3f, 1.6f) : u);
        float w, h, c;
        fus_at(s, t, &w, &h, &c);
        // Loft stations are ordered z, x, y, not x, y, z, because the loft runs along the body.
        // Each entry of sz starts with the half width and half height of that station.
        st.push_back(v3(s.z0 + t * s.L, 0, c));
        sz.push_back(v3(w, h, 2.3f));
    }
    // Remembered so that the loop below only recolours triangles added by this loft and leaves
    // anything already in the mesh alone.
    int first = (int)m.mat.size();
    mesh_loft(m, st, sz, 18, MAT_AIRFRAME, UV_PROJECT);
    // the nose cap is the cowling face or the spinner's back plate: dark
    for (size_t k = first; k < m.mat.size(); k++) {
        // m.v holds three vertices per triangle and m.mat one entry, hence the 3 * k. All three
        // vertices must lie on the nose plane; a side triangle at the front also has one on the
        // next ring and keeps its livery.
        const Vtx *v = &m.v[3 * k];
        if (fabsf(v[0].p[2] - s.z0) < 1e-3f && fabsf(v[1].p[2] - s.z0) < 1e-3f && fabsf(v[2].p[2] - s.z0) < 1e-3f)
            m.uvk[k] = UV_DARK;
    }
}

// canopy over the fuselage top from station t0, `len` of the fuselage long
static void add_canopy(Mesh &m, const Shape &s, float t0, float len)
{
    const AcType &a = *s.t;
    // The same 0.25 limit in build_body picks the start station, so a long greenhouse gets both
    // this shape and the forward position. Change the two together.
    int glazing = len > 0.25f;
    float hc = a.fh * (glazing ? 0.5f : 0.6f);
    std::vector<V3> st, sz;
    const int N = 12;
    for (int i = 0; i <= N; i++) {
        float u = (float)i / N, t = t0 + u * len;
        float w, h, c;
        fus_at(s, t, &w, &h, &c);
        float pr;
        // A long canopy rises over its first 12%, stays level and falls over the last 20%. A short
        // one peaks at 30% and fades slowly backwards. The clamp keeps the ends of the long shape
        // at about 17% height rather than zero.
        if (glazing) pr = powf(clampf(std::min(std::min(u / 0.12f, (1 - u) / 0.2f), 1.0f), 0.05f, 1), 0.6f);
        else pr = u < 0.3f ? powf(sinf(u / 0.3f * 1.5707963f), 0.8f) : powf(cosf((u - 0.3f) / 0.7f * 1.5707963f), 0.5f);
        pr = std::max(pr, 0.06f);
        float top = c + h;
        // The centre is sunk 0.35 * hc below the fuselage top and the half height has the same
        // amount added, so the canopy stands exactly hc * pr above the skin. Its lower part stays
        // buried and leaves no gap along the sill.
        st.push_back(v3(s.z0 + t * s.L, 0, top - 0.35f * hc));
        sz.push_back(v3(0.62f * w * std::max(pr, 0.35f), 0.35f * hc + hc * pr, 2.0f));
    }
    mesh_loft(m, st, sz, 14, MAT_CANOPY, UV_PROJECT);
}

// radiator bath or chin scoop: a short rounded pod
static void add_scoop(Mesh &m, V3 c, float hw, float hh, float len)
{
    std::vector<V3> st, sz;
    // Size factors from front to back: a blunt intake, a full middle and a tail narrowed to 40%.
    // The five stations are spread evenly over len, with c at the centre.
    const float pr[5] = {0.75f, 1.0f, 1.0f, 0.85f, 0.4f};
    for (int i = 0; i < 5; i++) {
        st.push_back(v3(c.z - len * 0.5f + len * i / 4.0f, c.x, c.y));
        sz.push_back(v3(hw * pr[i], hh * pr[i], 3.0f));
    }
    mesh_loft(m, st, sz, 10, MAT_AIRFRAME, UV_PROJECT);
}

// the body of one type, in body space (metres, nose toward -z)
static void build_body(Mesh &m, const Shape &s, Layout *lay)
{
    const AcType &a = *s.t;
    float semi = s.semi;
    float w, h, c;
    fus_at(s, 0.5f, &w, &h, &c);
    // wingY is a fraction of the fuselage half height and wingZ a fraction of its length from the
    // nose. With fh 0.66, length 9.2, wingY -0.55 and wingZ 0.27, the root sits at y = -0.363 and
    // its leading edge at z = -2.116.
    float rootY = a.wingY * a.fh, rootLE = s.z0 + a.wingZ * s.L;
    if (a.layout == LAY_TWINBOOM) {
        add_fuselage(m, s, s.podEnd);
        add_canopy(m, s, 0.26f, a.canopy);
        add_wing(m, s, semi, rootY, rootLE, a.chord, 0.15f);
        for (int side = -1; side <= 1; side += 2) {
            std::vector<V3> st, sz;
            // The boom runs from s.ez, which gen_aircraft shifts between passes, to the fixed tail
            // end. Moving the engines therefore stretches or shortens the boom and leaves the tail
            // in place.
            float zf = s.ez, zb = s.z1, len = zb - zf;
            // Each row is the fraction along the boom, the size factor and the rise of the centre:
            // a full-size nacelle over the first third, then a slim boom.
            const float prof[][3] = {{0.0f, 0.50f, 0.0f}, {0.04f, 0.8f, 0.0f}, {0.12f, 1.0f, 0.0f}, {0.35f, 1.0f, 0.05f},
                                     {0.5f, 0.75f, 0.04f}, {0.65f, 0.55f, 0.03f}, {0.9f, 0.5f, 0.03f}, {1.0f, 0.42f, 0.02f}};
            for (const auto &q : prof) {
                st.push_back(v3(zf + q[0] * len, side * s.ex, s.ey + q[2]));
                sz.push_back(v3(0.5f * q[1], 0.58f * q[1], 2.2f));
            }
            mesh_loft(m, st, sz, 16, MAT_AIRFRAME, UV_PROJECT);
            // The root is lowered by 0.55 and the height raised by the same, so the fin still ends
            // finH above the boom's centre while its foot shows below the boom.
            add_fin(m, side * s.ex, s.ey - 0.55f, a.finH + 0.55f, 1.45f, s.z1 + 0.1f);
        }
        float cr = 1.2f;
        std::vector<Sec> secs;
        for (int i = 0; i <= 6; i++) {
            // One panel runs from beyond the left boom to beyond the right, 0.7 past each, so it
            // follows s.ex when the booms move.
            float x = -(s.ex + 0.7f) + (2 * (s.ex + 0.7f)) * i / 6.0f;
            Sec q = {v3(x, s.ey + 0.15f, s.z1 - 0.2f - cr), cr, 0.09f};
            secs.push_back(q);
        }
        panel(m, secs, v3(0, 1, 0), 0, MAT_AIRFRAME);
    } else {
        add_fuselage(m, s, 1.0f);
        float t0 = a.canopy > 0.25f ? 0.30f : (a.nose == NOSE_RADIAL ? 0.36f : 0.38f);
        add_canopy(m, s, t0, a.canopy);
        if (a.layout == LAY_BIPLANE) {
            float yu = fus_top(s, a.wingZ) + 0.75f;
            // The upper wing is moved 0.25 forward and the lower one 0.15 back, a stagger of 0.4
            // between the roots. The marking positions further down repeat the 0.25 and the 0.84
            // span factor.
            add_wing(m, s, semi, yu, rootLE - 0.25f, a.chord, 0.11f);
            add_wing(m, s, semi * 0.84f, rootY, rootLE + 0.15f, a.chord * 0.88f, 0.11f);
            for (int side = -1; side <= 1; side += 2) {
                float xs = side * semi * 0.55f;
                // Repeats the straight dihedral formula of wing_at so that the strut ends meet
                // both wings at this x. A change to the wing height there must be made here too.
                float yl = rootY + tanf(a.dih * 0.01745f) * fabsf(xs), yh = yu + tanf(a.dih * 0.01745f) * fabsf(xs);
                mesh_rod(m, v3(xs, yl, rootLE + 0.45f), v3(xs, yh, rootLE + 0.1f), 0.045f, 6, MAT_AIRFRAME, UV_PROJECT);
                mesh_rod(m, v3(xs, yl, rootLE + 1.35f), v3(xs, yh, rootLE + 1.05f), 0.045f, 6, MAT_AIRFRAME, UV_PROJECT);
                float zc = rootLE + 0.2f;
                mesh_rod(m, v3(side * 0.3f, fus_top(s, a.wingZ) - 0.05f, zc + 0.1f), v3(side * 0.45f, yu, zc - 0.1f), 0.035f, 6, MAT_AIRFRAME, UV_PROJECT);
                mesh_rod(m, v3(side * 0.3f, fus_top(s, a.wingZ) - 0.05f, zc + 0.8f), v3(side * 0.45f, yu, zc + 0.9f), 0.035f, 6, MAT_AIRFRAME, UV_PROJECT);
            }
        } else {
            add_wing(m, s, semi, rootY, rootLE, a.chord, a.wing == WING_ELLIPSE ? 0.13f : 0.15f);
        }
        float tw, th, tc;
        fus_at(s, 0.9f, &tw, &th, &tc);
        // The root starts at 60% of the tail's half height above its centre, inside the skin, so
        // no gap opens as the fuselage narrows.
        add_fin(m, 0, tc + th * 0.6f, a.finH, 0.17f * s.L, s.z1 + 0.05f);
        float ht = 0.17f * a.span;
        add_tailplane(m, ht, 0.05f, tc + 0.1f * th, 0.12f * s.L, s.z1 - 0.05f);
        if (a.scoop == SCOOP_BELLY)
            add_scoop(m, v3(0, -a.fh * 0.95f, s.z0 + 0.5f * s.L), 0.3f, 0.22f, 0.16f * s.L);
        else if (a.scoop == SCOOP_CHIN)
            add_scoop(m, v3(0, -a.fh * 0.75f, s.z0 + 0.12f * s.L), 0.26f, 0.2f, 0.14f * s.L);
        else if (a.scoop == SCOOP_WINGS)
            for (int side = -1; side <= 1; side += 2) {
                float x = 0.28f * semi, cc, le, y;
                // Asks for the wing at the same fraction, 0.28, that gives x, so the radiator
                // hangs 0.13 below the real surface line whatever the dihedral or taper.
                wing_at(s, 0.28f, semi, rootY, rootLE, a.chord, &cc, &le, &y);
                add_scoop(m, v3(side * x, y - 0.13f, le + 0.5f * cc), 0.2f, 0.12f, 0.5f * cc);
            }
        if (a.gear == GEAR_SPATS)
            for (int side = -1; side <= 1; side += 2) {
                // build_gear makes the same choice of station and uses the same drop of 1.25 below
                // the root. The two must agree, or the wheels leave their spats.
                float sx = a.wing == WING_GULL ? 0.3f : a.track, cc, le, y;
                wing_at(s, sx, semi, rootY, rootLE, a.chord, &cc, &le, &y);
                float ys = rootY - 1.25f;
                std::vector<V3> st, sz;
                const float pr[6][2] = {{-0.55f, 0.3f}, {-0.35f, 0.85f}, {0.0f, 1.0f}, {0.4f, 0.85f}, {0.7f, 0.55f}, {0.95f, 0.15f}};
                for (auto &q : pr) {
                    st.push_back(v3(le + 0.3f * cc + q[0], side * sx * semi, ys + 0.05f));
                    sz.push_back(v3(0.22f * q[1], 0.42f * q[1], 2.2f));
                }
                mesh_loft(m, st, sz, 12, MAT_AIRFRAME, UV_PROJECT);
                std::vector<Sec> secs;
                for (int i = 0; i <= 2; i++) {
                    // The leg fairing goes from 0.2 above the wheel centre to 0.2 above the wing's
                    // reference height, so both of its ends are buried.
                    Sec q = {v3(side * sx * semi, ys + 0.2f + (y - ys) * i / 2.0f, le + 0.05f * cc), 0.55f, 0.22f};
                    secs.push_back(q);
                }
                panel(m, secs, v3(1, 0, 0), 0, MAT_AIRFRAME);
            }
    }
    // where the markings go
    float cc, le, y;
    Shape ws = s;
    // Markings are centred at 62% of the half span and halfway along the local chord. Their radius
    // is a third of that chord, so they follow taper and sweep.
    wing_at(ws, 0.62f, semi, rootY, rootLE, a.chord, &cc, &le, &y);
    lay->wingX = 0.62f * semi; lay->wingZ = le + 0.5f * cc; lay->wingR = 0.33f * cc;
    if (a.layout == LAY_BIPLANE) { lay->wingZ -= 0.25f; }
    lay->lowX = lay->wingX; lay->lowZ = lay->wingZ; lay->lowR = lay->wingR;
    if (a.layout == LAY_BIPLANE) { lay->lowX = 0.62f * semi * 0.84f; lay->lowZ = le + 0.4f + 0.44f * cc; lay->lowR = 0.3f * cc; }
    float mw, mh, mc;
    if (a.layout == LAY_TWINBOOM) {
        // The twin's side marks go on the booms, because the pod ends well before the tail.
        lay->sideZ = s.ez + 0.62f * (s.z1 - s.ez); lay->sideY = s.ey + 0.04f; lay->sideR = 0.25f;
        lay->finZ = s.z1 - 0.55f; lay->finY = s.ey + 0.6f * a.finH; lay->finR = 0.3f;
    } else {
        fus_at(s, 0.68f, &mw, &mh, &mc);
        lay->sideZ = s.z0 + 0.68f * s.L; lay->sideY = mc; lay->sideR = 0.92f * mh;
        fus_at(s, 0.9f, &mw, &mh, &mc);
        lay->finZ = s.z1 - 0.1f * s.L; lay->finY = mc + mh * 0.6f + 0.45f * a.finH; lay->finR = 0.28f * a.finH;
    }
    lay->demY = -0.2f * a.fh;
    lay->bandZ = a.marks == MK_IT ? s.z0 + 0.8f * s.L : 0;
}

// propeller: spinner and blades around the nose axis, in body space
static void build_prop(Mesh &m, const Shape &s, const BuildFrame &bf)
{
    const AcType &a = *s.t;
    float w, h, c;
    fus_at(s, 0, &w, &h, &c);
    // An inline spinner takes 98% of the smaller nose half size so that it continues the nose
    // line. A radial has a wide cowling face, so its hub is only 30% of the half width.
    float rs = a.nose == NOSE_RADIAL ? 0.3f * a.fw : std::min(w, h) * 0.98f;
    float sl = a.nose == NOSE_RADIAL ? 1.3f * rs : 1.7f * rs;
    // The back of the spinner sits 4 cm inside the nose, so no slit shows between them.
    float zb = s.z0 + 0.04f;
    // The hub is carried into final space because the ground line is only known there. Its height
    // above GROUND_Y, less a gap of 0.2, is divided by bf.s to become a body-space limit on the
    // blade radius; the smaller of that and propR wins.
    V3 axis = v3(0, c, zb);
    // keep the tips clear of the ground line
    float R = std::min(a.propR, (to_final(bf, axis).y - GROUND_Y - 0.2f) / bf.s);
    std::vector<V3> st, sz;
    const int N = 7;
    for (int i = 0; i <= N; i++) {
        float u = (float)i / N;
        st.push_back(v3(zb - sl * (1 - u), 0, c));
        // The square root gives a round tip that widens quickly, and the floor of 0.02 stops the
        // first ring from collapsing to a point.
        float r = rs * std::max(sqrtf(u) * (1 - 0.1f * u), 0.02f);
        sz.push_back(v3(r, r, 2.0f));
    }
    st.push_back(v3(zb, 0, c));
    sz.push_back(v3(rs * 0.9f, rs * 0.9f, 2.0f));
    mesh_loft(m, st, sz, 16, 0, UV_DARK);
    int nb = a.blades;
    float zp = zb - 0.4f * sl;
    for (int b = 0; b < nb; b++) {
        float ph = 6.2831853f * b / nb + 0.3f;
        V3 d = v3(cosf(ph), sinf(ph), 0), tg = v3(-sinf(ph), cosf(ph), 0);
        const int NR = 6, NC = 6;
        std::vector<V3> p;
        for (int i = 0; i <= NR; i++) {
            // Blades start at half the spinner radius, hidden inside it, and end at R.
            float u = (float)i / NR, r = 0.5f * rs + (R - 0.5f * rs) * u;
            // Blade width swells from 0.11 R to 0.17 R at about a third of the way out, is back at
            // 0.11 R by u = 0.71 and is cut to 0.066 R at the tip.
            float ch = (0.11f + 0.06f * sinf(3.1415927f * std::min(u * 1.4f, 1.0f))) * R * (i == NR ? 0.6f : 1.0f);
            // Twist: the blade is set at 0.55 rad, about 31 degrees, at the root and flattens to
            // 0.2 rad, about 11 degrees, at the tip.
            float beta = 0.55f - 0.35f * u;
            V3 cd = vadd(vmul(tg, cosf(beta)), vmul(v3(0, 0, 1), sinf(beta)));
            // cd lies across the blade and td through its thickness. Both are unit length and
            // square to d, so the six-point ellipse below comes out 0.05 * ch thick to either
            // side.
            V3 td = vcross(cd, d);
            V3 mid = vadd(v3(0, c, zp), vmul(d, r));
            for (int k = 0; k < NC; k++) {
                float an = 6.2831853f * k / NC;
                p.push_back(vadd(mid, vadd(vmul(cd, 0.5f * ch * cosf(an)), vmul(td, 0.05f * ch * sinf(an)))));
            }
        }
        mesh_grid(m, p, NR + 1, NC, 1, 1, UV_DARK);
        // both ends shut (the root inside the spinner), so the blade is a closed solid
        V3 mid = v3(0, 0, 0);
        for (const V3 &q : p) mid = vadd(mid, q);
        mid = vmul(mid, 1.0f / (float)p.size());
        std::vector<V3> root(p.begin(), p.begin() + NC), tip(p.end() - NC, p.end());
        mesh_cap_from(m, root, mid, 1, UV_DARK);
        mesh_cap_from(m, tip, mid, 1, UV_DARK);
    }
}

// one main leg with its wheel and door, tops in body space, wheel given in final space
static void gear_leg(Mesh &m, const BuildFrame &bf, V3 top, V3 wheelF, float r)
{
    // The top belongs to the airframe and the wheel to the ground, so they arrive in different
    // spaces. The wheel is brought into body space before anything is drawn between them.
    V3 wc = to_body(bf, wheelF);
    float rb = r / bf.s;
    mesh_wheel(m, wc, rb, 0.42f * rb, 1);
    // The leg stops 0.3 of the radius above the wheel's centre, which puts its lower end within
    // the wheel's outline.
    mesh_rod(m, top, v3(wc.x, wc.y + 0.3f * rb, wc.z), 0.055f, 8, 0, UV_DARK);
    // The door goes on the outer side of each main leg. The nose leg has x = 0 and takes the
    // negative side.
    float side = top.x > 0 ? 1.0f : -1.0f;
    V3 dc = vmul(vadd(top, wc), 0.5f);
    mesh_box(m, v3(dc.x + side * 0.09f, dc.y + 0.1f, dc.z), v3(0.015f, 0.45f * (top.y - wc.y), 0.22f), 0, UV_DARK);
}

static void build_gear(Mesh &m, const Shape &s, const BuildFrame &bf)
{
    const AcType &a = *s.t;
    float rootY = a.wingY * a.fh, rootLE = s.z0 + a.wingZ * s.L;
    float cc, le, y;
    float tw, th, tc;
    fus_at(s, 0.93f, &tw, &th, &tc);
    // The strut starts at 80% of the half height below the tail's centre, just inside the skin.
    V3 tailTop = v3(0, tc - th * 0.8f, s.z0 + 0.93f * s.L);
    V3 tailF = to_final(bf, tailTop);
    if (a.gear == GEAR_TRICYCLE) {
        for (int side = -1; side <= 1; side += 2) {
            V3 top = v3(side * s.ex, s.ey - 0.3f, s.ez + 1.9f);
            V3 f = to_final(bf, top);
            // The wheel height equals its radius, so its lowest point is on GROUND_Y. The nose
            // wheel below does the same with 0.26. This branch returns early, so a tricycle type
            // gets no tail wheel.
            gear_leg(m, bf, top, v3(f.x, GROUND_Y + WHEEL_R, f.z + 0.15f), WHEEL_R);
        }
        V3 top = v3(0, -0.6f * a.fh, s.z0 + 0.9f);
        V3 f = to_final(bf, top);
        gear_leg(m, bf, top, v3(0, GROUND_Y + 0.26f, f.z - 0.1f), 0.26f);
        return;
    }
    if (a.gear == GEAR_BEACHING) {
        for (int side = -1; side <= 1; side += 2)
            for (int e = 0; e < 2; e++) {
                // Two wheels under each float, at 18% and 62% of the length. The 0.21 of the half
                // span is the float position in build_floats and must change with it.
                V3 top = v3(side * 0.21f * s.semi, 0, s.z0 + (e ? 0.62f : 0.18f) * s.L);
                V3 f = to_final(bf, top);
                V3 wc = to_body(bf, v3(f.x, GROUND_Y + 0.2f, f.z));
                mesh_wheel(m, wc, 0.2f / bf.s, 0.1f / bf.s, 1);
                mesh_rod(m, v3(wc.x - 0.25f, wc.y, wc.z), v3(wc.x + 0.25f, wc.y, wc.z), 0.03f, 6, 0, UV_DARK);
            }
        return;
    }
    float sx = a.wing == WING_GULL ? 0.3f : a.track;
    wing_at(s, sx, s.semi, rootY, rootLE, a.chord, &cc, &le, &y);
    for (int side = -1; side <= 1; side += 2) {
        V3 top = v3(side * sx * s.semi, y - 0.05f, le + 0.3f * cc);
        V3 f = to_final(bf, top);
        if (a.gear == GEAR_SPATS) {
            float ys = rootY - 1.25f;
            V3 wcb = v3(top.x, ys, top.z);
            V3 wf = to_final(bf, wcb);
            // Here the wheel centre is set by the spat and the radius is whatever reaches the
            // ground. With the centre 0.5 above the line, r is 0.49 and the wheel is then centred
            // 0.49 above it. The spat must therefore lie above the ground line.
            float r = (wf.y - GROUND_Y) * 0.98f;
            mesh_wheel(m, to_body(bf, v3(wf.x, GROUND_Y + r, wf.z)), r / bf.s, 0.3f * r / bf.s, 1);
        } else if (a.gear == GEAR_FIXED) {
            V3 wc = to_body(bf, v3(f.x, GROUND_Y + 0.4f, f.z - 0.2f));
            mesh_wheel(m, wc, 0.4f / bf.s, 0.16f / bf.s, 1);
            // Two rods from the fuselage's lower side, 0.6 apart along z, meet at the wheel and
            // form a V.
            V3 root = v3(side * 0.35f, -0.8f * a.fh, top.z);
            mesh_rod(m, root, wc, 0.045f, 6, 0, UV_DARK);
            mesh_rod(m, v3(root.x, root.y, root.z - 0.6f), wc, 0.045f, 6, 0, UV_DARK);
        } else {
            gear_leg(m, bf, top, v3(f.x, GROUND_Y + WHEEL_R, f.z - 0.12f), WHEEL_R);
        }
    }
    if (a.gear == GEAR_FIXED) {
        V3 l = to_body(bf, v3(-0.3f * s.semi * bf.s, GROUND_Y + 0.4f, to_final(bf, v3(0, 0, le + 0.3f * cc - 0.2f)).z));
        mesh_rod(m, v3(l.x, l.y, l.z), v3(-l.x, l.y, l.z), 0.035f, 6, 0, UV_DARK);
    }
    // tail wheel
    V3 tw0 = to_body(bf, v3(0, GROUND_Y + 0.25f + 0.14f, tailF.z + 0.2f));
    // Its centre is 0.39 above GROUND_Y and its radius 0.14, so it hangs 0.25 clear of the ground
    // line instead of resting on it.
    mesh_wheel(m, tw0, 0.14f / bf.s, 0.07f / bf.s, 1);
    mesh_rod(m, tailTop, tw0, 0.04f, 6, 0, UV_DARK);
}

// the seaplane's two main floats and their struts
static void build_floats(Mesh &fl, Mesh &stt, const Shape &s, const BuildFrame &bf)
{
    const AcType &a = *s.t;
    float rootY = a.wingY * a.fh, rootLE = s.z0 + a.wingZ * s.L;
    float fx = 0.21f * s.semi, hh = 0.42f, hw = 0.4f;
    // The keel line is fixed in final space, 0.12 above the ground line, and converted back, so
    // the floats stay at that height whatever scale the type gets.
    float yb = to_body(bf, v3(0, GROUND_Y + 0.12f, 0)).y;
    float fz0 = s.z0 - 0.1f, fz1 = s.z0 + 0.86f * s.L;
    for (int side = -1; side <= 1; side += 2) {
        std::vector<V3> st, sz;
        // Each row is the fraction along the float, the size factor and the lift of the centre.
        // The first row raises the bow's underside about 0.72 above the keel line; the quick
        // shrink between 0.5 and 0.56 forms the step.
        const float pr[][3] = {{0.0f, 0.2f, 0.38f}, {0.05f, 0.62f, 0.22f}, {0.14f, 0.9f, 0.08f}, {0.3f, 1.0f, 0.0f},
                               {0.5f, 1.0f, 0.0f}, {0.56f, 0.88f, 0.06f}, {0.75f, 0.62f, 0.16f}, {1.0f, 0.12f, 0.3f}};
        for (auto &q : pr) {
            st.push_back(v3(fz0 + q[0] * (fz1 - fz0), side * fx, yb + hh + q[2]));
            sz.push_back(v3(hw * q[1], hh * q[1], 2.4f));
        }
        mesh_loft(fl, st, sz, 14, 0, UV_PROJECT);
        float cc, le, y;
        wing_at(s, 0.21f, s.semi, rootY, rootLE, a.chord, &cc, &le, &y);
        // 0.05 below the top of the full-size section, so the strut feet sink into the float.
        float ft = yb + 2 * hh - 0.05f;
        mesh_rod(stt, v3(side * fx, ft, le + 0.15f * cc), v3(side * fx, y - 0.05f, le + 0.2f * cc), 0.05f, 8, 0, UV_PROJECT);
        mesh_rod(stt, v3(side * fx, ft, le + 0.75f * cc), v3(side * fx, y - 0.05f, le + 0.7f * cc), 0.05f, 8, 0, UV_PROJECT);
        mesh_rod(stt, v3(side * fx, ft, le + 0.2f * cc), v3(side * 0.25f, -0.8f * a.fh, le + 0.35f * cc), 0.045f, 8, 0, UV_PROJECT);
        mesh_rod(stt, v3(side * fx, ft, le + 0.8f * cc), v3(side * 0.25f, -0.8f * a.fh, le + 0.7f * cc), 0.045f, 8, 0, UV_PROJECT);
    }
}

// Bounding box of the mesh. The limits start inside out so that the first vertex sets both; an
// empty mesh would return them that way.
static UvFrame frame_of(const Mesh &m)
{
    UvFrame f = {1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
    for (const Vtx &v : m.v) {
        f.x0 = std::min(f.x0, v.p[0]); f.x1 = std::max(f.x1, v.p[0]);
        f.y0 = std::min(f.y0, v.p[1]); f.y1 = std::max(f.y1, v.p[1]);
        f.z0 = std::min(f.z0, v.p[2]); f.z1 = std::max(f.z1, v.p[2]);
    }
    return f;
}

// one part's file, with its own speck when it has one
static int write_part(const char *dir, const char *folder, const char *suffix, Mesh &m,
                      const std::vector<MatDef> &mats, const UvFrame &f, int *tris, Mesh *speck = nullptr)
{
    char path[600];
    snprintf(path, sizeof path, "%s/%s%s.glb", dir, folder, suffix);
    // f is always the body's frame, even for the propeller or gear, so every part maps onto the
    // one texture painted for that frame. The coordinates must be set before the file is written.
    mesh_uv(m, f);
    if (speck) mesh_uv(*speck, f, 1);
    *tris += glb_count_tris(m);
    return glb_write(path, m, mats, speck);
}

// Builds and writes every type in turn. Returns the number of files written, or -1 at the first
// failure; folders finished before that stay on disk.
int gen_aircraft(const char *outDir)
{
    const std::vector<MatDef> bodyMats = {{"Airframe", {0.62f, 0.62f, 0.56f, 1}}, {"Canopy", {0.35f, 0.45f, 0.55f, 1}}};
    // The order matters: build_prop and build_gear pass plain material numbers, 0 for spinner or
    // legs and 1 for blades or tyres, which index these lists.
    const std::vector<MatDef> propMats = {{"Spinner", {0.2f, 0.2f, 0.22f, 1}}, {"Propeller", {0.1f, 0.09f, 0.08f, 1}}};
    const std::vector<MatDef> gearMats = {{"Gear", {0.3f, 0.3f, 0.32f, 1}}, {"Tyre", {0.08f, 0.08f, 0.08f, 1}}};
    const std::vector<MatDef> floatMats = {{"Floats", {0.55f, 0.57f, 0.5f, 1}}};
    const std::vector<MatDef> strutMats = {{"Struts", {0.5f, 0.52f, 0.46f, 1}}};
    int files = 0, maxTris = 0, minTris = 1 << 30, maxSpeck = 0;
    for (int i = 0; i < MG_AIRCRAFT; i++) {
        const AcType &a = AC[i];
        Shape s = {};
        s.t = &a;
        s.semi = a.span * 0.5f;
        // The cap keeps the body shorter than the wing is wide. lf 1.2 asks for 10.04, but a span
        // of 11.3 limits it to 9.94.
        s.L = std::min(5.0f + 4.2f * a.lf, 0.88f * a.span);
        s.z0 = -0.5f * s.L;
        s.z1 = 0.5f * s.L;
        s.podEnd = 0.62f;
        // Starting guess for the front of the right boom; the loop below corrects it.
        s.ex = 0.34f * s.semi; s.ey = 0; s.ez = s.z0 + 0.12f * s.L;
        Mesh body;
        Layout lay = {};
        BuildFrame bf = {};
        // the twin's nacelles must end up under the game's own propellers:
        // move them in body space until the game's frame puts them there
        for (int it = 0; it < (a.layout == LAY_TWINBOOM ? 8 : 1); it++) {
            // Starts from an empty mesh, otherwise each pass would add another body on top of the
            // last.
            body = Mesh();
            build_body(body, s, &lay);
            bf = build_frame(body);
            if (a.layout != LAY_TWINBOOM) break;
            // the game's hubs: (+-2.6, engineHeight, engineStation - 2.5), spinner back at +0.6
            V3 f = to_final(bf, v3(s.ex, s.ey, s.ez));
            // The error is measured in final units and divided by bf.s to become a body-space
            // shift. If f.x is 2.4 at scale 0.5, the boom moves out by 0.4. The targets are 2.6,
            // -0.25 and -2.6.
            s.ex += (2.6f - f.x) / bf.s;
            s.ey += (-0.25f - f.y) / bf.s;
            s.ez += (-0.7f - 2.5f + 0.6f - f.z) / bf.s;
        }
        if (!bf.identity) {
            fprintf(stderr, "[modelgen] %s: the automatic orientation would turn the body (extents %.2f %.2f %.2f)\n",
                    a.folder, bf.ext[0], bf.ext[1], bf.ext[2]);
            return -1;
        }
        // Taken after the last pass and shared by all parts and, through lay.f, by the livery
        // painter, so texture and coordinates use the same box.
        UvFrame f = frame_of(body);
        lay.f = f;
        char dir[512];
        snprintf(dir, sizeof dir, "%s/%s", outDir, a.folder);
        if (mk_dirs(dir)) return -1;
        int tris = 0;
        Mesh speck;
        build_speck(speck, s);
        if (write_part(dir, a.folder, "", body, bodyMats, f, &tris, &speck)) return -1;
        maxSpeck = std::max(maxSpeck, glb_count_tris(speck));
        // Saved before the other parts add to tris, because the summary reports the body alone.
        int bodyTris = tris;
        files++;
        // A row with 0 blades gets no propeller file; the game's own propellers are used there.
        if (a.blades > 0) {
            Mesh prop;
            build_prop(prop, s, bf);
            if (write_part(dir, a.folder, "-Prop", prop, propMats, f, &tris)) return -1;
            files++;
        }
        Mesh gear;
        build_gear(gear, s, bf);
        if (write_part(dir, a.folder, "-Gear", gear, gearMats, f, &tris)) return -1;
        files++;
        // The floats carry a speck of their own, built in the same frame; the struts have none.
        if (a.layout == LAY_FLOATS) {
            Mesh fl, st, fs;
            build_floats(fl, st, s, bf);
            build_floats_speck(fs, s, bf);
            if (write_part(dir, a.folder, "-Floats", fl, floatMats, f, &tris, &fs)) return -1;
            if (write_part(dir, a.folder, "-Struts", st, strutMats, f, &tris)) return -1;
            files += 2;
        }
        char png[600];
        snprintf(png, sizeof png, "%s/texture.png", dir);
        if (paint_livery(png, a.scheme, a.marks, lay)) return -1;
        files++;
        maxTris = std::max(maxTris, bodyTris);
        minTris = std::min(minTris, bodyTris);
    }
    printf("[modelgen] %d aircraft folders, bodies %d..%d triangles, specks up to %d\n", MG_AIRCRAFT, minTris,
           maxTris, maxSpeck);
    return files;
}
