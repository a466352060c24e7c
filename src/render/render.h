// render.h -- the terrain height function and biomes (headless), and the GL side:
// set-up, shader programs, frame pipeline, camera and the world drawers.
#pragma once
#include "campaign/campaign.h"

//
// render_camera.cpp (headless: the camera is simulation state the drawers read)
//
void update_camera(float dt);               // chase or cockpit view after the player's update
void menu_camera(float dt);                 // the menu's slow orbit around bunker 0
void m_lookAt(float out[16], const float eye[3], const float target[3]);
void camera_basis(const float eye[3], const float target[3]); // camFw, camRt, camUp
float camera_fov(void);                     // degrees: base, speed term, Shift zoom
void build_projection(void);                // projM for W x H, then PV = projM x viewM

extern float camPos[3], camLook[3];         // smoothed eye and look-at point, no shake
extern float camEye[3];                     // this frame's eye, shake included
extern float camShake;                      // shake amplitude, m
extern float camFw[3], camRt[3], camUp[3];  // unit camera basis of this frame (zero if degenerate)
extern float menuCamAngle;                  // rad, grows 0.12 per second in the menu
extern float viewM[16], projM[16], PV[16];  // view, projection, projection x view

//
// render_height.cpp (headless)
//
#define NUM_BIOMES 8

// one landscape style: terrain relief and every landscape colour
struct Biome {
    const char *name;                   // UTF-8, shown in the campaign list
    float heightBias;                   // m, added away from the map centre
    float groundColor[3];               // level ground at or above 2.5 m
    float slopeColor[3];                // steep ground, rock cones
    float shoreColor[3];                // level ground below 2.5 m
    float waterColor[3];                // the sea
    float fogColor[3];                  // fog and frame clear colour
    float skyTopColor[3];               // sky dome at the zenith
    float skyHorizonColor[3];           // sky dome at the horizon
    int   treeStyle;                    // 2 snowy trees, else green
    int   islands;                      // 1 island world, 0 continental relief
};

float terrain_h(float x, float z);          // ground height, m, at any point
void  apply_biome(int b);                   // biome = b (0 outside 0..7), g_fogColor, then the GL hook
int   biome_has_sea(int b);                 // seaplanes may fly here
const Biome *cur_biome(void);               // row of the current biome (row 0 when out of range)

extern const Biome BIOMES[NUM_BIOMES];      // the eight landscape styles
extern float g_fogColor[3];                 // fog colour of the current biome, shaders read it
extern void (*g_biomeGl)(void);             // GL side: fog and clear colour from g_fogColor; 0 headless

//
// render_grid.cpp (headless: the terrain grid cache rule and the mesh it builds)
//
#define TERR_CELL      300.0f               // m per grid cell
#define TERR_MAX_N     16                   // largest half-size in cells
#define TERR_ROW       65                   // hgrid row length, 2 * TERR_MAX_N + 1
#define TERR_FLOATS    9                    // position, normal, colour per vertex
#define TERR_MAX_VERTS ((2 * TERR_MAX_N) * (2 * TERR_MAX_N) * 4)

void terrain_cache_invalidate(void);        // next frame rebuilds (biome or detail changed)
int  terrain_grid_update(float camX, float camZ); // rebuilds when the cell or detail changed: 1
void terrain_vertex(int a, int b, float x, float z, float nrmY, float out[9]); // one mesh vertex

extern int   tIX, tIZ;                      // cell of the cached terrain grid, 99999 invalid
extern int   terrLastN;                     // terrTN the cache was built with
extern int   terrTV;                        // vertices per grid side, 2 terrTN + 1
extern int   terrN;                         // mesh vertices, 16 terrTN^2
extern float hgrid[TERR_ROW][TERR_ROW];     // heights, [z index][x index]
extern float terrVerts[TERR_MAX_VERTS * TERR_FLOATS]; // the mesh, quads
extern int   terrRebuilds;                  // rebuilds so far (the renderer re-uploads on change)

//
// render_scenery.cpp (headless: where the scenery stands)
//
enum { SCN_NONE, SCN_TREE, SCN_ROCK, SCN_BUSH, SCN_GRASS };

// one scenery object as the cell hash places it
struct SceneryObj {
    float    x, y, z;                   // m, y the ground height
    float    s;                         // size factor (1 for grass)
    uint32_t h;                         // the cell's hash, source of the remaining draws
    int      kind;                      // SCN_
};

uint32_t cell_mix(uint32_t k);              // the hash's mixing step
uint32_t cell_hash(int i, int j);           // hash of grid cell (i, j)
float    cell_u(uint32_t h, int b);         // 16 bits of h from bit b, in [0, 1]
int      near_base(float x, float z);       // within 1300 m of an airfield or 700 m of a bunker
int      scenery_cell(int i, int j, SceneryObj *o);  // 120 m cell's tree, rock or bush; 0 none
int      grass_cell(int i, int j, float cx, float cz, SceneryObj *o); // 40 m cell's tuft near (cx, cz)
float    tree_tint(float x, float z);       // 0..1 foliage tint of the tree at (x, z)
float    tree_face_shade(float x, int n);   // 0.9..1.1 shade of cone face n

//
// render_objects_gl.cpp (GL side: ground objects, immediate mode, lit by the sun)
//
void emit_quad(const float a[3], const float b[3], const float c[3], const float d[3], const float col[3]);
void draw_box(const float c[3], float sx, float sy, float sz, const float side[3], const float top[3]);
void draw_pyramid(const float base[3], float w, float d, float h, const float col[3]);
void draw_scenery(void);                    // trees, rocks, bushes and grass round the camera
void draw_airfields(void);                  // runways, pads, buildings, flags, banners
void draw_hqs(void);                        // the two bunkers with flags and health bars
void draw_ships_v6(void);                   // Pearl Harbor carriers, battleships, magazines
void draw_ship_model_v6(int slot, float x, float z, float scale, float yOff, float heading, unsigned tex);

//
// render_pipeline_gl.cpp (GL side)
//
#define FOG_DENSITY 2.2e-5f                 // exponential-squared, per metre

void init_gl(void);                         // start-up GL state, programs, framebuffers
void draw_frame(void);                      // the whole picture of one frame
void frame_base_state(void);                // the state drawers start from and put back
void shadow_pass(void);                     // aircraft into the shadow map (after 0.5 s)
void shadow_plane(const Plane *p, int enemy); // one caster with pDepth current
void draw_aircraft_all(void);               // the frame's aircraft, in their order
void apply_biome_gl(void);                  // fog and clear colour from g_fogColor
void gfx_load(void);                        // the plug-in, once after the first frame
void gfx_load_path(const char *path);       // the same from a given file (gfx_load, tests)
void gfx_set_quality(int level);            // F11: pass the level to the plug-in
void gfx_apply_frame(void);                 // plug-in post-processing before the swap
unsigned shadow_tex_current(void);          // the plug-in's shadow map when it has one, else shTex

extern float    g_aniso;                    // anisotropic filtering for textures, 1 without it
extern void    *gfxDll;                     // the loaded plug-in or NULL
extern int      gfx_booted;                 // 1 once the plug-in load was tried
extern float    shMVP[16];                  // world to shadow clip space, this frame

//
// render_shaders_gl.cpp (GL side: the programs; a program is 0 when it failed to link)
//
unsigned sh_compile(unsigned type, const char *src);
unsigned sh_link(const char *vs, const char *fs, const char *a0, const char *a1, const char *a2);
void     build_programs(void);              // the five programs and the bloom helper
void     gl_static_xy(const float *xy, long bytes, unsigned *vao, unsigned *vbo); // 2-D points at attribute 0

extern unsigned pModel, pTerr, pWater, pDepth, pPost; // programs
extern unsigned pBloom;                     // the post pass's horizontal bloom sums
extern int mU_MVP, mU_MV, mU_Tex, mU_HasTex, mU_Color, mU_LightV, mU_FogCol, mU_FogDen;
extern int tU_MVP, tU_LMVP, tU_Shadow, tU_Light, tU_FogCol, tU_FogDen, tU_CamPos, tU_Time;
extern int wU_MVP, wU_LMVP, wU_Time, wU_Center, wU_Shadow, wU_Light, wU_FogCol, wU_FogDen,
           wU_Cam, wU_Water;
extern int dU_MVP;
extern int qU_Tex, qU_Res, qU_Bloom;        // pPost: "uT", "uRes", "uB"
extern int bU_Tex, bU_Res;                  // pBloom: "uT", "uRes"

//
// render_post_gl.cpp (GL side: off-screen targets and the built-in post pass)
//
void targets_init(void);                    // shadow map, scene copy, bloom sums, the quad
void gl_resized(void);                      // framebuffer size changed: W and H are new
void post_pass(void);                       // the 3D picture through the post program

extern unsigned shFBO, shTex;               // 2048 x 2048 depth map
extern unsigned scFBO, scTex;               // scene copy, window size
extern unsigned blFBO, blTex;               // horizontal bloom sums, window size, float
extern unsigned postVAO, postVBO;           // the full-screen strip

//
// render_terrain_gl.cpp (GL side)
//
void draw_terrain(void);
void terr_emit(int i, int j, float x, float z);
void draw_ocean(void);

extern unsigned terrVBO, terrVAO;
extern unsigned waterVBO, waterVAO;
extern int      waterN;                     // sea grid vertices, 6400

//
// render_sky_gl.cpp (GL side)
//
void draw_sky(void);
void draw_sun(void);
void disc32(const float c[3], const float u[3], const float v[3], float r); // 32-segment fan

//
// render_hooks_gl.cpp: the other drawers of a frame, empty until their own files hold
// them (whoever writes one deletes its stub there)
//
void draw_raids(void);
void draw_debris(void);
void draw_fires(void);
void draw_bombs(void);
void draw_ordnance_models(void);
void draw_plane_markers(void);
void draw_bullets(void);
void draw_parts(void);
void draw_clouds(void);

// drawn by ui (ui_hud.cpp, ui_map.cpp) after the post pass
void draw_hud(void);                        // the 2D overlay: HUD, menus, pause screen
void draw_tac_map(void);                    // the tactical map over it

//
// render_clouds_gl.cpp (GL side)
//
void clouds_texture_init(void);
void clouds_init(void);
void bb_quad(const float c[3], float hw, float hh, float r, float g, float b, float a); // camera-facing

//
// render_aircraft.cpp (headless: the model-set, range and placement rules of aircraft)
//
#define AIRCRAFT_DRAW_RANGE 15000.0f        // m from the camera; farther aircraft are not drawn

struct ModelSet;
ModelSet *aircraft_set(int type, int enemy); // own folder's set, else the side's fallback, else set 0
int       aircraft_in_range(const Plane *p); // within AIRCRAFT_DRAW_RANGE of camPos
void      aircraft_matrix(const Plane *p, float out[16]); // columns right, up, back, position

//
// render_aircraft_gl.cpp (GL side)
//
void draw_plane_world(const Plane *p, int enemy);  // model-view holds the view matrix; left as it was
int  draw_plane_caster(const Plane *p, int enemy); // the body's triangles with the current program;
                                                   // 0 when it has no model
void draw_prop_at(const float p[3], float a, float r); // built-in hub, blades and blur disc
void disc(const float c[3], const float u[3], const float v[3], float r); // 10-segment fan
