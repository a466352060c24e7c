// Top speeds at full throttle, flown for minutes of game time: the player's aircraft
// with the mouse and W as a pilot would fly it, level and climbing, gear up and down;
// AI aircraft steered along a level or a climbing line. The speeds they settle at are
// where thrust meets drag (and, climbing, the pull of gravity along the path).
#include <gtest/gtest.h>
#include "flight_ai_fixture.h"
#include "flight_autopilot.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"

// the positive root of a v^2 + b v = c
static float root(float a, float b, float c)
{
    return (-b + sqrtf(b * b + 4 * a * c)) / (2 * a);
}

// Where the player's full-throttle flight along a path gamma rad above the horizon
// settles: along the path the thrust T, less drag (CD Q + 0.02 v, Q = v^2 / 2) and
// gravity (g sin gamma), comes to nothing.
//  - hi: drag no less than the zero-lift CD of 0.0013 (+ 0.0005 with the gear
//    down) gives, the whole thrust along the path;
//  - lo: at any speed above vFloor the lift needed is at most g cos gamma, so CL is at
//    most that over 0.0042 Q, the angle of attack CL / 5.2 and the induced drag
//    0.0011 CL^2 at most what that gives.
struct SpeedBounds {
    float lo, hi;
};

static SpeedBounds player_bounds(float T, float gamma, int gear, float vFloor)
{
    const float g = 9.81f, cd0 = 0.0013f + (gear ? 0.0005f : 0.0f);
    float clMax = g * cosf(gamma) / (0.0042f * 0.5f * vFloor * vFloor);
    SpeedBounds b;
    b.hi = root(0.5f * cd0, 0.02f, T - g * sinf(gamma));
    b.lo = root(0.5f * (cd0 + 0.0011f * clMax * clMax), 0.02f,
                T * cosf(clMax / 5.2f) - g * sinf(gamma));
    return b;
}

// the player's thrust at full throttle: (18 speed + 30) x engine factor x 1.35
static float player_thrust(int spec, float engine)
{
    return (18 * SPECS[spec].speed + 30) * engine * 1.35f;
}

TEST(FlightTopSpeed, PlayerAtFullThrottleSettlesWhereThrustMeetsDrag)
{
    struct {
        int spec;
        float gamma;        // flight path, rad above the horizon
        int gear;           // 1 gear down
        float engineHp;     // share of the engine's hit points left
        float seconds;      // flown, then averaged over the last quarter
    } cases[] = {
        { AC_SPITFIRE, 0.0f,  0, 1.0f, 180 },
        { AC_SPITFIRE, 0.15f, 0, 1.0f, 80 },     // the climb out after take-off
        { AC_SPITFIRE, 0.3f,  0, 1.0f, 44 },
        { AC_SPITFIRE, 0.0f,  1, 1.0f, 180 },    // gear left down
        { AC_P51,      0.0f,  0, 1.0f, 180 },
        { AC_P38,      0.1f,  0, 1.0f, 100 },    // two engines: the same law
        { AC_IL2,      0.0f,  0, 1.0f, 180 },
        { AC_TYPE92,   0.0f,  0, 1.0f, 180 },
        { AC_TYPE92,   0.15f, 1, 1.0f, 80 },
        { AC_BF109,    0.0f,  0, 0.5f, 180 },    // half an engine: factor 0.3 + 0.7 x 0.5
    };
    for (auto &c : cases) {
        fixture_battle(c.spec);
        float y0 = c.gamma > 0 ? 400.0f : 2000.0f;
        fixture_in_air(0, y0, 15000, 150);
        me.gearDown = c.gear;
        me.partHp[PART_ENGINE] = c.engineHp * me.partHpMax[PART_ENGINE];
        keys[K_W] = 1;                     // throttle up to the stop and hold it there

        int frames = (int)(c.seconds / FX_DT), from = frames * 3 / 4, n = 0;
        double vSum = 0, gammaSum = 0;
        float vMin = 1e9f, vMax = 0;
        for (int f = 0; f < frames && me.alive; f++) {
            steer(c.gamma, 0);
            fixture_frame();
            if (f < from) continue;
            float v = len3(meVel);
            vSum += v;
            gammaSum += asinf(meVel[1] / v);
            vMin = fminf(vMin, v);
            vMax = fmaxf(vMax, v);
            n++;
        }
        ASSERT_TRUE(me.alive) << "spec " << c.spec;
        ASSERT_LT(me.pos[1], 4200.0f) << "spec " << c.spec << ": ran into the ceiling";
        EXPECT_EQ(meGear, 5);
        float v = (float)(vSum / n), gamma = (float)(gammaSum / n);
        EXPECT_NEAR(gamma, c.gamma, 0.01f) << "spec " << c.spec;
        EXPECT_LT(vMax - vMin, 0.01f * v) << "spec " << c.spec << ": still changing speed";

        float e = engine_factor(&me);
        EXPECT_NEAR(e, 0.3f + 0.7f * c.engineHp, 1e-5f);
        SpeedBounds b = player_bounds(player_thrust(c.spec, e), gamma, c.gear, 200.0f);
        ASSERT_GT(v, 200.0f);              // where the bounds hold
        EXPECT_GE(v, b.lo - 0.3f) << "spec " << c.spec << " gamma " << c.gamma << " gear " << c.gear;
        EXPECT_LE(v, b.hi + 0.3f) << "spec " << c.spec << " gamma " << c.gamma << " gear " << c.gear;
        EXPECT_FLOAT_EQ(me.speed, len3(meVel));   // what the HUD shows, x 3.6 in km/h
    }
}

// Flat out with the gear up every type outruns the cockpit dial's 900 km/h, the
// slowest (Type-92, speed 0.35) too; lowering the gear brings the Spitfire under it.
TEST(FlightTopSpeed, FullThrottleGearUpPassesTheDialsTopMark)
{
    for (int spec = 0; spec < NUM_SPECS; spec++) {
        SpeedBounds b = player_bounds(player_thrust(spec, 1), 0, 0, 200);
        EXPECT_GT(b.lo * 3.6f, 900.0f) << "spec " << spec;
    }
    SpeedBounds down = player_bounds(player_thrust(AC_SPITFIRE, 1), 0, 1, 200);
    EXPECT_LT(down.hi * 3.6f, 900.0f);
}

// The Spitfire from its stand: W held from the start, the nose up past 60 m/s, the gear
// raised once airborne, then a steady climb along 0.1 rad. A minute later the airspeed
// reads past the dial's mark and sits where the climb's thrust, drag and gravity meet.
TEST(FlightTopSpeed, TakeOffAndClimbOutAtFullThrottle)
{
    fixture_battle(AC_SPITFIRE);
    fixture_on_stand(0);
    prevAlt = me.pos[1];
    keys[K_W] = 1;
    int airborne = -1;
    const int frames = (int)(75 / FX_DT);
    double gammaSum = 0;
    int n = 0;
    for (int f = 0; f < frames && me.alive; f++) {
        if (meOnGround) {
            mouseY = me.speed > 60 ? -60 : 0;
        } else {
            if (airborne < 0) airborne = f;
            if (me.gearDown && me.pos[1] > 60) me.gearDown = 0;   // G
            steer(0.1f, 0);
        }
        fixture_frame();
        if (f >= frames - (int)(15 / FX_DT)) {
            gammaSum += asinf(meVel[1] / len3(meVel));
            n++;
        }
    }
    ASSERT_TRUE(me.alive);
    ASSERT_GE(airborne, 0);
    EXPECT_LT(airborne * FX_DT, 5.0f);
    EXPECT_EQ(me.gearDown, 0);
    ASSERT_LT(me.pos[1], 4200.0f);
    float gamma = (float)(gammaSum / n);
    EXPECT_NEAR(gamma, 0.1f, 0.01f);
    SpeedBounds b = player_bounds(player_thrust(AC_SPITFIRE, 1), gamma, 0, 200);
    EXPECT_GT(me.speed * 3.6f, 900.0f);
    EXPECT_GE(me.speed, b.lo - 0.3f);
    EXPECT_LE(me.speed, b.hi + 0.3f);
}

// The AI's speed has its own law: speed += (thrust - (0.0011 v^2 + 0.03 v)) dt, held
// within 70 and 170 + 90 speed; nothing of gravity, so it climbs as fast as it flies level.
TEST(FlightTopSpeed, AiAtFullThrottleSettlesWhereItsThrustMeetsItsDrag)
{
    struct {
        int spec;
        float slope;        // target line, rise per metre ahead
        float engineHp;
    } cases[] = {
        { AC_SPITFIRE, 0.0f,  1.0f },
        { AC_SPITFIRE, 0.25f, 1.0f },
        { AC_P51,      0.0f,  1.0f },
        { AC_IL2,      0.0f,  1.0f },
        { AC_TYPE92,   0.25f, 1.0f },
        { AC_BF109,    0.0f,  0.5f },
    };
    for (auto &c : cases) {
        ai_battle();
        Plane *p = ai_spawn(1, 0, 2, 0, 0, c.spec);
        ai_fly(p, 0, 500, 15000, 0, 120);
        p->partHp[PART_ENGINE] = c.engineHp * p->partHpMax[PART_ENGINE];
        for (int f = 0; f < (int)(60 / FX_DT); f++) {        // the climbs stay below the ceiling
            float ahead[3] = { 0, p->pos[1] + c.slope * 3000, p->pos[2] - 3000 };
            air_move(p, ahead, 0.9f, FX_DT);
        }
        float f = 0.3f + 0.7f * c.engineHp;
        float s = SPECS[c.spec].speed;
        float v = fminf(fmaxf(root(0.0011f, 0.03f, (18 * s + 30) * f), 70.0f), 170 + 90 * s);
        EXPECT_NEAR(p->speed, v, 0.002f * v) << "spec " << c.spec << " slope " << c.slope;
        EXPECT_NEAR(p->pitch, atanf(c.slope), 0.01f);
        EXPECT_LT(p->speed, 170 + 90 * s);  // the top of the band is never what holds it
    }
}
