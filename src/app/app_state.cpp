// app_state.cpp -- the base tier's state: the frame clock, the screen and its flags,
// the input the callbacks fill, the settings with their presets and small files, the
// six-line message log behind say, the hook table, and the two random sequences. The
// battle's numbers are 15 bits, 0..32767, from a generator never seeded, so each run
// deals the same sequence (the C library's range may be wider: only its low 15 bits are
// used); the picture's numbers come from a generator of their own.
#include "app/app_state.h"
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int      gameState;
int      pearlLevel;
int      W = 1280, H = 720;
float    dt;
float    gtime;
char     g_exeDir[512];
float    camShake;
float    dmgFlash, hitT;
int      mapOpen;
int      menuEscPrev;
int      menuPage, helpShown, menuHover = -1, uiClick;
float    hoverAnim[16];
int      deployIdx;
int      forcedBiome = -1;
int      loadoutOpen;
float    quitArmT;
char     menuNote[128];
AppHooks g_app;

InputFrame inFrame;
unsigned char (&keys)[NUM_KEYS] = inFrame.keys;
float      &mouseFire = inFrame.fire;
double     mouseX, mouseY;
int        mouseLocked;
int        viewMode;
int        sndOn = 1, gfxQuality = 2, sensIdx = 2, fovIdx = 1, terrTN = 16;
int        setClouds = 1, setFpsHud = 1;
float      mouseSens = 0.0025f, fovBase = 66.0f;
const float sensPresets[5] = { 0.5f, 0.75f, 1.0f, 1.5f, 2.0f };
const float fovPresets[4]  = { 55.0f, 66.0f, 80.0f, 95.0f };
MessageLog g_log;

double     g_cursorX, g_cursorY;
int        cursorSeen;
int        settingsFrozen;

// Locking the mouse also forgets where the cursor was: the centring warp and any
// movement made while released must not reach the flight controls as a turn.
void capture_mouse(int on)
{
    mouseLocked = on;
    if (on) input_cursor_restart();
    if (g_app.set_cursor_captured) g_app.set_cursor_captured(on);
}

void input_cursor_restart(void)
{
    cursorSeen = 0;
    mouseX = mouseY = 0;
}

int key_pressed(int key, int *prev)
{
    int down = keys[key] != 0;
    int fired = inFrame.hits[key] || (down && !*prev);
    *prev = down;
    return fired;
}

int key_tapped(int key)
{
    return key >= 0 && key < NUM_KEYS && inFrame.hits[key];
}

int pad_down(int button)
{
    return button >= 0 && button < PAD_BUTTONS && (inFrame.pad.held >> button & 1);
}

int pad_hit(int button)
{
    return button >= 0 && button < PAD_BUTTONS && (inFrame.pad.hits >> button & 1);
}

int guns_held(void) { return mouseFire != 0 || inFrame.pad.axes[PAD_RT] > PAD_TRIGGER_ON; }

int zoom_held(void) { return keys[K_LSHIFT] || keys[K_RSHIFT] || inFrame.pad.axes[PAD_LT] > PAD_TRIGGER_ON; }

// Replaced whole (a FIFO or symlink of that name is replaced too, never written into).
void write_int_file(const char *name, int v)
{
    if (settingsFrozen) return;             // a replay never touches the settings files
    char buf[16];
    int n = snprintf(buf, sizeof buf, "%d", v);
    sys_write_file_atomic(name, buf, (size_t)n);
}

// Reads one decimal integer from a settings file; 0 when missing, not a regular file,
// or not exactly one number in the range of int (a value is never wrapped).
int read_int_file(const char *name, int *v)
{
    char buf[256];
    int n = sys_read_small_file(name, buf, (int)sizeof buf - 1);
    if (n < 0 || n == (int)sizeof buf - 1) return 0;
    buf[n] = 0;
    return sys_parse_int(buf, v);
}

// Cuts s to at most maxBytes bytes without splitting a UTF-8 sequence: the cut moves
// back over continuation bytes to the start of the character it would split.
void utf8_cut(char *s, int maxBytes)
{
    int n = (int)strlen(s);
    if (n <= maxBytes) return;
    int cut = maxBytes;
    while (cut > 0 && ((unsigned char)s[cut] & 0xC0) == 0x80) cut--;
    s[cut] = 0;
}

void say(const char *fmt, ...)
{
    char buf[160];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    utf8_cut(buf, 159);                     // the formatter may have split a character
    utf8_cut(buf, MSG_BYTES - 1);
    // a line said again while still shown moves to the front with its count, so a
    // burst of the same news takes one line, not the whole block
    int same = MSG_LINES - 1, n = 1;
    for (int i = 0; i < MSG_LINES; i++)
        if (g_log.msgT[i] > 0 && !strcmp(g_log.msgs[i], buf)) {
            same = i;
            n = (g_log.msgN[i] > 1 ? g_log.msgN[i] : 1) + 1;
            break;
        }
    for (int i = same; i > 0; i--) {
        memcpy(g_log.msgs[i], g_log.msgs[i - 1], MSG_BYTES);
        g_log.msgT[i] = g_log.msgT[i - 1];
        g_log.msgN[i] = g_log.msgN[i - 1];
    }
    memcpy(g_log.msgs[0], buf, strlen(buf) + 1);
    g_log.msgT[0] = 6.0f;
    g_log.msgN[0] = n;
    if (g_app.message) g_app.message(buf);
}

Tally g_tally;

void msg_clear(void)
{
    memset(&g_log, 0, sizeof g_log);
}


int   rnd15(void) { return rand() & 0x7FFF; }
float frand(void) { return (float)rnd15() / 32767.0f; }
void  rnd_seed(unsigned s) { srand(s); }

#define LOOK_SEED 12345u                    // the picture sequence's start
static uint32_t lookState = LOOK_SEED;

void look_seed(uint32_t seed) { lookState = seed; }

int look_rnd15(void)
{
    lookState = lookState * 1103515245u + 12345u;
    return (int)((lookState >> 16) & 0x7FFF);
}

float look_frand(void) { return (float)look_rnd15() / 32767.0f; }

void app_state_reset(void)
{
    gameState = GS_MENU;
    pearlLevel = 0;
    dt = gtime = 0;
    camShake = dmgFlash = hitT = 0;
    mapOpen = menuEscPrev = menuPage = helpShown = uiClick = 0;
    menuHover = -1;
    memset(hoverAnim, 0, sizeof hoverAnim);
    deployIdx = 0;
    forcedBiome = -1;
    loadoutOpen = 0;
    quitArmT = 0;
    menuNote[0] = 0;
    memset(&inFrame, 0, sizeof inFrame);
    mouseX = mouseY = 0;
    mouseLocked = 0;
    viewMode = VIEW_CHASE;
    sndOn = 1; gfxQuality = 2; sensIdx = 2; fovIdx = 1; terrTN = 16;
    setClouds = 1; setFpsHud = 1;
    mouseSens = 0.0025f; fovBase = 66.0f;
    msg_clear();
    g_cursorX = g_cursorY = 0;
    cursorSeen = 0;
    settingsFrozen = 0;
    srand(1);                               // the C library's start: rand() as if never called
    look_seed(LOOK_SEED);
}
