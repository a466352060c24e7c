// flight_orders.cpp -- the player's orders to the flight it leads (the player side's
// squadron 0): F calls the wingmen off whatever they chase and back into formation on
// the player; R sends them at the nearest enemy objective within 2.5 km, an enemy
// airfield's apron or the enemy bunker (on the harbour raid a battleship), which they
// dive on as bombers do, bombing with what their racks hold and strafing with the rest.
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>

WingOrder wingOrder;

// 1 for a live aircraft of the player's own flight.
static int own_flight(const Plane *p) { return p->alive && p->squad == 0 && p->slot > 0; }

static int flight_size(int airborneOnly)
{
    int n = 0;
    for (int i = 0; i < MAX_AI; i++)
        if (own_flight(&wing[i]) && (!airborneOnly || wing[i].aiState >= AI_MISSION)) n++;
    return n;
}

void wing_orders_clear(void)
{
    wingOrder.kind = WING_FREE;
    wingOrder.t = 0;
}

int wing_order_recall(void)
{
    if (flight_size(0) == 0) {
        say("%s", "没有僚机可召回");
        return 0;
    }
    wingOrder.kind = WING_RECALL;
    wingOrder.t = WING_RECALL_S;
    for (int i = 0; i < MAX_AI; i++)
        if (own_flight(&wing[i]) && wing[i].mode == MODE_ENGAGING) wing[i].mode = MODE_NORMAL;
    say("%s", "僚机归队: 停止追击, 向长机靠拢!");
    return 1;
}

// The nearest enemy objective to p within WING_ORDER_REACH_M horizontally: written to
// O with its name; 0 when there is none.
static int nearest_objective(const float p[3], float O[3], const char **name)
{
    float best = WING_ORDER_REACH_M;
    int found = 0;
    auto consider = [&](float x, float y, float z, const char *n) {
        float dx = x - p[0], dz = z - p[2], d = sqrtf(dx * dx + dz * dz);
        if (!(d < best)) return;
        best = d;
        O[0] = x; O[1] = y; O[2] = z;
        *name = n;
        found = 1;
    };
    for (int i = 0; i < naf && i < MAX_AF; i++) {
        if (afs[i].owner != SIDE_ENEMY) continue;
        float x = afs[i].x + 520.0f, z = afs[i].z;     // the apron, as the bombers aim
        consider(x, terrain_h(x, z), z, afs[i].name);
    }
    if (hqs[1].hp > 0) consider(hqs[1].pos[0], hqs[1].pos[1], hqs[1].pos[2], "敌方总部地堡");
    if (pearlLevel)
        for (int i = 0; i < NUM_SHIPS; i++)
            if (ships[i].alive) consider(ships[i].pos[0], 25.0f, ships[i].pos[2], "美军战列舰");
    return found;
}

int wing_order_attack(void)
{
    if (flight_size(1) == 0) {
        say("%s", "没有空中的僚机可指派");
        return 0;
    }
    const char *name = "";
    if (!nearest_objective(me.pos, wingOrder.at, &name)) {
        say("%s", "2.5km 内没有敌方目标, 无法指派轰炸");
        return 0;
    }
    wingOrder.kind = WING_ATTACK;
    wingOrder.t = WING_ATTACK_S;
    say("僚机出击: 俯冲轰炸 %s!", name);
    return 1;
}

void wing_orders_tick(float dt)
{
    if (wingOrder.kind == WING_FREE) return;
    wingOrder.t -= dt;
    int busy = 0;                           // an attack is over once no one is left on it
    if (wingOrder.kind == WING_ATTACK)
        for (int i = 0; i < MAX_AI; i++)
            if (own_flight(&wing[i]) && wing[i].aiState >= AI_MISSION && wing[i].ammo + wing[i].bombsLeft > 0) busy = 1;
    if (wingOrder.t <= 0 || (wingOrder.kind == WING_ATTACK && !busy)) {
        if (wingOrder.kind == WING_ATTACK) say("%s", "僚机攻击结束, 归队");
        wing_orders_clear();
    }
}
