// render_camera.cpp -- the chase, cockpit and menu cameras, the camera basis the
// billboards use, and the frame's projection. Headless: plain matrix arithmetic on
// the world records, so the camera is tested without a window.
#include "render/render.h"
#include "assets/assets.h"
#include "flight/flight.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include <math.h>
#include <stdlib.h>
#include <string.h>

float camPos[3] = { 2000.0f, 600.0f, 4000.0f }, camLook[3];
float camEye[3] = { 2000.0f, 600.0f, 4000.0f };
float camFw[3], camRt[3], camUp[3];
float menuCamAngle;
float viewM[16], projM[16], PV[16];

// The camera, the terrain grid cache, the clouds and the aircraft's levels of detail back
// to their program start. The grid's rebuild count goes on: the GL side re-uploads the
// mesh when it changes.
void render_reset(void)
{
    static const float EYE_START[3] = { 2000.0f, 600.0f, 4000.0f };
    memcpy(camPos, EYE_START, sizeof camPos);
    memcpy(camEye, EYE_START, sizeof camEye);
    memset(camLook, 0, sizeof camLook);
    memset(camFw, 0, sizeof camFw);
    memset(camRt, 0, sizeof camRt);
    memset(camUp, 0, sizeof camUp);
    menuCamAngle = 0;
    memset(viewM, 0, sizeof viewM);
    memset(projM, 0, sizeof projM);
    memset(PV, 0, sizeof PV);
    terrain_cache_invalidate();
    terrLastN = -1;
    terrTV = terrN = 0;
    memset(hgrid, 0, sizeof hgrid);
    memset(clouds, 0, sizeof clouds);
    memset(planeLod, 0, sizeof planeLod);
    aircraftLodForce = -1;
}

// Look-at with world up +y: rows s, u, -f and the eye moved to the origin.
void m_lookAt(float out[16], const float eye[3], const float target[3])
{
    const float up[3] = { 0.0f, 1.0f, 0.0f };
    float f[3] = { target[0] - eye[0], target[1] - eye[1], target[2] - eye[2] };
    norm3(f);
    float s[3], u[3];
    cross3(s, f, up);
    norm3(s);
    cross3(u, s, f);
    memset(out, 0, 16 * sizeof(float));
    out[0] = s[0];  out[4] = s[1];  out[8] = s[2];
    out[1] = u[0];  out[5] = u[1];  out[9] = u[2];
    out[2] = -f[0]; out[6] = -f[1]; out[10] = -f[2];
    out[12] = -dot3(s, eye);
    out[13] = -dot3(u, eye);
    out[14] = dot3(f, eye);
    out[15] = 1.0f;
}

void camera_basis(const float eye[3], const float target[3])
{
    const float up[3] = { 0.0f, 1.0f, 0.0f };
    for (int i = 0; i < 3; i++) camFw[i] = target[i] - eye[i];
    norm3(camFw);
    cross3(camRt, camFw, up);
    norm3(camRt);
    cross3(camUp, camRt, camFw);
}

// 2 rand / 32767 - 1 over the 15-bit range the game's random numbers use (glibc's
// rand reaches 2^31, which would throw the eye kilometres off)
static float rand_pm1(void) { return 2.0f * frand() - 1.0f; }

// Chase or cockpit view: smoothed towards the desired eye and target, then shaken.
void update_camera(float dt)
{
    float F[3], U[3];
    pose_basis(me.yaw, me.pitch, me.roll, F, U, NULL);
    const float *P = me.pos;
    float E[3], T[3], k;
    if (viewMode == VIEW_COCKPIT) {
        for (int i = 0; i < 3; i++) {
            E[i] = P[i] + 0.9f * F[i] + 0.95f * U[i];
            T[i] = E[i] + 100.0f * F[i];
        }
        k = 30.0f * dt;
    } else {
        for (int i = 0; i < 3; i++) {
            E[i] = P[i] - 22.0f * F[i] + 6.0f * U[i];
            T[i] = P[i] + 45.0f * F[i] + 2.0f * U[i];
        }
        k = 14.0f * dt;
    }
    k = fminf(fmaxf(k, 0.0f), 1.0f);
    for (int i = 0; i < 3; i++) {
        camPos[i] += (E[i] - camPos[i]) * k;
        camLook[i] += (T[i] - camLook[i]) * k;
    }

    camShake *= fmaxf(1.0f - 3.0f * dt, 0.0f);
    float rz = rand_pm1(), ry = rand_pm1(), rx = rand_pm1();
    float s[3] = { camShake * rx, camShake * ry, camShake * rz };
    float tgt[3];
    for (int i = 0; i < 3; i++) {
        camEye[i] = camPos[i] + s[i];
        tgt[i] = camLook[i] + s[i];
    }
    m_lookAt(viewM, camEye, tgt);
    camera_basis(camEye, tgt);
}

// The menu's camera: a slow circle of 2600 m at 500 m around the map centre, looking
// at bunker 0. Called by the menu state every frame.
void menu_camera(float dt)
{
    menuCamAngle += 0.12f * dt;
    float E[3] = { 2600.0f * cosf(menuCamAngle), 500.0f, 2600.0f * sinf(menuCamAngle) };
    float k = fminf(2.0f * dt, 1.0f);
    for (int i = 0; i < 3; i++) camPos[i] += (E[i] - camPos[i]) * k;
    memcpy(camLook, hqs[0].pos, sizeof camLook);
    memcpy(camEye, camPos, sizeof camEye);
    m_lookAt(viewM, camPos, camLook);
    camera_basis(camPos, camLook);
}

float camera_fov(void)
{
    float fov = fovBase + 0.04f * me.speed;
    if (zoom_held() && me.alive && gameState == GS_PLAYING) fov *= 0.35f;
    return fov;
}

// Perspective with near 0.5 m and far 60000 m for the window's aspect; PV follows.
void build_projection(void)
{
    float f = 1.0f / tanf(camera_fov() * (float)M_PI / 180.0f / 2.0f);
    float aspect = H > 0 ? (float)W / (float)H : 1.0f;
    memset(projM, 0, sizeof projM);
    projM[0] = f / aspect;
    projM[5] = f;
    projM[10] = -1.0000167f;
    projM[11] = -1.0f;
    projM[14] = -1.0000083f;
    m_mul(PV, projM, viewM);
}

// A bar over an object (a bunker's, a ship's hit points): drawn at its size in metres
// until that would pass BAR_MAX_PX pixels of half-width on screen, then held there; left
// out while the eye is within `near` metres of the object's centre (across the ground),
// on its deck or beside it. Returns the factor for the bar's size, 0 when left out.
float bar_fit(const float at[3], const float centre[3], float near, float hw)
{
    float dx = camEye[0] - centre[0], dz = camEye[2] - centre[2];
    if (dx * dx + dz * dz < near * near) return 0;
    float d[3] = { at[0] - camEye[0], at[1] - camEye[1], at[2] - camEye[2] };
    float dist = sqrtf(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (dist < 1.0f) return 0;
    float f = 1.0f / tanf(camera_fov() * (float)M_PI / 180.0f / 2.0f);
    float px = hw * f * (H > 0 ? H : 720) * 0.5f / dist;    // half-width on screen
    return px > BAR_MAX_PX ? BAR_MAX_PX / px : 1.0f;
}
