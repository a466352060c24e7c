// assets_gl.h -- the GL side of assets: textures made and uploaded, the shared
// camouflage textures, and model drawing with the model program.
#pragma once
#include "assets/assets.h"

//
// assets_texture_gl.cpp (GL side)
//
unsigned make_texture_mip(int w, int h, const unsigned char *px);
unsigned make_texture(int w, int h, const unsigned char *px); // one level, linear, clamped
unsigned make_texture_mip_cap(int w, int h, const unsigned char *px);
void     tex_delete_gl(unsigned tex);       // glDeleteTextures of one name

extern float g_aniso;                       // anisotropic filtering for textures, 1 without it

//
// assets_catalog_gl.cpp (GL side)
//
void build_wing_tex(unsigned *out);         // the shared camouflage into a new texture
void wing_textures_init(void);              // start-up: texAxis, then texAllied

extern unsigned texAxis, texAllied;         // the shared camouflage, fallback of the drawers

//
// assets_draw_gl.cpp (GL side)
//
void obj_ensure_gl(Model *m);               // vertex buffer and array, once
void obj_draw(Model *m, unsigned fallback); // the model in the current modelview frame
void obj_draw_level(Model *m, unsigned fallback, int level); // the same at a level of detail
int  obj_draw_triangles(Model *m, int level); // the triangles alone with the current program
                                            // and attribute 0 (shadow casters); 0 none

//
// assets_batch_gl.cpp (GL side: placed models at a level of detail, one stream per frame)
//
void obj_batch_init(unsigned program);      // the stream's buffers and pModelBatch (build_programs)
void obj_batch_begin(const float view[16], const float proj[16]); // the matrices the flush draws with
int  obj_batch_add(Model *m, unsigned fallback, int level, const float place[16]); // 1 taken (or
                                            // nothing to draw); 0: draw it with obj_draw_level
void obj_batch_flush(void);                 // what was collected, one draw call per texture
void obj_batch_cover(void);                 // this stream (to the next begin) leaves out the
                                            // triangles that light no sample of the frame
void cover_view_gl(CoverView *v, const float clip[16]); // the bound framebuffer's viewport and samples

extern unsigned pModelBatch;                // the stream's program (0: the stream is off on the shader path)

//
// assets_cast_gl.cpp (GL side: the shadow casters of a pass, one stream)
//
void obj_cast_begin(const float mvp[16], int mvpLoc); // the light's matrix and its uniform
int  obj_cast_add(Model *m, int level, const float place[16], int unseenOut); // 1 taken; 0: draw
                                            // it alone; unseenOut: what writes no texel stays out
void obj_cast_flush(void);                  // what was collected, with the current program

//
// assets_draw_gl.cpp -- the model program obj_draw uses (0 when it failed to link); render's
// build_programs links it and fills in its uniforms
//
extern unsigned pModel;
extern int mU_MVP, mU_MV, mU_Tex, mU_HasTex, mU_Color, mU_LightV, mU_FogCol, mU_FogDen;
