// render_height.h -- the terrain height function, the biomes with the current one, the
// sun and the fog: the ground every layer stands on, so it sits in the base tier though
// render_height.cpp keeps it.
#pragma once

#define NUM_BIOMES 8

// the rows of BIOMES
enum { BIOME_CHANNEL, BIOME_DESERT, BIOME_SNOW, BIOME_MEDITERRANEAN, BIOME_JUNGLE,
       BIOME_NORMANDY, BIOME_ATOLL, BIOME_BERLIN };

// one landscape style: terrain relief and every landscape colour
struct Biome {
    const char *name;                   // UTF-8, shown in the campaign list
    float heightBias;                   // m, added away from the map centre
    float groundColor[3];               // level ground at or above 2.5 m
    float slopeColor[3];                // steep ground, rock cones
    float shoreColor[3];                // level ground below 2.5 m
    float waterColor[3];                // the sea
    float fogColor[3];                  // fog and frame clear colour
    float skyTopColor[3];               // sky dome at the zenith
    float skyHorizonColor[3];           // sky dome at the horizon
    int   treeStyle;                    // 2 snowy trees, else green
    int   islands;                      // 1 island world, 0 continental relief
};

float terrain_h(float x, float z);          // ground height, m, at any point
float terrain_ceiling(void);                // no ground of the current biome rises above this, m
void  apply_biome(int b);                   // biome = b (0 outside 0..7), g_fogColor, then g_app.biome_changed
int   biome_has_sea(int b);                 // seaplanes may fly here
int   biome_sea_drawn(int b);               // the sea and its backdrop are drawn (all but the desert)
void  terrain_reset(void);                  // biome 0 and the fog colour of program start, no hook called
const Biome *cur_biome(void);               // row of the current biome (row 0 when out of range)

// the one sun: the direction towards it (not normalised) lights terrain, sea, models and
// the fixed-function light; the shadow map looks along its normalised form
constexpr float SUN_DIR[3]   = { 0.45f, 0.75f, 0.3f };
constexpr float SUN_DIR_N[3] = { 0.48666424f, 0.81110704f, 0.32444283f };
#define FOG_DENSITY 2.2e-5f                 // exponential-squared fog everywhere, per metre

extern const Biome BIOMES[NUM_BIOMES];      // the eight landscape styles
extern float g_fogColor[3];                 // fog colour of the current biome, shaders read it
extern int   biome;                         // terrain style 0..7, row of BIOMES
