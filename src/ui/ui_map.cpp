// ui_map.cpp -- the full-window tactical map, north (+z) up and east (-x) to the right,
// so it is the world as seen from above: the map square, airfields by owner with
// their names placed where they do not cover each other, both headquarters, every
// live aircraft, the player turned to its heading, and on the Pearl Harbor raid the
// fleet and its magazines.
#include "ui/ui.h"
#include "render/render_gl.h"
#include "campaign/campaign.h"
#include "ordnance/ordnance.h"
#include "net/net.h"
#include "app/app_state.h"
#include "ordnance/ordnance_ships.h"
#include <GL/glew.h>
#include <math.h>

// Draws the tactical map as a 2-D overlay covering the window. Every world position goes through
// one metres-to-pixels mapping, so the frame, the airfields and the moving markers share one scale
// and stay aligned. Drawing runs from back to front: the backdrop and frame first, then the fixed
// sites, the aircraft and the player, then the raid's targets and the legend, so later marks cover
// earlier ones.
#define MAP_HALF 20000.0f                   // m from the centre to the map's edge

void map_point(float x, float z, float *sx, float *sy)
{
    float s = ((W < H ? W : H) - 160) / (2 * MAP_HALF);
    *sx = W / 2.0f - x * s;
    *sy = H / 2.0f + z * s;
}

#define MAP_LABELS 40                       // names on the map at most

// the boxes taken so far by names and marks
static float taken[MAP_LABELS * 2][4];
static int   takenN;

static int box_free(const float b[4])
{
    for (int i = 0; i < takenN; i++)
        if (b[0] < taken[i][2] && taken[i][0] < b[2] && b[1] < taken[i][3] && taken[i][1] < b[3]) return 0;
    return 1;
}

static void take(const float b[4])
{
    if (takenN >= MAP_LABELS * 2) return;
    for (int k = 0; k < 4; k++) taken[takenN][k] = b[k];
    takenN++;
}

static void take_mark(float x, float y, float r)
{
    const float b[4] = { x - r, y - r, x + r, y + r };
    take(b);
}

// A name near the mark at (x, y): above it at lift pixels as usual, else below, to the
// right or to the left, whichever covers no name or mark yet; left out when none does.
static void map_label(float x, float y, float lift, const char *name)
{
    float w = (float)font_width(0, name), asc = (float)fontAscent[0];
    float below = (float)text_line_h(0) - asc;    // cell under the baseline
    const float at[4][2] = {
        { x - w / 2, y + lift }, { x - w / 2, y - lift - asc + 2 },
        { x + 10, y - asc / 2 + 2 }, { x - 10 - w, y - asc / 2 + 2 },
    };
    for (const auto &p : at) {
        float b[4] = { p[0], p[1] - below, p[0] + w, p[1] + asc - 1 };
        if (!box_free(b)) continue;
        take(b);
        draw_text(p[0], p[1], name, 0);
        return;
    }
}

static void map_planes(const Plane *arr, float r, float g, float b)
{
    glColor3f(r, g, b);
    // Scans all MAX_AI slots because dead aircraft can sit between live ones; arr must be that
    // long.
    for (int i = 0; i < MAX_AI; i++) {
        if (!arr[i].alive) continue;
        float x, y;
        map_point(arr[i].pos[0], arr[i].pos[2], &x, &y);
        ui_rect_c(x, y, 3, 3);
    }
}

void draw_tac_map(void)
{
    ui_begin_2d();
    ui_blend();
    glColor4f(0.05f, 0.08f, 0.05f, 0.88f);
    ui_rect(0, 0, (float)W, (float)H);

    float x0, y0, x1, y1;
    map_point(-MAP_HALF, -MAP_HALF, &x0, &y0);
    map_point(MAP_HALF, MAP_HALF, &x1, &y1);
    glColor3f(0.25f, 0.35f, 0.25f);
    ui_rect_loop(x0, y0, x1, y1);

    // the marks first, then the names: the bunkers' before the airfields'
    static const float AF_COL[3][3] = { { 0.3f, 0.6f, 1.0f }, { 1.0f, 0.3f, 0.3f }, { 0.9f, 0.8f, 0.2f } };
    static const float HQ_COL[2][3] = { { 0.4f, 0.7f, 0.3f }, { 1.0f, 0.2f, 0.3f } };
    static const char *const HQ_NAME[2] = { "我总部", "敌总部" };
    takenN = 0;
    float lh = (float)text_line_h(0);
    const float legend[4] = { 0, (float)H - 40 - 3 * lh, (float)W, (float)H };  // the captions' band
    take(legend);
    for (int i = 0; i < naf; i++) {
        float x, y;
        map_point(afs[i].x, afs[i].z, &x, &y);
        int o = afs[i].owner >= SIDE_OWN && afs[i].owner <= SIDE_NEUTRAL ? afs[i].owner : SIDE_NEUTRAL;
        glColor3fv(AF_COL[o]);
        ui_rect_c(x, y, 4, 14);
        ui_rect_c(x, y, 12, 2);
        take_mark(x, y, 7);
    }
    for (int k = 0; k < 2; k++) {
        float x, y;
        map_point(hqs[k].pos[0], hqs[k].pos[2], &x, &y);
        glColor3fv(HQ_COL[k]);
        ui_rect_loop(x - 6, y - 6, x + 6, y + 6);
        take_mark(x, y, 6);
    }
    textOutline = 1;
    for (int k = 0; k < 2; k++) {
        float x, y;
        map_point(hqs[k].pos[0], hqs[k].pos[2], &x, &y);
        glColor3fv(HQ_COL[k]);
        map_label(x, y, 12, HQ_NAME[k]);
    }
    for (int i = 0; i < naf; i++) {
        float x, y;
        map_point(afs[i].x, afs[i].z, &x, &y);
        int o = afs[i].owner >= SIDE_OWN && afs[i].owner <= SIDE_NEUTRAL ? afs[i].owner : SIDE_NEUTRAL;
        glColor3fv(AF_COL[o]);
        map_label(x, y, 18, afs[i].name);
    }
    textOutline = 0;

    map_planes(wing, 0.4f, 0.9f, 1.0f);
    map_planes(en, 1.0f, 0.3f, 0.3f);
    if (rpT > 0 && rp.alive) {              // the LAN peer: a magenta diamond with its name
        float x, y;
        map_point(rp.pos[0], rp.pos[2], &x, &y);
        glColor3f(1.0f, 0.4f, 1.0f);
        glBegin(GL_QUADS);
            glVertex2f(x, y - 6);
            glVertex2f(x + 6, y);
            glVertex2f(x, y + 6);
            glVertex2f(x - 6, y);
        glEnd();
        textOutline = 1;
        map_label(x, y, 10, peerName);
        textOutline = 0;
    }
    float px, py;
    map_point(me.pos[0], me.pos[2], &px, &py);
    // the player's arrow along its heading: the nose's (x, z) is (-sin yaw, -cos yaw),
    // on the map (sin yaw, -cos yaw)
    float fx = sinf(me.yaw), fy = -cosf(me.yaw), rx = fy, ry = -fx;
    glColor3f(1.0f, 1.0f, 0.3f);
    glBegin(GL_TRIANGLES);
        glVertex2f(px + 7 * fx, py + 7 * fy);
        glVertex2f(px - 4 * fx - 4 * rx, py - 4 * fy - 4 * ry);
        glVertex2f(px - 4 * fx + 4 * rx, py - 4 * fy + 4 * ry);
    glEnd();

    if (pearlLevel) {
        glColor3f(1.0f, 0.5f, 0.1f);
        for (int i = 0; i < NUM_SHIPS; i++) {
            if (!ships[i].alive) continue;
            float x, y;
            map_point(ships[i].pos[0], ships[i].pos[2], &x, &y);
            ui_rect_c(x, y, 6, 6);
        }
        glColor3f(1.0f, 0.9f, 0.1f);
        for (int m = 0; m < 2; m++) {
            if (magHp[m] <= 0) continue;
            float x, y;
            map_point(magPos[m][0], magPos[m][2], &x, &y);
            ui_rect_loop(x - 5, y - 5, x + 5, y + 5);
        }
        // the harbour is the enemy's bunker's side of the map
        glColor3f(0.9f, 0.9f, 0.9f);
        hud_printf_c(W / 2.0f, H - 40.0f - lh, "橙点=战列舰 黄框=弹药库 (珍珠港在地图%s侧)",
                     compass_cn(bearing_deg(hqs[1].pos[0], hqs[1].pos[2])));
    }
    glColor3f(0.2f, 1.0f, 0.3f);
    hud_printf_c(W / 2.0f, H - 40.0f - 2 * lh, "绿方块=运输机(补给中, 可护航/拦截)");
    glColor3f(0.8f, 0.9f, 0.8f);
    hud_printf_c(W / 2.0f, H - 40.0f, "战术地图 (M 关闭) | 蓝=我方 红=敌方 黄=我机/中立 | 方框=总部 十字=机场");
    ui_end_2d();
}
