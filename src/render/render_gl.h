// render_gl.h -- the GL side of rendering: set-up, shader programs, frame pipeline,
// off-screen targets and the world drawers.
#pragma once
#include "render/render.h"
#include "assets/assets_gl.h"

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
// FOG_DENSITY, the sun: render/render_height.h

void init_gl(void);                         // start-up GL state, programs, framebuffers, gl_side_hooks
float aniso_level(const char *renderer, int hasExt, float driverMax); // g_aniso for a driver
void gl_side_hooks(void);                   // g_app's biome and texture entries
void draw_frame(void);                      // the whole picture of one frame
void frame_base_state(void);                // the state drawers start from and put back
void shadow_pass(void);                     // aircraft into the shadow map (after 0.5 s)
void shadow_plane(const Plane *p, int enemy); // one caster into the pass's stream, pDepth current
void draw_aircraft_all(void);               // the frame's aircraft, in their order
void apply_biome_gl(void);                  // fog and clear colour from g_fogColor
void gfx_load(void);                        // the plug-in, once after the first frame
void gfx_load_path(const char *path);       // the same from a given file (gfx_load, tests)
void gfx_set_quality(int level);            // F11: pass the level to the plug-in
void gfx_apply_frame(void);                 // plug-in post-processing before the swap
unsigned shadow_tex_current(void);          // the plug-in's shadow map when it has one, else shTex

extern void    *gfxDll;                     // the loaded plug-in or NULL
extern int      gfx_booted;                 // 1 once the plug-in load was tried
extern float    shMVP[16];                  // world to shadow clip space, this frame
extern int      renderPlain;                // 1: every drawer draws all it covers, none of the
                                            // savings that leave the picture unchanged (tests)

//
// render_shadow_gl.cpp (GL side: what the shadow pass keeps about its casters)
//
void     shadow_cells_begin(int mapTexels); // a pass on a map that wide (0: not known) starts: no cell marked
int      shadow_caster_shows(const float c[3], float r); // its shadow may fall in the view
void     shadow_cells_mark(const float c[3], float r);   // a caster within r of c was drawn
void     shadow_cells_all(void);            // a caster of unknown reach was drawn
void     shadow_cells_end(unsigned map);    // the pass drew into map: upload the cells
void     shadow_clear_built_in(int size);   // clear what the last pass wrote into the bound shFBO
unsigned shadow_cast_tex(void);             // the cells of the map in use (shCastTex, or shAllTex)
void     shadow_units_bind(int loc, int castLoc); // map on unit 1, its cells on unit 2, for a receiver
void     shadow_units_unbind(void);         // both units empty again, unit 0 active

//
// render_shaders_gl.cpp (GL side: the programs; a program is 0 when it failed to link)
//
unsigned sh_compile(unsigned type, const char *src);
unsigned sh_link(const char *vs, const char *fs, const char *a0, const char *a1, const char *a2);
void     build_programs(void);              // the five programs and the two bloom helpers
void     gl_static_xy(const float *xy, long bytes, unsigned *vao, unsigned *vbo); // 2-D points at attribute 0

extern unsigned pTerr, pWater, pDepth, pPost; // programs (pModel and its uniforms: assets_gl.h)
extern unsigned pBloom, pBox;               // the post pass's bloom: bright pass, one way of the box
extern int tU_MVP, tU_LMVP, tU_Shadow, tU_Light, tU_FogCol, tU_FogDen, tU_CamPos, tU_Time;
extern int tU_SeaCut;
extern int wU_Fade;                         // "uFade": the water grid's fade, m from the camera
#define BACKDROP_HALF  30000.0f             // m: the sea's backdrop disc round the camera ...
#define BACKDROP_SOLID 20000.0f             // ... opaque to here, then fading into the sky                       // "uSeaCut": ground below it is the sea's to draw
extern int wU_MVP, wU_LMVP, wU_Time, wU_Center, wU_Shadow, wU_Light, wU_FogCol, wU_FogDen,
           wU_Cam, wU_Water;
extern int tU_Cast, wU_Cast;                // "uCast": the casters' cells (shadow_cast_tex)
extern int dU_MVP;
extern int qU_Tex, qU_Res, qU_Bloom, qU_Half; // pPost: "uT", "uRes", "uB", "uHalf"
extern unsigned pPostLite;                  // the light post pass over the off-screen scene
extern int lU_Tex, lU_Bloom, lU_Bs;         // pPostLite: "uT", "uB", "uBs"
extern unsigned pBloomQuarter;              // its bright pass, 4 x 4 pixels a texel
extern int bqU_Tex;                         // pBloomQuarter: "uT"
extern int bU_Tex;                          // pBloom: "uT"
extern int xU_Tex, xU_Dir;                  // pBox: "uT", "uDir"

//
// render_post_gl.cpp (GL side: off-screen targets and the built-in post pass)
//
void targets_init(void);                    // shadow map, scene copy, bloom targets, the quad
void gl_resized(void);                      // framebuffer size changed: W and H are new
void post_pass(void);                       // the 3D picture through the post program
void scene_target_begin(void);              // this frame's scene: off-screen (gfxScenePct) or the window

#define SHADOW_SIZE  2048                    // texels per side of the built-in shadow map
#define SHADOW_CELLS 512                     // cells per side of the casters' grid over the map
extern unsigned shFBO, shTex;               // 2048 x 2048 depth map
extern unsigned shCastTex, shAllTex;        // the grid of cells the last casters touched; one cell, set
extern unsigned scFBO, scTex;               // scene copy, window size (the scene's, drawn off-screen)
extern unsigned soFBO, soDepth;             // the scene drawn off-screen: scTex and its depth
extern int sceneOff;                        // 1: this frame's scene is drawn into soFBO
extern int sceneW, sceneH;                  // this frame's scene's pixels: W x H, or the off-screen size
extern unsigned blFBO[2], blTex[2];         // the bloom at half size, 8-bit: bright pass and box, box across
extern int blW, blH;                        // their size: the scene's halved, rounded up (quartered: blQuarter)
extern int blQuarter;                       // 1: a quarter of the scene's sides, for the light post pass
extern unsigned postVAO, postVBO;           // the full-screen strip

//
// render_terrain_gl.cpp (GL side)
//
void draw_terrain(void);
void terr_emit(int i, int j, float x, float z);

extern unsigned terrVBO, terrVAO;

//
// render_water_gl.cpp (GL side)
//
void draw_ocean(void);

extern unsigned waterVBO, waterVAO;
extern int      waterN;                     // sea grid vertices, 6400

//
// render_sky_gl.cpp (GL side)
//
void draw_sky(void);
void draw_sun(void);
int  sky_fills_frame(void);                 // sky, backdrop and sea cover every pixel: no colour clear

//
// render_clouds_gl.cpp (GL side)
//
void build_cloud_tex(void);                 // texCloud, once after the GL set-up
void cloud_quad(const float c[3], float size, float alpha); // one textured puff into the batch
void draw_clouds(void);                     // last before post-processing; setClouds 0 hides them

extern unsigned texCloud;                   // 128 x 128 puff, mipmapped

//
// render_billboard_gl.cpp (GL side: billboards and the effects' vertex batch)
//
enum { FX_NORMAL = 1, FX_TEX = 2 };         // what a batch carries besides position and colour

void bb_quad(const float c[3], float hw, float hh, float r, float g, float b, float a); // camera-facing
void disc32(const float c[3], const float u[3], const float v[3], float r); // 32-segment fan
void fx_begin(unsigned mode, int attrs);    // GL_QUADS, GL_LINES or GL_TRIANGLES; FX_ flags
void fx_color(float r, float g, float b, float a);
void fx_normal(const float n[3]);
void fx_tex(float u, float v);
void fx_vertex(float x, float y, float z);  // one vertex with the current colour, normal, texture point
void fx_end(void);                          // one draw call for what was collected
void fx_bb_quad(const float c[3], float hw, float hh, float r, float g, float b, float a); // bb_quad, batched
void fx_lit_quad(const float a[3], const float b[3], const float c[3], const float d[3], const float col[3]);

struct FxFog {                              // the frame's fog, carried by billboards
    int   carried;                          // 1: the pipeline's fog is off, colours carry it
    float color[4];
    float density;
    float view[16];                         // the model-view at fx_fog_begin
};
void fx_fog_begin(FxFog *f);                // reads the fog; carried unless renderPlain
void fx_fog_end(const FxFog *f);            // the pipeline's fog back on when carried
void fx_fogged(const FxFog *f, const float c[3], const float rgb[3], float out[3]); // at c
void fx_bb_quad_fogged(const FxFog *f, const float c[3], float hw, float hh, float r, float g, float b, float a);
void fx_bb_sprite(const float c[3], float hw, float hh, float r, float g, float b, float a); // textured 0..1
void fx_bb_sprite_fogged(const FxFog *f, const float c[3], float hw, float hh, float r, float g, float b, float a);

//
// render_effects_gl.cpp (GL side: translucent effects)
//
void  soft_sprite_on(void);                 // texturing on with the soft round sprite (made on first use)
void  soft_sprite_off(void);
void  draw_parts(void);                     // smoke, then flame, sparks and spray, then rings
void  draw_fires(void);                     // napalm fire zones
void  draw_bullets(void);                   // tracers, then ordnance without a model
void  draw_plane_markers(void);             // squares over airborne AI aircraft
void  draw_raids(void);                     // the distant bomber streams
float part_draw_size(int kind, float size, float f); // billboard half-size at fade f
float fire_flicker(int i, float t);         // flame size factor of zone i at game time t
void  raid_slot(const Raid *r, int k, float out[3]); // where aircraft k of a stream flies

//
// render_ordnance_gl.cpp (GL side: wreckage, bombs and ordnance models, lit)
//
void draw_debris(void);
void draw_bombs(void);
void draw_ordnance_models(void);
void bomb_heading(const float vel[3], float *yawDeg, float *pitchDeg); // local +z along the path
void ordnance_matrix(const float pos[3], const float v[3], float out[16]); // model frame along v

//
// render_aircraft_gl.cpp (GL side)
//
void aircraft_pass_begin(void);            // the frame's aircraft: view and projection read once
void aircraft_pass_end(void);              // ... and the distant ones drawn in one stream
void draw_plane_world(const Plane *p, int enemy);  // model-view holds the view matrix; left as it was
int  draw_plane_caster(const Plane *p, int enemy, const float model[16], const float mvp[16]);
                                                   // the body into the pass's caster stream (or
                                                   // drawn with mvp); 0 when it has no model
void draw_prop_at(const float p[3], float a, float r); // built-in hub, blades and blur disc
void disc(const float c[3], const float u[3], const float v[3], float r); // 10-segment fan
