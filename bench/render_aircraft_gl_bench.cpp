// Aircraft drawing cost with the generated model pack: a full sky of 177 aircraft
// (both AI arrays and the player) through draw_plane_world, on the model program
// and on the fixed-function path, and the shadow casters of the same aircraft.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include "assets/assets_gl.h"
#include "render/render_gl.h"
#include "flight/flight.h"
#include "platform/platform.h"
#include "app/app.h"
#include "../tests/gl_harness.h"

static const int FLEET = 2 * MAX_AI + 1;
static Plane fleet[FLEET];
static int ready = -1;

// window, pipeline and the pack found beside the build folder; 0 without models
static int setup(void)
{
    if (ready >= 0) return ready;
    ready = 0;
    if (!gl_window(1280, 720, "render_aircraft_gl_bench")) return 0;
    W = 1280;
    H = 720;
    init_gl();
    wing_textures_init();
    char exe[512];
    if (!sys_exe_path(exe, sizeof exe)) return 0;
    std::string dir(exe);
    dir = dir.substr(0, dir.rfind('/'));            // build/bench
    dir = dir.substr(0, dir.rfind('/') + 1);        // build/
    snprintf(g_exeDir, sizeof g_exeDir, "%s", dir.c_str());
    if (ensure_models() < 1) return 0;
    for (int i = 0; i < FLEET; i++) {
        Plane *p = &fleet[i];
        memset(p, 0, sizeof *p);
        p->spec = i % NUM_SPECS;
        p->alive = 1;
        p->pos[0] = (float)(i % 15 - 7) * 40.0f;
        p->pos[1] = 300.0f + (float)(i / 15 % 4) * 25.0f;
        p->pos[2] = -300.0f - (float)(i / 60) * 120.0f - (float)(i % 7) * 15.0f;
        p->yaw = 0.3f * (float)i;
        p->gearAnim = (i & 1) ? 1.0f : 0.0f;
        p->propAngle = 0.7f * (float)i;
    }
    ready = 1;
    return 1;
}

static void view_setup(void)
{
    float eye[3] = { 0, 320, 0 }, at[3] = { 0, 310, -400 }, view[16];
    camPos[0] = eye[0]; camPos[1] = eye[1]; camPos[2] = eye[2];
    m_lookAt(view, eye, at);
    glViewport(0, 0, W, H);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.5 * 1280 / 720, 0.5 * 1280 / 720, -0.5, 0.5, 0.5, 60000);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view);
}

static void BM_DrawFleet(benchmark::State &st)
{
    if (!setup()) { st.SkipWithError("no window or no models beside the build"); return; }
    unsigned keep = pModel;
    if (st.range(0) == 0) pModel = 0;
    for (auto _ : st) {
        view_setup();
        for (int i = 0; i < FLEET; i++) draw_plane_world(&fleet[i], i >= MAX_AI);
        glFinish();
    }
    pModel = keep;
    st.SetLabel(st.range(0) ? "model program" : "fixed function");
    st.counters["aircraft"] = FLEET;
}
BENCHMARK(BM_DrawFleet)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

static void BM_ShadowCasters(benchmark::State &st)
{
    if (!setup()) { st.SkipWithError("no window or no models beside the build"); return; }
    for (auto _ : st) {
        glViewport(0, 0, W, H);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(pDepth);
        for (int i = 0; i < FLEET; i++) draw_plane_caster(&fleet[i], i >= MAX_AI);
        glUseProgram(0);
        glFinish();
    }
    st.counters["aircraft"] = FLEET;
}
BENCHMARK(BM_ShadowCasters)->Unit(benchmark::kMillisecond);
