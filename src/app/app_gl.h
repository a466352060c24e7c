// app_gl.h -- the window side of the application: the one GLFW window and the
// models-folder search main runs before loading.
#pragma once
#include "app/app.h"

//
// app_main_gl.cpp
//
struct GLFWwindow;
void find_models_dir(void);                 // sets g_exeDir, prints the search lines
extern GLFWwindow *win;                     // the one window
