// flight_weapons.cpp -- the player's weapons inside the player's frame: the ground
// loadout window (C, then 1 bombs, 2 napalm, 3 resupply from the airfield's stock),
// bombs and napalm on P from alternating racks, the air-burst bomb or the rocket on
// B with the fuse keys, and the guns with their magazine, reload and muzzle flash.
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <math.h>
#include <string.h>

float refillMsgT;
int   aabFuseSel = 3;

static int prevC, prev1, prev2, prev3, prevP, prevB;

// A battle starts with the store and loadout keys up, whatever the previous one left.
void player_keys_reset(void) { prevC = prev1 = prev2 = prev3 = prevP = prevB = 0; }

static int carries_aabombs(int spec) { return spec == AC_KI30 || spec == AC_JU87; }
static int carries_rockets(int spec) { return spec == AC_IL2; }

static const PlaneSpec &my_spec(void) { return SPECS[(me.spec >= 0 && me.spec < NUM_SPECS) ? me.spec : 0]; }

// Stock of the nearest own airfield, or of the headquarters' field on a carrier deck;
// the whole need or nothing. The special stores come from elsewhere and always refill.
static void resupply(void)
{
    int a = deck_index_v6(me.pos[0], me.pos[2]) != -1 ? hqAf[0] : af_own_apron(me.pos);
    if (a < 0) {
        say("未在己方机场/航母, 无法补给!");
    } else {
        float n = (float)((me.ammoCap - me.ammo) + (me.reserveCap - me.ammoReserve));
        float f = me.fuelCap - me.fuel;
        if (n <= afAmmo[a] && f <= afFuel[a]) {
            afAmmo[a] -= n;
            afFuel[a] -= f;
            me.ammo = me.ammoCap;
            me.ammoReserve = me.reserveCap;
            me.fuel = me.fuelCap;
            me.reloadT = 0;
            say("补给完成(%s 库存: 弹%.0f/油%.0f)", afs[a].name, afAmmo[a], afFuel[a]);
        } else {
            say("库存不足! 等补给队送达...");
        }
    }
    if (carries_aabombs(me.spec)) me.aaBombs = 4;
    if (carries_rockets(me.spec)) me.rockets = 8;
}

void player_loadout_keys(void)
{
    if (key_pressed(K_C, &prevC) || pad_hit(PAD_UP)) {
        // open where the aircraft stands or rolls slowly at an own field, its apron
        // included, or on a carrier; closed anywhere; otherwise the log says why not
        int there = my_spec().aircraftClass == CLS_SEAPLANE || af_own_apron(me.pos) >= 0 ||
                    deck_index_v6(me.pos[0], me.pos[2]) != -1;
        if (loadoutOpen) {
            loadoutOpen = 0;
            say("%s", "挂载窗口关闭");
        } else if (!meOnGround) {
            say("%s", "空中无法打开挂载窗口: 请在己方机场或航母上停稳后按 C");
        } else if (!there) {
            say("%s", "不在己方机场/航母, 无法打开挂载窗口");
        } else if (len3(meVel) > LOADOUT_SLOW_MS) {
            say("滑行太快: 减速到 %.0f km/h 以下再按 C", LOADOUT_SLOW_MS * 3.6f);
        } else {
            loadoutOpen = 1;
            say("%s", "挂载窗口打开: 1=航弹 2=凝固汽油 3=补给");
        }
    }
    if (loadoutOpen) {
        if (!meOnGround) return;            // in the air the window only shows
        if (key_pressed(K_1, &prev1) || pad_hit(PAD_LEFT)) {
            me.bombKind = BOMB_500KG;
            me.bombsLeft = spec_bombs_carried(me.spec);
            say("挂载: 500kg 航弹 x%d", me.bombsLeft);
        }
        if (key_pressed(K_2, &prev2) || pad_hit(PAD_RIGHT)) {
            me.bombKind = BOMB_NAPALM;
            me.bombsLeft = spec_bombs_carried(me.spec);
            say("挂载: 凝固汽油弹 x%d (30m火区10s)", me.bombsLeft);
        }
        if (key_pressed(K_3, &prev3) || pad_hit(PAD_DOWN)) resupply();
    } else if (carries_aabombs(me.spec)) {
        for (int d = 1; d <= 9; d++)        // the highest digit held wins
            if (keys[K_1 + d - 1] || key_tapped(K_1 + d - 1)) aabFuseSel = d;
        // the pad's d-pad steps the fuse a second shorter or longer
        if (pad_hit(PAD_LEFT) && aabFuseSel > 1) aabFuseSel--;
        if (pad_hit(PAD_RIGHT) && aabFuseSel < 9) aabFuseSel++;
    }
}

// P: one bomb or napalm canister from the rack on the gunSide side, racks alternating.
static void release_bomb(const float F[3], const float U[3], const float R[3])
{
    Bomb *b = NULL;
    for (int i = 0; i < MAX_BOMBS && !b; i++)
        if (!bombs[i].active) b = &bombs[i];
    if (!b) return;                         // a full table keeps the bomb on its rack
    float s = me.gunSide == 1 ? 0.9f : -0.9f;
    for (int i = 0; i < 3; i++) {
        b->pos[i] = me.pos[i] - 1.6f * U[i] + s * R[i];
        b->vel[i] = 0.92f * meVel[i] + 6.0f * F[i];
    }
    b->life = 20.0f;
    b->side = 0;
    b->kind = me.bombKind;
    b->active = 1;
    me.bombsLeft--;
    me.gunSide = !me.gunSide;
    if (me.bombKind == BOMB_NAPALM) say("投下凝固汽油弹! 剩余 %d", me.bombsLeft);
    else if (carries_rockets(me.spec)) say("伊尔-2 投放 500kg 炸药! 剩余 %d", me.bombsLeft);
    else say("投弹! 剩余 %d 枚", me.bombsLeft);
}

static void release_aabomb(const float F[3], const float U[3])
{
    if (me.aaBombs < 1) {
        say("三式对空弹用完! 回机场 C 窗口补给");
        return;
    }
    AaBomb *a = NULL;
    for (int i = 0; i < MAX_AABOMBS && !a; i++)
        if (!aabs[i].active) a = &aabs[i];
    if (!a) {
        say("三式对空弹挂架已满(空中同时8枚)");
        return;
    }
    for (int i = 0; i < 3; i++) {
        a->pos[i] = me.pos[i] - 2.0f * U[i];
        a->vel[i] = 0.85f * meVel[i] - 4.0f * F[i];
    }
    a->fuse = (float)aabFuseSel;
    a->side = 0;
    a->mine = 1;
    a->active = 1;
    me.aaBombs--;
    say("三式对空弹释放! 延时 %d s 空爆", aabFuseSel);
}

static void fire_rocket(const float F[3], const float U[3])
{
    if (me.rockets < 1) {
        say("火箭弹用完! 回机场长按 C 补");
        return;
    }
    Rocket *r = NULL;
    for (int i = 0; i < MAX_ROCKETS && !r; i++)
        if (!rkts[i].active) r = &rkts[i];
    if (!r) return;
    for (int i = 0; i < 3; i++) {
        r->pos[i] = me.pos[i] - 1.2f * U[i] + 2.0f * F[i];
        r->vel[i] = meVel[i] + 90.0f * F[i];
    }
    r->life = 4.0f;
    r->motor = 1.2f;
    r->side = 0;
    r->mine = 1;
    r->active = 1;
    me.rockets--;
    say("RS-132 火箭发射! 剩余 %d", me.rockets);
}

void player_store_keys(void)
{
    float F[3], U[3], R[3];
    pose_basis(me.yaw, me.pitch, me.roll, F, U, R);
    int bomb = key_pressed(K_P, &prevP) || pad_hit(PAD_A);
    if (bomb && me.bombsLeft > 0 && !meOnGround) release_bomb(F, U, R);
    if (key_pressed(K_B, &prevB) || pad_hit(PAD_B)) {
        if (carries_aabombs(me.spec)) release_aabomb(F, U);
        else if (carries_rockets(me.spec)) fire_rocket(F, U);
    }
}

// One shot from the gun on the side that comes next: the bullet with a slight random
// spread, the muzzle flash, point-blank damage to the enemy bunker and the LAN shot.
static void fire_one(void)
{
    float F[3], U[3], R[3], u[3], d[3], M[3], v[3];
    pose_basis(me.yaw, me.pitch, me.roll, F, U, R);
    me.ammo--;
    me.gunSide = !me.gunSide;
    float w = me.gunSide == 1 ? 3.2f : -3.2f;
    for (int i = 0; i < 3; i++) M[i] = me.pos[i] + 1.4f * F[i] + w * R[i] + 0.25f * U[i];
    rnd_dir(u);
    for (int i = 0; i < 3; i++) d[i] = F[i] + 0.008f * u[i];
    float l = len3(d);
    for (int i = 0; i < 3; i++) d[i] = l > 0 ? d[i] / l : 0.0f;
    for (int i = 0; i < 3; i++) v[i] = meVel[i] + 820.0f * d[i];
    Bullet *b = spawn_bullet(M, v, OWNER_OWN, spec_bullet_damage(me.spec));
    if (b) b->mine = 1;

    float flash[3] = { 20.0f * F[0], 20.0f * F[1], 20.0f * F[2] };
    add_part(M, flash, 0.06f, 2.2f, 1.0f, 0.9f, 0.5f, PK_FLAME);
    camShake += 0.02f;

    float dx = M[0] - hqs[1].pos[0], dy = M[1] - hqs[1].pos[1], dz = M[2] - hqs[1].pos[2];
    if (dx * dx + dy * dy + dz * dz < 60.0f * 60.0f) {
        hqs[1].hp -= 4.0f;
        sparks(M, 2);
        check_win();
    }
    if (g_app.lan_shot) g_app.lan_shot(M, d);
}

// The left button or the pad's right trigger fires from the magazine at the type's rate; an empty magazine
// reloads from the reserve in 2.2 s, an empty reserve says so every 3 s. A cooldown
// that has run out waits at zero while the gun is idle or reloading: only the part of
// a frame that overshoots a due shot carries into the next one, so a trigger pulled
// after a quiet spell fires at the type's rate, not once every frame.
void player_guns(float dt)
{
    if (!me.alive) return;                  // a crash earlier in this frame silences the guns
    const PlaneSpec &sp = my_spec();
    me.gunCool -= dt;
    if ((me.reloadT > 0 || !guns_held()) && me.gunCool < 0) me.gunCool = 0;
    if (me.reloadT > 0) {
        me.reloadT -= dt;
        if (me.reloadT <= 0) {
            int k = me.ammoCap - me.ammo;
            if (k > me.ammoReserve) k = me.ammoReserve;
            me.ammo += k;
            me.ammoReserve -= k;
        }
        return;
    }
    if (!guns_held() || me.gunCool > 0) return;
    me.gunCool += 0.09f - 0.04f * sp.firepower;
    if (me.ammo < 1) {
        if (me.ammoReserve > 0) {
            me.reloadT = 2.2f;
            say("换弹中...");
        } else if (refillMsgT <= 0) {
            say("弹药耗尽! 降落后 C 窗口补给");
            refillMsgT = 3.0f;
        }
        return;
    }
    fire_one();
}
