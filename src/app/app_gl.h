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

extern GLFWwindow *win;                     // the one window
