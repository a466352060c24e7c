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
void apply_biome(int b);                    // select the terrain style (drawing side adds fog)

//
// render_grid.cpp (headless: the terrain grid cache rule)
//
void terrain_cache_invalidate(void);

extern int tIX, tIZ;                        // cell of the cached terrain grid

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
