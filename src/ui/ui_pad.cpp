// ui_pad.cpp -- the gamepad on the screens of buttons: one highlight shared by the
// menu pages, the pause screen and the shot-down screen, moved by the d-pad or the
// left stick with a repeat while held, chosen with A; the mouse takes the highlight
// back when it moves onto a button. Reads only the frame's input record.
#include "ui/ui_pad.h"
#include "app/app_state.h"

static struct {
    int    screen;                      // the screen the highlight belongs to, -1 none yet
    int    cursor;                      // the pad's highlighted button, -1 none
    int    used;                        // the pad moved or chose last (not the mouse)
    int    dir;                         // the direction held the frame before: -1 up, 1 down
    int    stale;                       // held since before the screen opened: no step until let go
    float  repeatT;                     // s until a held direction moves again
    double cx, cy;                      // the cursor as last seen
} nav = { -1, -1, 0, 0, 0, 0.0f, 0.0, 0.0 };

void pad_nav_reset(void)
{
    nav.screen = nav.cursor = -1;
    nav.used = nav.dir = nav.stale = 0;
    nav.repeatT = 0;
    nav.cx = nav.cy = 0;
}

void pad_nav_watch(void)
{
    if (inFrame.pitchIn != 0 || inFrame.rollIn != 0 || uiClick) nav.used = 0;  // the captured mouse, a click
    if (inFrame.pad.hits) nav.used = 1;
}

// -1 up, 1 down, 0 neither: the d-pad, else the left stick past half way.
static int held_dir(void)
{
    if (pad_down(PAD_UP)) return -1;
    if (pad_down(PAD_DOWN)) return 1;
    float y = inFrame.pad.axes[PAD_LY];
    return y < -PAD_NAV_STICK ? -1 : y > PAD_NAV_STICK ? 1 : 0;
}

// This frame's step: at once when a direction is pushed, then again after the first
// delay and at the repeat while it stays held; a direction held as the screen opened
// (the stick pushed in a dive as Start pauses) moves nothing until let go or changed.
static int nav_step(float dt)
{
    int d = held_dir(), step = 0;
    if (nav.stale) {
        if (d == nav.dir) return 0;         // still only what was held
        nav.stale = 0;
    }
    if (d != nav.dir) {
        step = d;
        nav.repeatT = PAD_REPEAT_FIRST_S;
    } else if (d) {
        nav.repeatT -= dt;
        if (nav.repeatT <= 0) {
            step = d;
            nav.repeatT += PAD_REPEAT_S;
            if (nav.repeatT <= 0) nav.repeatT = PAD_REPEAT_S;  // a long frame moves once
        }
    }
    nav.dir = d;
    return step;
}

int pad_nav(int screen, int count, int first, int mouseOver, float dt, int *chosen)
{
    *chosen = 0;
    if (screen != nav.screen) {             // the pointer as it stands and the pad as held: no move on this screen yet
        nav.screen = screen;
        nav.cursor = nav.used ? first : -1;
        nav.cx = g_cursorX;
        nav.cy = g_cursorY;
        nav.dir = held_dir();
        nav.stale = nav.dir != 0;
    }
    if (g_cursorX != nav.cx || g_cursorY != nav.cy) {
        nav.cx = g_cursorX;
        nav.cy = g_cursorY;
        if (mouseOver >= 0) nav.cursor = -1, nav.used = 0;  // the mouse's highlight now
    }
    int step = nav_step(dt);
    if (count <= 0) {
        nav.cursor = -1;
        return -1;
    }
    if (nav.cursor >= count) nav.cursor = count - 1;
    if (first < 0 || first >= count) first = 0;
    if (step) {
        nav.used = 1;
        if (nav.cursor < 0) nav.cursor = mouseOver >= 0 ? mouseOver : first;
        else nav.cursor = (nav.cursor + step + count) % count;
    }
    int shown = nav.cursor >= 0 ? nav.cursor : mouseOver;
    if (pad_hit(PAD_A)) {
        nav.used = 1;
        if (shown >= 0) *chosen = 1;
        else shown = first;             // nothing highlighted: A shows where it starts
        nav.cursor = shown;
    }
    return shown;
}

int pad_back(void) { return pad_hit(PAD_B) || pad_hit(PAD_START); }
