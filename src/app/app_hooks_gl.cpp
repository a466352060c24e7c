// app_hooks_gl.cpp -- the window side's half of the hook table: what the simulation asks
// of the window, the menu, the models, the clouds, the sound device and GL, filled in
// once by main (and by the tests that play a battle with the window side attached).
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include "app/app_gl.h"
#include "render/render_gl.h"
#include "ui/ui.h"
#include "audio/audio.h"
#include "assets/assets.h"
#include "render/render.h"
#include "app/app_state.h"
#include <stdio.h>

GLFWwindow *win;

// Released, the cursor reappears where it was before the capture without an event
// saying so: its real position is read at once, so the first click lands where it is.
static void hook_cursor(int on)
{
    glfwSetInputMode(win, GLFW_CURSOR, on ? GLFW_CURSOR_DISABLED : GLFW_CURSOR_NORMAL);
    if (on) {
        glfwSetCursorPos(win, W / 2.0, H / 2.0);
    } else {
        glfwGetCursorPos(win, &g_cursorX, &g_cursorY);
    }
}
static void hook_close(void) { glfwSetWindowShouldClose(win, 1); }
// The catalogue's count, said once it is whole.
static void models_say_loaded(void)
{
    printf("models loaded: %d (folder: %s)\n", regN, g_exeDir);
    fflush(stdout);
}

// A campaign start, the hangar and the side's switch: the whole catalogue.
static void hook_models(void)
{
    int pending = models_pending();
    ensure_models();
    if (pending) models_say_loaded();
}

void models_start(void)
{
    const char *folders[AHEAD_SETS];
    sets_menu_folders(folders);
    int n = ensure_models_ahead(folders);
    pick_sets();
    printf("models for the menu: %d, the catalogue loads while it shows\n", n);
}

// A menu frame's share of the catalogue's loading, s of wall time (then the load under
// way is finished): the menu waits out most of its frames anyway.
static const double MODEL_FILL_S = 0.012;

void models_fill_menu(void)
{
    if (gameState != GS_MENU || !models_pending()) return;
    double end = glfwGetTime() + MODEL_FILL_S;
    do ensure_models_step(); while (models_pending() && glfwGetTime() < end && !glfwWindowShouldClose(win));
    pick_sets();                            // a set loaded ahead may have moved into its slot
    if (!models_pending()) models_say_loaded();
}
static void hook_finish(void) { glFinish(); }
static int  hook_close_requested(void) { glfwPollEvents(); return glfwWindowShouldClose(win); }
static void hook_boom(const float at[3], float size) { snd_boom(at, size); test_event_burst(at, size); }
// every message-log line on the console too, so a test of the real game can wait for it
static void hook_message(const char *line)
{
    printf("[msg] %s\n", line);
    fflush(stdout);
    test_event_message(line);
}

void app_window_hooks(void)
{
    g_app.set_cursor_captured = hook_cursor;
    g_app.request_close = hook_close;
    g_app.quality_changed = gfx_set_quality;
    g_app.load_models = hook_models;
    g_app.clouds_reset = init_clouds;
    g_app.audio_init = snd_init;
    g_app.sound_boom = hook_boom;
    g_app.message = hook_message;
    g_app.gl_finish = hook_finish;
    g_app.close_requested = hook_close_requested;
    g_app.text_width = mc_label_width;
    gl_side_hooks();
}
