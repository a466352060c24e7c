// modelgen.h -- the build-time model generator: triangle meshes, the glTF-binary
// writer, the parametric aircraft, the ordnance, the fleet and the liveries.
// A build tool, not part of the game: it may use the standard containers.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

#define MG_QUANT      1024.0f               // positions are snapped to 1/1024 unit
#define MG_TEX        512                   // livery texture edge, pixels
#define MG_AIRCRAFT   21                    // model folders of the aircraft table
#define MG_WARSHIPS   14                    // fleet slots
#define GROUND_Y      -2.0f                 // wheel bottoms in model space: the game parks at ground + 2 m

struct V3 { float x, y, z; };

// one corner of a triangle as the loaders read it
struct Vtx {
    float p[3];                             // position
    float n[3];                             // unit normal
    float uv[2];                            // texture coordinates
};

// triangle soup: three corners per triangle, one material and one uv rule each
struct Mesh {
    std::vector<Vtx> v;                     // 3 per triangle
    std::vector<int> mat;                   // material index per triangle
    std::vector<int> uvk;                   // uv rule per triangle (UV_*)
};

enum { MK_RAF, MK_FR, MK_SU, MK_US, MK_USN, MK_DE, MK_IT, MK_JP }; // national markings

// uv rules: projected livery, or one swatch texel (dark metal, bare metal, underside colour)
enum { UV_PROJECT = 0, UV_DARK = 1, UV_METAL = 2, UV_PLAIN = 3 };

// one glTF material
struct MatDef {
    const char *name;                       // "Canopy", "Propeller" and the like
    float       rgba[4];                    // base colour
};

// box the livery projections map onto the texture
struct UvFrame {
    float x0, x1, y0, y1, z0, z1;
};

// where the painter puts the national markings (body space)
struct Layout {
    UvFrame f;
    float wingX, wingZ, wingR;              // upper-wing marking (mirrored in x)
    float lowX, lowZ, lowR;                 // lower-wing marking
    float sideZ, sideY, sideR;              // fuselage-side marking
    float finZ, finY, finR;                 // fin marking
    float demY;                             // camouflage demarcation height on the sides
    float bandZ;                            // Italian fuselage band, 0 = none
};

// the frame model_build will give a body: its mean, scale and orientation test
struct BuildFrame {
    float c[3];                             // vertex mean
    float s;                                // 5.5 / 95th-percentile radius
    int   identity;                         // 1 when the automatic orientation keeps the axes
    float ext[3];                           // bounding-box extents
};

//
// modelgen_mesh.cpp
//
V3    v3(float x, float y, float z);
V3    vadd(V3 a, V3 b);
V3    vsub(V3 a, V3 b);
V3    vmul(V3 a, float s);
V3    vcross(V3 a, V3 b);
float vdot(V3 a, V3 b);
V3    vnorm(V3 a);
float qz(float f);                          // snap to the position grid
void  mesh_tri(Mesh &m, V3 a, V3 b, V3 c, V3 na, V3 nb, V3 nc, int mat, int uvk);
void  mesh_grid(Mesh &m, const std::vector<V3> &p, int rows, int cols, int wrap, int mat, int uvk);
void  mesh_cap(Mesh &m, const std::vector<V3> &ring, int mat, int uvk);
void  mesh_cap_from(Mesh &m, const std::vector<V3> &ring, V3 away, int mat, int uvk); // facing away from `away`
void  mesh_uv(Mesh &m, const UvFrame &f, int byVertex = 0); // projected and swatch uvs
void  mesh_box(Mesh &m, V3 c, V3 half, int mat, int uvk);
void  mesh_rod(Mesh &m, V3 a, V3 b, float r, int sides, int mat, int uvk);
void  mesh_wheel(Mesh &m, V3 c, float r, float w, int mat);
// a lofted body of revolution-like sections along z: st[i] = (z, cx, cy), sz[i] = (hw, hh, exponent)
void  mesh_loft(Mesh &m, const std::vector<V3> &st, const std::vector<V3> &sz, int seg, int mat, int uvk);
void  mesh_loft_x(Mesh &m, const std::vector<V3> &st, const std::vector<V3> &sz, int seg, int mat, int uvk);
// the same along y: st[i] = (y, cx, cz), sz[i] = (half x, half z, exponent)
void  mesh_loft_y(Mesh &m, const std::vector<V3> &st, const std::vector<V3> &sz, int seg, int mat, int uvk);
void  mesh_flat_up(Mesh &m, int first);     // triangles from `first` on face +y, normals straight up
BuildFrame build_frame(const Mesh &m);      // what model_build will make of the mesh
V3    to_final(const BuildFrame &b, V3 p);  // body space to the game's model space
V3    to_body(const BuildFrame &b, V3 p);   // and back

//
// modelgen_glb.cpp
//
int  glb_write(const char *path, const Mesh &m, const std::vector<MatDef> &mats,
               const Mesh *speck = nullptr);  // speck: the node's smallest level of detail (MSFT_lod)
int  glb_count_tris(const Mesh &m);

//
// modelgen_aircraft.cpp (the type table and its shapes, shared with modelgen_speck.cpp)
//
enum { NOSE_INLINE, NOSE_RADIAL };
enum { WING_TAPER, WING_ELLIPSE, WING_GULL };
enum { LAY_SINGLE, LAY_TWINBOOM, LAY_FLOATS, LAY_BIPLANE };
enum { GEAR_RETRACT, GEAR_SPATS, GEAR_FIXED, GEAR_TRICYCLE, GEAR_BEACHING };
enum { SCOOP_NONE, SCOOP_BELLY, SCOOP_CHIN, SCOOP_WINGS };
enum { MAT_AIRFRAME, MAT_CANOPY };

struct AcType {
    const char *folder;
    int   scheme, marks;                    // livery and national markings
    float span, lf, chord, taper, sweep;    // m, lengthFactor, root chord m, tip/root, straight line at this chord fraction
    float fw, fh;                           // fuselage half width and half height, m
    int   nose, wing, layout, gear;
    float dih, wingY, wingZ;                // dihedral deg, root height (fraction of half height), root LE (fraction of length)
    float canopy, finH;                     // canopy length (fraction of length; > 0.25 is a long glazing), fin height m
    int   blades, scoop;
    float propR, track;                     // propeller radius m, main wheels at this fraction of the half span
};

// the shape of one aircraft once its numbers are worked out
struct Shape {
    const AcType *t;
    float L, z0, z1, semi;                  // fuselage length and ends, half span
    float ex, ey, ez;                       // twin-boom: nacelle offset, height, front
    float podEnd;                           // twin-boom: pod tail station (fraction)
};

// one airfoil section: leading edge, chord along +z, thickness along `up`
struct Sec { V3 le; float chord, th; };

int   gen_aircraft(const char *outDir);    // all 21 folders; returns files written or -1
void  fus_at(const Shape &s, float t, float *w, float *h, float *c); // fuselage half width, half height, centre at t
float fus_top(const Shape &s, float t);    // fuselage top height at t
void  wing_at(const Shape &sh, float s, float semi, float rootY, float rootLE, float chord,
              float *c, float *le, float *y); // main wing chord, leading edge and height at s of the half span

//
// modelgen_speck.cpp
//
void  build_speck(Mesh &m, const Shape &s);          // the body's own speck: a few dozen triangles, closed
void  build_floats_speck(Mesh &m, const Shape &s, const BuildFrame &bf); // the seaplane floats' speck

//
// modelgen_paint.cpp
//
int  paint_livery(const char *path, int scheme, int marks, const Layout &l);

//
// modelgen_fleet.cpp
//
int  gen_ordnance(const char *outDir);
int  gen_fleet(const char *outDir);

//
// modelgen_main.cpp
//
int  mk_dirs(const char *path);             // mkdir -p
