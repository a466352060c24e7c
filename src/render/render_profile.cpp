// render_profile.cpp -- the picture's two profiles: "fluid" draws the scene with one
// sample, off-screen at three quarters of the window's width and height, through the
// light post pass (one read of the scene, a quarter-size bloom and the grading), and
// starts the plug-in at level 0 (on a software rasteriser every full-window pass costs
// a few clears and swaps, and the scene's fragments most of the rest); "fine" draws it
// with four samples into the window, through the whole post pass, and starts the
// plug-in at level 2. A software rasteriser (told by the GL renderer string) gets the
// fluid one unless the player picked one on the settings page ("render.cfg"); a level
// picked with F11 ("gfx.cfg") still wins over the profile's level.
#include "render/render.h"
#include "app/app_state.h"
#include <string.h>

const PictureProfile PROFILES[NUM_PROFILES] = {
//   name    samples  plug-in level  scene %  light post
    { "流畅", 0,       0,             75,      1 },  // window samples 0: one sample a pixel, early depth test
    { "精细", 4,       2,             0,       0 },  // scene 0: into the window itself
};
static_assert(sizeof PROFILES / sizeof PROFILES[0] == NUM_PROFILES, "one row per profile");

int gfxProfile = PROFILE_FINE;
int gfxProfileRun = PROFILE_FINE;
int gfxProfileAuto = 1;
int gfxSoftware;
int gfxScenePct;
int gfxPostLite;
int gfxSceneInWindow;

// The scene's size and post pass of the profile picked now (they follow at once; the
// samples wait for the next start).
static void profile_picture(void)
{
    gfxScenePct = PROFILES[gfxProfile].scenePct;
    gfxPostLite = PROFILES[gfxProfile].lite;
}

// Names the software rasterisers of Mesa, Google and Windows give as their renderer.
int renderer_is_software(const char *renderer)
{
    static const char *const SOFT[] = { "llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader",
                                        "GDI Generic", "Microsoft Basic Render" };
    if (!renderer) return 0;
    for (const char *s : SOFT)
        if (strstr(renderer, s)) return 1;
    return 0;
}

// The profile to draw with: the player's pick (PROFILE_FLUID or PROFILE_FINE), else
// by the renderer.
int profile_pick(int picked, int software)
{
    if (picked == PROFILE_FLUID || picked == PROFILE_FINE) return picked;
    return software ? PROFILE_FLUID : PROFILE_FINE;
}

// The profile from "render.cfg" (the player's pick) or, without one, from the renderer.
void profile_start(const char *renderer)
{
    int picked = -1;
    gfxSoftware = renderer_is_software(renderer);
    if (!read_int_file("render.cfg", &picked)) picked = -1;
    gfxProfile = gfxProfileRun = profile_pick(picked, gfxSoftware);
    gfxProfileAuto = picked != PROFILE_FLUID && picked != PROFILE_FINE;
    gfxQuality = PROFILES[gfxProfile].level;
    profile_picture();
}

// The settings page's click: the other profile, kept in "render.cfg"; its plug-in level
// and the scene's size follow now (the level kept as F11 keeps it), the samples at the
// next start.
void profile_toggle(void)
{
    gfxProfile = gfxProfile == PROFILE_FLUID ? PROFILE_FINE : PROFILE_FLUID;
    gfxProfileAuto = 0;
    write_int_file("render.cfg", gfxProfile);
    profile_picture();
    gfxQuality = PROFILES[gfxProfile].level;
    if (g_app.quality_changed) g_app.quality_changed(gfxQuality);
    write_int_file("gfx.cfg", gfxQuality);
}
