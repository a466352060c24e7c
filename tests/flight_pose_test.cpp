// Aircraft pose basis and the search for an own airfield near a point.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>
#include "app/app.h"
#include "flight/flight.h"

static const float PI = 3.14159265358979f;

static void expect_vec(const float *v, float x, float y, float z, const char *what)
{
    EXPECT_NEAR(v[0], x, 1e-6) << what;
    EXPECT_NEAR(v[1], y, 1e-6) << what;
    EXPECT_NEAR(v[2], z, 1e-6) << what;
}

TEST(Flight, PoseBasisAtTheListedAngles)
{
    struct { float yaw, pitch, roll; float F[3], U[3], R[3]; } cases[] = {
        //  yaw      pitch    roll        forward          up                         right
        { 0,       0,       0,      { 0, 0, -1}, { 0, 1, 0},                 { 1, 0, 0} },
        { PI / 2,  0,       0,      {-1, 0,  0}, { 0, 1, 0},                 { 0, 0, -1} },   // toward -X
        { PI,      0,       0,      { 0, 0,  1}, { 0, 1, 0},                 {-1, 0, 0} },
        { 0,       PI / 2,  0,      { 0, 1,  0}, { 0, 0, 1},                 { 1, 0, 0} },    // nose up
        { 0,       0,       0.5f,   { 0, 0, -1}, {-sinf(0.5f), cosf(0.5f), 0}, {cosf(0.5f), sinf(0.5f), 0} },
        { 0,       0,       PI / 2, { 0, 0, -1}, {-1, 0, 0},                 { 0, 1, 0} },    // right wing straight up
    };
    for (auto &c : cases) {
        float F[3], U[3], R[3];
        pose_basis(c.yaw, c.pitch, c.roll, F, U, R);
        SCOPED_TRACE(testing::Message() << c.yaw << " " << c.pitch << " " << c.roll);
        expect_vec(F, c.F[0], c.F[1], c.F[2], "forward");
        expect_vec(U, c.U[0], c.U[1], c.U[2], "up");
        expect_vec(R, c.R[0], c.R[1], c.R[2], "right");
    }
}

static float dot(const float *a, const float *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// whatever the angles, R, U, -F are the columns of a rotation: unit, orthogonal, R x U = -F
TEST(Flight, PoseBasisIsARightHandedRotation)
{
    for (int i = 0; i < 500; i++) {
        float yaw = (i * 0.37f) - 90, pitch = sinf(i * 1.3f) * 1.5f, roll = (i % 17) * 0.4f - 3;
        float F[3], U[3], R[3];
        pose_basis(yaw, pitch, roll, F, U, R);
        EXPECT_NEAR(dot(F, F), 1, 1e-5);
        EXPECT_NEAR(dot(U, U), 1, 1e-5);
        EXPECT_NEAR(dot(R, R), 1, 1e-5);
        EXPECT_NEAR(dot(F, U), 0, 1e-5);
        EXPECT_NEAR(dot(F, R), 0, 1e-5);
        EXPECT_NEAR(dot(U, R), 0, 1e-5);
        float cx = R[1] * U[2] - R[2] * U[1], cy = R[2] * U[0] - R[0] * U[2], cz = R[0] * U[1] - R[1] * U[0];
        EXPECT_NEAR(cx, -F[0], 1e-5);
        EXPECT_NEAR(cy, -F[1], 1e-5);
        EXPECT_NEAR(cz, -F[2], 1e-5);
    }
}

TEST(Flight, PoseBasisWithoutUpAndRightGivesTheSameForward)
{
    float F1[3], F2[3], U[3], R[3];
    pose_basis(0.7f, -0.3f, 1.1f, F1, U, R);
    pose_basis(0.7f, -0.3f, 1.1f, F2, 0, 0);
    EXPECT_EQ(memcmp(F1, F2, sizeof F1), 0);
    pose_basis(0.7f, -0.3f, 1.1f, F2, 0, R);
    pose_basis(0.7f, -0.3f, 1.1f, F2, U, 0);
}

struct FlightAirfields : ::testing::Test {
    void SetUp() override { game_reset(); }
    void TearDown() override { SetUp(); }
    void add(float x, float z, int owner) { afs[naf].x = x; afs[naf].z = z; afs[naf].owner = owner; naf++; }
};

TEST_F(FlightAirfields, NearestOwnAirfieldIsTheFirstWithinSevenHundredMetres)
{
    add(0, 0, 1);             // 0 enemy
    add(600, 0, 0);           // 1 own
    add(100, 0, 0);           // 2 own
    add(0, 650, 2);           // 3 neutral
    add(-2000, 0, 0);         // 4 own
    struct { float x, z; int expect; } cases[] = {
        {     0,   0,  1 },   // 1 and 2 both in reach: the lower index, not the closer
        {   300, 300,  1 },
        {  -500,   0,  2 },   // 1 is 1100 m away
        { -1500,   0,  4 },
        { -1300,   0, -1 },   // 4 exactly 700 m away: out of reach
        {     0, 800, -1 },   // only the neutral field is near
    };
    float p[3] = { 0, 100, 0 };
    for (auto &c : cases) {
        p[0] = c.x; p[2] = c.z;
        EXPECT_EQ(af_near_own(p), c.expect) << c.x << "," << c.z;
    }
}

TEST_F(FlightAirfields, AirfieldsBeyondTheCountInUseAreNotSearched)
{
    add(5000, 0, 1);
    afs[1].x = 0; afs[1].z = 0; afs[1].owner = 0;   // a stale record past naf
    float p[3] = { 0, 0, 0 };
    EXPECT_EQ(af_near_own(p), -1);
    naf = 2;
    EXPECT_EQ(af_near_own(p), 1);
}
