// modelgen_mesh.cpp -- triangle soup building blocks of the generator: lofted
// sections, grids with smooth normals, rods, boxes and wheels, the livery uv
// projection, and a replica of the game's model build (mean, 95th-percentile
// scale, automatic orientation) so that parts can be placed in final space.
#include "modelgen.h"
#include <math.h>
#include <algorithm>

V3 v3(float x, float y, float z) { V3 r = {x, y, z}; return r; }
V3 vadd(V3 a, V3 b) { return v3(a.x + b.x, a.y + b.y, a.z + b.z); }
V3 vsub(V3 a, V3 b) { return v3(a.x - b.x, a.y - b.y, a.z - b.z); }
V3 vmul(V3 a, float s) { return v3(a.x * s, a.y * s, a.z * s); }
V3 vcross(V3 a, V3 b) { return v3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x); }
float vdot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 vnorm(V3 a)
{
    float l = sqrtf(vdot(a, a));
    return l > 1e-12f ? vmul(a, 1.0f / l) : v3(0, 1, 0);
}

// positions on a 1/1024 grid keep every sum and half the build takes exact,
// so the build's up test can never tip on rounding
float qz(float f) { return floorf(f * MG_QUANT + 0.5f) / MG_QUANT; }

static V3 qv(V3 a) { return v3(qz(a.x), qz(a.y), qz(a.z)); }

// adds one triangle unless snapping made it degenerate
void mesh_tri(Mesh &m, V3 a, V3 b, V3 c, V3 na, V3 nb, V3 nc, int mat, int uvk)
{
    a = qv(a); b = qv(b); c = qv(c);
    V3 fn = vcross(vsub(b, a), vsub(c, a));
    if (vdot(fn, fn) < 1e-14f) return;
    V3 p[3] = {a, b, c}, n[3] = {vnorm(na), vnorm(nb), vnorm(nc)};
    for (int k = 0; k < 3; k++) {
        Vtx v = {{p[k].x, p[k].y, p[k].z}, {n[k].x, n[k].y, n[k].z}, {0, 0}};
        m.v.push_back(v);
    }
    m.mat.push_back(mat);
    m.uvk.push_back(uvk);
}

static V3 vp(const Vtx &v) { return v3(v.p[0], v.p[1], v.p[2]); }

// flips the triangles [first, end) as one piece when most of their area faces `c`
static void orient_range(Mesh &m, int first, int end, V3 c)
{
    double vote = 0;
    for (int t = first; t < end; t++) {
        V3 a = vp(m.v[3 * t]), b = vp(m.v[3 * t + 1]), d = vp(m.v[3 * t + 2]);
        V3 fn = vcross(vsub(b, a), vsub(d, a));
        V3 mid = vmul(vadd(vadd(a, b), d), 1.0f / 3);
        vote += vdot(fn, vsub(mid, c));
    }
    if (vote >= 0) return;
    for (int t = first; t < end; t++) {
        std::swap(m.v[3 * t + 1], m.v[3 * t + 2]);
        for (int k = 0; k < 3; k++)
            for (int i = 0; i < 3; i++) m.v[3 * t + k].n[i] = -m.v[3 * t + k].n[i];
    }
}

// quads between consecutive rows of a point grid, normals averaged per point
void mesh_grid(Mesh &m, const std::vector<V3> &p, int rows, int cols, int wrap, int mat, int uvk)
{
    std::vector<V3> nrm(p.size(), v3(0, 0, 0));
    int cq = wrap ? cols : cols - 1;
    auto at = [&](int r, int c) { return r * cols + (c % cols); };
    for (int r = 0; r + 1 < rows; r++)
        for (int c = 0; c < cq; c++) {
            int i0 = at(r, c), i1 = at(r, c + 1), i2 = at(r + 1, c + 1), i3 = at(r + 1, c);
            V3 fn = vcross(vsub(p[i2], p[i0]), vsub(p[i3], p[i1]));
            nrm[i0] = vadd(nrm[i0], fn); nrm[i1] = vadd(nrm[i1], fn);
            nrm[i2] = vadd(nrm[i2], fn); nrm[i3] = vadd(nrm[i3], fn);
        }
    int first = (int)m.mat.size();
    V3 c0 = v3(0, 0, 0);
    for (const V3 &q : p) c0 = vadd(c0, q);
    c0 = vmul(c0, 1.0f / (float)p.size());
    for (int r = 0; r + 1 < rows; r++)
        for (int c = 0; c < cq; c++) {
            int i0 = at(r, c), i1 = at(r, c + 1), i2 = at(r + 1, c + 1), i3 = at(r + 1, c);
            mesh_tri(m, p[i0], p[i1], p[i2], nrm[i0], nrm[i1], nrm[i2], mat, uvk);
            mesh_tri(m, p[i0], p[i2], p[i3], nrm[i0], nrm[i2], nrm[i3], mat, uvk);
        }
    orient_range(m, first, (int)m.mat.size(), c0);
}

// one flat triangle wound so that its front faces along n
static void tri_facing(Mesh &m, V3 a, V3 b, V3 c, V3 n, int mat, int uvk)
{
    if (vdot(vcross(vsub(b, a), vsub(c, a)), n) < 0) std::swap(b, c);
    mesh_tri(m, a, b, c, n, n, n, mat, uvk);
}

// flat fan over a closed ring, facing away from `away`
void mesh_cap_from(Mesh &m, const std::vector<V3> &ring, V3 away, int mat, int uvk)
{
    V3 c = v3(0, 0, 0);
    for (const V3 &q : ring) c = vadd(c, q);
    c = vmul(c, 1.0f / (float)ring.size());
    V3 fn = v3(0, 0, 0);
    for (size_t i = 0; i < ring.size(); i++) fn = vadd(fn, vcross(vsub(ring[i], c), vsub(ring[(i + 1) % ring.size()], c)));
    fn = vnorm(fn);
    if (vdot(fn, vsub(c, away)) < 0) fn = vmul(fn, -1);
    for (size_t i = 0; i < ring.size(); i++)
        tri_facing(m, c, ring[i], ring[(i + 1) % ring.size()], fn, mat, uvk);
}

void mesh_cap(Mesh &m, const std::vector<V3> &ring, int mat, int uvk)
{
    V3 c = v3(0, 0, 0);
    for (const V3 &q : ring) c = vadd(c, q);
    c = vmul(c, 1.0f / (float)ring.size());
    mesh_cap_from(m, ring, vsub(c, v3(0, 0, 1)), mat, uvk);
}

// sections along an axis: st = (station, centre a, centre b), sz = (half a, half b, exponent);
// `axis` 2 lofts along z with sections in x/y, 0 along x with sections in z/y
static void loft_axis(Mesh &m, const std::vector<V3> &st, const std::vector<V3> &sz, int seg,
                      int mat, int uvk, int axis)
{
    int rows = (int)st.size();
    std::vector<V3> p;
    for (int r = 0; r < rows; r++)
        for (int k = 0; k < seg; k++) {
            float th = 6.2831853f * (float)k / (float)seg;
            float cs = cosf(th), sn = sinf(th), e = 2.0f / sz[r].z;
            float a = st[r].y + sz[r].x * (cs < 0 ? -1.0f : 1.0f) * powf(fabsf(cs), e);
            float b = st[r].z + sz[r].y * (sn < 0 ? -1.0f : 1.0f) * powf(fabsf(sn), e);
            p.push_back(axis == 2 ? v3(a, b, st[r].x) : (axis == 1 ? v3(a, st[r].x, b) : v3(st[r].x, b, a)));
        }
    V3 c = v3(0, 0, 0);
    for (const V3 &q : p) c = vadd(c, q);
    c = vmul(c, 1.0f / (float)p.size());
    mesh_grid(m, p, rows, seg, 1, mat, uvk);
    std::vector<V3> r0(p.begin(), p.begin() + seg), r1(p.end() - seg, p.end());
    if (sz[0].x > 1e-4f && sz[0].y > 1e-4f) mesh_cap_from(m, r0, c, mat, uvk);
    if (sz[rows - 1].x > 1e-4f && sz[rows - 1].y > 1e-4f) mesh_cap_from(m, r1, c, mat, uvk);
}

void mesh_loft(Mesh &m, const std::vector<V3> &st, const std::vector<V3> &sz, int seg, int mat, int uvk)
{
    loft_axis(m, st, sz, seg, mat, uvk, 2);
}

void mesh_loft_x(Mesh &m, const std::vector<V3> &st, const std::vector<V3> &sz, int seg, int mat, int uvk)
{
    loft_axis(m, st, sz, seg, mat, uvk, 0);
}

void mesh_loft_y(Mesh &m, const std::vector<V3> &st, const std::vector<V3> &sz, int seg, int mat, int uvk)
{
    loft_axis(m, st, sz, seg, mat, uvk, 1);
}

void mesh_flat_up(Mesh &m, int first)
{
    for (size_t t = first; t < m.mat.size(); t++) {
        Vtx *v = &m.v[3 * t];
        V3 a = vp(v[0]), b = vp(v[1]), c = vp(v[2]);
        if (vcross(vsub(b, a), vsub(c, a)).y < 0) std::swap(v[1], v[2]);
        for (int k = 0; k < 3; k++) { v[k].n[0] = 0; v[k].n[1] = 1; v[k].n[2] = 0; }
    }
}

void mesh_box(Mesh &m, V3 c, V3 h, int mat, int uvk)
{
    static const int F[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    V3 q[8];
    for (int i = 0; i < 8; i++)
        q[i] = v3(c.x + ((i & 4) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 1) ? h.z : -h.z));
    for (int f = 0; f < 6; f++) {
        V3 a = q[F[f][0]], b = q[F[f][1]], cc = q[F[f][2]], d = q[F[f][3]];
        V3 fn = vnorm(vcross(vsub(b, a), vsub(d, a)));
        if (vdot(fn, vsub(vmul(vadd(a, cc), 0.5f), c)) < 0) fn = vmul(fn, -1);
        tri_facing(m, a, b, cc, fn, mat, uvk);
        tri_facing(m, a, cc, d, fn, mat, uvk);
    }
}

// a closed round rod from a to b
void mesh_rod(Mesh &m, V3 a, V3 b, float r, int sides, int mat, int uvk)
{
    V3 d = vnorm(vsub(b, a));
    V3 u = vnorm(vcross(d, fabsf(d.y) < 0.9f ? v3(0, 1, 0) : v3(1, 0, 0)));
    V3 w = vcross(d, u);
    std::vector<V3> p;
    for (int e = 0; e < 2; e++)
        for (int k = 0; k < sides; k++) {
            float th = 6.2831853f * (float)k / (float)sides;
            p.push_back(vadd(e ? b : a, vadd(vmul(u, r * cosf(th)), vmul(w, r * sinf(th)))));
        }
    V3 c = vmul(vadd(a, b), 0.5f);
    mesh_grid(m, p, 2, sides, 1, mat, uvk);
    std::vector<V3> r0(p.begin(), p.begin() + sides), r1(p.begin() + sides, p.end());
    mesh_cap_from(m, r0, c, mat, uvk);
    mesh_cap_from(m, r1, c, mat, uvk);
}

// a tyre turning about x: a rounded loft along x
void mesh_wheel(Mesh &m, V3 c, float r, float w, int mat)
{
    std::vector<V3> st, sz;
    const float prof[5][2] = {{-0.5f, 0.55f}, {-0.35f, 0.92f}, {0.0f, 1.0f}, {0.35f, 0.92f}, {0.5f, 0.55f}};
    for (int i = 0; i < 5; i++) {
        st.push_back(v3(c.x + prof[i][0] * w, c.z, c.y));
        sz.push_back(v3(r * prof[i][1], r * prof[i][1], 2.0f));
    }
    mesh_loft_x(m, st, sz, 16, mat, UV_DARK);
}

// livery uvs: each triangle is projected from above, below or the side by its
// face normal (byVertex: each corner by its own normal, so corners of one position
// keep one uv); swatch triangles take one texel colour
void mesh_uv(Mesh &m, const UvFrame &f, int byVertex)
{
    const float mg = 2.0f / MG_TEX;
    auto cl = [](float t) { return t < 0 ? 0.0f : (t > 1 ? 1.0f : t); };
    for (size_t t = 0; t < m.mat.size(); t++) {
        Vtx *v = &m.v[3 * t];
        if (m.uvk[t] != UV_PROJECT) {
            float u = m.uvk[t] == UV_DARK ? 0.05f : (m.uvk[t] == UV_METAL ? 0.15f : 0.25f);
            for (int k = 0; k < 3; k++) { v[k].uv[0] = u; v[k].uv[1] = 0.985f; }
            continue;
        }
        V3 a = vp(v[0]), b = vp(v[1]), c = vp(v[2]);
        V3 n = vcross(vsub(b, a), vsub(c, a));
        for (int k = 0; k < 3; k++) {
            if (byVertex) n = v3(v[k].n[0], v[k].n[1], v[k].n[2]);
            int region = fabsf(n.y) >= fabsf(n.x) && fabsf(n.y) >= fabsf(n.z) ? (n.y >= 0 ? 0 : 1) : 2;
            float tx = cl((v[k].p[0] - f.x0) / (f.x1 - f.x0));
            float ty = cl((f.y1 - v[k].p[1]) / (f.y1 - f.y0));
            float tz = cl((v[k].p[2] - f.z0) / (f.z1 - f.z0));
            if (region == 0)      { v[k].uv[0] = mg + tx * (1 - 2 * mg); v[k].uv[1] = mg + tz * (0.5f - 2 * mg); }
            else if (region == 1) { v[k].uv[0] = mg + tx * (1 - 2 * mg); v[k].uv[1] = 0.5f + mg + tz * (0.25f - 2 * mg); }
            else                  { v[k].uv[0] = mg + tz * (1 - 2 * mg); v[k].uv[1] = 0.75f + mg + ty * (0.22f - 2 * mg); }
        }
    }
}

// the game's build of a stand-alone model: centre = vertex mean (double sums),
// radius = 95th-percentile distance, scale = 5.5 / radius; then its axis rule
BuildFrame build_frame(const Mesh &m)
{
    BuildFrame b = {};
    size_t n = m.v.size();
    double s[3] = {0, 0, 0};
    for (const Vtx &v : m.v) for (int i = 0; i < 3; i++) s[i] += v.p[i];
    for (int i = 0; i < 3; i++) b.c[i] = (float)(s[i] / (double)n);
    std::vector<float> d(n);
    for (size_t i = 0; i < n; i++) {
        float dx = m.v[i].p[0] - b.c[0], dy = m.v[i].p[1] - b.c[1], dz = m.v[i].p[2] - b.c[2];
        d[i] = sqrtf(dx * dx + dy * dy + dz * dz);
    }
    std::sort(d.begin(), d.end());
    float r = d[(size_t)(int)((float)n * 0.95f)];
    b.s = r > 0.0001f ? 5.5f / r : 5.5f;
    float mn[3] = {1e9f, 1e9f, 1e9f}, mx[3] = {-1e9f, -1e9f, -1e9f};
    for (const Vtx &v : m.v)
        for (int i = 0; i < 3; i++) { mn[i] = std::min(mn[i], v.p[i]); mx[i] = std::max(mx[i], v.p[i]); }
    float e[3];
    for (int i = 0; i < 3; i++) { e[i] = mx[i] - mn[i]; b.ext[i] = e[i]; }
    int L = (e[0] >= e[1] && e[0] >= e[2]) ? 0 : (e[1] >= e[2] ? 1 : 2);
    int o1 = (L + 1) % 3, o2 = (L + 2) % 3;
    if (o1 > o2) std::swap(o1, o2);
    int S = e[o1] >= e[o2] ? o1 : o2;
    int T = 3 - L - S;
    float midT = (mn[T] + mx[T]) * 0.5f;
    float sT = (mx[T] - midT) >= (midT - mn[T]) ? 1.0f : -1.0f;
    float midS = (mn[S] + mx[S]) * 0.5f, q = (mx[S] - mn[S]) * 0.25f;
    float fTop = -1e9f, bTop = -1e9f;
    for (const Vtx &v : m.v) {
        float h = (v.p[T] - midT) * sT;
        if (v.p[S] > midS + q) fTop = std::max(fTop, h);
        if (v.p[S] < midS - q) bTop = std::max(bTop, h);
    }
    float sS = fTop >= bTop ? 1.0f : -1.0f;
    b.identity = L == 0 && T == 1 && S == 2 && sT > 0 && sS > 0;
    return b;
}

V3 to_final(const BuildFrame &b, V3 p) { return v3((p.x - b.c[0]) * b.s, (p.y - b.c[1]) * b.s, (p.z - b.c[2]) * b.s); }
V3 to_body(const BuildFrame &b, V3 p) { return v3(p.x / b.s + b.c[0], p.y / b.s + b.c[1], p.z / b.s + b.c[2]); }
