// flight_specs.h -- the aircraft table and the aircraft's parts: read by every layer from
// the campaign's set-up up, so it stands in the base tier though flight_specs.cpp keeps it.
#pragma once

#define NUM_PARTS     8         // aircraft parts, see the PART_ indices

// aircraft parts, indices of the eight-element arrays of Plane
enum { PART_FUSELAGE, PART_ENGINE, PART_LWING, PART_RWING, PART_TAIL, PART_CANOPY,
       PART_PROP, PART_TANK };

#define NUM_SPECS 22

// the rows of the aircraft table (Plane::spec, playerSpec)
enum {
    AC_SPITFIRE, AC_HURRICANE, AC_D520, AC_YAK3, AC_LA5FN, AC_P51, AC_P40, AC_P38,
    AC_F6F, AC_YAK9, AC_IL2, AC_BF109, AC_FW190, AC_MC202, AC_G55, AC_ZERO,
    AC_KI84, AC_KI43, AC_KI30, AC_TYPE92, AC_E13A, AC_JU87, AC_COUNT
};
static_assert(AC_COUNT == NUM_SPECS, "one name per aircraft row");

// one row of the aircraft table
struct PlaneSpec {
    const char *name;           // display name, also in kill messages
    const char *country;        // country of origin, Chinese
    float speed;                // 0..1 rating: thrust and AI top speed
    float agility;              // 0..1: control authority
    float armor;                // 0..1: part hit points
    float firepower;            // 0..1: ammunition, rate of fire, bullet damage
    float colA[3], colB[3];     // colour-like triples, unread
    float lengthFactor;         // fuselage length factor, places the built-in propeller
    float shape[7];             // further shape numbers, unread
    float engineStation;        // twin-engine propeller station
    float engineHeight;         // twin-engine propeller height
    float shape2[3];            // unread
    int   engines;              // 1 or 2
    int   hayate;               // 1 for Ki-84-Hayate, unread
    int   aircraftClass;        // index into CLSNAMES
    int   spare[4];             // unread
};

enum { CLS_DOGFIGHTER, CLS_INTERCEPTOR, CLS_MULTIROLE, CLS_LIGHT_BOMBER, CLS_SEAPLANE,
       CLS_ATTACK };

int   spec_is_bomber(int type);             // 10, 18, 21 or class 3
int   spec_is_seaplane(int type);           // class 4
int   spec_bombs_carried(int type);         // 4 for classes 3 and 5, else 2
float spec_fuel_capacity(int type);         // FUEL_L, 400 outside the table
float spec_bullet_damage(int type);         // 12 + 10 firepower
int   spec_magazine(int type);              // 150 + 150 firepower, truncated

extern const PlaneSpec  SPECS[NUM_SPECS];   // the 22 aircraft types
extern const float      FUEL_L[NUM_SPECS];  // internal fuel, litres
extern const char      *SPEC_FOLDER[NUM_SPECS]; // model folder per type
extern const char      *CLSNAMES[8];        // class names, two spare
extern const char      *PART_NAMES[NUM_PARTS];  // HUD names of the aircraft parts
