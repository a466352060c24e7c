// campaign_world.cpp -- the shared world records and the aircraft record reset.
// Everything here is zero at program start and lives for the whole run.
#include "campaign/campaign.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include <stdio.h>
#include <string.h>

Plane    me;
Plane    wing[MAX_AI];
Plane    en[MAX_AI];
Plane    rp;
float    meVel[3];
int      meGear;
int      meOnGround;
Airfield afs[MAX_AF];
int      naf;
int      hqAf[2];
float    afAmmo[MAX_AF];
float    afFuel[MAX_AF];
Hq       hqs[2];
Raid     raids[NUM_RAIDS];
int      reserve[2];
int      strength[2];
int      score, kills, deaths, killsInLevel;
int      myKills;
char     deathCause[64];
int      campaignWon;
int      currentLevel = 1;
int      playerSide;
int      playerSpec;
int      g_enemySpec;

// Gives a record its equipment and condition for its type. Position, angles, speed,
// throttle, liveness, gear and the animation timers stay as the caller set them.
void plane_parts_init(Plane *p)
{
    int   s = p->spec;
    const PlaneSpec &row = SPECS[(s >= 0 && s < NUM_SPECS) ? s : 0];
    float a = row.armor, g = row.firepower;

    static const float base[NUM_PARTS] = { 70, 40, 35, 35, 30, 15, 25, 45 };
    static const float perA[NUM_PARTS] = { 80, 40, 35, 35, 30, 10, 10, 35 };
    for (int i = 0; i < NUM_PARTS; i++) {
        p->partHpMax[i] = p->partHp[i] = base[i] + perA[i] * a;
        p->partDead[i] = 0;
        p->partState[i] = 0;
    }
    p->hp = p->hpMax = 70.0f + 80.0f * a;
    p->reloadT = 0;
    p->fireLevel = 0;
    p->tankFire = 0;

    p->ammoCap = p->ammo = (int)(150.0f * g) + 150;
    p->reserveCap = p->ammoReserve = 4 * p->ammoCap;

    p->bombsLeft = (row.aircraftClass == CLS_LIGHT_BOMBER || row.aircraftClass == CLS_ATTACK) ? 4 : 2;
    p->aaBombs = (s == AC_KI30 || s == AC_JU87) ? 4 : 0;
    p->rockets = (s == AC_IL2) ? 8 : 0;
    p->elevator = p->aileron = p->rudder = 0;

    p->fuelCap = p->fuel = spec_fuel_capacity(s);

    p->bombKind = p->onGround = p->squad = p->slot = p->aiState = p->role = 0;
    p->parkSpot = p->homeAf = p->mode = p->diving = 0;
    p->launchT = 0;
    p->aiTimerB = 0;
    p->vel[0] = p->vel[1] = p->vel[2] = 0;
}

int plane_is_player(const Plane *p) { return p == &me; }

int plane_side(const Plane *p)
{
    if (p >= en && p < en + MAX_AI) return 1;
    return 0;
}

void world_clear(void)
{
    memset(&me, 0, sizeof me);
    memset(wing, 0, sizeof wing);
    memset(en, 0, sizeof en);
    memset(&rp, 0, sizeof rp);
    memset(meVel, 0, sizeof meVel);
    meGear = meOnGround = 0;
    memset(afs, 0, sizeof afs);
    naf = 0;
    hqAf[0] = hqAf[1] = 0;
    memset(afAmmo, 0, sizeof afAmmo);
    memset(afFuel, 0, sizeof afFuel);
    memset(hqs, 0, sizeof hqs);
    memset(raids, 0, sizeof raids);
    reserve[0] = reserve[1] = strength[0] = strength[1] = 0;
    score = kills = deaths = killsInLevel = campaignWon = myKills = 0;
    deathCause[0] = 0;
    currentLevel = 1;
    playerSide = playerSpec = g_enemySpec = biome = pearlLevel = 0;
}

// The career tallies only grow, and a long career (or a saved file near the top)
// stops at COUNT_MAX instead of wrapping.
int count_add(int v, int d)
{
    long long n = (long long)v + d;
    return n < 0 ? 0 : n > COUNT_MAX ? COUNT_MAX : (int)n;
}

// An aircraft of the player's enemies down, by whatever brought it down: the score and
// the kills held at COUNT_MAX, the campaign's kills, and the player's own when mine.
void count_kill(int points, int mine)
{
    score = count_add(score, points);
    kills = count_add(kills, 1);
    killsInLevel++;
    myKills += mine;
}

void af_set_name(Airfield *a, const char *name)
{
    char tmp[64];                           // room to see the character at byte 19
    snprintf(tmp, sizeof tmp, "%s", name);
    utf8_cut(tmp, 19);
    memcpy(a->name, tmp, strlen(tmp) + 1);
}
