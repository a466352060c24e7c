// flight_specs.cpp -- the aircraft table: 22 historical types, their ratings, fuel,
// model folders and classes, and the few quantities derived from a row.
#include "flight/flight_specs.h"

// Keeps the per-type data in parallel arrays sharing one index, the aircraft type number, and
// turns that number into bomb load, fuel, bullet damage and magazine size. The functions check the
// number before they index, so a type outside the table yields a default instead of a read past
// the end. They keep no state and can be called in any order. The player's flight and gun code
// also reads rows directly, for thrust, control authority and rate of fire. These three macros
// fill row columns that are alike for all types; this one supplies two fields, colA and colB.
#define C0 {0.3f, 0.35f, 0.25f}, {0.5f, 0.55f, 0.45f}
#define S0 {1.0f, 1.0f, 9.0f, 1.9f, 1.1f, 0.3f, 0.45f}
#define T0 {2.4f, 0.95f, 1.8f}

const PlaneSpec SPECS[NUM_SPECS] = {
//   name               country   speed  agil   armor  fire   colours len    shape stn    hgt     tail eng ki84 cls spare
    {"Spitfire-MkI",    "英国",   0.75f, 0.85f, 0.40f, 0.60f, C0, 1.00f, S0, 0.0f,  0.0f,  T0, 1, 0, 0, {0, 2, 0, 0}},
    {"Hurricane-MkI",   "英国",   0.65f, 0.75f, 0.55f, 0.65f, C0, 1.05f, S0, 0.0f,  0.0f,  T0, 1, 0, 0, {0, 2, 0, 0}},
    {"D520",            "法国",   0.68f, 0.80f, 0.45f, 0.55f, C0, 0.95f, S0, 0.0f,  0.0f,  T0, 1, 0, 0, {0, 2, 0, 0}},
    {"Yak-3",           "苏联",   0.72f, 0.90f, 0.35f, 0.65f, C0, 0.85f, S0, 0.0f,  0.0f,  T0, 1, 0, 0, {0, 2, 0, 0}},
    {"La-5FN",          "苏联",   0.78f, 0.82f, 0.50f, 0.75f, C0, 1.05f, S0, 0.0f,  0.0f,  T0, 1, 0, 0, {0, 2, 0, 0}},
    {"P-51-Mustang",    "美国",   0.85f, 0.75f, 0.55f, 0.80f, C0, 1.20f, S0, 0.0f,  0.0f,  T0, 1, 0, 1, {0, 2, 0, 0}},
    {"P-40-Warhawk",    "美国",   0.70f, 0.65f, 0.65f, 0.70f, C0, 1.30f, S0, 0.0f,  0.0f,  T0, 1, 0, 0, {0, 2, 0, 0}},
    {"P-38-Lightning",  "美国",   0.82f, 0.60f, 0.60f, 0.85f, C0, 1.50f, S0, -0.7f, -0.25f, T0, 2, 0, 1, {0, 2, 0, 0}},
    {"F6F-Hellcat",     "美国",   0.75f, 0.70f, 0.70f, 0.80f, C0, 1.40f, S0, 0.0f,  0.0f,  T0, 1, 0, 0, {0, 2, 0, 0}},
    {"Yak-9",           "苏联",   0.75f, 0.85f, 0.40f, 0.70f, C0, 0.95f, S0, 0.0f,  0.0f,  T0, 1, 0, 0, {0, 2, 0, 0}},
    {"Il-2",            "苏联",   0.50f, 0.40f, 0.90f, 0.85f, C0, 1.80f, S0, 0.0f,  0.0f,  T0, 1, 0, 5, {0, 1, 0, 0}},
    {"Bf-109-G",        "德国",   0.80f, 0.85f, 0.45f, 0.75f, C0, 1.00f, S0, 0.0f,  0.0f,  T0, 1, 0, 0, {0, 2, 0, 0}},
    {"Fw-190A",         "德国",   0.78f, 0.75f, 0.60f, 0.85f, C0, 1.10f, S0, 0.0f,  0.0f,  T0, 1, 0, 2, {0, 2, 0, 0}},
    {"MC-202",          "意大利", 0.75f, 0.80f, 0.45f, 0.65f, C0, 0.95f, S0, 0.0f,  0.0f,  T0, 1, 0, 0, {0, 2, 0, 0}},
    {"G-55-Centauro",   "意大利", 0.82f, 0.85f, 0.50f, 0.75f, C0, 1.05f, S0, 0.0f,  0.0f,  T0, 1, 0, 0, {0, 2, 0, 0}},
    {"A6M2-Zero",       "日本",   0.70f, 0.95f, 0.25f, 0.60f, C0, 0.80f, S0, 0.0f,  0.0f,  T0, 1, 0, 0, {0, 2, 0, 0}},
    {"Ki-84-Hayate",    "日本",   0.85f, 0.80f, 0.50f, 0.80f, C0, 1.10f, S0, 0.0f,  0.0f,  T0, 1, 1, 1, {0, 2, 0, 0}},
    {"Ki-43-Hayabusa",  "日本",   0.65f, 0.90f, 0.20f, 0.45f, C0, 0.75f, S0, 0.0f,  0.0f,  T0, 1, 0, 0, {0, 2, 0, 0}},
    {"Ki-30-Bomber",    "日本",   0.48f, 0.50f, 0.35f, 0.30f, C0, 1.05f, S0, 0.0f,  0.0f,  T0, 1, 0, 3, {0, 1, 0, 0}},
    {"Type-92-Fighter", "日本",   0.35f, 0.80f, 0.20f, 0.25f, C0, 0.90f, S0, 0.0f,  0.0f,  T0, 1, 0, 0, {0, 2, 0, 0}},
    {"E13A-Jake",       "日本",   0.38f, 0.45f, 0.30f, 0.20f, C0, 1.10f, S0, 0.0f,  0.0f,  T0, 1, 0, 4, {0, 0, 0, 0}},
    {"Ju-87-Stuka",     "德国",   0.45f, 0.35f, 0.60f, 0.70f, C0, 1.50f, S0, 0.0f,  0.0f,  T0, 1, 0, 3, {0, 1, 0, 0}},
};
static_assert(sizeof(SPECS) / sizeof(SPECS[0]) == NUM_SPECS, "one row per aircraft type");

const float FUEL_L[NUM_SPECS] = {
    400, 300, 400, 350, 350, 800, 500, 600, 600, 400, 400,     // Allied 0..10
    400, 500, 400, 400, 500, 400, 300, 400, 200, 1400, 800,    // Axis 11..21
};
static_assert(sizeof(FUEL_L) / sizeof(FUEL_L[0]) == NUM_SPECS, "one fuel value per type");

// The repeated Zero entry holds index 16, which keeps the folders after it aligned with their
// types.
const char *SPEC_FOLDER[NUM_SPECS] = {
    "Spitfire-MkI", "Hurricane-MkI", "D520", "Yak-3", "La-5FN", "P-51-Mustang",
    "P-40-Warhawk", "P-38-Lightning", "F6F-Hellcat", "Yak-9", "Il-2",
    "Bf-109-G", "Fw-190A", "MC-202", "G-55-Centauro", "A6M2-Zero",
    "A6M2-Zero",        // the Ki-84 is drawn with the Zero's model set
    "Ki-43-Hayabusa", "Ki-30-Bomber", "Type-92-Fighter", "E13A-Jake", "Ju-87-Stuka",
};
static_assert(sizeof(SPEC_FOLDER) / sizeof(SPEC_FOLDER[0]) == NUM_SPECS, "one folder per type");

// Indexed by aircraftClass, in the order of the CLS_ enum.
const char *CLSNAMES[8] = {
    "格斗机", "截击机", "多用途", "轻轰炸机", "侦察机", "强击机", "", "",
};

// Same order as the PART_ enum, which also indexes the part arrays of Plane.
const char *PART_NAMES[NUM_PARTS] = {
    "机身", "发动机", "左翼", "右翼", "尾翼", "座舱盖", "螺旋桨", "油箱",
};

static int spec_valid(int t) { return t >= 0 && t < NUM_SPECS; }

// The Il-2 has to be named because its class is CLS_ATTACK, not light bomber. The range check
// comes before the table read, so an unknown type is simply no bomber.
int spec_is_bomber(int t)
{
    return t == AC_IL2 || t == AC_KI30 || t == AC_JU87 || (spec_valid(t) && SPECS[t].aircraftClass == CLS_LIGHT_BOMBER);
}

int spec_is_seaplane(int t) { return spec_valid(t) && SPECS[t].aircraftClass == CLS_SEAPLANE; }

// The Il-2 gets 4 through its attack class; an unknown type gets the fighters' 2.
int spec_bombs_carried(int t)
{
    if (!spec_valid(t)) return 2;
    int c = SPECS[t].aircraftClass;
    return (c == CLS_LIGHT_BOMBER || c == CLS_ATTACK) ? 4 : 2;
}

float spec_fuel_capacity(int t) { return spec_valid(t) ? FUEL_L[t] : 400.0f; }

// An unknown type borrows row 0 here: firepower 0.60 gives 18 per bullet.
float spec_bullet_damage(int t) { return 12.0f + 10.0f * SPECS[spec_valid(t) ? t : 0].firepower; }

// The cast applies before the 150 is added: firepower 0.75 gives 112.5, cut to 112, so 262 rounds.
int spec_magazine(int t) { return (int)(150.0f * SPECS[spec_valid(t) ? t : 0].firepower) + 150; }
