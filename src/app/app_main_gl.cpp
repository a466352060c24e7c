// app_main_gl.cpp -- program entry: start-up in its fixed order, the models folder
// search, the GLFW callbacks and the frame loop with its timing. Shutdown happens
// only through the window's close request.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include "app/app_gl.h"
#include "campaign/campaign.h"
#include "render/render_gl.h"

#include "assets/assets_gl.h"
#include "ui/ui.h"
#include "net/net.h"
#include "audio/audio.h"
#include "platform/platform.h"
#include <stdio.h>
#include <string.h>

static void keycb(GLFWwindow *w, int key, int sc, int action, int mods) { input_key(key, action); }
static void mouse_cb(GLFWwindow *w, double x, double y) { input_cursor(x, y); }
static void mouse_button_cb(GLFWwindow *w, int b, int action, int mods) { input_button(b, action); }
static void scroll_cb(GLFWwindow *w, double dx, double dy) { input_scroll(dy); }
static void fbcb(GLFWwindow *w, int width, int height) { W = width; H = height; gl_resized(); }


// Looks for "models" beside the executable, in the working directory, then in the
// executable's parent folder; the first that exists sets g_exeDir.
void find_models_dir(void)
{
    char exe[512], cand[600];
    sys_exe_path(exe, sizeof exe);
    char *slash = strrchr(exe, '/');
    if (slash) slash[1] = 0; else exe[0] = 0;
    snprintf(g_exeDir, sizeof g_exeDir, "%s", exe);
    printf("exe dir: %s\n", g_exeDir);
    snprintf(cand, sizeof cand, "%smodels", exe);
    if (sys_path_exists(cand)) { printf("models dir OK: %s\n", cand); return; }

    char alt[2][512];
    sys_cwd(alt[0], sizeof alt[0]);
    snprintf(alt[1], sizeof alt[1], "%s", exe);
    size_t n = strlen(alt[1]);
    if (n > 0) alt[1][n - 1] = 0;           // drop the trailing slash
    char *up = strrchr(alt[1], '/');
    if (up) up[1] = 0; else alt[1][0] = 0;
    for (int i = 0; i < 2; i++) {
        snprintf(cand, sizeof cand, "%smodels", alt[i]);
        if (alt[i][0] && sys_path_exists(cand)) {
            snprintf(g_exeDir, sizeof g_exeDir, "%s", alt[i]);
            printf("models dir redirected to: %s\n", g_exeDir);
            return;
        }
    }
    printf("WARNING: models dir NOT found under exe/cwd/parent!\n");
}

int main(int argc, char **argv)
{
    sys_install_crash_handlers();
    printf("=== WWII Quorrin 1943 (v9.7 滑行起飞/日志面板/挂载窗口/凝固汽油/HQ卫) ===\n");
    fflush(stdout);
    setstep("boot");

    if (argc >= 2 && !strcmp(argv[1], "-host")) net_init(1, NULL, 0);
    else if (argc >= 3 && !strcmp(argv[1], "-join")) net_init(0, argv[2], 0);

    if (!glfwInit()) { printf("GLFW init failed\n"); return 1; }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_COMPAT_PROFILE);
    glfwWindowHint(GLFW_SAMPLES, 4);
    win = glfwCreateWindow(1280, 720, "WWII Quorrin - 1943", NULL, NULL);
    if (!win) { printf("window failed\n"); glfwTerminate(); return 1; }
    glfwMakeContextCurrent(win);
    glfwSwapInterval(1);

    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) { printf("GLEW init failed\n"); return 1; }
    glGetError();
    printf("GL: %s | GLEW: %s\n", (const char *)glGetString(GL_VERSION),
           (const char *)glewGetString(GLEW_VERSION));

    glfwSetInputMode(win, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    glfwSetCursorPosCallback(win, mouse_cb);
    glfwSetMouseButtonCallback(win, mouse_button_cb);
    glfwSetScrollCallback(win, scroll_cb);
    glfwSetKeyCallback(win, keycb);
    glfwSetFramebufferSizeCallback(win, fbcb);
    glfwGetFramebufferSize(win, &W, &H);
    app_window_hooks();

    setstep("init_gl");
    init_gl();
    wing_textures_init();
    build_cloud_tex();
    setstep("font_init");
    font_init();
    setstep("font_preload");
    font_preload();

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
    int nsets = ensure_models();
    pick_sets();
    load_warships();
    printf("models loaded: %d (folder: %s)\n", nsets, g_exeDir);
    if (glfwWindowShouldClose(win)) {       // closed while the models loaded: end here
        printf("[TRACE] closed during start-up\n");
        fflush(stdout);
        net_close();
        glfwTerminate();
        return 0;
    }

    app_init_world();
    init_clouds();

    setstep("main_loop");
    printf("[TRACE] main loop\n");
    fflush(stdout);
    double prev = glfwGetTime();
    int firstFrame = 1;
    for (;;) {
        if (glfwWindowShouldClose(win)) {
            net_close();
            snd_shutdown();
            glfwTerminate();
            return 0;
        }
        double now = glfwGetTime();
        int run;
        float d = frame_cap(now - prev, &run);
        if (!run) {
            glfwWaitEventsTimeout(0.016 - (now - prev));
            continue;
        }
        dt = d;
        glfwPollEvents();
        frame_quit_check();
        gtime += dt;
        frame_update(dt);
        draw_frame();
        snd_update(now);                    // what this frame sounds like, never waiting
        if (gameState == GS_PAUSED || gameState == GS_SHOT_DOWN) uiClick = 0;  // the HUD had its turn
        if (firstFrame) { gfx_load(); firstFrame = 0; }
        gfx_apply_frame();
        glfwSwapBuffers(win);
        prev = now;
    }
}
