// ui_menu_gl.cpp -- drawing the main menu over the live battlefield: the darkening
// veil, the page title and buttons or the help overlay, the hangar's aircraft card,
// the campaign page's notes and the footer with the model sets in use.
#include "ui/ui.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "render/render.h"
#include "assets/assets.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <GL/glew.h>

static const char *const TITLES[7] = {
    "WWII QUORRIN 1943", "机 库", "多人联机 (局域网大厅)", "设 置", "战役选择 (按难度排序)",
    NULL, "创建房间 - 房主选图",
};

// the help overlay's lines, height above the window's middle
static const struct { int dy; const char *text; } HELP[] = {
    {  190, "鼠标: 俯仰/滚转| W/S: 油门| A/D: 方向舵| G: 起落架" },
    {  160, "左键: 开火| 右键/V: 视角| Shift: 瞄准镜| P: 投弹| F11: 画质| F12: 音效" },
    {  130, "B: 三式弹/火箭| C: 地面挂载与补给窗口| F: 召回本编队" },
    {  100, "R: 僚机俯冲轰炸2.5km内敌目标| M: 战术地图| Esc: 暂停| Q 两次: 退出" },
    {   70, "起飞: 停机位滑行(W油门/A-D转向)→对准跑道→加速拉杆" },
    {   40, "胜利: 摧毁敌方总部地堡! 我方地堡被毁则败" },
    {   10, "编队: 人字形玩家居中; 每侧4轰炸队+4进攻队+驻守+HQ卫16" },
    {  -20, "AI: 停机位→滑行→跑道滚跑→起飞→任务→返场降落补give" },
    {  -50, "HQ护卫: 总部2.5km内有敌机自动起飞拦截" },
    {  -80, "中立机场: 低空掠过/降落累计8秒占领" },
    { -110, "死亡后: 按数字键(0=第10个)或点击选择部署机场(含总部机场) " },
    { -140, "运输队: AI专属, 地图绿方块=补给中(可护航/拦截) " },
    { -170, "手柄: 左摇杆 俯仰/滚转| 右摇杆 方向舵| RB/LB 油门| RT 开火| LT 瞄准镜| A 投弹| B 三式弹/火箭" },
    { -200, "手柄: X 起落架| Y 视角| Back 地图| 十字键上 挂载| Start 暂停| 菜单: 十字键选择, A 确定, B 返回" },
};
#define HELP_CLOSE_DY (-230)                // the closing line, a line below the last
static_assert(sizeof(HELP) / sizeof(HELP[0]) == 14, "fourteen help lines above the closing one");

// black, 0.3 at the top edge to 0.62 at the bottom, over the 3-D view
static void veil(void)
{
    ui_blend();
    glBegin(GL_QUADS);
        glColor4f(0, 0, 0, 0.62f); glVertex2f(0, 0);
        glColor4f(0, 0, 0, 0.62f); glVertex2f((float)W, 0);
        glColor4f(0, 0, 0, 0.3f);  glVertex2f((float)W, (float)H);
        glColor4f(0, 0, 0, 0.3f);  glVertex2f(0, (float)H);
    glEnd();
}

static void help_overlay(void)
{
    dt_cb(W / 2.0f, H / 2.0f + 250, "操作说明");
    glColor3f(0.9f, 0.9f, 0.9f);
    for (const auto &l : HELP) hud_printf_c(W / 2.0f, H / 2.0f + l.dy, "%s", l.text);
    glColor3f(0.6f, 0.8f, 1.0f);
    hud_printf_c(W / 2.0f, H / 2.0f + HELP_CLOSE_DY, "点击任意处返回 (手柄 A 或 B)");
}

// The selected type's card to the right of the hangar's column.
static void hangar_card(void)
{
    int r = playerSpec >= 0 && playerSpec < NUM_SPECS ? playerSpec : 0;
    const PlaneSpec &s = SPECS[r];
    // lines a line's pitch apart from the top, a gap before the bars and after them
    float x = W / 2.0f + 250, p = (float)text_line_h(0), y = H - 100.0f;
    glColor3f(1, 1, 1);
    hud_printf(x, y, "%s (%s)", s.name, s.country);
    hud_printf(x, y -= p, "分类: %s", CLSNAMES[s.aircraftClass]);
    stat_bar(x, y -= p + 4, "速度", s.speed);
    stat_bar(x, y -= p, "机动", s.agility);
    stat_bar(x, y -= p, "装甲", s.armor);
    stat_bar(x, y -= p, "火力", s.firepower);
    glColor3f(0.7f, 0.7f, 0.75f);
    hud_printf(x, y -= p + 12, "内油: %.0f 升 (历史值)", FUEL_L[r]);
    hud_printf(x, y -= p, "模型文件夹: %s", SPEC_FOLDER[r]);
    glColor3f(0.62f, 0.72f, 0.92f);
    const char *note = spec_is_seaplane(r) ? "水上机: 仅[海]战役 / 水面起降"
                     : spec_is_bomber(r)   ? "轰炸机: 僚机换战斗机护航(人字)"
                     :                       "战斗机: 可挂航弹/凝固汽油";
    hud_printf(x, y - p, "%s", note);
}

static const char *set_name(const ModelSet *m) { return m && m->name[0] ? m->name : "-"; }

// Called by draw_hud in game state 0, before any 2-D set-up of its own.
void draw_menu(void)
{
    ui_begin_2d();
    veil();
    if (helpShown) {
        help_overlay();
        ui_end_2d();
        return;
    }
    const char *title = menuPage >= 0 && menuPage < 7 ? TITLES[menuPage] : NULL;
    float tb = H - 64.0f;
    if (menuPage == MENU_MAIN) {
        // the subtitle right under the title and clear of the first button: both go up
        // as far as the faces need
        float asc0 = (float)fontAscent[0], desc0 = text_line_h(0) - 1 - asc0;
        float desc1 = text_line_h(1) - 1 - (float)fontAscent[1];
        float sb = tb - desc1 - asc0, over = (H - 102.0f) - (sb - desc0);
        if (over > 0) { tb += over; sb += over; }
        glColor3f(0.75f, 0.85f, 1.0f);
        hud_printf_c(W / 2.0f, sb, "二战空战 · 1943 · 大战场");
    }
    if (title) dt_cb(W / 2.0f, tb, title);
    int n = menu_labels(menuLabels);
    for (int i = 0; i < n; i++) mc_button(i, menuLabels[i]);
    if (menuPage == MENU_MAIN && saveKnown) {
        // the progress the saved game holds, under the buttons
        const SavedShow &v = savedShow;
        int lv = v.level >= 1 && v.level <= NUM_CAMPAIGNS ? v.level : 1;
        int r = v.spec >= 0 && v.spec < NUM_SPECS ? v.spec : 0;
        glColor3f(0.6f, 0.9f, 0.6f);
        hud_printf_c(W / 2.0f, H - 140.0f - 42 * n - 12, "存档: 第%d战役 %s · 得分 %d · 击杀 %d · 战机 %s",
                     lv, campaignNames[lv - 1], v.score, v.kills, SPECS[r].name);
    }
    if (menuPage == MENU_HANGAR) hangar_card();
    if (menuPage == MENU_CAMPAIGNS) {
        glColor3f(0.7f, 0.8f, 1.0f);
        // above the footer's two lines
        hud_printf_c(W / 2.0f, 20.0f + 3 * text_line_h(0), "点击战役出击 · 胜利=摧毁敌总部地堡 · 兵力池200+");
        if (menuNote[0]) {
            glColor3f(1, 0.4f, 0.4f);
            hud_printf_c(W / 2.0f, 20.0f + 2 * text_line_h(0), "%s", menuNote);
        }
    }
    glColor3f(0.6f, 0.6f, 0.62f);
    hud_printf(16, 20.0f + text_line_h(0), "v9.7| 滑行起飞/日志面板/挂载窗口/凝固汽油/HQ卫16/进攻队");
    glColor3f(0.4f, 0.9f, 0.4f);
    hud_printf(16, 20, "我方: %s", set_name(setPlayer));
    hud_printf(320, 20, "敌方: %s", set_name(setEnemy));
    ui_end_2d();
}
