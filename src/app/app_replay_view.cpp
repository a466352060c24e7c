// app_replay_view.cpp -- watching a recording in the window (korva --replay): pause,
// single frames, 1/4 to 8 times speed, and the camera: the recorded player's own view,
// a chase camera on any live aircraft, or a free camera flown with the keys and the
// mouse. The window's keys and mouse come here instead of reaching the battle, which
// only ever sees the recorded input. Headless: the window side draws with the view set.
#include "app/app.h"
#include "flight/flight.h"
#include "render/render.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include <math.h>
#include <stdio.h>
#include <string.h>

#define VIEW_SPEEDS 6
static const float VIEW_SPEED[VIEW_SPEEDS] = { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f };
#define VIEW_SPEED_1X   2                   // index of the recorded speed
#define VIEW_MAX_FRAMES 32                  // recorded frames at most per drawn frame
#define FREE_CAM_SPEED  60.0f               // m/s, four times with Shift
#define FREE_CAM_TURN   0.003f              // radians per pixel of the mouse

ReplayView g_rview;

static unsigned char viewKeys[NUM_KEYS];

void replay_view_begin(void)
{
    memset(&g_rview, 0, sizeof g_rview);
    memset(viewKeys, 0, sizeof viewKeys);
    g_rview.on = 1;
    g_rview.speedIdx = VIEW_SPEED_1X;
    g_rview.target = -1;
}

float replay_view_speed(void) { return VIEW_SPEED[g_rview.speedIdx]; }

// The aircraft the chase camera follows: -1 the player, 0..87 wing, 88..175 en.
static Plane *view_plane(int t)
{
    if (t < 0) return &me;
    return t < MAX_AI ? &wing[t] : &en[t - MAX_AI];
}

// The next live aircraft after (step 1) or before (step -1) the current one.
static void next_target(int step)
{
    int n = 2 * MAX_AI + 1;
    int t = g_rview.target + 1;             // 0 the player, then wing, then en
    for (int k = 0; k < n; k++) {
        t = ((t + step) % n + n) % n;
        if (view_plane(t - 1)->alive) { g_rview.target = t - 1; return; }
    }
}

void replay_view_key(int key, int action)
{
    if (key < 0 || key >= NUM_KEYS) return;
    int press = action == 1;
    viewKeys[key] = action != 0;
    if (!press) return;
    switch (key) {
    case K_SPACE: g_rview.paused = !g_rview.paused; break;
    case K_PERIOD: if (g_rview.paused) g_rview.step = 1; break;
    case K_UP: if (g_rview.speedIdx < VIEW_SPEEDS - 1) g_rview.speedIdx++; break;
    case K_DOWN: if (g_rview.speedIdx > 0) g_rview.speedIdx--; break;
    case K_C:
        g_rview.cam = (g_rview.cam + 1) % 3;
        if (g_rview.cam == RVIEW_FREE) {    // the free camera starts where the eye was
            memcpy(g_rview.pos, camEye, sizeof g_rview.pos);
            g_rview.yaw = atan2f(-camFw[0], -camFw[2]);
            g_rview.pitch = asinf(clampf(camFw[1], -1.0f, 1.0f));
        }
        break;
    case K_RIGHT: next_target(1); break;
    case K_LEFT: next_target(-1); break;
    case K_ESCAPE: case K_Q: g_rview.quit = 1; break;
    }
}

void replay_view_mouse(double dx, double dy)
{
    if (g_rview.cam != RVIEW_FREE) return;
    g_rview.yaw -= (float)dx * FREE_CAM_TURN;
    g_rview.pitch = clampf(g_rview.pitch - (float)dy * FREE_CAM_TURN, -1.5f, 1.5f);
}

// How many recorded frames this drawn frame of real length real plays.
int replay_view_due(float real, float nextDt)
{
    if (g_rview.step) { g_rview.step = 0; return 1; }
    if (g_rview.paused || nextDt <= 0) return 0;
    g_rview.acc += real * VIEW_SPEED[g_rview.speedIdx];
    int n = 0;
    while (g_rview.acc >= nextDt && n < VIEW_MAX_FRAMES) { g_rview.acc -= nextDt; n++; }
    if (n == VIEW_MAX_FRAMES) g_rview.acc = 0;  // a slow machine falls behind, never spirals
    return n;
}

// The camera for drawing: eye and target, 0 for the recorded view.
int replay_view_camera(float dt, float eye[3], float target[3])
{
    if (g_rview.cam == RVIEW_FREE) {
        float F[3] = { -sinf(g_rview.yaw) * cosf(g_rview.pitch), sinf(g_rview.pitch),
                       -cosf(g_rview.yaw) * cosf(g_rview.pitch) };
        float R[3] = { cosf(g_rview.yaw), 0, -sinf(g_rview.yaw) };
        float v = FREE_CAM_SPEED * (viewKeys[K_LSHIFT] || viewKeys[K_RSHIFT] ? 4.0f : 1.0f) * dt;
        float f = (float)(viewKeys[K_W] - viewKeys[K_S]), r = (float)(viewKeys[K_D] - viewKeys[K_A]);
        float u = (float)(viewKeys[K_R] - viewKeys[K_F]);
        for (int i = 0; i < 3; i++) g_rview.pos[i] += v * (f * F[i] + r * R[i]) + (i == 1 ? v * u : 0);
        float g = terrain_h(g_rview.pos[0], g_rview.pos[2]) + 2.0f;
        if (g_rview.pos[1] < g) g_rview.pos[1] = g;
        for (int i = 0; i < 3; i++) {
            eye[i] = g_rview.pos[i];
            target[i] = eye[i] + 100.0f * F[i];
        }
        return 1;
    }
    if (g_rview.cam == RVIEW_CHASE) {
        Plane *p = view_plane(g_rview.target);
        if (!p->alive) {
            g_rview.target = -1;
            p = &me;
        }
        float F[3], U[3];
        pose_basis(p->yaw, p->pitch, p->roll, F, U, NULL);
        for (int i = 0; i < 3; i++) {
            eye[i] = p->pos[i] - 22.0f * F[i] + 6.0f * U[i];
            target[i] = p->pos[i] + 45.0f * F[i] + 2.0f * U[i];
        }
        return 1;
    }
    return 0;
}

// The status line: frame, speed, pause and camera.
void replay_view_status(char *out, int n)
{
    static const char *CAM[3] = { "录像视角", "追踪", "自由" };
    char who[32] = "玩家";
    if (g_rview.target >= 0)
        snprintf(who, sizeof who, "%s %d", g_rview.target < MAX_AI ? "友机" : "敌机", g_rview.target % MAX_AI + 1);
    float s = VIEW_SPEED[g_rview.speedIdx];
    snprintf(out, n, "回放 %u/%u  %s%gx  %s%s%s", replay_frame_at(), replay_frames(),
             g_rview.paused ? "暂停  " : "", s, CAM[g_rview.cam],
             g_rview.cam == RVIEW_CHASE ? ": " : "", g_rview.cam == RVIEW_CHASE ? who : "");
}
