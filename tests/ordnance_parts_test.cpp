// The effect pools: what each recipe spawns, how each particle kind moves, the full
// pools that drop newcomers, and wreckage that lands or times out.
#include <gtest/gtest.h>
#include "app/app.h"
#include "campaign/campaign.h"
#include "ordnance/ordnance.h"
#include "render/render.h"
#include "flight/flight_specs.h"
#include "render/render_height.h"
#include <math.h>
#include <stdlib.h>
#include <string.h>

// Spawns effects into the emptied parts and debris pools, steps them with update_parts and
// update_debris at fixed time steps, and reads the slots directly. Most tests name slots by
// number, which works because reset() comes first and spawns then fill a pool from slot 0 in
// order. The pools and the random sequence are shared globals, so a test that spawns without
// reset() would see leftovers from the one before. Counts by kind show what a recipe made; single
// slots show its order, sizes and speeds.
static void reset(void)
{
    game_reset();
    biome = 0;
}

// The condition adds 1 for a live slot of this kind and 0 otherwise, so a finished particle that
// still holds its old kind is not counted.
static int count_kind(int kind)
{
    int n = 0;
    for (const Particle &p : parts) n += p.active && p.kind == kind;
    return n;
}

// Sums the five named kinds, so a live particle of another kind, such as the 7 used further down,
// is missed.
static int count_active(void) { return count_kind(PK_FLAME) + count_kind(PK_SMOKE) +
                                       count_kind(PK_SPARK) + count_kind(PK_SPRAY) + count_kind(PK_RING); }

TEST(Ordnance, BoomSpawnsFlamesSmokeAndSparksByItsSize)
{
    // The counts are 14, 8 and 6 times the size, cut to whole numbers: size 0.2 gives 2.8, 1.6 and
    // 1.2, hence 2, 1 and 1. A negative size or NAN must spawn nothing.
    struct { float size; int flames, smoke, sparks; } cases[] = {
        { 0.05f,  0, 0, 0 },                // 14 x 0.05 < 1: nothing at all
        { 0.1f,   1, 0, 0 },                // one flame; 0.8 smoke truncates, so no sparks
        { 0.13f,  1, 1, 0 },                // 1.82 flames, 1.04 smoke, 0.78 sparks
        { 0.2f,   2, 1, 1 },
        { 1.0f,  14, 8, 6 },
        { 2.0f,  28, 16, 12 },
        { -1.0f,  0, 0, 0 },
        { NAN,    0, 0, 0 },
    };
    const float at[3] = { 10, 200, -30 };
    for (auto &c : cases) {
        reset();
        boom(at, c.size);
        EXPECT_EQ(count_kind(PK_FLAME), c.flames) << "size " << c.size;
        EXPECT_EQ(count_kind(PK_SMOKE), c.smoke) << "size " << c.size;
        EXPECT_EQ(count_kind(PK_SPARK), c.sparks) << "size " << c.size;
        // Catches stray spray or rings, which the three counts above would not show.
        EXPECT_EQ(count_active(), c.flames + c.smoke + c.sparks);
    }
    // flames come first in the pool, then smoke, then sparks from the centre itself
    reset();
    boom(at, 1.0f);
    EXPECT_EQ(parts[0].kind, PK_FLAME);
    // At size 1 the 14 flames take slots 0 to 13 and the 8 smoke puffs 14 to 21, so the first
    // spark is in slot 22.
    EXPECT_EQ(parts[14].kind, PK_SMOKE);
    EXPECT_EQ(parts[22].kind, PK_SPARK);
    EXPECT_FLOAT_EQ(parts[22].pos[1], 200.0f);
    EXPECT_FLOAT_EQ(parts[22].size, 1.2f);
    for (int i = 0; i < 14; i++) {
        float d = sqrtf(powf(parts[i].pos[0] - at[0], 2) + powf(parts[i].pos[1] - at[1], 2) +
                        powf(parts[i].pos[2] - at[2], 2));
        EXPECT_NEAR(d, 2.0f, 1e-3f);        // flames start on a 2 m shell
        EXPECT_GE(parts[i].size, 3.0f);
        EXPECT_LE(parts[i].size, 7.0f);
        EXPECT_FLOAT_EQ(parts[i].maxLife, parts[i].life);
    }
}

TEST(Ordnance, SplashThrowsDropletsAndOneRing)
{
    // Droplets are 12 times the size, cut to a whole number: 0.35 gives 4.2, so 4. At 0.05 the 0.6
    // becomes none, yet the ring must still appear.
    struct { float size; int droplets; } cases[] = { { 0.35f, 4 }, { 1.0f, 12 }, { 0.05f, 0 } };
    const float at[3] = { 50, 0, 70 };
    for (auto &c : cases) {
        reset();
        splash(at, c.size);
        EXPECT_EQ(count_kind(PK_SPRAY), c.droplets) << "size " << c.size;
        ASSERT_EQ(count_kind(PK_RING), 1);
        // The ring is spawned after the droplets, so its slot number equals their count.
        const Particle &r = parts[c.droplets];
        EXPECT_EQ(r.kind, PK_RING);
        EXPECT_FLOAT_EQ(r.pos[1], 0.6f);
        EXPECT_FLOAT_EQ(r.size, 5.0f * c.size);
        EXPECT_FLOAT_EQ(r.life, 1.1f);
    }
}

TEST(Ordnance, MetalDebrisIsFragmentsSparksAndSmoke)
{
    reset();
    const float at[3] = { 0, 500, 0 };
    metal_debris(at);
    // Fragments share PK_SPARK with the sparks: 26 fragments in slots 0 to 25, then 10 sparks in
    // 26 to 35. The colour checks on slots 0 and 26 tell the two groups apart.
    EXPECT_EQ(count_kind(PK_SPARK), 36);
    EXPECT_EQ(count_kind(PK_SMOKE), 8);
    EXPECT_EQ(count_active(), 44);
    for (int i = 0; i < 36; i++) {
        EXPECT_FLOAT_EQ(parts[i].pos[1], 500.0f);
        // fragments and sparks get their lift plus a fixed rise on top of at most 80 m/s
        EXPECT_GT(parts[i].vel[1], i < 26 ? 10.0f - 80.0f : 8.0f - 40.0f);
    }
    EXPECT_FLOAT_EQ(parts[0].color[0], 0.35f);
    EXPECT_FLOAT_EQ(parts[26].color[2], 0.3f);
}

TEST(Ordnance, RandomDirectionsAreUnitVectorsAllRound)
{
    // A fixed seed makes the sample repeatable.
    srand(7);
    float sum[3] = { 0, 0, 0 };
    const int n = 4000;
    for (int k = 0; k < n; k++) {
        float d[3];
        rnd_dir(d);
        EXPECT_NEAR(sqrtf(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 1.0f, 1e-4f);
        for (int c = 0; c < 3; c++) sum[c] += d[c];
    }
    // For even directions each axis averages 0 with a spread near 0.58 / sqrt(4000), about 0.009,
    // so 0.05 leaves wide room for chance but still exposes a lean to one side.
    for (int c = 0; c < 3; c++) EXPECT_LT(fabsf(sum[c] / n), 0.05f) << "axis " << c;
}

TEST(Ordnance, EachParticleKindMovesByItsRule)
{
    const float dt = 0.1f;
    // The expected values belong to one 0.1 s step and must change with dt. Order matters too:
    // smoke is slowed and then lifted, 8.8 + 0.2 = 9, while spray falls first and is then slowed,
    // 7 x 0.9 = 6.3 rather than 9 - 3 = 6.
    struct { int kind; float vx, vy; float wantVx, wantVy, wantSize; } cases[] = {
        { PK_FLAME, 10, 10, 10 * 0.75f, 10 * 0.75f, 2 },
        { PK_SMOKE, 10, 10, 10 * 0.88f, 10 * 0.88f + 0.2f, 2 },
        { PK_SPARK, 10, 10, 10, 10 - 3.0f, 2 },
        { PK_SPRAY, 10, 10, 10 * 0.9f, (10 - 3.0f) * 0.9f, 2 },
        { PK_RING,  0, 0, 0, 0, 2 + 2.6f },
        { 7,        10, 10, 10, 10 - 3.0f, 2 },   // an unknown kind falls like a spark
    };
    for (auto &c : cases) {
        reset();
        // Starting at 100 m keeps the droplet well clear of the 0.4 m line that would end it.
        const float at[3] = { 0, 100, 0 }, v[3] = { c.vx, c.vy, 0 };
        add_part(at, v, 1.0f, 2.0f, 1, 1, 1, c.kind);
        update_parts(dt);
        const Particle &p = parts[0];
        ASSERT_EQ(p.active, 1) << "kind " << c.kind;
        EXPECT_NEAR(p.pos[0], c.vx * dt, 1e-5f) << "kind " << c.kind;   // the old velocity moves it
        EXPECT_NEAR(p.pos[1], 100 + c.vy * dt, 1e-4f) << "kind " << c.kind;
        EXPECT_NEAR(p.vel[0], c.wantVx, 1e-4f) << "kind " << c.kind;
        EXPECT_NEAR(p.vel[1], c.wantVy, 1e-4f) << "kind " << c.kind;
        EXPECT_NEAR(p.size, c.wantSize, 1e-5f) << "kind " << c.kind;
        EXPECT_NEAR(p.life, 0.9f, 1e-6f);
    }
}

TEST(Ordnance, ParticleEndsWhenItsLifeRunsOut)
{
    reset();
    const float at[3] = { 0, 100, 0 }, v[3] = { 0, 0, 0 };
    // Steps of 0.1 s take the life from 0.25 to 0.15, 0.05 and then below zero, so the third
    // update ends it.
    add_part(at, v, 0.25f, 1, 1, 1, 1, PK_SPARK);
    for (int f = 0; f < 2; f++) update_parts(0.1f);
    EXPECT_EQ(parts[0].active, 1);
    update_parts(0.1f);
    EXPECT_EQ(parts[0].active, 0);
}

TEST(Ordnance, DropletRisesFallsAndEndsBelowTheSurfaceLine)
{
    reset();
    const float at[3] = { 0, 0.4f, 0 }, v[3] = { 0, 10, 0 };
    add_part(at, v, 5.0f, 1, 1, 1, 1, PK_SPRAY);
    const float dt = 1.0f / 60.0f;
    float y = 0.4f, top = 0.4f;
    int frames = 0;
    // The cap is 10 s, twice the droplet's life, and merely stops the loop if it never ends.
    while (parts[0].active && frames < 600) {
        // An ended slot need not hold a usable height, so the new one is worked out from the state
        // before the update.
        Particle before = parts[0];
        update_parts(dt);
        frames++;
        y = before.pos[1] + before.vel[1] * dt;
        top = fmaxf(top, y);
        if (y < 0.4f) EXPECT_EQ(parts[0].active, 0) << "frame " << frames;
        else EXPECT_EQ(parts[0].active, 1) << "frame " << frames;
    }
    EXPECT_GT(top, 1.5f);                   // it went up first
    EXPECT_LT(y, 0.4f);                     // and ended on the frame it dropped below 0.4 m
    EXPECT_LT(frames, 600);
}

TEST(Ordnance, FullParticlePoolDropsNewcomersUntilOneDies)
{
    reset();
    const float at[3] = { 0, 100, 0 }, v[3] = { 0, 0, 0 };
    // Slot 123 alone has a life shorter than the 0.1 s step below, so exactly one place opens.
    for (int i = 0; i < MAX_PARTICLES; i++) add_part(at, v, i == 123 ? 0.05f : 10.0f, 1, 1, 1, 1, PK_SPARK);
    Particle before[MAX_PARTICLES];
    memcpy(before, parts, sizeof parts);
    const float far[3] = { 999, 999, 999 };
    add_part(far, v, 1, 1, 0, 0, 0, PK_FLAME);
    boom(far, 1.0f);
    EXPECT_EQ(memcmp(before, parts, sizeof parts), 0);
    update_parts(0.1f);                     // slot 123 times out
    EXPECT_EQ(parts[123].active, 0);
    add_part(far, v, 1, 1, 0, 0, 0, PK_FLAME);
    EXPECT_EQ(parts[123].active, 1);
    EXPECT_EQ(parts[123].kind, PK_FLAME);
    EXPECT_FLOAT_EQ(parts[123].pos[0], 999.0f);
}

TEST(Ordnance, WreckageSizeFollowsThePart)
{
    reset();
    const float at[3] = { 0, 800, 0 };
    // In an empty pool the pieces land in spawn order, so slot number and part number agree.
    for (int part = 0; part < NUM_PARTS; part++) spawn_debris(at, part);
    for (int part = 0; part < NUM_PARTS; part++) {
        EXPECT_EQ(debris[part].part, part);
        EXPECT_FLOAT_EQ(debris[part].size, (part == PART_ENGINE || part == PART_TAIL) ? 1.6f : 2.6f);
        EXPECT_FLOAT_EQ(debris[part].life, 8.0f);
        const float *a = debris[part].axis;
        EXPECT_NEAR(a[0] * a[0] + a[1] * a[1] + a[2] * a[2], 1.0f, 1e-4f);
    }
}

TEST(Ordnance, FortyFirstWreckagePieceIsNotCreated)
{
    const float at[3] = { 0, 800, 0 }, other[3] = { 5, 5, 5 };
    reset();
    for (int i = 0; i < MAX_DEBRIS; i++) spawn_debris(at, PART_LWING);
    Debris before[MAX_DEBRIS];
    memcpy(before, debris, sizeof debris);
    // Notes the draw that follows 40 spawns. The second run repeats the sequence from reset(), so
    // any number used by the refused piece would shift the final rand().
    int next = rand();
    reset();                                // the same 40 again, then one more
    for (int i = 0; i < MAX_DEBRIS; i++) spawn_debris(at, PART_LWING);
    spawn_debris(other, PART_ENGINE);
    EXPECT_EQ(memcmp(before, debris, sizeof debris), 0);
    EXPECT_EQ(rand(), next);                // and the 41st drew nothing
}

TEST(Ordnance, WreckageThatLandsStrikesThreeSparksOneThatTimesOutNone)
{
    reset();
    float g = terrain_h(0, 0);
    // From rest, 2.2 g covers about 690 m in 8 s, so 3000 m cannot be used up, while 20 m takes
    // about 1.4 s, or some 82 frames.
    const float high[3] = { 0, g + 3000, 0 }, low[3] = { 0, g + 20, 0 };
    spawn_debris(high, PART_TAIL);          // 8 s of falling at 2.2 g ends far above the ground
    spawn_debris(low, PART_ENGINE);         // lands within two seconds
    int sparksSeen = 0, frames = 0;
    while ((debris[0].active || debris[1].active) && frames < 1000) {
        int wasLow = debris[1].active, wasHigh = debris[0].active;
        // Emptied before each step so that the counts below show just what this one update
        // spawned.
        memset(parts, 0, sizeof parts);
        update_debris(1.0f / 60.0f);
        frames++;
        if (wasLow && !debris[1].active) {
            EXPECT_EQ(count_kind(PK_SPARK), 3);
            sparksSeen += count_kind(PK_SPARK);
            EXPECT_LT(frames, 120);
        }
        if (wasHigh && !debris[0].active) {
            EXPECT_EQ(count_active(), 0);   // no sparks up there
            EXPECT_NEAR(frames / 60.0f, 8.0f, 0.02f);
        }
    }
    // Also proves that the landing branch ran; had the low piece never landed, this would still be
    // 0.
    EXPECT_EQ(sparksSeen, 3);
}
