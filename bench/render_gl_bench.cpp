// Cost of a whole frame of the picture at 1280 x 720 with the profile the game picks
// for the renderer (on a software rasteriser one sample and the scene off-screen at the
// fluid profile's size through the light post pass; on hardware four samples in the
// window through the whole post pass): the menu orbit over campaign 1, the chase view
// low over the sea, and a busy battle over an airfield
// (every effect pool full, eight bomber streams, all clouds near) beside the same view
// with the pools empty, each beside the two floors of the same run (a frame of clear
// and swap, and a whole frame of clear, post pass and swap); then the lumora plug-in's post-processing at each quality level
// on top of the post-pass floor. Each benchmark iteration is one frame, timed to the end
// of the swap; the closing lines give the median per frame of interleaved blocks, and
// the post pass beside its arithmetic in one pass of 33 reads. The run repeats itself
// with LP_NUM_THREADS=2, as on the smallest machine. The aircraft are the generated
// pack's, drawn by size on screen; the airfield battle is also timed at full detail.
// Last, the busy battle's effects are split by drawer.
#include <benchmark/benchmark.h>
#include "render/render_gl.h"
#include "assets/assets_gl.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "../tests/gl_harness.h"
#include "bench_frames.h"
#include "app/app_state.h"
#include "ui/ui.h"
#include "render/render_height.h"
#include <dlfcn.h>
#include <initializer_list>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

static GLFWwindow *bwin;
enum { S_MENU, S_CHASE, S_CLEAR, S_POST, S_DIRECT, S_BUSY, S_CALM, S_LUMORA0, S_LUMORA1, S_LUMORA2,
       S_LUMORA3, S_FIELD, S_FIELD_FULL, S_SHADOW, S_SHADOW_FULL, NUM_SCENES };
static void (*lumoraApply)(float);      // the plug-in opened on its own, or NULL
static void (*lumoraQuality)(int);
static unsigned pDirect;                // the one-pass post, for comparison
static std::vector<double> samples[NUM_SCENES];     // ms per frame

static void swap_and_wait(void)
{
    glfwSwapBuffers(bwin);
    glFinish();
}

// One frame of a scene; returns its wall time in ms.
static double scene_frame(int scene)
{
    const float fdt = 1.0f / 60.0f;
    double t0 = bench_now_ms();
    switch (scene) {
    case S_MENU:
        gtime += fdt;
        menu_camera(fdt);
        draw_frame();
        draw_overlay();
        break;
    case S_CHASE:
        gtime += fdt;
        me.pos[2] -= me.speed * fdt;        // straight and level at 60 m, heading north
        if (me.pos[2] < -14000.0f) me.pos[2] = 14000.0f;
        update_camera(fdt);
        draw_frame();
        draw_overlay();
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
    case S_SHADOW:                          // the aircraft into the shadow map alone
    case S_SHADOW_FULL:
        aircraftLodForce = scene == S_SHADOW_FULL ? 0 : -1;
        shadow_pass();
        aircraftLodForce = -1;
        break;
    case S_FIELD_FULL:                      // the same frame with every aircraft at full detail
        aircraftLodForce = 0;
        /* fall through */
    case S_FIELD:
    case S_BUSY:
    case S_CALM:                            // back and forth over the airfield, 600 m each way
        gtime += fdt;
        me.pos[2] -= me.speed * fdt;
        if (me.pos[2] < afs[0].z - 300.0f) me.pos[2] = afs[0].z + 300.0f;
        update_camera(fdt);
        draw_frame();
        draw_overlay();
        aircraftLodForce = -1;
        break;
    case S_LUMORA0: case S_LUMORA1: case S_LUMORA2: case S_LUMORA3:
        glViewport(0, 0, W, H);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        post_pass();
        if (lumoraApply) {
            lumoraQuality(scene - S_LUMORA0);
            lumoraApply(0.016f);
        }
        break;
    }
    swap_and_wait();
    return bench_now_ms() - t0;
}

// Campaign 1 as the menu shows it; the chase scene then puts the player low over the
// sea north-west of the bunkers with the camera settled behind. The two scenes keep
// their own camera and player between blocks of frames.
struct SceneState { float camPos[3], camLook[3], menuAngle, gtime; Plane me; int gameState; int busy; };
static SceneState saved[NUM_SCENES];
static int haveWorld;

// The busy battle's pools, made once and put back whenever the scene runs: 40 AI
// aircraft airborne round airfield 0, explosions of the last few seconds until the
// particle pool is full, every fire zone burning, 400 bullets, all wreckage, bombs,
// rockets and air-burst bombs in the air, eight streams and the clouds within reach.
static Particle busyParts[MAX_PARTICLES];
static Bullet   busyBullets[MAX_BULLETS];
static Debris   busyDebris[MAX_DEBRIS];
static FireZone busyFires[MAX_FIRES];
static Bomb     busyBombs[MAX_BOMBS];
static Rocket   busyRkts[MAX_ROCKETS];
static AaBomb   busyAabs[MAX_AABOMBS];
static Raid     busyRaids[NUM_RAIDS], calmRaids[NUM_RAIDS];
static Cloud    busyClouds[NUM_CLOUDS], calmClouds[NUM_CLOUDS];
static Plane    calmWing[MAX_AI], calmEn[MAX_AI], busyWing[MAX_AI], busyEn[MAX_AI];

static float around(float c, float r) { return c + (frand() * 2.0f - 1.0f) * r; }

static void busy_make(void)
{
    memcpy(calmRaids, raids, sizeof raids);
    memcpy(calmClouds, clouds, sizeof clouds);
    memcpy(calmWing, wing, sizeof wing);
    memcpy(calmEn, en, sizeof en);
    const float cx = afs[0].x, cz = afs[0].z, gy = fmaxf(terrain_h(cx, cz), 0.0f);
    for (int i = 0; i < 20; i++) {
        Plane *p[2] = { &wing[MAX_AI - 1 - i], &en[MAX_AI - 1 - i] };
        for (int s = 0; s < 2; s++) {
            p[s]->alive = 1;
            p[s]->aiState = 3;
            p[s]->pos[0] = around(cx, 900);
            p[s]->pos[1] = gy + 150 + frand() * 500;
            p[s]->pos[2] = around(cz, 1200);
            p[s]->yaw = frand() * 6.28f;
        }
    }
    ordnance_clear();
    for (int k = 0; k < 400; k++) {         // explosions of the last seconds, aged
        float at[3] = { around(cx, 500), gy + 20 + frand() * 300, around(cz, 700) };
        boom(at, 0.6f + frand());
        update_parts(0.05f);
        int n = 0;
        for (int i = 0; i < MAX_PARTICLES; i++) n += parts[i].active;
        if (n == MAX_PARTICLES) break;
    }
    for (int i = 0; i < MAX_FIRES; i++) {
        FireZone *f = &fires[i];
        f->active = 1;
        f->life = 2 + frand() * 8;
        f->pos[0] = around(cx, 400);
        f->pos[2] = around(cz, 600);
        f->pos[1] = fmaxf(terrain_h(f->pos[0], f->pos[2]), 0.0f);
    }
    for (int i = 0; i < MAX_BULLETS; i++) {         // streams between the fighters
        Bullet *b = &bullets[i];
        const Plane *from = i % 2 ? &en[MAX_AI - 1 - i % 20] : &wing[MAX_AI - 1 - i % 20];
        float d[3];
        rnd_dir(d);
        b->active = 1;
        b->owner = i % 2 ? 1 + i % 20 : OWNER_OWN;
        for (int c = 0; c < 3; c++) {
            b->vel[c] = 700.0f * d[c];
            b->pos[c] = from->pos[c] + (i % 10) * 0.02f * b->vel[c];
        }
    }
    for (int i = 0; i < MAX_DEBRIS; i++) {
        Debris *d = &debris[i];
        d->active = 1;
        d->pos[0] = around(cx, 400); d->pos[1] = gy + 30 + frand() * 200; d->pos[2] = around(cz, 600);
        rnd_dir(d->axis);
        d->angle = frand() * 6.28f;
        d->size = 0.8f + frand() * 1.5f;
        d->part = i % 8;
    }
    for (int i = 0; i < MAX_BOMBS; i++) {
        Bomb *b = &bombs[i];
        b->active = 1;
        b->kind = i % 3 == 0;
        b->pos[0] = around(cx, 500); b->pos[1] = gy + 50 + frand() * 300; b->pos[2] = around(cz, 700);
        b->vel[0] = around(0, 60); b->vel[1] = -frand() * 80; b->vel[2] = around(0, 60);
    }
    for (int i = 0; i < MAX_ROCKETS; i++) {
        rkts[i].active = aabs[i].active = 1;
        rkts[i].pos[0] = aabs[i].pos[0] = around(cx, 300);
        rkts[i].pos[1] = aabs[i].pos[1] = gy + 100 + frand() * 200;
        rkts[i].pos[2] = aabs[i].pos[2] = around(cz, 500);
        rkts[i].vel[2] = -300;
        aabs[i].vel[1] = -40;
    }
    for (int i = 0; i < NUM_RAIDS; i++) {
        Raid *r = &raids[i];
        r->count = 36 + (i * 7) % 24;
        r->side = i % 2;
        r->dir[0] = 1; r->dir[1] = 0; r->dir[2] = 0;
        r->pos[0] = cx + (i - 3.5f) * 1500.0f;
        r->pos[1] = gy + 1500 + 150 * i;
        r->pos[2] = cz - 3000 - 500 * (i % 3);
    }
    init_clouds();                          // their sizes and opacities (the game's hook is not set here)
    for (int i = 0; i < NUM_CLOUDS; i++) {
        clouds[i].pos[0] = cx + (i % 4 - 1.5f) * 1800.0f;
        clouds[i].pos[1] = gy + 700 + 60 * i;
        clouds[i].pos[2] = cz - 800 - 1000.0f * (i / 4);
    }
    memcpy(busyParts, parts, sizeof parts);
    memcpy(busyBullets, bullets, sizeof bullets);
    memcpy(busyDebris, debris, sizeof debris);
    memcpy(busyFires, fires, sizeof fires);
    memcpy(busyBombs, bombs, sizeof bombs);
    memcpy(busyRkts, rkts, sizeof rkts);
    memcpy(busyAabs, aabs, sizeof aabs);
    memcpy(busyRaids, raids, sizeof raids);
    memcpy(busyClouds, clouds, sizeof clouds);
    memcpy(busyWing, wing, sizeof wing);
    memcpy(busyEn, en, sizeof en);
}

// the busy battle's pools in place (1), every pool empty and the world as set up (0),
// or the busy battle's aircraft alone with the pools empty (2)
static void busy_pools(int on)
{
    ordnance_clear();
    memcpy(raids, on == 1 ? busyRaids : calmRaids, sizeof raids);
    memcpy(clouds, on == 1 ? busyClouds : calmClouds, sizeof clouds);
    memcpy(wing, on ? busyWing : calmWing, sizeof wing);
    memcpy(en, on ? busyEn : calmEn, sizeof en);
    if (on != 1) return;
    memcpy(parts, busyParts, sizeof parts);
    memcpy(bullets, busyBullets, sizeof bullets);
    memcpy(debris, busyDebris, sizeof debris);
    memcpy(fires, busyFires, sizeof fires);
    memcpy(bombs, busyBombs, sizeof bombs);
    memcpy(rkts, busyRkts, sizeof rkts);
    memcpy(aabs, busyAabs, sizeof aabs);
}

static void save_scene(int s)
{
    SceneState *st = &saved[s];
    memcpy(st->camPos, camPos, sizeof camPos);
    memcpy(st->camLook, camLook, sizeof camLook);
    st->menuAngle = menuCamAngle;
    st->gtime = gtime;
    st->me = me;
    st->gameState = gameState;
    st->busy = s == S_BUSY;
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
    busy_pools(st->busy);
}

static void world_setup(void)
{
    world_clear();
    lvl_load();
    setup_campaign(1);
    pick_sets();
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
    // the busy battle and its calm twin: 150 m over airfield 0, heading north
    busy_make();
    me.pos[0] = afs[0].x + 40; me.pos[2] = afs[0].z + 300;
    me.pos[1] = fmaxf(terrain_h(me.pos[0], me.pos[2]), 0.0f) + 150;
    for (int k = 0; k < 60; k++) update_camera(0.05f);
    save_scene(S_BUSY);
    save_scene(S_CALM);
    saved[S_CALM].busy = 0;
    // the squadrons parked round the field and the 40 fighters over it, no effects
    for (int sc : { S_FIELD, S_FIELD_FULL, S_SHADOW, S_SHADOW_FULL }) {
        save_scene(sc);
        saved[sc].busy = 2;
    }
    busy_pools(0);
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

// The busy battle's effects one drawer (or particle pass) at a time, drawn again over
// each finished frame of the scene: what the call takes on this thread (arrays, vertex
// work, binning), then until the rasteriser threads are done with it.
enum { FX_RAIDS, FX_DEBRIS, FX_FIRES, FX_BOMBS, FX_MODELS, FX_MARKERS, FX_TRACERS, FX_SMOKE, FX_GLOW,
       FX_RINGS, FX_CLOUDS, NUM_FX };
static const struct { const char *name; void (*draw)(void); int kinds; } FX_SPLIT[] = {
    { "streams",      draw_raids,           0 },
    { "wreckage",     draw_debris,          0 },
    { "fires",        draw_fires,           0 },
    { "bombs",        draw_bombs,           0 },
    { "ordnance",     draw_ordnance_models, 0 },
    { "markers",      draw_plane_markers,   0 },
    { "tracers",      draw_bullets,         0 },
    { "smoke",        draw_parts,           1 << PK_SMOKE },
    { "flame+sparks", draw_parts,           1 << PK_FLAME | 1 << PK_SPARK | 1 << PK_SPRAY },
    { "rings",        draw_parts,           1 << PK_RING },
    { "clouds",       draw_clouds,          0 },
};
static_assert(sizeof FX_SPLIT / sizeof FX_SPLIT[0] == NUM_FX, "one row per drawer");

static void effects_split(int frames, const char *head)
{
    std::vector<double> app[NUM_FX], fill[NUM_FX];
    static Particle all[MAX_PARTICLES];
    scene_setup(S_BUSY);
    for (int f = 0; f < frames; f++) {
        scene_frame(S_BUSY);
        memcpy(all, parts, sizeof parts);
        for (int d = 0; d < NUM_FX; d++) {
            if (FX_SPLIT[d].kinds)
                for (int i = 0; i < MAX_PARTICLES; i++)
                    parts[i].active = all[i].active && (FX_SPLIT[d].kinds >> all[i].kind & 1);
            glViewport(0, 0, W, H);
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(projM);
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(viewM);
            frame_base_state();
            glFinish();
            double t0 = bench_now_ms();
            FX_SPLIT[d].draw();
            double t1 = bench_now_ms();
            glFinish();
            double t2 = bench_now_ms();
            memcpy(parts, all, sizeof parts);
            if (f < 2) continue;
            app[d].push_back(t1 - t0);
            fill[d].push_back(t2 - t1);
        }
    }
    save_scene(S_BUSY);
    printf("%s busy battle's effects drawn again, one at a time (this thread + until rasterised, ms):", head);
    double sa = 0, sf = 0;
    for (int d = 0; d < NUM_FX; d++) {
        double a = bench_median(app[d]), fl = bench_median(fill[d]);
        sa += a; sf += fl;
        printf("%s %s %.2f+%.2f", d ? "," : "", FX_SPLIT[d].name, a, fl);
    }
    printf("; in all %.2f+%.2f\n", sa, sf);
}

// every scene's own benchmark, in the order they run
static const struct { int scene; const char *name; } benches[] = {
    { S_MENU,        "BM_MenuOrbitFrame" },
    { S_CHASE,       "BM_ChaseLowOverSeaFrame" },
    { S_CLEAR,       "BM_ClearAndSwapFloor" },
    { S_POST,        "BM_PostPassFloor" },
    { S_DIRECT,      "BM_OnePassPostReference" },
    { S_BUSY,        "BM_BusyBattleOverAirfieldFrame" },
    { S_CALM,        "BM_SameViewPoolsEmptyFrame" },
    { S_FIELD,       "BM_AirfieldBattleFrame" },
    { S_FIELD_FULL,  "BM_AirfieldBattleFrameFullDetail" },
    { S_SHADOW,      "BM_AirfieldShadowCasters" },
    { S_SHADOW_FULL, "BM_AirfieldShadowCastersFullDetail" },
    { S_LUMORA0,     "BM_LumoraLevel0OnPostFloor" },
    { S_LUMORA1,     "BM_LumoraLevel1OnPostFloor" },
    { S_LUMORA2,     "BM_LumoraLevel2OnPostFloor" },
    { S_LUMORA3,     "BM_LumoraLevel3OnPostFloor" },
};
static_assert(sizeof benches / sizeof benches[0] == NUM_SCENES, "one benchmark per scene");

int main(int argc, char **argv)
{
    // the samples the game picks for this renderer (one on a software rasteriser, four on
    // hardware), or KORVA_SAMPLES
    bwin = gl_window(1280, 720, "render_gl_bench", 4);
    if (!bwin) { printf("[bench] no window: no frame figures\n"); return 1; }
    const char *wantSamples = getenv("KORVA_SAMPLES");
    const PictureProfile &prof = PROFILES[profile_pick(-1, renderer_is_software((const char *)glGetString(GL_RENDERER)))];
    int pick = wantSamples ? atoi(wantSamples) : prof.samples;
    gfxScenePct = prof.scenePct;            // the profile's scene size and post pass, as the game starts them
    gfxPostLite = prof.lite;
    if (pick != 4) {
        glfwDestroyWindow(bwin);
        bwin = gl_window(1280, 720, "render_gl_bench", pick);
        if (!bwin) { printf("[bench] no window: no frame figures\n"); return 1; }
    }
    glfwSwapInterval(0);                    // measure the work, not the display's rate
    glfwGetFramebufferSize(bwin, &W, &H);
    int samplesPerPixel = 0;
    glGetIntegerv(GL_SAMPLES, &samplesPerPixel);
    init_gl();
    pDirect = sh_link(DIRECT_VS, DIRECT_FS, "aP", NULL, NULL);
    build_cloud_tex();
    // the generated pack beside the build: the aircraft are drawn with their models
    wing_textures_init();
    snprintf(g_exeDir, sizeof g_exeDir, "%s/", KORVA_BIN_DIR);
    if (ensure_models() < 1) printf("[bench] no models beside the build: aircraft drawn as nothing\n");
    // the plug-in on its own handle: the game's frames keep their built-in shadow map
    void *lum = dlopen(KORVA_BIN_DIR "/lumora.so", RTLD_NOW | RTLD_LOCAL);
    int (*lumInit)(void) = lum ? (int (*)(void))dlsym(lum, "gfx_init") : NULL;
    if (lumInit && lumInit()) {
        lumoraApply = (void (*)(float))dlsym(lum, "gfx_apply");
        lumoraQuality = (void (*)(int))dlsym(lum, "gfx_set_quality");
    } else {
        printf("[bench] no lumora.so beside the build: no plug-in figures\n");
    }

    for (const auto &b : benches)
        benchmark::RegisterBenchmark(b.name, BM_Frame)->Arg(b.scene)->UseManualTime()
            ->Unit(benchmark::kMillisecond)->MinTime(0.5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    interleaved(8, 12);

    const char *lp = getenv("LP_NUM_THREADS");
    char head[160];                         // what every closing line starts with
    snprintf(head, sizeof head, "[bench] %dx%d, %d sample(s), scene %d%%%s, LP_NUM_THREADS=%s:", W, H,
             samplesPerPixel > 1 ? samplesPerPixel : 1, gfxScenePct > 0 ? gfxScenePct : 100,
             gfxPostLite ? " off-screen, light post pass" : "", lp ? lp : "default");
    double floorClear = bench_median(samples[S_CLEAR]), floorPost = bench_median(samples[S_POST]);
    auto med = [](int s) { return bench_median(samples[s]); };
    char floors[320];
    auto floors_of = [&](std::initializer_list<double> fig) {
        return bench_floors(floors, sizeof floors, fig.begin(), (int)fig.size(), floorClear, floorPost);
    };
    printf("%s menu orbit over campaign 1 %.2f ms/frame %s\n", head, med(S_MENU), floors_of({ med(S_MENU) }));
    printf("%s chase view low over the sea %.2f ms/frame %s\n", head, med(S_CHASE), floors_of({ med(S_CHASE) }));
    printf("%s a whole frame of clear, post pass and swap %.2f ms against %.2f ms with the same arithmetic in "
           "one 33-read pass; over clear+swap (%.2f ms) the post pass alone takes %.2f ms, the one pass %.2f ms\n",
           head, floorPost, med(S_DIRECT), floorClear, floorPost - floorClear, med(S_DIRECT) - floorClear);
    printf("%s busy battle over airfield 0 %.2f ms/frame, the same view with the pools empty %.2f ms %s\n", head,
           med(S_BUSY), med(S_CALM), floors_of({ med(S_BUSY), med(S_CALM) }));
    printf("%s campaign 1 over airfield 0 with its squadrons parked and 40 fighters airborne: %.2f ms/frame (every "
           "aircraft at full detail %.2f ms); their shadow casters %.2f ms (full detail %.2f ms) %s\n", head,
           med(S_FIELD), med(S_FIELD_FULL), med(S_SHADOW), med(S_SHADOW_FULL),
           floors_of({ med(S_FIELD), med(S_FIELD_FULL), med(S_SHADOW), med(S_SHADOW_FULL) }));
    if (lumoraApply)
        printf("%s lumora on the post-pass floor: level 0 %.2f ms, 1 %.2f ms, 2 %.2f ms, 3 %.2f ms %s\n", head,
               med(S_LUMORA0), med(S_LUMORA1), med(S_LUMORA2), med(S_LUMORA3),
               floors_of({ med(S_LUMORA0), med(S_LUMORA1), med(S_LUMORA2), med(S_LUMORA3) }));
    effects_split(12, head);
    fflush(stdout);
    glfwTerminate();
    return bench_again_on_two_threads(argv, lp);
}
