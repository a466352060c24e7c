// campaign_tables.cpp -- the ten fixed campaigns: names, landscape, headquarters
// bunkers, the eight starting airfields of each and the enemy an Axis player meets.
// The player's side starts in the north (positive z) except at Pearl Harbor.
#include "campaign/campaign.h"

const char *campaignNames[NUM_CAMPAIGNS] = {
    "不列颠之战", "北非战役", "东线激战", "马耳他防御", "瓜岛争夺",
    "诺曼底登陆", "菲律宾海", "柏林战役", "柏林决战", "珍珠港偷袭",
};
static_assert(sizeof(campaignNames) / sizeof(campaignNames[0]) == NUM_CAMPAIGNS, "one name per campaign");

// terrain style per campaign, row of BIOMES
const int levelBiome[NUM_CAMPAIGNS] = { 0, 1, 2, 3, 4, 5, 6, 7, 7, 6 };
static_assert(sizeof(levelBiome) / sizeof(levelBiome[0]) == NUM_CAMPAIGNS, "one biome per campaign");

// bunkers (x, z), m; battle set-up moves both on Pearl Harbor
const float HQ_OWN[NUM_CAMPAIGNS][2] = {
    {1000, 8000}, {1000, 7500}, {1000, 7000}, {1500, 6500}, {1500, 6800},
    {1000, 6500}, {1000, 6800}, {   0, 7000}, {   0, 7000}, {2000, 15000},
};
const float HQ_ENEMY[NUM_CAMPAIGNS][2] = {
    {   0, -8500}, {-1000, -8500}, {-500, -8000}, {   0, -8500}, {   0, -8500},
    {   0, -8500}, {    0, -8500}, {2000, -8200}, {2000, -8200}, {   0, -8500},
};
static_assert(sizeof(HQ_OWN) / sizeof(HQ_OWN[0]) == NUM_CAMPAIGNS, "one own bunker per campaign");
static_assert(sizeof(HQ_ENEMY) / sizeof(HQ_ENEMY[0]) == NUM_CAMPAIGNS, "one enemy bunker per campaign");

// enemy main type when the player flies for the Axis: Spitfire, P-40, Yak-3, P-38, P-51
const int AXIS_ENEMY[NUM_CAMPAIGNS] = { 0, 6, 3, 0, 7, 5, 7, 5, 5, 0 };
static_assert(sizeof(AXIS_ENEMY) / sizeof(AXIS_ENEMY[0]) == NUM_CAMPAIGNS, "one Axis enemy per campaign");

const AfLayout AFL[NUM_CAMPAIGNS][AFL_PER_CAMPAIGN] = {
    //  name            x       z       owner
    {   {"比金山",       1500,   6500,  0},   // 0 Battle of Britain
        {"唐米尔",       6000,   7500,  0},
        {"诺霍特",          0,   9000,  0},
        {"圣奥梅尔",     2000,  -8000,  1},
        {"勒图凯",      -4000,  -9000,  1},
        {"加来马克",     5000,  -7000,  1},
        {"林普尼",       7000,   3000,  2},
        {"德特林",      -7000,   3000,  2} },
    {   {"西迪哈尼什",   4000,   7000,  0},   // 1 North Africa
        {"阿德姆",      -3000,   8500,  0},
        {"比尔希尔",        0,   6000,  0},
        {"甘布特",       2500,  -7500,  1},
        {"托布鲁克西",  -4000,  -8000,  1},
        {"德尔纳",       5000,  -6500,  1},
        {"马尔图巴",        0,   2000,  2},
        {"梅基利",      -6000,   1000,  2} },
    {   {"库宾卡",       3000,   7500,  0},   // 2 Eastern front
        {"伏努科沃",    -3000,   8500,  0},
        {"杰多夫",          0,   6000,  0},
        {"旧奥斯科尔",   2500,  -7500,  1},
        {"别尔哥罗德",  -3500,  -8000,  1},
        {"托马罗夫卡",   5000,  -6500,  1},
        {"波内里",          0,   1500,  2},
        {"法捷日",      -6000,   2000,  2} },
    {   {"塔卡利",       2000,   6000,  0},   // 3 Malta
        {"卢卡",        -2000,   7000,  0},
        {"哈尔法",       4000,   7500,  0},
        {"卡塔尼亚",     2500,  -8000,  1},
        {"杰拉",        -3500,  -8500,  1},
        {"科米索",       5000,  -7000,  1},
        {"戈佐",        -5000,   3000,  2},
        {"科米诺",       5000,   2500,  2} },
    {   {"亨德森",       2000,   6500,  0},   // 4 Guadalcanal
        {"库库姆",      -2500,   7000,  0},
        {"伦加",         4500,   7500,  0},
        {"布因",         2500,  -8000,  1},
        {"卡希利",      -3000,  -8500,  1},
        {"蒙达",         6000,  -7000,  1},
        {"拉塞尔",          0,   2000,  2},
        {"塞吉",        -6000,   1500,  2} },
    {   {"B3 前进",      3000,   7000,  0},   // 5 Normandy
        {"B4 前进",     -3000,   7500,  0},
        {"B2 前进",         0,   6000,  0},
        {"维拉库布莱",   2500,  -8000,  1},
        {"奥利",        -3500,  -8000,  1},
        {"布雷蒂尼",     5000,  -7000,  1},
        {"埃夫勒",          0,   1000,  2},
        {"圣安德烈",    -6000,   1500,  2} },
    {   {"塔克洛班",     3000,   7000,  0},   // 6 Philippine Sea
        {"杜拉格",      -3000,   7500,  0},
        {"布劳恩",          0,   6000,  0},
        {"克拉克",       2500,  -8000,  1},
        {"苏比克",      -3500,  -8000,  1},
        {"拉瓦格",       5500,  -7000,  1},
        {"奥尔莫克",        0,   1500,  2},
        {"贝贝",        -6000,   2000,  2} },
    {   {"安特卫普",     3000,   7500,  0},   // 7 Battle of Berlin
        {"布鲁塞尔",    -3000,   8000,  0},
        {"列日",            0,   6500,  0},
        {"加托",         2500,  -8000,  1},
        {"奥拉宁堡",    -3500,  -8000,  1},
        {"于特博格",     5500,  -7000,  1},
        {"马格德堡",        0,   1000,  2},
        {"哈雷",        -6000,   1500,  2} },
    {   {"马格德堡前进", 2000,   7000,  0},   // 8 Fall of Berlin
        {"哈雷前进",    -3000,   7500,  0},
        {"不伦瑞克",        0,   6000,  0},
        {"柏林加托",     2500,  -8000,  1},
        {"奥拉宁堡",    -3500,  -8000,  1},
        {"于特博格",     5500,  -7000,  1},
        {"波茨坦",          0,   1000,  2},
        {"维滕贝格",    -6000,   1500,  2} },
    {   {"惠勒",         3000,  -6000,  0},   // 9 Pearl Harbor: every field lies in the south
        {"希卡姆",       5000,  -7000,  0},
        {"福特岛",       1000,  -7500,  0},
        {"巴伯斯",      -3000,  -6500,  1},
        {"卡内奥赫",    -5000,  -8000,  1},
        {"埃瓦",        -1000,  -6000,  1},
        {"莫阿纳卢阿",   4000,  -8500,  1},
        {"卡胡库",       2000,  -9000,  1} },
};
static_assert(sizeof(AFL) / sizeof(AFL[0]) == NUM_CAMPAIGNS, "one airfield layout per campaign");
static_assert(sizeof(AFL[0]) / sizeof(AFL[0][0]) == AFL_PER_CAMPAIGN, "eight airfields per layout");
