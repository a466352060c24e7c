// Battle set-up headless: the squadrons each campaign builds, the AI types, roles and
// launch times, parking on aprons and carrier decks, and the refused seaplane start.
#include <gtest/gtest.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "render/render.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <string.h>
#include <string>

struct SetupFixture : ::testing::Test {
    void SetUp() override
    {
        game_reset();
        lv_defaults();
        memset(&g_app, 0, sizeof g_app);
        memset(ships, 0, sizeof ships);
        gameState = 0;
        mouseLocked = 0;
        menuNote[0] = 0;
    }
    // campaign index k with the player on `side` flying `type`
    int start(int k, int side, int type)
    {
        playerSide = side;
        playerSpec = type;
        return start_campaign(k);
    }
};

// The four unit counts are disjoint and add up to alive, since each live record falls into exactly
// one of them.
struct Counts { int squadron, hqGuards, hqParked, kamikaze, alive; };

static Counts count_side(const Plane *arr)
{
    Counts c = {};
    for (int i = 0; i < MAX_AI; i++) {
        const Plane &p = arr[i];
        if (!p.alive) continue;
        c.alive++;
        // The kamikaze flag is tested before the role, so such a record is never counted as a
        // squadron aircraft or a guard, whatever its role and squadron say.
        if (p.kamikaze) c.kamikaze++;
        else if (p.role == 4 && p.squad == 10) c.hqParked++;
        else if (p.role == 4) c.hqGuards++;
        else c.squadron++;
    }
    return c;
}

TEST_F(SetupFixture, CampaignOneFillsBothSidesWithSquadronsGuardsAndKamikaze)
{
    ASSERT_EQ(start(0, 0, 0), 1);
    // On the player's side 51 + 6 + 16 + 8 gives the 81 alive; on the enemy's 52 + 22 gives 74,
    // with no kamikaze unit.
    Counts w = count_side(wing), e = count_side(en);
    EXPECT_EQ(w.squadron, 51);
    EXPECT_EQ(w.hqParked, 6);
    EXPECT_EQ(w.hqGuards, 16);
    EXPECT_EQ(w.kamikaze, 8);
    EXPECT_EQ(w.alive, 81);
    EXPECT_EQ(e.squadron, 52);
    EXPECT_EQ(e.hqParked + e.hqGuards, 22);
    EXPECT_EQ(e.kamikaze, 0);
    EXPECT_EQ(e.alive, 74);
    // records are taken in index order: the rest stay free
    for (int i = 81; i < MAX_AI; i++) EXPECT_EQ(wing[i].alive, 0) << i;
    EXPECT_EQ(gameState, 1);
    EXPECT_EQ(mouseLocked, 1);
    EXPECT_STREQ(g_step, "enter_play");
}

TEST_F(SetupFixture, PearlHarborHasFourSquadronsKamikazeAndNoGuards)
{
    ASSERT_EQ(start(9, 0, 15), 1);
    Counts w = count_side(wing), e = count_side(en);
    EXPECT_EQ(w.squadron, 23);
    EXPECT_EQ(w.kamikaze, 8);
    EXPECT_EQ(w.hqGuards + w.hqParked, 0);
    EXPECT_EQ(e.squadron, 24);
    EXPECT_EQ(e.hqGuards + e.hqParked, 0);
    EXPECT_EQ(pearlLevel, 1);
    EXPECT_EQ(biome, 6);
    EXPECT_FLOAT_EQ(pearlCalm, 150.0f);
    // the self-checks go to the console: the player's log holds the kamikaze news and
    // the opening line, which puts the harbour where it lies
    for (int i = 0; i < MSG_LINES; i++) EXPECT_EQ(strstr(g_log.msgs[i], "珍珠港"), strstr(g_log.msgs[i], "珍珠港偷袭")) << i;
    EXPECT_STREQ(g_log.msgs[1], "零式神风特攻队 8 架出击: 无弹药/半油/纯撞击!");
    EXPECT_STREQ(g_log.msgs[0], "盟军战役: 珍珠港偷袭 | 停机位滑行起飞 | 敌地堡在南 | M地图 C挂载 | 摧毁敌地堡取胜!");
}

TEST_F(SetupFixture, AlliedIlTwoKeepsItsTypeExceptOnPearlHarbor)
{
    for (int k = 0; k < NUM_CAMPAIGNS; k++) {
        // The test framework runs SetUp once per test, not once per loop pass. Without this call
        // each campaign would start on top of the previous one's world, log and player type.
        SetUp();
        ASSERT_EQ(start(k, 0, 10), 1) << k;
        // Rockets follow the final type, not the requested one: a player who asked for type 10 but
        // was given 15 must not keep the eight rockets.
        int want = k == PEARL_CAMPAIGN ? 15 : 10;
        EXPECT_EQ(playerSpec, want) << k;
        EXPECT_EQ(me.spec, want) << k;
        EXPECT_EQ(me.rockets, want == 10 ? 8 : 0) << k;
    }
}

TEST_F(SetupFixture, AxisIlTwoBecomesZeroWithAMessage)
{
    // Side 1 is the Axis. The request for type 10 is accepted and altered, so the start still
    // returns 1.
    ASSERT_EQ(start(0, 1, 10), 1);
    EXPECT_EQ(me.spec, 15);
    EXPECT_EQ(playerSpec, 15);
    EXPECT_EQ(me.rockets, 0);
    // the swap is still in the log when the battle begins
    EXPECT_STREQ(g_log.msgs[2], "轴心阵营不可用伊尔2, 已自动换装零式!");
}

TEST_F(SetupFixture, CarrierSpotFortyFiveLandsOnCarrierFive)
{
    ASSERT_EQ(start(9, 0, 15), 1);
    // The deck expectations below rest on the player's headquarters field being the one out by the
    // fleet, so the test stops here if it is not.
    ASSERT_GT(afs[hqAf[0]].z, 14000.0f);
    float p[3];
    // Spot 45 lies past the 36 spots that fill the six carriers in turn: 45 / 6 is 7, yet the
    // result must be the last carrier, 5. The place along the deck still follows 45 % 6 = 3, which
    // puts it at 0.72 - 0.6 = 0.12 of carHL[5] from the carrier's centre.
    park_spot(hqAf[0], 45, p);
    EXPECT_EQ(deck_index_v6(p[0], p[2]), 5);
    EXPECT_FLOAT_EQ(p[0], carrierPos[5][0] - 0.3f * carHB[5]);
    EXPECT_FLOAT_EQ(p[1], carDeck[5]);
    EXPECT_FLOAT_EQ(p[2], carrierPos[5][2] + (0.24f * 3 - 0.6f) * carHL[5]);
    // spots 0..35 fill carriers 0..5 six at a time
    for (int n = 0; n < 36; n++) {
        park_spot(hqAf[0], n, p);
        // Integer division gives the carrier: spot 17 belongs to carrier 2, spot 18 to carrier 3.
        EXPECT_EQ(deck_index_v6(p[0], p[2]), n / 6) << n;
    }
    // the player starts on carrier 3, bow forward
    EXPECT_EQ(deck_index_v6(me.pos[0], me.pos[2]), 3);
    EXPECT_FLOAT_EQ(me.pos[1], carDeck[3]);
}

TEST_F(SetupFixture, WingmenFlyThePlayersFighterOrAStockFighterForABomber)
{
    struct { int side, type, pearl, want; } cases[] = {
        { 0,  5, 0,  5 },   // Allied P-51: the player's own type
        { 0, 10, 0,  0 },   // Allied Il-2: Spitfire-MkI
        { 0, 18, 0,  0 },   // Allied flying the Ki-30 bomber
        { 1, 12, 0, 12 },   // Axis Fw-190A
        { 1, 21, 0, 11 },   // Axis Stuka: Bf-109-G
        { 0, 15, 1, 15 },   // Pearl Harbor: always the Zero
    };
    for (auto &c : cases) {
        SetUp();
        ASSERT_EQ(start(c.pearl ? 9 : 0, c.side, c.type), 1);
        int seen = 0;
        for (int i = 0; i < MAX_AI; i++) {
            const Plane &p = wing[i];
            // Slots 0 to 3 are the bomber flight, so only slots 4 and 5 of the player's own
            // squadron are wingmen in the sense of this test.
            if (!p.alive || p.squad != 0 || p.slot < 4) continue;
            EXPECT_EQ(p.spec, c.want) << "player type " << c.type;
            EXPECT_EQ(p.role, 0);
            EXPECT_EQ(p.bombsLeft, 0);
            seen++;
        }
        // Without this count the test would pass even if no wingman had been built, because the
        // checks in the loop would not run.
        EXPECT_EQ(seen, 2) << c.type;
    }
}

TEST_F(SetupFixture, SeaplaneCannotStartCampaignsWithoutSea)
{
    struct { int k; const char *note; } refused[] = {
        { 1, "水上机限制: 北非沙漠 无海" },
        { 2, "水上机限制: 东线雪原 无海" },
        { 7, "水上机限制: 柏林寒冬 无海" },
        { 8, "水上机限制: 柏林寒冬 无海" },
    };
    for (auto &c : refused) {
        SetUp();
        // A marker value that none of these campaigns would leave if level numbers run one above
        // the index, as campaign 0 giving level 1 suggests. Finding 4 afterwards shows the refusal
        // came before the level was set.
        currentLevel = 4;
        EXPECT_EQ(start(c.k, 1, 20), 0) << c.k;
        EXPECT_STREQ(menuNote, c.note);
        EXPECT_EQ(gameState, 0);
        EXPECT_EQ(currentLevel, 4);         // nothing else changed
        // The first record is taken first when a side is filled, so its being free means no
        // aircraft were generated.
        EXPECT_EQ(wing[0].alive, 0);
    }
    // Ground below height 0 is under water, and 0.8 is the seaplane's height above the surface,
    // not above the sea bed.
    for (int k : { 0, 3, 4, 6 }) {
        SetUp();
        EXPECT_EQ(start(k, 1, 20), 1) << k;
        EXPECT_STREQ(menuNote, "");
        EXPECT_LT(terrain_h(me.pos[0], me.pos[2]), 0.0f) << k;  // floats on the sea
        EXPECT_FLOAT_EQ(me.pos[1], 0.8f);
    }
    // Normandy counts as a sea map but has no water on the search ring: the seaplane
    // starts, standing on the ground instead of inside it
    SetUp();
    EXPECT_EQ(start(5, 1, 20), 1);
    EXPECT_GT(me.pos[1], terrain_h(me.pos[0], me.pos[2]));
}

// Launch time of a parked record as the generator and the start sequence set it; the
// kamikaze unit's k-th record (in record order) waits 5 + 2k s.
static float expected_launch(const Plane &p, int side, int kamikazeOrdinal)
{
    if (p.kamikaze) return 5.0f + 2.0f * (float)kamikazeOrdinal;
    if (p.role == 4 && p.squad == 10) return 999999.0f;
    if (p.role == 4) return 3.0f + 2.0f * (float)p.slot;
    float t = 1.4f * (float)(p.slot + 6 * p.squad) + 3.0f + 2.0f * (float)side;
    return p.squad > 5 ? t + 20.0f : t;
}

TEST_F(SetupFixture, EveryParkedAircraftStandsOnItsPadWithItsLaunchTime)
{
    for (int k : { 0, 1, 7 }) {
        SetUp();
        ASSERT_EQ(start(k, 0, 3), 1);
        for (int side = 0; side < 2; side++) {
            const Plane *arr = side == 0 ? wing : en;
            int kami = 0;
            for (int i = 0; i < MAX_AI; i++) {
                const Plane &p = arr[i];
                if (!p.alive) continue;
                float spot[3];
                park_spot(p.homeAf, p.parkSpot, spot);
                EXPECT_FLOAT_EQ(p.pos[0], spot[0]);
                EXPECT_FLOAT_EQ(p.pos[2], spot[2]);
                EXPECT_FLOAT_EQ(p.pos[1], terrain_h(p.pos[0], p.pos[2]) + 2.0f);
                EXPECT_FLOAT_EQ(p.pos[1], 3.5f);    // every apron lies on a 1.5 m pad
                EXPECT_FLOAT_EQ(p.launchT, expected_launch(p, side, kami)) << side << " " << i;
                if (p.kamikaze) kami++;
                EXPECT_EQ(p.onGround, 1);
                EXPECT_EQ(p.aiState, 0);
                EXPECT_FLOAT_EQ(p.yaw, side == 0 ? 0.0f : (float)M_PI);
            }
        }
        // the player stands on spot 39 of its first airfield, facing east
        float spot[3];
        park_spot(af_index_owned(0), 39, spot);
        EXPECT_FLOAT_EQ(me.pos[0], spot[0]);
        EXPECT_FLOAT_EQ(me.pos[2], spot[2]);
        EXPECT_FLOAT_EQ(me.yaw, (float)M_PI / 2);
        EXPECT_EQ(meOnGround, 1);
    }
}

TEST_F(SetupFixture, GeneratorDecidesTypeRoleAndBombsFromSquadronAndSlot)
{
    setup_campaign(1);
    // Assigned after setup_campaign so that the set-up cannot replace it; the enemy garrison and
    // escort rows expect exactly this type.
    g_enemySpec = 12;
    // The column axis is the player's side, while side says whose record is built. The two
    // together decide the bomber type: an enemy bomber facing an Axis player is the Allied type
    // 10, facing an Allied player it is 18.
    struct { int side, axis, q, t, type, role, bombs; } cases[] = {
        { 0, 0, 0, 0, 10, 2, 4 },   // Allied bomber flight: Il-2
        { 0, 1, 3, 2, 18, 2, 4 },   // Axis bomber flight: Ki-30
        { 0, 0, 2, 4,  0, 0, 0 },   // escort of another flight
        { 0, 1, 7, 5, 11, 3, 0 },   // reinforcement garrison on any slot
        { 1, 0, 5, 3, 18, 2, 4 },   // enemy bombers against the Allies
        { 1, 1, 5, 3, 10, 2, 4 },
        { 1, 0, 8, 1, 12, 3, 0 },   // enemy garrison: the campaign's enemy type
        { 1, 0, 1, 5, 12, 0, 0 },
    };
    for (auto &c : cases) {
        Plane p = {};
        playerSide = c.axis;
        // Type 3 appears in no expected row, so the escort of squadron 2 getting type 0 shows that
        // the player's own type is not handed to other squadrons.
        playerSpec = 3;
        gen_ai(&p, c.side, c.q, c.t, 0, 7);
        EXPECT_EQ(p.spec, c.type) << c.q << "/" << c.t;
        EXPECT_EQ(p.role, c.role) << c.q << "/" << c.t;
        EXPECT_EQ(p.bombsLeft, c.bombs) << c.q << "/" << c.t;
        EXPECT_EQ(p.parkSpot, 7);
        EXPECT_GE(p.aiTimerB, 4.0f);
        EXPECT_LE(p.aiTimerB, 8.0f);
    }
}

TEST_F(SetupFixture, PearlHarborTypesOnBothSides)
{
    // Setting the flag alone is enough here: gen_ai is called directly, with no campaign started,
    // and must choose its types from the flag, the side, the squadron and the slot.
    pearlLevel = 1;
    struct { int side, q, t, type; } cases[] = {
        { 0, 0, 1, 18 }, { 0, 2, 4, 15 }, { 0, 3, 5, 17 }, { 0, 0, 5, 15 },
        { 1, 0, 0,  8 }, { 1, 2, 4,  8 }, { 1, 3, 4,  6 },
    };
    for (auto &c : cases) {
        Plane p = {};
        gen_ai(&p, c.side, c.q, c.t, 0, 0);
        EXPECT_EQ(p.spec, c.type) << c.side << " " << c.q << "/" << c.t;
    }
}

TEST_F(SetupFixture, KamikazeUnitFliesUnarmedZerosOnHalfTanks)
{
    ASSERT_EQ(start(0, 0, 0), 1);
    int n = 0;
    for (int i = 0; i < MAX_AI; i++) {
        const Plane &p = wing[i];
        // Records are picked by the flag without asking whether they are alive, so a stale flag on
        // a free record would also raise the count checked at the end.
        if (!p.kamikaze) continue;
        EXPECT_EQ(p.spec, 15);
        EXPECT_EQ(p.squad, 7);
        EXPECT_EQ(p.ammo, 0);
        EXPECT_EQ(p.ammoReserve, 0);
        EXPECT_EQ(p.bombsLeft, 0);
        EXPECT_FLOAT_EQ(p.fuel, 0.5f * p.fuelCap);
        EXPECT_EQ(p.homeAf, af_index_owned(0));
        n++;
    }
    EXPECT_EQ(n, 8);
}

TEST_F(SetupFixture, SetupBuildsHeadquartersAirfieldsAndStreams)
{
    // Only the set-up runs, with no start sequence. The two headquarters fields are appended after
    // the eight ordinary ones, hence indices 8 and 9.
    setup_campaign(3);
    EXPECT_EQ(naf, 10);
    EXPECT_EQ(hqAf[0], 8);
    EXPECT_EQ(hqAf[1], 9);
    EXPECT_STREQ(afs[8].name, "我方总部机场");
    EXPECT_STREQ(afs[9].name, "敌方总部机场");
    // Each headquarters field lies 950 m behind its bunker, away from the opponent, which is why
    // the sign differs between the sides.
    EXPECT_FLOAT_EQ(afs[8].z, hqs[0].pos[2] + 950);
    EXPECT_FLOAT_EQ(afs[9].z, hqs[1].pos[2] - 950);
    EXPECT_FLOAT_EQ(hqs[0].pos[1], 2.0f);
    EXPECT_FLOAT_EQ(hqs[1].hp, 2500.0f);
    EXPECT_EQ(reserve[0], 230);
    EXPECT_EQ(reserve[1], 230);
    for (int i = 0; i < NUM_RAIDS; i++) {
        const Raid &r = raids[i];
        EXPECT_EQ(r.side, i % 2);
        // The sizes are spread without chance: stream 5 has 35 % 24 + 36 = 47 aircraft. The
        // remainder is 0 to 23, which gives the range 36 to 59 checked below.
        EXPECT_EQ(r.count, (7 * i) % 24 + 36);
        EXPECT_GE(r.count, 36);
        EXPECT_LE(r.count, 59);
        EXPECT_FLOAT_EQ(r.speed, 85.0f + 15.0f * (float)(i % 3));
        // The direction must be a horizontal unit vector for speed to be the true speed in metres
        // per second.
        EXPECT_NEAR(sqrtf(r.dir[0] * r.dir[0] + r.dir[2] * r.dir[2]), 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(r.dir[1], 0.0f);
        // streams start on their own half, heading for the other
        EXPECT_GT(r.side == 0 ? r.pos[2] : -r.pos[2], 6000.0f);
        EXPECT_LT(r.side == 0 ? r.dir[2] : -r.dir[2], 0.0f);
    }
}

TEST_F(SetupFixture, PearlHarborPlacesFleetHeadquartersAndMagazines)
{
    ASSERT_EQ(start(9, 0, 15), 1);
    EXPECT_FLOAT_EQ(hqs[0].pos[0], 2000);
    EXPECT_FLOAT_EQ(hqs[0].pos[2], 15400);
    EXPECT_FLOAT_EQ(hqs[1].pos[0], 1400);       // (0, -8500) moved once, not twice
    EXPECT_FLOAT_EQ(hqs[1].pos[2], -7600);
    EXPECT_FLOAT_EQ(afs[8].x, 2000);
    // The player's field is 1150 m from its bunker here, unlike the 950 m of other campaigns,
    // which the enemy's field still keeps.
    EXPECT_FLOAT_EQ(afs[8].z, 16550);
    EXPECT_FLOAT_EQ(afs[9].z, -7600 - 950);
    for (int i = 0; i < NUM_SHIPS; i++) {
        EXPECT_EQ(ships[i].alive, 1);
        EXPECT_FLOAT_EQ(ships[i].hp, 6000);
        EXPECT_STREQ(ships[i].name, SHIP_NAMES[i]);
        EXPECT_FLOAT_EQ(ships[i].heading, i % 2 ? 180.0f : 0.0f);
        EXPECT_LT(terrain_h(ships[i].pos[0], ships[i].pos[2]), -1.0f) << i;   // afloat
    }
    for (int j = 0; j < NUM_CARRIERS; j++) {
        EXPECT_FLOAT_EQ(carrierHp[j], 800);
        EXPECT_EQ(carrierDead[j], 0);
    }
    EXPECT_FLOAT_EQ(carrierPos[5][2], 17500);
    for (int m = 0; m < 2; m++) {
        EXPECT_FLOAT_EQ(magHp[m], 400);
        EXPECT_GT(terrain_h(magPos[m][0], magPos[m][2]), 1.0f) << m;          // on land
    }
    for (int i = 0; i < naf; i++) {
        EXPECT_FLOAT_EQ(afAmmo[i], 20000);
        EXPECT_FLOAT_EQ(afFuel[i], 50000);
    }
}

TEST_F(SetupFixture, LandAndWaterSearches)
{
    setup_campaign(1);
    // Changing biome after the set-up switches the terrain under airfields that are already
    // placed, so one set-up serves all the searches below.
    biome = 0;                              // island world: sea beyond the centre
    float w[3];
    find_water_spot(w);
    EXPECT_LT(terrain_h(w[0], w[2]), 0.0f);
    EXPECT_FLOAT_EQ(w[1], 0.8f);
    // The search runs on a circle of 4200 m around the map centre; the half metre allows for
    // rounding in the sine and cosine.
    EXPECT_NEAR(sqrtf(w[0] * w[0] + w[2] * w[2]), 4200.0f, 0.5f);

    for (int b : { 1, 5 }) {                // desert and Normandy: no sea on the ring, so
        biome = b;                          // the fallback point, lifted out of the ground
        find_water_spot(w);
    EXPECT_FLOAT_EQ(w[0], 0);
    EXPECT_FLOAT_EQ(w[2], -4200);
    EXPECT_FLOAT_EQ(w[1], terrain_h(0, -4200) + 0.8f);
    }

    biome = 0;
    // The odd heights 7 and 5 show which path was taken: a point left where it is keeps its
    // height, while a point moved to land comes back with height 0.
    float land[3] = { 1500, 7, 6500 }, out[3];   // on an airfield pad: stays
    find_land_near_v6(land, out);
    EXPECT_FLOAT_EQ(out[1], 7);
    EXPECT_FLOAT_EQ(out[2], 6500);
    float sea[3] = { 0, 5, 2900 };          // 200 m of sea short of the pad's blend
    find_land_near_v6(sea, out);
    EXPECT_GT(terrain_h(out[0], out[2]), 1.0f);
    EXPECT_FLOAT_EQ(out[1], 0);
    float deep[3] = { -14000, 5, 14000 };   // nothing dry within 3450 m: stays
    find_land_near_v6(deep, out);
    EXPECT_FLOAT_EQ(out[0], -14000);
    EXPECT_FLOAT_EQ(out[1], 5);
}

TEST_F(SetupFixture, OwnedAirfieldIndexFallsBackToFirstThenZero)
{
    setup_campaign(1);                      // owners 0 0 0 1 1 1 2 2, then 0 and 1
    // Side 0 owns fields 0, 1, 2 and 8, so its fourth field, n = 3, is 8. From n = 4 on the answer
    // falls back to the first owned field.
    struct { int n, want; } cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 8 }, { 4, 0 }, { 99, 0 } };
    for (auto &c : cases) EXPECT_EQ(af_index_owned(c.n), c.want) << c.n;
    afs[0].owner = afs[1].owner = 1;
    // With fields 0 and 1 lost, side 0 holds 2 and 8, so both the first field and the fallback
    // become 2.
    EXPECT_EQ(af_index_owned(0), 2);
    EXPECT_EQ(af_index_owned(5), 2);
    for (int i = 0; i < naf; i++) afs[i].owner = 1;
    // With no field left the result is 0 even though that field belongs to the enemy, so a caller
    // gets a valid index but no proof of ownership.
    EXPECT_EQ(af_index_owned(0), 0);
}

TEST_F(SetupFixture, ApronGridRunsEastOfTheField)
{
    setup_campaign(1);
    float p[3];
    park_spot(0, 0, p);
    // Spot 0 and spot 39 are opposite corners, so the apron spans 420 m in x and 880 m in z,
    // centred on the field in z.
    EXPECT_FLOAT_EQ(p[0], afs[0].x + 420);
    EXPECT_FLOAT_EQ(p[2], afs[0].z - 440);
    park_spot(0, 39, p);                    // the player's spot: north-east corner
    EXPECT_FLOAT_EQ(p[0], afs[0].x + 840);
    EXPECT_FLOAT_EQ(p[2], afs[0].z + 440);
    EXPECT_FLOAT_EQ(p[1], 3.5f);
}

TEST_F(SetupFixture, StartClearsTheWorldAndAnnouncesTheCampaign)
{
    ASSERT_EQ(start(0, 0, 0), 1);
    for (int i = 0; i < MAX_AI; i++) en[i].alive = 1;  // a full array from an earlier battle
    rp.alive = 1;
    ASSERT_EQ(start(0, 0, 0), 1);
    EXPECT_EQ(count_side(en).alive, 74);
    EXPECT_EQ(rp.alive, 0);
    EXPECT_FLOAT_EQ(rp.pos[1], -9999.0f);
    EXPECT_EQ(currentLevel, 1);
    EXPECT_STREQ(g_log.msgs[0], "盟军战役: 不列颠之战 | 停机位滑行起飞 | 敌地堡在南 | M地图 C挂载 | 摧毁敌地堡取胜!");
    EXPECT_STREQ(g_log.msgs[1], "零式神风特攻队 8 架出击: 无弹药/半油/纯撞击!");
    EXPECT_EQ(en[80].alive, 0);
    EXPECT_FLOAT_EQ(en[80].respawnT, 1e9f);
}

TEST_F(SetupFixture, OtherCampaignsHaveNoFleetAfterAHarbourRaid)
{
    ASSERT_EQ(start(9, 0, 15), 1);
    ASSERT_EQ(ships[3].alive, 1);
    // No SetUp between the two starts: the campaign itself has to remove the fleet, the magazines
    // and the flag of the battle before.
    ASSERT_EQ(start(0, 0, 0), 1);
    EXPECT_EQ(pearlLevel, 0);
    for (int i = 0; i < NUM_SHIPS; i++) EXPECT_EQ(ships[i].alive, 0) << i;
    EXPECT_FLOAT_EQ(magHp[0], 0);
    EXPECT_FLOAT_EQ(magHp[1], 0);
    EXPECT_EQ(count_side(wing).alive, 81);
    // the raid's kamikaze records (23..30) now fly ordinary squadrons
    EXPECT_EQ(count_side(wing).kamikaze, 8);
    EXPECT_EQ(wing[25].kamikaze, 0);
}

TEST_F(SetupFixture, ReinforcementInAFallenKamikazesRecordIsNoKamikaze)
{
    ASSERT_EQ(start(0, 0, 0), 1);
    int k = -1;
    for (int i = 0; i < MAX_AI && k < 0; i++) if (wing[i].kamikaze) k = i;
    ASSERT_GE(k, 0);
    wing[k].alive = 0;                      // shot down
    // The record still holds the fallen pilot's data, so gen_ai has to reset the kamikaze flag
    // itself. Squadron 3, slot 5 is an escort place, hence role 0.
    gen_ai(&wing[k], 0, 3, 5, 0, 12);
    EXPECT_EQ(wing[k].kamikaze, 0);
    EXPECT_EQ(wing[k].role, 0);
}
