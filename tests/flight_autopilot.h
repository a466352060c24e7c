// flight_autopilot.h -- a small autopilot for the whole-sortie tests: it moves the
// mouse and presses W and S as a player would to hold a flight path, a bank and a speed.
#pragma once
#include "flight_fixture.h"
#include "platform/vecmath.h"
#include "app/app_state.h"

inline float wrap_pi(float a)
{
    while (a > (float)M_PI) a -= 2 * (float)M_PI;
    while (a < -(float)M_PI) a += 2 * (float)M_PI;
    return a;
}

// mouse moves that bring the nose toward a flight-path angle and the wings to a bank
inline void steer(float gammaT, float rollT)
{
    float v = fixture_vlen_or(1.0f);
    float gamma = asinf(clampf(meVel[1] / v, -1, 1));
    float horiz = sqrtf(meVel[0] * meVel[0] + meVel[2] * meVel[2]);
    float path = atan2f(meVel[1], fmaxf(horiz, 1.0f));
    float alpha = me.pitch - path;     // nose above the flight path
    float pitchT = clampf(gammaT + alpha + 1.2f * (gammaT - gamma), -0.4f, 0.5f);
    float p = clampf(3.0f * (pitchT - me.pitch), -1.5f, 1.5f);
    float q = clampf(3.0f * (rollT - me.roll), -1.5f, 1.5f);
    // p and q are stick rates; a frame's pixels move the stick p * dt
    mouseY = -p * FX_DT / (mouseSens * MOUSE_STICK_S);
    mouseX = -q * FX_DT / (mouseSens * MOUSE_STICK_S);
}

// W or S toward a speed, one throttle step at a time
inline void hold_speed(float target)
{
    float v = fixture_vlen_or(0.0f);
    keys[K_W] = v < target - 8;
    keys[K_S] = v > target + 8;
}

inline float heading_to(float x, float z)
{
    return atan2f(-(x - me.pos[0]), -(z - me.pos[2]));
}
