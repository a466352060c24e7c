// An AI aircraft in the air: going home when nothing is left to fight, crashes into the
// sea, kamikaze pilots and the badly hit wingman's dive, formations and their leaders,
// the answer to a threatened headquarters, the bombing run with its dive, rockets and
// air-burst bombs, the guards' orbit and the garrison's patrol.
#include <gtest/gtest.h>
#include "flight_ai_fixture.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"

// yaw change of one frame: positive turns toward -X (left), negative toward +X
static float turn_of(Plane *p)
{
    float y0 = p->yaw;
    ai_frames(p);
    return angle_wrap(p->yaw - y0);
}

// With no opponent up, fighters and the garrison head home and bombers and
// headquarters guards fly on; the player does not count as the enemy's opponent.
TEST(FlightAi, WithNoOpponentUpFightersGoHomeBombersAndGuardsFlyOn)
{
    struct { int side, squad, slot, role, home; } cases[] = {
        { 0, 2, 4, 0, 1 }, { 0, 6, 0, 3, 1 }, { 0, 2, 0, 2, 0 }, { 0, 9, 3, 4, 0 },
        { 1, 2, 4, 0, 1 }, { 1, 6, 0, 3, 1 }, { 1, 2, 0, 2, 0 }, { 1, 9, 3, 4, 0 },
    };
    for (auto &c : cases) {
        ai_battle();
        strength[0] = 1;                    // the player alone
        strength[1] = 0;
        Plane *p = ai_spawn(c.side, 10, c.squad, c.slot, c.role, c.role == 2 ? 10 : 0);
        ai_fly(p, 0, 1200, 0, 0, 150);
        ai_frames(p);
        EXPECT_EQ(p->aiState, c.home ? 4 : 3) << "side " << c.side << " role " << c.role;
    }
}

// Into the sea below 0.9 m over water: a splash, the record freed; an enemy is worth
// 50 points and a kill, a wingman only a message. A seaplane is not lost there.
TEST(FlightAi, CrashIntoTheSeaScoresOnlyForEnemies)
{
    struct { int side, spec; int dies; const char *msg; int points; } cases[] = {
        { 1, 11, 1, "敌机坠海!", 50 }, { 0, 0, 1, "友机坠海!", 0 }, { 1, 20, 0, "坠海", 0 },
    };
    for (auto &c : cases) {
        ai_battle();
        Plane *p = ai_spawn(c.side, 2, 2, 0, 0, c.spec);
        float g = terrain_h(-12000, 0);
        ai_fly(p, -12000, g + 0.5f, 0, 0, 120);
        ai_frames(p);
        EXPECT_EQ(p->alive, !c.dies) << "spec " << c.spec;
        EXPECT_EQ(ai_said(c.msg), c.dies);
        EXPECT_EQ(score, c.points);
        EXPECT_EQ(killsInLevel, c.points ? 1 : 0);
    }
}

// Below 30 % of its hit points (or with the tank on fire) a wingman dives on the enemy:
// mode 2, said once, however long it goes on; an enemy never does.
TEST(FlightAi, BadlyHitWingmanTurnsKamikazeOnceEnemyNever)
{
    for (int side = 0; side < 2; side++) {
        ai_battle();
        Plane *p = ai_spawn(side, 4, 2, 0, 0, 0);
        ai_fly(p, 0, 1500, 0, 0, 150);
        p->hp = 0.29f * p->hpMax;
        ai_frames(p, 120);
        EXPECT_EQ(p->mode, side == 0 ? 2 : 0) << "side " << side;
        EXPECT_EQ(ai_said("僚机重伤: 转入神风特攻!"), side == 0 ? 1 : 0);
    }
    ai_battle();
    Plane *p = ai_spawn(0, 4, 2, 0, 0, 0);
    ai_fly(p, 0, 1500, 0, 0, 150);
    p->tankFire = 1;
    ai_frames(p);
    EXPECT_EQ(p->mode, 2);
}

// The dive strikes whatever it reaches within 80 m: here an enemy fighter ahead.
TEST(FlightAi, KamikazeDiveStrikesWithin80m)
{
    ai_battle();
    Plane *p = ai_spawn(0, 4, 2, 0, 0, 0), *e = ai_spawn(1, 0, 2, 0, 0, 11);
    ai_fly(p, 0, 1500, 0, 0, 150);
    ai_fly(e, 0, 1500, -75, 0, 150);
    p->mode = 2;
    ai_frames(p);
    EXPECT_EQ(p->alive, 0);
    EXPECT_EQ(ai_said("神风命中! 大爆炸!"), 1);
}

// A dedicated kamikaze rams an opponent within 30 m (200 points off its fuselage) and
// with nobody within 3 km dives on the opposing bunker: 400 off its hit points. The
// floor keeps it 80 m up, so the bunker is reached within 60 m horizontally.
TEST(FlightAi, KamikazePilotRamsOrStrikesTheBunker)
{
    ai_battle();
    Plane *k = ai_spawn(0, 30, 7, 0, 3, 15), *e = ai_spawn(1, 0, 2, 0, 0, 11);
    k->kamikaze = 1;
    k->ammo = 0;
    ai_fly(k, 0, 1500, 0, 0, 150);
    ai_fly(e, 0, 1500, -20, 0, 150);
    float hull = e->partHp[PART_FUSELAGE];
    ai_frames(k);
    EXPECT_EQ(k->alive, 0);
    EXPECT_FLOAT_EQ(e->partHp[PART_FUSELAGE], hull - 200);
    EXPECT_EQ(ai_said("神风撞击! 与敌机同归于尽!"), 1);

    ai_battle();
    k = ai_spawn(0, 30, 7, 0, 3, 15);
    k->kamikaze = 1;
    k->ammo = 0;
    const float *h = hqs[1].pos;
    ai_fly(k, h[0], terrain_h(h[0], h[2] + 400) + 80, h[2] + 400, 0, 150);
    int frames = 0;
    while (k->alive && frames < 60 * 60) { ai_frames(k); frames++; }
    EXPECT_EQ(k->alive, 0);
    EXPECT_FLOAT_EQ(hqs[1].hp, hqs[1].hpMax - 400);
    EXPECT_EQ(ai_said("神风撞入敌总部!"), 1);
}

// A garrison follower in slot 2 keeps its place behind the squadron's slot-0 plane;
// with that leader lost it patrols on its own. Heading -X, the formation lies ahead to
// the right (-Z), the patrol point ahead to the left.
TEST(FlightAi, GarrisonFollowerKeepsFormationUntilItsLeaderIsLost)
{
    ai_battle();
    hqs[0].pos[0] = hqs[1].pos[0] = 0;       // the patrol point of squadron 6, side 1:
    hqs[0].pos[2] = hqs[1].pos[2] = 0;       // (-1000, 602, 1200)
    Plane *L = ai_spawn(1, 3, 6, 0, 3, 11), *f = ai_spawn(1, 9, 6, 2, 3, 11);
    ai_fly(L, 0, 600, -2000, 0, 150);
    ai_fly(f, 1000, 600, 0, (float)M_PI / 2, 150);
    EXPECT_LT(turn_of(f), 0.0f);            // right, after the leader
    ai_fly(f, 1000, 600, 0, (float)M_PI / 2, 150);
    L->alive = 0;
    EXPECT_GT(turn_of(f), 0.0f);            // left, to the patrol point
}

// While an enemy bomber threatens the player's bunker, squadrons 1 and 4 of side 0,
// bombers and followers included, fly to it; squadron 2's bomber leader keeps to its
// run and its follower to the formation. The threat lies to the right (+X).
TEST(FlightAi, ThreatenedHeadquartersPullsSquadrons1And4Back)
{
    struct { int squad, slot, role; int pulled; } cases[] = {
        { 1, 0, 2, 1 }, { 4, 2, 2, 1 }, { 1, 4, 0, 1 }, { 2, 0, 2, 0 }, { 2, 2, 2, 0 },
    };
    for (auto &c : cases) {
        ai_battle();
        hqThreatOn[0] = 1;
        hqThreatPos[0][0] = 5000; hqThreatPos[0][1] = 800; hqThreatPos[0][2] = -1000;
        afs[1].x = -3000; afs[1].z = -3000;  // squadron 2's objective on the left (-X)
        Plane *L = c.slot ? ai_spawn(0, 0, c.squad, 0, 2, 10) : 0;
        if (L) ai_fly(L, -2000, 800, -1000, 0, 150);
        Plane *p = ai_spawn(0, 1, c.squad, c.slot, c.role, c.role == 2 ? 10 : 0);
        ai_fly(p, 0, 800, 0, 0, 150);       // heading -Z
        float t = turn_of(p);
        EXPECT_EQ(t < 0, c.pulled) << "squadron " << c.squad << " slot " << c.slot;
    }
}

// An escort follower breaks off for an opponent within 800 m of its leader when it is
// within 1500 m of the follower too (mode 1, chase and fire); farther, it keeps
// formation and the mode goes back to 0.
TEST(FlightAi, EscortFollowerChasesOpponentsNearItsLeader)
{
    struct { float ex; int chases; } cases[] = { { 600, 1 }, { -1400, 1 }, { 2500, 0 } };
    for (auto &c : cases) {
        ai_battle();
        Plane *L = ai_spawn(0, 0, 2, 0, 2, 10), *f = ai_spawn(0, 5, 2, 4, 0, 0);
        Plane *e = ai_spawn(1, 0, 2, 0, 0, 11);
        ai_fly(L, c.ex + 300, 800, -500, 0, 150);
        ai_fly(f, 0, 800, 0, 0, 150);
        ai_fly(e, c.ex, 800, -500, 0, 150);
        f->mode = 1;
        float t = turn_of(f);
        EXPECT_EQ(f->mode, c.chases) << "enemy at x " << c.ex;
        if (c.chases) { EXPECT_EQ(t > 0, c.ex < 0); }
    }
}

// The bomber leader's run at its objective (the opposing field's apron, 520 m east of
// its centre): in from 3 km at 600 m above it, down to 80 m above from 800 m in, the
// release where the predicted fall ends within 170 m of the apron; an enemy says so.
// Over it, more than 150 m up, the bomber dives with the throttle shut.
TEST(FlightAi, BomberLeaderRunsInAndReleasesOverItsObjective)
{
    ai_battle();
    Plane *b = ai_spawn(1, 0, 2, 0, 2, 18);
    b->aiTimerB = 0;
    float O[3];
    EXPECT_EQ(ai_objective(b, 1, O), 0);
    EXPECT_FLOAT_EQ(O[0], afs[0].x + 520);
    EXPECT_FLOAT_EQ(O[2], afs[0].z);
    ai_fly(b, O[0], O[1] + 600, O[2] + 3000, 0, 150);
    int frames = 0;
    while (b->bombsLeft == 4 && frames < 60 * 60) { ai_frames(b); frames++; }
    ASSERT_EQ(b->bombsLeft, 3);
    EXPECT_EQ(ai_said("敌轰炸机袭击我方机场驻军!"), 1);
    const Bomb &bo = bombs[0];
    EXPECT_EQ(bo.side, 1);
    float t = bo.life - 0.15f;
    float miss[3] = { bo.pos[0] + bo.vel[0] * t - O[0], bo.pos[1] + bo.vel[1] * t - O[1],
                      bo.pos[2] + bo.vel[2] * t - O[2] };
    EXPECT_LE(sqrtf(miss[0] * miss[0] + miss[1] * miss[1] + miss[2] * miss[2]), 170.0f);

    ai_fly(b, O[0], O[1] + 400, O[2] + 700, 0, 150);
    ai_frames(b);
    EXPECT_EQ(b->diving, 1);
    EXPECT_FLOAT_EQ(b->throttle, 0);
    b->bombsLeft = 0;
    ai_frames(b);
    EXPECT_EQ(b->aiState, 4);               // nothing left to drop: home
}

// A bomber follower over the objective dives with the throttle shut only while it has
// bombs; out of reach or empty it pulls out with the throttle open. Its release (an
// enemy's says so) opens the throttle again.
TEST(FlightAi, BomberFollowerDivesOnlyWithBombsAndReleasesInFormation)
{
    struct { float above, out; int bombs; int dives; } cases[] = {
        { 400, 700, 4, 1 }, { 400, 700, 0, 0 }, { 140, 700, 4, 0 }, { 400, 1700, 4, 0 },
    };
    for (auto &c : cases) {
        ai_battle();
        Plane *L = ai_spawn(1, 0, 2, 0, 2, 18), *f = ai_spawn(1, 1, 2, 2, 2, 18);
        float O[3];
        ai_objective(f, 1, O);
        ai_fly(L, O[0], O[1] + c.above, O[2] + c.out - 30, 0, 150);
        ai_fly(f, O[0] + 16, O[1] + c.above, O[2] + c.out, 0, 150);
        f->bombsLeft = c.bombs;
        f->diving = 1;
        f->throttle = 0;
        f->aiTimerB = 10;                   // no release this frame
        float v = f->speed;
        ai_frames(f);
        EXPECT_EQ(f->diving, c.dives) << "above " << c.above << " out " << c.out << " bombs " << c.bombs;
        EXPECT_FLOAT_EQ(f->throttle, c.dives ? 0.0f : 1.0f);
        if (c.dives) { EXPECT_LT(f->speed, v + 1); }   // level: gravity adds nothing, drag takes
    }
    ai_battle();
    Plane *L = ai_spawn(1, 0, 2, 0, 2, 18), *f = ai_spawn(1, 1, 2, 2, 2, 18);
    float O[3];
    ai_objective(f, 1, O);
    ai_fly(L, O[0], O[1] + 81, O[2] + 620, 0, 150);
    ai_fly(f, O[0], O[1] + 81, O[2] + 600, 0, 150);   // the fall carries the bomb 606 m on
    f->aiTimerB = 0;
    ai_frames(f);
    EXPECT_EQ(f->bombsLeft, 3);
    EXPECT_EQ(ai_said("敌轰炸机投弹!"), 1);
    EXPECT_FLOAT_EQ(f->throttle, 1);
}

// An Il-2 leader fires an RS-132 at its objective when within 1100 m horizontally and
// below 600 m; each try, fired or not, waits 2.5 s.
TEST(FlightAi, Il2FiresRocketsLowOverItsObjective)
{
    struct { float out, y; int full; int fires; } cases[] = {
        { 1000, 300, 0, 1 }, { 1150, 300, 0, 0 }, { 1000, 650, 0, 0 }, { 1000, 300, 1, 0 },
    };
    for (auto &c : cases) {
        ai_battle();
        Plane *p = ai_spawn(0, 0, 3, 0, 2, 10);   // odd squadron: the enemy bunker
        p->aiTimerB = 0;
        p->bombsLeft = 0;
        if (c.full) for (auto &r : rkts) r.active = 1;
        const float *h = hqs[1].pos;
        ai_fly(p, h[0], c.y, h[2] + c.out, 0, 150);
        ai_frames(p);
        EXPECT_EQ(p->rockets, 8 - c.fires) << "out " << c.out << " y " << c.y;
        EXPECT_FLOAT_EQ(p->aiTimerB, (c.fires || c.full) ? 2.5f : -FX_DT);
        if (!c.fires) continue;
        const Rocket &r = rkts[0];
        EXPECT_EQ(r.side, 0);
        EXPECT_FLOAT_EQ(r.life, 4);
        EXPECT_FLOAT_EQ(r.motor, 1);
        EXPECT_LT(r.vel[2], 0.8f * p->vel[2]);  // pushed on toward the bunker (-Z)
    }
}

// Types 18 and 21 drop a Type-3 bomb when an opponent is within 600 m, then wait 6 s;
// with all eight in the air none is dropped and none announced.
TEST(FlightAi, AirBurstBombOnlyAtAnOpponentWithin600m)
{
    struct { float d; int full; int drops; } cases[] = { { 500, 0, 1 }, { 700, 0, 0 }, { 500, 1, 0 } };
    for (auto &c : cases) {
        ai_battle();
        Plane *p = ai_spawn(1, 0, 2, 1, 2, 18), *L = ai_spawn(1, 1, 2, 0, 2, 18);
        Plane *w = ai_spawn(0, 0, 6, 0, 3, 0);
        ai_fly(L, 0, 1000, -100, 0, 150);
        ai_fly(p, 0, 1000, 0, 0, 150);
        ai_fly(w, 0, 1000, c.d, 0, 150);
        if (c.full) for (auto &a : aabs) a.active = 1;
        ai_frames(p);
        EXPECT_EQ(p->aaBombs, 4 - c.drops) << "at " << c.d;
        EXPECT_EQ(ai_said("敌轰炸机释放三式对空弹!"), c.drops);
        EXPECT_FLOAT_EQ(p->aiTimerA, c.d < 600 ? 6.0f : -FX_DT);
        if (!c.drops) continue;
        EXPECT_FLOAT_EQ(aabs[0].fuse, 3);
        EXPECT_EQ(aabs[0].side, 1);
        EXPECT_LT(aabs[0].pos[1], p->pos[1]);   // under the aircraft
    }
}

// Squadron 9 circles its own bunker at 1200 m; with the angle 0.15 t + 0.7 index.
TEST(FlightAi, HeadquartersGuardsCircleTheirBunker)
{
    ai_battle();
    Plane *g = ai_spawn(0, 0, 9, 3, 4, 0);
    const float *h = hqs[0].pos;
    ai_fly(g, h[0] + 1200, 500, h[2], 0, 150);
    gtime = 0;
    int frames = 0;
    float far = 0;
    for (; frames < 60 * 120; frames++) {
        gtime += FX_DT;
        ai_frames(g);
        if (frames > 60 * 30) far = fmaxf(far, fabsf(hypotf(g->pos[0] - h[0], g->pos[2] - h[2]) - 1200));
    }
    EXPECT_LT(far, 400.0f);                 // on the circle, give or take its turns
    EXPECT_EQ(g->aiState, 3);
}

// Guards of squadron 10 with nothing to chase hold 700 m over their home field and go
// home once half the tank is gone; the garrison goes home at 15 % or without rounds.
TEST(FlightAi, GuardsAndGarrisonGoHomeOnTheirOwnFuelMarks)
{
    struct { int squad, role; float fuel; int ammo; int home; } cases[] = {
        { 10, 4, 0.51f, 10, 0 }, { 10, 4, 0.49f, 10, 1 },
        {  6, 3, 0.16f, 10, 0 }, {  6, 3, 0.14f, 10, 1 }, { 6, 3, 0.5f, 0, 1 },
    };
    for (auto &c : cases) {
        ai_battle();
        Plane *p = ai_spawn(0, 0, c.squad, 0, c.role, 0);
        ai_fly(p, 0, 900, 0, 0, 150);
        p->fuel = c.fuel * p->fuelCap;
        p->ammo = c.ammo;
        ai_frames(p);
        EXPECT_EQ(p->aiState, c.home ? 4 : 3) << "squadron " << c.squad << " fuel " << c.fuel;
    }
}
