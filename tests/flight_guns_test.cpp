// Bullets and damage: the hit zones of an aircraft, part damage with its messages and
// fires, what a bullet of each side is tested against and in which order, the full
// pool, the ground and the splash, kills and the player's loss.
#include <gtest/gtest.h>
#include "flight_fixture.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <stdlib.h>

static void guns_battle(void)
{
    srand(1);
    fixture_battle(0);
    ordnance_clear();
    fixture_in_air(0, 1500, 0, 100);
    camShake = dmgFlash = hitT = 0;
}

// an aircraft of the given record, alive and level at p, facing -Z
static Plane *place(Plane *q, int spec, float x, float y, float z)
{
    memset(q, 0, sizeof *q);
    q->spec = spec;
    plane_parts_init(q);
    q->alive = 1;
    q->aiState = 2;
    q->pos[0] = x; q->pos[1] = y; q->pos[2] = z;
    return q;
}

// a bullet standing still at p: the next update tests it where it is (it drops 0.07 mm)
static void bullet_at(float x, float y, float z, int owner, float damage, int mine = 0)
{
    const float p[3] = { x, y, z }, v[3] = { 0, 0, 0 };
    Bullet *b = spawn_bullet(p, v, owner, damage);
    if (b) b->mine = mine;
}

static int live_bullets(void)
{
    int n = 0;
    for (const Bullet &b : bullets) n += b.active;
    return n;
}

static int live_particles(void)
{
    int n = 0;
    for (const Particle &p : parts) n += p.active;
    return n;
}

static int said_count(const char *text)
{
    int n = 0;
    for (int i = 0; i < MSG_LINES; i++) n += g_log.msgT[i] > 0 && strstr(g_log.msgs[i], text) != NULL;
    return n;
}

TEST(Guns, HitZonesFollowThePointInTheAircraftsFrame)
{
    // f ahead, u above, r to the right; the aircraft faces -Z, so ahead is -z and right +x
    struct { float f, u, r; int propDead, canopyDead; int part; } cases[] = {
        {  4.5f,  0.0f,  0.0f, 0, 0, PART_PROP },
        {  4.5f,  0.0f,  0.0f, 1, 0, PART_ENGINE },     // no propeller: the engine behind it
        { -4.0f,  0.0f,  0.0f, 0, 0, PART_TAIL },
        { -4.0f,  1.0f,  3.0f, 0, 0, PART_TAIL },
        // level with the canopy
        {  3.5f,  1.0f,  0.0f, 0, 0, PART_ENGINE },
        {  2.5f,  1.0f,  0.0f, 0, 0, PART_FUSELAGE },
        {  1.0f,  1.0f,  0.0f, 0, 0, PART_CANOPY },
        {  1.0f,  1.0f, -0.8f, 0, 0, PART_FUSELAGE },
        {  1.0f,  1.0f,  0.8f, 0, 0, PART_FUSELAGE },
        {  1.0f,  1.0f, -3.0f, 0, 0, PART_LWING },
        {  1.0f,  1.0f,  3.0f, 0, 0, PART_RWING },
        {  2.25f, 1.0f,  3.0f, 0, 0, PART_FUSELAGE },   // wing root ends at 2.2
        { -1.5f,  1.0f,  3.0f, 0, 0, PART_RWING },
        { -1.5f,  1.0f, -3.0f, 0, 0, PART_LWING },
        { -2.5f,  1.0f,  3.0f, 0, 0, PART_FUSELAGE },
        { -1.5f,  1.0f,  0.0f, 0, 0, PART_FUSELAGE },
        // below the canopy line, or with the canopy gone
        {  1.0f,  1.0f,  0.0f, 0, 1, PART_FUSELAGE },  // no canopy zone; the tank lies lower
        {  1.0f,  0.4f,  0.0f, 0, 0, PART_TANK },
        {  1.0f,  0.0f,  0.0f, 0, 0, PART_TANK },
        {  1.0f,  0.0f,  0.95f, 0, 0, PART_FUSELAGE },  // |r| 0.9 .. 1: beside the tank
        {  2.8f,  0.0f,  0.0f, 0, 0, PART_FUSELAGE },
        {  3.5f,  0.0f,  0.0f, 0, 0, PART_ENGINE },
        { -0.7f,  0.0f,  0.0f, 0, 0, PART_FUSELAGE },
        {  0.0f,  0.0f,  3.0f, 0, 0, PART_RWING },
        {  0.0f,  0.0f, -3.0f, 0, 0, PART_LWING },
        {  2.5f,  0.0f,  3.0f, 0, 0, PART_FUSELAGE },
        {  3.5f,  0.0f,  3.0f, 0, 0, PART_ENGINE },
        { -3.0f,  0.0f,  3.0f, 0, 0, PART_FUSELAGE },
    };
    guns_battle();
    Plane *q = place(&en[0], AC_SPITFIRE, 100, 800, 200);
    for (auto &c : cases) {
        q->partDead[PART_PROP] = c.propDead;
        q->partDead[PART_CANOPY] = c.canopyDead;
        const float at[3] = { 100 + c.r, 800 + c.u, 200 - c.f };
        EXPECT_EQ(hit_part(q, at), c.part) << "f " << c.f << " u " << c.u << " r " << c.r;
    }
    // the frame turns with the aircraft: yawed a quarter turn left, ahead is -x
    q->partDead[PART_PROP] = q->partDead[PART_CANOPY] = 0;
    q->yaw = (float)M_PI / 2;
    const float nose[3] = { 100 - 4.5f, 800, 200 }, leftTip[3] = { 100, 800, 200 + 3 };
    EXPECT_EQ(hit_part(q, nose), PART_PROP);
    EXPECT_EQ(hit_part(q, leftTip), PART_LWING);
}

TEST(Guns, SixSpitfireBulletsDestroyASpitfireFuselageFiveDoNot)
{
    for (int hits = 5; hits <= 6; hits++) {
        guns_battle();
        myKills = 0;
        Plane *q = place(&en[3], 0, 400, 900, 400);
        ASSERT_FLOAT_EQ(q->partHpMax[PART_FUSELAGE], 102.0f);
        float dmg = spec_bullet_damage(0);
        ASSERT_FLOAT_EQ(dmg, 18.0f);
        for (int k = 0; k < hits; k++) {
            bullet_at(400, 900 - 0.7f, 400 + 0.7f, OWNER_OWN, dmg, 1);   // behind the tank: fuselage
            update_bullets(FX_DT);
        }
        EXPECT_EQ(live_bullets(), 0) << hits;
        if (hits == 5) {
            EXPECT_EQ(q->alive, 1);
            EXPECT_NEAR(q->hp, 102.0f - 90.0f, 1e-4f);
            EXPECT_EQ(score, 0);
        } else {
            EXPECT_EQ(q->alive, 0);
            EXPECT_EQ(q->partDead[PART_FUSELAGE], 1);
            EXPECT_EQ(q->hp, 0.0f);
            EXPECT_EQ(score, 100);
            EXPECT_EQ(kills, 1);
            EXPECT_EQ(killsInLevel, 1);
            EXPECT_EQ(myKills, 1) << "the player's own rounds";
            EXPECT_TRUE(fixture_said("击落 Spitfire-MkI!"));
        }
        EXPECT_FLOAT_EQ(hitT, 0.15f);
    }
}

// A wing plane's rounds count for the side but neither light the player's hit marker
// nor count as the player's kills.
TEST(Guns, WingmensHitsAndKillsAreNotThePlayers)
{
    guns_battle();
    myKills = 0;
    hitT = 0;
    Plane *q = place(&en[3], 0, 400, 900, 400);
    for (int k = 0; k < 6; k++) {
        bullet_at(400, 900 - 0.7f, 400 + 0.7f, OWNER_OWN, spec_bullet_damage(0));
        update_bullets(FX_DT);
    }
    EXPECT_EQ(q->alive, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(myKills, 0);
    EXPECT_EQ(hitT, 0.0f);
}

TEST(Guns, WingTakesOneStructuralMessageBelowHalfAndOneAtZero)
{
    guns_battle();
    me.partHp[PART_LWING] = 0.6f * me.partHpMax[PART_LWING];
    const float at[3] = { me.pos[0], me.pos[1], me.pos[2] };
    float step = 0.04f * me.partHpMax[PART_LWING];
    int structural = 0, destroyed = 0, debrisBefore = 0;
    for (int k = 0; k < 20 && !me.partDead[PART_LWING]; k++) {
        msg_clear();
        float before = me.partHp[PART_LWING] / me.partHpMax[PART_LWING];
        damage_plane(&me, PART_LWING, step, at);
        float now = me.partHp[PART_LWING] / me.partHpMax[PART_LWING];
        int s = said_count("左翼 结构受损!"), d = said_count("左翼 被击毁!");
        structural += s;
        destroyed += d;
        if (before >= 0.5f && now < 0.5f) {
            EXPECT_EQ(s, 1);
            EXPECT_EQ(me.partState[PART_LWING], 1);
        } else {
            EXPECT_EQ(s, 0) << "at " << now;
        }
        EXPECT_EQ(d, now <= 0 ? 1 : 0) << "at " << now;
    }
    EXPECT_EQ(structural, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(me.partState[PART_LWING], 2);
    for (const Debris &d : debris) debrisBefore += d.active;
    EXPECT_EQ(debrisBefore, 2);             // one piece when damaged, one when destroyed
    // the same hits on an AI plane say nothing
    msg_clear();
    Plane *q = place(&wing[0], 0, 0, 900, 0);
    for (int k = 0; k < 30; k++) damage_plane(q, PART_TAIL, step, q->pos);
    EXPECT_EQ(q->partDead[PART_TAIL], 1);
    EXPECT_EQ(g_log.msgT[0], 0.0f);
}

TEST(Guns, OneHitFromSixtyPercentToNothingDestroysWithoutAStructuralMessage)
{
    guns_battle();
    me.partHp[PART_TAIL] = 0.6f * me.partHpMax[PART_TAIL];
    damage_plane(&me, PART_TAIL, me.partHpMax[PART_TAIL], me.pos);
    EXPECT_EQ(said_count("尾翼 结构受损!"), 0);
    EXPECT_EQ(said_count("尾翼 被击毁!"), 1);
    EXPECT_EQ(me.partState[PART_TAIL], 2);
}

TEST(Guns, TankAt54PercentStartsTheFireOnce)
{
    guns_battle();
    float max = me.partHpMax[PART_TANK];
    damage_plane(&me, PART_TANK, 0.40f * max, me.pos);      // 60 %: still holds
    EXPECT_EQ(me.tankFire, 0);
    damage_plane(&me, PART_TANK, 0.06f * max, me.pos);      // 54 %
    EXPECT_EQ(me.tankFire, 1);
    EXPECT_EQ(said_count("油箱被打漏! 起火!"), 1);
    msg_clear();
    for (int k = 0; k < 3; k++) damage_plane(&me, PART_TANK, 0.05f * max, me.pos);
    EXPECT_EQ(said_count("油箱被打漏! 起火!"), 0);
}

TEST(Guns, EngineLossHasItsOwnMessage)
{
    guns_battle();
    damage_plane(&me, PART_ENGINE, 1000, me.pos);
    EXPECT_EQ(said_count("发动机被打爆! 油门归零/无法换挡, 滑翔返场!"), 1);
    EXPECT_EQ(said_count("被击毁!"), 0);
    EXPECT_EQ(me.partDead[PART_ENGINE], 1);
    msg_clear();
    damage_plane(&me, PART_ENGINE, 10, me.pos);             // already destroyed: nothing more
    EXPECT_EQ(g_log.msgT[0], 0.0f);
}

TEST(Guns, DeadAircraftTakesNoDamage)
{
    guns_battle();
    Plane *q = place(&en[0], AC_SPITFIRE, 0, 900, 0);
    q->alive = 0;
    Plane before = *q;
    damage_plane(q, PART_FUSELAGE, 500, q->pos);
    EXPECT_EQ(memcmp(&before, q, sizeof before), 0);
    me.alive = 0;
    before = me;
    damage_player(500);
    EXPECT_EQ(memcmp(&before, &me, sizeof before), 0);
}

TEST(Guns, EnemyBunkerIsTestedBeforeAnAircraftBesideTheBullet)
{
    guns_battle();
    Hq &hq = hqs[1];
    hq.hp = hq.hpMax = 2500;
    Plane *q = place(&en[0], AC_SPITFIRE, hq.pos[0] + 45, hq.pos[1] + 30, hq.pos[2]);
    bullet_at(q->pos[0] - 5, q->pos[1], q->pos[2], OWNER_OWN, 18);   // 50 m from the bunker
    update_bullets(FX_DT);
    EXPECT_FLOAT_EQ(hq.hp, 2496.0f);
    EXPECT_FLOAT_EQ(q->partHp[PART_FUSELAGE], q->partHpMax[PART_FUSELAGE]);
    EXPECT_FLOAT_EQ(q->partHp[PART_LWING], q->partHpMax[PART_LWING]);
    EXPECT_EQ(live_particles(), 3);
    EXPECT_EQ(live_bullets(), 0);
}

TEST(Guns, EnemyBulletsHitTheOwnBunkerThenThePlayerThenTheWing)
{
    guns_battle();
    hqs[0].hp = 2500;
    Plane *w = place(&wing[5], 0, me.pos[0] + 2, me.pos[1], me.pos[2]);
    bullet_at(me.pos[0] + 1, me.pos[1] - 0.2f, me.pos[2], 7, 10);   // within reach of both
    update_bullets(FX_DT);
    EXPECT_LT(me.partHp[PART_TANK] + me.partHp[PART_FUSELAGE] + me.partHp[PART_RWING],
              me.partHpMax[PART_TANK] + me.partHpMax[PART_FUSELAGE] + me.partHpMax[PART_RWING]);
    EXPECT_FLOAT_EQ(camShake, 0.25f);
    EXPECT_FLOAT_EQ(dmgFlash, 1.0f);
    EXPECT_FLOAT_EQ(w->partHp[PART_FUSELAGE], w->partHpMax[PART_FUSELAGE]);
    EXPECT_FLOAT_EQ(w->partHp[PART_TANK], w->partHpMax[PART_TANK]);
    EXPECT_EQ(live_bullets(), 0);

    // the own bunker comes first of all
    Plane *p2 = place(&wing[6], 0, hqs[0].pos[0], hqs[0].pos[1] + 20, hqs[0].pos[2]);
    bullet_at(p2->pos[0], p2->pos[1], p2->pos[2], OWNER_SHIP + 2, 10);
    update_bullets(FX_DT);
    EXPECT_FLOAT_EQ(hqs[0].hp, 2496.0f);
    EXPECT_FLOAT_EQ(p2->partHp[PART_FUSELAGE], p2->partHpMax[PART_FUSELAGE]);
}

TEST(Guns, EnemyBulletFiredWhileThePlayerIsDeadStillHitsAWingman)
{
    guns_battle();
    me.alive = 0;
    gameState = GS_SHOT_DOWN;
    Plane *w = place(&wing[2], 0, me.pos[0], me.pos[1], me.pos[2]);   // where the player was
    Plane before = me;
    bullet_at(w->pos[0] - 0.7f, w->pos[1] - 0.5f, w->pos[2] + 0.7f, 12, 10);
    update_bullets(FX_DT);
    EXPECT_FLOAT_EQ(w->partHp[PART_FUSELAGE], w->partHpMax[PART_FUSELAGE] - 10);
    EXPECT_EQ(memcmp(&before, &me, sizeof me), 0);
    EXPECT_FLOAT_EQ(camShake, 0.0f);
    // a wingman whose fuselage goes keeps flying, and nothing is said or scored
    msg_clear();
    damage_plane(w, PART_FUSELAGE, 500, w->pos);
    EXPECT_EQ(w->alive, 1);
    EXPECT_EQ(w->hp, 0.0f);
    EXPECT_EQ(score, 0);
}

TEST(Guns, PlayerShotDownByBulletsGoesToTheRedeployState)
{
    guns_battle();
    me.partHp[PART_FUSELAGE] = me.hp = 5;
    bullet_at(me.pos[0], me.pos[1] - 0.7f, me.pos[2] + 0.7f, 3, 10);
    update_bullets(FX_DT);
    EXPECT_EQ(me.alive, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(gameState, GS_SHOT_DOWN);
    EXPECT_FLOAT_EQ(me.respawnT, 4.5f);
    EXPECT_TRUE(fixture_said("你被击落了! 选择部署机场后重生"));
    EXPECT_TRUE(fixture_said("机身 被击毁!"));
    EXPECT_GE(live_particles(), 28);        // the size-2 explosion
    // a burning player is left to the fire
    guns_battle();
    me.partHp[PART_FUSELAGE] = me.hp = 5;
    me.tankFire = 1;
    bullet_at(me.pos[0], me.pos[1] - 0.7f, me.pos[2] + 0.7f, 3, 10);
    update_bullets(FX_DT);
    EXPECT_EQ(me.alive, 1);
    EXPECT_EQ(gameState, GS_PLAYING);
    EXPECT_EQ(deaths, 0);
}

TEST(Guns, DamagePlayerShakesFlashesAndKills)
{
    guns_battle();
    damage_player(30);
    EXPECT_FLOAT_EQ(me.partHp[PART_FUSELAGE], me.partHpMax[PART_FUSELAGE] - 30);
    EXPECT_FLOAT_EQ(me.hp, me.partHp[PART_FUSELAGE]);
    EXPECT_FLOAT_EQ(camShake, 0.25f);
    EXPECT_FLOAT_EQ(dmgFlash, 1.0f);
    for (int k = 0; k < 200 && me.alive; k++) damage_player(30 * FX_DT);   // a fire zone's share
    EXPECT_EQ(me.alive, 0);
    EXPECT_EQ(gameState, GS_SHOT_DOWN);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(said_count("你被击落了! 选择部署机场后重生"), 1);
}

TEST(Guns, BurningEnemyIsLeftToTheFire)
{
    guns_battle();
    Plane *q = place(&en[1], 0, 300, 900, 300);
    q->tankFire = 1;
    q->partHp[PART_FUSELAGE] = 1;
    bullet_at(300, 900 - 0.7f, 300 + 0.7f, OWNER_OWN, 18);
    update_bullets(FX_DT);
    EXPECT_EQ(q->partDead[PART_FUSELAGE], 1);
    EXPECT_EQ(q->alive, 1);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(kills, 0);
}

TEST(Guns, FullPoolDropsTheNextBulletSilently)
{
    guns_battle();
    for (int i = 0; i < MAX_BULLETS; i++) bullet_at((float)i, 2000, 0, OWNER_INERT, 1);
    Bullet before[MAX_BULLETS];
    memcpy(before, bullets, sizeof bullets);
    bullet_at(5, 5, 5, OWNER_OWN, 18);
    EXPECT_EQ(memcmp(before, bullets, sizeof bullets), 0);
    EXPECT_EQ(g_log.msgT[0], 0.0f);
    update_bullets(2.0f);                   // all time out at once
    EXPECT_EQ(live_bullets(), 0);
    bullet_at(5, 5, 5, OWNER_OWN, 18);
    EXPECT_EQ(bullets[0].active, 1);
    EXPECT_FLOAT_EQ(bullets[0].life, BULLET_LIFE);
    EXPECT_EQ(bullets[0].owner, OWNER_OWN);
}

TEST(Guns, BulletFliesWithADropAndEndsOnTheGroundOrInTheSea)
{
    guns_battle();
    const float p[3] = { 0, 2000, 0 }, v[3] = { 100, 0, 0 };
    spawn_bullet(p, v, OWNER_INERT, 1);
    update_bullets(0.1f);
    EXPECT_NEAR(bullets[0].pos[0], 10.0f, 1e-4f);
    EXPECT_NEAR(bullets[0].pos[1], 2000.0f, 1e-4f);    // the old vertical speed moves it
    EXPECT_NEAR(bullets[0].vel[1], -0.4f, 1e-6f);
    EXPECT_NEAR(bullets[0].life, 1.5f, 1e-6f);

    // into the sea far out, down to its floor: a splash of size 0.35 (four droplets and a ring); onto land: none
    struct { float x, z; int splashes; } cases[] = { { 15000, 15000, 1 }, { 3000, 0, 0 } };
    for (auto &c : cases) {
        guns_battle();
        float g = terrain_h(c.x, c.z);
        ASSERT_EQ(g < 0.3f, c.splashes == 1) << c.x;
        float y = g + 0.5f;                 // the sea floor ends it, as the ground does
        const float q[3] = { c.x, y, c.z }, down[3] = { 0, -60, 0 };
        spawn_bullet(q, down, OWNER_OWN, 18);
        update_bullets(0.1f);
        EXPECT_EQ(live_bullets(), 0) << c.x;
        EXPECT_EQ(live_particles(), c.splashes ? 5 : 0) << c.x;
    }
    // a bullet timing out low over the sea splashes as well; high up it just goes
    guns_battle();
    const float low[3] = { 15000, 0.6f, 15000 }, high[3] = { 15000, 400, 15000 }, still[3] = { 0, 0, 0 };
    spawn_bullet(low, still, OWNER_INERT, 1);
    spawn_bullet(high, still, OWNER_INERT, 1);
    update_bullets(2.0f);
    EXPECT_EQ(live_bullets(), 0);
    EXPECT_EQ(live_particles(), 5);
}

TEST(Guns, InertBulletsAndBulletsOfTheOtherSideHitNothingOfTheirOwn)
{
    guns_battle();
    Plane *e = place(&en[0], AC_SPITFIRE, 500, 900, 500);
    Plane *w = place(&wing[0], 0, 600, 900, 600);
    bullet_at(500, 900, 500, OWNER_INERT, 50);
    bullet_at(600, 900, 600, OWNER_INERT, 50);
    bullet_at(500, 900.1f, 500, 4, 50);          // an enemy's bullet at an enemy
    bullet_at(600, 900.1f, 600, OWNER_OWN, 50);  // an own bullet at a wingman
    update_bullets(FX_DT);
    EXPECT_EQ(live_bullets(), 4);
    EXPECT_FLOAT_EQ(e->hp, e->hpMax);
    EXPECT_FLOAT_EQ(w->hp, w->hpMax);
    EXPECT_EQ(e->partHp[PART_TANK], e->partHpMax[PART_TANK]);
    EXPECT_EQ(w->partHp[PART_TANK], w->partHpMax[PART_TANK]);
}

static int strikes, strikePart;
static int record_strike(int part, float damage, const float at[3])
{
    strikes++;
    strikePart = part;
    return 1;
}

// The shown remote aircraft takes an own bullet within 6 m: sparks here, and the part
// it hit goes to the LAN link, whose peer applies the damage.
TEST(Guns, OwnBulletNearTheShownRemoteAircraftEndsInSparks)
{
    guns_battle();
    memset(&rp, 0, sizeof rp);
    rp.pos[0] = 800; rp.pos[1] = 900; rp.pos[2] = 800;
    g_app.lan_strike = record_strike;
    struct { int shown; float dx; int hit; int part; } cases[] = {
        { 1, 0, 1, PART_TANK }, { 1, -4.5f, 1, PART_TAIL }, { 0, 0, 0, -1 }, { 1, 7, 0, -1 } };
    for (auto &c : cases) {
        effects_clear();
        memset(bullets, 0, sizeof bullets);
        rp.alive = c.shown;
        strikes = 0;
        strikePart = -1;
        bullet_at(800, 900, 800 - c.dx, OWNER_OWN, 18);    // -Z is ahead of rp
        update_bullets(FX_DT);
        EXPECT_EQ(live_bullets(), c.hit ? 0 : 1);
        EXPECT_EQ(live_particles(), c.hit ? 6 : 0);
        EXPECT_EQ(strikes, c.hit);
        EXPECT_EQ(strikePart, c.part);
    }
    // a bullet that stepped right over it in one slow frame (20 frames a second)
    effects_clear();
    memset(bullets, 0, sizeof bullets);
    rp.alive = 1;
    strikes = 0;
    const float p[3] = { 820, 900, 800 }, v[3] = { -820, 0, 0 };
    spawn_bullet(p, v, OWNER_OWN, 18);
    update_bullets(0.05f);                  // from 820 to 779: 21 m past the centre
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(live_bullets(), 0);
    g_app.lan_strike = NULL;
    rp.alive = 0;
}

// The first live enemy in index order within 5.5 m takes the bullet, wherever the
// planes sit against the coarse grid, on cell borders and far from the centre.
TEST(Guns, BulletHitsTheLowestIndexInReachLikeAWholeScan)
{
    srand(5);
    for (int round = 0; round < 40; round++) {
        guns_battle();
        float cx = (round % 5 - 2) * 7000.0f + (round & 1 ? 16.0f * 3 : 7.3f);
        float cz = (round / 5 - 4) * 3000.0f - 16.0f * round;
        for (int i = 0; i < MAX_AI; i++) {
            if (rand() % 4 == 0) continue;  // gaps in the table
            place(&en[i], 0, cx + (rand() % 4000) / 100.0f - 20, 1500 + (rand() % 1000) / 100.0f - 5,
                  cz + (rand() % 4000) / 100.0f - 20);
        }
        for (int k = 0; k < 30; k++) {
            float p[3] = { cx + (rand() % 4000) / 100.0f - 20, 1500 + (rand() % 1000) / 100.0f - 5,
                           cz + (rand() % 4000) / 100.0f - 20 };
            int want = -1;
            for (int i = 0; i < MAX_AI && want < 0; i++) {
                float dx = en[i].pos[0] - p[0], dy = en[i].pos[1] - p[1], dz = en[i].pos[2] - p[2];
                if (en[i].alive && dx * dx + dy * dy + dz * dz < 5.5f * 5.5f) want = i;
            }
            float hpBefore[MAX_AI];
            for (int i = 0; i < MAX_AI; i++) hpBefore[i] = en[i].partHp[PART_TANK] + en[i].partHp[PART_FUSELAGE] +
                en[i].partHp[PART_LWING] + en[i].partHp[PART_RWING] + en[i].partHp[PART_TAIL] +
                en[i].partHp[PART_ENGINE] + en[i].partHp[PART_CANOPY] + en[i].partHp[PART_PROP];
            const float still[3] = { 0, 0, 0 };
            spawn_bullet(p, still, OWNER_OWN, 1);
            update_bullets(1e-6f);
            int got = -1;
            for (int i = 0; i < MAX_AI; i++) {
                float hp = en[i].partHp[PART_TANK] + en[i].partHp[PART_FUSELAGE] + en[i].partHp[PART_LWING] +
                           en[i].partHp[PART_RWING] + en[i].partHp[PART_TAIL] + en[i].partHp[PART_ENGINE] +
                           en[i].partHp[PART_CANOPY] + en[i].partHp[PART_PROP];
                if (hp != hpBefore[i]) got = i;
            }
            ASSERT_EQ(got, want) << "round " << round << " bullet " << k;
        }
    }
}

// A hit on an aircraft standing on a carrier's deck first carries it along with the
// carrier; bullets after that find it where it now stands.
TEST(Guns, DeckHitCarriesTheAircraftWithItsCarrier)
{
    guns_battle();
    pearlLevel = 1;
    for (int c = 0; c < NUM_CARRIERS; c++) carrierDead[c] = c != 0;
    carrierPos[0][0] = 5000; carrierPos[0][1] = 0; carrierPos[0][2] = 5000;
    carrierHdg[0] = 0;
    carHL[0] = 220; carHB[0] = 26; carDeck[0] = 28;
    carrierVel[0][0] = 0; carrierVel[0][1] = 0; carrierVel[0][2] = 600;   // a fast carrier for the test
    dt = 0.05f;                                                            // 30 m per hit
    Plane *q = place(&en[4], 0, 5000, 30, 5000);
    q->onGround = 1;
    Plane *air = place(&en[9], 0, 5010, 30, 5000);                         // over the deck, flying
    damage_plane(air, PART_FUSELAGE, 1, air->pos);
    EXPECT_FLOAT_EQ(air->pos[2], 5000.0f);
    bullet_at(5000, 29.3f, 5000.7f, OWNER_OWN, 1);   // carries it 30 m on
    bullet_at(5000, 29.3f, 5030.7f, OWNER_OWN, 1);   // in the same update: found where it now is
    bullet_at(5000, 29.3f, 5000.7f, OWNER_OWN, 1);   // and no longer where it stood
    update_bullets(1e-6f);
    EXPECT_NEAR(q->pos[2], 5060.0f, 1e-3f);
    EXPECT_EQ(live_bullets(), 1);
    EXPECT_EQ(bullets[2].active, 1);
    EXPECT_FLOAT_EQ(q->partHp[PART_FUSELAGE], q->partHpMax[PART_FUSELAGE] - 2);
    carrierVel[0][2] = 0;
    pearlLevel = 0;
    dt = 0;
}

// Own bullets in the harbour: a live warship within 40 m below 35 m takes 40, a
// standing magazine within 16 m takes 6; the warship comes first, and a bullet that
// hits neither flies on.
TEST(Guns, OwnBulletsHitWarshipsBeforeMagazines)
{
    struct { float y; float dx; int shipHit, magHit; } cases[] = {
        { 20.0f, 0.0f,  1, 0 },             // over the ship and the magazine: the ship
        { 36.0f, 0.0f,  0, 1 },             // above the ship's 35 m: the magazine below it
        { 20.0f, 30.0f, 1, 0 },             // 30 m off the ship's centre still hits it
        { 60.0f, 0.0f,  0, 0 },
    };
    for (auto &c : cases) {
        guns_battle();
        pearlLevel = 1;
        for (int i = 0; i < NUM_SHIPS; i++) ships[i].alive = 0;
        Ship &s = ships[3];
        s.alive = 1;
        s.hp = s.hpMax = 6000;
        s.pos[0] = 9000; s.pos[1] = 0; s.pos[2] = 9000;
        magHp[0] = 400; magHp[1] = 0;
        magPos[0][0] = 9000; magPos[0][1] = 30; magPos[0][2] = 9000;
        bullet_at(9000 + c.dx, c.y, 9000, OWNER_OWN, 18);
        update_bullets(1e-6f);
        EXPECT_FLOAT_EQ(s.hp, c.shipHit ? 5960.0f : 6000.0f) << c.y << " " << c.dx;
        EXPECT_FLOAT_EQ(magHp[0], c.magHit ? 394.0f : 400.0f) << c.y << " " << c.dx;
        EXPECT_EQ(live_bullets(), c.shipHit || c.magHit ? 0 : 1);
        pearlLevel = 0;
    }
}
