// app_input.cpp -- the bodies of the key, cursor, mouse-button and scroll callbacks, the
// gamepad's poll with its dead zones, the presses latched between frames, and what the
// playing frame reads of the input gathered in one record for the recorder; the state
// they fill is the base tier's, app_state.cpp.
#include "app/app.h"
#include "app/app_state.h"
#include <math.h>
#include <string.h>

int viewToggles;
static unsigned char hitsPending[NUM_KEYS]; // presses since the frame began
static PadFrame padPending;                 // the pad's last poll, its presses since the frame began
static uint16_t padSeen;                    // the buttons down at the last poll, heeded or not
static int padAway;                         // the window is not focused: the pad is watched, not heeded

void input_reset(void)
{
    memset(hitsPending, 0, sizeof hitsPending);
    memset(&padPending, 0, sizeof padPending);
    padSeen = 0;
    padAway = 0;
    viewToggles = 0;
}

// One stick's two axes with the dead zone taken out round the middle and the rest
// rescaled to reach 1 at the rim, in the stick's own direction: just past the zone
// the input is small, not a jump. A broken reading (not finite) is the middle.
static void stick_dead_zone(const float in[2], float out[2])
{
    float x = in[0], y = in[1], m = sqrtf(x * x + y * y);
    out[0] = out[1] = 0;
    if (!isfinite(m) || m <= PAD_STICK_DEAD) return;
    float s = fminf((m - PAD_STICK_DEAD) / (1.0f - PAD_STICK_DEAD), 1.0f) / m;
    out[0] = fmaxf(-1.0f, fminf(1.0f, x * s));
    out[1] = fmaxf(-1.0f, fminf(1.0f, y * s));
}

// A trigger from -1 (let go) .. 1 (pulled full) to 0..1, its first travel read as
// let go and the rest rescaled.
static float trigger_dead_zone(float v)
{
    float t = 0.5f * (v + 1.0f);
    if (!(t > PAD_TRIGGER_DEAD)) return 0.0f;
    return fminf((t - PAD_TRIGGER_DEAD) / (1.0f - PAD_TRIGGER_DEAD), 1.0f);
}

// An axis in whole steps of 1/PAD_AXIS_STEPS, finer than any pad's own jitter: the
// recording of a stick moved all the time keeps to the bytes that change.
static float axis_steps(float v) { return roundf(v * PAD_AXIS_STEPS) / PAD_AXIS_STEPS; }

void pad_map(const PadState *s, PadFrame *out)
{
    memset(out, 0, sizeof *out);
    for (int b = 0; b < PAD_BUTTONS; b++)
        if (s->buttons[b]) out->held |= (uint16_t)(1u << b);
    stick_dead_zone(&s->axes[PAD_LX], &out->axes[PAD_LX]);
    stick_dead_zone(&s->axes[PAD_RX], &out->axes[PAD_RX]);
    out->axes[PAD_LT] = trigger_dead_zone(s->axes[PAD_LT]);
    out->axes[PAD_RT] = trigger_dead_zone(s->axes[PAD_RT]);
    for (float &a : out->axes) a = axis_steps(a);
}

// The window side's poll, once a frame after the events: a button down now and up at
// the poll before is a press, kept until the frame reads it; held for many frames it
// is still one press. While the window is not focused the pad (read by the system
// whatever window has the focus) is at rest for the game, and a button still held
// when the focus comes back is no press.
void input_pad(const PadState *s)
{
    if (g_rview.on) return;                 // the battle sees the recording
    PadFrame now;
    if (s) pad_map(s, &now);
    else memset(&now, 0, sizeof now);
    uint16_t pressed = (uint16_t)(now.held & ~padSeen);
    padSeen = now.held;
    if (padAway) {
        memset(&now, 0, sizeof now);
        pressed = 0;
    }
    now.hits = (uint16_t)(padPending.hits | pressed);
    padPending = now;
}

void input_key(int key, int action)
{
    if (g_rview.on) { replay_view_key(key, action); return; }  // the battle sees the recording
    if (key < 0 || key >= NUM_KEYS) return;
    keys[key] = (action != 0) ? 1 : 0;      // 0 release, 1 press, 2 repeat
    if (action == 1) hitsPending[key] = 1;  // a tap let go before the frame still counts
}

// The presses since the previous frame become this frame's (the keys' and the pad's),
// the mouse's pixels become stick movement at the sensitivity of the moment, and the
// latches start again.
void input_frame_begin(void)
{
    memcpy(inFrame.hits, hitsPending, sizeof inFrame.hits);
    memset(hitsPending, 0, sizeof hitsPending);
    inFrame.pad = padPending;
    padPending.hits = 0;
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

// The window losing focus in flight pauses the game as Esc would: the press is latched
// for the next frame, so the recorder keeps it with the other keys. Away, the pad is
// not heeded (input_pad).
void input_focus(int focused)
{
    padAway = !focused;
    if (g_rview.on || focused) return;
    if (gameState == GS_PLAYING) hitsPending[K_ESCAPE] = 1;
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
    f->pad = padPending;
}

void input_apply(const FrameInput *f)
{
    memcpy(keys, f->keys, sizeof keys);
    memcpy(hitsPending, f->hits, sizeof hitsPending);
    viewToggles = f->viewToggles;
    deployIdx = f->deployIdx;
    mouseFire = f->mouseFire;
    fovBase = f->fovBase;
    padPending = f->pad;
}
