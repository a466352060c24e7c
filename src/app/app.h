// app.h -- the game-state machine and frame loop, the campaign start, and the input
// callbacks' bodies. The state every layer reads (game state, frame size and time,
// input, settings, the message log, the window-side hooks) is the base tier's,
// app/app_state.h; the window side (GLFW callbacks, main) is in app_gl.h. Everything
// here builds headless.
#pragma once
#include "app/app_state.h"
#include "campaign/campaign.h"

//
// app_frame.cpp
//
void frame_update(float dt);                // advance the current state by one frame
void frame_clock(float dt);                 // the game clock: runs in every state but the pause
void frame_menu(float dt);                  // the menu's frame; a campaign picked there starts
void frame_quit_check(float dt);            // a second Q within 2 s outside the menu closes the window
void frame_playing(float dt);               // the playing frame, in its fixed order
void frame_ship_collisions(void);
void frame_bomber_streams(float dt);
void frame_redeploy(float dt);
void frame_pause(float dt);
void frame_campaign_over(float dt);
void exit_to_menu(void);
void toggle_keys_reset(void);               // battle start: every toggle key counts as up
void game_reset(void);                      // every global of the game back to its program start
float frame_cap(double elapsed, int *run);  // frame length after capping; run 0 = wait
double menu_frame_least(double cost);       // the main menu's least frame length, s, for frames of cost s of processor time
void app_init_world(void);                  // the menu's initial world (start-up step 14)

extern float      statT, resT;              // strength recount and reinforcement ticks

//
// app_start.cpp
//
int  start_campaign(int k);                 // campaign-list entry k: the whole start sequence;
                                            // 0 when a seaplane is refused (menu note set)

//
// app_tally.cpp -- the running battle's account (Tally, g_tally: app/app_state.h),
// kept after every playing frame
//
void tally_clear(void);                     // as at program start (game_reset)
void tally_start(void);                     // a new battle: all zero, the records as they are
void tally_frame(float dt);                 // after a playing or shot-down frame

//
// app_input.cpp
//
void input_key(int key, int action);        // key callback body
void input_cursor(double x, double y);      // cursor callback body
void input_frame_begin(void);               // start of a frame: latched presses and mouse into inFrame
void input_button(int button, int action);  // mouse-button callback body
void input_scroll(double dy);               // scroll callback body
void input_focus(int focused);              // focus callback body: losing it in flight pauses, the pad unheeded while away
void pad_map(const PadState *s, PadFrame *out); // one poll of the pad as the frame reads it (no hits)
void input_pad(const PadState *s);          // the pad polled (NULL: none): held, presses latched, axes
void input_reset(void);                     // nothing pending, no pad (game_reset)

//
// app_input.cpp: what the playing frame reads of the input, gathered in one record
// (the battle recorder keeps it frame by frame; the mouse accumulators go apart)
//
struct FrameInput {
    unsigned char keys[NUM_KEYS];           // the key table as the frame sees it
    unsigned char hits[NUM_KEYS];           // keys pressed since the last frame (taps latched)
    unsigned char viewToggles;              // right-button presses since the last frame
    unsigned char spare[1];                 // always 0
    int           deployIdx;                // airfield chosen on the shot-down screen
    float         mouseFire;                // 1 while the left button is held
    float         fovBase;                  // the wheel's field of view, degrees
    PadFrame      pad;                      // the gamepad's last poll, presses since the last frame
};
static_assert(sizeof(FrameInput) == 740, "a padding-free record the recorder diffs byte by byte");

void input_capture(FrameInput *f);          // the input globals into f
void input_apply(const FrameInput *f);      // f back into the input globals

extern int viewToggles;                     // right-button view changes waiting for the frame

//
// app_replay.cpp: battle recordings in "replays/", played back exactly
//
#define REPLAY_MAX_BYTES  (48 << 20)        // a longer file is refused unread
#define REPLAY_CHECK_EVERY 600              // frames between the recorded world hashes

// what the game recorded at a battle's start besides the frames
struct ReplayStart {
    int      campaign;                      // 1..10
    int      side, spec, sensIdx, aabFuse;
    unsigned seed;                          // the random sequence's seed
    float    mouseSens, fovBase, gtime, statT, resT, gearShiftT, refillMsgT;
    int      score, kills, deaths;
    int      sound;                         // sndOn as the start left it (F12 says which way it went)
    int      length;                        // campaignLength: how much the bunkers stand
    int      quality;                       // gfxQuality (F11 names the next level)
    int      lan;                           // 1: the LAN link was open (such a battle is not played back)
    unsigned long long startHash;           // the world right after the start
};
static_assert(sizeof(ReplayStart) == 88, "no padding: the recorder writes it whole");

unsigned long long world_hash(void);        // every record a battle changes, in one number

void replay_record_enable(int on);          // the live game records every battle it starts
void replay_battle_begin(void);             // start_campaign, first: the seed and what it starts from
void replay_battle_started(void);           // start_campaign, last: the file and its header
void replay_record_frame(float dt);         // before frame_update: the frame's dt and input
void replay_record_after(void);             // after it: a world hash now and then, the end
void replay_record_end(void);               // the battle is left: the end record, the end hash
const char *replay_record_path(void);       // the file being (or last) written, "" none

int  replay_load(const char *path, char *why, int n); // 1 loaded and checked whole; else why
int  replay_start(char *why, int n);        // the loaded battle's start (after replay_load); else why
int  replay_next(float *dt);                // the next frame's input in place: 1, or 0 at the end
int  replay_after(char *why, int n);        // after its frame_update: 0 when the world diverged
int  replay_playing(void);                  // 1 while a recording plays
const ReplayStart *replay_header(void);     // the loaded recording's start
unsigned replay_frames(void);               // its frames in all
unsigned replay_frame_at(void);             // frames played so far
unsigned long long replay_end_hash(void);   // the hash it ended with
void replay_stop(void);                     // playing over, the input the player's again

//
// app_replay_view.cpp: watching a recording in the window
//
enum { RVIEW_RECORDED, RVIEW_CHASE, RVIEW_FREE };
struct ReplayView {
    int   on;                               // the window plays a recording
    int   paused, step, quit;               // Space, "." (one frame while paused), Esc or Q
    int   speedIdx;                         // 1/4, 1/2, 1, 2, 4, 8 times (Up, Down)
    int   cam;                              // RVIEW_ (C cycles)
    int   target;                           // chase camera: -1 the player, 0..87 wing, 88..175 en
    float pos[3], yaw, pitch;               // the free camera
    float acc;                              // real time not yet played, scaled by the speed
};
extern ReplayView g_rview;

void  replay_view_begin(void);
void  replay_view_key(int key, int action); // the window's keys while a recording plays
void  replay_view_mouse(double dx, double dy); // the window's mouse movement, likewise
int   replay_view_due(float real, float nextDt); // recorded frames to play this drawn frame
int   replay_view_camera(float dt, float eye[3], float target[3]); // 0: the recorded view
void  replay_view_status(char *out, int n); // the status line drawn over the battle
float replay_view_speed(void);
