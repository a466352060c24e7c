// ui_hud.cpp -- the overlay's entry: by game state the menu, pause, shot-down and
// campaign-end screens or the flight HUD, whose text columns, bars, warnings and
// message log are drawn here in their fixed order over the 3D picture.
#include "ui/ui.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "render/render_gl.h"
#include "net/net.h"
#include "platform/platform.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include <GL/glew.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

// Picks the overlay for the current game state and, in flight, paints the HUD from the player's
// plane and the campaign's globals. draw_hud wraps the non-menu screens in ui_begin_2d and
// ui_end_2d, so the drawing helpers here work in window pixels with y up. hud_lines chooses the
// warning and message texts while warnings_and_log places them. The altitude and wall clock kept
// between frames feed the sink warning and the frame rate, so the altitude may be stored only
// after the warnings have been worked out.
#define HUD_TEXT 0.9f, 0.95f, 0.9f          // the HUD's line colour

float hudFps = 60;                          // measured frame rate, smoothed
static float hudPrevAlt;                    // altitude at the previous flight HUD ...
// Negative until a flight HUD has been drawn, which keeps the sink warning off.
static float hudPrevT = -1;                 // ... drawn at this game time
static double hudLastT;                     // wall clock of the previous flight HUD

// A zero or negative maximum yields 0 instead of a division, so bars for it stay empty.
static float ratio(float v, float max) { return max > 0 ? clamp01(v / max) : 0; }

// Frame rate over about the last second: each frame's wall-clock length weighs in by
// its share of a second.
static void fps_sample(void)
{
    double now = sys_seconds();
    double d = now - hudLastT;
    // Stored before the test below, so a long gap spoils one sample and the next frame is measured
    // normally.
    hudLastT = now;
    if (d <= 0 || d > 1.0) return;          // first frame, or back from another screen
    float k = (float)d > 1.0f ? 1.0f : (float)d;
    // A drop from 60 to 30 fps gives d = 1/30, so the first slow frame moves the figure by -30/30,
    // to 59.
    hudFps += (1.0f / (float)d - hudFps) * k;
}

static void damage_flash(void)
{
    if (dmgFlash <= 0.01f) return;
    // Strength 1 gives alpha 0.35; the cap of 0.45 takes over from about 1.29, so the picture
    // stays visible under heavy hits.
    float a = 0.35f * dmgFlash;
    ui_blend();
    glColor4f(1, 0, 0, a > 0.45f ? 0.45f : a);
    ui_rect(0, 0, (float)W, (float)H);
}

static void cockpit_panel(void)
{
    glColor3f(0.07f, 0.08f, 0.09f);
    // The strip is 150 high because the dials, centred at y 80 with radius 52, reach from 28 to
    // 132; it must be painted before them.
    ui_rect(0, 0, (float)W, 150);
    glColor3f(0.05f, 0.05f, 0.06f);
    ui_rect(0, 0, 16, (float)H);
    ui_rect((float)W - 16, 0, (float)W, (float)H);
    ui_rect(0, (float)H - 16, (float)W, (float)H);
    dial(W / 2.0f - 200, me.speed * 3.6f, 900, "速度");
    dial(W / 2.0f, me.pos[1], 2500, "高度");
    dial(W / 2.0f + 200, me.throttle * 100, 100, "油门");
}

static void hit_marker(void)
{
    if (hitT <= 0.01f) return;
    float cx = W / 2.0f, cy = H / 2.0f;
    glColor3f(1, 1, 1);
    ui_line(cx - 10, cy - 10, cx + 10, cy + 10);
    ui_line(cx + 10, cy - 10, cx - 10, cy + 10);
}

// Distance of two HUD lines: the face's cell and a pixel, so no two lines touch.
static float pitch(void) { return (float)text_line_h(0); }

// The two bunkers' bars at the top; their hit points just below their left ends.
static void hq_bars(void)
{
    if (pearlLevel) return;
    float c = W / 2.0f, t = (float)H;
    glColor3f(0.2f, 0.2f, 0.2f);
    ui_rect(c - 260, t - 26, c - 20, t - 12);
    ui_rect(c + 20, t - 26, c + 260, t - 12);
    glColor3f(0.3f, 0.6f, 1.0f);
    ui_rect(c - 258, t - 24, c - 258 + (int)(236 * ratio(hqs[0].hp, hqs[0].hpMax)), t - 14);
    glColor3f(1.0f, 0.3f, 0.3f);
    ui_rect(c + 22, t - 24, c + 22 + (int)(236 * ratio(hqs[1].hp, hqs[1].hpMax)), t - 14);
    glColor3f(HUD_TEXT);
    hud_printf_c(c, t - 24, "总部地堡");
    float y = hq_numbers_y();
    hud_printf(c - 260, y, "我 %.0f", hqs[0].hp);
    hud_printf(c + 180, y, "敌 %.0f", hqs[1].hp);
}

float hq_numbers_y(void) { return (float)H - 27 - fontAscent[0]; }

float hud_left_y(int k) { return (float)H - 28 - pitch() * k; }

float part_bar_x(void)
{
    float x = W / 2.0f + 180, right = (float)W - 400;  // clear of the radar's captions
    return x < right ? x : right;
}

float part_bar_y(int k) { return hq_numbers_y() - pitch() * (k + 1); }

static void left_column(void)
{
    glColor3f(HUD_TEXT);
    hud_printf(16, hud_left_y(0), "速度 %4.0f km/h", me.speed * 3.6f);
    hud_printf(16, hud_left_y(1), "高度 %4.0f m", me.pos[1]);
    hud_printf(16, hud_left_y(2), "油门档位 %d/%d", meGear, 5);
    hud_printf(16, hud_left_y(3), "起落架 %s", me.gearDown ? "放下" : "收起");
    hud_printf(16, hud_left_y(4), "兵力: 我 %d | 敌 %d (在空 %d/%d)", strength[0] + reserve[0],
               strength[1] + reserve[1], strength[0], strength[1]);

    float f = ratio(me.fuel, me.fuelCap), y = hud_left_y(5);
    glColor3f(0.2f, 0.2f, 0.2f);
    ui_rect(16, y, 216, y + 14);
    if (f < 0.15f) glColor3f(1.0f, 0.2f, 0.2f);
    else glColor3f(0.9f, 0.7f, 0.2f);
    ui_rect(18, y + 2, 18 + (int)(196 * f), y + 12);
    glColor3f(HUD_TEXT);
    hud_printf(224, y, "燃油 %.0fL", me.fuel);

    hud_printf(16, hud_left_y(6), "炸弹 %d(%s) | 弹夹 %d/%d | 备 %d", me.bombsLeft,
               me.bombKind == BOMB_NAPALM ? "凝固汽油" : "航弹", me.ammo, me.ammoCap, me.ammoReserve);
    if (me.spec == AC_KI30 || me.spec == AC_JU87) {
        glColor3f(1.0f, 0.6f, 0.9f);
        hud_printf(16, hud_left_y(7), "三式弹 %d | B投放 | 延时%d s(数字键)", me.aaBombs, aabFuseSel);
    } else if (me.spec == AC_IL2) {
        glColor3f(1.0f, 0.7f, 0.3f);
        hud_printf(16, hud_left_y(7), "RS-132 火箭 %d | B发射", me.rockets);
    }

    for (int k = 0; k < NUM_PARTS; k++)
        part_bar(part_bar_x(), part_bar_y(k), PART_NAMES[k], ratio(me.partHp[k], me.partHpMax[k]));
}

// Bottom up: the link, the player's own kills, the side's, the score, the flight, and
// with a LAN peer the duel's figures.
static void right_column(void)
{
    int squad = 0;
    for (int i = 0; i < MAX_AI; i++)
        if (wing[i].alive && wing[i].squad == 0) squad++;
    float x = (float)W - 220, p = pitch();
    glColor3f(HUD_TEXT);
    hud_printf(x, 20 + 4 * p, "本编队僚机: %d", squad);
    hud_printf(x, 20 + 3 * p, "得分 %d", score);
    hud_printf(x, 20 + 2 * p, "总击杀 %d", kills);
    hud_printf(x, 20 + p, "本机击落 %d", myKills);
    hud_printf(x, 20, "%s", net_status());
    if (net_on && peer_known) hud_printf(x, 20 + 5 * p, "联机 击落 %d · 被击落 %d", lanKills, lanDeaths);

    float h = ratio(me.hp, me.hpMax);
    glColor3f(0.2f, 0.2f, 0.2f);
    ui_rect(16, 20, 236, 36);
    glColor3f(1 - h, 0.2f + 0.8f * h, 0.2f);
    ui_rect(18, 22, 18 + (int)(216 * h), 34);
    glColor3f(HUD_TEXT);
    hud_printf(244, 22, "血量");
}

// One line of the warning and message block while room is left.
static void add_line(HudLine *out, int *n, const char *text, float r, float g, float b, float a)
{
    // Further lines are dropped once the block is full, so the order of calls in hud_lines is the
    // priority: warnings before log messages.
    if (*n >= HUD_LINES) return;
    HudLine *l = &out[(*n)++];
    // Only the pointer is kept, so the text must stay valid until the line has been drawn.
    l->text = text;
    l->col[0] = r; l->col[1] = g; l->col[2] = b; l->col[3] = a;
}

int hud_lines(HudLine out[HUD_LINES])
{
    int n = 0, sea = spec_is_seaplane(me.spec);
    float agl = me.pos[1] - terrain_h(me.pos[0], me.pos[2]);
    if (meOnGround && me.speed < 8 && !sea)
        add_line(out, &n, "滑行: W 油门 / A-D 转向, 对准跑道后加满油门拉杆", 0.5f, 1.0f, 0.5f, 0.9f);
    // the frame loop has already stored this frame's altitude as the previous one when
    // the HUD draws, so the sink over the last frame is measured against the last HUD
    int lastFrame = hudPrevT >= 0 && gtime - hudPrevT <= 1.5f * dt;
    if (!meOnGround && !sea && agl < 80 && lastFrame && hudPrevAlt - me.pos[1] > 8 * dt)
        add_line(out, &n, "警告: 高度低, 拉起!", 1.0f, 0.25f, 0.25f, 0.9f);
    if (me.fuel <= 0) add_line(out, &n, "警告: 燃油耗尽, 滑翔返场!", 1.0f, 0.5f, 0.0f, 0.9f);
    if (me.partDead[PART_ENGINE]) add_line(out, &n, "警告: 发动机损坏!", 1.0f, 0.5f, 0.1f, 0.9f);
    if (me.tankFire) add_line(out, &n, "警告: 油箱起火!", 1.0f, 0.3f, 0.0f, 0.9f);
    if (loadoutOpen) add_line(out, &n, "挂载: 1航弹 2凝固汽油 3补给, C关闭", 0.6f, 0.9f, 1.0f, 0.9f);
    static char folded[5][MSG_BYTES + 16];  // a line said again, with its count
    for (int i = 0; i < 5; i++) {
        float t = g_log.msgT[i], a = t / 18;
        if (t <= 0) continue;
        const char *text = g_log.msgs[i];
        if (g_log.msgN[i] > 1) {
            snprintf(folded[i], sizeof folded[i], "%s ×%d", text, g_log.msgN[i]);
            text = folded[i];
        }
        add_line(out, &n, text, 0.85f, 0.92f, 1.0f, a < 0.12f ? 0.12f : a > 0.85f ? 0.85f : a);
    }
    return n;
}

void hud_altitude_seen(float alt, float t)
{
    hudPrevAlt = alt;
    hudPrevT = t;
}

float hud_log_y(int n) { return 52 + pitch() * n; }

// Bytes of text that fit in width pixels of font 0, cut on a character boundary.
static int fit_bytes(const char *text, float width)
{
    char part[MSG_BYTES + 16];
    int n = (int)strlen(text), lo = 0;
    for (int i = 1; i <= n; i++) {
        if (i < n && ((unsigned char)text[i] & 0xC0) == 0x80) continue;
        if (i >= (int)sizeof part) break;
        memcpy(part, text, (size_t)i);
        part[i] = 0;
        if (font_width(0, part) > width) break;
        lo = i;
    }
    return lo;
}

// Width a line of the block has: up to the right column, and where a small window
// brings the stall warning or the damage bars down to its height, up to them.
static float log_room(int row)
{
    float room = (float)W - 220 - 32, y = hud_log_y(row);
    float stall = H / 2.0f - 70;            // the stall warning's baseline
    if (fabsf(y - stall) < pitch()) {
        float left = W / 2.0f - font_width(0, "失速警告") / 2.0f - 32;
        if (left < room) room = left;
    }
    float barsBottom = part_bar_y(NUM_PARTS - 1) - (pitch() - fontAscent[0]);  // the lowest label's cell
    if (y + fontAscent[0] >= barsBottom) {
        float bars = part_bar_x() - 32;
        if (bars < room) room = bars;
    }
    return room;
}

// The block from the bottom up; a line longer than its room goes on over the next
// line. At most HUD_LINES lines in all.
static void warnings_and_log(void)
{
    HudLine l[HUD_LINES];
    int n = hud_lines(l), row = 0;
    ui_blend();
    for (int i = 0; i < n && row < HUD_LINES; i++) {
        glColor4fv(l[i].col);
        const char *t = l[i].text;
        while (*t && row < HUD_LINES) {
            float room = log_room(row);
            int b = font_width(0, t) > room ? fit_bytes(t, room) : (int)strlen(t);
            if (b <= 0) b = (int)strlen(t);
            char piece[MSG_BYTES + 16];
            snprintf(piece, sizeof piece, "%.*s", b, t);
            draw_text(16, hud_log_y(row++), piece, 0);
            t += b;
            while (*t == ' ') t++;
        }
    }
}

static void centre_lines(void)
{
    float cx = W / 2.0f, cy = H / 2.0f;
    if (!me.alive) {
        glColor3f(1.0f, 0.4f, 0.3f);
        hud_printf_c(cx, cy, "已坠毁 - 正在重生...");
    } else if (fmodf(gtime, 0.6f) < 0.35f && me.speed < 50 && !meOnGround) {
        glColor3f(1.0f, 0.85f, 0.2f);
        hud_printf_c(cx, cy - 70, "失速警告");
    }
    if (!mouseLocked) {
        glColor3f(1, 1, 0);
        hud_printf_c(cx, cy + 40, "鼠标已解锁 (按ESC暂停)");
    }
    if (me.alive) {
        ui_blend();
        glColor4f(0.9f, 1.0f, 0.9f, 0.85f);
        ui_line(cx - 14, cy, cx - 5, cy);
        ui_line(cx + 5, cy, cx + 14, cy);
        ui_line(cx, cy - 14, cx, cy - 5);
        ui_line(cx, cy + 5, cx, cy + 14);
        ui_circle(cx, cy, 4, 16);
    }
    if (setFpsHud) {
        glColor3f(0.6f, 0.6f, 0.62f);
        hud_printf((float)W - 120, (float)H - 28, "FPS %.0f", hudFps);
    }
}

// The flight HUD of game state 1, in its drawing order.
void draw_flight_hud(void)
{
    fps_sample();
    textOutline = 1;
    int zoom = zoom_held() && me.alive;
    damage_flash();
    if (viewMode == VIEW_COCKPIT && me.alive) cockpit_panel();
    if (zoom) gunsight();
    hit_marker();
    hq_bars();
    left_column();
    right_column();
    radar();
    if (me.alive) warnings_and_log();
    centre_lines();
    textOutline = 0;
    hud_altitude_seen(me.pos[1], gtime);
}

void draw_hud(void)
{
    // The menu leaves before ui_begin_2d, so the matrix push and pop here stay paired.
    if (gameState == GS_MENU) { draw_menu(); return; }
    ui_begin_2d();
    switch (gameState) {
    case GS_PLAYING: draw_flight_hud(); break;
    case GS_PAUSED: draw_pause(); break;
    case GS_SHOT_DOWN: draw_shot_down(); break;
    case GS_OVER: draw_campaign_end(); break;
    }
    ui_end_2d();
}

// The whole overlay over a drawn frame: what the game state shows, and the map when open.
void draw_overlay(void)
{
    draw_hud();
    if (mapOpen && gameState == GS_PLAYING) draw_tac_map();
}
