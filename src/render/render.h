// render.h -- the terrain height function and biomes (headless), and the GL side:
// set-up, shader programs, frame pipeline, camera and the world drawers.
#pragma once
#include "campaign/campaign.h"

//
// render_camera.cpp (headless: the camera is simulation state the drawers read)
//
void update_camera(float dt);

extern float camPos[3], camTarget[3];       // eye and look-at point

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
// render_grid.cpp (headless: the terrain grid cache rule)
//
void terrain_cache_invalidate(void);

extern int tIX, tIZ;                        // cell of the cached terrain grid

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
void draw_objects(void);                    // the four above in the frame's order

//
// render_pipeline_gl.cpp (GL side)
//
void init_gl(void);                         // start-up GL state, programs, framebuffers
void gl_resized(void);                      // framebuffer size changed: W and H are new
void draw_frame(void);                      // the whole picture of one frame
void gfx_load(void);                        // the plug-in, once after the first frame
void gfx_set_quality(int level);            // F11: pass the level to the plug-in
void gfx_apply_frame(void);                 // plug-in post-processing before the swap

//
// render_clouds_gl.cpp (GL side)
//
void clouds_texture_init(void);
void clouds_init(void);
