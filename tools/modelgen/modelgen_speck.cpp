// modelgen_speck.cpp -- the smallest level of detail of an aircraft, drawn when it is a
// speck of a few pixels, built from the same shape numbers as the full body: the
// fuselage and canopy as four-sided strips, every wing and tail surface as one thin
// four-sided solid from tip to tip with edge-thin tips. Each piece is closed and wound
// outward, so the game may leave out its back faces; the whole body is a few dozen
// triangles on one vertex a corner.
#include "modelgen.h"
#include <math.h>
#include <array>
#include <map>

// four corners of a ring about c: +a along ax, +b along up, -a, -b
static void ring(std::vector<V3> &p, V3 c, V3 ax, V3 up, float a, float b)
{
    p.push_back(vadd(c, vmul(ax, a)));
    p.push_back(vadd(c, vmul(up, b)));
    p.push_back(vadd(c, vmul(ax, -a)));
    p.push_back(vadd(c, vmul(up, -b)));
}

// an airfoil section as a ring: leading edge, upper crest, trailing edge, lower crest
static void foil(std::vector<V3> &p, V3 le, float chord, float th, V3 up)
{
    V3 crest = vadd(le, v3(0, 0, 0.3f * chord));
    p.push_back(le);
    p.push_back(vadd(crest, vmul(up, 0.56f * th * chord)));
    p.push_back(vadd(le, v3(0, 0, chord)));
    p.push_back(vadd(crest, vmul(up, -0.44f * th * chord)));
}

// an end ring with an area shut with two triangles facing away from the solid's middle
static void cap(Mesh &m, const V3 *q, V3 mid, int mat, int uvk)
{
    V3 n = vadd(vcross(vsub(q[1], q[0]), vsub(q[2], q[0])), vcross(vsub(q[2], q[0]), vsub(q[3], q[0])));
    if (vdot(n, n) < 1e-10f) return;
    V3 c = vmul(vadd(vadd(q[0], q[1]), vadd(q[2], q[3])), 0.25f);
    int flip = vdot(n, vsub(c, mid)) < 0;
    n = vnorm(flip ? vmul(n, -1) : n);
    const int T[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (auto &t : T)
        if (flip) mesh_tri(m, q[t[0]], q[t[2]], q[t[1]], n, n, n, mat, uvk);
        else      mesh_tri(m, q[t[0]], q[t[1]], q[t[2]], n, n, n, mat, uvk);
}

// a closed strip through rings of four corners; a ring of no size is a point
static void strip(Mesh &m, const std::vector<V3> &p, int mat, int uvk, int capUvk)
{
    int rows = (int)p.size() / 4;
    mesh_grid(m, p, rows, 4, 1, mat, uvk);
    V3 mid = v3(0, 0, 0);
    for (const V3 &q : p) mid = vadd(mid, q);
    mid = vmul(mid, 1.0f / (float)p.size());
    cap(m, &p[0], mid, mat, capUvk);
    cap(m, &p[p.size() - 4], mid, mat, uvk);
}

// One vertex a corner position: the normal the sum of the faces meeting there, so the
// few dozen triangles share a few dozen vertices (a speck's cost goes by both).
static void weld(Mesh &m)
{
    std::map<std::array<float, 3>, V3> sum;
    for (size_t t = 0; t < m.mat.size(); t++) {
        const Vtx *v = &m.v[3 * t];
        V3 a = v3(v[0].p[0], v[0].p[1], v[0].p[2]), b = v3(v[1].p[0], v[1].p[1], v[1].p[2]),
           c = v3(v[2].p[0], v[2].p[1], v[2].p[2]);
        V3 n = vcross(vsub(b, a), vsub(c, a));
        for (int k = 0; k < 3; k++) {
            V3 &s = sum[{v[k].p[0], v[k].p[1], v[k].p[2]}];
            s = vadd(s, n);
        }
    }
    for (Vtx &v : m.v) {
        V3 n = vnorm(sum[{v.p[0], v.p[1], v.p[2]}]);
        v.n[0] = n.x; v.n[1] = n.y; v.n[2] = n.z;
    }
}

static void surface(Mesh &m, const std::vector<V3> &p)
{
    strip(m, p, MAT_AIRFRAME, UV_PROJECT, UV_PROJECT);
}

// a main wing from tip to tip through the stations its planform needs
static void speck_wing(Mesh &m, const Shape &sh, float semi, float rootY, float rootLE, float chord, float th0)
{
    const AcType &a = *sh.t;
    float mid = a.wing == WING_ELLIPSE ? 0.7f : (a.wing == WING_GULL ? 0.3f : 0.0f);
    std::vector<float> st = {-1, 0, 1};
    if (mid > 0) st = {-1, -mid, 0, mid, 1};
    std::vector<V3> p;
    for (float s : st) {
        float c, le, y;
        wing_at(sh, fabsf(s), semi, rootY, rootLE, chord, &c, &le, &y);
        foil(p, v3(s * semi, y, le), c, fabsf(s) >= 1 ? 0.0f : th0 - (th0 - 0.09f) * fabsf(s), v3(0, 1, 0));
    }
    surface(m, p);
}

// a fin from its root height up, chord along z ending at zTE
static void speck_fin(Mesh &m, float x, float yb, float hgt, float cb, float zTE)
{
    std::vector<V3> p;
    foil(p, v3(x, yb, zTE - cb), cb, 0.1f, v3(1, 0, 0));
    float c = 0.2f * cb;
    foil(p, v3(x, yb + hgt, zTE - 0.25f * cb - c), c, 0.0f, v3(1, 0, 0));
    surface(m, p);
}

// a tailplane from tip to tip at height y, trailing edge at zTE
static void speck_tailplane(Mesh &m, float half, float y, float cr, float zTE)
{
    std::vector<V3> p;
    float ct = 0.6f * 0.5f * cr;
    foil(p, v3(-half, y, zTE - 0.15f * cr - ct), ct, 0.0f, v3(0, 1, 0));
    foil(p, v3(0, y, zTE - cr), cr, 0.09f, v3(0, 1, 0));
    foil(p, v3(half, y, zTE - 0.15f * cr - ct), ct, 0.0f, v3(0, 1, 0));
    surface(m, p);
}

// the fuselage from the nose to a point at tEnd
static void speck_fuselage(Mesh &m, const Shape &s, float tEnd)
{
    std::vector<V3> p;
    const float ts[2] = {0.0f, 0.4f * tEnd};
    for (float t : ts) {
        float w, h, c;
        fus_at(s, t, &w, &h, &c);
        ring(p, v3(0, c, s.z0 + t * s.L), v3(1, 0, 0), v3(0, 1, 0), w, h);
    }
    float w, h, c;
    fus_at(s, tEnd, &w, &h, &c);
    ring(p, v3(0, c, s.z0 + tEnd * s.L), v3(1, 0, 0), v3(0, 1, 0), 0, 0);
    strip(m, p, MAT_AIRFRAME, UV_PROJECT, UV_PROJECT);
}

// the canopy: a point, its widest ring, a point
static void speck_canopy(Mesh &m, const Shape &s, float t0, float len)
{
    const AcType &a = *s.t;
    float hc = a.fh * (len > 0.25f ? 0.5f : 0.6f), u = len > 0.25f ? 0.5f : 0.3f;
    std::vector<V3> p;
    const float us[3] = {0.0f, u, 1.0f};
    for (int i = 0; i < 3; i++) {
        float t = t0 + us[i] * len, w, h, c;
        fus_at(s, t, &w, &h, &c);
        float k = i == 1 ? 1.0f : 0.0f;
        ring(p, v3(0, c + h - 0.35f * hc, s.z0 + t * s.L), v3(1, 0, 0), v3(0, 1, 0), k * 0.62f * w, k * 1.35f * hc);
    }
    strip(m, p, MAT_CANOPY, UV_PROJECT, UV_PROJECT);
}

void build_speck(Mesh &m, const Shape &s)
{
    const AcType &a = *s.t;
    float rootY = a.wingY * a.fh, rootLE = s.z0 + a.wingZ * s.L;
    if (a.layout == LAY_TWINBOOM) {
        speck_fuselage(m, s, s.podEnd);
        speck_canopy(m, s, 0.26f, a.canopy);
        speck_wing(m, s, s.semi, rootY, rootLE, a.chord, 0.15f);
        for (int side = -1; side <= 1; side += 2) {
            float zf = s.ez, len = s.z1 - zf;
            std::vector<V3> p;
            ring(p, v3(side * s.ex, s.ey, zf + 0.04f * len), v3(1, 0, 0), v3(0, 1, 0), 0.5f * 0.8f, 0.58f * 0.8f);
            ring(p, v3(side * s.ex, s.ey + 0.05f, zf + 0.35f * len), v3(1, 0, 0), v3(0, 1, 0), 0.5f, 0.58f);
            ring(p, v3(side * s.ex, s.ey + 0.02f, s.z1), v3(1, 0, 0), v3(0, 1, 0), 0, 0);
            strip(m, p, MAT_AIRFRAME, UV_PROJECT, UV_PROJECT);
            speck_fin(m, side * s.ex, s.ey - 0.55f, a.finH + 0.55f, 1.45f, s.z1 + 0.1f);
        }
        float cr = 1.2f, x = s.ex + 0.7f;
        std::vector<V3> p;
        foil(p, v3(-x, s.ey + 0.15f, s.z1 - 0.2f - cr), cr, 0.09f, v3(0, 1, 0));
        foil(p, v3(x, s.ey + 0.15f, s.z1 - 0.2f - cr), cr, 0.09f, v3(0, 1, 0));
        surface(m, p);
        weld(m);
        return;
    }
    speck_fuselage(m, s, 1.0f);
    float t0 = a.canopy > 0.25f ? 0.30f : (a.nose == NOSE_RADIAL ? 0.36f : 0.38f);
    speck_canopy(m, s, t0, a.canopy);
    if (a.layout == LAY_BIPLANE) {
        speck_wing(m, s, s.semi, fus_top(s, a.wingZ) + 0.75f, rootLE - 0.25f, a.chord, 0.11f);
        speck_wing(m, s, s.semi * 0.84f, rootY, rootLE + 0.15f, a.chord * 0.88f, 0.11f);
    } else {
        speck_wing(m, s, s.semi, rootY, rootLE, a.chord, a.wing == WING_ELLIPSE ? 0.13f : 0.15f);
    }
    float tw, th, tc;
    fus_at(s, 0.9f, &tw, &th, &tc);
    speck_fin(m, 0, tc + th * 0.6f, a.finH, 0.17f * s.L, s.z1 + 0.05f);
    speck_tailplane(m, 0.17f * a.span, tc + 0.1f * th, 0.12f * s.L, s.z1 - 0.05f);
    weld(m);
}

// the seaplane's main floats: a point, two rings, a point each
void build_floats_speck(Mesh &m, const Shape &s, const BuildFrame &bf)
{
    float fx = 0.21f * s.semi, hh = 0.42f, hw = 0.4f;
    float yb = to_body(bf, v3(0, GROUND_Y + 0.12f, 0)).y;
    float fz0 = s.z0 - 0.1f, fz1 = s.z0 + 0.86f * s.L;
    const float pr[4][3] = {{0.0f, 0.0f, 0.38f}, {0.14f, 0.9f, 0.08f}, {0.56f, 0.88f, 0.06f}, {1.0f, 0.0f, 0.3f}};
    for (int side = -1; side <= 1; side += 2) {
        std::vector<V3> p;
        for (auto &q : pr)
            ring(p, v3(side * fx, yb + hh + q[2], fz0 + q[0] * (fz1 - fz0)), v3(1, 0, 0), v3(0, 1, 0), hw * q[1], hh * q[1]);
        strip(m, p, 0, UV_PROJECT, UV_PROJECT);
    }
    weld(m);
}
