// campaign_capture.cpp -- who owns the neutral airfields and when a campaign ends.
// A neutral field goes to the side whose aircraft stand on it long enough; a
// campaign ends with a headquarters bunker, or on Pearl Harbor with the fleet.
#include "campaign/campaign.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>

#define CAPTURE_SECONDS 8.0f            // progress that takes a field
#define PLAYER_CAPTURE_R 700.0f         // the player, on the ground
#define AI_CAPTURE_R     800.0f         // AI aircraft, on the ground, at half rate

// 3-D distance from the field's point at sea level; a NaN position is never near
static int near_field(const Airfield *a, const float p[3], float r)
{
    const float at[3] = { a->x, 0.0f, a->z };
    return dist3(p, at) < r;
}

static int side_parked_near(const Plane *arr, const Airfield *a)
{
    for (int i = 0; i < MAX_AI; i++)
        if (arr[i].alive && arr[i].onGround && near_field(a, arr[i].pos, AI_CAPTURE_R)) return 1;
    return 0;
}

static void decay(float *c, float dt) { *c = fmaxf(*c - 0.5f * dt, 0.0f); }

// Both sides' progress on every neutral field. The other side's presence does not
// hold progress back, and a field once owned never turns neutral again.
void update_capture(float dt)
{
    for (int i = 0; i < naf; i++) {
        Airfield *a = &afs[i];
        if (a->owner != SIDE_NEUTRAL) continue;
        if (me.alive && meOnGround && near_field(a, me.pos, PLAYER_CAPTURE_R)) a->capture[0] += dt;
        else if (side_parked_near(wing, a)) a->capture[0] += 0.5f * dt;
        else decay(&a->capture[0], dt);
        if (a->capture[0] > CAPTURE_SECONDS) {
            a->owner = SIDE_OWN;
            a->capture[0] = a->capture[1] = 0;
            say("中立机场 %s 被我方占领! 可部署/补给", a->name);
        }
        // the enemy's turn runs even when the field has just fallen to side 0
        if (side_parked_near(en, a)) a->capture[1] += 0.5f * dt;
        else decay(&a->capture[1], dt);
        if (a->capture[1] > CAPTURE_SECONDS) {
            a->owner = SIDE_ENEMY;
            a->capture[0] = a->capture[1] = 0;
            say("中立机场 %s 被敌方占领!", a->name);
        }
    }
}

// The end message of the campaign's rule, or 0 while it goes on. The enemy bunker is
// looked at first, so losing both in one frame is a victory.
static const char *end_message(void)
{
    if (pearlLevel) {
        int shipsLeft = 0, carriersLeft = 0;
        for (int i = 0; i < NUM_SHIPS; i++) shipsLeft += ships[i].alive != 0;
        for (int i = 0; i < NUM_CARRIERS; i++) carriersLeft += !carrierDead[i];
        if (shipsLeft == 0) { campaignWon = 1; return "珍珠港任务完成: 美舰全部击沉!"; }
        if (carriersLeft == 0) { campaignWon = 0; return "六航母全数沉没... 任务失败"; }
        return 0;
    }
    if (hqs[1].hp <= 0) { hqs[1].hp = 0; campaignWon = 1; return "敌方总部地堡被摧毁! 战役胜利!"; }
    if (hqs[0].hp <= 0) { hqs[0].hp = 0; campaignWon = 0; return "我方总部地堡被摧毁! 战役失败..."; }
    return 0;
}

// Called by every hit that can sink a ship or break a bunker; only a running battle
// can end, so a second call after the end changes nothing.
void check_win(void)
{
    if (gameState != GS_PLAYING) return;
    const char *msg = end_message();
    if (!msg) return;
    gameState = GS_OVER;
    capture_mouse(0);                   // the result screen waits for Enter
    say("%s", msg);
}
