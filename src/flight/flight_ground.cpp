// flight_ground.cpp -- the player's aircraft against the surface: the ground roll,
// the ride on a carrier deck, taking an enemy airfield by standing on it, take-off,
// and after each step in the air the contact with terrain, sea, decks and warships:
// a landing for +50 or a crash. Touching the ground never damages, it lands or kills.
#include "flight/flight.h"
#include "platform/vecmath.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <stdio.h>

// The shot-down countdown follows a death in battle; a campaign that the same blow
// has just ended keeps its result screen (a redeployment would bring it back to life).
void player_die(const char *msg)
{
    say("%s", msg);
    snprintf(deathCause, sizeof deathCause, "%s", msg);
    deaths = count_add(deaths, 1);
    me.alive = 0;
    me.respawnT = 4.5f;
    if (gameState != GS_OVER) gameState = GS_SHOT_DOWN;
}

// Standing within 700 m of an enemy airfield for 8 s takes it. Only the first such
// field counts each frame; the enemy headquarters' field (and on Pearl Harbor the
// carrier group's entry) cannot be taken this way.
static void capture_by_standing(float dt)
{
    for (int i = 0; i < naf; i++) {
        Airfield *a = &afs[i];
        if (a->owner != SIDE_ENEMY || i == hqAf[1] || (pearlLevel && i == hqAf[0])) continue;
        float at[3] = { a->x, 0, a->z };
        if (!(dist3(me.pos, at) < 700.0f)) continue;   // a NaN is not near
        a->capture[0] += dt;
        if (a->capture[0] > 8.0f) {
            a->owner = SIDE_OWN;
            a->capture[0] = 0;
            say("占领敌方机场 %s! 可在此部署/补给", a->name);
        }
        return;
    }
}

static void take_off(const PlayerFrame *f)
{
    for (int i = 0; i < 3; i++) meVel[i] += 6.0f * f->U[i];
    me.pos[1] += 0.5f;
    meOnGround = 0;
    say("%s", f->cls == CLS_SEAPLANE ? "离水起飞!" : "离地起飞! 按 G 收起起落架");
}

// On the ground the aircraft rolls along its nose, held 2 m above the frame-start
// ground level, with 4 m/s^2 of rolling resistance. The wheels hold it to a little
// above the lift-off speed: faster (a landing's touch-down speed) the brakes take it
// down by GROUND_BRAKE_MS2 until it is there.
void player_ground_roll(const PlayerFrame *f, float dt)
{
    // a land aircraft whose frame began over water has rolled off the shore or off a
    // deck's edge: it leaves from the height it had, not from the sea floor
    int rolledOff = f->cls != CLS_SEAPLANE && f->g < 0.3f && f->deck == -1;
    float s = fmaxf(f->v + (f->T - f->D - 4.0f) * dt, 0.0f);
    if (s > GROUND_ROLL_MAX_MS) s = fmaxf(GROUND_ROLL_MAX_MS, f->v - GROUND_BRAKE_MS2 * dt);
    for (int i = 0; i < 3; i++) meVel[i] = s * f->F[i];
    me.pos[0] += meVel[0] * dt;
    me.pos[2] += meVel[2] * dt;
    if (!rolledOff) me.pos[1] = f->g + 2.0f;

    int c = deck_index_v6(me.pos[0], me.pos[2]);
    if (c != -1)
        for (int i = 0; i < 3; i++) me.pos[i] += carrierVel[c][i] * dt;

    capture_by_standing(dt);

    if (!rolledOff) {
        if (s > 55.0f && me.pitch > 0.1f) take_off(f);
    } else {
        // airborne at once, and falling unless it already had flying speed
        meOnGround = 0;
        me.pitch = 0.15f;
        if (s > 55.0f) take_off(f);
    }
}

// Touch-down on land or a deck at level G: slow enough, wings level, gear down and
// not sinking too fast, or a crash.
static void landing_test(const PlayerFrame *f, float G, int onDeck, float dt)
{
    float sink = (prevAlt - me.pos[1]) / fmaxf(dt, 0.0001f);
    if (f->v < 130.0f && fabsf(me.roll) < 0.7f && me.gearDown == 1 && sink < 25.0f) {
        meOnGround = 1;
        score = count_add(score, 50);
        me.pitch = me.roll = 0;
        for (int i = 0; i < 3; i++) meVel[i] = f->v * f->F[i];
        me.pos[1] = G + 2.0f;
        say("%s", onDeck ? "航母着舰成功! +50" : "野外/机场降落成功! +50");
        return;
    }
    boom(me.pos, 2.0f);
    player_die("降落失败: 速度/坡度/下沉率过大!");
}

// After the step in the air: what the new position touches.
void player_air_contact(const PlayerFrame *f, float dt)
{
    float *pos = me.pos;
    float h = terrain_h(pos[0], pos[2]);
    int c = deck_index_v6(pos[0], pos[2]);

    if (c != -1) {
        int kind = 0;
        if (pearl_solid_v6(pos, &kind)) {
            if (kind < 100) {
                boom(pos, 2.0f);
                player_die("撞上航母船体!");
            } else {
                boom(pos, 3.0f);
                damage_ship(kind - 100, 300.0f, pos);
                player_die("撞上战列舰!");
            }
            return;
        }
        if (pos[1] <= carDeck[c] + 2.2f) landing_test(f, carDeck[c], 1, dt);
        return;
    }

    if (f->cls != CLS_SEAPLANE) {
        if (h > 0.3f) {
            if (pos[1] <= h + 2.2f) landing_test(f, h, 0, dt);
        } else if (h <= 0.3f && pos[1] <= 0.9f) {   // a NaN height is neither land nor sea
            splash(pos, 2.2f);
            boom(pos, 1.0f);
            player_die("坠入海中!");
        }
        return;
    }

    // seaplane: land is fatal, the water is a runway
    if (h >= 0.3f) {
        if (pos[1] <= h + 2.2f) {
            boom(pos, 2.0f);
            player_die("水上机撞陆坠毁!");
        }
        return;
    }
    if (h < 0.3f && pos[1] <= 2.65f) {
        if (f->v < 120.0f && fabsf(me.roll) < 0.6f) {
            pos[1] = 0.65f;
            score = count_add(score, 50);
            meOnGround = 1;
            me.pitch = me.roll = 0;
            for (int i = 0; i < 3; i++) meVel[i] = f->v * f->F[i];
            say("水面着水! +50");
        } else {
            boom(pos, 2.0f);
            player_die("着水失败坠毁!");
        }
    }
}
