// platform_glproc_wgl_gl.cpp -- the plug-in's GL procedure lookup on Windows, through
// wglGetProcAddress, which answers for the context current on the calling thread.
#include "platform/platform_glproc.h"
#include <windows.h>
#include <stdint.h>

void *sys_gl_proc(const char *name)
{
    PROC p = wglGetProcAddress(name);
    // some drivers answer a small number or -1 for a name they do not have
    intptr_t v = (intptr_t)p;
    if (v >= -1 && v <= 3) return NULL;
    return (void *)p;
}
