// The aircraft table and the quantities derived from a row: magazines, bullet damage,
// bombs, fuel, the bomber and seaplane tests, model folders and the side split.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "flight/flight.h"
#include "flight/flight_specs.h"

// per type: magazine (150 + 150 firepower, truncated), bullet damage x 10, bombs, fuel, bomber
static const struct { int magazine, damage10, bombs; float fuel; int bomber; } ROW[NUM_SPECS] = {
    { 240, 180, 2,  400, 0 },   //  0 Spitfire-MkI     0.60
    { 247, 185, 2,  300, 0 },   //  1 Hurricane-MkI    0.65
    { 232, 175, 2,  400, 0 },   //  2 D520             0.55
    { 247, 185, 2,  350, 0 },   //  3 Yak-3            0.65
    { 262, 195, 2,  350, 0 },   //  4 La-5FN           0.75
    { 270, 200, 2,  800, 0 },   //  5 P-51-Mustang     0.80
    { 255, 190, 2,  500, 0 },   //  6 P-40-Warhawk     0.70
    { 277, 205, 2,  600, 0 },   //  7 P-38-Lightning   0.85
    { 270, 200, 2,  600, 0 },   //  8 F6F-Hellcat      0.80
    { 255, 190, 2,  400, 0 },   //  9 Yak-9            0.70
    { 277, 205, 4,  400, 1 },   // 10 Il-2             0.85, ground attack
    { 262, 195, 2,  400, 0 },   // 11 Bf-109-G         0.75
    { 277, 205, 2,  500, 0 },   // 12 Fw-190A          0.85
    { 247, 185, 2,  400, 0 },   // 13 MC-202           0.65
    { 262, 195, 2,  400, 0 },   // 14 G-55-Centauro    0.75
    { 240, 180, 2,  500, 0 },   // 15 A6M2-Zero        0.60
    { 270, 200, 2,  400, 0 },   // 16 Ki-84-Hayate     0.80
    { 217, 165, 2,  300, 0 },   // 17 Ki-43-Hayabusa   0.45
    { 195, 150, 4,  400, 1 },   // 18 Ki-30-Bomber     0.30, light bomber
    { 187, 145, 2,  200, 0 },   // 19 Type-92-Fighter  0.25
    { 180, 140, 2, 1400, 0 },   // 20 E13A-Jake        0.20, seaplane
    { 255, 190, 4,  800, 1 },   // 21 Ju-87-Stuka      0.70, light bomber
};

TEST(Flight, RowQuantitiesOfEveryAircraftType)
{
    for (int t = 0; t < NUM_SPECS; t++) {
        SCOPED_TRACE(SPECS[t].name);
        EXPECT_EQ(spec_magazine(t), ROW[t].magazine);   // 0.7 must not truncate to 104
        EXPECT_NEAR(spec_bullet_damage(t), ROW[t].damage10 / 10.0f, 1e-4);
        EXPECT_EQ(spec_bombs_carried(t), ROW[t].bombs);
        EXPECT_EQ(spec_fuel_capacity(t), ROW[t].fuel);
        EXPECT_EQ(spec_is_bomber(t), ROW[t].bomber);
        EXPECT_EQ(spec_is_seaplane(t), t == 20);
    }
}

TEST(Flight, TypeOutsideTheTableGetsFourHundredLitresAndNoSpecialRole)
{
    for (int t : { -1, 22, 1000 }) {
        EXPECT_EQ(spec_fuel_capacity(t), 400.0f) << t;
        EXPECT_EQ(spec_is_bomber(t), 0) << t;
        EXPECT_EQ(spec_is_seaplane(t), 0) << t;
        EXPECT_EQ(spec_bombs_carried(t), 2) << t;
        EXPECT_GT(spec_magazine(t), 0) << t;
    }
}

TEST(Flight, EveryTypeLoadsItsOwnModelFolderExceptTheKi84)
{
    for (int t = 0; t < NUM_SPECS; t++) {
        if (t == 16) {
            EXPECT_STREQ(SPEC_FOLDER[t], "A6M2-Zero");
        } else {
            EXPECT_STREQ(SPEC_FOLDER[t], SPECS[t].name);
        }
    }
}

TEST(Flight, FirstElevenRowsAreAlliedAndTheRestAxis)
{
    const std::string allied[] = { "英国", "法国", "苏联", "美国" };
    const std::string axis[] = { "德国", "意大利", "日本" };
    for (int t = 0; t < NUM_SPECS; t++) {
        const std::string c = SPECS[t].country;
        bool isAllied = false, isAxis = false;
        for (auto &a : allied) isAllied |= c == a;
        for (auto &a : axis) isAxis |= c == a;
        EXPECT_EQ(isAllied, t <= 10) << SPECS[t].name;
        EXPECT_EQ(isAxis, t >= 11) << SPECS[t].name;
        EXPECT_GE(SPECS[t].aircraftClass, 0);
        EXPECT_LT(SPECS[t].aircraftClass, 6);
        EXPECT_STRNE(CLSNAMES[SPECS[t].aircraftClass], "");
    }
    EXPECT_STREQ(SPECS[11].name, "Bf-109-G");
    EXPECT_STREQ(SPECS[21].name, "Ju-87-Stuka");
    EXPECT_STREQ(SPECS[10].name, "Il-2");
}

TEST(Flight, OnlyTheLightningHasTwoEngines)
{
    for (int t = 0; t < NUM_SPECS; t++) EXPECT_EQ(SPECS[t].engines, t == 7 ? 2 : 1) << SPECS[t].name;
    EXPECT_EQ(SPECS[7].engineStation, -0.7f);
    EXPECT_EQ(SPECS[7].engineHeight, -0.25f);
}

// The named rows the code tests by (bombers, stores, forced types) are the table's rows.
TEST(Flight, NamedAircraftRowsMatchTheTable)
{
    const struct { int row; const char *name; } rows[] = {
        { AC_SPITFIRE, "Spitfire-MkI" }, { AC_P38, "P-38-Lightning" }, { AC_IL2, "Il-2" },
        { AC_BF109, "Bf-109-G" },        { AC_ZERO, "A6M2-Zero" },     { AC_KI43, "Ki-43-Hayabusa" },
        { AC_KI30, "Ki-30-Bomber" },     { AC_E13A, "E13A-Jake" },     { AC_JU87, "Ju-87-Stuka" },
    };
    for (auto &r : rows) EXPECT_STREQ(SPECS[r.row].name, r.name);
}
