// render.h -- the headless half of rendering: the camera, the terrain grid cache, where
// the scenery stands and the aircraft's model-set, range and placement rules. The terrain
// height function and biomes are in render_height.h (the base tier); the GL side is in
// render_gl.h.
#pragma once
#include "app/app_state.h"
#include "campaign/campaign.h"
#include "render/render_height.h"
#include "assets/assets.h"

//
// render_camera.cpp (headless: the camera is simulation state the drawers read)
//
void render_reset(void);                    // camera, grid cache, clouds, levels of detail: program start
void update_camera(float dt);               // chase or cockpit view after the player's update
void menu_camera(float dt);                 // the menu's slow orbit around bunker 0
void m_lookAt(float out[16], const float eye[3], const float target[3]);
void camera_basis(const float eye[3], const float target[3]); // camFw, camRt, camUp
float camera_fov(void);                     // degrees: base, speed term, Shift zoom
void build_projection(void);                // projM for W x H, then PV = projM x viewM
#define BAR_MAX_PX 40.0f                    // a bar over an object is at most this half-wide on screen
float bar_fit(const float at[3], const float centre[3], float near, float hw); // size factor, 0 hidden

extern float camPos[3], camLook[3];         // smoothed eye and look-at point, no shake
extern float camEye[3];                     // this frame's eye, shake included
// camShake (the shake amplitude, set by explosions): app/app_state.h
extern float camFw[3], camRt[3], camUp[3];  // unit camera basis of this frame (zero if degenerate)
extern float menuCamAngle;                  // rad, grows 0.12 per second in the menu
extern float viewM[16], projM[16], PV[16];  // view, projection, projection x view

//
// render_profile.cpp -- the picture's profile: samples of the scene, plug-in level
//
enum { PROFILE_FLUID, PROFILE_FINE, NUM_PROFILES };
struct PictureProfile {
    const char *name;                       // shown on the settings page
    int samples;                            // the window's samples (0: one a pixel)
    int level;                              // the plug-in's level to start with
    int scenePct;                           // the scene off-screen at this % of the window's sides (0: in the window)
    int lite;                               // 1: the light post pass (pPostLite) over the off-screen scene
};
extern const PictureProfile PROFILES[NUM_PROFILES];
extern int gfxProfile;                      // PROFILE_FLUID or PROFILE_FINE, as picked now
extern int gfxProfileRun;                   // the one the window was made with
extern int gfxProfileAuto;                  // 1: picked by the renderer, not by the player
extern int gfxSoftware;                     // 1: the renderer is a software rasteriser
extern int gfxScenePct;                     // the profile's scenePct, as picked now (0: the scene in the window)
extern int gfxPostLite;                     // the profile's lite, as picked now
extern int gfxSceneInWindow;                // 1: the driver refused the scene target, the scene is in the window
int  renderer_is_software(const char *renderer); // the GL renderer string names one
int  profile_pick(int picked, int software);     // the player's pick, else by the renderer
void profile_start(const char *renderer);   // gfxProfile and gfxQuality from "render.cfg" and the renderer
void profile_toggle(void);                  // the other profile, kept in "render.cfg"

// render_grid.cpp (headless: the terrain grid cache rule and the mesh it builds)
//
#define TERR_CELL      300.0f               // m per grid cell
#define VIEW_NEAR      0.5f                 // the projection's near plane, m (build_projection)
#define TERR_MAX_N     16                   // largest half-size in cells
#define TERR_ROW       65                   // hgrid row length, 2 * TERR_MAX_N + 1
#define TERR_FLOATS    9                    // position, normal, colour per vertex
#define TERR_MAX_VERTS ((2 * TERR_MAX_N) * (2 * TERR_MAX_N) * 4)

void terrain_cache_invalidate(void);        // next frame rebuilds (biome or detail changed)
int  terrain_grid_update(float camX, float camZ); // rebuilds when the cell or detail changed: 1
int  sea_under_land(float x0, float z0, float x1, float z1, const float c[3]); // ground hides that sea: 1
int  box_in_view(const float clip[16], const float lo[3], const float hi[3]); // 0: wholly outside the view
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
// render_clouds.cpp (headless: the cloud layer's records)
//
#define NUM_CLOUDS 16
#define CLOUD_TEX  128                      // texels per side of the puff texture
#define SOFT_TEX   64                       // texels per side of the effects' soft round sprite
#define SOFT_CORE  0.4f                     // the sprite is full out to this fraction of its radius

// one cloud: a main puff and a smaller one beside it
struct Cloud {
    float pos[3];                           // centre, m
    float size;                             // half-width of the main puff, m (half-height 0.55 of it)
    float opacity;                          // alpha of the main puff at close range
};

void  init_clouds(void);                    // start-up and each campaign start: re-rolls the layer
void  cloud_texels(uint8_t px[CLOUD_TEX * CLOUD_TEX * 4]); // the puff texture, RGBA rows of y
void  soft_texels(uint8_t px[SOFT_TEX * SOFT_TEX * 4]);   // the effects' round sprite, white
float soft_alpha(float r);                  // the sprite's alpha at r (0 centre, 1 the quad's edge)
float cloud_fade(float d);                  // alpha factor at d m from the camera; 0 not drawn

extern Cloud clouds[NUM_CLOUDS];

//
// render_aircraft.cpp (headless: the model-set, range and placement rules of aircraft)
//
#define AIRCRAFT_DRAW_RANGE 15000.0f        // m from the camera; farther aircraft are not drawn
#define LOD_PX_FULL   44.0f                 // bounding radius on screen, px: full detail above
#define LOD_PX_QUART  14.0f                 // a quarter of the triangles above, a sixteenth below
#define LOD_PX_SPECK  10.0f                  // a sixty-fourth below: a speck of a few pixels
#define LOD_HYST      1.15f                 // a level is left only this far past its boundary
#define LOD_PART_PX   2.0f                  // aircraft under twice this lose the built-in gear and propeller
#define LOD_PART_MIN_PX 1.0f                // sub-parts under this radius of their own on screen are left out
#define LOD_SPHERE    1.25f                 // the aircraft's sphere over its body's (propeller, gear)

ModelSet *aircraft_set(int type, int enemy); // own folder's set, else the side's fallback, else set 0
int       aircraft_in_range(const Plane *p); // within AIRCRAFT_DRAW_RANGE of camPos
void      aircraft_matrix(const Plane *p, float out[16]); // columns right, up, back, position
int       modelset_pick(const char *(*folder)(int), int n, const char *want, int fallback); // index or -1
void      pick_sets(void);                  // setPlayer, setEnemy from the types and side
void      sets_menu_folders(const char *out[AHEAD_SETS]); // the type folders of the two sets the main menu shows
void      refresh_models(void);             // the load_models hook, then pick_sets
int       aircraft_lod_pick(float radiusPx, int prev); // level 0..3 by size on screen, prev -1 none
int       aircraft_lod_slot(const Plane *p); // planeLod index of a world aircraft, -1 otherwise
float     clip_plane(const float m[16], int i, float pl[4]); // plane i of a clip matrix, its normal's length
int       sphere_visible(const float clip[16], const float c[3], float r); // 0 wholly outside
float     aircraft_radius(const ModelSet *s); // the body's bounding radius, m

extern ModelSet *setPlayer;                 // fallback model set of the player's side, or 0
extern ModelSet *setEnemy;
extern signed char planeLod[2 * MAX_AI + 2]; // level each aircraft was last drawn at
extern int      aircraftLodForce;           // -1: by size; else every aircraft at this level                  // fallback model set of the enemy, or 0
