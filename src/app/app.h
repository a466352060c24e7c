// app.h -- the game-state machine and frame loop, and the input callbacks' bodies.
// The state every subsystem reads (game state, frame size and time, input, settings,
// the message log, the window-side hooks) is declared in campaign/campaign.h; the
// window side (GLFW callbacks, main) is in app_gl.h. Everything here builds headless.
#pragma once
#include "campaign/campaign.h"

//
// app_frame.cpp
//
void frame_update(float dt);                // advance the current state by one frame
void frame_quit_check(void);                // Q outside the menu asks the window to close
void frame_playing(float dt);               // the playing frame, in its fixed order
void frame_ship_collisions(void);
void frame_bomber_streams(float dt);
void frame_redeploy(float dt);
void frame_pause(float dt);
void frame_campaign_over(float dt);
void exit_to_menu(void);
float frame_cap(double elapsed, int *run);  // frame length after capping; run 0 = wait
void app_init_world(void);                  // the menu's initial world (start-up step 14)

extern float      statT, resT;              // strength recount and reinforcement ticks

//
// app_input.cpp
//
void input_key(int key, int action);        // key callback body
void input_cursor(double x, double y);      // cursor callback body
void input_cursor_restart(void);            // next cursor event only records (mouse capture)
void input_button(int button, int action);  // mouse-button callback body
void input_scroll(double dy);               // scroll callback body
