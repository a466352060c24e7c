// Cost of text: the start-up pre-fill of both atlases (faces opened, every listed
// character rasterised and uploaded), and the flight HUD per frame over campaign 1 in
// the chase and the cockpit view, each finished with glFinish so the driver's work
// is counted too.
#include <benchmark/benchmark.h>
#include <string.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "render/render.h"
#include "ui/ui.h"
#include "../tests/gl_harness.h"
#include "app/app_state.h"

static GLFWwindow *benchWin;

static bool gl_up(void)
{
    if (benchWin) return true;
    benchWin = gl_window(1280, 720, "ui_hud_gl_bench", 0, 0);
    if (!benchWin) return false;
    glfwGetFramebufferSize(benchWin, &W, &H);
    glViewport(0, 0, W, H);
    return true;
}

static void BM_FontInitAndPrefill(benchmark::State &st)
{
    if (!gl_up()) { st.SkipWithError("no GL context"); return; }
    int before = glyphsRasterised;
    for (auto _ : st) {
        font_init();
        font_preload();
        glFinish();
    }
    st.counters["glyphs"] = (double)(glyphsRasterised - before) / (double)st.iterations();
}
BENCHMARK(BM_FontInitAndPrefill)->Unit(benchmark::kMillisecond);

// The player in the air over campaign 1 with a full message log; view 0 or 1.
static void BM_FlightHud(benchmark::State &st)
{
    if (!gl_up()) { st.SkipWithError("no GL context"); return; }
    font_init();
    font_preload();
    memset(&g_app, 0, sizeof g_app);
    lvl_load();
    lvl_sort();
    start_campaign(0);
    me.pos[1] = 600;
    meOnGround = 0;
    me.speed = 111;
    mouseLocked = 1;
    setFpsHud = 1;
    viewMode = (int)st.range(0);
    for (int i = 0; i < 6; i++) say("击落 Bf-109-G! +100 · 第 %d 架", i + 1);
    gameState = GS_PLAYING;
    for (auto _ : st) {
        glClear(GL_COLOR_BUFFER_BIT);
        draw_hud();
        glFinish();
    }
}
BENCHMARK(BM_FlightHud)->Arg(0)->Arg(1)->ArgName("cockpit")->Unit(benchmark::kMicrosecond);

// The clear and the finish alone: what the HUD lines above add is their difference.
static void BM_ClearAndFinishOnly(benchmark::State &st)
{
    if (!gl_up()) { st.SkipWithError("no GL context"); return; }
    for (auto _ : st) {
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
    }
}
BENCHMARK(BM_ClearAndFinishOnly)->Unit(benchmark::kMicrosecond);
