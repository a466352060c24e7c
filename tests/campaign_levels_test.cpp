// The campaign table: "levels.cfg", clamping, the list order, the enemy's type and
// the fallback model sets; and the static campaign tables that set-up reads.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <set>
#include <string>
#include "campaign/campaign.h"
#include "render/render.h"
#include "flight/flight.h"
#include "flight/flight_specs.h"

static const int DEF_NATION[NUM_CAMPAIGNS] = { 0, 3, 0, 1, 2, 0, 2, 3, 0, 1 };
// Stars never fall from one campaign to the next and the default weight is 15 throughout, so the
// keys run 115, 115, 215, 215, 215, 315 and so on. That is why the default display order equals
// the index order.
static const int DEF_STARS[NUM_CAMPAIGNS]  = { 1, 1, 2, 2, 2, 3, 3, 3, 3, 3 };

static void put_le32(unsigned char *b, int32_t v)
{
    // Shifting the unsigned copy keeps negative values well defined: -3 becomes 0xFFFFFFFD and is
    // stored as FD FF FF FF.
    uint32_t u = (uint32_t)v;
    b[0] = u; b[1] = u >> 8; b[2] = u >> 16; b[3] = u >> 24;
}

// a levels file: the default table with record 0 replaced, written to `len` bytes
static void write_levels(const char *path, const int32_t rec0[4], int len)
{
    // `len` must not exceed these 256 bytes. The ten records take 160 of them.
    unsigned char buf[256];
    // Bytes past the table stay 0x55, so a 200-byte file carries 40 non-zero extra bytes that
    // would show if they were taken for data.
    memset(buf, 0x55, sizeof buf);
    for (int k = 0; k < NUM_CAMPAIGNS; k++) {
        // Field order in the file is weight, enemy nation, stars, spare. A record is 16 bytes, so
        // the stars of campaign 9 start at 16 * 9 + 4 * 2 = 152.
        int32_t r[4] = { 15, DEF_NATION[k], DEF_STARS[k], 4 };
        if (k == 0) memcpy(r, rec0, sizeof r);
        for (int f = 0; f < 4; f++) put_le32(buf + 16 * k + 4 * f, r[f]);
    }
    FILE *f = fopen(path, "wb");
    // A fatal assertion returns only from this helper, not from the test that called it; the test
    // goes on and fails at its own check of the load.
    ASSERT_TRUE(f);
    fwrite(buf, 1, len, f);
    fclose(f);
}

static void expect_default_table(void)
{
    for (int k = 0; k < NUM_CAMPAIGNS; k++) {
        EXPECT_EQ(lvls[k].weight, 15) << k;
        EXPECT_EQ(lvls[k].enemyNation, DEF_NATION[k]) << k;
        EXPECT_EQ(lvls[k].difficulty, DEF_STARS[k]) << k;
        EXPECT_EQ(lvls[k].spare, 4) << k;
        EXPECT_EQ(lvl_order[k], k);
    }
}

TEST(Campaign, MissingEmptyOrShortLevelsFileGivesTheDefaultTable)
{
    const int32_t odd[4] = { 9, 2, 3, 3 };      // would show if the file were read
    // A length of -1 means no file is created. 159 is one byte short of the table, so a nearly
    // complete file must be refused as a whole too.
    struct { const char *what; int len; } cases[] = {
        { "missing", -1 }, { "empty", 0 }, { "one record", 16 }, { "159 bytes", 159 },
    };
    for (auto &c : cases) {
        const char *path = "MissingEmptyOrShortLevelsFileGivesTheDefaultTable.cfg";
        // Clears what an aborted run may have left, or the "missing" case would find a file.
        remove(path);
        if (c.len >= 0) write_levels(path, odd, c.len);
        // Every field becomes 0x7f7f7f7f, so the defaults seen afterwards must come from this load
        // and not from an earlier case.
        memset(lvls, 0x7f, sizeof lvls);
        EXPECT_EQ(lvl_load_file(path), 0) << c.what;
        SCOPED_TRACE(c.what);
        expect_default_table();
        remove(path);
    }
}

TEST(Campaign, FullLevelsFileIsReadLittleEndianAndExtraBytesIgnored)
{
    const char *path = "FullLevelsFileIsReadLittleEndianAndExtraBytesIgnored.cfg";
    const int32_t rec0[4] = { 9, 2, 2, 3 };
    for (int len : { 160, 200 }) {
        write_levels(path, rec0, len);
        EXPECT_EQ(lvl_load_file(path), 1) << len;
        EXPECT_EQ(lvls[0].weight, 9);           // a big-endian read would give 0x09000000 -> 15
        EXPECT_EQ(lvls[0].enemyNation, 2);
        EXPECT_EQ(lvls[0].difficulty, 2);
        EXPECT_EQ(lvls[0].spare, 3);
        // Record 9 is the last one, which shows that reading reaches the end of the table and not
        // just the replaced record 0.
        EXPECT_EQ(lvls[9].difficulty, 3);
        EXPECT_EQ(lvls[9].enemyNation, 1);
    }
    remove(path);
}

TEST(Campaign, LevelsFileValuesAreClampedIntoTheirRanges)
{
    // The ranges these rows pin down are weight 5..15, nation 0..3, stars 1..3 and spare 2..4.
    // Each field is clamped on its own: { 16, 7, 0, 1 } goes to the upper end twice, then to the
    // lower end twice.
    struct { int32_t in[4]; int32_t out[4]; } cases[] = {
        // weight nation stars spare        ->  clamped
        { {  4,  0,  1,  4 }, {  5, 0, 1, 4 } },
        { {  0,  0,  9,  4 }, {  5, 0, 3, 4 } },   // three stars, key 305
        { { 16,  7,  0,  1 }, { 15, 3, 1, 2 } },
        { { -3, -1, -5,  5 }, {  5, 0, 1, 4 } },
        { {  5,  3,  3,  2 }, {  5, 3, 3, 2 } },   // edges stay
        { { 15,  0,  1,  4 }, { 15, 0, 1, 4 } },
        { { INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN }, { 5, 3, 3, 2 } },
    };
    const char *path = "LevelsFileValuesAreClampedIntoTheirRanges.cfg";
    for (auto &c : cases) {
        write_levels(path, c.in, 160);
        ASSERT_EQ(lvl_load_file(path), 1);
        EXPECT_EQ(lvls[0].weight, c.out[0]) << c.in[0];
        EXPECT_EQ(lvls[0].enemyNation, c.out[1]) << c.in[1];
        EXPECT_EQ(lvls[0].difficulty, c.out[2]) << c.in[2];
        EXPECT_EQ(lvls[0].spare, c.out[3]) << c.in[3];
    }
    remove(path);
}

TEST(Campaign, DifficultyNineWeightZeroSortsWithKey305)
{
    const char *path = "DifficultyNineWeightZeroSortsWithKey305.cfg";
    const int32_t rec0[4] = { 0, 0, 9, 4 };
    write_levels(path, rec0, 160);
    ASSERT_EQ(lvl_load_file(path), 1);
    EXPECT_EQ(lvls[0].difficulty, 3);
    // The key is built from the clamped values, 100 * 3 + 5 = 305; the stored 9 and 0 would give
    // 900.
    EXPECT_EQ(lvl_key(0), 305);
    // below every three-star campaign at 315, after the two-star ones
    EXPECT_EQ(lvl_order[4], 0);
    // Campaign 1 is the only one left with key 115, so it leads; campaigns 2, 3 and 4 follow at
    // 215, then campaign 0.
    EXPECT_EQ(lvl_order[0], 1);
    remove(path);
}

// keys as 100 difficulty + weight for campaigns 0..9, and the display order they give
TEST(Campaign, ExchangeSortOrdersByKeyAndMayReverseEqualKeys)
{
    struct { int stars[10], weight[10]; int order[10]; } cases[] = {
        // 215, 215, 115, rest 315: the swap with campaign 2 reverses 0 and 1
        { {2, 2, 1, 3, 3, 3, 3, 3, 3, 3}, {15, 15, 15, 15, 15, 15, 15, 15, 15, 15},
          {2, 1, 0, 3, 4, 5, 6, 7, 8, 9} },
        // all equal: nothing moves
        { {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {15, 15, 15, 15, 15, 15, 15, 15, 15, 15},
          {0, 1, 2, 3, 4, 5, 6, 7, 8, 9} },
        // weights alone: 15 .. 6 descending becomes ascending
        { {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {15, 14, 13, 12, 11, 10, 9, 8, 7, 6},
          {9, 8, 7, 6, 5, 4, 3, 2, 1, 0} },
        // stars beat weight: 305 comes after 215
        { {3, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {5, 15, 15, 15, 15, 15, 15, 15, 15, 15},
          {1, 2, 3, 4, 5, 6, 7, 8, 9, 0} },
    };
    // Stars and weights go straight into `lvls`, so only the sort is under test, without file
    // reading or clamping.
    for (auto &c : cases) {
        for (int k = 0; k < NUM_CAMPAIGNS; k++) {
            lvls[k].difficulty = c.stars[k];
            lvls[k].weight = c.weight[k];
        }
        for (int k = 0; k < NUM_CAMPAIGNS; k++) lvl_order[k] = 9 - k;   // the sort starts afresh
        // In the all-equal case no swap takes place, so a sort that kept the reversed list would
        // leave campaign 9 in front.
        lvl_sort();
        for (int k = 0; k < NUM_CAMPAIGNS; k++) EXPECT_EQ(lvl_order[k], c.order[k]) << "position " << k;
    }
}

TEST(Campaign, DefaultTableListsTheCampaignsInIndexOrder)
{
    lv_defaults();
    lvl_sort();
    expect_default_table();
}

// the set of types rand() gives over many draws
static std::set<int> enemy_types(int k)
{
    std::set<int> seen;
    // Comparing the whole set checks both ways: no foreign type turns up and no expected one is
    // missing. The many draws make a chance miss negligible as long as no type is very rare.
    for (int i = 0; i < 3000; i++) seen.insert(enemySpecForLevel(k));
    return seen;
}

TEST(Campaign, AlliedPlayerMeetsTheCampaignsEnemyNation)
{
    playerSide = 0;
    lv_defaults();
    struct { int nation; std::set<int> types; } cases[] = {
        { 0, {11, 12} },
        { 1, {13, 14} },
        { 2, {15, 16, 17, 18} },
        { 3, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21} },
    };
    for (auto &c : cases) {
        // Nation 3 stands for the full range 11..21; types 19, 20 and 21 appear under no other
        // nation.
        lvls[4].enemyNation = c.nation;
        EXPECT_EQ(enemy_types(4), c.types) << "nation " << c.nation;
    }
}

TEST(Campaign, EnemyNationSevenInTheFileMeansAnyAxisType)
{
    const char *path = "EnemyNationSevenInTheFileMeansAnyAxisType.cfg";
    const int32_t rec0[4] = { 15, 7, 1, 4 };
    write_levels(path, rec0, 160);
    ASSERT_EQ(lvl_load_file(path), 1);
    EXPECT_EQ(lvls[0].enemyNation, 3);
    playerSide = 0;
    std::set<int> any = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    EXPECT_EQ(enemy_types(0), any);
    remove(path);
}

TEST(Campaign, AxisPlayerMeetsTheCampaignsFixedAlliedType)
{
    const int want[NUM_CAMPAIGNS] = { 0, 6, 3, 0, 7, 5, 7, 5, 5, 0 };
    playerSide = 1;
    lv_defaults();
    for (int k = 0; k < NUM_CAMPAIGNS; k++) EXPECT_EQ(enemySpecForLevel(k), want[k]) << k;
    // `playerSide` is a global that outlives the test, so it is put back to the Allied value.
    playerSide = 0;
}

TEST(Campaign, EnemyTypeForAnIndexOutsideTheTableStaysInTheTable)
{
    lv_defaults();
    for (int side = 0; side < 2; side++) {
        playerSide = side;
        // -1 and 10 lie just outside the valid 0..9. Only the range of the result is fixed here,
        // not which type comes back.
        for (int k : { -1, 10, 1000 }) {
            int t = enemySpecForLevel(k);
            EXPECT_GE(t, 0);
            EXPECT_LT(t, NUM_SPECS);
        }
    }
    playerSide = 0;
}

TEST(Campaign, NoModelsLoadedLeavesBothFallbackSetsEmpty)
{
    // Both types start out of range, so `pick_sets` must also repair them, to 0 for the player and
    // 11 for the enemy, even with no models to choose from.
    playerSpec = 40;
    g_enemySpec = -3;
    pick_sets();
    EXPECT_EQ(setPlayer, nullptr);
    EXPECT_EQ(setEnemy, nullptr);
    EXPECT_EQ(playerSpec, 0);
    EXPECT_EQ(g_enemySpec, 11);
}

static const char *LOADED[] = { "Yak-3", "Bf-109-G", "Yak-3", "Il-2" };
// Has no bounds check: the index must stay within the four names, so no case passes a count above
// 4.
static const char *loaded_folder(int i) { return LOADED[i]; }

TEST(Campaign, FallbackSetIsTheFirstMatchingFolderElseTheGivenOne)
{
    // `n` limits the search: "Il-2" sits at index 3, so with three sets loaded it is not found and
    // fallback 2 is returned. With none loaded the answer is -1, whatever the fallback.
    struct { const char *want; int n, fallback, expect; } cases[] = {
        { "Yak-3",        4,  0,  0 },   // the first of two
        { "Il-2",         4,  0,  3 },
        { "A6M2-Zero",    4,  0,  0 },   // player's side: the first set
        { "A6M2-Zero",    4,  3,  3 },   // enemy side: the last set
        { "Il-2",         3,  2,  2 },   // only the sets loaded count
        { "Yak-3",        0,  0, -1 },   // nothing loaded
    };
    for (auto &c : cases)
        EXPECT_EQ(modelset_pick(loaded_folder, c.n, c.want, c.fallback), c.expect) << c.want << " of " << c.n;
}

TEST(Campaign, AirfieldLayoutsFitTheirRecordsAndFaceTheRightWay)
{
    for (int k = 0; k < NUM_CAMPAIGNS; k++) {
        std::set<std::string> names;
        for (int i = 0; i < AFL_PER_CAMPAIGN; i++) {
            const AfLayout &a = AFL[k][i];
            // `strlen` counts bytes, not characters. A Chinese character takes three in UTF-8, so
            // 19 bytes hold six of them.
            EXPECT_LE(strlen(a.name), 19u) << a.name;      // never cut on the map
            names.insert(a.name);
            // On this map the airfields all lie south, whoever owns them. Elsewhere owner 0 must
            // be north and owner 1 south, while other owner values are left unchecked.
            if (k == PEARL_CAMPAIGN) {
                EXPECT_LT(a.z, 0) << a.name;
            } else if (a.owner == 0) {
                EXPECT_GT(a.z, 0) << a.name;
            } else if (a.owner == 1) {
                EXPECT_LT(a.z, 0) << a.name;
            }
        }
        // A repeated name would shrink the set below the number of airfields.
        EXPECT_EQ(names.size(), (size_t)AFL_PER_CAMPAIGN) << campaignNames[k];
        EXPECT_GT(HQ_OWN[k][1], 0);
        EXPECT_LT(HQ_ENEMY[k][1], 0);
        EXPECT_GE(levelBiome[k], 0);
        EXPECT_LT(levelBiome[k], 8);
    }
    // Spot checks of single entries catch rows that were shifted or swapped yet still satisfy the
    // general rules above.
    EXPECT_STREQ(AFL[0][0].name, "比金山");
    EXPECT_EQ(AFL[9][7].x, 2000);
    EXPECT_EQ(AFL[9][7].z, -9000);
    EXPECT_STREQ(AFL[5][0].name, "B3 前进");
    EXPECT_EQ(levelBiome[9], 6);
}
