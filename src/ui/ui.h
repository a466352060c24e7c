// ui.h -- glyph atlas and text drawing, the flight HUD, tactical map, pause screen
// and the menus.
#pragma once

//
// ui_font.cpp
//
void font_init(void);
void font_preload(void);

//
// ui_menu.cpp
//
void update_menu(float dt);
