// A whole sortie through the real flight model at a fixed 60 frames a second: from the
// player's stand on the east field, take off westward, climb to 1000 m, a level 180
// degree turn, out east past the field, then back down a glide path to land on it. A
// small autopilot moves the mouse and presses W and S as a player would. The same
// inputs fly the same sortie: two runs end in the same state, bit for bit.
#include <gtest/gtest.h>
#include "flight_fixture.h"
#include "flight_autopilot.h"
#include "app/app_state.h"

enum { PH_ROLL, PH_CLIMB, PH_TURN, PH_OUTBOUND, PH_APPROACH, PH_LANDED, PH_DONE };

struct Sortie {
    int   phase;
    int   frames;
    float maxAlt;
    float turned;              // yaw swept in the level turn, rad
    float turnAltLo, turnAltHi;
    float landX, landZ, landV;
};

static void fly_sortie(Sortie *s)
{
    fixture_battle(0);
    fixture_on_stand(0);
    prevAlt = me.pos[1];
    memset(s, 0, sizeof *s);
    s->turnAltLo = 1e9f;
    float lastYaw = 0;
    const float fx = afs[0].x, fz = afs[0].z;

    for (s->frames = 0; s->frames < 60 * 600 && s->phase != PH_DONE; s->frames++) {
        if (!me.alive) break;
        switch (s->phase) {
        case PH_ROLL:                  // full throttle, rotate past 60 m/s
            keys[K_W] = 1;
            mouseY = me.speed > 60 ? -60 : 0;
            if (!meOnGround) s->phase = PH_CLIMB;
            break;
        case PH_CLIMB:
            if (me.pos[1] > 60) me.gearDown = 0;
            hold_speed(170);
            steer(me.pos[1] < 900 ? 0.22f : 0.004f * (1000 - me.pos[1]), 0);
            if (me.pos[1] > 990) {
                s->phase = PH_TURN;
                lastYaw = me.yaw;
            }
            break;
        case PH_TURN:                  // level left turn through half a circle
            hold_speed(150);
            steer(clampf(0.004f * (1000 - me.pos[1]), -0.1f, 0.1f), 0.55f);
            s->turned += wrap_pi(me.yaw - lastYaw);
            lastYaw = me.yaw;
            s->turnAltLo = fminf(s->turnAltLo, me.pos[1]);
            s->turnAltHi = fmaxf(s->turnAltHi, me.pos[1]);
            if (s->turned >= (float)M_PI) s->phase = PH_OUTBOUND;
            break;
        case PH_OUTBOUND: {            // east at 1000 m, 9 km past the field
            hold_speed(150);
            float err = wrap_pi(heading_to(fx + 9000, fz) - me.yaw);
            steer(clampf(0.004f * (1000 - me.pos[1]), -0.1f, 0.1f), clampf(1.5f * err, -0.6f, 0.6f));
            if (me.pos[0] > fx + 9000) s->phase = PH_APPROACH;
            break;
        }
        case PH_APPROACH: {            // turn back and ride a 4 % glide path down
            float dx = fx - me.pos[0], dz = fz - me.pos[2];
            float dist = sqrtf(dx * dx + dz * dz);
            float err = wrap_pi(heading_to(fx, fz) - me.yaw);
            float low = me.pos[1] < 200;
            float altT = 1.5f + 2.0f + 0.04f * fmaxf(dist - 600, 0.0f);
            float gammaT = clampf(0.01f * (altT - me.pos[1]), -0.12f, 0.05f) - (dist > 600 ? 0.04f : 0.01f);
            hold_speed(dist < 5000 ? 85 : 120);
            if (dist < 5000) me.gearDown = 1;
            steer(gammaT, clampf(1.5f * err, low ? -0.25f : -0.6f, low ? 0.25f : 0.6f));
            if (meOnGround) {
                s->phase = PH_LANDED;
                s->landX = me.pos[0];
                s->landZ = me.pos[2];
                s->landV = me.speed;
            }
            break;
        }
        case PH_LANDED:                // idle and roll out
            keys[K_W] = 0;
            keys[K_S] = 1;
            mouseX = mouseY = 0;
            if (me.speed < 0.01f) s->phase = PH_DONE;
            break;
        }
        fixture_frame();
        s->maxAlt = fmaxf(s->maxAlt, me.pos[1]);
    }
}

// FNV-1a over the player's record and the flight globals
static uint64_t end_state_hash(void)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void *p, size_t n) {
        const unsigned char *b = (const unsigned char *)p;
        for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&me, sizeof me);
    mix(meVel, sizeof meVel);
    mix(&meGear, sizeof meGear);
    mix(&meOnGround, sizeof meOnGround);
    mix(&score, sizeof score);
    mix(&gearShiftT, sizeof gearShiftT);
    return h;
}

TEST(Flight, SortieTakesOffClimbsTurnsAndLandsOnTheField)
{
    Sortie s;
    fly_sortie(&s);
    ASSERT_EQ(me.alive, 1) << "crashed in phase " << s.phase << " at frame " << s.frames;
    ASSERT_EQ(s.phase, PH_DONE) << "stuck in phase " << s.phase;
    EXPECT_GE(s.maxAlt, 990.0f);
    EXPECT_LE(s.maxAlt, 1100.0f);
    EXPECT_GE(s.turned, (float)M_PI);
    EXPECT_GT(s.turnAltLo, 900.0f);    // the turn was flown level
    EXPECT_LT(s.turnAltHi, 1100.0f);
    EXPECT_LT(hypotf(s.landX - afs[0].x, s.landZ - afs[0].z), 1200.0f);  // on the field's pad
    EXPECT_LT(s.landV, 130.0f);
    EXPECT_EQ(score, 50);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(meOnGround, 1);
    EXPECT_TRUE(fixture_said("野外/机场降落成功! +50"));
    EXPECT_GT(me.fuel, 0.0f);
}

TEST(Flight, SameInputsFlyTheSameSortie)
{
    Sortie a, b;
    fly_sortie(&a);
    uint64_t ha = end_state_hash();
    fly_sortie(&b);
    uint64_t hb = end_state_hash();
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(ha, hb);
}
