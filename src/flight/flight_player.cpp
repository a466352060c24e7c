// flight_player.cpp -- the player's flight model and controls: mouse and keys, the
// throttle steps and fuel, attitude, lift, drag, thrust and the integration in the
// air. Forces are accelerations (no mass); attitude follows the controls directly and
// the velocity follows through lift and side damping. The surface rules live in
// flight_ground.cpp, the weapons in flight_weapons.cpp.
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <stdlib.h>
#include <string.h>

float gearShiftT;
float boundT;
float prevAlt;

// The player's timers, the weapons' keys and fuse, the bunker threat, the bullets and
// the fleet passes' choice of tables back to their program start.
void flight_reset(void)
{
    gearShiftT = boundT = prevAlt = 0;
    refillMsgT = 0;
    aabFuseSel = 3;
    player_keys_reset();
    memset(hqThreatOn, 0, sizeof hqThreatOn);
    memset(hqThreatPos, 0, sizeof hqThreatPos);
    guns_reset();
    targets_reset();
    leaders_reset();
    aiTargetTables = 1;
}


// Lift and drag coefficients at angle of attack alpha. Past 0.32 rad the wing stalls
// and loses lift down to 15 %; below -0.6 the values of -0.6 hold.
void lift_drag(float alpha, float *cl, float *cd)
{
    if (alpha < -0.6f) {
        *cl = -0.468f;
        *cd = 0.00154093f;
        return;
    }
    float c = 5.2f * fminf(alpha, 0.6f);
    float a = fabsf(alpha);
    if (a > 0.32f) c *= fmaxf(1.0f - (a - 0.32f) * 3.2f, 0.15f);
    *cl = c;
    *cd = 0.0011f * c * c + 0.0013f;
}

// Engine power left: nothing with a dead engine or an empty tank, else 30 % plus up
// to 70 % by the engine part's health.
float engine_factor(const Plane *p)
{
    if (p->fuel <= 0 || p->partDead[PART_ENGINE]) return 0.0f;
    float h = p->partHpMax[PART_ENGINE] > 0 ? p->partHp[PART_ENGINE] / p->partHpMax[PART_ENGINE]
                                            : p->partHp[PART_ENGINE];
    if (h < 0) return 0.3f;
    return 0.3f + 0.7f * fminf(h, 1.0f);
}

// W and S (the pad's right and left shoulder buttons) step the throttle, one step per
// 0.45 s while held; the tank drains by the
// throttle, a full tank lasting 540 s flat out.
static void throttle_and_fuel(float dt)
{
    float burn;
    gearShiftT -= dt;
    if (me.partDead[PART_ENGINE]) {
        meGear = 0;
        me.throttle = 0;
        burn = 0.35f;
    } else {
        // a tap let go before the frame counts as held for this frame: one step
        int up = keys[K_W] || key_tapped(K_W) || pad_down(PAD_RB);
        int down = keys[K_S] || key_tapped(K_S) || pad_down(PAD_LB);
        if (up && gearShiftT <= 0) {
            if (meGear < 5) {
                meGear++;
                gearShiftT = 0.45f;
            } else if (down) {
                meGear--;
                gearShiftT = 0.45f;
            }
        }
        if (!up && down && gearShiftT <= 0 && meGear > 0) {
            meGear--;
            gearShiftT = 0.45f;
        }
        me.throttle = meGear / 5.0f;
        burn = 0.35f + 0.65f * me.throttle;
    }
    me.fuel -= (me.fuelCap / 540.0f) * dt * burn;
    if (me.fuel < 0) me.fuel = 0;           // a NaN stays NaN for the recovery below
}

// Attitude straight from the controls: on the ground only pitch within the gear's
// limits and nose-wheel steering; in the air by the control authority, which falls
// with speed and with a damaged tail or wing. p and q are the frame's stick movement
// from the mouse (already a distance, not a rate), r the rudder held.
static void attitude(const PlaneSpec &sp, float p, float q, float r, float v, float dt)
{
    if (meOnGround) {
        me.roll = 0;
        me.pitch = clampf(me.pitch + 2.2f * p, -0.05f, 0.3f);
        me.yaw += 0.9f * r * dt * clampf(v / 60.0f, 0.2f, 1.0f);
        return;
    }
    float k = (0.75f + 0.6f * sp.agility) * clampf(v / 95.0f, 0.25f, 1.35f);
    if (me.partDead[PART_TAIL]) k *= 0.4f;
    else if (me.partState[PART_TAIL] == 1) k *= 0.7f;
    int deadL = me.partDead[PART_LWING], deadR = me.partDead[PART_RWING];
    if (deadL || deadR) k *= 0.55f;

    me.pitch = clampf(me.pitch + 2.6f * p * k, -1.5f, 1.5f);
    me.roll = clampf(me.roll + 3.2f * q * k, -3.1f, 3.1f);
    if (fabsf(q) < 0.001f * MOUSE_STICK_S) me.roll *= fmaxf(1.0f - 0.6f * dt, 0.0f);
    me.yaw += (0.8f * r * k + 1.05f * sinf(me.roll) * k) * dt;
    // the side without a wing has no lift and drops: positive roll lifts the right
    // wing, so a lost left wing rolls positive and a lost right wing negative
    if (deadL && !deadR) me.roll += 0.9f * dt;
    if (deadR && !deadL) me.roll -= 0.9f * dt;
}

static int finite_state(void)
{
    float vals[12] = { me.pos[0], me.pos[1], me.pos[2], meVel[0], meVel[1], meVel[2],
                       me.speed, me.yaw, me.pitch, me.roll, me.propAngle, me.fuel };
    for (float x : vals)
        if (!isfinite(x)) return 0;
    return 1;
}

// Any infinity or NaN in the flight state puts the aircraft back level at 300 m over
// the map centre with half a tank.
static void recover(void)
{
    me.pos[0] = 0; me.pos[1] = 300; me.pos[2] = 500;
    me.yaw = me.pitch = me.roll = 0;
    me.speed = 80;
    meVel[0] = 0; meVel[1] = 0; meVel[2] = -80;
    me.propAngle = 0;
    me.fuel = me.fuelCap / 2;
    meOnGround = 0;
    say("飞行状态异常, 已自动改平");
}

// The player's frame, called by the playing frame while the aircraft is alive.
void update_player(float dt)
{
    if (!me.alive) return;
    const PlaneSpec &sp = SPECS[(me.spec >= 0 && me.spec < NUM_SPECS) ? me.spec : 0];
    PlayerFrame f;
    f.cls = sp.aircraftClass;

    // ground level under the frame-start position: terrain, water for a seaplane,
    // or a carrier's flight deck
    pose_basis(me.yaw, me.pitch, me.roll, f.F, f.U, f.R);
    f.g = terrain_h(me.pos[0], me.pos[2]);
    if (f.cls == CLS_SEAPLANE && f.g < 0.3f) f.g = 0.45f;
    f.deck = deck_index_v6(me.pos[0], me.pos[2]);
    if (f.deck != -1) f.g = carDeck[f.deck];

    // the mouse as stick movement for this frame: a pixel turns as far at any frame rate;
    // the pad's left stick adds by its deflection and the frame's length (pushed forward
    // the nose goes down, right rolls right), its right stick is the rudder
    float p = inFrame.pitchIn, q = inFrame.rollIn;
    float r = (keys[K_A] ? 1.0f : 0.0f) - (keys[K_D] ? 1.0f : 0.0f);
    const float *pad = inFrame.pad.axes;
    if (pad[PAD_LY] != 0) p += pad[PAD_LY] * PAD_STICK_PER_S * dt;
    if (pad[PAD_LX] != 0) q -= pad[PAD_LX] * PAD_STICK_PER_S * dt;
    if (pad[PAD_RX] != 0) r = clampf(r - pad[PAD_RX], -1.0f, 1.0f);

    throttle_and_fuel(dt);
    player_loadout_keys();
    refillMsgT -= dt;
    float v = len3(meVel);
    f.v = v;
    player_store_keys();

    attitude(sp, p, q, r, v, dt);
    float elev = 4 * inFrame.pitchIn / MOUSE_STICK_S, ail = 4 * inFrame.rollIn / MOUSE_STICK_S;
    if (pad[PAD_LY] != 0) elev += pad[PAD_LY];  // a stick's deflection is the surface's
    if (pad[PAD_LX] != 0) ail -= pad[PAD_LX];
    me.elevator = clampf(elev, -1, 1);
    me.aileron = clampf(ail, -1, 1);
    me.rudder = r;

    // aerodynamics with the new attitude
    float *F = f.F, *U = f.U, *R = f.R;
    pose_basis(me.yaw, me.pitch, me.roll, F, U, R);
    float d[3] = { F[0], F[1], F[2] };
    if (v > 0.5f)
        for (int i = 0; i < 3; i++) d[i] = meVel[i] / v;
    float alpha = atan2f(-dot3(meVel, U), fmaxf(dot3(meVel, F), 1.0f));
    float cl, cd;
    lift_drag(alpha, &cl, &cd);
    float lam = 1.0f;
    if (me.partDead[PART_LWING]) lam *= 0.55f;
    if (me.partDead[PART_RWING]) lam *= 0.55f;
    if (me.partState[PART_LWING] == 1) lam *= 0.85f;
    if (me.partState[PART_RWING] == 1) lam *= 0.85f;
    float Q = 0.5f * v * v;
    f.D = (cd + (me.gearDown ? 0.0005f : 0.0f)) * Q + 0.02f * v;
    float e = engine_factor(&me);
    f.T = (18.0f * sp.speed + 30.0f) * me.throttle * e * 1.35f;

    float L[3] = { U[0], U[1], U[2] };
    float du = dot3(d, U);
    float l[3] = { U[0] - d[0] * du, U[1] - d[1] * du, U[2] - d[2] * du };
    float ll = len3(l);
    if (ll > 1e-6f) {
        float n[3] = { l[0] / ll, l[1] / ll, l[2] / ll };
        if (len3(n) >= 0.01f)
            for (int i = 0; i < 3; i++) L[i] = n[i];
    }

    for (int i = 0; i < 3; i++) me.vel[i] = meVel[i];

    if (meOnGround) {
        player_ground_roll(&f, dt);
    } else {
        float A = 0.0042f * Q * cl * lam;
        float S = -2.2f * dot3(R, meVel);
        for (int i = 0; i < 3; i++) {
            float a = f.T * F[i] + A * L[i] - f.D * d[i] + S * R[i] - (i == 1 ? 9.81f : 0.0f);
            meVel[i] += a * dt;
        }
        for (int i = 0; i < 3; i++) me.pos[i] += meVel[i] * dt;
        player_air_contact(&f, dt);
    }

    me.speed = len3(meVel);
    me.propAngle += (40.0f * me.throttle * e + 8.0f + 0.05f * me.speed) * dt;
    me.gearAnim += ((me.gearDown ? 1.0f : 0.0f) - me.gearAnim) * clampf(1.8f * dt, 0, 1);

    // a dead engine trails grey smoke
    if (me.partDead[PART_ENGINE] && rand() % 100 < 50) {
        float at[3], mv[3];
        for (int i = 0; i < 3; i++) {
            at[i] = me.pos[i] + 4.0f * F[i];
            mv[i] = 0.4f * me.speed * F[i];
        }
        add_part(at, mv, 1.4f, 3.5f, 0.15f, 0.15f, 0.16f, 1);
    }

    player_guns(dt);

    if (me.pos[1] > CEILING_M) {            // the ceiling: no more climbing, in height or speed
        me.pos[1] = CEILING_M;
        if (meVel[1] > 0) meVel[1] = 0;
        me.speed = len3(meVel);
    }
    boundT -= dt;
    if (me.pos[0] * me.pos[0] + me.pos[2] * me.pos[2] > 3.61e8f && boundT <= 0) {
        say("请返航! 即将离开战区");
        boundT = 6.0f;
    }
    if (!finite_state()) recover();
    me.propAngle = fmodf(me.propAngle, 628.0f);
}
