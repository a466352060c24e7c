// flight_ai_air.cpp -- an AI aircraft in the air, in the order its pilot weighs
// things each frame: nothing left to fight, crashes into the sea and into ships,
// air-burst bombs, the objective, kamikaze pilots and the kamikaze dive, the
// headquarters guard's orbit and the answer to a threatened headquarters. Formations
// and the roles of the leaders are flight_ai_roles.cpp's.
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>

static void ai_die(Plane *p)
{
    p->alive = 0;
    p->respawnT = 999999.0f;
}

// A crash: an enemy's is the player side's gain.
static void crash(Plane *p, int side, const char *enemyMsg, const char *ownMsg)
{
    ai_die(p);
    if (side == 1) {
        count_kill(50, 0);
        say("%s", enemyMsg);
    } else {
        say("%s", ownMsg);
    }
}

// The live battleship nearest to pt (horizontally), or -1.
static int nearest_ship(const float pt[3])
{
    int best = -1;
    float bd = 0;
    for (int i = 0; i < NUM_SHIPS; i++) {
        if (!ships[i].alive) continue;
        float dx = ships[i].pos[0] - pt[0], dz = ships[i].pos[2] - pt[2];
        float d = dx * dx + dz * dz;
        if (best < 0 || d < bd) { best = i; bd = d; }
    }
    return best;
}

static int nearest_carrier(const float pt[3])
{
    int best = -1;
    float bd = 0;
    for (int c = 0; c < NUM_CARRIERS; c++) {
        if (carrierDead[c]) continue;
        float dx = carrierPos[c][0] - pt[0], dz = carrierPos[c][2] - pt[2];
        float d = dx * dx + dz * dz;
        if (best < 0 || d < bd) { best = c; bd = d; }
    }
    return best;
}

// What the plane's squadron is sent against: odd squadrons the opposing bunker, even
// ones the apron of the opposing side's first airfield (520 m east of its centre). On
// Pearl Harbor the bombers go for the nearest live warship (side 0) or carrier (side
// 1). 1 when the objective counts as the headquarters.
int ai_objective(const Plane *p, int side, float O[3])
{
    int hq = p->squad % 2 == 1;
    if (pearlLevel && p->role == ROLE_BOMBER) {
        if (side == 0) {
            int s = nearest_ship(p->pos);
            if (s >= 0) {
                O[0] = ships[s].pos[0]; O[1] = 25.0f; O[2] = ships[s].pos[2];
                return hq;
            }
        } else {
            int c = nearest_carrier(p->pos);
            if (c >= 0) {
                O[0] = carrierPos[c][0]; O[1] = carDeck[c]; O[2] = carrierPos[c][2];
                return hq;
            }
        }
    }
    if (hq) {
        for (int i = 0; i < 3; i++) O[i] = hqs[1 - side].pos[i];
        return 1;
    }
    int af = 0;
    for (int i = 0; i < naf && i < MAX_AF; i++)
        if (afs[i].owner == 1 - side) { af = i; break; }
    O[0] = afs[af].x + 520.0f;
    O[2] = afs[af].z;
    // every even squadron of a side aims at the same apron: within one fleet pass the
    // ground there is looked up once
    static unsigned memoPass;
    static float memo[3];
    if (!aiPass || memoPass != aiPass || memo[0] != O[0] || memo[2] != O[2]) {
        memo[0] = O[0];
        memo[2] = O[2];
        memo[1] = terrain_h(O[0], O[2]);
        memoPass = aiPass;
    }
    O[1] = memo[1];
    return 0;
}

const float *ai_goal(AiGoal *g, const Plane *p, int side)
{
    if (!g->known) {
        g->hq = ai_objective(p, side, g->O);
        g->known = 1;
    }
    return g->O;
}

// Bullets of the player's side carry owner 0; an enemy's its index + 1.
int ai_owner(int side, int idx) { return side == 0 ? 0 : idx + 1; }

// Fires at the nearest opponent within range, when there is one.
void ai_shoot_nearest(Plane *p, int side, int idx, float range, float dt)
{
    Plane *e = nearest_enemy_of(side, p->pos, range, 0);
    if (e) ai_guns(p, e->pos, dt, ai_owner(side, idx));
}

// Low on fuel or out of rounds: every mission ends here.
void ai_check_home(Plane *p)
{
    if (p->fuel < 0.12f * p->fuelCap || p->ammo < 1) p->aiState = AI_APPROACH;
}

static int crashed(Plane *p, int side)
{
    // the sea is below 0.3 m, so only an aircraft below 1.2 m can be in it
    float g = p->pos[1] < 1.25f ? terrain_h(p->pos[0], p->pos[2]) : 1e9f;
    if (g < 0.3f && p->pos[1] <= g + 0.9f && !spec_is_seaplane(p->spec)) {
        splash(p->pos, 2.0f);
        boom(p->pos, 1.2f);
        crash(p, side, "敌机坠海!", "友机坠海!");
        return 1;
    }
    int kind = 0;
    if (!pearl_solid_v6(p->pos, &kind)) return 0;
    if (kind >= 100) {
        boom(p->pos, 3.0f);
        damage_ship(kind - 100, 300.0f, p->pos);
        if (p->mode == MODE_KAMIKAZE) {
            boom(p->pos, 4.0f);
            say("神风撞击! 大爆炸!");
        }
    } else {
        boom(p->pos, 1.4f);
    }
    crash(p, side, "敌机撞上航母/战列舰坠毁!", "友机撞上航母/战列舰坠毁!");
    return 1;
}

// Types 18 and 21 drop a Type-3 bomb into an opponent within 600 m, one each 6 s.
static void air_burst(Plane *p, int side)
{
    if (!(p->spec == AC_KI30 || p->spec == AC_JU87) || p->aaBombs < 1 || p->aiTimerA > 0) return;
    if (!nearest_enemy_of(side, p->pos, 600.0f, 0)) return;
    float F[3], U[3];
    pose_basis(p->yaw, p->pitch, p->roll, F, U, 0);
    int released = 0;
    for (int i = 0; i < MAX_AABOMBS && !released; i++) {
        AaBomb *a = &aabs[i];
        if (a->active) continue;
        for (int c = 0; c < 3; c++) {
            a->pos[c] = p->pos[c] - 2.0f * U[c];
            a->vel[c] = 0.85f * p->vel[c] - 4.0f * F[c];
        }
        a->fuse = 3.0f;
        a->side = side;
        a->mine = 0;
        a->active = 1;
        p->aaBombs--;
        released = 1;
    }
    p->aiTimerA = 6.0f;
    if (released && side == 1) say("敌轰炸机释放三式对空弹!");
}

// An opponent within 30 m goes down with the kamikaze, both of them, as the message
// says: an enemy rammed is a kill of the player's side, like one shot down.
static int ram(Plane *p, int side)
{
    Plane *t = nearest_enemy_of(side, p->pos, 30.0f, 0);
    if (!t) return 0;
    boom(p->pos, 1.6f);
    damage_plane(t, PART_FUSELAGE, 200.0f, t->pos);
    say("神风撞击! 与敌机同归于尽!");
    if (t == &me) {
        player_shot_down(t->pos);
    } else if (t->alive) {
        boom(t->pos, 1.6f);
        ai_die(t);
        if (side == 0) count_kill(100, 0);
    }
    ai_targets_refresh(side);
    ai_die(p);
    return 1;
}

// A dedicated kamikaze pilot: a warship on Pearl Harbor, else the nearest opponent
// within 3 km, else the opposing bunker. It is struck from above: the 80 m floor keeps
// the aircraft higher than the 60 m a straight-line test would ask, so the bunker
// counts as reached within 60 m horizontally.
static void kamikaze_pilot(Plane *p, int side, float dt)
{
    int s = (pearlLevel && side == 0) ? nearest_ship(p->pos) : -1;
    if (s >= 0) {
        air_move(p, ships[s].pos, 1.0f, dt);
        if (ram(p, side)) return;
        if (dist3(p->pos, ships[s].pos) < 120.0f) {
            sparks(p->pos, 20);
            damage_ship(s, 6.0f * p->speed, p->pos);
            boom(p->pos, 3.5f);
            say("神风命中战列舰!");
            ai_die(p);
        }
        return;
    }
    Plane *e = nearest_enemy_of(side, p->pos, 3000.0f, 0);
    if (e) {
        air_move(p, e->pos, 1.0f, dt);
        ram(p, side);
        return;
    }
    Hq &h = hqs[1 - side];
    air_move(p, h.pos, 1.0f, dt);
    float dx = p->pos[0] - h.pos[0], dz = p->pos[2] - h.pos[2];
    if (sqrtf(dx * dx + dz * dz) < 60.0f) {
        h.hp -= 400.0f;
        boom(p->pos, 3.0f);
        check_win();
        say("神风撞入敌总部!");
        ai_die(p);
    }
}

// A badly hit wingman's last dive: a warship, the nearest opponent within 4 km, or the
// squadron's objective.
static void kamikaze_dive(Plane *p, int side, AiGoal *g, float dt)
{
    p->throttle = 1;
    int s = pearlLevel ? nearest_ship(p->pos) : -1;
    const float *T;
    Plane *e = 0;
    if (s >= 0) T = ships[s].pos;
    else if ((e = nearest_enemy_of(side, p->pos, 4000.0f, 0))) T = e->pos;
    else T = ai_goal(g, p, side);
    float at[3] = { T[0], T[1], T[2] };
    air_move(p, at, 1.0f, dt);
    if (dist3(p->pos, at) < 80.0f) {
        boom(p->pos, 4.0f);
        if (s >= 0) damage_ship(s, 500.0f, p->pos);
        say("神风命中! 大爆炸!");
        ai_die(p);
    }
}

// The airborne pilot, states 3 and above; af is the effective home airfield.
void ai_airborne(Plane *p, int side, int idx, int af, float dt)
{
    // a stopped plane (state 6) takes off again at once: it is no longer on the ground
    if (p->onGround) {
        p->onGround = 0;
        p->gearDown = 0;
        p->gearAnim = 0;
    }
    if (!ai_opponent_airborne(side) && p->role != ROLE_BOMBER && p->role != ROLE_GUARD) {
        p->aiState = AI_APPROACH;
        return;
    }
    if (crashed(p, side)) return;
    air_burst(p, side);

    AiGoal g = {};
    if (p->kamikaze) {
        kamikaze_pilot(p, side, dt);
        return;
    }
    if (side == 0 && p->mode != MODE_KAMIKAZE && (p->hp < 0.3f * p->hpMax || p->tankFire)) {
        p->mode = MODE_KAMIKAZE;
        say("僚机重伤: 转入神风特攻!");
    }
    if (p->mode == MODE_KAMIKAZE) {
        kamikaze_dive(p, side, &g, dt);
        return;
    }

    if (p->squad == 9) {                    // the headquarters guard circles its bunker
        const Hq &h = hqs[side];
        float a = 0.15f * gtime + 0.7f * (float)idx;
        float T[3] = { h.pos[0] + 1200.0f * cosf(a), 500.0f + 150.0f * sinf(1.7f * a),
                       h.pos[2] + 1200.0f * sinf(a) };
        air_move(p, T, 0.9f, dt);
        ai_shoot_nearest(p, side, idx, 1500.0f, dt);
    } else if (side == 0 && hqThreatOn[0] && (p->squad == 1 || p->squad == 4)) {
        air_move(p, hqThreatPos[0], 1.0f, dt);
        ai_shoot_nearest(p, side, idx, 1000.0f, dt);
    } else if (!(p->slot > 0 && ai_follow(p, side, idx, &g, dt))) {
        ai_lead(p, side, idx, af, &g, dt);
    }
    ai_check_home(p);
}
