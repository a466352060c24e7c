// ordnance_ships.cpp -- the records of the Pearl Harbor fleet: eight battleships, six
// carriers with their deck sizes, and the per-slot warship measurements. Until the
// warship models are measured every slot keeps the sizes of a typical hull.
#include "ordnance/ordnance.h"

Ship ships[NUM_SHIPS];

const char *SHIP_NAMES[NUM_SHIPS] = {
    "亚利桑那", "加利福尼亚", "马里兰", "内华达", "俄克拉荷马", "宾夕法尼亚", "田纳西", "西弗吉尼亚",
};
static_assert(sizeof(SHIP_NAMES) / sizeof(SHIP_NAMES[0]) == NUM_SHIPS, "one name per battleship");

float carrierPos[NUM_CARRIERS][3];
float carrierVel[NUM_CARRIERS][3];
float carrierHdg[NUM_CARRIERS];
int   carrierDead[NUM_CARRIERS];
float carrierBase[NUM_CARRIERS][3];
float carrierHp[NUM_CARRIERS];
float magPos[2][3];
float magHp[2];
float pearlCalm;

// deck sizes of a carrier without a measured model
#define DEF_CAR_HL    220.0f
#define DEF_CAR_HB    26.0f
#define DEF_CAR_DECK  28.0f
#define DEF_CAR_KEEL  -12.0f
float carHL[NUM_CARRIERS]   = { DEF_CAR_HL, DEF_CAR_HL, DEF_CAR_HL, DEF_CAR_HL, DEF_CAR_HL, DEF_CAR_HL };
float carHB[NUM_CARRIERS]   = { DEF_CAR_HB, DEF_CAR_HB, DEF_CAR_HB, DEF_CAR_HB, DEF_CAR_HB, DEF_CAR_HB };
float carDeck[NUM_CARRIERS] = { DEF_CAR_DECK, DEF_CAR_DECK, DEF_CAR_DECK, DEF_CAR_DECK, DEF_CAR_DECK, DEF_CAR_DECK };
float carKeel[NUM_CARRIERS] = { DEF_CAR_KEEL, DEF_CAR_KEEL, DEF_CAR_KEEL, DEF_CAR_KEEL, DEF_CAR_KEEL, DEF_CAR_KEEL };

int shipRegN;

// measurements of an unmeasured slot
#define SLOTS14(v) { v, v, v, v, v, v, v, v, v, v, v, v, v, v }
float gHL[NUM_SHIP_SLOTS]   = SLOTS14(220.0f);
float gHB[NUM_SHIP_SLOTS]   = SLOTS14(26.0f);
float gTop[NUM_SHIP_SLOTS]  = SLOTS14(40.0f);
float gKeel[NUM_SHIP_SLOTS] = SLOTS14(-12.0f);
float gScale[NUM_SHIP_SLOTS] = SLOTS14(1.8f);
float gYoff[NUM_SHIP_SLOTS];
float gYaw[NUM_SHIP_SLOTS];
float gRot[NUM_SHIP_SLOTS];
#define IDENT16 { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }
float g5M[NUM_SHIP_SLOTS][16] = { IDENT16, IDENT16, IDENT16, IDENT16, IDENT16, IDENT16, IDENT16,
                                  IDENT16, IDENT16, IDENT16, IDENT16, IDENT16, IDENT16, IDENT16 };
int   gDone;

void update_ships(float dt) {}
void pearl_surprise(void) {}
void damage_ship(int i, float dmg, const float at[3]) {}
void damage_mag(int m, float dmg, const float at[3]) {}
