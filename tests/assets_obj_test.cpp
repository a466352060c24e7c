// assets_obj_test.cpp -- Wavefront OBJ models and their MTL libraries: faces, index
// resolution, materials and the texture hunt. Each test writes its files into a
// folder named after it.
#include "assets/assets.h"
#include "app/app_state.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#if __has_include(<stb/stb_image_write.h>)
#include <stb/stb_image_write.h>
#else
#include <stb_image_write.h>
#endif

static std::string folder_for(const char *test)
{
    std::string f = std::string("obj_") + test + "/";
    std::error_code ec;
    std::filesystem::remove_all(f, ec);
    std::filesystem::create_directory(f);
    return f;
}

static void write_text(const std::string &path, const std::string &text)
{
    // Binary mode keeps CR LF exactly as the test wrote it. A failed ASSERT here leaves this
    // helper, not the test that called it.
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// a w x h PNG; the fake texture maker below reports its size as the texture name
static void write_png(const std::string &path, int w, int h)
{
    std::vector<unsigned char> px((size_t)w * h * 4, 90);
    stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4);
}

// A 4 x 2 image becomes texture 402, so a test can tell from the number which file was loaded. It
// stands in for the GL upload, so no context is needed.
static unsigned size_name(int w, int h, const unsigned char *) { return (unsigned)(w * 100 + h); }

// Each call overwrites model.obj in the folder, so a test can load several models in turn beside
// the same textures. The zeroed struct means no fixed angles; the caller releases the result with
// drop.
static Model *load(const std::string &folder, const std::string &obj, const Model *host = 0)
{
    write_text(folder + "model.obj", obj);
    Model *m = (Model *)calloc(1, sizeof(Model));
    m->sizeFactor = 1.0f;
    obj_load(m, (folder + "model.obj").c_str(), folder.c_str(), host);
    return m;
}

static void drop(Model *m) { free(m->verts); free(m); }

// source position of vertex i (OBJ models with rotDeg 0 are only centred and scaled)
static void raw_pos(const Model *m, int i, float *out)
{
    // Undoes the centring and scaling, stored = (source - center) * scale. No turn is undone, so
    // this does not hold once rotDeg is set.
    for (int k = 0; k < 3; k++) out[k] = m->center[k] + m->verts[i * 8 + k] / m->scale;
}

// the x of the twelve stored corners, in order: the file's vertex numbers they came from
static void expect_corner_xs(const Model *m, const int want[12])
{
    for (int i = 0; i < 12; i++) {
        float p[3];
        raw_pos(m, i, p);
        EXPECT_NEAR(p[0], (float)want[i], 1e-4) << i;
    }
}

// Vertex n has x = n, so the x of a stored corner gives back the number of the vertex it came
// from.
static const char *TEN = "v 1 0 0\nv 2 0 0\nv 3 0 0\nv 4 0 0\nv 5 0 0\nv 6 0 1\nv 7 0 0\nv 8 0 0\nv 9 1 0\nv 10 0 0\n";

// The quad 1 2 3 4 fans from its first corner into 1 2 3 and 1 3 4. The pentagon is cut to its
// first four corners, so vertex 9 never appears, and the face with two corners adds nothing: 4
// triangles, 12 vertices.
TEST(Obj, QuadsFanAndPentagonsKeepFourCorners)
{
    std::string f = folder_for("QuadsFanAndPentagonsKeepFourCorners");
    Model *m = load(f, std::string(TEN) + "f 1 2 3 4\nf 5 6 7 8 9\nf 1 2\n");
    ASSERT_EQ(m->built, 1);
    ASSERT_EQ(m->vertCount, 12);
    EXPECT_EQ(m->autoOrient, 0);
    const int want[12] = {1, 2, 3, 1, 3, 4, 5, 6, 7, 5, 7, 8};
    expect_corner_xs(m, want);
    drop(m);
}

// Negative indices count back from the last vertex read: with ten, -3 is vertex 8. Zero, 11, -11,
// a word and numbers too large for an int all fall back to vertex 1, so a bad index can neither
// reach outside the list nor wrap round to another vertex.
TEST(Obj, RelativeAndOutOfRangeIndices)
{
    std::string f = folder_for("RelativeAndOutOfRangeIndices");
    Model *m = load(f, std::string(TEN) + "f -3 -2 -1\nf 0 11 -11\nf x 2 3\n"
                                          "f 99999999999/-99999999999/5 -2147483648 2147483647\n");
    ASSERT_EQ(m->vertCount, 12);
    const int want[12] = {8, 9, 10, 1, 1, 1, 1, 2, 3, 1, 1, 1};
    expect_corner_xs(m, want);
    drop(m);
}

TEST(Obj, CornerFormsSetNormalsAndTextureCoordinates)
{
    std::string f = folder_for("CornerFormsSetNormalsAndTextureCoordinates");
    Model *m = load(f, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 1 0\nvt 0.25 0.75\n"
                       "f 1//1 2//1 3//1\nf 1/1 2/1 3/1\nf 1 2 3\n");
    ASSERT_EQ(m->vertCount, 9);
    EXPECT_EQ(m->genUV, 0);                     // the file has uvs, even where faces give none
    // Each triangle takes 24 floats, so offsets 0, 24 and 48 are the first corners of the three
    // faces, one for each way of writing a corner.
    const float *v = m->verts;
    EXPECT_FLOAT_EQ(v[4], 1);                   // stored normal (0,1,0)
    EXPECT_FLOAT_EQ(v[6], 0);
    EXPECT_FLOAT_EQ(v[7], 0);
    EXPECT_FLOAT_EQ(v[24 + 5], 1);              // face normal +z
    EXPECT_FLOAT_EQ(v[24 + 6], 0.25f);
    EXPECT_FLOAT_EQ(v[24 + 7], 0.25f);          // v flipped
    EXPECT_FLOAT_EQ(v[48 + 6], 0);
    EXPECT_FLOAT_EQ(v[48 + 7], 0);
    drop(m);
}

// Material 0 is there from the start and fifteen names fill the table to 16. Names 16 and 17 find
// no room and use material 0, but name3 is still found when it comes back after the table is full.
// A usemtl without a name also selects 0.
TEST(Obj, SeventeenMaterialNamesFifteenNewAndTheRestMaterialZero)
{
    std::string f = folder_for("SeventeenMaterialNamesFifteenNewAndTheRestMaterialZero");
    std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    for (int i = 1; i <= 17; i++) obj += "usemtl name" + std::to_string(i) + "\nf 1 2 3\n";
    obj += "usemtl name3\nf 1 2 3\nusemtl\nf 1 2 3\n";
    Model *m = load(f, obj);
    ASSERT_EQ(m->matCount, 16);
    EXPECT_STREQ(m->mats[15].name, "name15");
    // One face before the first usemtl, 17 in the loop and two at the end.
    ASSERT_EQ(m->vertCount, 20 * 3);
    // group materials in order: 0, 1..15, then 0 for names 16, 17 (merged), 3, 0
    std::vector<int> mats;
    for (int g = 0; g < m->groupCount; g++) mats.push_back(m->groups[g].mat);
    std::vector<int> want = {0};
    for (int i = 1; i <= 15; i++) want.push_back(i);
    want.push_back(0);
    want.push_back(3);
    want.push_back(0);
    EXPECT_EQ(mats, want);
    // The faces of name16 and name17 share material 0 and follow each other, so they form one
    // group of two triangles.
    EXPECT_EQ(m->groups[16].count, 6);
    drop(m);
}

// Body names skin.jpg, which does not exist, and gets skin.png from beside it: 4 x 2, hence 402.
// Unused is defined in the library but no face uses it, so it takes no place among the three
// materials.
TEST(Obj, LibraryColoursTexturesAndPngBesideAMissingJpeg)
{
    std::string f = folder_for("LibraryColoursTexturesAndPngBesideAMissingJpeg");
    g_app.tex_make = size_name;
    write_png(f + "skin.png", 4, 2);
    write_text(f + "lib.mtl", "newmtl Body\nKd 0.1 0.2 0.3\nmap_Kd skin.jpg\nnewmtl Canopy\nKd 0.9 0.9 0.9\n"
                              "map_Kd skin.png\nnewmtl Unused\nKd 1 0 0\n");
    Model *m = load(f, "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Body\nf 1 2 3\nusemtl Canopy\nf 1 2 3\n");
    ASSERT_EQ(m->matCount, 3);
    EXPECT_FLOAT_EQ(m->mats[1].color[2], 0.3f);
    EXPECT_EQ(m->mats[1].tex, 402u);
    EXPECT_EQ(m->mats[1].hasTex, 1);
    EXPECT_FLOAT_EQ(m->mats[2].color[0], 0.9f);
    EXPECT_EQ(m->mats[2].hasTex, 0);            // clear part: never a texture
    EXPECT_EQ(m->mats[0].tex, 402u);            // material 0 falls back to the folder's PNG
    // The hook is global, so it is cleared for the tests that run afterwards.
    g_app.tex_make = 0;
    drop(m);
}

TEST(Obj, OrphanTextureNamesServeEveryUntexturedMaterial)
{
    std::string f = folder_for("OrphanTextureNamesServeEveryUntexturedMaterial");
    g_app.tex_make = size_name;
    write_png(f + "b.png", 3, 3);
    write_png(f + "a.png", 5, 5);               // first in the folder, but the orphan wins
    // Both map_Kd lines come before any newmtl and so belong to no material. The first names a
    // missing file, so b.png, 3 x 3, serves as 303; a.png would have shown as 505.
    write_text(f + "lib.mtl", "map_Kd missing.tga\r\nmap_Kd b.png\r\nnewmtl Wing\r\nKd 1 1 1\r\n");
    Model *m = load(f, "mtllib lib.mtl\r\nv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nusemtl Wing\r\nf 1 2 3\r\n"
                       "usemtl glass\r\nf 1 2 3\r\n");
    ASSERT_EQ(m->matCount, 3);
    EXPECT_STREQ(m->mats[1].name, "Wing");      // CR LF lines read like LF lines
    EXPECT_FLOAT_EQ(m->mats[1].color[0], 1);
    EXPECT_EQ(m->mats[0].tex, 303u);
    EXPECT_EQ(m->mats[1].tex, 303u);
    EXPECT_EQ(m->mats[2].hasTex, 0);
    g_app.tex_make = 0;
    drop(m);
}

TEST(Obj, FallbackOrderOwnNameThenFirstPngAndNoneForSubParts)
{
    std::string f = folder_for("FallbackOrderOwnNameThenFirstPngAndNoneForSubParts");
    g_app.tex_make = size_name;
    write_png(f + "a.png", 5, 5);
    write_png(f + "model.png", 7, 7);
    Model *m = load(f, "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Canopy\nf 1 2 3\nusemtl Hull\nf 1 2 3\n");
    EXPECT_EQ(m->mats[0].tex, 707u);            // the obj's own base name first
    EXPECT_EQ(m->mats[1].hasTex, 0);
    EXPECT_EQ(m->mats[2].tex, 707u);
    // With the file of the obj's own name gone, the next load falls back to a.png, 5 x 5.
    remove((f + "model.png").c_str());
    Model *n = load(f, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    EXPECT_EQ(n->mats[0].tex, 505u);
    // Loaded with n as host: a sub-part takes its scale from the host and gets no fallback
    // texture, although a.png is still in the folder.
    Model *part = load(f, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", n);
    EXPECT_EQ(part->mats[0].hasTex, 0);
    EXPECT_EQ(part->darkPart, 1);
    EXPECT_EQ(part->scale, n->scale);
    g_app.tex_make = 0;
    drop(m);
    drop(n);
    drop(part);
}

TEST(Obj, FilesWithoutFacesOrPositionsStayUnbuilt)
{
    std::string f = folder_for("FilesWithoutFacesOrPositionsStayUnbuilt");
    // In turn: an empty file, positions without faces, a face without positions, keywords that are
    // misspelt or lack their argument, and blank CR LF lines.
    const char *cases[] = {"", "v 1 2 3\nv 1 2\n", "f 1 2 3\n", "vx 1 2 3\nmtlli\nmtllib\nusemtl\n", "\r\n\r\n"};
    for (const char *c : cases) {
        Model *m = load(f, c);
        EXPECT_EQ(m->built, 0) << c;
        EXPECT_EQ(m->verts, nullptr);
        drop(m);
    }
    Model *m = (Model *)calloc(1, sizeof(Model));
    obj_load(m, (f + "absent.obj").c_str(), f.c_str(), 0);
    EXPECT_EQ(m->built, 0);
    drop(m);
}

TEST(Obj, FixedAnglesTurnTheModel)
{
    std::string f = folder_for("FixedAnglesTurnTheModel");
    // The load helper is not used here because the angle must be in the model before obj_load
    // runs.
    write_text(f + "model.obj", "v 0 0 0\nv 4 0 0\nv 0 1 0\nf 1 2 3\n");
    Model *m = (Model *)calloc(1, sizeof(Model));
    m->sizeFactor = 1;
    m->rotDeg[1] = 90;                          // x turns to -z
    obj_load(m, (f + "model.obj").c_str(), f.c_str(), 0);
    ASSERT_EQ(m->built, 1);
    // Differences between two vertices cancel the centring. The edge of length 4 along +x must
    // have no x left and point along -z.
    EXPECT_NEAR(m->verts[8] - m->verts[0], 0, 1e-4);
    EXPECT_LT(m->verts[8 + 2] - m->verts[2], -1);
    drop(m);
}

// The arrays a file fills while it loads, and the file itself, count against the pack's
// budget with the model: 100,000 positions for one face (1.2 MB of arrays, 800 KB of
// text) pass a 256 KB budget and the file is refused, where with room it loads.
TEST(Obj, ArraysPastTheBudgetRefuseTheFile)
{
    std::string f = folder_for("ArraysPastTheBudgetRefuseTheFile");
    std::string text;
    for (int i = 0; i < 100000; i++) text += "v 0 0 0\n";
    text += "v 1 0 0\nv 0 1 0\nf 100001 100002 100003\n";
    write_text(f + "model.obj", text);
    struct Case { long budget; int built; } cases[] = { { 256 * 1024, 0 }, { PACK_BUDGET_BYTES, 1 } };
    for (const Case &c : cases) {
        packBudget = c.budget;
        packUsed = 0;
        Model *m = (Model *)calloc(1, sizeof(Model));
        m->sizeFactor = 1;
        ASSERT_EQ(pack_begin(), 1);
        obj_load(m, (f + "model.obj").c_str(), f.c_str(), 0);
        long kept = pack_end("test");
        EXPECT_EQ(m->built, c.built) << c.budget;
        EXPECT_EQ(kept < 0, !c.built) << c.budget;
        if (c.built) {
            EXPECT_EQ(kept, MODEL_TRI_BYTES) << "the working memory was given back";
        }
        drop(m);
    }
    packBudget = PACK_BUDGET_BYTES;
    packUsed = 0;
}
