// An AI aircraft's life on the ground: refuelling and rearming on its stand from the
// field's stock, the garrison's wait, the quiet harbour, the taxi to the runway start,
// the take-off roll, the approach, touch-down, roll-out and the stopped plane's new
// start.
#include <gtest/gtest.h>
#include "flight_ai_fixture.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"

// Half a tank and empty guns on the stand: one frame takes fuelCap / 6 per second and
// the full load of rounds, each only when the stock holds it; a kamikaze takes nothing.
TEST(FlightAi, ParkedPlaneRefuelsAndRearmsFromItsFieldsStock)
{
    struct { float fuelStock, ammoStock; int kamikaze; int fuels, rearms; } cases[] = {
        { 50000, 20000, 0, 1, 1 },
        { 0.01f,   100, 0, 0, 0 },
        { 50000, 20000, 1, 0, 0 },
    };
    for (auto &c : cases) {
        ai_battle();
        Plane *p = ai_spawn(0, 5, 2, 0, 2, 10);
        p->kamikaze = (uint8_t)c.kamikaze;
        p->fuel = p->fuelCap / 2;
        p->ammo = p->ammoReserve = 0;
        p->bombsLeft = p->rockets = 0;
        afFuel[0] = c.fuelStock;
        afAmmo[0] = c.ammoStock;
        ai_frames(p);
        float burn = 0.35f * p->fuelCap / 600.0f * FX_DT, take = p->fuelCap * FX_DT / 6.0f;
        EXPECT_NEAR(p->fuel, p->fuelCap / 2 - burn + (c.fuels ? take : 0), 1e-3f);
        EXPECT_NEAR(afFuel[0], c.fuelStock - (c.fuels ? take : 0), 1e-2f);
        int need = p->ammoCap + p->reserveCap;
        EXPECT_EQ(p->ammo, c.rearms ? p->ammoCap : 0);
        EXPECT_EQ(p->ammoReserve, c.rearms ? p->reserveCap : 0);
        EXPECT_FLOAT_EQ(afAmmo[0], c.ammoStock - (c.rearms ? need : 0));
        EXPECT_EQ(p->bombsLeft, 4);          // the bomber's racks and the Il-2's rails fill anyway
        EXPECT_EQ(p->rockets, 8);
        EXPECT_EQ(p->aiState, 0);
    }
}

// While no opponent is up the garrison holds its launch at 3 s or more; for the enemy
// the player alone does not count. Once one is up it goes 3 s later.
TEST(FlightAi, GarrisonWaitsParkedWhileNoOpponentIsUp)
{
    for (int side = 0; side < 2; side++) {
        ai_battle();
        strength[0] = 1;                    // the player only
        strength[1] = 0;
        Plane *p = ai_spawn(side, 0, 6, 0, 3, 0);
        p->launchT = 0.5f;
        ai_frames(p, 600);
        EXPECT_EQ(p->aiState, 0) << "side " << side;
        EXPECT_FLOAT_EQ(p->launchT, 3.0f);
        strength[0] = 2;
        strength[1] = 1;
        ai_frames(p, 170);
        EXPECT_EQ(p->aiState, 0);
        ai_frames(p, 20);
        EXPECT_EQ(p->aiState, 1);
    }
}

// On the harbour raid the enemy stays on its stands, untouched, until the first attack.
TEST(FlightAi, EnemyWaitsOnPearlHarborWhileTheHarbourSleeps)
{
    ai_battle();
    pearlLevel = 1;
    pearlCalm = 150;
    Plane *e = ai_spawn(1, 0, 2, 4, 0, 8), *w = ai_spawn(0, 0, 2, 4, 0, 0);
    e->launchT = w->launchT = 0.1f;
    e->fuel = 10;
    ai_frames(e, 60);
    ai_frames(w, 60);
    EXPECT_EQ(e->aiState, 0);
    EXPECT_LT(e->fuel, 10.0f);              // burning, not refuelled
    EXPECT_EQ(w->aiState, 1);
    pearlCalm = 0;
    ai_frames(e, 60);
    EXPECT_EQ(e->aiState, 1);
    pearlLevel = 0;
}

// From the stand to the air: taxi to the squadron's lane 750 m off the field's centre,
// line up there (side 0 toward -Z, side 1 toward +Z), roll, lift off above 60 m/s.
TEST(FlightAi, SortieFromTheStandToTheAir)
{
    for (int side = 0; side < 2; side++) {
        ai_battle();
        Plane *p = ai_spawn(side, 7, 2, 4, 0, 0);
        p->launchT = 0.2f;
        const Airfield &a = afs[p->homeAf];
        float P[2] = { a.x + (2 - 1.5f) * 160, a.z + (side == 0 ? 750.0f : -750.0f) };
        int last = 0, frames = 0;
        float rollFrom[2] = { 0, 0 };
        while (p->aiState != 3 && frames < 60 * 300) {
            ai_frames(p);
            frames++;
            if (p->aiState == last) continue;
            ASSERT_EQ(p->aiState, last + 1) << "side " << side;
            last = p->aiState;
            if (last == 2) {
                EXPECT_LT(hypotf(p->pos[0] - P[0], p->pos[2] - P[1]), 70.0f);
                EXPECT_FLOAT_EQ(p->yaw, side == 0 ? 0.0f : (float)M_PI);
                rollFrom[0] = p->pos[0];
                rollFrom[1] = p->pos[2];
            }
            if (last < 3) {
                EXPECT_EQ(p->onGround, 1);
                EXPECT_NEAR(p->pos[1], terrain_h(p->pos[0], p->pos[2]) + 2, 1e-3f);
            }
        }
        ASSERT_EQ(p->aiState, 3) << "side " << side;
        EXPECT_EQ(p->onGround, 0);
        EXPECT_EQ(p->gearDown, 0);
        EXPECT_FLOAT_EQ(p->pitch, 0.25f);
        EXPECT_GT(p->speed, 60.0f);
        EXPECT_FLOAT_EQ(p->throttle, 1);
        // the roll ran straight along the heading
        EXPECT_NEAR(p->pos[0], rollFrom[0], 1e-2f);
        EXPECT_EQ(p->pos[2] < rollFrom[1], side == 0);
    }
}

// A plane taxiing off the shore into the sea is flying: state 3, nose 0.15 up.
TEST(FlightAi, TaxiingOffTheShoreIsFlying)
{
    ai_battle();
    Plane *p = ai_spawn(0, 0, 2, 4, 0, 0);
    p->aiState = 1;
    p->pos[0] = -12000; p->pos[2] = 0;
    ai_frames(p);
    EXPECT_EQ(p->aiState, 3);
    EXPECT_EQ(p->onGround, 0);
    EXPECT_FLOAT_EQ(p->pitch, 0.15f);
}

// Coming home from the north: the approach point 900 m out, the final point, touch-down
// within 600 m of the centre, the roll-out to below 20 m/s, and at once into the air
// again (nothing sends a landed plane back to its stand).
TEST(FlightAi, ApproachTouchDownRollOutAndOffAgain)
{
    ai_battle();
    Plane *p = ai_spawn(0, 0, 2, 4, 0, 0);
    ai_fly(p, 3000, 400, 2500, 0, 150);
    p->aiState = 4;
    int frames = 0;
    while (p->aiState == 4 && frames < 60 * 120) { ai_frames(p); frames++; }
    ASSERT_EQ(p->aiState, 5);
    EXPECT_LT(hypotf(p->pos[0] - 3000, p->pos[2]), 600.0f);
    EXPECT_EQ(p->onGround, 1);
    EXPECT_EQ(p->gearDown, 1);
    EXPECT_NEAR(p->pos[1], terrain_h(p->pos[0], p->pos[2]) + 2, 1e-3f);
    while (p->aiState == 5 && frames < 60 * 130) { ai_frames(p); frames++; }
    ASSERT_EQ(p->aiState, 6);
    EXPECT_LT(p->speed, 20.0f);
    EXPECT_EQ(p->onGround, 1);
    ai_frames(p);
    EXPECT_EQ(p->onGround, 0);              // flying its mission again
    EXPECT_GE(p->speed, 70.0f);
    EXPECT_GE(p->pos[1], terrain_h(p->pos[0], p->pos[2]) + 80);
}

// A field whose touch-down circle is open sea (no deck there): the land plane goes
// round and round instead of landing on the sea bed.
TEST(FlightAi, LandPlaneGoesRoundWhereThereIsNothingToLandOn)
{
    ai_battle();
    afs[0].x = 2000;
    afs[0].z = 16550;                       // where the harbour raid's carriers would lie
    Plane *p = ai_spawn(0, 0, 2, 4, 0, 0);
    ai_fly(p, 2000, 300, 18000, 0, 150);
    p->aiState = 4;
    int low = 0;
    for (int f = 0; f < 60 * 90; f++) {
        ai_frames(p);
        ASSERT_EQ(p->aiState, 4) << "frame " << f;
        float dx = p->pos[0] - 2000, dz = p->pos[2] - 16550;
        low += sqrtf(dx * dx + p->pos[1] * p->pos[1] + dz * dz) < 600 && p->pos[1] < 90;
    }
    EXPECT_GT(low, 0);                      // it was where a field would have taken it
}
