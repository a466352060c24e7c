// flight_ai_fixture.h -- AI aircraft on the small battlefield of flight_fixture.h: both
// sides with aircraft up (so nobody goes home for want of a target), full airfield
// stocks, the player parked on its stand far from the fighting, and helpers to put an
// AI aircraft on its stand or in the air and fly it frame by frame.
#pragma once
#include "flight_fixture.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"

inline void ai_battle(void)
{
    fixture_battle(0);
    fixture_on_stand(0);
    strength[0] = 2;                        // the player and one wingman up
    strength[1] = 1;
    for (auto &h : hqs) h.hp = h.hpMax = 2500;
    for (int i = 0; i < MAX_AF; i++) {
        afAmmo[i] = 20000;
        afFuel[i] = 50000;
    }
}

// record i of side s as a parked aircraft of type spec at its side's first field
inline Plane *ai_spawn(int side, int i, int squad, int slot, int role, int spec)
{
    Plane *p = &(side == 0 ? wing : en)[i];
    memset(p, 0, sizeof *p);
    p->spec = spec;
    plane_parts_init(p);
    p->alive = 1;
    p->squad = squad;
    p->slot = slot;
    p->role = role;
    p->homeAf = side == 0 ? 0 : 1;
    p->parkSpot = i % 40;
    p->onGround = 1;
    p->gearDown = 1;
    p->gearAnim = 1;
    p->yaw = side == 0 ? 0.0f : (float)M_PI;
    park_spot(p->homeAf, p->parkSpot, p->pos);
    p->launchT = 100;
    if (role != 2) p->bombsLeft = 0;
    return p;
}

// in the air at (x, y, z), heading yaw, level at v m/s, throttle open
inline void ai_fly(Plane *p, float x, float y, float z, float yaw, float v)
{
    p->pos[0] = x; p->pos[1] = y; p->pos[2] = z;
    p->yaw = yaw;
    p->pitch = p->roll = 0;
    p->speed = v;
    p->throttle = 1;
    p->onGround = 0;
    p->gearDown = 0;
    p->gearAnim = 0;
    p->aiState = 3;
    float F[3];
    pose_basis(yaw, 0, 0, F, 0, 0);
    for (int c = 0; c < 3; c++) p->vel[c] = v * F[c];
}

// n frames of one aircraft, its side and index read off the record
inline void ai_frames(Plane *p, int n = 1)
{
    int side = plane_side(p);
    int idx = (int)(p - (side == 0 ? wing : en));
    for (int f = 0; f < n; f++) update_ai(p, side, idx, FX_DT);
}

// the heading from a point toward another, in the game's yaw convention
inline float ai_heading(const float from[3], float x, float z)
{
    return atan2f(-(x - from[0]), -(z - from[2]));
}

// how often the message log holds this text
inline int ai_said(const char *text)
{
    int n = 0;
    for (int i = 0; i < MSG_LINES; i++)
        if (g_log.msgT[i] > 0 && strstr(g_log.msgs[i], text)) n++;
    return n;
}
