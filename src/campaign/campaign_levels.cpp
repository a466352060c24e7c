// campaign_levels.cpp -- the editable campaign table: its built-in defaults, the file
// "levels.cfg" it is read from at start, the list order by difficulty, the enemy's
// main aircraft type for a campaign.
#include "campaign/campaign.h"
#include "platform/platform.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

Level     lvls[NUM_CAMPAIGNS];
int       lvl_order[NUM_CAMPAIGNS] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };

void lvl_clear(void)
{
    memset(lvls, 0, sizeof lvls);
    for (int k = 0; k < NUM_CAMPAIGNS; k++) lvl_order[k] = k;
}

static_assert(sizeof(Level) == 16, "a levels.cfg record is four int32");
static_assert(NUM_CAMPAIGNS * sizeof(Level) == LEVELS_FILE_BYTES, "levels.cfg holds the ten records");

// enemy nation and stars of each campaign out of the box
static const int DEF_NATION[NUM_CAMPAIGNS]     = { 0, 3, 0, 1, 2, 0, 2, 3, 0, 1 };
static const int DEF_DIFFICULTY[NUM_CAMPAIGNS] = { 1, 1, 2, 2, 2, 3, 3, 3, 3, 3 };

void lv_defaults(void)
{
    for (int k = 0; k < NUM_CAMPAIGNS; k++) {
        lvls[k].weight = 15;
        lvls[k].enemyNation = DEF_NATION[k];
        lvls[k].difficulty = DEF_DIFFICULTY[k];
        lvls[k].spare = 4;
    }
}

void lvl_clamp(Level *l)
{
    if (l->weight <= 4) l->weight = 5;
    if (l->weight > 15) l->weight = 15;
    if (l->difficulty <= 0) l->difficulty = 1;
    if (l->difficulty > 3) l->difficulty = 3;
    if (l->spare <= 1) l->spare = 2;
    if (l->spare > 4) l->spare = 4;
    if (l->enemyNation < 0) l->enemyNation = 0;
    if (l->enemyNation > 3) l->enemyNation = 3;
}

static int32_t le32(const unsigned char *b)
{
    return (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
}

// Ten records of four little-endian int32 in campaign order; fewer bytes give the
// built-in table. Whatever the source, every value is clamped.
int lvl_read(const unsigned char *b, size_t n)
{
    int ok = n >= LEVELS_FILE_BYTES;
    if (ok) {
        for (int k = 0; k < NUM_CAMPAIGNS; k++) {
            const unsigned char *r = b + 16 * k;
            lvls[k].weight = le32(r);
            lvls[k].enemyNation = le32(r + 4);
            lvls[k].difficulty = le32(r + 8);
            lvls[k].spare = le32(r + 12);
        }
    } else {
        lv_defaults();
    }
    for (int k = 0; k < NUM_CAMPAIGNS; k++) lvl_clamp(&lvls[k]);
    lvl_sort();
    return ok;
}

// A missing or short file gives the built-in table.
int lvl_load_file(const char *path)
{
    unsigned char buf[LEVELS_FILE_BYTES];
    int got = sys_read_small_file(path, buf, (int)sizeof buf);
    return lvl_read(buf, got < 0 ? 0 : (size_t)got);
}

void lvl_load(void) { lvl_load_file("levels.cfg"); }

int lvl_key(int k) { return 100 * lvls[k].difficulty + lvls[k].weight; }

// The list's exchange sort: each position against every later one, swapping only
// when strictly greater. Equal keys keep their order unless a third entry swaps
// past them, which reverses the pair; the list has always shown them so.
void lvl_sort(void)
{
    for (int i = 0; i < NUM_CAMPAIGNS; i++) lvl_order[i] = i;
    for (int i = 0; i < NUM_CAMPAIGNS - 1; i++)
        for (int j = i + 1; j < NUM_CAMPAIGNS; j++)
            if (lvl_key(lvl_order[i]) > lvl_key(lvl_order[j])) {
                int t = lvl_order[i];
                lvl_order[i] = lvl_order[j];
                lvl_order[j] = t;
            }
}

// An Axis player meets the campaign's fixed Allied type; an Allied player meets a
// random type of the campaign's enemy nation.
int enemySpecForLevel(int k)
{
    if (k < 0 || k >= NUM_CAMPAIGNS) k = 0;
    if (playerSide == AXIS) return AXIS_ENEMY[k];
    switch (lvls[k].enemyNation) {
    case 0:  return AC_BF109 + rnd15() % 2;            // Bf-109-G, Fw-190A
    case 1:  return AC_MC202 + rnd15() % 2;            // MC-202, G-55-Centauro
    case 2:  return AC_ZERO + rnd15() % 4;             // Zero, Ki-84, Ki-43, Ki-30
    default: return AC_BF109 + rnd15() % (AC_COUNT - AC_BF109); // any Axis type
    }
}
