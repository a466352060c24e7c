// What an AI pilot does with its aircraft: the kinematic steering with its 80 m floor,
// the search for the nearest opponent with its tie rules (on the records and through
// a fleet pass's table), the guns' range and cone, and the bomb release height.
#include <gtest/gtest.h>
#include "flight_ai_fixture.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"

static int bullets_in_flight(void)
{
    int n = 0;
    for (auto &b : bullets) n += b.active;
    return n;
}

static void fill_bombs(void)
{
    for (auto &b : bombs) b.active = 1;
}

// A target straight below at 60 m releases, at 59.9 m not; the impact is predicted
// along the velocity (so in level flight the height counts in the miss) and must fall
// within 170 m; a full bomb table releases nothing.
TEST(FlightAi, BombLeavesAt60mAboveItsTargetAndNotBelow)
{
    struct { float h, ahead, v; int full, want; } cases[] = {
        {  60.0f,    0.0f,   0, 0, 1 },
        {  59.9f,    0.0f,   0, 0, 0 },
        {  60.0f,  159.0f,   0, 0, 1 },     // 3-D miss sqrt(159^2 + 60^2) = 169.9 m
        {  60.0f,  160.0f,   0, 0, 0 },     // 171.0 m
        { 120.0f,  494.6f, 100, 0, 1 },     // 4.95 s of fall at 100 m/s ahead
        { 120.0f,  200.0f, 100, 0, 0 },     // too early: the impact lies 295 m beyond
        { 180.0f,  605.8f, 100, 0, 0 },     // the predicted impact keeps the height: 180 m off
        {  60.0f,    0.0f,   0, 1, 0 },
    };
    for (auto &c : cases) {
        ai_battle();
        Plane *p = ai_spawn(0, 0, 2, 0, 2, 10);
        ai_fly(p, 0, 500, 0, 0, c.v);       // heading -Z
        if (c.full) fill_bombs();
        float target[3] = { 0, 500 - c.h, -c.ahead };
        int left = p->bombsLeft;
        EXPECT_EQ(ai_release_bomb(p, 0, target), c.want) << "h " << c.h << " ahead " << c.ahead;
        EXPECT_EQ(p->bombsLeft, left - c.want);
        if (!c.want || c.full) continue;
        const Bomb &b = bombs[0];
        EXPECT_EQ(b.active, 1);
        EXPECT_EQ(b.side, 0);
        EXPECT_EQ(b.kind, 0);
        EXPECT_NEAR(b.life, sqrtf(2 * c.h / 9.81f) + 0.15f, 1e-5f);
        EXPECT_FLOAT_EQ(b.pos[1], 500);
        EXPECT_FLOAT_EQ(b.vel[2], -c.v);
        EXPECT_FLOAT_EQ(p->aiTimerB, 2.5f);
    }
}

// Heading -Z at the origin, a target at distance d and cos a off the nose.
TEST(FlightAi, GunsFireOnlyInside750mAndTheCone)
{
    struct { float d, cosA; int ammo; int fires; } cases[] = {
        { 749.0f, 1.0f,   10, 1 },
        { 750.0f, 1.0f,   10, 0 },
        { 300.0f, 0.966f, 10, 1 },
        { 300.0f, 0.965f, 10, 0 },
        { 300.0f, -1.0f,  10, 0 },
        { 300.0f, 1.0f,    0, 0 },
        { 1e-7f,  1.0f,   10, 0 },          // on top of it: no direction to fire in
    };
    for (auto &c : cases) {
        ai_battle();
        Plane *p = ai_spawn(1, 3, 2, 4, 0, 11);
        ai_fly(p, 0, 500, 0, 0, 150);
        p->ammo = c.ammo;
        p->gunCool = 0;
        float s = sqrtf(fmaxf(0.0f, 1 - c.cosA * c.cosA));
        float target[3] = { c.d * s, 500, -c.d * c.cosA };
        ai_guns(p, target, FX_DT, 4);
        EXPECT_EQ(bullets_in_flight(), c.fires) << "d " << c.d << " cos " << c.cosA;
        if (!c.fires) continue;
        const Bullet &b = bullets[0];
        EXPECT_EQ(b.owner, 4);
        EXPECT_FLOAT_EQ(b.damage, 12 + 10 * SPECS[11].firepower);
        EXPECT_NEAR(b.pos[2], -6.0f, 1e-5f);            // 6 m ahead of the nose
        float v = sqrtf(b.vel[0] * b.vel[0] + b.vel[1] * b.vel[1] + b.vel[2] * b.vel[2]);
        EXPECT_NEAR(v, 820.0f, 0.01f);
        EXPECT_EQ(p->ammo, c.ammo - 1);
        EXPECT_FLOAT_EQ(p->gunCool, 0.16f);
    }
}

// The cooldown runs only while the target is in the cone: a second of aiming past it
// leaves it where it was, then one more aimed frame past zero fires.
TEST(FlightAi, GunCooldownWaitsWhileTheTargetIsOutsideTheCone)
{
    ai_battle();
    Plane *p = ai_spawn(0, 0, 2, 4, 0, 0);
    ai_fly(p, 0, 500, 0, 0, 150);
    p->gunCool = 0.05f;
    float beside[3] = { 300, 500, -300 }, ahead[3] = { 0, 500, -300 };
    for (int f = 0; f < 60; f++) ai_guns(p, beside, FX_DT, 0);
    EXPECT_FLOAT_EQ(p->gunCool, 0.05f);
    int frames = 0;
    while (bullets_in_flight() == 0 && frames < 10) {
        ai_guns(p, ahead, FX_DT, 0);
        frames++;
    }
    EXPECT_EQ(frames, 3);                   // 0.05 s is three frames of 1/60 s
    EXPECT_EQ(p->ammo, p->ammoCap - 1);     // the magazine, never the reserve
    EXPECT_EQ(p->ammoReserve, p->reserveCap);
}

// Parked and taxiing aircraft are no targets, rolling and flying ones are, and the
// player is one whenever it lives; equal distances keep the earlier record and the
// player must be strictly closer to win; dmax itself is out of range.
TEST(FlightAi, NearestEnemySkipsParkedAndTaxiingButNeverTheLivePlayer)
{
    struct Case {
        int   side;
        int   state[4];                     // opposing records 0..3, -1 dead
        float dist[4];                      // along +X from the query point
        float meDist;                       // -1 player dead
        float dmax;
        int   wantIdx;                      // -1 player, -2 none
    } cases[] = {
        { 0, { 0, 1, 2, 3 },  { 10, 20, 300, 200 },  -1,  1000,  3 },
        { 0, { 0, 1, -1, 2 }, { 10, 20, 5, 400 },    -1,  1000,  3 },
        { 0, { 3, 3, 0, 0 },  { 500, 500, 1, 1 },    -1,  1000,  0 },  // tie: earlier record
        { 0, { 3, 6, 0, 0 },  { 1000, 700, 1, 1 },   -1,  1000,  1 },  // 1000 is not < 1000
        { 0, { 0, 0, 0, 0 },  { 1, 1, 1, 1 },        -1,  1000, -2 },
        { 1, { 0, 1, 0, 1 },  { 5, 5, 5, 5 },       900,  1000, -1 },  // parked player counts
        { 1, { 3, 0, 0, 0 },  { 400, 5, 5, 5 },     400,  1000,  0 },  // player not closer
        { 1, { 3, 0, 0, 0 },  { 400, 5, 5, 5 },   399.9f, 1000, -1 },
        { 1, { 3, 0, 0, 0 },  { 400, 5, 5, 5 },      -1,   300, -2 },
    };
    for (int pass = 0; pass < 2; pass++) {          // the records, then a fleet pass's table
        for (auto &c : cases) {
            ai_battle();
            for (int i = 0; i < 4; i++) {
                Plane *p = ai_spawn(1 - c.side, i, 2, i + 1, 0, 0);
                if (c.state[i] < 0) p->alive = 0;
                else p->aiState = c.state[i];
                p->pos[0] = 100 + c.dist[i]; p->pos[1] = 500; p->pos[2] = 0;
            }
            me.alive = c.meDist >= 0;
            me.pos[0] = 100 + c.meDist; me.pos[1] = 500; me.pos[2] = 0;
            if (pass) ai_targets_build(c.side);
            float at[3] = { 100, 500, 0 };
            int idx = 99;
            Plane *got = nearest_enemy_of(c.side, at, c.dmax, &idx);
            ai_targets_drop(c.side);
            Plane *arr = c.side == 0 ? en : wing;
            Plane *want = c.wantIdx == -2 ? 0 : (c.wantIdx == -1 ? &me : &arr[c.wantIdx]);
            EXPECT_EQ(got, want) << "side " << c.side << " want " << c.wantIdx << " pass " << pass;
            EXPECT_EQ(idx, c.wantIdx >= 0 ? c.wantIdx : -1);
        }
    }
}

// A crowd of records on a coarse grid (many equal distances), dead, parked and flying
// mixed: the table a fleet pass builds answers every query as the records do.
TEST(FlightAi, OpponentsTableAnswersAsTheRecords)
{
    ai_battle();
    unsigned r = 12345;
    auto next = [&r](int n) { r = r * 1103515245u + 12345u; return (int)((r >> 16) % (unsigned)n); };
    for (int s = 0; s < 2; s++)
        for (int i = 0; i < MAX_AI; i++) {
            Plane *p = ai_spawn(s, i, next(10), next(6), 0, 0);
            p->alive = next(5) != 0;
            p->aiState = next(7);
            for (int c = 0; c < 3; c++) p->pos[c] = 100.0f * (float)(next(21) - 10);
        }
    me.pos[0] = 300; me.pos[1] = -200; me.pos[2] = 100;
    int checked = 0;
    for (int q = 0; q < 2000; q++) {
        int s = q & 1;
        float at[3] = { 50.0f * (next(41) - 20), 50.0f * (next(41) - 20), 50.0f * (next(41) - 20) };
        float dmax = 100.0f * (float)(1 + next(20));
        me.alive = next(2);
        int i0, i1;
        Plane *a = nearest_enemy_of(s, at, dmax, &i0);
        ai_targets_build(s);
        Plane *b = nearest_enemy_of(s, at, dmax, &i1);
        ai_targets_drop(s);
        ASSERT_EQ(a, b) << "query " << q;
        ASSERT_EQ(i0, i1);
        checked += a != 0;
    }
    EXPECT_GT(checked, 500);                // most queries found someone
}

// Diving at a point under the ground: never lower than 80 m above it, and the nose
// comes up to at least 0.12 rad whenever the floor holds the aircraft.
TEST(FlightAi, AirMoveNeverGoesBelow80mAboveTheGround)
{
    struct { float x, z; } places[] = { { 3000, -1500 }, { -12000, 0 }, { 0, 0 } };
    for (auto &pl : places) {
        ai_battle();
        Plane *p = ai_spawn(0, 0, 6, 0, 3, 0);
        float g0 = terrain_h(pl.x, pl.z);
        ai_fly(p, pl.x, g0 + 300, pl.z, 0, 160);
        p->pitch = -0.6f;
        float deep[3] = { pl.x, g0 - 500, pl.z - 1500 };
        int floored = 0;
        for (int f = 0; f < 600; f++) {
            air_move(p, deep, 1.0f, FX_DT);
            float g = terrain_h(p->pos[0], p->pos[2]);
            ASSERT_GE(p->pos[1], g + 80.0f) << "frame " << f;
            if (p->pos[1] == g + 80.0f) {
                floored++;
                EXPECT_GE(p->pitch, 0.12f);
            }
        }
        EXPECT_GT(floored, 0);
    }
}

// One frame of steering: the yaw turns at most 1.2 k dt, the pitch k dt, the bank
// goes toward 2.5 times the yaw error; speed stays within 70 and 170 + 90 x rating,
// with no engine it sinks to 70; a target on top of the aircraft turns nothing.
TEST(FlightAi, AirMoveTurnsWithinItsRatesAndKeepsSpeedInItsBand)
{
    ai_battle();
    Plane *p = ai_spawn(1, 0, 2, 0, 0, 11);
    ai_fly(p, 0, 1500, 0, 0, 150);
    float behindAbove[3] = { 100, 3000, 1000 };
    air_move(p, behindAbove, 0.9f, FX_DT);
    EXPECT_NEAR(p->yaw, -1.2f * 0.9f * FX_DT, 1e-6f);   // target to the right (+X): yaw falls
    EXPECT_NEAR(p->pitch, 0.9f * FX_DT, 1e-6f);
    EXPECT_LT(p->roll, 0);
    EXPECT_FLOAT_EQ(p->rudder, -1);
    EXPECT_FLOAT_EQ(p->aileron, -1);              // 1.5 x the full bank of -1.15, clamped

    float top = 170 + 90 * SPECS[11].speed;
    struct { float v; int deadEngine; float lo, hi; } speeds[] = {
        { 400, 0, top, top }, { 10, 0, 70, 71 }, { 100, 1, 70, 100 },
    };
    for (auto &c : speeds) {
        ai_fly(p, 0, 1500, 0, 0, c.v);
        p->partDead[PART_ENGINE] = c.deadEngine;
        float ahead[3] = { 0, 1500, -5000 };
        for (int f = 0; f < (c.deadEngine ? 1200 : 1); f++) air_move(p, ahead, 0.9f, FX_DT);
        EXPECT_GE(p->speed, c.lo) << "from " << c.v;
        EXPECT_LE(p->speed, c.hi) << "from " << c.v;
        if (c.deadEngine) { EXPECT_FLOAT_EQ(p->speed, 70); }
    }
    p->partDead[PART_ENGINE] = 0;
    ai_fly(p, 0, 1500, 0, 0.3f, 150);
    float here[3] = { 0, 1500, 0 };
    air_move(p, here, 1.0f, FX_DT);
    EXPECT_FLOAT_EQ(p->yaw, 0.3f);
    EXPECT_TRUE(isfinite(p->pos[0]) && isfinite(p->pitch));
}
