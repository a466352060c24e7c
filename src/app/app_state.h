// app_state.h -- the base tier, just above platform: what every layer reads and no
// single subsystem owns. The frame clock and screen size, the game state and the
// screens' flags, the input state, the settings, the message log behind say, the hook
// table to the window side and the two random sequences (the battle's rnd15 and the
// picture's look_rnd15). app_state.cpp keeps all of it; it builds headless.
#pragma once
#include <stdint.h>
#include "platform/platform.h"

//
// the frame and the screens
//
// the values of gameState
enum { GS_MENU, GS_PLAYING, GS_PAUSED, GS_SHOT_DOWN, GS_OVER };

// the camera views (viewMode)
enum { VIEW_CHASE, VIEW_COCKPIT };

// menu pages (menuPage); 5 is an empty page nothing leads to
enum { MENU_MAIN, MENU_HANGAR, MENU_LOBBY, MENU_SETTINGS, MENU_CAMPAIGNS, MENU_EMPTY, MENU_ROOM };

extern int        gameState;                // GS_
extern int        pearlLevel;               // 1 while the Pearl Harbor raid runs
extern int        W, H;                     // framebuffer size
extern float      dt;                       // current frame length, capped
extern float      gtime;                    // sum of all frame lengths
extern char       g_exeDir[512];            // folder holding the models folder, ends in '/'
extern float      camShake;                 // camera shake amplitude, m (explosions and hits set it)
extern float      dmgFlash, hitT;           // screen flash and hit-marker timers
extern int        mapOpen;                  // tactical map shown
extern int        menuEscPrev;              // Esc's previous-frame flag, shared with the menu
extern int        menuPage, helpShown, menuHover, uiClick;
extern float      hoverAnim[16];
extern int        deployIdx;                // airfield chosen on the shot-down screen
extern int        forcedBiome;              // -1 none
extern int        loadoutOpen;              // loadout window shown
extern float      quitArmT;                 // s left for the Q that confirms quitting
#define QUIT_CONFIRM_S 2.0f
extern char       menuNote[128];

//
// input, settings and the message log
//
#define NUM_KEYS     349        // GLFW key codes 0..348
#define MSG_LINES    6
#define MSG_BYTES    128

// GLFW key codes the game logic reads (same values as GLFW's, so the simulation
// needs no window header)
enum {
    K_SPACE = 32, K_PERIOD = 46, K_0 = 48, K_1 = 49, K_2 = 50, K_3 = 51, K_9 = 57,
    K_A = 65, K_B = 66, K_C = 67, K_D = 68, K_E = 69, K_F = 70, K_G = 71, K_H = 72,
    K_L = 76, K_M = 77, K_N = 78, K_P = 80, K_Q = 81, K_R = 82, K_S = 83, K_T = 84, K_V = 86,
    K_W = 87, K_X = 88, K_Z = 90,
    K_ESCAPE = 256, K_ENTER = 257, K_TAB = 258, K_BACKSPACE = 259,
    K_RIGHT = 262, K_LEFT = 263, K_DOWN = 264, K_UP = 265,
    K_F1 = 290, K_F11 = 300, K_F12 = 301, K_KP_ENTER = 335,
    K_LSHIFT = 340, K_LCTRL = 341, K_LALT = 342, K_RSHIFT = 344, K_RCTRL = 345,
};

struct MessageLog {
    char  msgs[MSG_LINES][MSG_BYTES];   // line 0 is the newest
    float msgT[MSG_LINES];              // shown while above 0
    int   msgN[MSG_LINES];              // times the line was said while shown (0 and 1: once)
};

// The gamepad's buttons and axes, in the order of GLFW's standard gamepad state
// (GLFW_GAMEPAD_BUTTON_*, GLFW_GAMEPAD_AXIS_*), Xbox names.
enum {
    PAD_A, PAD_B, PAD_X, PAD_Y, PAD_LB, PAD_RB, PAD_BACK, PAD_START, PAD_GUIDE,
    PAD_LTHUMB, PAD_RTHUMB, PAD_UP, PAD_RIGHT, PAD_DOWN, PAD_LEFT, PAD_BUTTONS
};
enum { PAD_LX, PAD_LY, PAD_RX, PAD_RY, PAD_LT, PAD_RT, PAD_AXES };

// What the device gave in one poll, field for field GLFW's gamepad state: buttons 0 or
// 1, sticks -1..1 (y positive pulled back), triggers -1 let go to 1 pulled full.
struct PadState {
    unsigned char buttons[PAD_BUTTONS];
    float         axes[PAD_AXES];
};

// The pad as the frame reads it (pad_map makes it from a PadState): buttons as bits by
// PAD_ index; sticks with the dead zone taken out and the rest rescaled, so a push just
// past it is a small input; triggers 0 let go to 1 pulled full.
struct PadFrame {
    uint16_t held;                  // down at the frame's poll
    uint16_t hits;                  // pressed since the previous frame
    float    axes[PAD_AXES];
};
#define PAD_STICK_DEAD   0.15f      // stick deflection (from the middle, either way) read as none
#define PAD_TRIGGER_DEAD 0.08f      // trigger travel read as let go
#define PAD_TRIGGER_ON   0.5f       // a trigger past this is held: guns, gun-sight zoom
#define PAD_AXIS_STEPS   1024.0f    // the axes are kept in steps of 1/PAD_AXIS_STEPS
// Full stick moves the stick as far each second as PAD_STICK_PER_S s of a unit input
// (the mouse's measure, MOUSE_STICK_S): in the air about 120 degrees of pitch a second.
#define PAD_STICK_PER_S  0.5f

// What the simulation reads from the player's devices in one frame, in one record: the
// callbacks fill the held keys during event polling, the window side polls the pad after
// them, input_frame_begin (the start of every frame) adds the presses latched since the
// previous frame and turns the mouse's pixels into stick movement; the frame reads
// nothing else of the devices.
struct InputFrame {
    unsigned char keys[NUM_KEYS];   // 1 while down (press or repeat)
    unsigned char hits[NUM_KEYS];   // 1 when pressed since the previous frame, even if let go again
    float pitchIn, rollIn;          // this frame's mouse movement as stick movement (see MOUSE_STICK_S)
    float fire;                     // 1.0 while the left button is held in play
    PadFrame pad;                   // the gamepad at this frame's poll (all 0 without one)
};

// One pixel of mouse movement moves the stick as far as MOUSE_STICK_S seconds of a unit
// input held, whatever the frame rate: with the middle preset a 300-pixel pull raises the
// nose 15 degrees on the ground (2.2 * 0.0025 * 0.16 * 300 rad).
#define MOUSE_STICK_S 0.16f

int  key_pressed(int key, int *prev);       // pressed since the last frame, or down now and up then; refreshes prev
int  key_tapped(int key);                   // pressed since the previous frame
int  pad_down(int button);                  // PAD_ button held at this frame's poll
int  pad_hit(int button);                   // PAD_ button pressed since the previous frame
int  guns_held(void);                       // left button or right trigger
int  zoom_held(void);                       // Shift or left trigger: the gun-sight zoom
void write_int_file(const char *name, int v);
int  read_int_file(const char *name, int *v); // 1 when the file holds an integer
void say(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void msg_clear(void);
void utf8_cut(char *s, int maxBytes);       // cut to at most maxBytes on a character boundary
void input_cursor_restart(void);            // next cursor event only records (mouse capture)
void capture_mouse(int on);                 // lock (1) or release (0) the mouse

extern InputFrame inFrame;                  // this frame's input
extern unsigned char (&keys)[NUM_KEYS];     // inFrame.keys
extern float      &mouseFire;               // inFrame.fire
extern double     mouseX, mouseY;           // captured cursor movement since the last frame, pixels
extern double     g_cursorX, g_cursorY;     // last cursor position in the window
extern int        mouseLocked;
extern int        viewMode;                 // VIEW_
extern int        sndOn, gfxQuality, sensIdx, fovIdx, terrTN, setClouds, setFpsHud;
extern float      mouseSens, fovBase;
extern const float sensPresets[5];
extern const float fovPresets[4];
extern MessageLog g_log;

// the running battle's account since the campaign started, kept after every playing
// frame by app_tally.cpp and shown by the campaign-end screen; index 0 the player's
// side, 1 the enemy
struct Tally {
    int   frames;                           // playing and shot-down frames
    float seconds;                          // of battle
    int   takeoffs[2];                      // AI aircraft leaving the ground
    int   landings[2];                      // AI touch-downs after 30 s or more aloft
    int   losses[2];                        // AI aircraft destroyed
    int   playerLosses;                     // times the player was lost
    int   bombs[2];                         // 500 kg bombs released
    int   bombsOnTarget[2];                 // bursts within 200 m of an objective
    int   rockets[2], aaBombs[2];           // rockets fired, air-burst bombs released
    int   kamikazeStrikes;                  // rams and dives that struck
    int   afChanges;                        // airfields that changed hands
    int   afTaken[2];                       // of them, taken by each side
};
extern Tally g_tally;
extern int        cursorSeen;               // 0: the next cursor event only records
extern int        settingsFrozen;           // 1 while a recording plays: write_int_file writes nothing

//
// the hook table
//
// Everything the simulation asks of the window side, in one table: the _gl side fills
// it in at start (gl_side_hooks and main); headless runs and tests leave it empty, and
// every caller checks the entry first.
struct AppHooks {
    void (*set_cursor_captured)(int on);    // disable or restore the cursor, centre it
    void (*request_close)(void);            // the window is asked to close
    void (*quality_changed)(int level);     // F11 passes the level to the plug-in
    void (*load_models)(void);              // campaign start: models of the current types
    void (*clouds_reset)(void);             // campaign start: the cloud layer re-rolled
    void (*audio_init)(void);               // campaign start: the sound device
    void (*gl_finish)(void);                // campaign start: wait for the GL pipeline
    void (*biome_changed)(void);            // apply_biome: fog and clear colour from g_fogColor
    unsigned (*tex_make)(int w, int h, const unsigned char *px); // RGBA texels to a texture, 0 failed
    void (*tex_delete)(unsigned tex);       // one texture name given back
    int  (*close_requested)(void);          // start-up: window events polled; 1 once a close was asked
    void (*sound_boom)(const float at[3], float size); // an explosion to be heard (and a test's event)
    void (*message)(const char *line);      // a message-log line was said: the console's echo
    int  (*text_width)(const char *text);   // a menu button label's width in pixels, as drawn
    // the LAN link's, set when it opens (headless too)
    void (*lan_shot)(const float muzzle[3], const float dir[3]); // the player fired one bullet
    int  (*lan_strike)(int part, float damage, const float at[3]); // a bullet hit the peer (rp)
};

extern AppHooks   g_app;                    // the window side's hooks

// Every value above back to its program start, the random sequences restarted (game_reset
// calls it). What belongs to the window and the program stays: the framebuffer size W, H,
// the hook table g_app and the models folder g_exeDir.
void app_state_reset(void);

//
// the random sequences
//
int   rnd15(void);                          // 0..32767, the same sequence every run
float frand(void);                          // rnd15() / 32767, 0..1
void  rnd_seed(unsigned s);                 // the sequence from seed s (1 is a fresh run's)
// the picture's own numbers (clouds, flicker): never rnd15
void  look_seed(uint32_t seed);             // restart the sequence
int   look_rnd15(void);                     // 0..32767
float look_frand(void);                     // look_rnd15() / 32767, 0..1
