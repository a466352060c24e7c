// The player's weapons: the guns' rate, magazine, reload and messages, the loadout
// window and resupply from the airfield's stock, bombs from alternating racks,
// air-burst bombs, rockets and the fuse keys.
#include <gtest/gtest.h>
#include "flight_fixture.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include <stdlib.h>

// Puts the globals the weapon tests share back to one known state: fixed random seed, window
// closed, 3 s fuse, no camera shake, enemy bunker at 2500. Tests then call the guns or key
// handlers directly, so the aircraft keeps the pose given here, 1500 up at 100 m/s.
static void weapons_battle(int spec)
{
    srand(1);
    fixture_battle(spec);
    ordnance_clear();
    loadoutOpen = 0;
    aabFuseSel = 3;
    camShake = 0;
    hqs[1].hp = hqs[1].hpMax = 2500;
    fixture_in_air(0, 1500, 0, 100);
}

// one frame with the key down, one with it up: a single press
static void press(void (*step)(void), int key)
{
    // The step with the key up lets a handler that acts on the change see a release, so the next
    // press counts as a new one.
    keys[key] = 1;
    step();
    keys[key] = 0;
    step();
}

// Counts the records in use by summing their flags, which works because active is 0 or 1.
static int live(const Particle *p, int n)
{
    int k = 0;
    for (int i = 0; i < n; i++) k += p[i].active;
    return k;
}


// Runs the guns alone at 120 steps a second and reads the events off the ammunition count: a drop
// of one is a shot, a jump from 0 to 240 is the refill. The times noted are then checked against
// the rate and the reload time.
TEST(Weapons, HeldTriggerEmptiesTheMagazineAtTheTypesRateThenReloadsFromTheReserve)
{
    weapons_battle(AC_SPITFIRE);
    ASSERT_EQ(me.ammoCap, 240);
    ASSERT_EQ(me.ammoReserve, 960);
    mouseFire = 1;
    const float dt = 1.0f / 120.0f;
    float shotT[242], reloadSaidT = -1, refilledT = -1;
    int shots = 0, lastAmmo = me.ammo, reloadSaid = 0;
    // 240 shots take about 15.8 s and the reload 2.2 s, so 22 s leaves room for the two shots
    // after it; the shot limit also keeps shotT within its 242 entries.
    for (int f = 0; f < 120 * 22 && shots < 242; f++) {
        float t = f * dt;
        // With the log emptied before each step, reloadSaid counts the steps that announce a
        // reload, not the steps a message stays on show.
        msg_clear();
        player_guns(dt);
        if (me.ammo == lastAmmo - 1) shotT[shots++] = t;
        if (me.ammo == 240 && lastAmmo == 0) {
            refilledT = t;
            // A full magazine comes out of the reserve: 960 - 240 = 720.
            EXPECT_EQ(me.ammoReserve, 720);
        }
        if (fixture_said("换弹中...")) {
            reloadSaid++;
            reloadSaidT = t;
            EXPECT_EQ(shots, 240);
            EXPECT_EQ(me.ammo, 0);
            EXPECT_FLOAT_EQ(me.reloadT, 2.2f);
        }
        if (me.reloadT > 0) {                               // no shots while reloading
            EXPECT_EQ(me.ammo, 0);
        }
        lastAmmo = me.ammo;
    }
    ASSERT_EQ(shots, 242);
    EXPECT_FLOAT_EQ(shotT[0], 0.0f);
    // The error allowed is one frame over the whole magazine, so time left over from one shot has
    // to carry to the next. Rounding each gap up to 8 frames (0.0667 s) would take 15.93 s instead
    // of 15.77 s and fail.
    EXPECT_NEAR(shotT[239] - shotT[0], 239 * 0.066f, dt);  // one shot every 0.066 s
    for (int k = 1; k < 240; k++) EXPECT_LE(shotT[k] - shotT[k - 1], 0.066f + dt) << k;
    EXPECT_EQ(reloadSaid, 1);
    EXPECT_NEAR(reloadSaidT - shotT[239], 0.066f, dt);     // the next pull finds it empty
    // The extra hundredth of a frame absorbs float rounding in the summed times.
    EXPECT_NEAR(refilledT - reloadSaidT, 2.2f, dt * 1.01f);
    EXPECT_GT(shotT[240], refilledT);                     // then on from the reserve
    EXPECT_LE(shotT[240] - refilledT, 0.066f + dt);
    EXPECT_EQ(me.ammo, 238);
    EXPECT_EQ(me.ammoReserve, 720);
}

// A Spitfire fires every 0.066 s: about 16 shots in the first second the trigger is
// held, whether the guns were quiet for 10 s before or just came back from a reload.
TEST(Weapons, TriggerPulledAfterAQuietSpellOrAReloadFiresAtTheTypesRate)
{
    const float dt = 1.0f / 60.0f;
    struct Case { const char *what; int ammo; float quietS; };
    // The second case starts with an empty magazine, so pulling the trigger begins the reload, and
    // the count starts once the magazine is full again.
    const Case cases[] = {
        { "after 10 s of quiet flight", 240, 10.0f },
        { "after a reload from the reserve", 0, 0.0f },
    };
    for (const Case &c : cases) {
        weapons_battle(AC_SPITFIRE);
        me.ammo = c.ammo;
        mouseFire = 0;
        for (int f = 0; f < (int)(c.quietS / dt); f++) player_guns(dt);
        mouseFire = 1;
        // Up to 6.7 s, well over the 2.2 s reload. With a full magazine the loop ends before its
        // first step, so no shot is lost ahead of the count.
        for (int f = 0; f < 400 && me.ammo < 1; f++) player_guns(dt);   // through the reload
        ASSERT_EQ(me.ammo, 240) << c.what;
        int before = me.ammo;
        for (int f = 0; f < 60; f++) player_guns(dt);
        int shots = before - me.ammo;
        // One shot at once and one each 0.066 s after gives 16 in a second, with one either way
        // for frame rounding. The upper limit catches quiet time being saved up as shots: 10 s of
        // it would be worth about 150.
        EXPECT_GE(shots, 15) << c.what;
        EXPECT_LE(shots, 17) << c.what;
    }
}

// Fires two single shots, one from each wing, and measures bullet and flash in the aircraft's own
// axes, so the offsets hold whatever way it points.
TEST(Weapons, EachShotLeavesTheNextGunWithAFlashAndABulletAlongTheNose)
{
    weapons_battle(AC_SPITFIRE);
    mouseFire = 1;
    float F[3], U[3], R[3];
    pose_basis(me.yaw, me.pitch, me.roll, F, U, R);
    for (int k = 0; k < 2; k++) {
        // Clearing the effects makes the new flash parts[0] and the only live particle. The
        // bullets stay, which is why the second shot is looked for in bullets[1].
        effects_clear();
        // Read before firing, because the shot flips gunSide and leaves from the side it flips to:
        // 1 is the right wing, +3.2.
        int side = !me.gunSide;
        player_guns(0.1f);                  // 0.1 s > 0.066: a shot each frame
        const Bullet &b = bullets[k];
        ASSERT_EQ(b.active, 1);
        float d[3] = { b.pos[0] - me.pos[0], b.pos[1] - me.pos[1], b.pos[2] - me.pos[2] };
        EXPECT_NEAR(dot3(d, F), 1.4f, 1e-3f);
        EXPECT_NEAR(dot3(d, R), side ? 3.2f : -3.2f, 1e-3f);
        EXPECT_NEAR(dot3(d, U), 0.25f, 1e-3f);
        // The bullet carries the aircraft's velocity as well, so that is taken off before
        // comparing with the muzzle speed of 820.
        float rel[3] = { b.vel[0] - meVel[0], b.vel[1] - meVel[1], b.vel[2] - meVel[2] };
        EXPECT_NEAR(sqrtf(dot3(rel, rel)), 820.0f, 0.01f);
        EXPECT_GT(dot3(rel, F), 820.0f * 0.9999f);         // within 0.008 of the nose
        EXPECT_FLOAT_EQ(b.damage, 18.0f);
        EXPECT_EQ(b.owner, OWNER_OWN);
        const Particle &flash = parts[0];
        ASSERT_EQ(flash.active, 1);
        EXPECT_EQ(flash.kind, PK_FLAME);
        EXPECT_FLOAT_EQ(flash.life, 0.06f);
        EXPECT_FLOAT_EQ(flash.size, 2.2f);
        EXPECT_FLOAT_EQ(flash.pos[0], b.pos[0]);
        EXPECT_NEAR(flash.vel[2], -20.0f, 1e-4f);
        EXPECT_EQ(live(parts, MAX_PARTICLES), 1);
    }
    EXPECT_NEAR(camShake, 0.04f, 1e-6f);
    EXPECT_EQ(me.ammo, 238);
}

// With magazine and reserve both at 0 a held trigger may only repeat the warning: no reload starts
// and no bullet leaves.
TEST(Weapons, EmptyGunsSayOutOfAmmunitionOnceEveryThreeSeconds)
{
    weapons_battle(AC_SPITFIRE);
    me.ammo = me.ammoReserve = 0;
    mouseFire = 1;
    const float dt = 1.0f / 60.0f;
    int said = 0;
    for (int f = 0; f < 600; f++) {         // 10 s: at 0, 3, 6 and 9
        msg_clear();
        refillMsgT -= dt;                   // the player's frame counts it down
        player_guns(dt);
        said += fixture_said("弹药耗尽! 降落后 C 窗口补给");
    }
    EXPECT_EQ(said, 4);
    EXPECT_EQ(me.reloadT, 0.0f);
    EXPECT_EQ(bullets[0].active, 0);
}

// Checks a dead aircraft twice: with the alive flag cleared by hand, then through a whole frame in
// which the aircraft dies while the trigger is still held. A full magazine shows that no round was
// spent.
TEST(Weapons, GunsStaySilentForADeadAircraftEvenInItsCrashFrame)
{
    weapons_battle(AC_SPITFIRE);
    mouseFire = 1;
    me.alive = 0;
    player_guns(0.1f);
    EXPECT_EQ(me.ammo, me.ammoCap);
    me.alive = 1;
    // straight into the ground at 200 m/s while the trigger is held
    float g = terrain_h(3000, 0);
    // Just above the ground and sinking, so that the single frame below brings the crash.
    fixture_in_air(3000, g + 2.4f, 0, 200);
    meVel[1] = -20;
    fixture_frame();
    ASSERT_EQ(me.alive, 0);
    EXPECT_EQ(me.ammo, me.ammoCap);
    for (const Bullet &b : bullets) EXPECT_EQ(b.active, 0);
}

// Fires from 40 above and 20 short of the bunker, then from 70 above it. The first shot costs it 4
// of its 2500 points, the second nothing.
TEST(Weapons, PointBlankFireChipsTheEnemyBunker)
{
    weapons_battle(AC_SPITFIRE);
    fixture_in_air(hqs[1].pos[0], hqs[1].pos[1] + 40, hqs[1].pos[2] + 20, 100);
    mouseFire = 1;
    // The damage has to show after this one call, since nothing here moves the bullets on.
    player_guns(0.1f);
    EXPECT_FLOAT_EQ(hqs[1].hp, 2496.0f);
    EXPECT_EQ(live(parts, MAX_PARTICLES), 3);   // the flash and two sparks
    fixture_in_air(hqs[1].pos[0], hqs[1].pos[1] + 70, hqs[1].pos[2], 100);
    player_guns(0.1f);
    EXPECT_FLOAT_EQ(hqs[1].hp, 2496.0f);
}

// The window opens where the aircraft stands or rolls slowly at an own field, the
// stand the player starts on 950 m from the centre included; where it cannot, the log
// says why.
TEST(Weapons, LoadoutWindowOpensOnTheGroundAtAnOwnFieldOnly)
{
    // The log's limit of 54 km/h is 15 m/s: 10 m/s (36 km/h) passes and 30 m/s (108 km/h) is
    // refused. The last row must be one that opens, because the closing check after the loop uses
    // the window it leaves.
    struct { int spec; float x, z, v; int onGround; int opens; const char *why; } cases[] = {
        { AC_JU87, 3300, 200, 0, 1, 1, "" },                 // on the own field
        { AC_JU87, 3840, 440, 0, 1, 1, "" },                 // the player's stand, 950 m out
        { AC_JU87, 3300, 200, 10, 1, 1, "" },                // rolling slowly
        { AC_JU87, 3300, 200, 30, 1, 0, "滑行太快: 减速到 54 km/h 以下再按 C" },
        { AC_JU87, 3300, 200, 100, 0, 0, "空中无法打开挂载窗口" },   // over it in the air
        { AC_JU87, -3000, -3000 + 300, 0, 1, 0, "不在己方机场/航母, 无法打开挂载窗口" }, // enemy field
        { AC_JU87, 0, 8000, 0, 1, 0, "不在己方机场/航母, 无法打开挂载窗口" },         // nowhere
        { AC_E13A, 0, 8000, 0, 1, 1, "" },                   // a seaplane rearms anywhere on the water
    };
    for (auto &c : cases) {
        weapons_battle(c.spec);
        // Only x and z move; the height stays at 1500, so being on the ground rests on the
        // meOnGround flag alone.
        me.pos[0] = c.x; me.pos[2] = c.z;
        meVel[0] = meVel[1] = 0; meVel[2] = -c.v;
        meOnGround = c.onGround;
        msg_clear();
        press(player_loadout_keys, K_C);
        EXPECT_EQ(loadoutOpen, c.opens) << c.x << "," << c.z << " at " << c.v;
        EXPECT_EQ(fixture_said("挂载窗口打开: 1=航弹 2=凝固汽油 3=补给"), c.opens);
        if (!c.opens) { EXPECT_TRUE(fixture_said(c.why)) << c.why; }
    }
    press(player_loadout_keys, K_C);
    EXPECT_EQ(loadoutOpen, 0);
    EXPECT_TRUE(fixture_said("挂载窗口关闭"));
}

// Choosing a load with 1 or 2 also fills the racks, to a number that depends on the type: 4 for
// the Ju 87 and IL-2, 2 for the Spitfire.
TEST(Weapons, LoadoutKeysChooseBombsOrNapalmOnTheGroundOnly)
{
    struct { int spec, key, kind, count; const char *msg; } cases[] = {
        { AC_JU87,     K_1, 0, 4, "挂载: 500kg 航弹 x4" },
        { AC_JU87,     K_2, 1, 4, "挂载: 凝固汽油弹 x4 (30m火区10s)" },
        { AC_SPITFIRE, K_1, 0, 2, "挂载: 500kg 航弹 x2" },
        { AC_IL2,      K_2, 1, 4, "挂载: 凝固汽油弹 x4 (30m火区10s)" },
    };
    for (auto &c : cases) {
        weapons_battle(c.spec);
        me.pos[0] = 3300; me.pos[2] = 200;  // on the own field
        meVel[0] = meVel[1] = meVel[2] = 0;
        meOnGround = 1;
        // Empty racks show that the count checked below came from the key and not from the start
        // of the battle.
        me.bombsLeft = 0;
        press(player_loadout_keys, K_C);
        press(player_loadout_keys, c.key);
        EXPECT_EQ(me.bombKind, c.kind);
        EXPECT_EQ(me.bombsLeft, c.count);
        EXPECT_TRUE(fixture_said(c.msg)) << c.msg;
    }
    // the window stays open into the air, where the keys do nothing
    meOnGround = 0;
    // One bomb differs from the IL-2's full load of 4, so a refill in the air would show.
    me.bombsLeft = 1;
    press(player_loadout_keys, K_1);
    EXPECT_EQ(me.bombsLeft, 1);
    EXPECT_EQ(loadoutOpen, 1);
}

// Each row makes the same gaps and presses 3. Ammunition and fuel are both filled or both left
// alone: the IL-2 row has rounds enough in stock but 100 fuel against a need of 300, and gets
// neither.
TEST(Weapons, ResupplyTakesTheWholeNeedFromTheStockOrNothing)
{
    struct { int spec; float stockAmmo, stockFuel; float x, z; const char *msg; int filled; } cases[] = {
        { AC_SPITFIRE, 5000, 1000, 3300, 200, "补给完成(东岛 库存: 弹", 1 },
        { AC_IL2,      5000, 100,  3300, 200, "库存不足! 等补给队送达...", 0 },
        { AC_SPITFIRE, 100,  1000, 3300, 200, "库存不足! 等补给队送达...", 0 },
        { AC_JU87,     5000, 1000, 0, 8000, "未在己方机场/航母, 无法补给!", 0 },
    };
    for (auto &c : cases) {
        weapons_battle(c.spec);
        me.pos[0] = c.x; me.pos[2] = c.z;
        meOnGround = 1;
        // Set directly, because the C key would refuse to open the window at the last row's
        // position.
        loadoutOpen = 1;                    // opened earlier at a field (or by a test)
        afAmmo[0] = c.stockAmmo;
        afFuel[0] = c.stockFuel;
        me.ammo = 40;
        me.ammoReserve = me.reserveCap - 60;
        me.fuel = me.fuelCap - 300;
        // A reload under way is ended by a resupply that succeeds and left running by one that is
        // refused.
        me.reloadT = 1.5f;
        me.rockets = me.aaBombs = 0;
        msg_clear();
        press(player_loadout_keys, K_3);
        EXPECT_TRUE(fixture_said(c.msg)) << c.msg;
        // Rounds missing from magazine and reserve together: for the Spitfire 200 + 60 = 260,
        // which leaves 4740 of 5000 and is more than the 100 in the third row.
        float n = (float)(me.ammoCap - 40 + 60);
        if (c.filled) {
            EXPECT_EQ(me.ammo, me.ammoCap);
            EXPECT_EQ(me.ammoReserve, me.reserveCap);
            EXPECT_FLOAT_EQ(me.fuel, me.fuelCap);
            EXPECT_EQ(me.reloadT, 0.0f);
            EXPECT_FLOAT_EQ(afAmmo[0], c.stockAmmo - n);
            EXPECT_FLOAT_EQ(afFuel[0], c.stockFuel - 300);
        } else {
            EXPECT_EQ(me.ammo, 40);
            EXPECT_EQ(me.ammoReserve, me.reserveCap - 60);
            EXPECT_FLOAT_EQ(me.fuel, me.fuelCap - 300);
            EXPECT_FLOAT_EQ(me.reloadT, 1.5f);
            EXPECT_FLOAT_EQ(afAmmo[0], c.stockAmmo);
            EXPECT_FLOAT_EQ(afFuel[0], c.stockFuel);
        }
        // the special stores never come out of the stock
        EXPECT_EQ(me.rockets, c.spec == AC_IL2 ? 8 : 0);
        // Both are expected in the refused rows too: 8 rockets with the fuel short, 4 air-burst
        // bombs away from a field.
        EXPECT_EQ(me.aaBombs, c.spec == AC_JU87 ? 4 : 0);
    }
}

// Drops the four bombs one by one, checking rack, speed and message, then presses P once more with
// the racks empty.
TEST(Weapons, FifthBombOfAStukaDoesNothingAndSaysNothing)
{
    weapons_battle(AC_JU87);
    ASSERT_EQ(me.bombsLeft, 4);
    float F[3], U[3], R[3];
    pose_basis(me.yaw, me.pitch, me.roll, F, U, R);
    static const char *msgs[4] = { "投弹! 剩余 3 枚", "投弹! 剩余 2 枚", "投弹! 剩余 1 枚", "投弹! 剩余 0 枚" };
    for (int k = 0; k < 4; k++) {
        msg_clear();
        press(player_store_keys, K_P);
        EXPECT_TRUE(fixture_said(msgs[k])) << k;
        // No step moves or ends the bombs here, so each drop takes the next record in the table.
        const Bomb &b = bombs[k];
        ASSERT_EQ(b.active, 1);
        float d[3] = { b.pos[0] - me.pos[0], b.pos[1] - me.pos[1], b.pos[2] - me.pos[2] };
        EXPECT_NEAR(dot3(d, R), k % 2 ? 0.9f : -0.9f, 1e-4f);   // racks alternate left, right
        EXPECT_NEAR(dot3(d, U), -1.6f, 1e-4f);
        // Along the nose a bomb keeps 0.92 of the aircraft's speed plus 6: 98 m/s at 100.
        EXPECT_NEAR(dot3(b.vel, F), 0.92f * 100 + 6, 1e-3f);
        EXPECT_FLOAT_EQ(b.life, 20.0f);
        EXPECT_EQ(b.side, 0);
        EXPECT_EQ(b.kind, 0);
    }
    EXPECT_EQ(me.bombsLeft, 0);
    msg_clear();
    Bomb before[MAX_BOMBS];
    // A byte copy of the table shows whether the fifth press touched any record, not just whether
    // it added one.
    memcpy(before, bombs, sizeof bombs);
    press(player_store_keys, K_P);
    EXPECT_EQ(memcmp(before, bombs, sizeof bombs), 0);
    // A zero time on the first log line means nothing was said since msg_clear.
    EXPECT_EQ(g_log.msgT[0], 0.0f);
}

// The wording depends on type and load: the IL-2 has its own line for the 500 kg bomb, while
// napalm has another.
TEST(Weapons, BombMessagesAndTheGroundAndTheFullTable)
{
    struct { int spec, kind; const char *msg; } cases[] = {
        { AC_IL2,      0, "伊尔-2 投放 500kg 炸药! 剩余 3" },
        { AC_IL2,      1, "投下凝固汽油弹! 剩余 3" },
        { AC_SPITFIRE, 0, "投弹! 剩余 1 枚" },
    };
    for (auto &c : cases) {
        weapons_battle(c.spec);
        me.bombKind = c.kind;
        press(player_store_keys, K_P);
        EXPECT_TRUE(fixture_said(c.msg)) << c.msg;
        EXPECT_EQ(bombs[0].kind, c.kind);
    }
    // on the ground, or with every bomb record falling, nothing is used up
    weapons_battle(AC_JU87);
    meOnGround = 1;
    press(player_store_keys, K_P);
    EXPECT_EQ(me.bombsLeft, 4);
    meOnGround = 0;
    // With no free record the drop must be refused before the count goes down, or a bomb would be
    // lost without falling.
    for (Bomb &b : bombs) b.active = 1;
    press(player_store_keys, K_P);
    EXPECT_EQ(me.bombsLeft, 4);
    // A refused drop leaves gunSide as it was.
    EXPECT_EQ(me.gunSide, 0);
    EXPECT_EQ(g_log.msgT[0], 0.0f);
}

// Follows the fuse from the digit key to the released bomb, then the two refusals, which unlike
// those of the plain bombs are announced.
TEST(Weapons, AirBurstBombLeavesWithTheChosenFuseUntilTheRackIsFull)
{
    weapons_battle(AC_KI30);
    ASSERT_EQ(me.aaBombs, 4);
    float F[3], U[3], R[3];
    pose_basis(me.yaw, me.pitch, me.roll, F, U, R);
    // K_1 + 6 is the key for 7, so with 2 and 7 held together the fuse becomes 7 s.
    keys[K_2] = keys[K_1 + 6] = 1;            // the highest digit held wins
    player_loadout_keys();
    keys[K_2] = keys[K_1 + 6] = 0;
    EXPECT_EQ(aabFuseSel, 7);
    press(player_store_keys, K_B);
    EXPECT_TRUE(fixture_said("三式对空弹释放! 延时 7 s 空爆"));
    const AaBomb &a = aabs[0];
    ASSERT_EQ(a.active, 1);
    EXPECT_FLOAT_EQ(a.fuse, 7.0f);
    EXPECT_NEAR(a.pos[1], me.pos[1] - 2.0f, 1e-4f);
    // 0.85 of the aircraft's 100 m/s less 4 is 81 along the nose, so the bomb falls back from the
    // aircraft.
    EXPECT_NEAR(dot3(a.vel, F), 0.85f * 100 - 4, 1e-3f);
    EXPECT_EQ(me.aaBombs, 3);

    for (AaBomb &b : aabs) b.active = 1;    // eight in the air
    msg_clear();
    press(player_store_keys, K_B);
    EXPECT_TRUE(fixture_said("三式对空弹挂架已满(空中同时8枚)"));
    EXPECT_EQ(me.aaBombs, 3);

    // The table is still full here, so the message expected shows that an empty rack is tested
    // before a full table.
    me.aaBombs = 0;
    msg_clear();
    press(player_store_keys, K_B);
    EXPECT_TRUE(fixture_said("三式对空弹用完! 回机场 C 窗口补给"));
}

// A 9 sets the fuse only on the Ju 87 and Ki-30 with the window closed; otherwise the 3 s from
// weapons_battle must remain.
TEST(Weapons, FuseKeysOnlyForTheAirBurstTypesWithTheWindowClosed)
{
    struct { int spec, open; int fuse; } cases[] = {
        { AC_JU87, 0, 9 }, { AC_KI30, 0, 9 }, { AC_JU87, 1, 3 }, { AC_SPITFIRE, 0, 3 }, { AC_IL2, 0, 3 },
    };
    for (auto &c : cases) {
        weapons_battle(c.spec);
        loadoutOpen = c.open;
        keys[K_9] = 1;
        player_loadout_keys();
        keys[K_9] = 0;
        EXPECT_EQ(aabFuseSel, c.fuse) << c.spec;
    }
}

// On the IL-2 the B key fires rockets. One launch is measured, then come a full table, an empty
// rack and a type without such stores.
TEST(Weapons, IlTwoFiresRocketsForwardUntilNoneAreLeft)
{
    weapons_battle(AC_IL2);
    ASSERT_EQ(me.rockets, 8);
    float F[3], U[3], R[3];
    pose_basis(me.yaw, me.pitch, me.roll, F, U, R);
    press(player_store_keys, K_B);
    EXPECT_TRUE(fixture_said("RS-132 火箭发射! 剩余 7"));
    const Rocket &r = rkts[0];
    ASSERT_EQ(r.active, 1);
    float d[3] = { r.pos[0] - me.pos[0], r.pos[1] - me.pos[1], r.pos[2] - me.pos[2] };
    EXPECT_NEAR(dot3(d, F), 2.0f, 1e-4f);
    EXPECT_NEAR(dot3(d, U), -1.2f, 1e-4f);
    // The rocket starts with the aircraft's speed plus 90, 190 m/s along the nose.
    EXPECT_NEAR(dot3(r.vel, F), 100 + 90, 1e-3f);
    EXPECT_FLOAT_EQ(r.life, 4.0f);
    EXPECT_FLOAT_EQ(r.motor, 1.2f);
    EXPECT_EQ(r.side, 0);

    for (Rocket &k : rkts) k.active = 1;    // all eight flying: silently kept
    msg_clear();
    press(player_store_keys, K_B);
    EXPECT_EQ(me.rockets, 7);
    EXPECT_EQ(g_log.msgT[0], 0.0f);

    // The table is still full, yet the empty rack must be announced: the count is looked at first.
    me.rockets = 0;
    press(player_store_keys, K_B);
    EXPECT_TRUE(fixture_said("火箭弹用完! 回机场长按 C 补"));

    // Starting a new battle also empties the log and the rocket table, which the two checks below
    // depend on.
    weapons_battle(AC_SPITFIRE);               // other types have nothing on B
    press(player_store_keys, K_B);
    EXPECT_EQ(g_log.msgT[0], 0.0f);
    for (const Rocket &k : rkts) EXPECT_EQ(k.active, 0);
}
