// platform_glproc.h -- the GL procedure lookup by name, for the plug-in, which fetches
// its own entry points beyond GL 1.1 (glXGetProcAddress on Linux in
// platform_glproc_glx_gl.cpp, wglGetProcAddress on Windows in platform_glproc_wgl_gl.cpp).
// Built into the plug-in only; a GL context must be current.
#pragma once

// The entry point called name in the current context; NULL when it has none.
void *sys_gl_proc(const char *name);
