// ordnance_bombs.cpp -- the bomb and napalm pool: the fall at 1.5 g with a smoke
// trail, the burst on the ground or in the air, and what each side's bursts hit.
// The player's side hurts ships, magazines and the enemy bunker; the enemy hurts the
// carriers and the player. Napalm only lights a fire zone.
#include "ordnance/ordnance.h"
#include "flight/flight.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>

Bomb bombs[MAX_BOMBS];

#define BOMB_GRAVITY    14.7f           // m/s^2: the bombs fall at 1.5 g
#define BOMB_SHIP_R     150.0f          // m, ships and carriers caught by a burst
#define BOMB_MAG_R      60.0f           // m, magazines
#define BOMB_HQ_R       160.0f          // m, the enemy bunker
#define BOMB_PLAYER_R   60.0f           // m, the player under an enemy burst
#define BOMB_SHIP_DMG   1200.0f
#define BOMB_MAG_DMG    400.0f
#define BOMB_HQ_DMG     250.0f
#define BOMB_CARRIER_DMG 250.0f
#define BOMB_PLAYER_DMG 35.0f

static void burst_side0(const float at[3])
{
    pearl_surprise();
    for (int i = 0; i < NUM_SHIPS; i++)
        if (ships[i].alive && dist3(ships[i].pos, at) < BOMB_SHIP_R) damage_ship(i, BOMB_SHIP_DMG, at);
    for (int m = 0; m < 2; m++)
        if (magHp[m] > 0 && dist3(magPos[m], at) < BOMB_MAG_R) damage_mag(m, BOMB_MAG_DMG, at);
    if (dist3(hqs[1].pos, at) < BOMB_HQ_R) {
        hqs[1].hp -= BOMB_HQ_DMG;
        boom(hqs[1].pos, 1.2f);
        say("500kg 炸弹命中敌方总部地堡! 剩余 %.0f", hqs[1].hp);
        check_win();
    }
}

// One carrier at most per bomb, the lowest-numbered in reach. The carriers only sail
// on the harbour raid; elsewhere their records are left-overs and never hit.
static void burst_side1(const float at[3])
{
    int c = carrier_in_reach(at, BOMB_SHIP_R);
    if (c >= 0) {
        carrierHp[c] -= BOMB_CARRIER_DMG;
        boom(at, 1.2f);
        say("航母%d 中弹! 剩余 %.0f", c + 1, carrierHp[c]);
        carrier_sink_if_spent(c);
    }
    if (me.alive && dist3(me.pos, at) < BOMB_PLAYER_R) damage_player(BOMB_PLAYER_DMG);
}

// g: the ground height under the bomb
static void burst(const Bomb *b, float g)
{
    if (g < 0.3f && b->pos[1] < 1.5f) splash(b->pos, 1.2f);
    if (b->kind == BOMB_NAPALM) {
        fire_spawn(b->pos);
        boom(b->pos, 0.8f);
        return;
    }
    boom(b->pos, 1.8f);
    if (b->side == SIDE_OWN) burst_side0(b->pos);
    else burst_side1(b->pos);
}

void update_bombs(float dt)
{
    for (int k = 0; k < MAX_BOMBS; k++) {
        Bomb *b = &bombs[k];
        if (!b->active) continue;
        b->vel[1] -= BOMB_GRAVITY * dt;
        for (int c = 0; c < 3; c++) b->pos[c] += b->vel[c] * dt;
        b->life -= dt;
        if (rnd15() % 100 < 30) {
            const float still[3] = { 0, 0, 0 };
            add_part(b->pos, still, 0.4f, 1.2f, 0.5f, 0.5f, 0.5f, PK_SMOKE);
        }
        float g = terrain_h(b->pos[0], b->pos[2]);
        if (b->pos[1] > g + 1.0f && b->life > 0) continue;
        burst(b, g);
        b->active = 0;
    }
}
