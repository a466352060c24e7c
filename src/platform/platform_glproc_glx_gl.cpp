// platform_glproc_glx_gl.cpp -- the plug-in's GL procedure lookup on Linux, through GLX.
#include "platform/platform_glproc.h"
#include <GL/glx.h>

void *sys_gl_proc(const char *name)
{
    return (void *)glXGetProcAddress((const GLubyte *)name);
}
