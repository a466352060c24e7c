// Cost of a whole frame of the picture at 1280 x 720 with 4 samples: the menu orbit
// over campaign 1 and the chase view low over the sea, each beside the floor of the
// same run (clear and swap alone, the post pass alone). Each benchmark iteration is one
// frame, timed to the end of the swap; the closing lines give the median per frame of
// interleaved blocks, and the post pass beside its arithmetic in one pass of 33 reads.
// The run repeats itself with LP_NUM_THREADS=2, as on the smallest machine.
#include <benchmark/benchmark.h>
#include "render/render_gl.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "../tests/gl_harness.h"
#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

static GLFWwindow *bwin;
enum { S_MENU, S_CHASE, S_CLEAR, S_POST, S_DIRECT, NUM_SCENES };
static unsigned pDirect;                // the one-pass post, for comparison
static std::vector<double> samples[NUM_SCENES];     // ms per frame

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

static void swap_and_wait(void)
{
    glfwSwapBuffers(bwin);
    glFinish();
}

// One frame of a scene; returns its wall time in ms.
static double scene_frame(int scene)
{
    const float fdt = 1.0f / 60.0f;
    double t0 = now_ms();
    switch (scene) {
    case S_MENU:
        gtime += fdt;
        menu_camera(fdt);
        draw_frame();
        break;
    case S_CHASE:
        gtime += fdt;
        me.pos[2] -= me.speed * fdt;        // straight and level at 60 m, heading north
        if (me.pos[2] < -14000.0f) me.pos[2] = 14000.0f;
        update_camera(fdt);
        draw_frame();
        break;
    case S_CLEAR:
        glViewport(0, 0, W, H);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case S_POST:
        glViewport(0, 0, W, H);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        post_pass();
        break;
    case S_DIRECT:                          // the same blit, then all 33 reads in one pass
        glViewport(0, 0, W, H);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl_direct_post(pDirect);
        break;
    }
    swap_and_wait();
    return now_ms() - t0;
}

// Campaign 1 as the menu shows it; the chase scene then puts the player low over the
// sea north-west of the bunkers with the camera settled behind. The two scenes keep
// their own camera and player between blocks of frames.
struct SceneState { float camPos[3], camLook[3], menuAngle, gtime; Plane me; int gameState; };
static SceneState saved[NUM_SCENES];
static int haveWorld;

static void save_scene(int s)
{
    SceneState *st = &saved[s];
    memcpy(st->camPos, camPos, sizeof camPos);
    memcpy(st->camLook, camLook, sizeof camLook);
    st->menuAngle = menuCamAngle;
    st->gtime = gtime;
    st->me = me;
    st->gameState = gameState;
}

static void load_scene(int s)
{
    const SceneState *st = &saved[s];
    memcpy(camPos, st->camPos, sizeof camPos);
    memcpy(camLook, st->camLook, sizeof camLook);
    menuCamAngle = st->menuAngle;
    gtime = st->gtime;
    me = st->me;
    gameState = st->gameState;
}

static void world_setup(void)
{
    world_clear();
    lvl_load();
    setup_campaign(1);
    app_init_world();
    apply_biome(0);
    terrain_cache_invalidate();
    gtime = 1.0f;
    for (int s = 0; s < NUM_SCENES; s++) save_scene(s);
    gameState = 1;
    viewMode = 0;
    me.alive = 1;
    me.pos[0] = 6000; me.pos[1] = 60; me.pos[2] = 9000;
    me.yaw = me.pitch = me.roll = 0;
    me.speed = 120;
    for (int k = 0; k < 60; k++) update_camera(0.05f);   // settle behind the aircraft
    save_scene(S_CHASE);
    haveWorld = 1;
}

static void scene_setup(int scene)
{
    if (!haveWorld) world_setup();
    load_scene(scene);
}

static void BM_Frame(benchmark::State &state)
{
    int scene = (int)state.range(0);
    scene_setup(scene);
    for (int k = 0; k < 5; k++) scene_frame(scene);           // warm the caches and buffers
    for (auto _ : state) state.SetIterationTime(scene_frame(scene) * 1e-3);
    save_scene(scene);
}

// The figures of the closing lines: blocks of frames of every scene in turn, so that
// the other work on the machine weighs on the full frames and their floors alike. The
// first frames of a block (terrain rebuild, cache warm-up) are not counted.
static void interleaved(int rounds, int perBlock)
{
    for (int r = 0; r < rounds; r++)
        for (int s = 0; s < NUM_SCENES; s++) {
            scene_setup(s);
            for (int k = 0; k < perBlock; k++) {
                double ms = scene_frame(s);
                if (k >= 3) samples[s].push_back(ms);
            }
            save_scene(s);
        }
}
BENCHMARK(BM_Frame)->Name("BM_MenuOrbitFrame")->Arg(S_MENU)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Frame)->Name("BM_ChaseLowOverSeaFrame")->Arg(S_CHASE)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Frame)->Name("BM_ClearAndSwapFloor")->Arg(S_CLEAR)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Frame)->Name("BM_PostPassFloor")->Arg(S_POST)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Frame)->Name("BM_OnePassPostReference")->Arg(S_DIRECT)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

static double median(std::vector<double> v)
{
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int main(int argc, char **argv)
{
    bwin = gl_window(1280, 720, "render_gl_bench", 4);
    if (!bwin) { printf("[bench] no window: no frame figures\n"); return 1; }
    glfwSwapInterval(0);                    // measure the work, not the display's rate
    glfwGetFramebufferSize(bwin, &W, &H);
    int samplesPerPixel = 0;
    glGetIntegerv(GL_SAMPLES, &samplesPerPixel);
    init_gl();
    pDirect = sh_link(DIRECT_VS, DIRECT_FS, "aP", NULL, NULL);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    interleaved(8, 12);

    const char *lp = getenv("LP_NUM_THREADS");
    char threads[32];
    snprintf(threads, sizeof threads, "%s", lp ? lp : "default");
    double floorClear = median(samples[S_CLEAR]), floorPost = median(samples[S_POST]);
    printf("[bench] %dx%d, %d samples, LP_NUM_THREADS=%s: menu orbit over campaign 1 %.2f ms/frame "
           "(floor: clear+swap %.2f ms, post pass %.2f ms)\n", W, H, samplesPerPixel, threads,
           median(samples[S_MENU]), floorClear, floorPost);
    printf("[bench] %dx%d, %d samples, LP_NUM_THREADS=%s: chase view low over the sea %.2f ms/frame "
           "(floor: clear+swap %.2f ms, post pass %.2f ms)\n", W, H, samplesPerPixel, threads,
           median(samples[S_CHASE]), floorClear, floorPost);
    printf("[bench] %dx%d, %d samples, LP_NUM_THREADS=%s: post pass %.2f ms against %.2f ms for the "
           "same arithmetic in one 33-read pass (clear+swap %.2f ms)\n", W, H, samplesPerPixel, threads,
           floorPost, median(samples[S_DIRECT]), floorClear);
    fflush(stdout);
    glfwTerminate();

    // once more on two rasteriser threads, in a fresh process (llvmpipe reads it at start)
    if (!lp) {
        pid_t pid = fork();
        if (pid == 0) {
            setenv("LP_NUM_THREADS", "2", 1);
            execv("/proc/self/exe", argv);
            _exit(127);
        }
        int st = 0;
        if (pid > 0) waitpid(pid, &st, 0);
        return pid > 0 && WIFEXITED(st) ? WEXITSTATUS(st) : 1;
    }
    return 0;
}
