// ui_map.cpp -- the full-window tactical map, north up (world x right, z up): the
// map square, airfields by owner with their names, both headquarters, every live
// aircraft, the player, and on the Pearl Harbor raid the fleet and its magazines.
#include "ui/ui.h"
#include "render/render_gl.h"
#include "campaign/campaign.h"
#include "ordnance/ordnance.h"
#include "net/net.h"
#include "app/app_state.h"
#include "ordnance/ordnance_ships.h"
#include <GL/glew.h>

#define MAP_HALF 20000.0f                   // m from the centre to the map's edge

void map_point(float x, float z, float *sx, float *sy)
{
    float s = ((W < H ? W : H) - 160) / (2 * MAP_HALF);
    *sx = W / 2.0f + x * s;
    *sy = H / 2.0f + z * s;
}

static void map_planes(const Plane *arr, float r, float g, float b)
{
    glColor3f(r, g, b);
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

    static const float AF_COL[3][3] = { { 0.3f, 0.6f, 1.0f }, { 1.0f, 0.3f, 0.3f }, { 0.9f, 0.8f, 0.2f } };
    for (int i = 0; i < naf; i++) {
        float x, y;
        map_point(afs[i].x, afs[i].z, &x, &y);
        int o = afs[i].owner >= SIDE_OWN && afs[i].owner <= SIDE_NEUTRAL ? afs[i].owner : SIDE_NEUTRAL;
        glColor3fv(AF_COL[o]);
        ui_rect_c(x, y, 4, 14);
        ui_rect_c(x, y, 12, 2);
        hud_printf_c(x, y + 18, "%s", afs[i].name);
    }

    static const float HQ_COL[2][3] = { { 0.4f, 0.7f, 0.3f }, { 1.0f, 0.2f, 0.3f } };
    static const char *const HQ_NAME[2] = { "我总部", "敌总部" };
    for (int k = 0; k < 2; k++) {
        float x, y;
        map_point(hqs[k].pos[0], hqs[k].pos[2], &x, &y);
        glColor3fv(HQ_COL[k]);
        ui_rect_loop(x - 6, y - 6, x + 6, y + 6);
        hud_printf_c(x, y + 12, "%s", HQ_NAME[k]);
    }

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
        hud_printf_c(x, y + 10, "%s", peerName);
    }
    float px, py;
    map_point(me.pos[0], me.pos[2], &px, &py);
    glColor3f(1.0f, 1.0f, 0.3f);
    glBegin(GL_TRIANGLES);
        glVertex2f(px, py - 5);
        glVertex2f(px - 4, py + 4);
        glVertex2f(px + 4, py + 4);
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
        glColor3f(0.9f, 0.9f, 0.9f);
        hud_printf_c(W / 2.0f, H - 60.0f, "橙点=战列舰 黄框=弹药库 (珍珠港在地图北侧)");
    }
    glColor3f(0.2f, 1.0f, 0.3f);
    hud_printf_c(W / 2.0f, H - 80.0f, "绿方块=运输机(补给中, 可护航/拦截)");
    glColor3f(0.8f, 0.9f, 0.8f);
    hud_printf_c(W / 2.0f, H - 40.0f, "战术地图 (M 关闭) | 蓝=我方 红=敌方 黄=我机/中立 | 方框=总部 十字=机场");
    ui_end_2d();
}
