// app_frame.cpp -- the game-state machine: what one frame advances in each state, the
// playing frame in its fixed order, ship collisions, bomber streams, redeploy, the
// pause menu and the way back to the menu. No window here: the _gl side hooks in.
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "render/render.h"
#include "net/net.h"
#include "ui/ui_menu.h"
#include "ui/ui_pad.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

float statT, resT;
static float overShownT;                    // s the campaign's result screen has shown

// previous-frame flags of the playing state's toggle keys
static int prevF11, prevF12, prevG, prevV, prevM, prevF, prevR;

static const char *QUALITY_NAMES[4] = {
    "关闭(原画)", "电影色调", "色调+软阴影+材质增强", "全开(含体积云)",
};


// Frame length after capping: above 0.05 s runs 0.05 s; below 0.016 s is not run.
float frame_cap(double elapsed, int *run)
{
    float d = (float)elapsed;
    // A stall of 0.2 s still advances the game by 0.05 s, so it slows down instead of jumping. An
    // elapsed time of 0.010 s comes back unchanged with run 0.
    if (d > 0.05f) { *run = 1; return 0.05f; }
    *run = d >= 0.016f;
    return d;
}

// The main menu spends at most MENU_CORES of the machine: a frame costing cost s of
// processor time (every thread's) is drawn at most MENU_CORES / cost times a second,
// never slower than MENU_SLOWEST_S a frame; a cheap frame runs at the battle's cap.
static const double MENU_CORES     = 1.25;
static const double MENU_SLOWEST_S = 0.05;
double menu_frame_least(double cost)
{
    double least = cost / MENU_CORES;
    return least < MENU_SLOWEST_S ? least : MENU_SLOWEST_S;
}

static void toggle_keys(void)
{
    if (key_pressed(K_F11, &prevF11)) {
        gfxQuality = (gfxQuality + 1) % 4;
        if (g_app.quality_changed) g_app.quality_changed(gfxQuality);
        write_int_file("gfx.cfg", gfxQuality);
        say("画质档 %d: %s", gfxQuality, QUALITY_NAMES[gfxQuality]);
    }
    if (key_pressed(K_F12, &prevF12)) {
        sndOn = (sndOn == 1) ? 0 : 1;
        write_int_file("sound.cfg", sndOn);
        say("%s", sndOn ? "音效: 开" : "音效: 关");
    }
    if (key_pressed(K_G, &prevG) || pad_hit(PAD_X)) {
        if (meOnGround && me.gearDown && me.alive) {
            say("%s", "地面上不能收起落架! 起飞后再按 G");
        } else {
            me.gearDown = !me.gearDown;
            say("%s", me.gearDown ? "起落架 放下" : "起落架 收起");
        }
    }
    int views = key_pressed(K_V, &prevV) + viewToggles + pad_hit(PAD_Y);
    viewToggles = 0;
    for (int i = 0; i < views; i++) {
        viewMode = viewMode == VIEW_COCKPIT ? VIEW_CHASE : VIEW_COCKPIT;
        say("%s", viewMode == VIEW_COCKPIT ? "座舱视角" : "追尾视角");
    }
    if (key_pressed(K_M, &prevM) || pad_hit(PAD_BACK)) mapOpen = !mapOpen;
    if ((key_pressed(K_F, &prevF) || pad_hit(PAD_LTHUMB)) && me.alive) wing_order_recall();
    if ((key_pressed(K_R, &prevR) || pad_hit(PAD_RTHUMB)) && me.alive) wing_order_attack();
    if (key_pressed(K_ESCAPE, &menuEscPrev) || pad_hit(PAD_START)) {
        gameState = GS_PAUSED;
        capture_mouse(0);
        menuHover = -1;
        uiClick = 0;
    }
}

// A battle starts with every toggle key up, whatever the previous battle left.
void toggle_keys_reset(void)
{
    prevF11 = prevF12 = prevG = prevV = prevM = 0;
    viewToggles = 0;
}

static int count_airborne(const Plane *arr)
{
    int n = 0;
    for (int i = 0; i < MAX_AI; i++)
        if (arr[i].alive && arr[i].aiState >= AI_TAKEOFF) n++;
    return n;
}

// One new aircraft per side per tick while the side has reserves and a free record.
static void reinforce(void)
{
    // Each side gains at most one aircraft per call, and its reserve drops only once a free record
    // has been filled.
    for (int side = 0; side < 2; side++) {
        if (reserve[side] <= 0) continue;
        int list[MAX_AF], n = 0;
        for (int i = 0; i < naf && n < MAX_AF; i++)
            if (afs[i].owner == side) list[n++] = i;
        // A side that owns no airfield falls back to index 0, which also keeps the r4 % n below
        // from dividing by zero.
        if (n == 0) list[n++] = 0;
        Plane *arr = side == SIDE_OWN ? wing : en;
        Plane *p = NULL;
        for (int i = 0; i < MAX_AI; i++)
            if (!arr[i].alive) { p = &arr[i]; break; }
        if (!p) continue;
        // Separate statements fix the order of the random draws; as arguments of one call their
        // order would be unspecified.
        int r1 = rnd15(), r2 = rnd15(), r3 = rnd15(), r4 = rnd15();
        gen_ai(p, side, r1 % 10, r2 % 6, list[r4 % n], r3 % 40);
        reserve[side]--;
        p->launchT = 1.0f + 4.0f * frand();
    }
}

void frame_bomber_streams(float dt)
{
    for (int i = 0; i < NUM_RAIDS; i++) {
        Raid *r = &raids[i];
        for (int c = 0; c < 3; c++) r->pos[c] += r->dir[c] * r->speed * dt;
        r->pos[1] += 0.2f * sinf((float)i + 0.3f * gtime);
        // Past the map limit all three components flip, so the stream flies back along its own
        // line.
        if (fabsf(r->pos[0]) > 16000.0f || fabsf(r->pos[2]) > 16000.0f)
            for (int c = 0; c < 3; c++) r->dir[c] = -r->dir[c];
        // A stream heads for the other side's headquarters: index 1 for SIDE_OWN, index 0
        // otherwise.
        const Hq &target = hqs[r->side == SIDE_OWN ? 1 : 0];
        if (dist3(r->pos, target.pos) < 800.0f)
            for (int c = 0; c < 3; c++) r->dir[c] = -r->dir[c];
    }
}

// First live ship within 220 m horizontally of p, with p between 8 m below and 60 m
// above the sea; -1 when none.
static int ship_near(const float p[3])
{
    // The negated range also rejects a height that is not a number.
    if (!(p[1] > -8.0f && p[1] < 60.0f)) return -1;
    for (int i = 0; i < NUM_SHIPS; i++) {
        if (!ships[i].alive) continue;
        float dx = p[0] - ships[i].pos[0], dz = p[2] - ships[i].pos[2];
        // Compares squares to avoid a root: 220 squared is 48400, so offsets of 150 and 160 m give
        // 48100 and count as a hit.
        if (dx * dx + dz * dz < 48400.0f) return i;
    }
    return -1;
}

// Pearl Harbor: bombs, the player and AI aircraft that reach a ship's hull.
void frame_ship_collisions(void)
{
    for (int b = 0; b < MAX_BOMBS; b++) {
        Bomb *bo = &bombs[b];
        if (!bo->active || bo->side != SIDE_OWN) continue;
        int s = ship_near(bo->pos);
        if (s < 0) continue;
        damage_ship(s, 1200.0f, bo->pos);
        boom(bo->pos, 1.8f);
        bo->active = 0;
    }
    if (me.alive && !meOnGround) {
        int s = ship_near(me.pos);
        if (s >= 0) {
            float d = 3.0f * me.speed;
            metal_debris(me.pos);
            damage_ship(s, d, me.pos);
            boom(me.pos, 3.0f);
            char msg[96];
            snprintf(msg, sizeof msg, "以 %.0f km/h 撞舰! 撞击伤害 %.0f", me.speed * 3.6f, d);
            player_die(msg);
        }
    }
    for (int i = 0; i < MAX_AI; i++) {
        Plane *p = &wing[i];
        if (!p->alive || p->onGround) continue;
        int s = ship_near(p->pos);
        if (s < 0) continue;
        int kami = p->mode == MODE_KAMIKAZE;
        float d = 3.0f * p->speed * (kami ? 2.0f : 1.0f);
        metal_debris(p->pos);
        damage_ship(s, d, p->pos);
        boom(p->pos, kami ? 4.0f : 2.5f);
        if (kami) say("神风命中! 伤害 %.0f!", d);
        p->alive = 0;
    }
    for (int i = 0; i < MAX_AI; i++) {
        Plane *p = &en[i];
        if (!p->alive || p->onGround) continue;
        int s = ship_near(p->pos);
        if (s < 0) continue;
        metal_debris(p->pos);
        damage_ship(s, 3.0f * p->speed, p->pos);
        boom(p->pos, 2.5f);
        p->alive = 0;
        count_kill(50, 0);
        say("敌机撞舰坠毁!");
    }
}

void frame_playing(float dt)
{
    toggle_keys();

    statT -= dt;
    if (statT <= 0) {
        statT = 0.5f;
        strength[0] = 1 + count_airborne(wing);
        strength[1] = count_airborne(en);
    }
    resT -= dt;
    if (resT <= 0) {
        resT = 1.2f;
        reinforce();
    }
    update_hq_threat();
    wing_orders_tick(dt);

    if (me.alive) update_player(dt);
    update_camera(dt);
    update_ai_fleet(dt);
    net_update(dt);
    update_bullets(dt);
    update_bombs(dt);
    if (pearlLevel) frame_ship_collisions();
    update_fires(dt);
    update_aabombs(dt);
    update_rockets(dt);
    update_capture(dt);
    frame_bomber_streams(dt);
    update_ships(dt);
    update_fire(&me, dt);
    for (int i = 0; i < MAX_AI; i++) update_fire(&en[i], dt);
    for (int i = 0; i < MAX_AI; i++) update_fire(&wing[i], dt);
    update_parts(dt);
    update_debris(dt);

    for (int i = 0; i < MSG_LINES; i++)
        if (g_log.msgT[i] > 0) g_log.msgT[i] -= 0.33f * dt;
    dmgFlash = fmaxf(0.0f, dmgFlash - 1.6f * dt);
    hitT = fmaxf(0.0f, hitT - dt);
    prevAlt = me.pos[1];
}

void frame_redeploy(float dt)
{
    me.respawnT -= dt;
    if (me.respawnT > 0) return;
    int af = af_index_owned(deployIdx);
    me.spec = playerSpec;
    plane_parts_init(&me);
    meGear = 0;
    meVel[0] = meVel[1] = meVel[2] = 0;
    mouseX = mouseY = 0;                    // what the mouse did during the countdown is not a control input
    me.alive = 1;
    me.gearDown = 1;
    me.gearAnim = 1;
    me.pitch = me.roll = me.speed = me.throttle = 0;
    if (spec_is_seaplane(playerSpec)) {
        find_water_spot(me.pos);
        me.yaw = atan2f(-me.pos[0], -me.pos[2]);
        meOnGround = 1;
        say("重新部署到海面!");
    } else {
        int stand = afs[af].z > CARRIER_AF_Z ? player_stand(af) : net_stand();
        park_spot(af, stand, me.pos);
        if (afs[af].z > CARRIER_AF_Z) me.yaw = carrier_bow_yaw(stand / 6);
        else me.yaw = pearlLevel ? 0.0f : (float)M_PI / 2;
        meOnGround = 1;
        say("从 %s 停机位部署: W 油门滑行, A/D 转向, 对准跑道后加速拉起!", afs[af].name);
    }
    gameState = GS_PLAYING;
    capture_mouse(1);
}

// The pause screen: Esc (the pad's B or Start) as well as the first button resumes; a
// button is clicked, or highlighted with the pad and chosen with A.
void frame_pause(float dt)
{
    if (key_pressed(K_ESCAPE, &menuEscPrev) || pad_back()) {
        gameState = GS_PLAYING;
        capture_mouse(1);
        uiClick = 0;
        return;
    }
    int over = menu_hit(g_cursorX, g_cursorY, PAUSE_BUTTONS), chosen;
    menuHover = pad_nav(NAV_PAUSE, PAUSE_BUTTONS, 0, over, dt, &chosen);
    float k = fminf(1.0f, 12.0f * dt);
    for (int i = 0; i < 16; i++) hoverAnim[i] += ((i == menuHover ? 1.0f : 0.0f) - hoverAnim[i]) * k;
    int pick = chosen ? menuHover : uiClick ? over : -1;
    if (pick >= 0) {
        switch (pick) {
        case 0: gameState = GS_PLAYING; capture_mouse(1); break;
        case 1: save_game(); break;
        case 2: save_game(); exit_to_menu(); break;
        case 3: exit_to_menu(); break;
        }
    }
    uiClick = 0;
}

void frame_campaign_over(float dt)
{
    update_camera(dt);
    update_parts(dt);
    update_debris(dt);
    uiClick = 0;                            // nothing on this screen takes a click
    overShownT += dt;
    // Enter, or any of the pad's A, B and Start once the screen has been seen
    int pad = overShownT >= PAD_RESULT_WAIT_S && (pad_hit(PAD_A) || pad_back());
    if (key_tapped(K_ENTER) || key_tapped(K_KP_ENTER) || pad) {
        raid_spec_restore();
        gameState = GS_MENU;
        menuPage = MENU_CAMPAIGNS;
        viewMode = VIEW_CHASE;              // the menu always comes back to the chase view
        lvl_sort();
        capture_mouse(0);
        apply_biome(BIOME_CHANNEL);
        terrain_cache_invalidate();
    }
}

// Q leaves the game from any state but the menu, but only as a second press within
// QUIT_CONFIRM_S of the first, which says so; the frame still completes.
void frame_quit_check(float dt)
{
    if (quitArmT > 0) quitArmT -= dt;
    if (gameState == GS_MENU || !key_tapped(K_Q)) return;
    if (quitArmT > 0) {
        quitArmT = 0;
        if (g_app.request_close && !replay_playing()) g_app.request_close();   // a replay plays on
        return;
    }
    quitArmT = QUIT_CONFIRM_S;
    say("%s", "2 秒内再按 Q 退出游戏");
}

// The shot-down screen is clicked: the cursor is free from the loss to the redeploy.
static void shot_down_cursor(void)
{
    if (gameState == GS_SHOT_DOWN && mouseLocked) capture_mouse(0);
}

// The menu's own update, then the campaign a click there picked.
void frame_menu(float dt)
{
    int k = update_menu(dt);
    if (k >= 0) start_campaign(k);          // a refusal leaves its note
}

// The game clock, before frame_update: it stands still while paused, as the battle
// does (the raids' and ships' weaving read it, and a recording holds no paused frame).
void frame_clock(float dt)
{
    if (gameState != GS_PAUSED) gtime += dt;
}

void frame_update(float dt)
{
    int battle = gameState == GS_PLAYING || gameState == GS_SHOT_DOWN;
    net_poll(dt);                           // the LAN link reads and answers in every state
    input_frame_begin();
    pad_nav_watch();
    frame_quit_check(dt);
    if (gameState != GS_OVER) overShownT = 0;
    switch (gameState) {
    case GS_MENU: frame_menu(dt); break;
    case GS_PLAYING: frame_playing(dt); break;
    case GS_PAUSED: frame_pause(dt); break;
    case GS_SHOT_DOWN:
        net_update(dt);
        frame_redeploy(dt);
        update_camera(dt);
        update_parts(dt);
        update_debris(dt);
        break;
    case GS_OVER: frame_campaign_over(dt); break;
    }
    if (battle) tally_frame(dt);
    shot_down_cursor();
}

// Every global of the game back to its program start, layer by layer from the bottom.
// What belongs to the window and the program stays (the framebuffer size, the hook table,
// the models folder), and so does what is loaded: the models, their textures and the
// warships' measurements.
void game_reset(void)
{
    app_state_reset();
    world_clear();
    lvl_clear();
    campaignLength = LENGTH_STANDARD;
    terrain_reset();
    net_reset();
    flight_reset();
    ordnance_clear();
    fleet_clear();
    render_reset();
    menu_reset();
    statT = resT = 0;
    overShownT = 0;
    toggle_keys_reset();
    tally_clear();
    input_reset();
    pad_nav_reset();
}

void exit_to_menu(void)
{
    replay_record_end();                    // the battle left: its recording ends as it stood
    raid_spec_restore();
    gameState = GS_MENU;
    menuPage = MENU_MAIN;
    helpShown = 0;
    menuNote[0] = 0;
    viewMode = VIEW_CHASE;
    mapOpen = 0;
    loadoutOpen = 0;
    capture_mouse(0);
    forcedBiome = -1;
    apply_biome(BIOME_CHANNEL);
    terrain_cache_invalidate();
    me.alive = 1;
    meOnGround = 0;
    me.pos[0] = 0; me.pos[1] = 120; me.pos[2] = 500;
    me.speed = 120;
}

// Start-up step 14: the world the menu shows behind its pages.
void app_init_world(void)
{
    gameState = GS_MENU;
    apply_biome(BIOME_CHANNEL);
    me.spec = playerSpec;
    plane_parts_init(&me);
    me.pos[0] = 0; me.pos[1] = 300; me.pos[2] = 3000;
    me.yaw = 0;
    me.speed = 120;
    me.alive = 1;
    meOnGround = 0;
    camPos[0] = 2000; camPos[1] = 600; camPos[2] = 4000;
    memcpy(camLook, hqs[0].pos, sizeof camLook);
}
