// The colour rule and the vertex range of a model's draw groups, shared by the
// shader and fixed-function drawing paths.
#include <gtest/gtest.h>
#include <string.h>
#include "assets/assets.h"

static Model one_group_model(const char *mat, int hasTex, int genUV, int dark)
{
    static Model m;
    memset(&m, 0, sizeof m);
    m.built = 1;
    m.vertCount = 6;
    m.matCount = 1;
    snprintf(m.mats[0].name, sizeof m.mats[0].name, "%s", mat);
    m.mats[0].tex = 7;
    m.mats[0].hasTex = hasTex;
    m.mats[0].color[0] = 0.5f; m.mats[0].color[1] = 0.25f; m.mats[0].color[2] = 0.125f;
    m.groupCount = 1;
    m.groups[0].count = 6;
    m.genUV = genUV;
    m.darkPart = dark;
    return m;
}

struct LookCase {
    const char *mat; int hasTex, genUV, dark; unsigned fallback;
    unsigned tex; int textured; float r, g, b;
};

static const LookCase LOOKS[] = {
    // material     hasTex genUV dark fallback  tex textured  r      g      b
    { "Propeller",  1,     0,    0,   0,        0,  0,        0.1f,  0.09f, 0.08f },  // even with a texture
    { "blade_prop", 0,     1,    1,   9,        0,  0,        0.1f,  0.09f, 0.08f },
    { "Canopy",     1,     0,    0,   9,        0,  0,        0.16f, 0.2f,  0.26f },
    { "glass01",    0,     0,    1,   0,        0,  0,        0.16f, 0.2f,  0.26f },  // clear beats dark
    { "metal",      1,     0,    1,   9,        0,  0,        0.13f, 0.13f, 0.15f },  // gear sub-part
    { "metal",      1,     1,    0,   9,        7,  1,        1,     1,     1     },  // own texture first
    { "metal",      0,     1,    0,   9,        9,  1,        1,     1,     1     },  // generated uvs: fallback
    { "metal",      0,     1,    0,   0,        0,  0,        0.5f,  0.25f, 0.125f }, // no fallback: colour
    { "metal",      0,     0,    0,   9,        0,  0,        0.5f,  0.25f, 0.125f }, // own uvs: no fallback
    { "PROPELLER",  0,     0,    0,   0,        0,  0,        0.5f,  0.25f, 0.125f }, // names are case-sensitive
};

TEST(Assets, GroupLookFollowsTheColourRules)
{
    for (const LookCase &c : LOOKS) {
        Model m = one_group_model(c.mat, c.hasTex, c.genUV, c.dark);
        GroupLook look;
        group_look(&m, 0, c.fallback, &look);
        SCOPED_TRACE(testing::Message() << c.mat << " hasTex " << c.hasTex << " genUV " << c.genUV
                                        << " dark " << c.dark << " fallback " << c.fallback);
        EXPECT_EQ(look.textured, c.textured);
        if (c.textured) { EXPECT_EQ(look.tex, c.tex); }
        EXPECT_FLOAT_EQ(look.color[0], c.r);
        EXPECT_FLOAT_EQ(look.color[1], c.g);
        EXPECT_FLOAT_EQ(look.color[2], c.b);
    }
}

TEST(Assets, GroupWithMaterialOutsideTheModelUsesMaterialZero)
{
    Model m = one_group_model("metal", 0, 0, 0);
    m.groups[0].mat = 99;
    GroupLook look;
    group_look(&m, 0, 0, &look);
    EXPECT_FLOAT_EQ(look.color[0], 0.5f);
}

struct RangeCase { int first, count, vertCount; int drawn, outFirst, outCount; };

static const RangeCase RANGES[] = {
    // first count verts  drawn first count
    { 0,     6,    6,     1,    0,    6 },
    { 6,     3,    6,     0,    0,    0 },   // starts at the end: nothing
    { 3,     9,    6,     1,    3,    3 },   // runs past the end: cut there
    { 0,     0,    6,     0,    0,    0 },
    { -3,    6,    6,     0,    0,    0 },
    { 2,    -4,    6,     0,    0,    0 },
};

TEST(Assets, GroupRangeStaysInsideTheVertices)
{
    for (const RangeCase &c : RANGES) {
        Model m = one_group_model("metal", 0, 0, 0);
        m.vertCount = c.vertCount;
        m.groups[0].first = c.first;
        m.groups[0].count = c.count;
        int f = 0, n = 0;
        SCOPED_TRACE(testing::Message() << "first " << c.first << " count " << c.count);
        EXPECT_EQ(group_range(&m, 0, &f, &n), c.drawn);
        if (c.drawn) { EXPECT_EQ(f, c.outFirst); EXPECT_EQ(n, c.outCount); }
    }
}
