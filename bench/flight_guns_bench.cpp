// Cost of one update_bullets frame in a crowded battle: campaign 1 with 155 aircraft,
// half of them in one dogfight over the centre, and 400 bullets in flight among them,
// fired by both sides. The same bullets and aircraft are put back before every frame,
// so each frame sees the same fight; only update_bullets itself is timed.
#include <benchmark/benchmark.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "render/render.h"
#include "app/app_state.h"
#include <chrono>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static Bullet keepBullets[MAX_BULLETS];
static Plane  keepEn[MAX_AI], keepWing[MAX_AI];

static float span(float lo, float hi) { return lo + (hi - lo) * (rand() % 10000) / 9999.0f; }

static void crowded_battle(void)
{
    srand(1);
    world_clear();
    ordnance_clear();
    memset(&g_app, 0, sizeof g_app);
    lvl_load();
    lvl_sort();
    start_campaign(0);
    // both sides filled up (or cut down) to 155 aircraft in all: 77 own, 78 enemy
    int want[2] = { 77, 78 };
    for (int side = 0; side < 2; side++) {
        Plane *arr = side ? en : wing;
        int n = 0;
        for (int i = 0; i < MAX_AI; i++) {
            if (arr[i].alive && n == want[side]) arr[i].alive = 0;
            n += arr[i].alive;
        }
        for (int i = 0; i < MAX_AI && n < want[side]; i++)
            if (!arr[i].alive) {
                gen_ai(&arr[i], side, i % 10, i % 6, af_index_owned(0), i % 40);
                n++;
            }
        for (int i = 0, k = 0; i < MAX_AI; i++) {
            Plane *p = &arr[i];
            if (!p->alive || (k++ & 1)) continue;   // every other one takes off into the fight
            p->pos[0] = span(-1500, 1500);
            p->pos[1] = span(400, 1600);
            p->pos[2] = span(-1500, 1500);
            p->yaw = span(-3.1f, 3.1f);
            p->aiState = 2;
            p->onGround = 0;
        }
    }
    // 400 bullets: each fired from behind an aircraft of the fight at one of the other side
    for (int b = 0; b < MAX_BULLETS; b++) {
        int side = b & 1;
        Plane *from = side ? en : wing, *at = side ? wing : en;
        int i = rand() % MAX_AI, j = rand() % MAX_AI;
        while (!(from[i].alive && from[i].aiState > 1)) i = (i + 1) % MAX_AI;
        while (!(at[j].alive && at[j].aiState > 1)) j = (j + 1) % MAX_AI;
        float d[3], l = 0;
        for (int c = 0; c < 3; c++) { d[c] = at[j].pos[c] - from[i].pos[c]; l += d[c] * d[c]; }
        l = sqrtf(l) + 1e-3f;
        float t = span(0.0f, 0.9f);         // somewhere along its way
        float pos[3], vel[3];
        for (int c = 0; c < 3; c++) {
            vel[c] = 820.0f * d[c] / l + span(-8, 8);
            pos[c] = from[i].pos[c] + vel[c] * t * 0.4f;
        }
        spawn_bullet(pos, vel, side ? OWNER_OWN + 1 + i : OWNER_OWN, 18);
        bullets[b].life = BULLET_LIFE - t * 0.4f;
    }
    memcpy(keepBullets, bullets, sizeof bullets);
    memcpy(keepEn, en, sizeof en);
    memcpy(keepWing, wing, sizeof wing);
}

static void BM_BulletsFrame400Among155(benchmark::State &state)
{
    crowded_battle();
    int aircraft = 0;
    for (int i = 0; i < MAX_AI; i++) aircraft += en[i].alive + wing[i].alive;
    for (auto _ : state) {
        memcpy(bullets, keepBullets, sizeof bullets);
        memcpy(en, keepEn, sizeof en);
        memcpy(wing, keepWing, sizeof wing);
        effects_clear();
        auto t0 = std::chrono::steady_clock::now();
        update_bullets(1.0f / 60.0f);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    char label[64];
    snprintf(label, sizeof label, "%d aircraft, %d bullets", aircraft, MAX_BULLETS);
    state.SetLabel(label);
}
BENCHMARK(BM_BulletsFrame400Among155)->UseManualTime()->Unit(benchmark::kMicrosecond);
