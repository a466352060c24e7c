// app.h -- the game-state machine and frame loop, input state, settings and their
// files, the message log, and the crash trace. The window side (GLFW callbacks,
// main) lives in the _gl files; everything declared here builds headless.
#pragma once

#define NUM_KEYS     349        // GLFW key codes 0..348
#define MSG_LINES    6
#define MSG_BYTES    128

// GLFW key codes the game logic reads (same values as GLFW's, so the simulation
// needs no window header)
enum {
    K_SPACE = 32, K_0 = 48, K_1 = 49, K_2 = 50, K_3 = 51, K_9 = 57,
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
};

// what the window side does for the simulation: the frame logic asks for these,
// the _gl side fills them in at start (tests leave them empty)
struct AppHooks {
    void (*set_cursor_captured)(int on);    // disable or restore the cursor, centre it
    void (*request_close)(void);            // the window is asked to close
    void (*quality_changed)(int level);     // F11 passes the level to the plug-in
    void (*menu_update)(float dt);          // the menu state's update
    void (*load_models)(void);              // campaign start: models of the current types
    void (*clouds_reset)(void);             // campaign start: the cloud layer re-rolled
    void (*audio_init)(void);               // campaign start: the sound device
    void (*gl_finish)(void);                // campaign start: wait for the GL pipeline
};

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
void capture_mouse(int on);                 // lock (1) or release (0) the mouse
float frame_cap(double elapsed, int *run);  // frame length after capping; run 0 = wait
void app_init_world(void);                  // the menu's initial world (start-up step 14)

//
// app_input.cpp
//
void input_key(int key, int action);        // key callback body
void input_cursor(double x, double y);      // cursor callback body
void input_cursor_restart(void);            // next cursor event only records (mouse capture)
void input_button(int button, int action);  // mouse-button callback body
void input_scroll(double dy);               // scroll callback body
int  key_pressed(int key, int *prev);       // down now, up last frame; refreshes prev
void write_int_file(const char *name, int v);
int  read_int_file(const char *name, int *v); // 1 when the file holds an integer
void say(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void msg_clear(void);
void utf8_cut(char *s, int maxBytes);       // cut to at most maxBytes on a character boundary

//
// app_random.cpp
//
int   rnd15(void);                          // 0..32767, the same sequence every run
float frand(void);                          // rnd15() / 32767, 0..1

//
// app_crash.cpp
//
void setstep(const char *s);
void cathex(char *buf, int *len, unsigned long long v);

extern int        gameState;                // 0 menu, 1 playing, 2 paused, 3 shot down, 4 over
extern int        W, H;                     // framebuffer size
extern float      dt;                       // current frame length, capped
extern float      gtime;                    // sum of all frame lengths
extern char       g_exeDir[512];            // folder holding the models folder, ends in '/'
extern float      statT, resT;              // strength recount and reinforcement ticks
extern int        hqThreatOn[2];
extern float      hqThreatPos[2][3];
extern float      prevAlt;
extern float      dmgFlash, hitT;           // screen flash and hit-marker timers
extern int        mapOpen;                  // tactical map shown
extern int        menuEscPrev;              // Esc's previous-frame flag, shared with the menu
extern int        menuPage, helpShown, menuHover, uiClick;
extern float      hoverAnim[16];
extern int        deployIdx;                // airfield chosen on the shot-down screen
extern int        forcedBiome;              // -1 none
extern int        loadoutOpen;              // loadout window shown
extern char       menuNote[128];
extern AppHooks   g_app;

extern unsigned char keys[NUM_KEYS];        // 1 while down
extern double     mouseX, mouseY;           // captured cursor movement, pixels
extern double     g_cursorX, g_cursorY;     // last cursor position in the window
extern float      mouseFire;                // 1 while the left button is held in play
extern int        mouseLocked;
extern int        viewMode;                 // 0 chase, 1 cockpit
extern int        sndOn, gfxQuality, sensIdx, fovIdx, terrTN, setClouds, setFpsHud;
extern float      mouseSens, fovBase;
extern const float sensPresets[5];
extern const float fovPresets[4];
extern MessageLog g_log;

extern char       g_step[96];               // last start-up or menu step

//
// app_main_gl.cpp (window side)
//
struct GLFWwindow;
void find_models_dir(void);                 // sets g_exeDir, prints the search lines
extern GLFWwindow *win;                     // the one window
