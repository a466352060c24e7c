// battle_run.cpp -- runs a campaign headless on the simulation library: the start the
// campaign list makes, then the playing frame at 1/60 s with the player parked or on
// a simple autopilot, and between frames the records compared with the frame before
// to count take-offs, landings, losses, releases, kamikaze strikes and captures.
#include "battle.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Runs one battle at a time, its state held in the game's globals and in the statics here, so
// starting another replaces it. battle_start or battle_start_replay must come first: they set up
// the world, then begin_tally takes it as the baseline. Each battle_frame feeds in the autopilot's
// input or the next recorded frame, calls frame_update, lets count compare the world with prev,
// and then has remember refresh prev. battle_check, battle_hash and battle_airfield_log look at
// the result between frames.
static const float FRAME = 1.0f / 60.0f;

const char *BATTLE_USAGE =
    "usage: battle --campaign K --minutes M [--player parked|autopilot] [--seed S] [--play-on]"
    " [--length standard|long]\n"
    "       battle --replay FILE";

// what the previous frame left of the airfields and the player's aircraft (the rest of
// the count is the game's own, app_tally.cpp)
static struct {
    int owner[MAX_AF];
    int meAlive, meOnGround, meAmmo, meBombs;
} prev;

// the first changes of owner of each airfield: minute and new owner
#define AF_LOG 4
// Only the first afLogN[i] entries of a row are valid. begin_tally resets the counts and not the
// entries, so anything beyond the count may be left from an earlier battle.
static struct { float minute; int owner; } afLog[MAX_AF][AF_LOG];
static int afLogN[MAX_AF], afFirstOwner[MAX_AF];

static int gPilot;
static int gPlayOn;                         // the battle goes on after the campaign ends
static int gearPrev;                        // the autopilot's G key last frame

int battle_parse(int argc, char **argv, BattleArgs *a)
{
    a->campaign = 0;
    a->minutes = 0;
    a->pilot = PILOT_PARKED;
    a->seed = 1;
    a->playOn = 0;
    a->length = LENGTH_STANDARD;
    a->replay = 0;
    for (int i = 1; i < argc; i++) {
        // v is the following argument, or 0 at the end of the line. --play-on is dealt with before
        // v is tested because it takes no value and may stand last.
        const char *k = argv[i], *v = i + 1 < argc ? argv[i + 1] : 0;
        if (!strcmp(k, "--play-on")) {
            a->playOn = 1;
            continue;
        }
        if (!v) return 2;
        char *end;
        if (!strcmp(k, "--campaign")) {
            long c = strtol(v, &end, 10);
            // A non-zero *end means trailing text, so "3x" is refused. An empty argument converts
            // to 0 and fails the lower bound.
            if (*end || c < 1 || c > NUM_CAMPAIGNS) return 2;
            a->campaign = (int)c;
        } else if (!strcmp(k, "--minutes")) {
            float m = strtof(v, &end);
            // Written as !(m > 0) so that NaN is refused as well, which m <= 0 would let through.
            // The upper bound keeps the frame count within an int: 100000 minutes is 360 million
            // frames.
            if (*end || !(m > 0) || m > 100000) return 2;
            a->minutes = m;
        } else if (!strcmp(k, "--player")) {
            if (!strcmp(v, "parked")) a->pilot = PILOT_PARKED;
            else if (!strcmp(v, "autopilot")) a->pilot = PILOT_AUTO;
            else return 2;
        } else if (!strcmp(k, "--length")) {
            if (!strcmp(v, "standard")) a->length = LENGTH_STANDARD;
            else if (!strcmp(v, "long")) a->length = LENGTH_LONG;
            else return 2;
        } else if (!strcmp(k, "--replay")) {
            a->replay = v;
        } else if (!strcmp(k, "--seed")) {
            unsigned long s = strtoul(v, &end, 10);
            // strtoul accepts a minus sign and wraps the value round, so "-1" has to be refused by
            // its first character. The size test matters where long is 64 bits, before the cast to
            // unsigned.
            if (*end || *v == '-' || s > 0xFFFFFFFFul) return 2;
            a->seed = (unsigned)s;
        } else {
            return 2;
        }
        // Steps over the value just used, so it isn't read as an option.
        i++;
    }
    // A recording decides these settings itself, so giving one beside it is an error. Values are
    // compared, not presence: "--player parked" equals the default and passes.
    if (a->replay)
        return (a->campaign || a->minutes > 0 || a->pilot != PILOT_PARKED || a->playOn
                || a->length != LENGTH_STANDARD) ? 2 : 0;
    return (a->campaign && a->minutes > 0) ? 0 : 2;
}

// Has to run after count in a frame. Run before it, prev would already equal the world and no
// change would be seen.
static void remember(void)
{
    for (int i = 0; i < MAX_AF; i++) prev.owner[i] = afs[i].owner;
    prev.meAlive = me.alive;
    prev.meOnGround = meOnGround;
    prev.meAmmo = me.ammo;
    prev.meBombs = me.bombsLeft;
}

static int gReplay;                         // a recording plays
static char gDiverged[256];

// Resets the game's globals only. The statics of this file are left to begin_tally, and the random
// sequence to battle_start.
void battle_clear(void)
{
    world_clear();
    ordnance_clear();
    msg_clear();
    memset(keys, 0, sizeof keys);
    input_reset();                          // no press pending, no pad
    memset(&g_app, 0, sizeof g_app);
    mouseX = mouseY = 0;
    mouseFire = 0;
    gtime = 0;
    statT = resT = 0;
    lv_defaults();
    lvl_sort();
    playerSide = 0;
    playerSpec = 0;
}

// Call it once the campaign is set up. The owners and the player's state at that moment become the
// baseline, so the setup itself is not counted as captures or take-offs.
static void begin_tally(const BattleArgs *a, BattleTally *t)
{
    gPilot = a->pilot;
    gPlayOn = a->playOn;
    gearPrev = 0;
    gDiverged[0] = 0;
    memset(t, 0, sizeof *t);
    memset(&prev, 0, sizeof prev);
    memset(afLogN, 0, sizeof afLogN);
    for (int i = 0; i < MAX_AF; i++) afFirstOwner[i] = afs[i].owner;
    remember();
}

void battle_start(const BattleArgs *a, BattleTally *t)
{
    // Seeded before anything else, so that rand() calls made during the setup also belong to the
    // chosen sequence.
    srand(a->seed);
    battle_clear();
    // The command line counts campaigns from 1, start_campaign from 0.
    start_campaign(a->campaign - 1);
    gReplay = 0;
    begin_tally(a, t);
}

// The recorded battle, started as the game started it; 0 with why when refused.
int battle_start_replay(const BattleArgs *a, BattleTally *t, char *why, int n)
{
    if (!replay_load(a->replay, why, n)) return 0;
    battle_clear();
    // A refusal at this point comes after battle_clear, so the previous battle is already gone,
    // and t has not been filled in.
    if (!replay_start(why, n)) return 0;
    gReplay = 1;
    begin_tally(a, t);
    return 1;
}

const char *battle_diverged(void) { return gDiverged; }

// The autopilot: full throttle along the stand's heading, nose up above 60 m/s, gear
// up once clear, then a wide left-hand circle round the own bunker at 600 m.
static void autopilot(void)
{
    // Input starts from nothing each frame, so no key stays held from the last one, and a dead
    // player or another game state leaves the controls neutral.
    memset(keys, 0, sizeof keys);
    mouseX = mouseY = 0;
    if (gameState != GS_PLAYING || !me.alive) return;
    // Falls back to a fixed sensitivity when the setting is zero or negative, since the next line
    // divides by it.
    float sens = mouseSens > 0 ? mouseSens : 0.0025f;
    float px = FRAME / (sens * MOUSE_STICK_S);     // pixels per unit of stick rate over a frame
    keys[K_W] = meGear < 5;
    if (meOnGround) {
        // The pull shrinks as the pitch nears 0.25: at 0.05 it is 0.8 px, at 0.25 nothing.
        if (me.speed > 60.0f) mouseY = -(0.25f - me.pitch) * 4.0f * px;
        return;
    }
    int gear = me.gearDown && me.pos[1] > terrain_h(me.pos[0], me.pos[2]) + 40.0f;
    // The key goes down only if it was up the frame before, so the game gets separate presses
    // instead of one held key. While the gear still counts as down, G is pressed every second
    // frame.
    keys[K_G] = (uint8_t)(gear && !gearPrev);
    gearPrev = keys[K_G];
    const float *h = hqs[0].pos;
    // Aims 0.6 rad further round a 1500 m circle than the aircraft's own bearing from the bunker,
    // so the target keeps moving ahead of it. From a bearing of 0 the point lies about 1238 m
    // along x and 847 m along z from the bunker.
    float a = atan2f(me.pos[2] - h[2], me.pos[0] - h[0]) + 0.6f;
    float tx = h[0] + 1500.0f * cosf(a), tz = h[2] + 1500.0f * sinf(a);
    // Both differences are negated because yaw 0 points along -z: a target straight that way gives
    // atan2(0, positive) = 0.
    float want = atan2f(-(tx - me.pos[0]), -(tz - me.pos[2]));
    float e = angle_wrap(want - me.yaw);
    // Bank follows the heading error and reaches its limit of 0.8 at about 0.67 rad.
    float roll = clampf(1.2f * e, -0.8f, 0.8f);
    // Pitch follows the height error: 100 m too low asks for the full 0.3 up, and about 83 m too
    // high for the full 0.25 down.
    float pitch = clampf(0.003f * (600.0f - me.pos[1]), -0.25f, 0.3f);
    mouseX = -(roll - me.roll) * 2.0f * px;
    mouseY = -(pitch - me.pitch) * 2.0f * px;
}

// The game's own account of the battle so far (app_tally.cpp), and what only the runner
// keeps: the most AI aircraft up at once, the player's own sorties, rounds and bombs, and
// the minute of each airfield's changes of owner.
static void count(BattleTally *t)
{
    t->game = g_tally;
    float minute = (float)t->game.frames / 3600.0f;
    for (int s = 0; s < 2; s++) {
        int up = battle_airborne(s);
        if (up > t->peakAirborne[s]) t->peakAirborne[s] = up;
    }
    // The player must be alive in both frames, or a loss or a new aircraft would show up as rounds
    // fired or a take-off. Increases in ammunition or bombs, as from rearming, are ignored.
    if (prev.meAlive && me.alive) {
        t->playerTakeoffs += prev.meOnGround && !meOnGround;
        if (me.ammo < prev.meAmmo) t->playerRounds += prev.meAmmo - me.ammo;
        if (me.bombsLeft < prev.meBombs) t->playerBombs += prev.meBombs - me.bombsLeft;
    }
    for (int i = 0; i < naf && i < MAX_AF; i++) {
        if (afs[i].owner == prev.owner[i]) continue;
        // Changes after the first AF_LOG are not logged, which keeps the index inside the row.
        if (afLogN[i] < AF_LOG) {
            afLog[i][afLogN[i]].minute = minute;
            afLog[i][afLogN[i]].owner = afs[i].owner;
            afLogN[i]++;
        }
    }
}

// One recorded frame as the game ran it; 0 at the recording's end or where the world
// left it.
static int replay_frame(BattleTally *t)
{
    float d;
    if (gDiverged[0] || !replay_next(&d)) return 0;
    // The recorded duration of the frame is used, not FRAME, so the world advances by the same
    // steps as in the recording.
    dt = d;
    gtime += d;
    frame_update(d);
    count(t);
    remember();
    if (gameState == GS_OVER && !t->ended) {
        t->endMinute = t->game.seconds / 60.0f;
        t->won = campaignWon;
        t->ended = 1;
    }
    // Text written to gDiverged also makes the next call return 0 before it reads another frame.
    // The frame just played is already counted by then.
    if (!replay_after(gDiverged, sizeof gDiverged)) return 0;
    return replay_frame_at() < replay_frames();
}

int battle_frame(BattleTally *t)
{
    if (gReplay) return replay_frame(t);
    // Playing on puts the state back before the next frame, so a later GS_OVER is counted as a
    // further end.
    if (gameState == GS_OVER && gPlayOn) gameState = GS_PLAYING;
    // The 0 is needed as well as the skipped frame: a caller looping on the frame count would
    // otherwise wait on a number that no longer rises.
    if (gameState != GS_PLAYING && gameState != GS_SHOT_DOWN) return 0;  // the game counts only these
    if (gPilot == PILOT_AUTO) autopilot();
    gtime += FRAME;
    frame_update(FRAME);
    count(t);
    remember();
    if (gameState == GS_OVER) {
        // Minute and result are kept from the first end only, while ended goes on counting.
        if (!t->ended) {
            t->endMinute = (float)t->game.frames / 3600.0f;
            t->won = campaignWon;
        }
        t->ended++;
    }
    return gameState != GS_OVER || gPlayOn;
}

// The player's aircraft is held in me, outside both arrays, and so is not included.
int battle_airborne(int side)
{
    const Plane *arr = side == 0 ? wing : en;
    int n = 0;
    for (int i = 0; i < MAX_AI; i++)
        if (arr[i].alive && !arr[i].onGround) n++;
    return n;
}

static int finite_plane(const Plane *p)
{
    float v[] = { p->pos[0], p->pos[1], p->pos[2], p->vel[0], p->vel[1], p->vel[2],
                  p->yaw, p->pitch, p->roll, p->speed, p->fuel };
    for (float x : v)
        if (!isfinite(x)) return 0;
    return 1;
}

static int plane_fault(const Plane *p, const char *who, int i, char *why, int n)
{
    // Goes first because comparisons with NaN are false, so a NaN height would pass the ground
    // test below.
    if (!finite_plane(p)) {
        snprintf(why, n, "%s %d: a non-finite position, velocity or attitude", who, i);
        return 1;
    }
    float g = terrain_h(p->pos[0], p->pos[2]);
    // One centimetre is allowed for rounding, as an aircraft may rest right at ground height.
    if (p->pos[1] < g - 0.01f) {
        snprintf(why, n, "%s %d: %.2f m below the ground at (%.0f, %.0f)", who, i, g - p->pos[1],
                 p->pos[0], p->pos[2]);
        return 1;
    }
    if (p->spec < 0 || p->spec >= NUM_SPECS) {
        snprintf(why, n, "%s %d: aircraft type %d", who, i, p->spec);
        return 1;
    }
    return 0;
}

// Stops at the first fault and describes it in why, which is left untouched when the world is
// sound. Only live or active slots are examined. Note the opposite senses: plane_fault returns 1
// for a fault, this returns 0.
int battle_check(char *why, int n)
{
    if (me.alive && plane_fault(&me, "player", 0, why, n)) return 0;
    for (int s = 0; s < 2; s++) {
        const Plane *arr = s == 0 ? wing : en;
        const char *who = s == 0 ? "wing" : "en";
        for (int i = 0; i < MAX_AI; i++) {
            const Plane *p = &arr[i];
            if (!p->alive) continue;
            if (plane_fault(p, who, i, why, n)) return 0;
            // The limits are inclusive where written with >, so squad may be 0 to 10 and slot 0 to
            // 15, while homeAf must stay below the number of airfields in use.
            int bad = p->homeAf < 0 || p->homeAf >= naf || p->squad < 0 || p->squad > 10
                   || p->slot < 0 || p->slot > 15 || p->aiState < 0 || p->aiState > 6
                   || p->mode < 0 || p->mode > 2 || p->parkSpot < 0 || p->parkSpot >= APRON_STANDS_MAX
                   || p->bombsLeft < 0 || p->aaBombs < 0 || p->rockets < 0 || p->ammo < 0
                   || p->ammo > p->ammoCap || p->fuel < 0 || p->fuel > p->fuelCap;
            if (bad) {
                snprintf(why, n, "%s %d: a field out of range (airfield %d squadron %d slot %d "
                         "state %d mode %d spot %d bombs %d/%d/%d rounds %d fuel %.1f)", who, i,
                         p->homeAf, p->squad, p->slot, p->aiState, p->mode, p->parkSpot,
                         p->bombsLeft, p->aaBombs, p->rockets, p->ammo, p->fuel);
                return 0;
            }
        }
    }
    // One test of the sum covers all three coordinates, since a NaN or an infinity in any of them
    // leaves the sum non-finite.
    for (int b = 0; b < MAX_BULLETS; b++)
        if (bullets[b].active && (bullets[b].owner < 0 || bullets[b].owner > OWNER_INERT
                                  || !isfinite(bullets[b].pos[0] + bullets[b].pos[1] + bullets[b].pos[2]))) {
            snprintf(why, n, "bullet %d: owner %d", b, bullets[b].owner);
            return 0;
        }
    for (int b = 0; b < MAX_BOMBS; b++)
        if (bombs[b].active && (bombs[b].side < 0 || bombs[b].side > 1 || !isfinite(bombs[b].pos[1]))) {
            snprintf(why, n, "bomb %d: side %d at height %f", b, bombs[b].side, bombs[b].pos[1]);
            return 0;
        }
    for (int r = 0; r < MAX_ROCKETS; r++)
        if (rkts[r].active && (rkts[r].side < 0 || rkts[r].side > 1)) {
            snprintf(why, n, "rocket %d: side %d", r, rkts[r].side);
            return 0;
        }
    for (int r = 0; r < MAX_AABOMBS; r++)
        if (aabs[r].active && (aabs[r].side < 0 || aabs[r].side > 1)) {
            snprintf(why, n, "air-burst bomb %d: side %d", r, aabs[r].side);
            return 0;
        }
    return 1;
}

uint64_t battle_hash(void) { return world_hash(); }

static const char *owner_name(int o) { return o == 0 ? "own" : (o == 1 ? "enemy" : "neutral"); }

// out needs room for at least one character, as it is set to "" before the index is tested. An
// airfield that changed hands once reads like "NAME: own -> enemy at 03:30".
void battle_airfield_log(int i, char *out, int n)
{
    out[0] = 0;
    if (i < 0 || i >= MAX_AF || afLogN[i] == 0) return;
    int len = snprintf(out, n, "%s: %s", afs[i].name, owner_name(afFirstOwner[i]));
    // snprintf returns the length it wanted to write, so len can pass n when the text is cut. The
    // test on len then stops the loop before n - len turns negative.
    for (int k = 0; k < afLogN[i] && len < n; k++) {
        int m = (int)afLog[i][k].minute, s = (int)((afLog[i][k].minute - m) * 60.0f);
        len += snprintf(out + len, n - len, " -> %s at %02d:%02d", owner_name(afLog[i][k].owner), m, s);
    }
}
