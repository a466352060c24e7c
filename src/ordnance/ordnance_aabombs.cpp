// ordnance_aabombs.cpp -- the Type-3 air-burst bomb pool: the retarded fall with its
// smoke trail, the time fuse, and the fragment cloud that sweeps every opposing
// aircraft within 110 m and a bunker within 150 m.
#include "ordnance/ordnance.h"
#include "flight/flight.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include <math.h>

AaBomb aabs[MAX_AABOMBS];

#define AAB_DRAG      0.25f     // share of the speed lost per second (the retarding fins)
#define AAB_GRAVITY   5.886f    // m/s^2, 0.6 g
#define AAB_CLOUD_R   110.0f    // m, aircraft inside the fragment cloud
#define AAB_HQ_R      150.0f    // m, a bunker under the burst
#define AAB_DAMAGE    70.0f     // on the fuselage or the engine

// The burst's look: the explosion, a white shock ring spreading at 26 m/s and a
// shell of fragments.
static void burst_cloud(const float at[3])
{
    static const float still[3] = { 0, 0, 0 };
    boom(at, 1.6f);
    add_part(at, still, 1.1f, 20.0f, 1.0f, 1.0f, 1.0f, PK_RING);
    for (int k = 0; k < 34; k++) {
        float life = frand() * 0.4f + 0.6f;
        float speed = frand() * 50.0f + 55.0f;
        float d[3], o[3];
        rnd_dir(d);
        rnd_dir(o);
        float v[3] = { d[0] * speed, d[1] * speed, d[2] * speed };
        float p[3] = { at[0] + 7 * o[0], at[1] + 7 * o[1], at[2] + 7 * o[2] };
        add_part(p, v, life, 1.6f, 1.0f, 0.85f, 0.4f, PK_SPARK);
    }
}

// Fragments on one aircraft; 1 when its fuselage is gone and no tank fire is left to
// finish it.
static int cloud_hits_plane(Plane *p, const float at[3])
{
    damage_plane(p, rnd15() % 2, AAB_DAMAGE, at);
    return p->partDead[PART_FUSELAGE] && !p->tankFire;
}

static void burst_side0(const float at[3], int mine)
{
    say("三式弹空爆! 半径110m");
    if (dist3(hqs[1].pos, at) < AAB_HQ_R) {
        hqs[1].hp -= 120.0f;
        say("三式弹破片洗地敌方总部! 剩余 %.0f", hqs[1].hp);
        check_win();
    }
    for (int i = 0; i < MAX_AI; i++) {
        Plane *p = &en[i];
        if (!p->alive || dist3(p->pos, at) >= AAB_CLOUD_R) continue;
        int down = cloud_hits_plane(p, at);
        sparks(p->pos, 10);
        if (!down) continue;
        boom(p->pos, 1.6f);
        p->alive = 0;
        count_kill(100, mine);
        say("爆云击落 %s!", SPECS[p->spec].name);
    }
}

static void burst_side1(const float at[3])
{
    say("三式弹空爆(敌投)! 半径110m");
    if (dist3(hqs[0].pos, at) < AAB_HQ_R) {
        hqs[0].hp -= 120.0f;
        say("敌方三式弹波及我总部! 剩余 %.0f", hqs[0].hp);
        check_win();
    }
    if (me.alive && dist3(me.pos, at) < AAB_CLOUD_R) {
        int down = cloud_hits_plane(&me, at);
        dmgFlash = 1.0f;
        camShake += 0.6f;
        if (down && me.alive) player_shot_down(me.pos);
    }
    for (int i = 0; i < MAX_AI; i++) {
        Plane *p = &wing[i];
        if (!p->alive || dist3(p->pos, at) >= AAB_CLOUD_R) continue;
        if (!cloud_hits_plane(p, at)) continue;
        boom(p->pos, 1.6f);
        p->alive = 0;
    }
}

void update_aabombs(float dt)
{
    for (int k = 0; k < MAX_AABOMBS; k++) {
        AaBomb *b = &aabs[k];
        if (!b->active) continue;
        float f = 1.0f - AAB_DRAG * dt;
        b->vel[1] = (b->vel[1] - AAB_GRAVITY * dt) * f;
        b->vel[0] *= f;
        b->vel[2] *= f;
        for (int c = 0; c < 3; c++) b->pos[c] += b->vel[c] * dt;
        b->fuse -= dt;
        if (rnd15() % 100 < 60) {              // a smoke puff on three frames in five
            float sv[3] = { -0.15f * b->vel[0], -0.15f * b->vel[1], -0.15f * b->vel[2] };
            add_part(b->pos, sv, 0.5f, 1.1f, 0.55f, 0.55f, 0.6f, PK_SMOKE);
        }
        if (b->fuse > 0 && b->pos[1] > terrain_h(b->pos[0], b->pos[2]) + 1.5f && b->pos[1] > 0.8f)
            continue;
        b->active = 0;
        burst_cloud(b->pos);
        if (b->side == SIDE_OWN) burst_side0(b->pos, b->mine);
        else burst_side1(b->pos);
    }
}
