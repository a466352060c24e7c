// modelgen_fleet.cpp -- the ordnance models and the Pearl Harbor fleet: six
// carriers with flight deck and island, eight battleships with hull, turrets
// and superstructure. Every hull is checked against a replica of the game's
// warship measurement so that it comes out upright, bow first, with its deck
// at the most populated height band.
#include "modelgen.h"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <algorithm>

// ---------------------------------------------------------------- ordnance

// a body of revolution along x, nose toward +x, with four tail fins: the
// horizontal pair a little wider, so the game's axis rule finds the same axes
static void ordnance(Mesh &m, float len, float r, float nose, float finC, float finH, float finV,
                     float bandX, int finMat, int bandMat)
{
    std::vector<V3> st, sz;
    const int N = 14;
    // Stations run from the tail at -len/2 to the nose tip at +len/2, and tn below is the distance
    // back from the tip measured in nose lengths.
    for (int i = 0; i <= N; i++) {
        float u = (float)i / N, x = -0.5f * len + u * len, rr;
        float tn = (0.5f * len - x) / nose;
        // The nose is a quarter ellipse. At the tip tn is 0 and the root would give radius 0, so
        // the floor of 0.05 r keeps a small ring that the loft can close with a cap. Behind the
        // nose, the last 12 percent narrows to 0.7 r at the tail: with 14 steps the rings there
        // are 0.7 r, about 0.88 r, then full r.
        if (tn < 1) rr = r * std::max(sqrtf(std::max(1 - (1 - tn) * (1 - tn), 0.0f)), 0.05f);
        else if (u < 0.12f) rr = r * (0.7f + 0.3f * u / 0.12f);
        else rr = r;
        st.push_back(v3(x, 0, 0));
        sz.push_back(v3(rr, rr, 2.0f));
    }
    mesh_loft_x(m, st, sz, 16, 0, UV_PLAIN);
    if (bandMat >= 0) {
        // The band is a sleeve 8 percent of the length long and 2 percent wider than the body, so
        // its surface stands clear of the body instead of sharing its plane.
        std::vector<V3> bs = {v3(bandX - 0.04f * len, 0, 0), v3(bandX + 0.04f * len, 0, 0)};
        std::vector<V3> bz = {v3(r * 1.02f, r * 1.02f, 2.0f), v3(r * 1.02f, r * 1.02f, 2.0f)};
        mesh_loft_x(m, bs, bz, 16, bandMat, UV_PLAIN);
    }
    float x1 = -0.5f * len + 0.02f * len, x0 = x1 + finC;
    for (int k = 0; k < 4; k++) {
        // Fins 0 and 1 spread along z, 2 and 3 along y, and span counts from the axis, not from
        // the skin. finH must be larger than finV: build_frame gives a tie to y as the side axis,
        // and identity would then be false.
        float span = (k < 2 ? finH : finV);
        float sg = (k & 1) ? -1.0f : 1.0f;
        std::vector<V3> p;
        for (int e = 0; e < 2; e++) {
            float o = e ? span : r * 0.8f;
            // The tip's leading edge lies at 0.45 finC while the root's lies at finC, so the front
            // edge is swept and the trailing edge stays straight at x1.
            float fx0 = e ? x1 + 0.45f * finC : x0;
            const float t = 0.012f;
            for (int c = 0; c < 4; c++) {
                float xx = (c == 0 || c == 3) ? fx0 : x1, th = (c < 2) ? t : -t;
                p.push_back(k < 2 ? v3(xx, th, sg * o) : v3(xx, sg * o, th));
            }
        }
        mesh_grid(m, p, 2, 4, 1, finMat, UV_PLAIN);
        // The last four points are the tip outline. It gets a cap, while the root end, starting
        // inside the full body radius, is left open.
        std::vector<V3> r1(p.begin() + 4, p.end());
        mesh_cap(m, r1, finMat, UV_PLAIN);
    }
}

int gen_ordnance(const char *outDir)
{
    char dir[600], path[700];
    snprintf(dir, sizeof dir, "%s/Ki-30-Bomber/Type3-AA-Bomb", outDir);
    if (mk_dirs(dir)) return -1;
    Mesh b;
    ordnance(b, 1.6f, 0.15f, 0.35f, 0.34f, 0.34f, 0.31f, 0.42f, 2, 1);
    // identity tells whether the axis rule would leave the model as it is, with x long, y up and z
    // across. It reads positions alone, so it can run before mesh_uv.
    BuildFrame bf = build_frame(b);
    // Every triangle of both models is UV_PLAIN, so mesh_uv gives it a swatch texel and does not
    // use this box. Projected triangles would need the real extents here.
    UvFrame f = {-1, 1, -1, 1, -1, 1};
    mesh_uv(b, f);
    snprintf(path, sizeof path, "%s/Type3-AA-Bomb.glb", dir);
    // The order has to match the material numbers given to ordnance: 0 body, 1 band, 2 fins.
    // glb_write drops triangles whose number has no entry in this table.
    const std::vector<MatDef> bm = {{"BombCase", {0.3f, 0.33f, 0.29f, 1}}, {"FuseBand", {0.85f, 0.7f, 0.2f, 1}},
                                    {"Fins", {0.36f, 0.38f, 0.33f, 1}}};
    // The orientation is tested first, so a model that fails it is not written at all.
    if (!bf.identity || glb_write(path, b, bm)) { fprintf(stderr, "[modelgen] air-burst bomb failed\n"); return -1; }
    snprintf(dir, sizeof dir, "%s/Il-2/RS-132", outDir);
    if (mk_dirs(dir)) return -1;
    Mesh r;
    ordnance(r, 1.0f, 0.066f, 0.22f, 0.2f, 0.18f, 0.165f, 0.2f, 2, 1);
    bf = build_frame(r);
    mesh_uv(r, f);
    snprintf(path, sizeof path, "%s/RS-132.glb", dir);
    const std::vector<MatDef> rm = {{"Motor", {0.26f, 0.31f, 0.22f, 1}}, {"Warhead", {0.55f, 0.55f, 0.5f, 1}},
                                    {"Fins", {0.3f, 0.33f, 0.27f, 1}}};
    if (!bf.identity || glb_write(path, r, rm)) { fprintf(stderr, "[modelgen] rocket failed\n"); return -1; }
    // This is the number of files written, which main adds into the stamp.
    return 2;
}

// ---------------------------------------------------------------- fleet

enum { SM_HULL, SM_DECK, SM_STRUCT, SM_GUNS, SM_FUNNEL, SM_WHITE, SM_RED };

// One row drives one ship. The builders take len and beam from it, while turrets, cage and funnels
// are read by battleship alone; turrets are listed from bow to stern.
struct ShipDef {
    const char *file;                       // sorts into its slot
    // Must be 0 or 1, as gen_fleet also uses it to index its band table.
    int   carrier;
    float len, beam;                        // m
    int   turrets[4];                       // guns per turret (battleships), 0 = none
    int   cage, funnels;                    // cage masts instead of tripods; funnel count
};

// file                  carrier len     beam   turrets       cage funnels
static const ShipDef SHIPS[MG_WARSHIPS] = {
    {"00-Akagi",          1, 260.0f, 31.0f, {0, 0, 0, 0}, 0, 1},
    {"01-Kaga",           1, 247.0f, 32.0f, {0, 0, 0, 0}, 0, 1},
    {"02-Soryu",          1, 227.0f, 28.0f, {0, 0, 0, 0}, 0, 1},
    {"03-Hiryu",          1, 227.0f, 28.0f, {0, 0, 0, 0}, 0, 1},
    {"04-Shokaku",        1, 257.0f, 29.0f, {0, 0, 0, 0}, 0, 1},
    {"05-Arizona",        0, 185.0f, 32.0f, {3, 3, 3, 3}, 0, 1},
    {"06-Oklahoma",       0, 178.0f, 32.0f, {3, 2, 2, 3}, 0, 1},
    {"07-Nevada",         0, 178.0f, 32.0f, {3, 2, 2, 3}, 0, 1},
    {"08-California",     0, 190.0f, 32.0f, {3, 3, 3, 3}, 1, 2},
    {"09-West-Virginia",  0, 190.0f, 33.0f, {2, 2, 2, 2}, 1, 2},
    {"10-Tennessee",      0, 190.0f, 32.0f, {3, 3, 3, 3}, 1, 2},
    {"11-Maryland",       0, 190.0f, 33.0f, {2, 2, 2, 2}, 1, 2},
    {"12-Pennsylvania",   0, 185.0f, 32.0f, {3, 3, 3, 3}, 0, 1},
    {"13-Zuikaku",        1, 257.0f, 29.0f, {0, 0, 0, 0}, 0, 1},
};
static_assert(sizeof(SHIPS) / sizeof(SHIPS[0]) == MG_WARSHIPS, "one hull per fleet slot");

// half beam of the hull at a = -1 (stern) .. +1 (bow): a fine entry, a rounded stern
static float hull_hb(float a, float hb)
{
    // The bow follows a quarter ellipse: a = 0.75 gives s = 0.5 and 0.87 hb. At a = 1 the floor
    // leaves 0.02 hb, so the last ring still has some width to cap.
    if (a > 0.5f) { float s = (a - 0.5f) / 0.5f; return hb * std::max(sqrtf(std::max(1 - s * s, 0.0f)), 0.02f); }
    // The stern narrows more gently and ends as a flat transom of 0.38 hb.
    if (a < -0.55f) { float s = (-a - 0.55f) / 0.45f; return hb * (1 - 0.62f * powf(s, 1.6f)); }
    return hb;
}

// hull sides and bottom from the keel to the deck edge, with the deck as a dense grid
static void hull(Mesh &m, float len, float hb, float keel, float deck, int nx, int nz)
{
    const int LV = 14;                      // levels up the side, one per height band or more
    std::vector<V3> p;
    // Each station is one outline of 30 points, from the starboard deck edge down to the keel and
    // up the port side. The two keel points are neighbours in it, so the quads between them form
    // the flat bottom.
    int cols = 2 * LV + 2;
    for (int i = 0; i <= nx; i++) {
        float a = -1 + 2.0f * i / nx, x = 0.5f * len * a;
        float w = hull_hb(a, hb);
        // The keel climbs from a = 0.8 onward and is 4 m higher at the bow end.
        float k = keel + (a > 0.8f ? (a - 0.8f) * 20.0f : 0);   // the forefoot rises
        for (int s = 0; s <= LV; s++) {
            // A battleship's 10 m side in 14 steps has rows 0.71 m apart, closer than its height
            // bands of about 1.2 m. Fewer levels could leave a band below the deck empty, and
            // uprightStrict would reject the hull.
            float t = (float)s / LV, y = deck + (k - deck) * t;
            // The side stays nearly full width high up and draws in to 65 percent at the keel;
            // halfway down it is still 96 percent. Both runs need the same formula to keep the
            // hull symmetric.
            float ww = w * (1 - 0.35f * t * t * t);
            p.push_back(v3(x, y, ww));
        }
        for (int s = LV; s >= 0; s--) {
            float t = (float)s / LV, y = deck + (k - deck) * t;
            float ww = w * (1 - 0.35f * t * t * t);
            p.push_back(v3(x, y, -ww));
        }
    }
    // No wrap here: the outline stays open at the top, where the deck grid closes it.
    mesh_grid(m, p, nx + 1, cols, 0, SM_HULL, UV_PLAIN);
    std::vector<V3> r0(p.begin(), p.begin() + cols), r1(p.end() - cols, p.end());
    mesh_cap(m, r0, SM_HULL, UV_PLAIN);
    mesh_cap(m, r1, SM_HULL, UV_PLAIN);
    // deck: a grid across the beam at every hull station
    std::vector<V3> d;
    // These are the same stations and widths as the sides, so the outer deck points fall on the
    // hull's top edge without a gap.
    for (int i = 0; i <= nx; i++) {
        float a = -1 + 2.0f * i / nx, x = 0.5f * len * a, w = hull_hb(a, hb);
        for (int j = 0; j <= nz; j++) d.push_back(v3(x, deck, -w + 2 * w * j / nz));
    }
    // Taken before the grid is added, so that mesh_flat_up touches the deck alone. A flat grid has
    // its own centre in its plane, so mesh_grid's inside-outside vote is about zero and can't
    // settle which way it faces.
    int first = (int)m.mat.size();
    mesh_grid(m, d, nx + 1, nz + 1, 0, SM_DECK, UV_PLAIN);
    mesh_flat_up(m, first);
}

// dir is 1 for a turret facing the bow and -1 for the stern; y is the height of its base, and r is
// half the length and half the greatest width of the house.
static void turret(Mesh &m, float x, float y, float dir, int guns, float r)
{
    std::vector<V3> st, sz;
    // Pairs of position from back to face and width factor: full width over the rear 55 percent,
    // then narrowing to 0.7 at the face.
    const float pr[4][2] = {{0.0f, 1.0f}, {0.55f, 1.0f}, {0.85f, 0.88f}, {1.0f, 0.7f}};
    float h = 0.45f * r;
    // lofted along x: a flattened turret house, its face toward the bow or stern
    for (auto &q : pr) {
        // mesh_loft_x takes the station, then the z centre, then the y centre. The exponent of 3
        // in the sizes makes the section boxier than an ellipse.
        st.push_back(v3(x - dir * r + dir * 2 * r * q[0], 0, y + 0.5f * h));
        sz.push_back(v3(r * q[1], 0.5f * h, 3.0f));
    }
    mesh_loft_x(m, st, sz, 12, SM_GUNS, UV_PLAIN);
    for (int g = 0; g < guns; g++) {
        // Barrels are centred on the turret: three lie at -0.55 r, 0 and 0.55 r, two at plus and
        // minus 0.275 r. They start inside the house, at 0.6 r, so no open joint shows.
        float zo = (g - 0.5f * (guns - 1)) * 0.55f * r;
        mesh_rod(m, v3(x + dir * 0.6f * r, y + 0.45f * h, zo), v3(x + dir * 2.9f * r, y + 0.5f * h, zo), 0.13f * r, 8, SM_GUNS, UV_PLAIN);
    }
}

// The two legs start aft of the mast by spread and meet it 2 m below y1. The platform is centred
// on y1, so the model reaches 1.1 m higher than y1.
static void tripod(Mesh &m, float x, float y0, float y1, float spread)
{
    mesh_rod(m, v3(x, y0, 0), v3(x, y1, 0), 0.5f, 6, SM_STRUCT, UV_PLAIN);
    mesh_rod(m, v3(x - spread, y0, spread), v3(x, y1 - 2, 0), 0.35f, 6, SM_STRUCT, UV_PLAIN);
    mesh_rod(m, v3(x - spread, y0, -spread), v3(x, y1 - 2, 0), 0.35f, 6, SM_STRUCT, UV_PLAIN);
    mesh_box(m, v3(x, y1, 0), v3(2.2f, 1.1f, 2.2f), SM_STRUCT, UV_PLAIN);
}

static void cage(Mesh &m, float x, float y0, float y1, float r)
{
    // a tapering lattice tower
    std::vector<V3> st, sz;
    // Five rings shrink from r to 0.55 r. mesh_loft_y takes the height first, then the x and z
    // centres.
    for (int i = 0; i <= 4; i++) {
        float t = i / 4.0f;
        st.push_back(v3(y0 + (y1 - y0) * t, x, 0));
        sz.push_back(v3(r * (1 - 0.45f * t), r * (1 - 0.45f * t), 2.0f));
    }
    mesh_loft_y(m, st, sz, 10, SM_STRUCT, UV_PLAIN);
    mesh_box(m, v3(x, y1, 0), v3(2.4f, 1.2f, 2.4f), SM_STRUCT, UV_PLAIN);
}

static void battleship(Mesh &m, const ShipDef &d)
{
    // The deck is at 0 and the keel at -10, and the foremast tops out near 18.6 m. That puts the
    // deck at 10 / 28.6 of the height, band 8 of 24; a taller mast or deeper keel would move it.
    float hb = 0.5f * d.beam, L = d.len, keel = -10.0f, deck = 0.0f;
    // The 60 by 10 deck gives 3600 triangle corners at one height, against some 720 for a row
    // along the sides, which makes the deck band the fullest.
    hull(m, L, hb, keel, deck, 60, 10);
    const float tx[4] = {0.30f, 0.19f, -0.21f, -0.32f};
    // The inner pair stands 2.6 m higher to clear the outer turrets, and the barbettes below have
    // to fill exactly that height.
    const float ty[4] = {0.0f, 2.6f, 2.6f, 0.0f};
    for (int t = 0; t < 4; t++)
        if (d.turrets[t]) turret(m, tx[t] * L, deck + ty[t], t < 2 ? 1.0f : -1.0f, d.turrets[t], 0.27f * hb * (d.turrets[t] == 3 ? 1.12f : 1.0f));
    // barbettes under the superfiring turrets
    for (int t = 1; t <= 2; t++) {
        std::vector<V3> st = {v3(deck, tx[t] * L, 0), v3(deck + 2.6f, tx[t] * L, 0)};
        std::vector<V3> sz = {v3(0.16f * hb, 0.16f * hb, 2.0f), v3(0.16f * hb, 0.16f * hb, 2.0f)};
        mesh_loft_y(m, st, sz, 12, SM_STRUCT, UV_PLAIN);
    }
    // superstructure block, bridge, masts and funnels between the turret pairs
    mesh_box(m, v3(0.0f, deck + 2.0f, 0), v3(0.11f * L, 2.0f, 0.42f * hb), SM_STRUCT, UV_PLAIN);
    // The bridge spans 3.9 to 7.1 m, so it sinks slightly into the block, whose roof is at 4 m,
    // and the foremast's foot at 7 m sinks into the bridge.
    mesh_box(m, v3(0.085f * L, deck + 5.5f, 0), v3(0.03f * L, 1.6f, 0.3f * hb), SM_STRUCT, UV_PLAIN);
    if (d.cage) {
        cage(m, 0.085f * L, deck + 7.0f, deck + 17.5f, 2.6f);
        cage(m, -0.085f * L, deck + 4.0f, deck + 14.0f, 2.4f);
    } else {
        tripod(m, 0.085f * L, deck + 7.0f, deck + 17.5f, 3.0f);
        tripod(m, -0.1f * L, deck + 4.0f, deck + 14.0f, 2.5f);
    }
    for (int f = 0; f < d.funnels; f++) {
        // One funnel stands amidships; two stand 0.03 L ahead of and behind it, 11.4 m apart on a
        // 190 m hull.
        float fx = d.funnels == 1 ? 0.0f : (f ? -0.03f * L : 0.03f * L);
        std::vector<V3> st = {v3(deck + 4.0f, fx, 0), v3(deck + 11.0f, fx, 0)};
        std::vector<V3> sz = {v3(2.8f, 2.2f, 2.0f), v3(2.6f, 2.0f, 2.0f)};
        mesh_loft_y(m, st, sz, 12, SM_FUNNEL, UV_PLAIN);
    }
    // stern catapult and crane on the centre line
    mesh_box(m, v3(-0.42f * L, deck + 1.2f, 0), v3(0.035f * L, 0.4f, 0.8f), SM_STRUCT, UV_PLAIN);
    // Catapult and crane also lie in the aftmost 15 percent of the length. Being on the centre
    // line, they lower the mean half beam there, which helps the bow measure as the wider end.
    mesh_rod(m, v3(-0.46f * L, deck, 0), v3(-0.46f * L, deck + 7.0f, 0), 0.5f, 8, SM_STRUCT, UV_PLAIN);
    mesh_rod(m, v3(-0.46f * L, deck + 7.0f, 0), v3(-0.40f * L, deck + 5.0f, 0), 0.3f, 8, SM_STRUCT, UV_PLAIN);
}

static void carrier(Mesh &m, const ShipDef &d)
{
    // The flight deck's half width fw exceeds the hull's hb, so the deck overhangs. For a 31 m
    // beam they are about 15.8 and 14.3 m.
    float hb = 0.5f * d.beam * 0.92f, L = d.len, keel = -7.0f, deck = 11.0f, fw = 0.5f * d.beam * 1.02f;
    hull(m, 0.97f * L, hb, keel, deck - 1.0f, 56, 4);
    // flight deck: a dense top grid on a thin slab
    std::vector<V3> p;
    // 70 by 12 quads give 5040 corners, well above the 1344 of the coarse hull deck 1 m lower, so
    // the flight deck wins the fullest band.
    const int NX = 70, NZ = 12;
    float x0 = -0.49f * L, x1 = 0.44f * L;
    for (int i = 0; i <= NX; i++) {
        float x = x0 + (x1 - x0) * i / NX;
        // The forward 7 percent tapers to 0.72 of the width at the front edge.
        float a = (float)i / NX, w = fw * (a > 0.93f ? 1 - (a - 0.93f) * 4.0f : 1.0f);
        for (int j = 0; j <= NZ; j++) p.push_back(v3(x, deck, -w + 2 * w * j / NZ));
    }
    int first = (int)m.mat.size();
    mesh_grid(m, p, NX + 1, NZ + 1, 0, SM_DECK, UV_PLAIN);
    mesh_flat_up(m, first);
    // The slab's top is 1 cm below the grid and its sides slightly inside it, so no two surfaces
    // coincide.
    mesh_box(m, v3(0.5f * (x0 + x1), deck - 0.4f, 0), v3(0.5f * (x1 - x0), 0.39f, fw * 0.999f), SM_HULL, UV_PLAIN);
    // deck markings a hand's breadth above the planking: edge and centre lines, a disc forward
    const float lift = 0.15f;
    int marks0 = (int)m.mat.size();
    auto strip = [&](float xa, float xb, float za, float zb, int mat) {
        V3 up = v3(0, 1, 0);
        mesh_tri(m, v3(xa, deck + lift, za), v3(xa, deck + lift, zb), v3(xb, deck + lift, zb), up, up, up, mat, UV_PLAIN);
        mesh_tri(m, v3(xa, deck + lift, za), v3(xb, deck + lift, zb), v3(xb, deck + lift, za), up, up, up, mat, UV_PLAIN);
    };
    // For s = -1 the z ends come in falling order and the triangles wind downward; mesh_flat_up,
    // run from marks0, turns them over.
    for (int s = -1; s <= 1; s += 2) strip(x0 + 2, 0.4f * L, s * (fw - 1.6f), s * (fw - 1.0f), SM_WHITE);
    for (float x = x0 + 8; x < 0.36f * L; x += 14) strip(x, x + 7, -0.4f, 0.4f, SM_WHITE);
    // Stripes 0.2 fw wide at a pitch of 0.4 fw cross the stern, starting and ending with red.
    for (int k = 0; k < 5; k++) strip(x0 + 0.5f, x0 + 3.5f, -fw + 0.5f + k * 0.4f * fw, -fw + 0.5f + k * 0.4f * fw + 0.2f * fw, k & 1 ? SM_WHITE : SM_RED);
    std::vector<V3> disc;
    for (int k = 0; k < 20; k++) {
        float a = 6.2831853f * k / 20;
        disc.push_back(v3(0.33f * L + 5.5f * cosf(a), deck + lift, 5.5f * sinf(a)));
    }
    mesh_cap(m, disc, SM_RED, UV_PLAIN);
    mesh_flat_up(m, marks0);
    // hangar sides between the hull and the flight deck
    mesh_box(m, v3(-0.03f * L, deck - 1.0f, 0), v3(0.4f * L, 0.9f, hb * 0.98f), SM_HULL, UV_PLAIN);
    // AA sponsons along both sides below the deck edge
    for (int s = -1; s <= 1; s += 2)
        for (int k = 0; k < 4; k++) {
            float x = (-0.3f + 0.18f * k) * L;
            // The platform reaches 0.4 m beyond the flight deck's edge.
            mesh_box(m, v3(x, deck - 2.2f, s * (fw - 1.2f)), v3(4.0f, 0.8f, 1.6f), SM_STRUCT, UV_PLAIN);
            mesh_rod(m, v3(x - 1.5f, deck - 1.2f, s * (fw - 1.2f)), v3(x + 2.5f, deck - 0.9f, s * (fw - 1.2f)), 0.25f, 6, SM_GUNS, UV_PLAIN);
        }
    // starboard funnel trunk turned down and out, Japanese style
    mesh_rod(m, v3(0.02f * L, deck - 3.0f, hb * 0.8f), v3(0.02f * L, deck - 6.0f, fw * 0.98f), 2.0f, 10, SM_FUNNEL, UV_PLAIN);
    // island on the starboard side, narrower than the hull
    float ix = 0.12f * L, iz = 0.6f * fw;
    mesh_box(m, v3(ix, deck + 2.5f, iz), v3(9.0f, 2.5f, 2.4f), SM_STRUCT, UV_PLAIN);
    mesh_box(m, v3(ix + 3.0f, deck + 6.0f, iz), v3(4.0f, 1.0f, 2.0f), SM_STRUCT, UV_PLAIN);
    // the mast sets the hull's height: it puts the flight deck at the very bottom of
    // band 16 of the game's 24, so the band centre the game takes for the deck lies
    // as little as possible above the planking the aircraft stand on
    float top = keel + (deck - keel) * 23.99f / 16.05f;
    // With the keel at -7 and the deck at 11, top is about 19.9 m, and 18 / 26.9 * 23.99 gives
    // 16.05, hence band 16. The extra 0.05 leaves room for rounding. This mast must stay the
    // highest part, or the band shifts.
    mesh_rod(m, v3(ix - 3.0f, deck + 5.0f, iz), v3(ix - 3.0f, top, iz), 0.4f, 6, SM_STRUCT, UV_PLAIN);
    // stern overhang pillars on the centre line
    for (int k = 0; k < 3; k++)
        mesh_rod(m, v3(x0 + 3.0f + 4.0f * k, deck - 7.0f, 0), v3(x0 + 3.0f + 4.0f * k, deck - 0.8f, 0), 0.6f, 8, SM_STRUCT, UV_PLAIN);
}

// the game's warship measurement on the built positions (see the loaders)
struct ShipMeasure { int L, B, H, k, upright, uprightStrict, yaw; float deckFrac, skewUp, skewBeam, front, back; };

// Needs at least one position. It finds length, beam and height from the points alone, then the
// fullest height band as the deck, and judges up and forward from mean half beams.
static ShipMeasure measure(const std::vector<V3> &p)
{
    ShipMeasure r = {};
    float mn[3] = {1e9f, 1e9f, 1e9f}, mx[3] = {-1e9f, -1e9f, -1e9f};
    double sum[3] = {0, 0, 0};
    for (const V3 &q : p) {
        const float a[3] = {q.x, q.y, q.z};
        for (int i = 0; i < 3; i++) { mn[i] = std::min(mn[i], a[i]); mx[i] = std::max(mx[i], a[i]); sum[i] += a[i]; }
    }
    float e[3], s[3];
    for (int i = 0; i < 3; i++) {
        // The small addition keeps the divisions below defined when the points are flat along an
        // axis.
        e[i] = mx[i] - mn[i] + 1e-6f;
        // Skew is how far the mean lies from the middle of the extent, as a share of that extent.
        s[i] = fabsf((float)(sum[i] / p.size()) - (mn[i] + mx[i]) * 0.5f) / e[i];
    }
    int L = e[0] < e[1] ? 1 : 0;
    if (e[2] > e[L]) L = 2;
    int B, H;
    if (L == 2) { B = 0; H = 1; } else if (L == 0) { B = 1; H = 2; } else { B = 2; H = 0; }
    // Of the two shorter axes the more lopsided one is the height. Parts set off to one side, such
    // as a carrier's island, raise the beam's skew and must not overtake it.
    if (s[H] <= s[B]) std::swap(H, B);
    int cnt[24] = {0};
    double wsum[24] = {0};
    double fS = 0, bS = 0;
    int fN = 0, bN = 0;
    for (const V3 &q : p) {
        const float a[3] = {q.x, q.y, q.z};
        int bin = (int)((a[H] - mn[H]) / e[H] * 23.99f);
        bin = std::min(std::max(bin, 0), 23);
        cnt[bin]++;
        wsum[bin] += fabsf(a[B]);
        if (a[L] > mx[L] - 0.15f * e[L]) { fS += fabsf(a[B]); fN++; }
        if (a[L] < mn[L] + 0.15f * e[L]) { bS += fabsf(a[B]); bN++; }
    }
    int k = 0;
    // On a tie the lowest band wins.
    for (int i = 1; i < 24; i++) if (cnt[i] > cnt[k]) k = i;
    double wb = 0, wa = 0, wbn = 0, wan = 0;
    int nb = 0, na = 0, nbn = 0, nan = 0;
    for (int i = 0; i < 24; i++) {
        // Each band counts once with its mean half beam, however many vertices it holds.
        double w = cnt[i] ? wsum[i] / cnt[i] : 0;
        // Two averages are kept on each side of the deck: one counts empty bands as zero, the
        // other leaves them out. upright requires both to find the hull wider below.
        if (i < k) { wb += w; nb++; if (cnt[i]) { wbn += w; nbn++; } }
        if (i > k) { wa += w; na++; if (cnt[i]) { wan += w; nan++; } }
    }
    int up0 = nb && na && wb / nb > wa / na;
    int up1 = nbn && nan && wbn / nbn > wan / nan;
    r.L = L; r.B = B; r.H = H; r.k = k;
    r.upright = up0 && up1;
    r.uprightStrict = nbn == nb;                // every band below the deck holds hull
    r.front = fN ? (float)(fS / fN) : 0;
    r.back = bN ? (float)(bS / bN) : 0;
    r.yaw = fN && bN && r.back > r.front ? 180 : 0;
    r.deckFrac = (k + 0.5f) / 24;
    r.skewUp = s[H];
    r.skewBeam = s[B];
    return r;
}

int gen_fleet(const char *outDir)
{
    char dir[600], path[700];
    snprintf(dir, sizeof dir, "%s/warships", outDir);
    if (mk_dirs(dir)) return -1;
    const std::vector<MatDef> mats = {{"Hull", {0.42f, 0.44f, 0.46f, 1}}, {"Deck", {0.55f, 0.47f, 0.36f, 1}},
                                      {"Superstructure", {0.5f, 0.52f, 0.54f, 1}}, {"Turrets", {0.38f, 0.4f, 0.42f, 1}},
                                      {"Funnel", {0.2f, 0.2f, 0.22f, 1}}, {"DeckLines", {0.85f, 0.85f, 0.82f, 1}},
                                      {"Hinomaru", {0.75f, 0.12f, 0.1f, 1}}};
    // Lowest and highest deck band, for battleships in row 0 and carriers in row 1, starting
    // outside the range 0 to 23 so that the first ship sets both.
    int band[2][2] = {{24, -1}, {24, -1}};
    for (int i = 0; i < MG_WARSHIPS; i++) {
        const ShipDef &d = SHIPS[i];
        Mesh m;
        if (d.carrier) carrier(m, d); else battleship(m, d);
        BuildFrame bf = build_frame(m);
        std::vector<V3> built;
        // The factor scales all axes alike, so it leaves the choice of axes and bands unchanged
        // and enlarges just the reported beams.
        for (const Vtx &v : m.v) built.push_back(vmul(to_final(bf, v3(v.p[0], v.p[1], v.p[2])), 26.0f));
        ShipMeasure r = measure(built);
        if (getenv("MODELGEN_VERBOSE"))
            printf("[modelgen] %-17s tris=%5d L=%d B=%d H=%d deckband=%2d/24 upright=%d yaw=%3d skew up %.3f beam %.3f ends %.1f/%.1f\n",
                   d.file, glb_count_tris(m), r.L, r.B, r.H, r.k, r.upright, r.yaw, r.skewUp, r.skewBeam, r.front, r.back);
        band[d.carrier][0] = std::min(band[d.carrier][0], r.k);
        band[d.carrier][1] = std::max(band[d.carrier][1], r.k);
        // Axis 1 must be the height and axis 0 the length. One failing hull ends the run before
        // its own file is written, though files of earlier ships remain.
        if (!bf.identity || r.H != 1 || r.L != 0 || !r.upright || !r.uprightStrict || r.yaw != 0) {
            fprintf(stderr, "[modelgen] %s would not measure upright and bow first\n", d.file);
            return -1;
        }
        UvFrame f = {-1, 1, -1, 1, -1, 1};
        mesh_uv(m, f);
        snprintf(path, sizeof path, "%s/%s.glb", dir, d.file);
        if (glb_write(path, m, mats)) return -1;
    }
    printf("[modelgen] %d warships upright and bow first; deck bands: carriers %d..%d, battleships %d..%d of 24\n",
           MG_WARSHIPS, band[1][0], band[1][1], band[0][0], band[0][1]);
    return MG_WARSHIPS;
}
