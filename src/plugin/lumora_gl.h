// lumora_gl.h -- what the plug-in's two halves share: the GL entry points it looks up
// itself, its readiness, and the shadow service's creation. Nothing here is exported:
// the library's only visible names are the gfx_ functions.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

// the exports, visible outside the library (everything else is built hidden)
#define LUMORA_EXPORTS
#pragma GCC visibility push(default)
#include "plugin/lumora.h"
#pragma GCC visibility pop

//
// lumora_post.cpp (the post-processing chain and the entry-point lookup)
//
extern int quality;                                 // 0..3 from the game; 2 until set
extern int ready;                                   // 1 once gfx_init succeeded, 0 after gfx_shutdown
extern PFNGLBLITFRAMEBUFFERPROC      xBlit;         // the GL 2.0 / 3.0 entry points, each
extern PFNGLBINDFRAMEBUFFERPROC      xBindFB;       // looked up by name in gfx_init
extern PFNGLGENFRAMEBUFFERSPROC      xGenFB;
extern PFNGLFRAMEBUFFERTEXTURE2DPROC xFBTex;
extern PFNGLCREATESHADERPROC         xCSH;
extern PFNGLSHADERSOURCEPROC         xSSH;
extern PFNGLCOMPILESHADERPROC        xCOMP;
extern PFNGLGETSHADERIVPROC          xGSIV;
extern PFNGLCREATEPROGRAMPROC        xCPR;
extern PFNGLATTACHSHADERPROC         xATT;
extern PFNGLLINKPROGRAMPROC          xLINK;
extern PFNGLUSEPROGRAMPROC           xUSE;
extern PFNGLGETUNIFORMLOCATIONPROC   xULOC;
extern PFNGLUNIFORM1IPROC            xU1I;
extern PFNGLUNIFORM1FPROC            xU1F;
extern PFNGLUNIFORM2FVPROC           xU2FV;
extern PFNGLACTIVETEXTUREPROC        xACT;
extern PFNGLGETPROGRAMIVPROC         xGPIV;         // the link status

//
// lumora_shadow.cpp (the sun's shadow map, lent to the game)
//
int shadow_create(int size);                        // the depth target once; 1 when it exists
