// The Pearl Harbor fleet: the calm before the surprise, the battleships' steering and
// speeds, ship and magazine damage with sinking and the magazine's shock wave.
#include <gtest/gtest.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <string.h>

static const float DT = 0.016f;

// The harbour at calm: the enemy bunker at (0, 2, -12000), every battleship sunk but
// ship 0, which lies 600 m south of the bunker heading north; both magazines far away.
static void fixture_harbour(void)
{
    game_reset();
    gameState = GS_PLAYING;
    gtime = 0;
    pearlLevel = 1;
    pearlCalm = 150;
    hqs[1].pos[0] = 0; hqs[1].pos[1] = 2; hqs[1].pos[2] = -12000;
    hqs[1].hp = hqs[1].hpMax = 2500;
    for (int i = 0; i < NUM_SHIPS; i++) {
        memset(&ships[i], 0, sizeof ships[i]);
        snprintf(ships[i].name, sizeof ships[i].name, "%s", SHIP_NAMES[i]);
        ships[i].hp = ships[i].hpMax = 6000;
    }
    ships[0].alive = 1;
    ships[0].pos[2] = -12000 + 600;
    ships[0].heading = 180;
    ships[0].gunCool = 1;
    for (int m = 0; m < 2; m++) {
        magPos[m][0] = 5000.0f * (m ? 1 : -1); magPos[m][1] = 0; magPos[m][2] = -9000;
        magHp[m] = 400;
    }
    for (int c = 0; c < NUM_CARRIERS; c++) carrierDead[c] = 0;
}

// lines of the message log that hold this text
static int said_count(const char *text)
{
    int n = 0;
    for (int i = 0; i < MSG_LINES; i++)
        if (g_log.msgT[i] > 0 && strstr(g_log.msgs[i], text)) n++;
    return n;
}

static const char *SURPRISE = "偷袭开始! 美军从震惊中反击!";

TEST(Ordnance, ShipsLieStillAndSilentBeforeTheSurprise)
{
    fixture_harbour();
    ships[0].heading = 37;
    wing[0].alive = 1;                          // an own aircraft overhead, airborne
    wing[0].aiState = 3;
    wing[0].pos[1] = 300;
    wing[0].pos[2] = ships[0].pos[2];
    for (int f = 0; f < 600; f++) {
        gtime += DT;
        update_ships(DT);
    }
    EXPECT_EQ(ships[0].pos[0], 0.0f);
    EXPECT_EQ(ships[0].pos[2], -11400.0f);
    EXPECT_EQ(ships[0].heading, 37.0f);
    EXPECT_EQ(ships[0].speed, 0.0f);
    EXPECT_EQ(ships[0].gunCool, 1.0f);          // the guns do not even count down
    EXPECT_EQ(said_count(SURPRISE), 0);
}

// Each kind of first attack wakes the harbour with one message; a second attack of any
// kind says nothing more.
TEST(Ordnance, FirstAttackStartsTheSurpriseOnce)
{
    static const float at[3] = { 0, 10, -11400 };
    void (*attacks[])(void) = {
        [] { damage_ship(0, 40, at); },
        [] { damage_mag(0, 6, magPos[0]); },
        [] { pearl_surprise(); },
    };
    for (auto first : attacks) {
        fixture_harbour();
        first();
        EXPECT_EQ(pearlCalm, 0.0f);
        EXPECT_EQ(said_count(SURPRISE), 1);
        for (auto again : attacks) again();
        EXPECT_EQ(said_count(SURPRISE), 1);
    }
    // outside the harbour raid nothing is woken
    fixture_harbour();
    pearlLevel = 0;
    pearl_surprise();
    EXPECT_EQ(pearlCalm, 150.0f);
    EXPECT_EQ(said_count(SURPRISE), 0);
}

// A ship heading 350 wanting 10 turns the short way, by +20, capped per frame: 45 deg/s
// dodging a falling bomb, 25 deg/s steering home to the bunker.
TEST(Ordnance, ShipTurnsTheShortWayCappedPerFrame)
{
    const float rad = (float)M_PI / 180.0f;
    struct { int dodge; float step, speed; } cases[] = {
        { 1, 0.72f, 6.0f },
        { 0, 0.40f, 3.0f },
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.dodge ? "dodging" : "heading home");
        fixture_harbour();
        pearlCalm = 0;
        Ship *s = &ships[0];
        s->heading = 350;
        if (c.dodge) {
            // a bomb 300 m behind, seen from the ship at 190 degrees: away from it is 10
            Bomb *b = &bombs[0];
            b->active = 1;
            b->side = 0;
            b->vel[1] = -20;
            b->pos[0] = s->pos[0] - 300 * sinf(10 * rad);
            b->pos[1] = 100;
            b->pos[2] = s->pos[2] - 300 * cosf(10 * rad);
        } else {
            // the bunker 3 km away at a bearing of 10 degrees
            s->pos[0] = hqs[1].pos[0] - 3000 * sinf(10 * rad);
            s->pos[2] = hqs[1].pos[2] - 3000 * cosf(10 * rad);
        }
        float x0 = s->pos[0], z0 = s->pos[2];
        update_ships(DT);
        EXPECT_NEAR(s->heading, 350.0f + c.step, 1e-3f);
        EXPECT_EQ(s->speed, c.speed);
        float h = s->heading * rad;             // moved along the new heading
        EXPECT_NEAR(s->pos[0] - x0, sinf(h) * c.speed * DT, 1e-3f);
        EXPECT_NEAR(s->pos[2] - z0, cosf(h) * c.speed * DT, 1e-3f);
        for (int f = 0; f < 200; f++) update_ships(DT);
        EXPECT_NEAR(fmodf(s->heading, 360.0f), 10.0f, 0.5f);   // settles near 10, not 10 - 360
    }
}

// Only a bomb of the player's side, falling faster than 5 m/s and within 500 m, makes a
// ship dodge; any other leaves it at anchor before the surprise.
TEST(Ordnance, ShipDodgesOnlyFastFallingOwnBombsInRange)
{
    struct { int side; float vy, dist; int dodges; } cases[] = {
        { 0, -20.0f, 300.0f, 1 },
        { 1, -20.0f, 300.0f, 0 },               // the enemy's bomb
        { 0, -4.0f,  300.0f, 0 },               // just released, still slow
        { 0, -20.0f, 501.0f, 0 },               // out of range
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " vy " << c.vy << " at " << c.dist);
        fixture_harbour();
        Bomb *b = &bombs[3];
        b->active = 1;
        b->side = c.side;
        b->vel[1] = c.vy;
        b->pos[0] = ships[0].pos[0] + c.dist;   // east of the ship: away is west, 270
        b->pos[2] = ships[0].pos[2];
        update_ships(DT);
        EXPECT_EQ(ships[0].speed, c.dodges ? 6.0f : 0.0f);
        EXPECT_EQ(ships[0].heading, c.dodges ? 180.0f + 45.0f * DT : 180.0f);
        EXPECT_EQ(pearlCalm, 150.0f);           // a falling bomb alone is no attack yet
    }
}

// After the surprise a ship inside 1300 m of the bunker wanders at 2 m/s; beyond it
// steers home at 3 m/s.
TEST(Ordnance, ShipWandersNearTheBunkerAndHeadsHomeBeyond1300)
{
    struct { float dist, speed; } cases[] = { { 1299, 2.0f }, { 1301, 3.0f } };
    for (auto &c : cases) {
        SCOPED_TRACE(c.dist);
        fixture_harbour();
        pearlCalm = 0;
        gtime = 4;
        ships[0].pos[2] = hqs[1].pos[2] + c.dist;   // south of the bunker, heading north
        ships[0].heading = 180;
        update_ships(DT);
        EXPECT_EQ(ships[0].speed, c.speed);
        if (c.speed == 2.0f) {
            EXPECT_NEAR(ships[0].heading, 180.0f + sinf(0.15f * 4) * 3 * DT, 1e-5f);
        } else {
            EXPECT_EQ(ships[0].heading, 180.0f); // already on the bunker's bearing
        }
    }
}

// Outside the harbour raid the fleet is not run at all.
TEST(Ordnance, ShipsDoNothingOutsideTheHarbourRaid)
{
    fixture_harbour();
    pearlLevel = 0;
    pearlCalm = 0;
    float z0 = ships[0].pos[2];
    for (int f = 0; f < 100; f++) update_ships(DT);
    EXPECT_EQ(ships[0].pos[2], z0);
    EXPECT_EQ(ships[0].gunCool, 1.0f);
}

// Five bomb hits of 1200 sink a 6000-point battleship: the fourth leaves it afloat, the
// fifth sinks it with its message and 300 points; hits on the wreck change nothing.
TEST(Ordnance, FiveBombHitsSinkABattleship)
{
    fixture_harbour();
    const float at[3] = { 0, 5, -11400 };
    for (int k = 0; k < 4; k++) damage_ship(0, 1200, at);
    EXPECT_EQ(ships[0].alive, 1);
    EXPECT_EQ(ships[0].hp, 1200.0f);
    EXPECT_EQ(score, 0);
    damage_ship(0, 1200, at);
    EXPECT_EQ(ships[0].alive, 0);
    EXPECT_EQ(score, 300);
    EXPECT_EQ(said_count("战列舰 亚利桑那 被击沉!! 20米火球腾起!"), 1);
    damage_ship(0, 1200, at);
    EXPECT_EQ(ships[0].hp, 0.0f);
    EXPECT_EQ(score, 300);
    EXPECT_EQ(said_count("被击沉"), 1);
}

// A magazine blowing up 300 m from two ships takes 900 from each and sinks the one that
// was down to 800; a third ship 460 m away and the bunker 500 m away are untouched.
TEST(Ordnance, MagazineShockWaveHitsShipsWithin450)
{
    fixture_harbour();
    float *m = magPos[1];
    m[0] = 0; m[1] = 0; m[2] = -11000;
    hqs[1].pos[0] = 500; hqs[1].pos[2] = -11000;
    struct { float dx, dz, hp; } fleet[] = { { 300, 0, 6000 }, { 0, 300, 800 }, { -460, 0, 6000 } };
    for (int i = 0; i < 3; i++) {
        ships[i].alive = 1;
        ships[i].pos[0] = m[0] + fleet[i].dx;
        ships[i].pos[2] = m[2] + fleet[i].dz;
        ships[i].hp = fleet[i].hp;
    }
    damage_mag(1, 300, m);
    EXPECT_EQ(magHp[1], 100.0f);
    EXPECT_EQ(ships[0].hp, 6000.0f);
    damage_mag(1, 100, m);
    EXPECT_EQ(magHp[1], 0.0f);
    EXPECT_EQ(said_count("弹药库大爆炸!! 冲击波席卷港区!"), 1);
    EXPECT_EQ(ships[0].hp, 5100.0f);
    EXPECT_EQ(ships[0].alive, 1);
    EXPECT_EQ(ships[1].alive, 0);
    EXPECT_EQ(said_count("战列舰 加利福尼亚 被击沉!!"), 1);
    EXPECT_EQ(ships[2].hp, 6000.0f);
    EXPECT_EQ(hqs[1].hp, 2500.0f);
    EXPECT_EQ(score, 300);
}

// The shock wave reaches a bunker inside 450 m.
TEST(Ordnance, MagazineShockWaveHitsTheBunkerWithin450)
{
    fixture_harbour();
    magPos[0][0] = 0; magPos[0][2] = -12000 + 440;
    damage_mag(0, 400, magPos[0]);
    EXPECT_EQ(hqs[1].hp, 2200.0f);
}

// A destroyed magazine, a magazine outside the harbour raid and a sunk ship take no
// damage: no sparks, no surprise, no change.
TEST(Ordnance, DeadTargetsAndOtherCampaignsTakeNoDamage)
{
    struct { const char *what; int level; float magHp; int shipAlive; } cases[] = {
        { "destroyed magazine", 1, 0, 0 },
        { "another campaign",   0, 400, 0 },
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fixture_harbour();
        pearlLevel = c.level;
        magHp[0] = c.magHp;
        ships[0].alive = c.shipAlive;
        damage_mag(0, 400, magPos[0]);
        damage_ship(0, 6000, ships[0].pos);
        EXPECT_EQ(magHp[0], c.magHp);
        EXPECT_EQ(ships[0].hp, 6000.0f);
        EXPECT_EQ(pearlCalm, 150.0f);
        EXPECT_EQ(score, 0);
        EXPECT_EQ(g_log.msgs[0][0], 0);
    }
    fixture_harbour();                          // an index off the fleet's end
    damage_ship(NUM_SHIPS, 100, ships[0].pos);
    damage_ship(-1, 100, ships[0].pos);
    damage_mag(2, 100, magPos[0]);
    EXPECT_EQ(pearlCalm, 150.0f);
}

// bullets in flight from ship i's guns
static int flak_count(int i)
{
    int n = 0;
    for (auto &b : bullets) n += b.active && b.owner == OWNER_SHIP + i;
    return n;
}

// After the surprise a ship's four gun stations fire at the nearest target in range:
// the player at 900 m before a wing aircraft at 1000 m, along the ship's axis at 35 m.
TEST(Ordnance, ShipGunsAimAtTheNearestTargetPlayerFirst)
{
    fixture_harbour();
    pearlCalm = 0;
    Ship *s = &ships[0];
    s->heading = 90;                            // the stations lie along x
    s->gunCool = 0.001f;
    s->pos[2] = hqs[1].pos[2] + 600;
    me.alive = 1;
    me.pos[0] = s->pos[0]; me.pos[1] = 300; me.pos[2] = s->pos[2] + sqrtf(900 * 900 - 300 * 300);
    wing[2].alive = 1;
    wing[2].aiState = 3;
    wing[2].pos[0] = s->pos[0] - 1000; wing[2].pos[1] = 0; wing[2].pos[2] = s->pos[2];
    update_ships(DT);
    ASSERT_EQ(flak_count(0), 4);
    EXPECT_NEAR(s->gunCool, 0.3f, 1e-6f);
    float xs[4];
    int n = 0;
    for (auto &b : bullets) {
        if (!b.active) continue;
        EXPECT_EQ(b.pos[1], 35.0f);
        EXPECT_NEAR(b.pos[2], s->pos[2], 1e-3f);
        xs[n++] = b.pos[0] - s->pos[0];
        EXPECT_EQ(b.damage, 10.0f);
        EXPECT_GT(b.vel[2], 800.0f);            // toward the player, north
        EXPECT_GT(b.vel[1], 250.0f);            // and up
    }
    EXPECT_NEAR(xs[0], -120.0f, 0.01f);
    EXPECT_NEAR(xs[1], -40.0f, 0.01f);
    EXPECT_NEAR(xs[2], 40.0f, 0.01f);
    EXPECT_NEAR(xs[3], 120.0f, 0.01f);

    // with the player gone the wing aircraft is next
    memset(bullets, 0, sizeof bullets);
    me.alive = 0;
    s->gunCool = 0;
    update_ships(DT);
    ASSERT_EQ(flak_count(0), 4);
    for (auto &b : bullets) {
        if (b.active) {
            EXPECT_LT(b.vel[0], -900.0f);
        }
    }
}

// With only a parked wing aircraft in range and the player dead the guns hold fire and
// look again 0.15 s later; once it is airborne they open up.
TEST(Ordnance, ShipGunsWaitForAnAirborneTarget)
{
    fixture_harbour();
    pearlCalm = 0;
    Ship *s = &ships[0];
    s->gunCool = 0;
    me.alive = 0;
    me.pos[0] = s->pos[0]; me.pos[2] = s->pos[2] + 100;
    wing[0].alive = 1;
    wing[0].aiState = 1;                        // taxiing
    wing[0].pos[0] = s->pos[0] + 500;
    wing[0].pos[2] = s->pos[2];
    wing[1].alive = 1;                          // airborne but out of range
    wing[1].aiState = 3;
    wing[1].pos[0] = s->pos[0] + 2601;
    wing[1].pos[2] = s->pos[2];
    update_ships(DT);
    EXPECT_EQ(flak_count(0), 0);
    EXPECT_EQ(s->gunCool, 0.15f);
    wing[0].aiState = 2;                        // rolling for take-off
    int f = 1;
    while (flak_count(0) == 0 && f < 100) {
        update_ships(DT);
        f++;
    }
    EXPECT_EQ(flak_count(0), 4);
    EXPECT_EQ(f, 1 + (int)ceilf(0.15f / DT));   // the first look after the wait
}
