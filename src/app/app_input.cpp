// app_input.cpp -- the input state the callbacks fill, the settings with their
// presets and small files, and the six-line message log behind say.
#include "app/app.h"
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

InputFrame inFrame;
unsigned char (&keys)[NUM_KEYS] = inFrame.keys;
float      &mouseFire = inFrame.fire;
double     mouseX, mouseY;
int        mouseLocked;
int        viewMode;
int        viewToggles;
int        sndOn = 1, gfxQuality = 2, sensIdx = 2, fovIdx = 1, terrTN = 16;
int        setClouds = 1, setFpsHud = 1;
float      mouseSens = 0.0025f, fovBase = 66.0f;
const float sensPresets[5] = { 0.5f, 0.75f, 1.0f, 1.5f, 2.0f };
const float fovPresets[4]  = { 55.0f, 66.0f, 80.0f, 95.0f };
MessageLog g_log;

double     g_cursorX, g_cursorY;
static int cursorSeen;                      // the first cursor event only records
static unsigned char hitsPending[NUM_KEYS]; // presses since the frame began

void input_key(int key, int action)
{
    if (g_rview.on) { replay_view_key(key, action); return; }  // the battle sees the recording
    if (key < 0 || key >= NUM_KEYS) return;
    keys[key] = (action != 0) ? 1 : 0;      // 0 release, 1 press, 2 repeat
    if (action == 1) hitsPending[key] = 1;  // a tap let go before the frame still counts
}

// The presses since the previous frame become this frame's, the mouse's pixels become
// stick movement at the sensitivity of the moment, and both latches start again.
void input_frame_begin(void)
{
    memcpy(inFrame.hits, hitsPending, sizeof inFrame.hits);
    memset(hitsPending, 0, sizeof hitsPending);
    inFrame.pitchIn = (float)(-mouseY * mouseSens) * MOUSE_STICK_S;
    inFrame.rollIn = (float)(-mouseX * mouseSens) * MOUSE_STICK_S;
    mouseX = mouseY = 0;
}

void input_cursor(double x, double y)
{
    if (g_rview.on) {
        if (cursorSeen) replay_view_mouse(x - g_cursorX, y - g_cursorY);
        cursorSeen = 1;
        g_cursorX = x;
        g_cursorY = y;
        return;
    }
    if (cursorSeen && mouseLocked) {
        mouseX += x - g_cursorX;
        mouseY += y - g_cursorY;
    }
    cursorSeen = 1;
    g_cursorX = x;
    g_cursorY = y;
}

void input_cursor_restart(void)
{
    cursorSeen = 0;
    mouseX = mouseY = 0;
}

void input_button(int button, int action)
{
    if (g_rview.on) return;
    if (gameState != GS_PLAYING) {
        if (action == 1) uiClick = 1;
        if (button == 0 && action == 0) mouseFire = 0.0f;  // let go on a screen: guns stop
        return;
    }
    if (button == 0) {
        mouseFire = (action == 1) ? 1.0f : 0.0f;
    } else if (button == 1 && action == 1 && viewToggles < 255) {
        viewToggles++;                      // the frame changes the view, as V does
    }
}

void input_scroll(double dy)
{
    if (g_rview.on) return;
    if (gameState != GS_PLAYING) return;
    fovBase -= 4.0f * (float)dy;
    if (fovBase < 30.0f) fovBase = 30.0f;
    if (fovBase > 95.0f) fovBase = 95.0f;
}

void input_capture(FrameInput *f)
{
    memset(f, 0, sizeof *f);
    memcpy(f->keys, keys, sizeof f->keys);
    memcpy(f->hits, hitsPending, sizeof f->hits);
    f->viewToggles = (unsigned char)viewToggles;
    f->deployIdx = deployIdx;
    f->mouseFire = mouseFire;
    f->fovBase = fovBase;
}

void input_apply(const FrameInput *f)
{
    memcpy(keys, f->keys, sizeof keys);
    memcpy(hitsPending, f->hits, sizeof hitsPending);
    viewToggles = f->viewToggles;
    deployIdx = f->deployIdx;
    mouseFire = f->mouseFire;
    fovBase = f->fovBase;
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

// Replaced whole (a FIFO or symlink of that name is replaced too, never written into).
void write_int_file(const char *name, int v)
{
    if (replay_playing()) return;           // a replay never touches the settings files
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
    for (int i = MSG_LINES - 1; i > 0; i--) {
        memcpy(g_log.msgs[i], g_log.msgs[i - 1], MSG_BYTES);
        g_log.msgT[i] = g_log.msgT[i - 1];
    }
    memcpy(g_log.msgs[0], buf, strlen(buf) + 1);
    g_log.msgT[0] = 6.0f;
}

void msg_clear(void)
{
    memset(&g_log, 0, sizeof g_log);
}
