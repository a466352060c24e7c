// app_main_gl.cpp -- program entry: start-up in its fixed order, the models folder
// search, the GLFW callbacks and the frame loop with its timing. Shutdown happens
// only through the window's close request.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include "app/app_gl.h"
#include "campaign/campaign.h"
#include "render/render_gl.h"
#include "render/render.h"

#include "assets/assets_gl.h"
#include "ui/ui.h"
#include "net/net.h"
#include "audio/audio.h"
#include "platform/platform.h"
#include "app/app_state.h"
#include <stdio.h>
#include <string.h>

// The window's size when it is not full screen.
enum { WINDOW_W = 1280, WINDOW_H = 720 };

// The monitor holding the middle of the window, else the primary one.
static GLFWmonitor *window_monitor(GLFWwindow *w)
{
    int wx, wy, ww, wh, n;
    glfwGetWindowPos(w, &wx, &wy);
    glfwGetWindowSize(w, &ww, &wh);
    GLFWmonitor **mons = glfwGetMonitors(&n);
    for (int i = 0; i < n; i++) {
        int mx, my;
        const GLFWvidmode *m = glfwGetVideoMode(mons[i]);
        glfwGetMonitorPos(mons[i], &mx, &my);
        int cx = wx + ww / 2, cy = wy + wh / 2;
        if (m && cx >= mx && cx < mx + m->width && cy >= my && cy < my + m->height) return mons[i];
    }
    return glfwGetPrimaryMonitor();
}

// Alt+Enter: full screen on the window's monitor at its own resolution, or back to the
// 1280 x 720 window where it was; the framebuffer callback resizes the picture.
static void toggle_full_screen(GLFWwindow *w)
{
    static int keptX = 64, keptY = 64;
    if (glfwGetWindowMonitor(w)) {
        glfwSetWindowMonitor(w, NULL, keptX, keptY, WINDOW_W, WINDOW_H, 0);
        printf("[window] windowed %dx%d\n", WINDOW_W, WINDOW_H);
    } else {
        GLFWmonitor *mon = window_monitor(w);
        const GLFWvidmode *m = mon ? glfwGetVideoMode(mon) : NULL;
        if (!m) return;
        glfwGetWindowPos(w, &keptX, &keptY);
        glfwSetWindowMonitor(w, mon, 0, 0, m->width, m->height, m->refreshRate);
        printf("[window] full screen %dx%d\n", m->width, m->height);
    }
    fflush(stdout);
}

static void keycb(GLFWwindow *w, int key, int sc, int action, int mods)
{
    if (key == GLFW_KEY_ENTER && action == GLFW_PRESS && (mods & GLFW_MOD_ALT)) {
        toggle_full_screen(w);              // the game sees no Enter
        return;
    }
    input_key(key, action);
}
static void mouse_cb(GLFWwindow *w, double x, double y) { input_cursor(x, y); }
static void mouse_button_cb(GLFWwindow *w, int b, int action, int mods) { input_button(b, action); }
static void scroll_cb(GLFWwindow *w, double dx, double dy) { input_scroll(dy); }
static void fbcb(GLFWwindow *w, int width, int height) { W = width; H = height; gl_resized(); }
// GLFW's own reason for a failure (no display, no context of the version asked for)
static void glfw_error(int code, const char *what) { fprintf(stderr, "[glfw] error 0x%X: %s\n", code, what); }
static void focus_cb(GLFWwindow *w, int focused) { input_focus(focused); }


// Looks for "models" beside the executable, in the working directory, then in the
// executable's parent folder; the first that exists sets g_exeDir.
void find_models_dir(void)
{
    char exe[512], cand[600];
    sys_exe_path(exe, sizeof exe);
    // The slash is kept, so names can be appended directly. Without any slash the prefix is empty
    // and the first try is plain "models", relative to the working directory.
    char *slash = strrchr(exe, '/');
    if (slash) slash[1] = 0; else exe[0] = 0;
    snprintf(g_exeDir, sizeof g_exeDir, "%s", exe);
    printf("exe dir: %s\n", g_exeDir);
    snprintf(cand, sizeof cand, "%smodels", exe);
    if (sys_path_exists(cand)) { printf("models dir OK: %s\n", cand); return; }

    char alt[2][512];
    sys_cwd(alt[0], sizeof alt[0]);
    // The parent comes from cutting twice: "/opt/game/bin/" becomes "/opt/game/bin", then
    // "/opt/game/". An executable in the root leaves an empty string, which the loop below skips.
    snprintf(alt[1], sizeof alt[1], "%s", exe);
    size_t n = strlen(alt[1]);
    if (n > 0) alt[1][n - 1] = 0;           // drop the trailing slash
    char *up = strrchr(alt[1], '/');
    if (up) up[1] = 0; else alt[1][0] = 0;
    for (int i = 0; i < 2; i++) {
        // Joined without a separator, so an entry has to end in a slash to name a folder inside
        // it.
        snprintf(cand, sizeof cand, "%smodels", alt[i]);
        if (alt[i][0] && sys_path_exists(cand)) {
            snprintf(g_exeDir, sizeof g_exeDir, "%s", alt[i]);
            printf("models dir redirected to: %s\n", g_exeDir);
            return;
        }
    }
    // Not fatal: g_exeDir keeps the executable's own folder.
    printf("WARNING: models dir NOT found under exe/cwd/parent!\n");
}

// A recording's frames for this drawn frame of real length real, at the chosen speed;
// the end (or a departure from the recording) is said once on the console.
static void replay_window_frames(float real)
{
    static float lastDt = 1.0f / 60.0f;
    static int said;
    int n = replay_view_due(real, lastDt);
    for (int i = 0; i < n; i++) {
        float d;
        if (!replay_next(&d)) break;
        lastDt = d;
        dt = d;
        gtime += d;
        frame_update(d);
        char why[256];
        if (!replay_after(why, sizeof why)) {
            printf("[replay] %s\n", why);
            fflush(stdout);
            replay_stop();
            said = 1;
            break;
        }
    }
    if (!said && replay_frame_at() >= replay_frames()) {
        said = 1;
        printf("[replay] played to the end: %u frames, hash %016llx\n", replay_frame_at(), world_hash());
        fflush(stdout);
    }
}

// The frame drawn from the replay's camera when it has one of its own (the battle's
// camera records are put back afterwards), with the status line over it.
static void replay_window_draw(float real)
{
    float eye[3], tgt[3];
    float keep[3][3], keepM[16], keepB[3][3];
    int keepView = viewMode;
    int own = replay_view_camera(real, eye, tgt);
    memcpy(keep[0], camPos, sizeof keep[0]);
    memcpy(keep[1], camLook, sizeof keep[1]);
    memcpy(keep[2], camEye, sizeof keep[2]);
    memcpy(keepM, viewM, sizeof keepM);
    memcpy(keepB[0], camFw, sizeof keepB[0]);
    memcpy(keepB[1], camRt, sizeof keepB[1]);
    memcpy(keepB[2], camUp, sizeof keepB[2]);
    if (own) {
        memcpy(camPos, eye, sizeof camPos);
        memcpy(camLook, tgt, sizeof camLook);
        memcpy(camEye, eye, sizeof camEye);
        m_lookAt(viewM, eye, tgt);
        camera_basis(eye, tgt);
        viewMode = VIEW_CHASE;              // the player's aircraft is seen from outside
    }
    draw_frame();
    draw_overlay();
    char line[160];
    replay_view_status(line, sizeof line);
    ui_begin_2d();
    glColor3f(1.0f, 0.95f, 0.6f);
    hud_printf_c(W / 2.0f, (float)H - 64, "%s", line);
    viewMode = keepView;
    memcpy(camPos, keep[0], sizeof camPos);
    memcpy(camLook, keep[1], sizeof camLook);
    memcpy(camEye, keep[2], sizeof camEye);
    memcpy(viewM, keepM, sizeof viewM);
    memcpy(camFw, keepB[0], sizeof camFw);
    memcpy(camRt, keepB[1], sizeof camRt);
    memcpy(camUp, keepB[2], sizeof camUp);
}

// A hidden window of the given samples and title with its context current, or NULL.
static GLFWwindow *window_with(int samples, const char *title)
{
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_COMPAT_PROFILE);
    glfwWindowHint(GLFW_SAMPLES, samples);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow *w = glfwCreateWindow(WINDOW_W, WINDOW_H, title, NULL, NULL);
    if (w) glfwMakeContextCurrent(w);
    return w;
}

// The game's window with the samples of its picture profile: made with the player's
// pick, or with four and, when its renderer turns out to be a software rasteriser,
// made again with one (the profile follows the renderer); then named and shown. Until
// then it carries another title, so that nothing outside takes a window about to go
// for the game's.
static GLFWwindow *open_window(void)
{
    static const char *const TITLE = "WWII Quorrin - 1943";
    int picked = -1;
    if (!read_int_file("render.cfg", &picked)) picked = -1;
    int guess = profile_pick(picked, 0);
    GLFWwindow *w = window_with(PROFILES[guess].samples, "korva: renderer probe");
    if (!w) return NULL;
    profile_start((const char *)glGetString(GL_RENDERER));
    if (gfxProfile != guess) {
        glfwDestroyWindow(w);
        w = window_with(PROFILES[gfxProfile].samples, TITLE);
        if (!w) return NULL;
    }
    glfwSetWindowTitle(w, TITLE);
    glfwShowWindow(w);
    return w;
}

int main(int argc, char **argv)
{
    sys_install_crash_handlers();
    printf("=== WWII Quorrin 1943 (v9.7 滑行起飞/日志面板/挂载窗口/凝固汽油/HQ卫) ===\n");
    fflush(stdout);
    setstep("boot");
    test_switches_init();

    const char *replayFile = argc >= 3 && !strcmp(argv[1], "--replay") ? argv[2] : NULL;
    if (replayFile) {                       // checked whole before the window opens
        char why[256];
        if (!replay_load(replayFile, why, sizeof why)) {
            printf("%s\n", why);
            return 1;
        }
    } else {
        replay_record_enable(1);            // every battle goes to replays/
    }
    if (argc >= 2 && !strcmp(argv[1], "-host")) net_init(1, NULL, 0);
    else if (argc >= 2 && !strcmp(argv[1], "-join")) net_init(0, argc >= 3 ? argv[2] : "", 0); // "" is refused aloud

    glfwSetErrorCallback(glfw_error);
    if (!glfwInit()) { printf("GLFW init failed\n"); return 1; }
    win = open_window();
    if (!win) { printf("window failed\n"); glfwTerminate(); return 1; }
    glfwSwapInterval(1);

    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) { printf("GLEW init failed\n"); return 1; }
    glGetError();
    printf("GL: %s | GLEW: %s\n", (const char *)glGetString(GL_VERSION),
           (const char *)glewGetString(GLEW_VERSION));
    printf("[picture] %s: %s, %d sample(s), scene %d%%%s, plug-in level %d (%s)\n",
           (const char *)glGetString(GL_RENDERER), PROFILES[gfxProfile].name,
           PROFILES[gfxProfile].samples > 1 ? PROFILES[gfxProfile].samples : 1,
           gfxScenePct > 0 ? gfxScenePct : 100, gfxScenePct > 0 ? " off-screen" : "", gfxQuality,
           gfxProfileAuto ? (gfxSoftware ? "software renderer" : "hardware") : "picked in the settings");

    glfwSetInputMode(win, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    glfwSetCursorPosCallback(win, mouse_cb);
    glfwSetMouseButtonCallback(win, mouse_button_cb);
    glfwSetScrollCallback(win, scroll_cb);
    glfwSetKeyCallback(win, keycb);
    glfwSetFramebufferSizeCallback(win, fbcb);
    glfwSetWindowFocusCallback(win, focus_cb);
    glfwGetFramebufferSize(win, &W, &H);
    app_window_hooks();
    if (!replayFile) pad_init();            // a recording plays its own input

    setstep("init_gl");
    init_gl();
    wing_textures_init();
    build_cloud_tex();
    setstep("font_init");
    font_init();
    setstep("font_preload");
    font_preload_regular();

    setstep("scenery");
    find_models_dir();
    fflush(stdout);
    setstep("lvload");
    lvl_load();
    lvl_sort();
    load_game();
    int len;
    if (read_int_file("length.cfg", &len) && len >= 0 && len < NUM_LENGTHS) campaignLength = len;
    g_enemySpec = enemySpecForLevel((currentLevel - 1) % 10);
    setstep("setup");
    setup_campaign(currentLevel);
    setstep("ensure_models");
    models_start();
    load_warships();
    if (glfwWindowShouldClose(win)) {       // closed while the models loaded: end here
        printf("[TRACE] closed during start-up\n");
        fflush(stdout);
        net_close();
        glfwTerminate();
        return 0;
    }

    app_init_world();
    init_clouds();
    if (replayFile) {
        char why[256];
        if (!replay_start(why, sizeof why)) {
            printf("%s\n", why);
            glfwTerminate();
            return 1;
        }
        replay_view_begin();
        printf("[replay] playing %s: campaign %d, %u frames\n", replayFile, replay_header()->campaign,
               replay_frames());
    }

    setstep("main_loop");
    printf("[TRACE] main loop\n");
    fflush(stdout);
    double prev = glfwGetTime();
    int firstFrame = 1;
    for (;;) {
        if (glfwWindowShouldClose(win)) {
            replay_record_end();            // a battle left by closing the window
            printf("[TRACE] window closed at clock %.3f s\n", test_clock_seconds());
            fflush(stdout);
            net_close();
            snd_shutdown();
            glfwTerminate();
            return 0;
        }
        double now = glfwGetTime();
        int iconified = glfwGetWindowAttrib(win, GLFW_ICONIFIED);
        double least = g_rview.on ? 0 : frame_least_s(iconified);
        if (now - prev < least) {           // a slow screen: wake for input or its next frame
            glfwWaitEventsTimeout(pad_wait_s(least - (now - prev)));
            pad_poll_between();             // a pad's tap shorter than the frame still counts
            continue;
        }
        int run;
        float d = frame_cap(now - prev, &run);
        if (!run) {
            glfwWaitEventsTimeout(0.016 - (now - prev));
            continue;
        }
        dt = test_frame_begin(d);
        glfwPollEvents();
        if (!g_rview.on) pad_poll();        // the pad's state after the keys and the mouse
        if (g_rview.on) {
            if (g_rview.quit) glfwSetWindowShouldClose(win, 1);
            replay_window_frames((float)(now - prev));
            replay_window_draw(d);
        } else {
            replay_record_frame(dt);        // what reaches the simulation this frame
            frame_clock(dt);
            frame_update(dt);
            replay_record_after();
        }
        int applied = 0;                    // the plug-in's pass is done for this frame
        if (g_rview.on) {
            // drawn above, from the recording's camera
        } else if (iconified) {
            still_drop();                   // nothing is seen: nothing is drawn
        } else if (screen_is_still()) {
            if (!still_ready()) {           // the first still frame: the scene once, kept
                draw_frame();
                gfx_apply_frame();
                still_keep();
            } else {
                still_draw();
            }
            applied = 1;                    // the overlay of a still screen is drawn unprocessed
            draw_overlay();
        } else {
            still_drop();
            draw_frame();
            draw_overlay();
        }
        snd_update(testClock ? test_clock_seconds() : now); // this frame's sound, never waiting
        uiClick = 0;                        // a click belongs to the screen it was made on: every one had its turn
        if (firstFrame) {
            gfx_load();
            if (g_rview.on) gfx_set_quality(gfxQuality = replay_header()->quality);  // not gfx.cfg's
            firstFrame = 0;
        }
        if (!applied) gfx_apply_frame();
        test_frame_end();
        if (!iconified || g_rview.on) glfwSwapBuffers(win);
        font_prefill_menu();
        models_fill_menu();
        pace_frame_drawn();
        prev = now;
    }
}
