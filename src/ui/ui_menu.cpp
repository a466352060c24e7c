// ui_menu.cpp -- the main menu pages.
#include "ui/ui.h"
#include "render/render_gl.h"

// the world behind the menu turns slowly under the orbit camera
void update_menu(float dt) { menu_camera(dt); }

void draw_menu(void) {}
