// ui_menu.cpp -- the main menu's logic: the orbiting camera and the display aircraft,
// Esc, the page labels, the button rectangles and hit test, the hover animation and
// what a click (or the pad's A on the highlighted button) does on each page. Drawing
// is in ui_menu_gl.cpp; nothing here draws.
#include "ui/ui_menu.h"
#include "ui/ui_pad.h"
#include "app/app_state.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "render/render.h"
#include "net/net.h"
#include "platform/platform.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

float menuT;
char  menuLabels[MENU_MAX_BUTTONS][MENU_LABEL_BYTES];
static float gColumnW;                      // the page's column width, from its labels (0: not yet)

void menu_reset(void)
{
    menuT = 0;
    gColumnW = 0;
    memset(menuLabels, 0, sizeof menuLabels);
}

#define HANGAR_ROWS 11                   // each side's half of the aircraft table

static const char *SIDE_NAMES[2] = { "同盟国", "轴心国" };

// Formats one label with the length limit, cut back to a whole character.
static void label(char *out, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
static void label(char *out, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(out, MENU_LABEL_BYTES, fmt, ap);
    va_end(ap);
    utf8_cut(out, MENU_LABEL_BYTES - 1);
}

static const char *on_off(int v) { return v ? "开" : "关"; }

const char *menu_stars(int difficulty)
{
    return difficulty >= 3 ? "★★★" : difficulty == 2 ? "★★☆" : "★☆☆";
}

// first row of the hangar's eleven: the Allied half of the table or the Axis half
static int hangar_base(void) { return playerSide == AXIS ? AC_BF109 : AC_SPITFIRE; }

// which of the lobby's three forms is shown
static int lobby_form(void)
{
    if (net_on && net_host && !peer_known) return LOBBY_HOSTING;
    if (net_joining) return LOBBY_JOINING;
    if (net_on && peer_known) return LOBBY_LINKED;
    return LOBBY_ROOMS;
}

static const char *biome_name(int b) { return (b >= 0 && b < NUM_BIOMES) ? BIOMES[b].name : "?"; }

// The page's column width for labels[0..n): the page's own, wider where a label measured
// by the window side needs it (headless nothing is measured), never past the window's
// sides (a label wider still is cut where it is drawn).
static float column_width(char labels[][MENU_LABEL_BYTES], int n)
{
    int wide = menuPage == MENU_SETTINGS || menuPage == MENU_LOBBY || menuPage == MENU_CAMPAIGNS
            || menuPage == MENU_ROOM;
    float w = wide ? MENU_WIDE_W : MENU_COLUMN_W;
    for (int i = 0; i < n && g_app.text_width; i++)
        w = fmaxf(w, (float)g_app.text_width(labels[i]) + 2 * MENU_LABEL_PAD);
    return fmaxf(0.0f, fminf(w, (float)W - 2 * MENU_EDGE));
}

int menu_labels(char labels[][MENU_LABEL_BYTES])
{
    int n = 0;
    switch (menuPage) {
    case MENU_MAIN: {
        static const char *MAIN[6] = {
            "开始游戏 - 选择战役", "机库 - 选择我的战机", "多人联机 (局域网)",
            "设置", "操作说明", "退出游戏",
        };
        for (int i = 0; i < 6; i++) label(labels[n++], "%s", MAIN[i]);
        break;
    }
    case MENU_HANGAR:
        for (int j = 0; j < HANGAR_ROWS; j++) {
            int r = hangar_base() + j;
            label(labels[n++], "[%s] %s · %s%s", CLSNAMES[SPECS[r].aircraftClass], SPECS[r].name,
                  SPECS[r].country, r == playerSpec ? "  [已选]" : "");
        }
        label(labels[n++], "返回主菜单");
        break;
    case MENU_LOBBY:
        switch (lobby_form()) {
        case LOBBY_HOSTING:
            label(labels[n++], "房主等待玩家加入...");
            label(labels[n++], "关闭房间返回");
            break;
        case LOBBY_JOINING:
            label(labels[n++], "正在加入房间...");
            label(labels[n++], "取消加入");
            break;
        case LOBBY_LINKED:
            label(labels[n++], "已连接: %s", peerName);
            label(labels[n++], "断开连接");
            label(labels[n++], "返回主菜单");
            break;
        default:
            // at most 13 rooms fit above the three fixed buttons
            for (int i = 0; i < room_count && n < MENU_MAX_BUTTONS - 3; i++) {
                const Room *r = &rooms[i];
                if (r->version != NET_VERSION)
                    label(labels[n++], "%s (%s) | 版本 v%d, 无法加入", r->name, r->addr, r->version);
                else
                    label(labels[n++], "%s (%s) | %s | 玩家 %d/2", r->name, r->addr, biome_name(r->roomBiome),
                          r->players);
            }
            label(labels[n++], "刷新列表");
            label(labels[n++], "创建房间");
            label(labels[n++], "返回主菜单");
        }
        break;
    case MENU_SETTINGS:
        label(labels[n++], "当前阵营: %s (点击切换)", SIDE_NAMES[playerSide == AXIS]);
        label(labels[n++], "鼠标灵敏度: %.2fx (点击切换)", sensPresets[sensIdx]);
        label(labels[n++], "基础视野 FOV: %d 度 (点击切换)", (int)fovBase);
        label(labels[n++], "地形细节: %s (点击切换)", terrTN == 16 ? "高" : "低");
        label(labels[n++], "云层: %s (点击切换)", on_off(setClouds));
        label(labels[n++], "FPS 显示: %s (点击切换)", on_off(setFpsHud));
        label(labels[n++], "音效: %s (点击切换/F12)", on_off(sndOn));
        label(labels[n++], "战役长度: %s (点击切换)",
              campaignLength == LENGTH_LONG ? "持久 (双方总部三倍耐久)" : "标准");
        label(labels[n++], "画面: %s %dx采样 场景%d%% 画质档%d (%s, 点击切换)", PROFILES[gfxProfile].name,
              PROFILES[gfxProfile].samples > 1 ? PROFILES[gfxProfile].samples : 1,
              gfxScenePct > 0 && !gfxSceneInWindow ? gfxScenePct : 100, gfxQuality,
              gfxProfile != gfxProfileRun ? "采样重启后生效" :
              gfxProfileAuto ? (gfxSoftware ? "软件渲染自动" : "硬件自动") : "已选");
        label(labels[n++], "返回主菜单");
        break;
    case MENU_CAMPAIGNS:
        for (int p = 0; p < NUM_CAMPAIGNS; p++) {
            int k = lvl_order[p];
            label(labels[n++], "%d. %s %s [%s] 4轰队+4攻队+驻守+HQ卫", k + 1, campaignNames[k],
                  menu_stars(lvls[k].difficulty), biome_name(levelBiome[k]));
        }
        label(labels[n++], "返回主菜单");
        break;
    case MENU_ROOM:
        for (int b = 0; b < NUM_BIOMES; b++) label(labels[n++], "创建房主房间: %s", BIOMES[b].name);
        label(labels[n++], "返回");
        break;
    }
    gColumnW = column_width(labels, n);
    return n;
}

// Button i's rectangle in the current state: the pause screen's column, or the menu
// page's column as menu_labels sized it, centred: wide on the settings, LAN lobby,
// campaign list and create-room pages, wider still where a label needs it. The drawn
// box and the click's.
void mc_button_rect(int i, float *x, float *y, float *w, float *h)
{
    if (gameState == GS_PAUSED) {
        *x = W / 2.0f - MENU_COLUMN_W / 2;
        *w = MENU_COLUMN_W;
        *y = H / 2.0f + 60 - 48 * i;
        *h = 40;
        return;
    }
    *w = gColumnW > 0 ? gColumnW : column_width(menuLabels, 0);
    *x = W / 2.0f - *w / 2;
    *y = (float)H - 140 - 42 * i;
    *h = 38;
}

// The button under the window-pixel cursor (y down from the top), -1 for none.
int menu_hit(double cx, double cy, int count)
{
    float mx = (float)cx, my = (float)H - (float)cy;
    for (int i = 0; i < count; i++) {
        float x, y, w, h;
        mc_button_rect(i, &x, &y, &w, &h);
        if (mx >= x && mx <= x + w && my >= y && my <= y + h) return i;
    }
    return -1;
}

static void pick_aircraft(int j)
{
    int r = hangar_base() + j;
    playerSpec = r;
    say("已选择: %s (%s·%s) 内油%.0f升", SPECS[r].name, SPECS[r].country,
        CLSNAMES[SPECS[r].aircraftClass], FUEL_L[r]);
    refresh_models();
}

// The side changes; a type of the other half of the table goes to that half's first.
static void switch_side(void)
{
    playerSide = playerSide == AXIS ? ALLIES : AXIS;
    if (playerSide == AXIS && playerSpec <= AC_IL2) playerSpec = AC_BF109;
    if (playerSide == ALLIES && playerSpec > AC_IL2) playerSpec = AC_SPITFIRE;
    say("切换到%s战役", SIDE_NAMES[playerSide]);
    g_enemySpec = enemySpecForLevel((currentLevel - 1) % NUM_CAMPAIGNS);
    refresh_models();
}

static void settings_click(int i)
{
    switch (i) {
    case 0: switch_side(); break;
    case 1: sensIdx = (sensIdx + 1) % 5; mouseSens = sensPresets[sensIdx] * 0.0025f; break;
    case 2: fovIdx = (fovIdx + 1) % 4; fovBase = fovPresets[fovIdx]; break;
    case 3: terrTN = terrTN == 16 ? 12 : 16; terrain_cache_invalidate(); break;
    case 4: setClouds = !setClouds; break;
    case 5: setFpsHud = !setFpsHud; break;
    case 6: sndOn = sndOn == 1 ? 0 : 1; write_int_file("sound.cfg", sndOn); break;
    case 7:                                 // from the next campaign start on
        campaignLength = campaignLength == LENGTH_LONG ? LENGTH_STANDARD : LENGTH_LONG;
        write_int_file("length.cfg", campaignLength);
        break;
    case 8: profile_toggle(); break;
    case 9: menuPage = MENU_MAIN; break;
    }
}

static void lobby_click(int i, int count)
{
    switch (lobby_form()) {
    case LOBBY_HOSTING:
        if (i == 1) { net_close(); menuPage = MENU_MAIN; }
        break;
    case LOBBY_JOINING:
        if (i == 1) { net_close(); net_rooms_clear(); say("已取消加入"); }
        break;
    case LOBBY_LINKED:                      // the link stays open behind the main menu
        if (i == 1) { net_close(); say("已断开连接"); }
        if (i == 2) menuPage = MENU_MAIN;
        break;
    default: {
        int rooms_shown = count - 3;
        if (i < rooms_shown && rooms[i].version != NET_VERSION) {
            say("%s 的版本不同 (v%d, 本机 v%d), 无法联机", rooms[i].name, rooms[i].version, NET_VERSION);
        } else if (i < rooms_shown) {
            char addr[sizeof rooms[0].addr];
            snprintf(addr, sizeof addr, "%s", rooms[i].addr);
            if (net_join_room(addr)) say("正在加入 %s", addr);
        } else if (i == rooms_shown) {
            net_rooms_clear();
            say("已刷新");
        } else if (i == rooms_shown + 1) {
            menuPage = MENU_ROOM;
        } else {
            net_close();
            menuPage = MENU_MAIN;
        }
    }
    }
}

// What a click on button i of the current page does: the campaign index it picks, or -1.
static int menu_click(int i, int count)
{
    switch (menuPage) {
    case MENU_MAIN:
        switch (i) {
        case 0: lvl_sort(); menuPage = MENU_CAMPAIGNS; break;
        case 1: menuPage = MENU_HANGAR; break;
        case 2: menuPage = MENU_LOBBY; break;
        case 3: menuPage = MENU_SETTINGS; break;
        case 4: helpShown = 1; break;
        case 5: if (g_app.request_close) g_app.request_close(); break;
        }
        break;
    case MENU_HANGAR:
        if (i < HANGAR_ROWS) pick_aircraft(i);
        else menuPage = MENU_MAIN;
        break;
    case MENU_LOBBY: lobby_click(i, count); break;
    case MENU_SETTINGS: settings_click(i); break;
    case MENU_CAMPAIGNS:
        if (i < NUM_CAMPAIGNS) return lvl_order[i];  // the frame starts it
        menuPage = MENU_MAIN;
        break;
    case MENU_ROOM:
        if (i < NUM_BIOMES) {
            hostBiome = i;                  // the room announces it
            if (!net_on) net_init(1, NULL, 0);
            menuPage = MENU_LOBBY;
            say("房主房间: %s 等待加入", BIOMES[i].name);
        } else {
            menuPage = MENU_LOBBY;
        }
        break;
    }
    return -1;
}

// The selected type circles 500 m round bunker 0 at 220 m, gear down, engine turning.
static void display_aircraft(float dt)
{
    float a = 3.0f * menuCamAngle + 2.0f;
    me.alive = 1;
    me.spec = playerSpec;
    me.gearDown = 1;
    me.gearAnim = 1;
    meOnGround = 0;
    mouseFire = 0;
    me.pos[0] = hqs[0].pos[0] + 500.0f * cosf(a);
    me.pos[1] = hqs[0].pos[1] + 220.0f;
    me.pos[2] = hqs[0].pos[2] + 500.0f * sinf(a);
    me.yaw = a + (float)M_PI / 2;
    me.pitch = 0.1f;
    me.roll = 0.3f;
    me.speed = 120;
    me.propAngle += 30.0f * dt;
    if (me.propAngle > 628.0f) me.propAngle -= 628.0f;
}

// One menu frame (game state 0): the campaign index a click (or the pad's A) picked, or -1.
int update_menu(float dt)
{
    menu_camera(dt);
    menuT += dt;
    display_aircraft(dt);
    // the lobby's room list hears rooms only while it is shown; elsewhere the port is free
    if (menuPage == MENU_LOBBY && sock < 0) net_listen();
    if (menuPage != MENU_LOBBY && net_listening) net_close();

    if (key_pressed(K_ESCAPE, &menuEscPrev) || pad_back()) {   // the pad's B or Start too
        if (helpShown) helpShown = 0;
        else if (menuPage != MENU_MAIN) menuPage = MENU_MAIN;
    }

    int count = menu_labels(menuLabels);
    menuHover = -1;
    int chosen;
    if (helpShown) {
        pad_nav(NAV_HELP, 0, 0, -1, dt, &chosen);
        if (uiClick || pad_hit(PAD_A)) helpShown = 0;
        uiClick = 0;
        return -1;
    }
    int over = menu_hit(g_cursorX, g_cursorY, count);
    menuHover = pad_nav(menuPage, count, 0, over, dt, &chosen);
    float k = fminf(1.0f, 12.0f * dt);
    for (int i = 0; i < MENU_MAX_BUTTONS; i++)
        hoverAnim[i] += ((i == menuHover ? 1.0f : 0.0f) - hoverAnim[i]) * k;
    int pick = -1, hit = chosen ? menuHover : uiClick ? over : -1;
    if (hit >= 0) {
        setstep("menu_click");
        pick = menu_click(hit, count);
    }
    uiClick = 0;
    return pick;
}
