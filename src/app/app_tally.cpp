// app_tally.cpp -- what happened in the running battle, counted from the world records
// after every playing frame by comparing them with the frame before: take-offs,
// landings and losses of each side's AI aircraft, the player's losses, bombs released
// and bursting on an objective, rockets, air-burst bombs, kamikaze strikes and
// airfields that changed hands. The campaign-end screen shows it; the battle runner
// prints it.
#include "app/app.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include <math.h>
#include <string.h>

// the records as the previous frame left them
static struct {
    uint8_t alive[2][MAX_AI], onGround[2][MAX_AI], state[2][MAX_AI];
    int     airSince[2][MAX_AI];            // frame the record last left the ground
    uint8_t bomb[MAX_BOMBS], rocket[MAX_ROCKETS], aab[MAX_AABOMBS];
    float   bombPos[MAX_BOMBS][3];
    int     bombSide[MAX_BOMBS];
    int     owner[MAX_AF];
    int     deaths;
} prev;

static void remember(void)
{
    for (int s = 0; s < 2; s++) {
        const Plane *arr = s == 0 ? wing : en;
        for (int i = 0; i < MAX_AI; i++) {
            prev.alive[s][i] = (uint8_t)arr[i].alive;
            prev.onGround[s][i] = (uint8_t)arr[i].onGround;
            prev.state[s][i] = (uint8_t)arr[i].aiState;
        }
    }
    for (int b = 0; b < MAX_BOMBS; b++) {
        prev.bomb[b] = (uint8_t)bombs[b].active;
        memcpy(prev.bombPos[b], bombs[b].pos, sizeof prev.bombPos[b]);
        prev.bombSide[b] = bombs[b].side;
    }
    for (int r = 0; r < MAX_ROCKETS; r++) prev.rocket[r] = (uint8_t)rkts[r].active;
    for (int r = 0; r < MAX_AABOMBS; r++) prev.aab[r] = (uint8_t)aabs[r].active;
    for (int i = 0; i < MAX_AF; i++) prev.owner[i] = afs[i].owner;
    prev.deaths = deaths;
}

void tally_clear(void)
{
    memset(&g_tally, 0, sizeof g_tally);
    memset(&prev, 0, sizeof prev);
}

void tally_start(void)
{
    memset(&g_tally, 0, sizeof g_tally);
    memset(&prev, 0, sizeof prev);
    remember();
}

static float h2(const float a[3], const float b[3])
{
    float dx = a[0] - b[0], dz = a[2] - b[2];
    return sqrtf(dx * dx + dz * dz);
}

// A burst counts on an objective within 200 m of what the side's squadrons aim at:
// the opposing bunker, the apron of the opposing side's first airfield, or on Pearl
// Harbor the nearest live warship (side 0) or carrier (side 1).
static int on_objective(int side, const float at[3])
{
    Plane probe;
    memset(&probe, 0, sizeof probe);
    memcpy(probe.pos, at, sizeof probe.pos);
    probe.role = 2;
    for (int sq = 0; sq < 2; sq++) {
        float O[3];
        probe.squad = sq;
        ai_objective(&probe, side, O);
        if (h2(O, at) < 200.0f) return 1;
    }
    return 0;
}

void tally_frame(float dt)
{
    Tally *t = &g_tally;
    t->frames++;
    t->seconds += dt;
    for (int s = 0; s < 2; s++) {
        const Plane *arr = s == 0 ? wing : en;
        for (int i = 0; i < MAX_AI; i++) {
            const Plane *p = &arr[i];
            if (prev.alive[s][i] && !p->alive) t->losses[s]++;
            if (!p->alive || !prev.alive[s][i]) continue;
            // a take-off leaves from the taxiway or the runway; a landing ends at least
            // 30 s in the air (a stopped plane lifts off again at once, and one that
            // rolls off a deck is flying again: neither is a sortie)
            if (prev.onGround[s][i] && !p->onGround) {
                if (prev.state[s][i] == 1 || prev.state[s][i] == 2) t->takeoffs[s]++;
                prev.airSince[s][i] = t->frames;
            }
            if (prev.state[s][i] == 4 && p->aiState == 5 && t->frames - prev.airSince[s][i] >= 1800)
                t->landings[s]++;
        }
    }
    t->playerLosses += deaths - prev.deaths;
    for (int b = 0; b < MAX_BOMBS; b++) {
        int s = bombs[b].side & 1;
        if (!prev.bomb[b] && bombs[b].active) t->bombs[s]++;
        if (prev.bomb[b] && !bombs[b].active && on_objective(prev.bombSide[b] & 1, prev.bombPos[b]))
            t->bombsOnTarget[prev.bombSide[b] & 1]++;
    }
    for (int r = 0; r < MAX_ROCKETS; r++)
        if (!prev.rocket[r] && rkts[r].active) t->rockets[rkts[r].side & 1]++;
    for (int r = 0; r < MAX_AABOMBS; r++)
        if (!prev.aab[r] && aabs[r].active) t->aaBombs[aabs[r].side & 1]++;
    for (int i = 0; i < naf && i < MAX_AF; i++) {
        if (afs[i].owner == prev.owner[i]) continue;
        t->afChanges++;
        if (afs[i].owner == SIDE_OWN) t->afTaken[0]++;
        else if (afs[i].owner == SIDE_ENEMY) t->afTaken[1]++;
    }
    // lines said this frame still carry the full display time less one frame's decay
    for (int i = 0; i < MSG_LINES; i++) {
        if (g_log.msgT[i] < 6.0f - 0.5f * dt) continue;
        const char *m = g_log.msgs[i];
        if (!strncmp(m, "神风命中", strlen("神风命中")) || !strncmp(m, "神风撞", strlen("神风撞")))
            t->kamikazeStrikes++;
    }
    remember();
}
