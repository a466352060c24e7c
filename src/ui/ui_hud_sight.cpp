// ui_hud_sight.cpp -- the HUD's round instruments: the cockpit dials, the zoomed
// gunsight with its lead marker on the nearest enemy, and the heading-up radar.
#include "ui/ui.h"
#include "platform/vecmath.h"
#include "campaign/campaign.h"
#include "render/render_gl.h"
#include "net/net.h"
#include "app/app_state.h"
#include <GL/glew.h>
#include <math.h>
#include <stdio.h>

// Turns the player's state and the world's positions into pixel drawings, and expects the
// window-pixel projection of ui_begin_2d to be active. Computing is kept apart from drawing:
// lead_marker, radar_point and heading_text only return values, which gunsight and radar then
// draw. Every radar position goes through radar_point, so one rotation and scale governs them all.
// Colour and blending stay as the last call left them, so each part sets its own colour first.
#define DEG 0.017453293f

void dial(float cx, float value, float max, const char *label)
{
    const float cy = 80;
    glColor3f(0.12f, 0.13f, 0.15f);
    glBegin(GL_TRIANGLE_FAN);
        glVertex2f(cx, cy);
        // Runs to 24 inclusive: the last rim point repeats the first and closes the disc.
        for (int i = 0; i <= 24; i++) {
            float a = 6.2831853f * i / 24;
            glVertex2f(cx + 52 * cosf(a), cy + 52 * sinf(a));
        }
    glEnd();
    glColor3f(0.6f, 0.62f, 0.6f);
    ui_circle(cx, cy, 52, 32);
    glBegin(GL_LINES);
        for (int i = 0; i < 12; i++) {
            float a = 30 * DEG * i;
            glVertex2f(cx + 46 * cosf(a), cy + 46 * sinf(a));
            glVertex2f(cx + 52 * cosf(a), cy + 52 * sinf(a));
        }
    glEnd();
    // A zero max reads as an empty dial instead of dividing by zero.
    float f = max != 0 ? value / max : 0;
    // The needle sweeps 270 degrees counter-clockwise from -135, clamped at both ends: speed 450
    // of 900 gives f = 0.5 and angle 0, pointing right.
    float a = (f < 0 ? -135 : 270 * fminf(f, 1) - 135) * DEG;
    glColor3f(1.0f, 0.75f, 0.3f);
    ui_line(cx, cy, cx + 42 * cosf(a), cy + 42 * sinf(a));
    hud_printf_c(cx, 4, "%s", label);
}

// Returns 1 and writes the pixel position only when a living enemy is within 1600 and its lead
// point is in view; on 0 both outputs stay untouched.
int lead_marker(float *sx, float *sy)
{
    const Plane *t = NULL;
    float best = 1600;
    for (int i = 0; i < MAX_AI; i++) {
        const Plane *p = &en[i];
        if (!p->alive) continue;
        float d = dist3(p->pos, me.pos);
        // The first candidate may lie at exactly 1600; after that only a strictly nearer one
        // replaces it, so ties keep the lower index.
        if (d <= best && (!t || d < best)) { best = d; t = p; }
    }
    if (!t) return 0;
    // Distance over 820 serves as the time to lead by: at 410 the target is moved on by 0.5 of its
    // velocity. The player's own velocity does not enter.
    float lead = best / 820, q[3];
    for (int c = 0; c < 3; c++) q[c] = t->pos[c] + t->vel[c] * lead;
    float clip[4];
    // PV is column-major, and the point's w is taken as 1.
    for (int r = 0; r < 4; r++) clip[r] = PV[r] * q[0] + PV[4 + r] * q[1] + PV[8 + r] * q[2] + PV[12 + r];
    if (clip[3] <= 0) return 0;             // behind the camera
    float nx = clip[0] / clip[3], ny = clip[1] / clip[3];
    if (nx < -1 || nx > 1 || ny < -1 || ny > 1) return 0;
    *sx = (nx * 0.5f + 0.5f) * W;
    *sy = (ny * 0.5f + 0.5f) * H;
    return 1;
}

// The zoomed sight: everything outside the circle masked, cross lines with range
// ticks, the ring, the centre dot and the lead marker.
void gunsight(void)
{
    // The mask's outer radius must pass the window's corners: at 1280 x 720 they lie 734 pixels
    // out and outer is 2048.
    float R = 0.4f * H, cx = W / 2.0f, cy = H / 2.0f, outer = 1.6f * W;
    ui_blend();
    glColor4f(0, 0, 0, 0.94f);
    glBegin(GL_QUADS);
        for (int i = 0; i < 48; i++) {
            float a0 = 6.2831853f * i / 48, a1 = 6.2831853f * (i + 1) / 48;
            glVertex2f(cx + R * cosf(a0), cy + R * sinf(a0));
            glVertex2f(cx + outer * cosf(a0), cy + outer * sinf(a0));
            glVertex2f(cx + outer * cosf(a1), cy + outer * sinf(a1));
            glVertex2f(cx + R * cosf(a1), cy + R * sinf(a1));
        }
    glEnd();
    glLineWidth(2);
    glColor4f(0.05f, 0.05f, 0.05f, 1);
    ui_line(cx - R, cy, cx + R, cy);
    ui_line(cx, cy - R, cx, cy + R);
    // Back to 1, or the ring and later HUD lines would come out thick.
    glLineWidth(1);
    glColor4f(0.1f, 0.1f, 0.1f, 1);
    for (int k = 1; k <= 4; k++) {
        // Ticks sit at fixed pixels, 40 to 160, while the ring scales with the window height.
        float d = 40.0f * k;
        ui_rect_c(cx - d, cy, 2, 12);
        ui_rect_c(cx + d, cy, 2, 12);
        ui_rect_c(cx, cy - d, 12, 2);
        ui_rect_c(cx, cy + d, 12, 2);
    }
    glColor4f(0, 0, 0, 1);
    ui_circle(cx, cy, R, 48);
    glColor4f(0.2f, 0.9f, 0.3f, 1);
    ui_rect_c(cx, cy, 2, 2);
    float sx, sy;
    if (lead_marker(&sx, &sy)) {
        glColor3f(1.0f, 0.2f, 0.2f);
        ui_circle(sx, sy, 8, 12);
    }
}

// Offset from the radar's centre, turned so the player's nose points up; 12000 units make 64
// pixels. At yaw 0 a point 3000 towards -z lands 16 pixels up. Nothing is clipped here.
void radar_point(float x, float z, float *ox, float *oy)
{
    float c = cosf(me.yaw), s = sinf(me.yaw), dx = x - me.pos[0], dz = z - me.pos[2];
    const float k = 64.0f / 12000.0f;
    *ox = (c * dx - s * dz) * k;
    *oy = (-s * dx - c * dz) * k;
}

// One blip of size px when the point lies within lim pixels of the radar's centre.
static void blip(float cx, float cy, float x, float z, float lim, float px)
{
    float ox, oy;
    radar_point(x, z, &ox, &oy);
    if (ox * ox + oy * oy <= lim * lim) ui_rect_c(cx + ox, cy + oy, px, px);
}

void radar(void)
{
    float cx = (float)W - 96, cy = (float)H - 96;
    ui_blend();
    glColor4f(0.2f, 0.9f, 0.4f, 0.8f);
    ui_circle(cx, cy, 64, 32);
    // The sweep is decoration, one turn in about 4.2 seconds of game time; blips do not depend on
    // it.
    float a = 1.5f * gtime;
    ui_line(cx, cy, cx + 64 * cosf(a), cy + 64 * sinf(a));

    static const float AF_COL[3][3] = { { 0.3f, 0.6f, 0.3f }, { 1.0f, 0.25f, 0.3f }, { 0.9f, 0.8f, 0.3f } };
    for (int i = 0; i < naf; i++) {
        // An owner outside the range counts as neutral, keeping the index within AF_COL's three
        // rows.
        int o = afs[i].owner >= SIDE_OWN && afs[i].owner <= SIDE_NEUTRAL ? afs[i].owner : SIDE_NEUTRAL;
        glColor3fv(AF_COL[o]);
        // Limit 61 plus a 4-pixel square's half diagonal, 2.8, stays inside the 64-pixel ring.
        blip(cx, cy, afs[i].x, afs[i].z, 61, 4);
    }
    for (int k = 0; k < 2; k++) {
        float ox, oy;
        radar_point(hqs[k].pos[0], hqs[k].pos[2], &ox, &oy);
        if (ox * ox + oy * oy > 61 * 61) continue;
        if (k == 0) glColor3f(0.3f, 0.6f, 1.0f);
        else glColor3f(1.0f, 0.2f, 1.0f);
        ui_line(cx + ox - 4, cy + oy, cx + ox + 4, cy + oy);
        ui_line(cx + ox, cy + oy - 4, cx + ox, cy + oy + 4);
    }
    glColor3f(1.0f, 0.25f, 0.2f);
    // Planes still in AI_TAXI or a lower state are left off.
    for (int i = 0; i < MAX_AI; i++)
        if (en[i].alive && en[i].aiState > AI_TAXI) blip(cx, cy, en[i].pos[0], en[i].pos[2], 60, 4);
    glColor3f(0.3f, 0.9f, 1.0f);
    for (int i = 0; i < MAX_AI; i++)
        if (wing[i].alive && wing[i].aiState > AI_TAXI) blip(cx, cy, wing[i].pos[0], wing[i].pos[2], 60, 2);
    if (rpT > 0) {                          // the LAN peer in magenta, apart from both sides
        glColor3f(1.0f, 0.4f, 1.0f);
        blip(cx, cy, rp.pos[0], rp.pos[2], 60, 4);
    }
    // north on the ring: a small wedge pointing out where a point far to the north
    // would show (+z)
    float nx, ny;
    // Exactly 12000 away, so the offset is 64 long and dividing by 64 gives a unit vector; (-uy,
    // ux) is its perpendicular, used for the wedge's base.
    radar_point(me.pos[0], me.pos[2] + 12000.0f, &nx, &ny);
    float ux = nx / 64, uy = ny / 64;
    glColor4f(1.0f, 0.95f, 0.6f, 0.95f);
    glBegin(GL_TRIANGLES);
        glVertex2f(cx + 72 * ux, cy + 72 * uy);
        glVertex2f(cx + 62 * ux - 5 * uy, cy + 62 * uy + 5 * ux);
        glVertex2f(cx + 62 * ux + 5 * uy, cy + 62 * uy - 5 * ux);
    glEnd();
    // the ring's colour: the label would otherwise take whichever blip came last
    glColor4f(0.2f, 0.9f, 0.4f, 0.8f);
    hud_printf_c((float)W - 96, (float)H - 184, "雷达 12km");
    char line[32];
    heading_text(line, sizeof line);
    glColor3f(0.9f, 0.95f, 0.9f);
    hud_printf_c((float)W - 96, (float)H - 184 - text_line_h(0), "%s", line);
}

void heading_text(char *out, int n)
{
    float h = heading_deg(me.yaw);
    // The remainder follows the rounding, so 359.6 becomes 360 and prints as 000.
    int d = (int)floorf(h + 0.5f) % 360;
    snprintf(out, (size_t)n, "航向 %03d° %s", d, compass_en(h));
}
