// ordnance_rockets.cpp -- the RS-132 rocket pool: motor burn, drag and a light drop,
// the proximity fuse, and the bursts of each side with their damage. The player's
// rockets hurt ships, magazines, the enemy bunker and enemy aircraft; the enemy's hurt
// the carriers, the player and the player's side.
#include "ordnance/ordnance.h"
#include "flight/flight.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>

Rocket rkts[MAX_ROCKETS];

#define RKT_THRUST     320.0f   // m/s^2 while the motor burns
#define RKT_DRAG       0.12f    // share of the speed lost per second
#define RKT_GRAVITY    2.943f   // m/s^2, 0.3 g: the fins carry the rest
#define RKT_FUSE_R     14.0f    // m, proximity fuse against aircraft
#define RKT_SHIP_R     120.0f   // m, ships and carriers caught by a burst
#define RKT_MAG_R      45.0f    // m, magazines
#define RKT_HQ_R       130.0f   // m, the enemy bunker
#define RKT_PLANE_R    45.0f    // m, aircraft

// The proximity fuse: an opposing live aircraft within 14 m.
static int rocket_near_target(const Rocket *r)
{
    const Plane *arr = r->side == SIDE_OWN ? en : wing;
    for (int i = 0; i < MAX_AI; i++)
        if (arr[i].alive && dist3(arr[i].pos, r->pos) < RKT_FUSE_R) return 1;
    return r->side == SIDE_ENEMY && me.alive && dist3(me.pos, r->pos) < RKT_FUSE_R;
}

// Warhead on an aircraft: 60 on the fuselage or the engine, sparks if asked; 1 when
// the fuselage is gone and no tank fire is left to finish the aircraft.
static int rocket_hits_plane(Plane *p, const float at[3], int nSparks)
{
    damage_plane(p, rnd15() % 2, 60.0f, at);
    sparks(p->pos, nSparks);
    return p->partDead[PART_FUSELAGE] && !p->tankFire;
}

static void burst_side0(const float at[3], int mine)
{
    pearl_surprise();
    for (int i = 0; i < NUM_SHIPS; i++)
        if (ships[i].alive && dist3(ships[i].pos, at) < RKT_SHIP_R) damage_ship(i, 800.0f, at);
    for (int m = 0; m < 2; m++)
        if (magHp[m] > 0 && dist3(magPos[m], at) < RKT_MAG_R) damage_mag(m, 250.0f, at);
    if (dist3(hqs[1].pos, at) < RKT_HQ_R) {
        hqs[1].hp -= 150.0f;
        say("火箭命中敌方总部地堡! 剩余 %.0f", hqs[1].hp);
        check_win();
    }
    for (int i = 0; i < MAX_AI; i++) {
        Plane *p = &en[i];
        if (!p->alive || dist3(p->pos, at) >= RKT_PLANE_R) continue;
        if (!rocket_hits_plane(p, at, 8)) continue;
        boom(p->pos, 1.6f);
        p->alive = 0;
        count_kill(100, mine);
        say("火箭命中击落 %s!", SPECS[p->spec].name);
    }
}

static void burst_side1(const float at[3])
{
    int c = carrier_in_reach(at, RKT_SHIP_R);
    if (c >= 0) {
        carrierHp[c] -= 150.0f;
        say("航母%d 遭火箭! 剩余 %.0f", c + 1, carrierHp[c]);
        carrier_sink_if_spent(c);
    }
    if (me.alive && dist3(me.pos, at) < RKT_PLANE_R) damage_player(50.0f);
    for (int i = 0; i < MAX_AI; i++) {
        Plane *p = &wing[i];
        if (!p->alive || dist3(p->pos, at) >= RKT_PLANE_R) continue;
        if (!rocket_hits_plane(p, at, 0)) continue;
        boom(p->pos, 1.6f);
        p->alive = 0;
    }
}

void update_rockets(float dt)
{
    for (int k = 0; k < MAX_ROCKETS; k++) {
        Rocket *r = &rkts[k];
        if (!r->active) continue;
        if (r->motor > 0) {
            r->motor -= dt;
            float v = len3(r->vel);
            if (v > 0) {
                float g = 1.0f + RKT_THRUST * dt / v;
                for (int c = 0; c < 3; c++) r->vel[c] *= g;
            }
            float ev[3] = { -0.3f * r->vel[0], -0.3f * r->vel[1], -0.3f * r->vel[2] };
            add_part(r->pos, ev, 0.25f, 1.6f, 1.0f, 0.6f, 0.2f, PK_FLAME);
        }
        float f = 1.0f - RKT_DRAG * dt;
        r->vel[1] = (r->vel[1] - RKT_GRAVITY * dt) * f;
        r->vel[0] *= f;
        r->vel[2] *= f;
        for (int c = 0; c < 3; c++) r->pos[c] += r->vel[c] * dt;
        r->life -= dt;

        // the ground, or over the sea its surface: a rocket does not fly on under water
        // to burst unseen on the sea bed
        float floor = fmaxf(terrain_h(r->pos[0], r->pos[2]), 0.0f);
        if (!rocket_near_target(r) && r->life > 0 && r->pos[1] > floor + 1.0f) continue;
        r->active = 0;
        boom(r->pos, 1.5f);
        if (r->side == SIDE_OWN) burst_side0(r->pos, r->mine);
        else burst_side1(r->pos);
    }
}
