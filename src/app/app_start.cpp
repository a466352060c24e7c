// app_start.cpp -- starting a campaign from the campaign list: the seaplane
// check, the Pearl Harbor fleet and magazines, forced type changes, the player on
// its parking spot, cleared pools, the initial squadrons, the headquarters guards and
// the kamikaze unit. Each stage leaves its step marker for the crash log.
#include "app/app.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "render/render.h"
#include "net/net.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <stdio.h>
#include <string.h>

static const float CARRIER_OFFSET[NUM_CARRIERS][2] = {
//   dx      dz
    {    0,     0 },
    { -650,  -450 },
    {  650,  -450 },
    { -650,   550 },
    {  650,   550 },
    {    0,  1100 },
};
static_assert(sizeof(CARRIER_OFFSET) / sizeof(CARRIER_OFFSET[0]) == NUM_CARRIERS, "one offset per carrier");

// The six carriers, eight battleships and two magazines of the harbour raid.
static void pearl_fleet(void)
{
    for (int j = 0; j < NUM_CARRIERS; j++) {
        carrierBase[j][0] = 2000.0f + CARRIER_OFFSET[j][0];
        carrierBase[j][1] = 0;
        carrierBase[j][2] = 16400.0f + CARRIER_OFFSET[j][1];
        for (int c = 0; c < 3; c++) {
            carrierPos[j][c] = carrierBase[j][c];
            carrierVel[j][c] = 0;
        }
        carrierHdg[j] = 0;
        carrierHp[j] = 800.0f;
        carrierDead[j] = 0;
    }

    const Hq &e = hqs[1];
    for (int i = 0; i < NUM_SHIPS; i++) {
        Ship *s = &ships[i];
        memset(s, 0, sizeof *s);
        s->alive = 1;
        s->hp = s->hpMax = 6000.0f;
        snprintf(s->name, sizeof s->name, "%s", SHIP_NAMES[i]);
        s->gunCool = 1.0f + 0.3f * (float)i;
        float x = e.pos[0] - 1200.0f + 800.0f * (float)(i % 4);
        float z = e.pos[2] - 400.0f + (i >= 4 ? 800.0f : 0.0f);
        // a grid point on land moves to the first deep water of widening rings
        if (terrain_h(x, z) >= -1.0f) {
            int found = 0;
            for (int ring = 1; ring <= 19 && !found; ring++) {
                float r = 150.0f * (float)ring;
                for (int k = 0; k < 9; k++) {
                    float a = 0.7f * (float)k;
                    float tx = x + r * cosf(a), tz = z + r * sinf(a);
                    if (terrain_h(tx, tz) < -1.0f) { x = tx; z = tz; found = 1; break; }
                }
            }
        }
        s->pos[0] = x; s->pos[1] = 0; s->pos[2] = z;
        s->heading = (i % 2) ? 180.0f : 0.0f;
    }

    float m0[3] = { e.pos[0] + 2000.0f, e.pos[1], e.pos[2] + 600.0f };
    float m1[3] = { e.pos[0] - 2000.0f, e.pos[1], e.pos[2] - 600.0f };
    find_land_near_v6(m0, magPos[0]);
    find_land_near_v6(m1, magPos[1]);
    magHp[0] = magHp[1] = 400.0f;
    pearlCalm = 150.0f;
}

// The player on its parking spot (or deck, or water), everything else cleared.
static void init_world(void)
{
    float p[3];
    float yaw;
    if (pearlLevel) {                       // astern on carrier 4, facing its bow
        park_spot(hqAf[0], PLAYER_DECK_STAND, p);
        yaw = carrier_bow_yaw(PLAYER_DECK_STAND / 6);
    } else {
        park_spot(af_index_owned(0), net_stand(), p);
        yaw = (float)M_PI / 2;
    }
    // every battle starts from the same records, whatever the menu or the last one left
    memset(&me, 0, sizeof me);
    memset(wing, 0, sizeof wing);
    memset(en, 0, sizeof en);
    memset(&rp, 0, sizeof rp);
    memcpy(me.pos, p, sizeof me.pos);
    me.yaw = yaw;
    me.spec = playerSpec;
    me.pitch = me.roll = me.speed = me.throttle = 0;
    meGear = 0;
    plane_parts_init(&me);
    meVel[0] = meVel[1] = meVel[2] = 0;
    me.alive = 1;
    me.gearDown = 1;
    me.gearAnim = 1;
    meOnGround = 1;
    camPos[0] = p[0]; camPos[1] = p[1] + 10; camPos[2] = p[2] + 30;
    camLook[0] = p[0]; camLook[1] = p[1] + 4; camLook[2] = p[2] - 40;
    prevAlt = p[1];

    for (int i = 0; i < MAX_AI; i++) {
        wing[i].alive = en[i].alive = 0;
        wing[i].respawnT = en[i].respawnT = 1e9f;
    }
    ordnance_clear();
    wing_orders_clear();
    rp.pos[0] = 0; rp.pos[1] = -9999.0f; rp.pos[2] = 0;
    rp.alive = 0;
    rp.spec = AC_SPITFIRE;
    camShake = 0;
    dmgFlash = 0;
    hitT = 0;
    boundT = 0;

    if (g_app.clouds_reset) g_app.clouds_reset();
    if (g_app.audio_init) g_app.audio_init();

    if (pearlLevel)
        printf("珍珠港模式ON: 甲板高=%.0f 玩家=(%.0f,%.0f) 敌HQ=(%.0f,%.0f)\n",
            me.pos[1], me.pos[0], me.pos[2], hqs[1].pos[0], hqs[1].pos[2]);

    if (spec_is_seaplane(me.spec)) {
        find_water_spot(me.pos);
        me.yaw = atan2f(-me.pos[0], -me.pos[2]);
        meOnGround = 1;
        memcpy(camLook, me.pos, sizeof camLook);
        camPos[0] = me.pos[0]; camPos[1] = me.pos[1] + 6; camPos[2] = me.pos[2] + 21;
    }
}

// Airfields of one side in afs order; a side without any flies from airfield 0.
static int owned_list(int side, int list[MAX_AF])
{
    int n = 0;
    for (int i = 0; i < naf && n < MAX_AF; i++)
        if (afs[i].owner == side) list[n++] = i;
    if (n == 0) list[n++] = 0;
    return n;
}

// Next record of a side's array in index order, or 0 when all 88 are used.
static Plane *next_record(int side, int *used)
{
    if (*used >= MAX_AI) return 0;
    Plane *arr = side == SIDE_OWN ? wing : en;
    return &arr[(*used)++];
}

// The squadrons, the guards of both headquarters and the kamikaze unit.
static void spawn_units(void)
{
    int used[2] = { 0, 0 };
    int squads = pearlLevel ? 4 : 10;
    for (int side = 0; side < 2; side++) {
        int list[MAX_AF];
        int n = owned_list(side, list);
        for (int q = 0; q < squads; q++) {
            int home = list[q % n];
            for (int t = (side == SIDE_OWN && q == 0) ? 1 : 0; t < 6; t++) {
                if (q >= 6 && t >= 4) continue;
                Plane *p = next_record(side, &used[side]);
                if (!p) break;
                gen_ai(p, side, q, t, home, (t + 6 * q) % 40);
            }
        }
        if (pearlLevel) continue;
        // six guards parked for good at the headquarters airfield
        for (int i = 0; i < n; i++) {
            if (list[i] != hqAf[side]) continue;
            for (int k = 0; k < 6; k++) {
                Plane *p = next_record(side, &used[side]);
                if (!p) break;
                gen_ai(p, side, 10, 0, list[i], k);
                p->launchT = 999999.0f;
                p->role = ROLE_GUARD;
            }
        }
    }
    if (!pearlLevel) {
        for (int side = 0; side < 2; side++)
            for (int k = 0; k < 16; k++) {
                Plane *p = next_record(side, &used[side]);
                if (!p) break;
                gen_ai(p, side, 9, k, hqAf[side], k);
                p->role = ROLE_GUARD;
                p->launchT = 3.0f + 2.0f * (float)k;
            }
    }

    int home = 0;
    for (int i = 0; i < naf; i++)
        if (afs[i].owner == SIDE_OWN) { home = i; break; }
    for (int k = 0; k < 8; k++) {
        Plane *p = 0;
        for (int i = 0; i < MAX_AI; i++)
            if (!wing[i].alive) { p = &wing[i]; break; }
        if (!p) break;
        gen_ai(p, 0, 7, 0, home, k);
        p->kamikaze = 1;
        p->spec = AC_ZERO;
        p->bombsLeft = 0;
        p->ammo = 0;
        p->ammoReserve = 0;
        p->aiState = AI_PARKED;
        p->fuel = 0.5f * p->fuelCap;
        p->launchT = 5.0f + 2.0f * (float)k;
    }
    say("零式神风特攻队 8 架出击: 无弹药/半油/纯撞击!");
}

// Campaign-list entry k (0..9): builds the battle and puts the player on its spot.
// Returns 0 (with the menu note set) when a seaplane cannot fly there.
int start_campaign(int k)
{
    if (k < 0 || k >= NUM_CAMPAIGNS) return 0;
    int lb = levelBiome[k];
    if (spec_is_seaplane(playerSpec) && !biome_has_sea(lb)) {
        snprintf(menuNote, sizeof menuNote, "水上机限制: %s 无海", BIOMES[lb].name);
        return 0;
    }

    setstep("menu_start_lvl");
    replay_battle_begin();                  // a recorded battle seeds its own sequence
    toggle_keys_reset();
    player_keys_reset();
    setstep("start_level_enter");
    // the log is cleared here rather than with the rest of the world below, so the
    // lines said on the way (the Pearl Harbor notes, a forced type change) survive
    msg_clear();
    raid_spec_restore();                    // an earlier raid's borrowed type goes back
    menuNote[0] = 0;
    forcedBiome = -1;
    currentLevel = k + 1;
    killsInLevel = 0;
    myKills = 0;
    deathCause[0] = 0;
    saveNote[0] = 0;
    biome = lb;
    g_enemySpec = enemySpecForLevel(k);
    viewMode = VIEW_CHASE;
    setstep("setup_campaign");
    setup_campaign(k + 1);
    deployIdx = 0;                          // the last battle's screens go with it
    mapOpen = 0;
    loadoutOpen = 0;
    pearlLevel = k == PEARL_CAMPAIGN;
    pearlCalm = 0;

    if (pearlLevel) {
        biome = BIOME_ATOLL;
        if (hqs[1].pos[2] < -8000.0f) {
            hqs[1].pos[2] += 900.0f;
            hqs[1].pos[0] += 1400.0f;
            hqs[1].pos[1] = 2.0f;
        }
        hqs[0].pos[0] = 2000.0f; hqs[0].pos[1] = 2.0f; hqs[0].pos[2] = 15400.0f;
        pearl_fleet();
        if (playerSide == ALLIES && playerSpec != AC_ZERO && playerSpec != AC_KI43 && playerSpec != AC_KI30) {
            raid_spec_swap(AC_ZERO);        // for the raid only
            refresh_models();
        }
        printf("珍珠港终版: 甲板=模型面-2m; 舰船角度读 shipfix.cfg; 六航母全沉=失败\n");
    } else {
        // no fleet outside the harbour raid: an earlier raid's ships and magazines go
        memset(ships, 0, sizeof ships);
        magHp[0] = magHp[1] = 0;
    }

    for (int i = 0; i < naf; i++) {
        afAmmo[i] = 20000.0f;
        afFuel[i] = 50000.0f;
    }

    setstep("apply_biome");
    apply_biome(biome);
    setstep("reset_grid");
    terrain_cache_invalidate();
    setstep("ensure_models");
    if (playerSide == AXIS && playerSpec == AC_IL2) {
        playerSpec = AC_ZERO;
        say("轴心阵营不可用伊尔2, 已自动换装零式!");
    }
    refresh_models();

    setstep("set_play");
    gameState = GS_PLAYING;
    setstep("init_world");
    init_world();

    setstep("spawn_units");
    spawn_units();

    setstep("lock_mouse");
    capture_mouse(1);

    if (pearlLevel) {
        printf("珍珠港自检: biome=%d 舰模=%d 敌HQ=(%.0f,%.0f)\n", biome, shipRegN, hqs[1].pos[0], hqs[1].pos[2]);
        fflush(stdout);
    }

    setstep("say_intro");
    // where the enemy bunker lies, seen from the player's own
    say("%s战役: %s | 停机位滑行起飞 | 敌地堡在%s | M地图 C挂载 | 摧毁敌地堡取胜!",
        playerSide == ALLIES ? "盟军" : "轴心", campaignNames[k], direction_cn(hqs[0].pos, hqs[1].pos));

    setstep("glfinish");
    if (g_app.gl_finish) g_app.gl_finish();
    tally_start();
    setstep("enter_play");
    replay_battle_started();
    return 1;
}
