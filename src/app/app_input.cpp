// app_input.cpp -- the bodies of the key, cursor, mouse-button and scroll callbacks, the
// presses latched between frames, and what the playing frame reads of the input gathered
// in one record for the recorder; the state they fill is the base tier's, app_state.cpp.
#include "app/app.h"
#include "app/app_state.h"
#include <string.h>

int viewToggles;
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
// for the next frame, so the recorder keeps it with the other keys.
void input_focus(int focused)
{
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
