// Aircraft drawing cost with the generated model pack: a full sky of 177 aircraft
// (both AI arrays and the player, 300 to 1200 m ahead) drawn as the frame draws them,
// on the model program and on the fixed-function path, and the shadow pass over the
// same aircraft, each beside the floor of the same run: clearing and swapping a
// 1280 x 720 window with 4 samples, as the game's. Each iteration is one frame timed
// to the end of its swap; the closing line gives the median per frame of interleaved
// blocks, so that other work on the machine weighs on the floor and the fleet alike.
// The run repeats itself with LP_NUM_THREADS=2, as on the smallest machine.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "assets/assets_gl.h"
#include "render/render_gl.h"
#include "flight/flight.h"
#include "platform/platform.h"
#include "app/app.h"
#include "../tests/gl_harness.h"
#include "bench_frames.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"

static GLFWwindow *bwin;
static int ready = -1;

// the aircraft of the fleet: the enemies, then the wingmen, then the player
static Plane *fleet_at(int i)
{
    if (i < MAX_AI) return &en[i];
    if (i < 2 * MAX_AI) return &wing[i - MAX_AI];
    return &me;
}

// window, pipeline and the pack found beside the build folder; 0 without models
static int setup(void)
{
    if (ready >= 0) return ready;
    ready = 0;
    bwin = gl_window(1280, 720, "render_aircraft_gl_bench", 4);
    if (!bwin) return 0;
    glfwSwapInterval(0);                    // measure the work, not the display's rate
    glfwGetFramebufferSize(bwin, &W, &H);
    init_gl();
    wing_textures_init();
    snprintf(g_exeDir, sizeof g_exeDir, "%s/", KORVA_BIN_DIR);
    if (ensure_models() < 1) return 0;
    gameState = GS_MENU;                    // the player is drawn too
    for (int i = 0; i < 2 * MAX_AI + 1; i++) {
        Plane *p = fleet_at(i);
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

static void swap_and_wait(void)
{
    glfwSwapBuffers(bwin);
    glFinish();
}

static void BM_ClearAndSwapFloor(benchmark::State &st)
{
    if (!setup()) { st.SkipWithError("no window or no models beside the build"); return; }
    for (auto _ : st) {
        view_setup();
        swap_and_wait();
    }
}
BENCHMARK(BM_ClearAndSwapFloor)->Unit(benchmark::kMillisecond);

static void BM_DrawFleet(benchmark::State &st)
{
    if (!setup()) { st.SkipWithError("no window or no models beside the build"); return; }
    unsigned keep = pModel;
    if (st.range(0) == 0) pModel = 0;
    for (auto _ : st) {
        view_setup();
        draw_aircraft_all();
        swap_and_wait();
    }
    // the triangles one frame submits (before any culling)
    GLuint q, tris = 0;
    glGenQueries(1, &q);
    view_setup();
    glBeginQuery(GL_PRIMITIVES_GENERATED, q);
    draw_aircraft_all();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glGetQueryObjectuiv(q, GL_QUERY_RESULT, &tris);
    glDeleteQueries(1, &q);
    pModel = keep;
    st.SetLabel(st.range(0) ? "model program" : "fixed function");
    st.counters["aircraft"] = 2 * MAX_AI + 1;
    st.counters["triangles"] = tris;
}
BENCHMARK(BM_DrawFleet)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// the shadow pass of the frame round the player, at the levels the fleet was drawn at
static void BM_ShadowCasters(benchmark::State &st)
{
    if (!setup()) { st.SkipWithError("no window or no models beside the build"); return; }
    for (auto _ : st) {
        view_setup();
        shadow_pass();
        swap_and_wait();
    }
    st.counters["aircraft"] = 2 * MAX_AI + 1;
}
BENCHMARK(BM_ShadowCasters)->Unit(benchmark::kMillisecond);

enum { C_FLOOR, C_PROGRAM, C_FIXED, C_SHADOW, NUM_CASES };

// one frame of a case, ms to the end of its swap
static double case_frame(int c)
{
    unsigned keep = pModel;
    if (c == C_FIXED) pModel = 0;
    double t0 = bench_now_ms();
    view_setup();
    if (c == C_PROGRAM || c == C_FIXED) draw_aircraft_all();
    if (c == C_SHADOW) shadow_pass();
    swap_and_wait();
    pModel = keep;
    return bench_now_ms() - t0;
}

// blocks of frames of every case in turn; the first frames of a block are not counted
static void interleaved(const char *threads)
{
    std::vector<double> ms[NUM_CASES];
    for (int r = 0; r < 10; r++)
        for (int c = 0; c < NUM_CASES; c++)
            for (int k = 0; k < 15; k++) {
                double t = case_frame(c);
                if (k >= 3) ms[c].push_back(t);
            }
    double fig[3] = { bench_median(ms[C_PROGRAM]), bench_median(ms[C_FIXED]), bench_median(ms[C_SHADOW]) };
    char floors[256];
    printf("[bench] LP_NUM_THREADS=%s: 177 aircraft %.2f ms/frame on the model program, %.2f ms fixed function, "
           "their shadow pass %.2f ms %s\n", threads, fig[0], fig[1], fig[2],
           bench_floors(floors, sizeof floors, fig, 3, bench_median(ms[C_FLOOR])));
}

int main(int argc, char **argv)
{
    const char *lp = getenv("LP_NUM_THREADS");
    printf("[bench] LP_NUM_THREADS=%s\n", lp ? lp : "default");
    fflush(stdout);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (setup()) interleaved(lp ? lp : "default");
    if (bwin) glfwTerminate();
    return bench_again_on_two_threads(argv, lp);
}
