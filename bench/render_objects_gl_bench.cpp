// Cost of the battlefield objects per frame in immediate mode: the scenery round a
// camera in the fields, and the ten airfields and two bunkers of campaign 1, each
// finished with glFinish so the driver's work is counted too.
#include <benchmark/benchmark.h>
#include <string.h>
#include "campaign/campaign.h"
#include "render/render_gl.h"
#include "../tests/gl_harness.h"
#include "render/render_height.h"

static GLFWwindow *benchWin;

static bool gl_up(void)
{
    if (benchWin) return true;
    benchWin = gl_window(640, 360, "render_objects_gl_bench", 0, 0);
    if (!benchWin) return false;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.5, 0.5, -0.28, 0.28, 0.5, 60000);
    glMatrixMode(GL_MODELVIEW);
    return true;
}

static void look_from(float x, float y, float z)
{
    camPos[0] = x; camPos[1] = y; camPos[2] = z;
    float rt[3] = { 1, 0, 0 }, up[3] = { 0, 1, 0 };
    memcpy(camRt, rt, sizeof rt);
    memcpy(camUp, up, sizeof up);
    glLoadIdentity();
    glRotatef(20, 1, 0, 0);
    glTranslatef(-x, -y, -z);
}

static void BM_DrawScenery(benchmark::State &st)
{
    if (!gl_up()) { st.SkipWithError("no GL context"); return; }
    world_clear();
    setup_campaign(6);
    biome = 5;
    look_from(-3000, terrain_h(-3000, -2500) + 25, -2500);
    for (auto _ : st) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_scenery();
        glFinish();
    }
}
BENCHMARK(BM_DrawScenery)->Unit(benchmark::kMicrosecond);

static void BM_DrawAirfieldsAndBunkers(benchmark::State &st)
{
    if (!gl_up()) { st.SkipWithError("no GL context"); return; }
    world_clear();
    setup_campaign(1);
    biome = 0;
    look_from(1500, 400, 8000);
    for (auto _ : st) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_airfields();
        draw_hqs();
        glFinish();
    }
}
BENCHMARK(BM_DrawAirfieldsAndBunkers)->Unit(benchmark::kMicrosecond);
