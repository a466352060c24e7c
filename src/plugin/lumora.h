// lumora.h -- the interface of the lumora post-processing plug-in, version 1: ten plain
// C functions exported under these names. The plug-in defines them; the game's loader
// and the tests' stand-in plug-ins use the function types to bind them by name. Plain
// C, no GL declarations. The plug-in (and a stand-in) defines LUMORA_EXPORTS before
// including it to see the prototypes; the game sees only the function types, because
// its own gfx_set_quality forwards F11 to the plug-in's.
#pragma once

#define LUMORA_ABI_VERSION 1                // what gfx_version returns

#ifdef LUMORA_EXPORTS
#ifdef __cplusplus
extern "C" {
#endif

int       gfx_version(void);                // LUMORA_ABI_VERSION
void      gfx_set_quality(int level);       // 0..3, before gfx_init and on every change
int       gfx_init(void);                   // 1 ready, 0 failed
void      gfx_apply(float dt);              // once per frame after the 2D overlay
void      gfx_shutdown(void);               // clears ready only; the game never calls it
int       gfx_shadow_init(int size);        // the shadow target; gfx_init makes it itself
void      gfx_shadow_begin(float pos[3], float dir[3], float halfSize, float out[16]);
void      gfx_shadow_end(void);             // after the shadow casters
unsigned  gfx_shadow_tex(void);             // the shadow map's GL texture name, 0 none
float    *gfx_shadow_mvp(void);             // the light's 16 floats; the game never calls it

#ifdef __cplusplus
}
#endif
#endif

// the exports as the game binds them
typedef int      (*GfxVersionFn)(void);
typedef void     (*GfxQualityFn)(int level);
typedef int      (*GfxInitFn)(void);
typedef void     (*GfxApplyFn)(float dt);
typedef void     (*GfxShutdownFn)(void);
typedef int      (*GfxShadowInitFn)(int size);
typedef void     (*GfxShadowBeginFn)(float pos[3], float dir[3], float halfSize, float out[16]);
typedef void     (*GfxShadowEndFn)(void);
typedef unsigned (*GfxShadowTexFn)(void);
typedef float   *(*GfxShadowMvpFn)(void);
