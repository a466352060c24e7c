// pad_fixture.h -- gamepad states as GLFW gives them, for the tests that feed the pad:
// at rest, or with one button down.
#pragma once
#include "app/app_state.h"
#include <string.h>

// buttons up, sticks centred, triggers let go (GLFW's -1); button b down unless -1
inline PadState pad_pressing(int b = -1)
{
    PadState s;
    memset(&s, 0, sizeof s);
    s.axes[PAD_LT] = s.axes[PAD_RT] = -1.0f;
    if (b >= 0 && b < PAD_BUTTONS) s.buttons[b] = 1;
    return s;
}
