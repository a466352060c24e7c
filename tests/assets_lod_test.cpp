// assets_lod_test.cpp -- levels of detail of the generated pack and of small fixtures:
// each level keeps its share of the triangles, every index stays inside its vertices,
// a group that cannot shrink keeps its triangles, and a model that will not simplify
// keeps its full level only.
#include "assets/assets.h"
#include "campaign/campaign.h"
#include "flight/flight_specs.h"
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

static std::string models_dir() { return std::string(KORVA_BIN_DIR) + "/models"; }

static void load(Model *m, const std::string &path, const Model *host)
{
    memset(m, 0, sizeof *m);
    m->sizeFactor = 1.0f;
    glb_load(m, path.c_str(), host);
}

static void drop(Model *m)
{
    model_lod_free(m);
    model_speck_free(m);
    free(m->verts);
    memset(m, 0, sizeof *m);
}

static void expect_sound_levels(const Model &m, const std::string &what)
{
    const ModelLod *l = m.lod;
    ASSERT_TRUE(l) << what;
    for (int lv = 1; lv < l->levels; lv++) {
        int sum = 0;
        for (int g = 0; g < m.groupCount; g++) {
            EXPECT_EQ(l->count[lv][g] % 3, 0) << what;
            EXPECT_EQ(l->first[lv][g], l->levelFirst[lv] + sum) << what << " level " << lv;
            sum += l->count[lv][g];
        }
        EXPECT_EQ(sum, l->levelCount[lv]) << what;
        EXPECT_EQ(sum / 3, l->tris[lv]) << what;
        EXPECT_LE(l->tris[lv], 0.6f * l->tris[lv - 1]) << what << " level " << lv;
    }
    // every index inside its own level's vertices, and the levels' vertices back to back
    int nv = 0;
    for (int lv = 1; lv < l->levels; lv++) {
        EXPECT_EQ(l->levelVert[lv], nv) << what;
        nv += l->levelVerts[lv];
        for (int i = l->levelFirst[lv]; i < l->levelFirst[lv] + l->levelCount[lv]; i++)
            ASSERT_LT(l->idx[i], (unsigned)l->levelVerts[lv]) << what << " level " << lv;
    }
    EXPECT_EQ(nv, l->vertCount) << what;
    for (int lv = 2; lv < l->levels; lv++) EXPECT_LT(l->levelVerts[lv], l->levelVerts[lv - 1]) << what;
    float r = 0;
    for (int i = 0; i < m.vertCount; i++) {
        const float *v = m.verts + i * 8;
        r = std::max(r, sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    }
    EXPECT_FLOAT_EQ(l->radius, r) << what;
}

TEST(Lod, EveryPackBodyGetsAQuarterAndASixteenth)
{
    long bytes = 0;
    int bodies = 0;
    for (int i = 0; i < NUM_SPECS; i++) {
        std::string f = SPEC_FOLDER[i], path = models_dir() + "/" + f + "/" + f + ".glb";
        Model m;
        load(&m, path, NULL);
        if (!m.built) continue;
        bodies++;
        ASSERT_EQ(model_build_lods(&m), 4) << f;
        expect_sound_levels(m, f);
        // about a quarter and a sixteenth: locked borders and small groups keep some more
        EXPECT_LE(m.lod->tris[1], 0.40f * m.lod->tris[0]) << f;
        EXPECT_LE(m.lod->tris[2], 0.15f * m.lod->tris[0]) << f;
        EXPECT_GE(m.lod->tris[2], 40) << f;
        EXPECT_LE(m.lod->tris[3], 0.5f * m.lod->tris[2]) << f;
        EXPECT_GE(m.lod->tris[3], 12) << f;      // still an aircraft's outline
        printf("%-18s %5d %5d %5d %5d tris, %ld KB\n", f.c_str(), m.lod->tris[0], m.lod->tris[1],
               m.lod->tris[2], m.lod->tris[3], model_lod_bytes(&m) / 1024);
        bytes += model_lod_bytes(&m);
        drop(&m);
    }
    ASSERT_GE(bodies, 20);
    EXPECT_LT(bytes, 8L << 20);             // a few MB for the whole pack
}

// n x n quads of a flat square, one material: simplifies to almost nothing
static void grid_model(Model *m, int n, int mats)
{
    memset(m, 0, sizeof *m);
    int tris = 2 * n * n;
    float *v = (float *)calloc((size_t)tris * 3 * 8, sizeof(float));
    int *mat = (int *)calloc((size_t)tris, sizeof(int));
    int t = 0;
    for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++) {
            float x0 = (float)i / n, x1 = (float)(i + 1) / n, z0 = (float)j / n, z1 = (float)(j + 1) / n;
            float q[6][2] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z0}, {x1, z1}, {x0, z1}};
            for (int k = 0; k < 6; k++) {
                float *p = v + ((size_t)t * 3 + (k % 3)) * 8;
                if (k == 3) t++;
                p = v + ((size_t)(t) * 3 + (k % 3)) * 8;
                p[0] = q[k][0] - 0.5f; p[1] = 0; p[2] = q[k][1] - 0.5f;
                p[4] = 1;                   // normal up
                p[6] = q[k][0]; p[7] = q[k][1];
            }
            mat[t] = mat[t - 1] = (i < n / 2 || mats == 1) ? 0 : 1;
            t++;
        }
    m->verts = v;
    m->vertCount = tris * 3;
    m->matCount = mats;
    m->groupCount = mats;
    // one group per material: the model keeps its triangle order by material
    m->groups[0] = {0, 0, tris * 3};
    m->built = 1;
    free(mat);
}

TEST(Lod, AFlatGridCollapsesButKeepsItsBorder)
{
    Model m;
    grid_model(&m, 16, 1);
    ASSERT_GE(model_build_lods(&m), 3);
    expect_sound_levels(m, "grid");
    // the locked rim of 64 edges keeps the simplest level from vanishing
    EXPECT_GE(m.lod->tris[2], 16);
    EXPECT_LT(m.lod->tris[2], m.lod->tris[0] / 4);
    drop(&m);
}

TEST(Lod, ASingleTriangleKeepsItsFullLevelOnly)
{
    Model m;
    memset(&m, 0, sizeof m);
    m.verts = (float *)calloc(3 * 8, sizeof(float));
    m.verts[8] = 1; m.verts[18] = 1;
    m.vertCount = 3;
    m.groupCount = 1;
    m.groups[0] = {0, 0, 3};
    m.built = 1;
    EXPECT_EQ(model_build_lods(&m), 1);
    ASSERT_TRUE(m.lod);
    EXPECT_EQ(m.lod->levels, 1);
    EXPECT_EQ(m.lod->idx, nullptr);
    EXPECT_FLOAT_EQ(m.lod->radius, 1.0f);
    drop(&m);
    Model empty;
    memset(&empty, 0, sizeof empty);
    EXPECT_EQ(model_build_lods(&empty), 0);
    EXPECT_EQ(empty.lod, nullptr);
}

// A file that repeats one face (or gives faces with a corner twice) is simplified from
// its distinct triangles: 300,000 copies once held the start-up for minutes, so the
// levels are made on a thread of their own, and a build still going after half a
// minute (a generous deadline for what takes well under a second) ends the run; they
// hold what the grid and the one repeated face make.
TEST(Lod, RepeatedAndDegenerateFacesAreSimplifiedOnce)
{
    const int copies = 300000, flat = 1000;
    Model grid;
    grid_model(&grid, 8, 1);                // 128 triangles
    const int own = grid.vertCount / 3, tris = own + copies + flat;
    Model m = grid;
    m.verts = (float *)calloc((size_t)tris * 3 * 8, sizeof(float));
    memcpy(m.verts, grid.verts, (size_t)own * 3 * 8 * sizeof(float));
    for (int t = own; t < tris; t++)
        for (int k = 0; k < 3; k++) {
            float *p = m.verts + ((size_t)t * 3 + k) * 8;
            const float *src = grid.verts + (t < own + copies ? k : 0) * 8;   // the first face, or its first corner thrice
            memcpy(p, src, 8 * sizeof(float));
        }
    free(grid.verts);
    m.vertCount = tris * 3;
    m.groups[0] = {0, 0, tris * 3};
    std::future<int> levels = std::async(std::launch::async, [&m] { return model_build_lods(&m); });
    if (levels.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the levels took minutes";
        fflush(stdout);
        std::_Exit(1);
    }
    ASSERT_GE(levels.get(), 2);
    expect_sound_levels(m, "repeated faces");
    EXPECT_LE(m.lod->tris[1], own);         // the grid and the face, each once at most
    EXPECT_EQ(m.lod->tris[0], tris);        // the full level draws the file as it is
    drop(&m);
}

// a cube of side 2 about c made of n x n quads a face, wound outward (or turned inside
// out); `open` leaves the top face away, `slit` only its first quad. Each face has its
// own normals, so its corners meet the next face's by position only.
static void box_model(Model *m, int n, bool inward, bool open, const float c[3], bool slit = false)
{
    memset(m, 0, sizeof *m);
    int faces = open ? 5 : 6, tris = faces * 2 * n * n - (slit ? 2 : 0);
    float *v = (float *)calloc((size_t)tris * 3 * 8, sizeof(float));
    // per face: the u and v axes and the normal's axis and sign, u x v pointing out
    static const int AX[6][3] = { {0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0} };
    static const float SG[6] = { 1, -1, 1, -1, 1, -1 };
    int t = 0;
    for (int f = 0; f < faces; f++) {
        int a = AX[f][0], b = AX[f][1], nrm = AX[f][2];
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++) {
                if (slit && f == faces - 1 && i == 0 && j == 0) continue;
                float u0 = -1 + 2.0f * i / n, u1 = -1 + 2.0f * (i + 1) / n;
                float w0 = -1 + 2.0f * j / n, w1 = -1 + 2.0f * (j + 1) / n;
                float q[6][2] = {{u0, w0}, {u1, w0}, {u1, w1}, {u0, w0}, {u1, w1}, {u0, w1}};
                for (int k = 0; k < 6; k++) {
                    int kk = inward ? (k / 3) * 3 + 2 - k % 3 : k;   // the other way round
                    float *p = v + ((size_t)t * 3 + (size_t)k) * 8;
                    p[a] = q[kk][0] + c[a];
                    p[b] = q[kk][1] + c[b];
                    p[nrm] = SG[f] + c[nrm];
                    p[3 + nrm] = inward ? -SG[f] : SG[f];
                }
                t += 2;
            }
    }
    m->verts = v;
    m->vertCount = tris * 3;
    m->matCount = 1;
    m->groupCount = 1;
    m->groups[0] = {0, 0, tris * 3};
    for (int k = 0; k < 3; k++) m->centroid[k] = c[k];
    m->built = 1;
}

TEST(Lod, OnlyAClosedSurfaceWoundOutwardMayDropItsBackFaces)
{
    const float at[3] = { 3, -1, 2 };
    // closed: whether the model's own triangles may drop their back faces; a slit as
    // short as a quarter of the model's size lets only its small levels drop them
    struct { int n; bool inward, open, slit; int outward, closed; const char *what; } cases[] = {
        {8, false, false, false, 1, 1, "closed and wound outward"},
        {8, true, false, false, 0, 0, "turned inside out"},
        {8, false, true, false, 0, 0, "open at the top"},
        {32, false, false, true, 1, 0, "a quad short of closed"},
    };
    for (auto &c : cases) {
        Model m;
        box_model(&m, c.n, c.inward, c.open, at, c.slit);
        ASSERT_GE(model_build_lods(&m), 3) << c.what;
        EXPECT_EQ(m.lod->outward, c.outward) << c.what;
        EXPECT_EQ(m.lod->closed[0], c.closed) << c.what;
        EXPECT_EQ(m.lod->closed[1], c.closed) << c.what << ": a quarter is as large";
        EXPECT_EQ(m.lod->closed[2], c.outward) << c.what << ": a sixteenth's gaps are under a pixel";
        EXPECT_EQ(model_level_closed(&m, 2), c.outward) << c.what;
        // its own size about its centre, beside its reach from the model origin
        EXPECT_NEAR(m.lod->spread, sqrtf(3.0f), 1e-4f) << c.what;
        EXPECT_NEAR(m.lod->radius, sqrtf(16.0f + 4.0f + 9.0f), 1e-4f) << c.what;
        drop(&m);
    }
}

// The pack's bodies, and the seaplane's floats, carry a speck of their own: it becomes
// the smallest level in place of the simplified one, a few dozen triangles that are
// closed and wound outward, so their back faces go. It is taken once, at the build.
TEST(Lod, ThePackSpecksAreTheirOwnClosedLevel)
{
    int specks = 0;
    for (int i = 0; i < NUM_SPECS; i++) {
        std::string f = SPEC_FOLDER[i], dir = models_dir() + "/" + f + "/";
        Model body;
        load(&body, dir + f + ".glb", NULL);
        if (!body.built) continue;
        Model floats;
        load(&floats, dir + f + "-Floats.glb", &body);
        Model *parts[2] = {&body, &floats};
        for (Model *m : parts) {
            if (!m->built) continue;
            std::string what = f + (m == &floats ? " floats" : "");
            ASSERT_GT(m->speckTris, 0) << what;
            int levels = model_build_lods(m);
            ASSERT_GE(levels, 3) << what;
            printf("%-22s speck: %d triangles, %d vertices\n", what.c_str(), m->lod->tris[levels - 1],
                   m->lod->levelVerts[levels - 1]);
            EXPECT_EQ(m->speck, nullptr) << what;
            EXPECT_EQ(m->lod->ownSpeck, 1) << what;
            EXPECT_EQ(m->lod->closed[levels - 1], 1) << what;
            EXPECT_EQ(model_level_closed(m, model_level(m, MODEL_LODS - 1)), 1) << what;
            EXPECT_LE(m->lod->tris[levels - 1], 100) << what;
            expect_sound_levels(*m, what);
            specks++;
        }
        drop(&floats);
        drop(&body);
    }
    EXPECT_GE(specks, 22);
}

// a box of n x n quads a face about the origin in the model's own frame, its triangles
// handed over as a file's speck would be
static void give_speck(Model *m, int n, bool inward)
{
    Model s;
    const float at[3] = {0, 0, 0};
    box_model(&s, n, inward, false, at);
    int tris = s.vertCount / 3;
    int *mat = (int *)calloc((size_t)tris, sizeof(int));
    model_build_speck(m, s.verts, tris, mat);
}

TEST(Lod, AModelTakesItsOwnSpeckOnlyWhenItIsSmallAndCullsItOnlyWhenClosed)
{
    const float at[3] = {0, 0, 0};
    struct { int n; bool inward; int own, closed; const char *what; } cases[] = {
        {0, false, 0, 1, "no speck of its own: the simplified one"},
        {1, false, 1, 1, "a closed box"},
        {1, true, 1, 0, "a box turned inside out"},
        {8, false, 0, 1, "as many triangles as the model: not worth a level"},
    };
    for (auto &c : cases) {
        Model m;
        box_model(&m, 8, false, false, at);
        m.scale = 1;
        m.orient[0] = m.orient[5] = m.orient[10] = m.orient[15] = 1;
        if (c.n) give_speck(&m, c.n, c.inward);
        ASSERT_GE(model_build_lods(&m), 3) << c.what;
        expect_sound_levels(m, c.what);
        EXPECT_EQ(m.speck, nullptr) << c.what;
        EXPECT_EQ(m.lod->ownSpeck, c.own) << c.what;
        int lv = m.lod->levels - 1;
        if (c.own) { EXPECT_EQ(m.lod->tris[lv], 12) << c.what; }
        EXPECT_EQ(model_level_closed(&m, lv), c.closed) << c.what;
        drop(&m);
    }
}
