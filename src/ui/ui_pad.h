// ui_pad.h -- the gamepad on the screens of buttons (ui_pad.cpp): the highlight the
// d-pad or the left stick moves, A choosing it, B and Start going back as Esc. It
// builds headless: the menu's and the pause screen's frames call it, and the
// shot-down screen as it draws.
#pragma once

// the screens that are not menu pages (a menu page is its menuPage)
enum { NAV_HELP = 50, NAV_PAUSE = 100, NAV_SHOT_DOWN, NAV_RESULT };

#define PAUSE_BUTTONS       4           // continue, save, save and quit, quit
#define PAD_NAV_STICK       0.5f        // the left stick past half way moves like the d-pad
#define PAD_REPEAT_FIRST_S  0.4f        // held: the highlight moves again after this, s
#define PAD_REPEAT_S        0.12f       // and then once every this, s
// The campaign's result screen heeds the pad's A, B and Start once it has shown this
// long, s: the bomb or the rocket pressed as the battle ends does not skip it.
#define PAD_RESULT_WAIT_S   1.0f

// The highlighted button of screen's count buttons this frame: the pad's (the d-pad or
// the left stick moves it, wrapping round, again and again while held), or the one
// under the mouse (mouseOver, -1 none) once the mouse moves onto a button while the
// screen shows. A screen opened while the pad was in use starts on button first; a
// direction held as it opens moves nothing until let go or changed. *chosen is 1 when A chose
// the highlighted button this frame. -1: nothing highlighted.
int  pad_nav(int screen, int count, int first, int mouseOver, float dt, int *chosen);
void pad_nav_watch(void);               // every frame: the pad or the mouse used last
int  pad_back(void);                    // B or Start pressed since the previous frame: Esc
void pad_nav_reset(void);               // as at program start (game_reset)
