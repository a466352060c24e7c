// app_gl.h -- the window side of the application: the one GLFW window, its half of the
// hook table and the models-folder search main runs before loading.
#pragma once
#include "app/app.h"

//
// app_main_gl.cpp
//
void find_models_dir(void);                 // sets g_exeDir, prints the search lines

//
// app_hooks_gl.cpp
//
struct GLFWwindow;
void app_window_hooks(void);                // every g_app entry, for the window win
void models_start(void);                    // start-up: the catalogue up to the folders the menu shows
void models_fill_menu(void);                // each menu frame: a few more folders until the catalogue is whole

extern GLFWwindow *win;                     // the one window

//
// app_pad_gl.cpp -- the gamepad (GLFW's standard mappings; KORVA_PAD_SCRIPT for tests)
//
void pad_init(void);                        // start-up (not for a replay): the hot-plug callback, a pad already in
void pad_poll(void);                        // every frame, after the events: the pad into the input
double pad_wait_s(double wait);             // a slow screen's wait, cut to the pad's read interval while a pad is in
void pad_poll_between(void);                // after such a wait: a pad in read again, its taps latched for the frame

//
// app_test_gl.cpp -- the test switches (KORVA_TEST_CLOCK, KORVA_EVENTS, KORVA_SHOT_ON)
//
void   test_switches_init(void);            // start-up: the switches from the environment
float  test_frame_begin(float dt);          // a frame begins: its length, 1/60 s on the test clock
void   test_frame_end(void);                // the frame is drawn: events seen, pictures written
double test_clock_seconds(void);            // the frame lengths summed (the sound's clock on the test clock)
void   test_event_message(const char *line); // a message-log line was said
void   test_event_burst(const float at[3], float size); // an explosion began
void   test_event_pad(const char *name);    // a pad script's mark was reached

extern int testClock;                       // 1: KORVA_TEST_CLOCK=1

//
// app_idle_gl.cpp: the still screens drawn from a kept picture
//
int  screen_is_still(void);                 // paused, shot down or the campaign's result
double frame_least_s(int iconified);        // the next frame's least length, s (0: the battle's cap)
void pace_frame_drawn(void);                // after each drawn frame: the menu's cost measured
int  still_ready(void);                     // a kept picture of the present size is there
void still_keep(void);                      // the finished scene, before the overlay, kept
void still_drop(void);                      // the kept picture is stale
void still_draw(void);                      // the kept picture in place of the scene
