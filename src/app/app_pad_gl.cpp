// app_pad_gl.cpp -- the gamepad through GLFW's standard gamepad mappings: the first
// joystick GLFW has a mapping for is the player's, polled once a frame after the events
// into the input record (input_pad); one plugged in or pulled out while playing is
// taken or dropped with a message-log line. KORVA_PAD_SCRIPT names a test's file of
// pad states by frame, read in place of the device: from the state on, the same path.
#include <GLFW/glfw3.h>
#include "app/app_gl.h"
#include "app/app_state.h"
#include "platform/platform.h"
#include <stdio.h>
#include <string.h>

#define PAD_NAME_BYTES    64
#define PAD_SCRIPT_LINES  256
#define PAD_SCRIPT_BYTES  (64 * 1024)

static_assert(sizeof(((GLFWgamepadstate *)0)->buttons) == sizeof(((PadState *)0)->buttons) &&
              sizeof(((GLFWgamepadstate *)0)->axes) == sizeof(((PadState *)0)->axes),
              "PadState is GLFW's gamepad state, field for field");

static int  padJid = -1;                    // the joystick in use, -1 none
static char padName[PAD_NAME_BYTES];

// a test's script: what happens at which frame (frames counted by the polls, from 1)
enum { PS_CONNECT, PS_NOMAP, PS_DISCONNECT, PS_STATE, PS_MARK };
struct PadScriptLine {
    long             frame;
    int              what;                  // PS_
    char             name[PAD_NAME_BYTES];  // PS_CONNECT, PS_NOMAP, PS_MARK
    GLFWgamepadstate st;                    // PS_STATE
};
static PadScriptLine script[PAD_SCRIPT_LINES];
static int  scriptOn, scriptN, scriptAt;
static long scriptFrame;
static GLFWgamepadstate scriptState;        // the state the script holds now

// A joystick plugged in: taken when no pad is in use and GLFW knows its mapping.
static void pad_plugged(int jid, const char *name, int mapped)
{
    if (!name || !name[0]) name = "?";
    if (!mapped) {
        say("手柄 %s 没有标准映射, 无法使用", name);
        return;
    }
    if (padJid >= 0) return;                // one pad at a time: the first stays
    padJid = jid;
    snprintf(padName, sizeof padName, "%s", name);
    utf8_cut(padName, PAD_NAME_BYTES - 1);
    say("手柄已连接: %s", padName);
}

// The first joystick present with a mapping, taken (start-up, or the pad in use gone);
// at start-up the ones without a mapping are named too.
static void pad_find(int nameUnmapped)
{
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST && padJid < 0; jid++) {
        if (!glfwJoystickPresent(jid)) continue;
        if (glfwJoystickIsGamepad(jid)) pad_plugged(jid, glfwGetGamepadName(jid), 1);
        else if (nameUnmapped) pad_plugged(jid, glfwGetJoystickName(jid), 0);
    }
}

static void pad_unplugged(int jid)
{
    if (jid != padJid) return;
    say("手柄已断开: %s", padName);
    padJid = -1;
    input_pad(NULL);                        // nothing of it stays held
    if (!scriptOn) pad_find(0);             // another one still plugged in
}

// GLFW's hot-plug callback, called during the event polls.
static void joystick_cb(int jid, int event)
{
    if (scriptOn) return;                   // a test's pad only
    int mapped = glfwJoystickIsGamepad(jid);
    if (event == GLFW_CONNECTED) pad_plugged(jid, mapped ? glfwGetGamepadName(jid) : glfwGetJoystickName(jid), mapped);
    else if (event == GLFW_DISCONNECTED) pad_unplugged(jid);
}

// GLFW's state of a pad at rest: buttons up, sticks centred, triggers let go.
static void pad_rest(GLFWgamepadstate *st)
{
    memset(st, 0, sizeof *st);
    st->axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = st->axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
}

// "a+start" (or "-", none) into the buttons of st; 0 when a name is unknown.
static int script_buttons(const char *list, GLFWgamepadstate *st)
{
    static const char *const NAMES[PAD_BUTTONS] = {
        "a", "b", "x", "y", "lb", "rb", "back", "start", "guide", "lthumb", "rthumb",
        "up", "right", "down", "left",
    };
    if (!strcmp(list, "-")) return 1;
    char buf[128];
    snprintf(buf, sizeof buf, "%s", list);
    for (char *tok = strtok(buf, "+"); tok; tok = strtok(NULL, "+")) {
        int b = 0;
        while (b < PAD_BUTTONS && strcmp(tok, NAMES[b])) b++;
        if (b == PAD_BUTTONS) return 0;
        st->buttons[b] = GLFW_PRESS;
    }
    return 1;
}

// One line "FRAME connect NAME" | "FRAME nomap NAME" | "FRAME disconnect" |
// "FRAME state BUTTONS [LX LY RX RY LT RT]" (GLFW's values) | "FRAME mark NAME" (the
// test's "pad" event); 0 when it is none of them.
static int script_line(const char *text, PadScriptLine *l)
{
    char what[16] = "", rest[128] = "";
    int used = 0;
    memset(l, 0, sizeof *l);
    if (sscanf(text, "%ld %15s %n", &l->frame, what, &used) < 2 || l->frame < 1) return 0;
    snprintf(rest, sizeof rest, "%s", text + used);
    rest[strcspn(rest, "\r\n")] = 0;
    if (!strcmp(what, "connect") || !strcmp(what, "nomap") || !strcmp(what, "mark")) {
        l->what = what[0] == 'c' ? PS_CONNECT : what[0] == 'n' ? PS_NOMAP : PS_MARK;
        snprintf(l->name, sizeof l->name, "%s", rest);
        return rest[0] != 0;
    }
    if (!strcmp(what, "disconnect")) { l->what = PS_DISCONNECT; return 1; }
    if (strcmp(what, "state")) return 0;
    l->what = PS_STATE;
    pad_rest(&l->st);
    char buttons[128];
    float *a = l->st.axes;
    int n = sscanf(rest, "%127s %f %f %f %f %f %f", buttons, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]);
    return (n == 1 || n == 7) && script_buttons(buttons, &l->st);
}

// KORVA_PAD_SCRIPT read whole; a line it cannot read is said and skipped.
static void script_load(const char *path)
{
    static char text[PAD_SCRIPT_BYTES];
    long n = sys_read_file(path, text, PAD_SCRIPT_BYTES - 1);
    scriptOn = 1;
    pad_rest(&scriptState);
    if (n < 0) {
        printf("[pad] script %s cannot be read\n", path);
        return;
    }
    text[n] = 0;
    int lineNo = 0;
    for (char *line = text, *next; line; line = next) {
        next = strchr(line, '\n');
        if (next) *next++ = 0;
        lineNo++;
        if (line[0] == '#' || line[strspn(line, " \t\r")] == 0) continue;
        if (scriptN == PAD_SCRIPT_LINES || !script_line(line, &script[scriptN])) {
            printf("[pad] script %s line %d skipped: %s\n", path, lineNo, line);
            continue;
        }
        scriptN++;
    }
    printf("[TRACE] pad script: %d lines from %s\n", scriptN, path);
}

// This frame of the script: its lines due, then the state it holds; 0 with no pad in.
static int script_poll(GLFWgamepadstate *st)
{
    scriptFrame++;
    for (; scriptAt < scriptN && script[scriptAt].frame <= scriptFrame; scriptAt++) {
        const PadScriptLine *l = &script[scriptAt];
        switch (l->what) {
        case PS_CONNECT: pad_plugged(0, l->name, 1); break;
        case PS_NOMAP: pad_plugged(1, l->name, 0); break;
        case PS_DISCONNECT: pad_unplugged(0); break;
        case PS_STATE: scriptState = l->st; break;
        case PS_MARK: test_event_pad(l->name); break;
        }
    }
    *st = scriptState;
    return padJid >= 0;
}

void pad_init(void)
{
    const char *path = sys_env("KORVA_PAD_SCRIPT");
    if (path && path[0]) script_load(path);
    glfwSetJoystickCallback(joystick_cb);
    if (!scriptOn) pad_find(1);
    fflush(stdout);
}

void pad_poll(void)
{
    GLFWgamepadstate st;
    int have = scriptOn ? script_poll(&st) : padJid >= 0 && glfwGetGamepadState(padJid, &st) == GLFW_TRUE;
    if (!have) {
        input_pad(NULL);
        return;
    }
    PadState ps;
    memcpy(ps.buttons, st.buttons, sizeof ps.buttons);
    memcpy(ps.axes, st.axes, sizeof ps.axes);
    input_pad(&ps);
}

// How often a pad is read while a slow screen (the paced menu, a still screen) waits
// for its next frame, s: a tap shorter than such a frame is still latched.
static const double PAD_READ_S = 1.0 / 60.0;

// The wait of a slow screen, no longer than the pad's read interval while a pad is in
// (a test's script steps once a frame, so it is left alone).
double pad_wait_s(double wait)
{
    return padJid >= 0 && !scriptOn && wait > PAD_READ_S ? PAD_READ_S : wait;
}

// Between the frames of a slow screen: the pad in use read again.
void pad_poll_between(void)
{
    if (padJid >= 0 && !scriptOn) pad_poll();
}
