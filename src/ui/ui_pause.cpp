// ui_pause.cpp -- the button every clickable screen draws (menu pages and the pause
// screen) and the pause screen itself. Their clicks are handled by the menu update
// and the pause frame, which use the same rectangles.
#include "ui/ui.h"
#include "ui/ui_pad.h"
#include "campaign/campaign.h"
#include "app/app_state.h"
#include <GL/glew.h>
#include <stdio.h>
#include <string.h>

int mc_label_width(const char *label) { return font_width(0, label); }

// Button i with its label centred in it, the label cut back to whole characters where
// even the widest column the window allows is too narrow for it.
void mc_button(int i, const char *label)
{
    float a = hoverAnim[((i % 16) + 16) % 16];
    float x, y, w, h;
    mc_button_rect(i, &x, &y, &w, &h);
    char text[MENU_LABEL_BYTES];
    snprintf(text, sizeof text, "%s", label);
    int tw = mc_label_width(text);
    for (int n = (int)strlen(text); n > 0 && tw > w - 2 * MENU_LABEL_PAD; n--) {
        utf8_cut(text, n - 1);
        tw = mc_label_width(text);
    }
    ui_blend();
    glColor4f(0.09f + 0.16f * a, 0.11f + 0.2f * a, 0.15f + 0.28f * a, 0.9f);
    ui_rect(x, y, x + w, y + h);
    glColor4f(1.0f, 0.78f, 0.25f, 0.2f + 0.8f * a);
    ui_rect(x, y, x + 5, y + h);
    glColor4f(0.4f + 0.45f * a, 0.58f + 0.32f * a, 0.85f, 1);
    ui_rect_loop(x, y, x + w, y + h);
    if (a > 0.4f) glColor3f(1.0f, 0.95f, 0.55f);
    else glColor3f(0.9f, 0.93f, 0.97f);
    draw_text(W / 2.0f - tw / 2.0f, y + h / 2 - 9, text, 0);
}

static const char *const PAUSE_LABELS[PAUSE_BUTTONS] = {
    "继续游戏", "保存进度", "保存并退出到主菜单", "直接退出到主菜单",
};

// The pause overlay in the HUD's pixel projection (game state 2).
void draw_pause(void)
{
    ui_blend();
    glColor4f(0, 0, 0, 0.55f);
    ui_rect(0, 0, (float)W, (float)H);
    banner_text(W / 2.0f, H / 2.0f + 170, "游 戏 暂 停", 1.0f, 0.8f, 0.2f);
    glColor3f(0.8f, 0.85f, 1.0f);
    hud_printf_c(W / 2.0f, H / 2.0f + 130, "ESC 或 [继续游戏] 返回战斗");
    for (int i = 0; i < PAUSE_BUTTONS; i++) mc_button(i, PAUSE_LABELS[i]);
    if (saveNote[0]) {
        if (saveNoteOk) glColor3f(0.5f, 1.0f, 0.5f);
        else glColor3f(1.0f, 0.4f, 0.4f);
        hud_printf_c(W / 2.0f, H / 2.0f - 124, "%s", saveNote);
    }
    glColor3f(0.6f, 0.6f, 0.62f);
    hud_printf_c(W / 2.0f, H / 2.0f - 160, "保存写入 savegame.cfg · 启动自动读取");
}
