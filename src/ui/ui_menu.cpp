// ui_menu.cpp -- the main menu pages.
#include "ui/ui.h"

void update_menu(float dt) {}
