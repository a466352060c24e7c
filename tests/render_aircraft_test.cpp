// Which model set an aircraft is drawn with, the draw range and its model matrix.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>
#include "app/app.h"
#include "render/render.h"
#include "assets/assets.h"
#include "flight/flight.h"

// Fills the global set registry by hand and asks aircraft_set which entry a type and side resolve
// to, then checks the range test and the model matrix on a bare Plane. The registry and the two
// side fallbacks are globals, so SetUp empties them before each fixture test, and slots follow the
// order of add_set calls.
class AircraftSets : public testing::Test {
protected:
    void SetUp() override
    {
        game_reset();
        memset(reg, 0, sizeof reg);
        regN = 0;
        setPlayer = setEnemy = 0;
    }
    void add_set(const char *folder)
    {
        ModelSet *s = &reg[regN++];
        snprintf(s->name, sizeof s->name, "%s", folder);
        s->body.built = 1;
    }
};

TEST_F(AircraftSets, OwnFolderWinsOverFallbacks)
{
    add_set("Bf-109-G");
    add_set("A6M2-Zero");
    setPlayer = &reg[0];
    setEnemy = &reg[0];
    // Both fallbacks point at slot 0, so getting slot 1 proves the folder match is tried first.
    EXPECT_EQ(aircraft_set(15, 1), &reg[1]);
    EXPECT_EQ(aircraft_set(16, 0), &reg[1]);    // the Ki-84 shares the Zero's folder
}

TEST_F(AircraftSets, MissingFolderUsesTheSidesFallback)
{
    add_set("Bf-109-G");
    add_set("Yak-3");
    setPlayer = &reg[1];
    setEnemy = &reg[0];
    EXPECT_EQ(aircraft_set(5, 0), &reg[1]);
    EXPECT_EQ(aircraft_set(5, 1), &reg[0]);
    setEnemy = 0;
    EXPECT_EQ(aircraft_set(5, 1), &reg[0]);     // no fallback: the first set
}

TEST_F(AircraftSets, TypeOutsideTheTableUsesTheSpitfireFolder)
{
    add_set("Yak-3");
    add_set("Spitfire-MkI");
    // The Spitfire sits in slot 1 on purpose: falling back to the first set would give slot 0 and
    // fail.
    EXPECT_EQ(aircraft_set(40, 1), &reg[1]);
    EXPECT_EQ(aircraft_set(-1, 0), &reg[1]);
}

TEST_F(AircraftSets, NothingRegisteredAndNoFallbackDrawsNothing)
{
    EXPECT_EQ(aircraft_set(0, 0), nullptr);
    EXPECT_EQ(aircraft_set(11, 1), nullptr);
}

TEST(Aircraft, DrawnUpTo15000MetresFromTheCamera)
{
    Plane p;
    memset(&p, 0, sizeof p);
    // The camera stands off the origin, so a distance measured from the world origin would
    // misjudge the 15001 case.
    camPos[0] = 100; camPos[1] = 500; camPos[2] = -200;
    const struct { float dx; int in; } cases[] = { { 14999, 1 }, { 15000, 1 }, { 15001, 0 }, { -15001, 0 } };
    for (auto c : cases) {
        p.pos[0] = camPos[0]; p.pos[1] = camPos[1]; p.pos[2] = camPos[2] + c.dx;
        EXPECT_EQ(aircraft_in_range(&p), c.in) << c.dx;
    }
}

TEST(Aircraft, ModelMatrixHasRightUpBackAndPosition)
{
    Plane p;
    memset(&p, 0, sizeof p);
    p.yaw = 0.7f; p.pitch = -0.3f; p.roll = 1.1f;
    p.pos[0] = 10; p.pos[1] = 20; p.pos[2] = 30;
    float M[16], F[3], U[3], R[3];
    aircraft_matrix(&p, M);
    pose_basis(p.yaw, p.pitch, p.roll, F, U, R);
    for (int i = 0; i < 3; i++) {
        EXPECT_FLOAT_EQ(M[i], R[i]);
        EXPECT_FLOAT_EQ(M[4 + i], U[i]);
        // The matrix is column-major and the model's nose points along -z, so the third column
        // holds minus forward.
        EXPECT_FLOAT_EQ(M[8 + i], -F[i]);
        EXPECT_FLOAT_EQ(M[12 + i], p.pos[i]);
    }
    EXPECT_FLOAT_EQ(M[15], 1);
    // a proper rotation: right x up = back
    EXPECT_NEAR(R[1] * U[2] - R[2] * U[1], -F[0], 1e-5);
}
