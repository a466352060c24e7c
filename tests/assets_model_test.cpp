// assets_model_test.cpp -- the canonical model frame: groups, centre and scale, fixed
// and automatic orientation, planar uvs; the matrix helpers and file reading.
#include "assets/assets.h"
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// triangles from a flat list of positions (3 per vertex), normals (0, 1, 0)
static void build(Model *m, const std::vector<float> &p, const std::vector<int> &mats, const Model *host = 0,
                  int hasUV = 1)
{
    // Nine floats make a triangle in the input. In the model each vertex takes eight, position,
    // normal and uv, hence 24 per triangle.
    int tris = (int)p.size() / 9;
    float *v = (float *)calloc((size_t)tris * 24, sizeof(float));
    int *tm = (int *)malloc(sizeof(int) * tris);
    for (int i = 0; i < tris * 3; i++) {
        memcpy(v + i * 8, &p[i * 3], 3 * sizeof(float));
        v[i * 8 + 4] = 1;
    }
    // The material list repeats over the triangles: {0, 1} gives 0, 1, 0, 1 and so on, and an
    // empty list puts them all on material 0.
    for (int t = 0; t < tris; t++) tm[t] = mats.empty() ? 0 : mats[t % mats.size()];
    // Neither buffer is freed here after the call; drop later releases whatever m->verts points
    // to.
    model_build(m, v, tris, tm, host, hasUV);
}

static Model *fresh(int autoOrient = 1, float size = 1.0f)
{
    Model *m = (Model *)calloc(1, sizeof(Model));
    model_reset(m, 0);
    // The options are set after model_reset, so the reset cannot overwrite them.
    m->autoOrient = autoOrient;
    m->sizeFactor = size;
    return m;
}

static void drop(Model *m)
{
    // The vertices go first, since their pointer is stored in the model that is freed next.
    free(m->verts);
    free(m);
}

static float det3(const float *o)
{
    // The matrix is stored by columns, column c starting at o[c * 4]. A result of 1 means a pure
    // rotation, while -1 would mean a mirrored model with its triangles wound the other way.
    return o[0] * (o[5] * o[10] - o[9] * o[6]) - o[4] * (o[1] * o[10] - o[9] * o[2]) +
           o[8] * (o[1] * o[6] - o[5] * o[2]);
}

// the eight corners of a box as triangles (fan over the corner list, enough for extents)
static std::vector<float> box(float ex, float ey, float ez)
{
    std::vector<float> p;
    // The three low bits of i choose the side on x, y and z: i = 5 is +x, -y, +z.
    for (int i = 0; i < 8; i++) {
        p.push_back((i & 1 ? 0.5f : -0.5f) * ex);
        p.push_back((i & 2 ? 0.5f : -0.5f) * ey);
        p.push_back((i & 4 ? 0.5f : -0.5f) * ez);
    }
    // Eight corners do not divide into triangles; a ninth point at the centre completes the third
    // one without widening the extents.
    p.push_back(0); p.push_back(0); p.push_back(0);   // 9 vertices: 3 triangles
    return p;
}

TEST(Model, AllVerticesAtOnePointScaleByTheFactorAlone)
{
    Model *m = fresh(1, 26.0f);
    build(m, std::vector<float>(27, 2.0f), {});
    EXPECT_EQ(m->built, 1);
    // With no spread to measure, the scale comes out as if the radius were 1: 5.5 * 26 = 143.
    EXPECT_FLOAT_EQ(m->scale, 5.5f * 26.0f);
    EXPECT_FLOAT_EQ(m->center[0], 2.0f);
    drop(m);
}

TEST(Model, ScaleIgnoresTheFarthestFivePercent)
{
    std::vector<float> p;
    const float unit[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 58; i++) p.insert(p.end(), unit[i % 6], unit[i % 6] + 3);
    // These two bring the count to 60 vertices, 20 triangles. Five percent of 60 is three, so both
    // outliers are left out and the radius stays 1. They lie opposite each other, which keeps the
    // centre at the origin.
    p.insert(p.end(), {100, 0, 0, -100, 0, 0});
    Model *m = fresh();
    build(m, p, {});
    EXPECT_NEAR(m->scale, 5.5f, 1e-4f);
    drop(m);
}

TEST(Model, AutomaticOrientationAxesAndTies)
{
    // extents, then the expected source axis of output x (L), y (T) and z (S)
    struct { float e[3]; int L, T, S; } cases[] = {
        {{10, 1, 3}, 0, 1, 2},
        {{1, 10, 3}, 1, 0, 2},
        {{10, 10, 3}, 0, 2, 1},
        {{10, 3, 3}, 0, 2, 1},
        {{3, 1, 10}, 2, 1, 0},
    };
    // The longest extent goes to output x, the shortest to y and the remaining one to z. On a tie
    // x takes the earlier axis and y the later: extents 10, 3, 3 give L = 0, T = 2, S = 1.
    for (auto &c : cases) {
        Model *m = fresh();
        build(m, box(c.e[0], c.e[1], c.e[2]), {});
        const float *o = m->orient;
        // row r of the 3x3 picks source axis: o[axis * 4 + r]
        EXPECT_NE(o[c.L * 4 + 0], 0) << c.e[0] << " " << c.e[1] << " " << c.e[2];
        EXPECT_NE(o[c.T * 4 + 1], 0) << c.e[0] << " " << c.e[1] << " " << c.e[2];
        EXPECT_NE(o[c.S * 4 + 2], 0) << c.e[0] << " " << c.e[1] << " " << c.e[2];
        // Swapping two axes alone mirrors the model, as in the 10, 10, 3 case where y and z change
        // places, so one axis must also change sign to bring the determinant back to 1.
        EXPECT_FLOAT_EQ(det3(o), 1.0f);
        EXPECT_EQ(o[15], 1.0f);
        drop(m);
    }
}

TEST(Model, TallerEndOfTheMiddleAxisGoesTowardPlusZ)
{
    // fuselage along x, wings along z, a fin at the -z end standing up in +y
    std::vector<float> p = {-5, 0, 0, 5, 0, 0, 0, 0, 1.5f,    0, 0, -1.5f, 1, 0, 1.5f, -1, 0, 1.5f,
                            0, 1, -1.5f, 0.2f, 0, -1.5f, -0.2f, 0, -1.5f};
    Model *m = fresh();
    build(m, p, {});
    EXPECT_EQ(m->orient[2 * 4 + 2], -1.0f);     // sS
    EXPECT_EQ(m->orient[1 * 4 + 1], 1.0f);      // sT: the fin side is up
    // Vertex 6 is the fin's tip, (0, 1, -1.5) in the source.
    float *fin = m->verts + 6 * 8;
    EXPECT_GT(fin[2], 0);
    EXPECT_GT(fin[1], 0);
    // Here y keeps its sign and z is turned round, so x has to be turned round too: -1 * 1 * -1 =
    // 1.
    EXPECT_FLOAT_EQ(det3(m->orient), 1.0f);
    drop(m);
}

TEST(Model, FixedOrientationTurnsAboutXThenYThenZ)
{
    Model *m = fresh(0);
    m->rotDeg[0] = 90;                          // y -> z
    m->rotDeg[2] = 90;                          // then x -> y
    build(m, {0, 0, 0, 0, 1, 0, 1, 0, 0, 0, -1, 0, -1, 0, 0, 0, 0, 0}, {});
    float v[3];
    const float src[3] = {0, 1, 0};
    // The x turn takes (0, 1, 0) to (0, 0, 1), which the z turn leaves alone. In the opposite
    // order the z turn would come first and give (-1, 0, 0), so this vector tells the two orders
    // apart.
    m_dir(v, m->orient, src);
    EXPECT_NEAR(v[0], 0, 1e-6);
    EXPECT_NEAR(v[1], 0, 1e-6);
    EXPECT_NEAR(v[2], 1, 1e-6);
    const float sx[3] = {1, 0, 0};
    m_dir(v, m->orient, sx);
    EXPECT_NEAR(v[1], 1, 1e-6);
    drop(m);
}

TEST(Model, TwoHundredAlternatingTrianglesFillOneHundredSixtyGroups)
{
    std::vector<float> p(200 * 9, 0.0f);
    for (int i = 0; i < 200 * 9; i++) p[i] = (float)(i % 7);
    Model *m = fresh();
    // Alternating materials make every triangle start a new group, 200 in all, which is more than
    // the model can hold.
    build(m, p, {0, 1});
    ASSERT_EQ(m->groupCount, MODEL_GROUPS);
    for (int g = 0; g < 159; g++) {
        EXPECT_EQ(m->groups[g].first, g * 3);
        EXPECT_EQ(m->groups[g].count, 3);
        EXPECT_EQ(m->groups[g].mat, g % 2);
    }
    EXPECT_EQ(m->groups[159].first, 159 * 3);
    // Once the table is full, the last group takes the remaining 41 triangles, 123 vertices,
    // whatever their material.
    EXPECT_EQ(m->groups[159].count, (200 - 159) * 3);
    drop(m);
}

TEST(Model, SubPartUsesTheHostFrame)
{
    Model *host = fresh();
    build(host, box(10, 1, 3), {});
    Model *part = fresh();
    // The part lies far from the host's box and has another size, so measuring its own vertices
    // would give a different centre and scale.
    build(part, {100, 100, 100, 101, 100, 100, 100, 101, 100}, {}, host);
    EXPECT_EQ(memcmp(part->center, host->center, sizeof host->center), 0);
    EXPECT_EQ(part->scale, host->scale);
    EXPECT_EQ(memcmp(part->orient, host->orient, sizeof host->orient), 0);
    // The expected position is worked out by hand in the build's order: take off the host's
    // centre, scale, then turn.
    float q[3] = {(100 - host->center[0]) * host->scale, (100 - host->center[1]) * host->scale,
                  (100 - host->center[2]) * host->scale}, w[3];
    m_dir(w, host->orient, q);
    EXPECT_FLOAT_EQ(part->verts[0], w[0]);
    EXPECT_FLOAT_EQ(part->verts[1], w[1]);
    drop(host);
    drop(part);
}

TEST(Model, PlanarUvsFromFinalPositionsAndCentroid)
{
    Model *m = fresh(0);
    build(m, {-6, 0, -6, 6, 0, -6, 0, 0, 6}, {}, 0, 0);
    EXPECT_EQ(m->genUV, 1);
    for (int i = 0; i < 3; i++) {
        const float *v = m->verts + i * 8;
        // Twelve units of the final position span the texture's width: x = -6 gives 0, x = 3 gives
        // 0.75 and x = 6 gives 1.
        EXPECT_FLOAT_EQ(v[6], v[0] / 12 + 0.5f);                 // normals point up
        // The second coordinate is halved, so these faces use only half the texture's height: z =
        // 3 gives 0.375.
        EXPECT_FLOAT_EQ(v[7], (v[2] / 12 + 0.5f) * 0.5f);
    }
    EXPECT_NEAR(m->centroid[0], 0, 1e-5);
    EXPECT_NEAR(m->centroid[2], 0, 1e-5);
    drop(m);
}

TEST(Model, MatrixProductMayWriteOverItsInput)
{
    float a[16], b[16], ref[16], out[16];
    for (int i = 0; i < 16; i++) { a[i] = (float)(i + 1); b[i] = (float)(i % 5) - 2; }
    // The reference product a * b is computed into a separate array, with the element at row r,
    // column c in slot c * 4 + r.
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) {
            float s = 0;
            for (int k = 0; k < 4; k++) s += a[k * 4 + r] * b[c * 4 + k];
            ref[c * 4 + r] = s;
        }
    memcpy(out, a, sizeof a);
    // The result is also the left factor here; storing each element straight into it would spoil
    // values that later sums still need.
    m_mul(out, out, b);
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(out[i], ref[i]);
    // Slots 12 to 14 hold the translation 7, 8, 9, which a direction must not pick up.
    float t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1}, v[3];
    const float one[3] = {1, 2, 3};
    m_dir(v, t, one);                           // no translation
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[2], 3);
}

TEST(Model, ClearPartNamesAndFloatOrder)
{
    struct { const char *name; int clear; } cases[] = {
        {"Canopy", 1}, {"canopy_frame", 1}, {"glass", 1}, {"Propeller", 1}, {"prop_blade", 1},
        {"GLASS", 0}, {"Body", 0}, {"", 0}, {"CANOPY", 0},
    };
    // Letter case counts: Canopy and canopy_frame match, while CANOPY and GLASS do not.
    for (auto &c : cases) EXPECT_EQ(mat_clear(c.name), c.clear) << c.name;
    float a = 1, b = 2;
    EXPECT_EQ(cmp_float(&a, &b), -1);
    EXPECT_EQ(cmp_float(&b, &a), 1);
    EXPECT_EQ(cmp_float(&a, &a), 0);
}

TEST(Model, ReadFileAllReadsOnlyRegularFiles)
{
    const char *path = "ReadFileAllReadsOnlyRegularFiles.bin";
    FILE *f = fopen(path, "wb");
    fwrite("ab\0c", 1, 4, f);
    fclose(f);
    int len = 0;
    char *d = read_file_len(path, &len);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(len, 4);
    // Five bytes are compared for a length of four: the nul inside the file must not cut it short,
    // and another nul must follow the data.
    EXPECT_EQ(memcmp(d, "ab\0c\0", 5), 0);
    free(d);
    unlink(path);
    // The file was just removed, so this is the missing-file case.
    EXPECT_EQ(read_file_all(path), nullptr);
    EXPECT_EQ(read_file_all("."), nullptr);
    // This device never reaches an end of file, so reading it whole would not finish.
    EXPECT_EQ(read_file_all("/dev/zero"), nullptr);
}
