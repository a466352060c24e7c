// ui_menu.h -- the main menu's logic without drawing (ui_menu.cpp): it builds headless,
// and the frame calls it; the campaign a click picks goes back to the frame to start.
#pragma once

#define MENU_MAX_BUTTONS 16              // menu buttons: hover values and labels
#define MENU_LABEL_BYTES 96              // one label, terminator included
#define MENU_COLUMN_W    470             // a menu page's column of buttons, pixels (and the pause screen's)
#define MENU_WIDE_W      680             // the settings page's, LAN lobby's, campaign list's and create-room page's
#define MENU_LABEL_PAD   24              // a label keeps this far from its box's sides
#define MENU_EDGE        8               // a box keeps this far from the window's sides

// the lobby page's three forms
enum { LOBBY_ROOMS, LOBBY_HOSTING, LOBBY_JOINING, LOBBY_LINKED };

int  update_menu(float dt);             // one frame of game state 0; the campaign index to start, or -1
int  menu_labels(char labels[][MENU_LABEL_BYTES]); // the current page's buttons, the column sized to them; the count
int  menu_hit(double cx, double cy, int count); // button under the cursor (y from the top), -1
void mc_button_rect(int i, float *x, float *y, float *w, float *h); // button i, current state
void menu_reset(void);                  // menuT and the labels as at program start
const char *menu_stars(int difficulty); // "★★★", "★★☆" or "★☆☆"

extern float menuT;                     // s spent in the menu
extern char  menuLabels[MENU_MAX_BUTTONS][MENU_LABEL_BYTES]; // this frame's button texts
