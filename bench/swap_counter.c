/* swap_counter.c -- an LD_PRELOAD library that counts a GL program's buffer swaps from
 * outside it: glXSwapBuffers is wrapped where the program links it, and built with
 * SWAP_COUNTER_DLSYM also where it looks it up with dlsym (GLFW), which is then wrapped
 * for that one name (SDL's own lookups through dlsym do not survive the wrapper, so
 * the plain build serves SDL 1.2 programs, whose SDL_GL_SwapBuffers it wraps). Every
 * second of wall clock one line "fps N" goes to the file named by SWAP_COUNTER_OUT
 * (stderr without it). Used by scripts/live_fps.sh; never part of the game. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef void (*SwapFn)(void *dpy, unsigned long drawable);
static SwapFn realSwap;
static long swaps;
static double since;
static FILE *out;

static double now_s(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

static void *real_dlsym(void *h, const char *name)
{
    static void *(*next)(void *, const char *);
    if (!next) next = (void *(*)(void *, const char *))dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
    if (!next) next = (void *(*)(void *, const char *))dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
    return next(h, name);
}

// One more swap; a line each second.
static void counted(void)
{
    double t = now_s();
    if (!out) {
        const char *p = getenv("SWAP_COUNTER_OUT");
        out = p ? fopen(p, "a") : stderr;
        if (!out) out = stderr;
        since = t;
    }
    swaps++;
    if (t - since >= 1.0) {
        fprintf(out, "fps %.1f\n", swaps / (t - since));
        fflush(out);
        swaps = 0;
        since = t;
    }
}

void glXSwapBuffers(void *dpy, unsigned long drawable)
{
    if (!realSwap) {
        void *gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
        realSwap = (SwapFn)real_dlsym(gl, "glXSwapBuffers");
    }
    realSwap(dpy, drawable);
    counted();
}

// SDL 1.2 programs swap through SDL, which finds glXSwapBuffers itself.
void SDL_GL_SwapBuffers(void)
{
    static void (*next)(void);
    if (!next) next = (void (*)(void))real_dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    if (next) next();
    counted();
}

#ifdef SWAP_COUNTER_DLSYM
void *dlsym(void *h, const char *name)
{
    if (name && !strcmp(name, "glXSwapBuffers")) return (void *)glXSwapBuffers;
    return real_dlsym(h, name);
}
#endif
