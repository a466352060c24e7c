// ui_hud_screens.cpp -- the shot-down screen with its choice of redeploy airfield
// (number keys, a click, or the pad's highlight and A) and the campaign-end screen.
#include "ui/ui.h"
#include "ui/ui_pad.h"
#include "campaign/campaign.h"
#include "net/net.h"
#include "app/app_state.h"
#include <GL/glew.h>

// Bottom of the k-th own airfield's button on the shot-down screen.
static float shot_button_y(int k) { return H / 2.0f + 60 - 46 * k; }

// 1 while the cursor (its height measured from the bottom) is over button k.
static int shot_button_over(int k)
{
    float mx = (float)g_cursorX, my = (float)H - (float)g_cursorY, y = shot_button_y(k);
    return mx >= W / 2.0f - 200 && mx <= W / 2.0f + 200 && my >= y && my <= y + 40;
}

static int shotHighlight = -1;               // the button drawn highlighted, -1 none

int shot_down_pick(void)
{
    int k = 0, picked = -1, over = -1;
    for (int i = 0; i < naf; i++) {
        if (afs[i].owner != SIDE_OWN) continue;
        if ((k < 9 && key_tapped(K_1 + k)) || (k == 9 && key_tapped(K_0))) picked = k;
        if (shot_button_over(k)) over = k;
        if (uiClick && over == k) picked = k;
        k++;
    }
    int chosen;
    shotHighlight = pad_nav(NAV_SHOT_DOWN, k, deployIdx, over, dt, &chosen);
    if (chosen) picked = shotHighlight;
    if (picked >= 0) deployIdx = picked;
    return picked;
}

void draw_shot_down(void)
{
    shot_down_pick();
    float cx = W / 2.0f, cy = H / 2.0f;
    ui_blend();
    glColor4f(0, 0, 0, 0.6f);
    ui_rect(0, 0, (float)W, (float)H);
    banner_text(cx, cy + 160, "已 坠 毁", 1.0f, 0.4f, 0.3f);
    if (deathCause[0]) {                    // what brought the player down, above the banner
        glColor3f(1.0f, 0.75f, 0.6f);
        hud_printf_c(cx, cy + 172 + fontAscent[1], "%s", deathCause);
    }
    glColor3f(0.9f, 0.9f, 0.9f);
    hud_printf_c(cx, cy + 110, "选择部署机场 (按数字键或点击):");
    int k = 0;
    for (int i = 0; i < naf; i++) {
        if (afs[i].owner != SIDE_OWN) continue;
        float y = shot_button_y(k);
        ui_blend();
        int lit = k == shotHighlight;
        glColor4f(lit ? 0.35f : 0.15f, 0.25f, 0.45f, 0.9f);
        ui_rect(cx - 200, y, cx + 200, y + 40);
        if (lit) {                          // the highlight's accent bar and frame, as the menu's
            glColor4f(1.0f, 0.78f, 0.25f, 1.0f);
            ui_rect(cx - 200, y, cx - 195, y + 40);
            ui_rect_loop(cx - 200, y, cx + 200, y + 40);
        }
        glColor3f(1, 1, 1);
        hud_printf_c(cx, y + 12, "%d. %s", k + 1, afs[i].name);
        k++;
    }
    glColor3f(0.6f, 0.8f, 1.0f);
    hud_printf_c(cx, cy - 140, "重生倒计时 %.1f 秒 · 当前选择: %d 号", me.respawnT, deployIdx + 1);
}

void draw_campaign_end(void)
{
    ui_blend();
    glColor4f(0, 0, 0, 0.7f);
    ui_rect(0, 0, (float)W, (float)H);
    if (campaignWon) banner_text(W / 2.0f, H / 2.0f + 20, "战役胜利! 敌方总部地堡被摧毁!", 0.3f, 1.0f, 0.3f);
    else banner_text(W / 2.0f, H / 2.0f + 20, "战役失败! 我方总部地堡被摧毁!", 1.0f, 0.3f, 0.3f);
    glColor3f(1, 1, 1);
    hud_printf_c(W / 2.0f, H / 2.0f - 40, "按 [回车] 返回战役列表");

    // the battle's account under the banner
    const Tally *t = &g_tally;
    int s = (int)t->seconds;
    float y = H / 2.0f - 40 - 1.5f * text_line_h(0), p = (float)text_line_h(0);
    glColor3f(0.85f, 0.9f, 1.0f);
    hud_printf_c(W / 2.0f, y, "战斗时间 %d:%02d · 得分 %d", s / 60, s % 60, score);
    hud_printf_c(W / 2.0f, y - p, "本机击落 %d · 本机损失 %d · 我方总击落 %d", myKills, t->playerLosses, killsInLevel);
    hud_printf_c(W / 2.0f, y - 2 * p, "飞机损失: 我方 %d · 敌方 %d", t->losses[0] + t->playerLosses, t->losses[1]);
    hud_printf_c(W / 2.0f, y - 3 * p, "炸弹命中目标: 我方 %d · 敌方 %d", t->bombsOnTarget[0], t->bombsOnTarget[1]);
    hud_printf_c(W / 2.0f, y - 4 * p, "夺取机场: 我方 %d · 敌方 %d", t->afTaken[0], t->afTaken[1]);
    if (net_on || lanKills || lanDeaths)
        hud_printf_c(W / 2.0f, y - 5 * p, "联机对战: 击落对手 %d · 被对手击落 %d", lanKills, lanDeaths);
}
