// The model catalogue against small models folders written by the tests: file
// kinds from names, sub-parts in the body's frame, textures and the generated
// livery, the restart rule of repeated calls, the scan lines and the ordnance.
#include <gtest/gtest.h>
#include <filesystem>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <string>
#include <vector>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include "assets/assets.h"
#include "app/app.h"
#include "app/app_state.h"

// ---- fixture files ---------------------------------------------------------

static void put_file(const std::string &path, const std::string &bytes)
{
    // A failed assertion here returns from this helper alone and marks the test failed; the
    // calling test runs on. Opening with "wb" empties an existing file, which lets a test replace
    // a broken model under the same path.
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

static void put_u32(std::string &s, uint32_t v)
{
    // Lowest byte first, as the binary glTF container requires, whatever the byte order of the
    // host. 0x4E4F534A becomes 4A 53 4F 4E, which reads "JSON" in the file.
    for (int i = 0; i < 4; i++) s.push_back((char)(v >> (8 * i)));
}

// A .glb with one two-triangle primitive per material name; tris adds triangles to
// the first primitive so files can be told apart by their vertex counts.
static void write_glb(const std::string &path, const std::vector<std::string> &mats, bool uv,
                      int extraTris = 0)
{
    // The JSON lists and the binary data grow side by side in the loop. Each view gets exactly one
    // accessor, so nacc serves as the next index into both lists.
    std::string bin, views, accs, prims, mtl;
    int nacc = 0;
    for (size_t i = 0; i < mats.size(); i++) {
        // Two triangles make 6 vertices without an index buffer. Extra triangles go to the first
        // primitive: extraTris 4 gives that one 18 vertices and leaves the others at 6.
        int tris = 2 + (i == 0 ? extraTris : 0);
        std::string pos, tc;
        for (int t = 0; t < tris; t++) {
            // a long thin shape: length along x, a fin toward +y at the far end
            float x0 = (float)(t + 4 * i), y0 = (float)(t % 3) * 0.3f, z0 = (float)(t & 1);
            float p[9] = { x0, y0, z0, x0 + 2.0f, y0, z0 + 0.5f, x0 + 1.0f, y0 + 1.0f, z0 + 0.2f };
            float q[6] = { 0, 0, 1, 0, 0.5f, 1 };
            pos.append((const char *)p, sizeof p);
            tc.append((const char *)q, sizeof q);
        }
        char buf[256];
        // The offset is bin.size() before the append, so the description has to be written first.
        // With one material and uvs, positions take offset 0 and length 72, and uvs take offset 72
        // and length 48. Both sizes are multiples of four, which keeps the floats aligned without
        // padding between views.
        auto view = [&](const std::string &data) {
            snprintf(buf, sizeof buf, "%s{\"buffer\":0,\"byteOffset\":%zu,\"byteLength\":%zu}",
                     views.empty() ? "" : ",", bin.size(), data.size());
            views += buf;
            bin += data;
        };
        view(pos);
        snprintf(buf, sizeof buf, "%s{\"bufferView\":%d,\"componentType\":5126,\"count\":%d,\"type\":\"VEC3\"}",
                 accs.empty() ? "" : ",", nacc, tris * 3);
        accs += buf;
        int posAcc = nacc++;
        std::string attr = "\"POSITION\":" + std::to_string(posAcc);
        // Leaving out TEXCOORD_0 is how a test asks for a model without uvs of its own; the loader
        // then reports genUV 1 for it.
        if (uv) {
            view(tc);
            snprintf(buf, sizeof buf, ",{\"bufferView\":%d,\"componentType\":5126,\"count\":%d,\"type\":\"VEC2\"}",
                     nacc, tris * 3);
            accs += buf;
            attr += ",\"TEXCOORD_0\":" + std::to_string(nacc++);
        }
        prims += (i ? "," : "") + std::string("{\"attributes\":{") + attr + "},\"material\":" +
                 std::to_string(i) + "}";
        mtl += (i ? "," : "") + std::string("{\"name\":\"") + mats[i] + "\"}";
    }
    // Put together after the loop because the buffer length is known only then. The spaces added
    // below pad the JSON chunk to four bytes while keeping it valid JSON; the binary chunk is
    // padded with zeros.
    std::string json = "{\"asset\":{\"version\":\"2.0\"},\"scenes\":[{\"nodes\":[0]}],"
                       "\"nodes\":[{\"mesh\":0}],\"meshes\":[{\"primitives\":[" + prims + "]}],"
                       "\"materials\":[" + mtl + "],\"accessors\":[" + accs + "],"
                       "\"bufferViews\":[" + views + "],\"buffers\":[{\"byteLength\":" +
                       std::to_string(bin.size()) + "}]}";
    while (json.size() % 4) json += ' ';
    while (bin.size() % 4) bin += '\0';
    std::string out = "glTF";
    put_u32(out, 2);
    // The total counts the 12-byte file header, two 8-byte chunk headers and both chunks with
    // their padding, so it can be worked out only after the padding loops.
    put_u32(out, (uint32_t)(12 + 8 + json.size() + 8 + bin.size()));
    put_u32(out, (uint32_t)json.size());
    put_u32(out, 0x4E4F534A);
    out += json;
    put_u32(out, (uint32_t)bin.size());
    put_u32(out, 0x004E4942);
    out += bin;
    put_file(path, out);
}

// an .obj with its .mtl: two triangles in material "skin", with uvs
static void write_obj(const std::string &dir, const std::string &base, const std::string &mapKd = "")
{
    // The map_Kd line is written only when an image name is passed. Without it the material has
    // just its Kd colour, and a texture can come only from the catalogue.
    put_file(dir + base + ".mtl", "newmtl skin\nKd 0.6 0.5 0.4\n" +
             (mapKd.empty() ? std::string() : "map_Kd " + mapKd + "\n"));
    // The four corners form a strip 4 long and 1 high, cut into triangles 1-2-3 and 1-3-4. Indices
    // in .obj files start at 1, and each corner pairs a position with its uv.
    put_file(dir + base + ".obj", "mtllib " + base + ".mtl\n"
             "v 0 0 0\nv 4 0 0\nv 4 1 0\nv 0 1 0.5\n"
             "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
             "usemtl skin\nf 1/1 2/2 3/3\nf 1/1 3/3 4/4\n");
}

static void write_png(const std::string &path, int w, int h)
{
    std::vector<uint8_t> px(w * h * 4, 200);
    ASSERT_TRUE(stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4));
}

// ---- textures without GL: the hook records what the catalogue uploads ------

struct MadeTex { int w, h; std::vector<uint8_t> px; };
static std::vector<MadeTex> made;

static unsigned fake_tex(int w, int h, const unsigned char *px)
{
    // Pixels are copied so that a test can compare them after the load has returned. Ids start at
    // 101 and are never 0, since has_tex reads 0 as no texture. Clearing the list starts the ids
    // again at 101.
    made.push_back({ w, h, std::vector<uint8_t>(px, px + (size_t)w * h * 4) });
    return 100 + (unsigned)made.size();
}

static void fake_delete(unsigned) {}

class Catalog : public testing::Test {
protected:
    std::string base;
    void SetUp() override
    {
        game_reset();
        base = testing::TempDir() + "assets_catalog_test_" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
        ASSERT_FALSE(ec) << base;
        std::filesystem::create_directory(base);
        std::filesystem::create_directory(base + "models");
        snprintf(g_exeDir, sizeof g_exeDir, "%s", base.c_str());
        made.clear();
        g_app.tex_make = fake_tex;
        g_app.tex_delete = fake_delete;
        catalog_clear();
        packBudget = PACK_BUDGET_BYTES;
    }
    void TearDown() override
    {
        catalog_clear();
        packBudget = PACK_BUDGET_BYTES;
        g_app.tex_make = nullptr;
        g_app.tex_delete = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
        EXPECT_FALSE(ec) << base;
    }
    std::string folder(const char *name)
    {
        std::string d = base + "models/" + name + "/";
        std::error_code ec;
        std::filesystem::create_directories(d, ec);
        EXPECT_FALSE(ec) << d;
        return d;
    }
};

static int has_tex(const Model &m, int mat) { return m.mats[mat].hasTex && m.mats[mat].tex; }

TEST(Assets, FileKindsComeFromNameKeywordsInOrder)
{
    // Names holding two keywords pin down the order of the tests: floats before prop, gear before
    // tail, tail before prop. A name that matches no keyword counts as a body, which is where the
    // all-capitals names end up.
    const struct { const char *name; int kind; } cases[] = {
        { "Zero_body.glb", KIND_BODY },       { "Zero_Prop.glb", KIND_PROP },
        { "Zero_Gear.glb", KIND_GEAR },       { "Zero_Tail_gear.glb", KIND_GEAR },   // gear first
        { "Jake_Floats.glb", KIND_FLOATS },   { "floats_prop.glb", KIND_FLOATS },
        { "Struts.obj", KIND_STRUTS },        { "tail.glb", KIND_TAIL },
        { "Tailprop.glb", KIND_TAIL },        { "propeller.obj", KIND_PROP },
        { "PROP.glb", KIND_BODY },            { "GEAR.glb", KIND_BODY },             // case-sensitive
    };
    for (auto c : cases) EXPECT_EQ(scan_kind(c.name), c.kind) << c.name;
}

TEST_F(Catalog, FolderRegistersBodyPropellerAndGearInTheBodysFrame)
{
    std::string d = folder("A6M2-Zero");
    write_glb(d + "Zero_body.glb", { "skin" }, true, 6);
    write_glb(d + "Zero_Prop.glb", { "blade" }, false);
    write_glb(d + "Zero_Gear.glb", { "leg" }, false);
    // Two materials give this file 12 vertices against the 6 of Zero_Gear.glb, so the vertex count
    // below tells which of the two gear files was loaded.
    write_glb(d + "Zero_Tail_gear.glb", { "leg", "wheel" }, false);
    EXPECT_EQ(ensure_models(), 1);
    const ModelSet &s = reg[0];
    EXPECT_STREQ(s.name, "A6M2-Zero");
    ASSERT_TRUE(s.body.built);
    EXPECT_EQ(s.body.darkPart, 0);
    ASSERT_TRUE(s.prop.built);
    ASSERT_TRUE(s.gear.built);
    EXPECT_EQ(s.gear.vertCount, 6);                 // Zero_Gear.glb sorts before Zero_Tail_gear.glb
    EXPECT_FALSE(s.tail.built);                     // the tail-gear file is gear, not tail
    EXPECT_EQ(s.prop.darkPart, 1);
    EXPECT_EQ(s.gear.darkPart, 1);
    // The body file spans x from 0 to 9 and the gear file from 0 to 3. Equal scales therefore mean
    // the body's frame was handed down, not that each file was measured by itself.
    EXPECT_FLOAT_EQ(s.gear.scale, s.body.scale);
    for (int i = 0; i < 3; i++) EXPECT_FLOAT_EQ(s.prop.center[i], s.body.center[i]);
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(s.prop.orient[i], s.body.orient[i]);
    EXPECT_EQ(model_set_find("A6M2-Zero"), &reg[0]);
    EXPECT_EQ(model_set_find("Yak-3"), nullptr);
}

TEST_F(Catalog, FloatsStrutsAndTailKeepTheirColoursAndTakeTheFolderTexture)
{
    std::string d = folder("E13A-Jake");
    write_glb(d + "Jake.glb", { "skin", "Canopy" }, true);
    write_glb(d + "Jake_Floats.glb", { "float" }, true);
    write_glb(d + "Jake_Struts.glb", { "strut" }, true);
    write_glb(d + "Jake_Tail.glb", { "fin" }, true);
    write_obj(d, "Jake_Prop");
    write_png(d + "texture.png", 4, 4);
    EXPECT_EQ(ensure_models(), 1);
    const ModelSet &s = reg[0];
    ASSERT_TRUE(s.floats.built && s.struts.built && s.tail.built && s.prop.built);
    EXPECT_EQ(s.floats.darkPart, 0);
    EXPECT_EQ(s.struts.darkPart, 0);
    EXPECT_EQ(s.tail.darkPart, 0);
    EXPECT_EQ(s.prop.darkPart, 1);                  // the .obj propeller in the body's frame
    // One upload serves the body, floats, struts and tail together. The propeller stays without it
    // although its .obj has uvs.
    ASSERT_EQ(made.size(), 1u);                     // texture.png, once
    EXPECT_EQ(made[0].w, 4);
    EXPECT_TRUE(has_tex(s.body, 0));
    EXPECT_FALSE(has_tex(s.body, 1));               // canopies stay clear
    EXPECT_TRUE(has_tex(s.floats, 0));
    EXPECT_TRUE(has_tex(s.struts, 0));
    EXPECT_TRUE(has_tex(s.tail, 0));
    EXPECT_FALSE(has_tex(s.prop, 0));
}

TEST_F(Catalog, TailFloatsAndStrutsComeOnlyFromGlbFiles)
{
    std::string d = folder("Ju-87-Stuka");
    write_glb(d + "Stuka.glb", { "skin" }, false);
    // Both names carry a keyword that scan_kind accepts, so it is the .obj extension alone that
    // keeps them from becoming sub-parts.
    write_obj(d, "Stuka_Tail");
    write_obj(d, "Stuka_floats");
    EXPECT_EQ(ensure_models(), 1);
    EXPECT_FALSE(reg[0].tail.built);
    EXPECT_FALSE(reg[0].floats.built);
}

TEST_F(Catalog, ObjOnlyFolderRegistersWithTheFilesAxes)
{
    std::string d = folder("Yak-3");
    write_obj(d, "yak3");
    EXPECT_EQ(ensure_models(), 1);
    ASSERT_TRUE(reg[0].body.built);
    EXPECT_EQ(reg[0].body.autoOrient, 0);
    EXPECT_STREQ(reg[0].name, "Yak-3");
}

TEST_F(Catalog, TexturedBodyWithoutTexturePngGetsTheSidesLivery)
{
    folder("Spitfire-MkI");
    write_glb(base + "models/Spitfire-MkI/spit.glb", { "skin" }, true);
    std::string d = folder("Bf-109-G");
    write_glb(d + "bf109.glb", { "skin", "pilot_head", "Canopy" }, true);
    EXPECT_EQ(ensure_models(), 2);
    ASSERT_EQ(made.size(), 2u);
    // The expected pixels come from camo_fill itself, so this test shows which side's pattern was
    // chosen and that it was uploaded unchanged. It does not check the pattern's own values.
    std::vector<uint8_t> allied(CAMO_SIZE * CAMO_SIZE * 4), axis(allied.size());
    camo_fill(allied.data(), 1);
    camo_fill(axis.data(), 0);
    EXPECT_EQ(made[0].w, CAMO_SIZE);
    EXPECT_EQ(made[0].h, CAMO_SIZE);
    EXPECT_TRUE(made[0].px == allied);              // Spitfire-MkI is an Allied folder
    EXPECT_TRUE(made[1].px == axis);
    const Model &b = reg[1].body;
    EXPECT_TRUE(has_tex(b, 0));
    EXPECT_FALSE(has_tex(b, 1));                    // pilots keep their colours
    EXPECT_FALSE(has_tex(b, 2));
}

TEST_F(Catalog, BodyWithoutUvsGetsNeitherTexturePngNorLivery)
{
    std::string d = folder("P-51-Mustang");
    write_glb(d + "p51.glb", { "skin" }, false);
    write_png(d + "texture.png", 2, 2);
    EXPECT_EQ(ensure_models(), 1);
    EXPECT_EQ(reg[0].body.genUV, 1);
    EXPECT_FALSE(has_tex(reg[0].body, 0));          // the drawer's fallback texture is used instead
    std::string e = folder("Yak-9");
    write_glb(e + "yak9.glb", { "skin" }, false);
    // Drops the records of the first call. The Mustang is already built, so an upload seen after
    // this point could only come from adding the Yak-9.
    made.clear();
    EXPECT_EQ(ensure_models(), 2);
    EXPECT_TRUE(made.empty());                      // no livery for generated uvs
}

TEST_F(Catalog, BodyWithItsOwnMaterialTextureKeepsIt)
{
    std::string d = folder("La-5FN");
    write_obj(d, "la5", "skin.png");
    write_png(d + "skin.png", 8, 8);
    EXPECT_EQ(ensure_models(), 1);
    // Checked first because the loop below would pass on an empty list. The width of 8 identifies
    // skin.png among the uploads.
    ASSERT_FALSE(made.empty());
    for (const MadeTex &t : made) EXPECT_EQ(t.w, 8);    // the material's image, no livery
    const Model &b = reg[0].body;
    int skin = -1;
    for (int i = 0; i < b.matCount; i++)
        if (!strcmp(b.mats[i].name, "skin")) skin = i;
    ASSERT_GE(skin, 0);
    EXPECT_TRUE(has_tex(b, skin));
}

TEST_F(Catalog, SecondCallLoadsNothingAgain)
{
    write_glb(folder("Spitfire-MkI") + "spit.glb", { "skin" }, true);
    write_glb(folder("Yak-3") + "yak.glb", { "skin" }, true);
    EXPECT_EQ(ensure_models(), 2);
    reg[0].body.centroid[0] = 12345;                // a reload would clear these marks
    reg[1].body.centroid[0] = 54321;
    size_t textures = made.size();
    EXPECT_EQ(ensure_models(), 2);
    EXPECT_EQ(reg[0].body.centroid[0], 12345);
    EXPECT_EQ(reg[1].body.centroid[0], 54321);
    EXPECT_EQ(made.size(), textures);
}

TEST_F(Catalog, FolderAppearingEarlierTakesItsSlotAndLaterSetsMoveOn)
{
    write_glb(folder("Spitfire-MkI") + "spit.glb", { "skin" }, true);
    write_glb(folder("Yak-3") + "yak.glb", { "skin" }, true);
    EXPECT_EQ(ensure_models(), 2);
    reg[0].body.centroid[0] = 12345;
    write_glb(folder("Hurricane-MkI") + "hurri.glb", { "skin" }, true);
    EXPECT_EQ(ensure_models(), 3);
    EXPECT_STREQ(reg[0].name, "Spitfire-MkI");
    EXPECT_EQ(reg[0].body.centroid[0], 12345);      // untouched
    // Slots follow the catalogue's own order, neither the alphabet nor the time of creation. Slot
    // 1 held the Yak-3 before this call, so an index or pointer into reg kept across ensure_models
    // may name another aircraft.
    EXPECT_STREQ(reg[1].name, "Hurricane-MkI");
    EXPECT_STREQ(reg[2].name, "Yak-3");
    EXPECT_TRUE(reg[2].body.built);
}

// The menu's frames carry the walk on: a close asked meanwhile starts no folder there
// either, and passes none over (a folder cut short at once would be lost to the walk).
static int close_always(void) { return 1; }

TEST_F(Catalog, ACloseRequestStopsTheMenusLoadingWithoutPassingAFolderOver)
{
    write_glb(folder("Spitfire-MkI") + "spit.glb", { "skin" }, true);
    write_glb(folder("Hurricane-MkI") + "hurri.glb", { "skin" }, true);
    write_glb(folder("Yak-3") + "yak.glb", { "skin" }, true);
    const char *menu[AHEAD_SETS] = { "Yak-3", "Bf-109-G" };
    EXPECT_EQ(ensure_models_ahead(menu), 1);
    g_app.close_requested = close_always;
    ensure_models_step();
    g_app.close_requested = nullptr;
    EXPECT_TRUE(models_pending());
    EXPECT_EQ(regN, 0);
    EXPECT_FALSE(reg[0].body.built);
    for (int steps = 0; models_pending() && steps < MODEL_FOLDER_COUNT; steps++) ensure_models_step();
    ASSERT_EQ(regN, 3);
    EXPECT_STREQ(reg[0].name, "Spitfire-MkI");
    EXPECT_STREQ(reg[1].name, "Hurricane-MkI");
    EXPECT_STREQ(reg[2].name, "Yak-3");
}

TEST_F(Catalog, SetsLoadedAheadMoveIntoTheSlotsAWholeWalkGives)
{
    put_file(folder("Hurricane-MkI") + "hurri.glb", "glTF broken");
    write_glb(folder("Spitfire-MkI") + "spit.glb", { "skin" }, true);
    write_glb(folder("Yak-3") + "yak.glb", { "skin" }, true);
    write_glb(folder("Bf-109-G") + "bf.glb", { "skin" }, true);
    write_glb(folder("A6M2-Zero") + "zero.glb", { "skin" }, true);
    const char *names[] = { "Spitfire-MkI", "Yak-3", "Bf-109-G", "A6M2-Zero" };
    // stepped: the walk loads one folder a step, and moves the two ahead for nothing
    const char *menu[AHEAD_SETS] = { "Yak-3", "A6M2-Zero" };
    EXPECT_EQ(ensure_models_ahead(menu), 2);
    EXPECT_TRUE(models_pending());
    ModelSet *yak = model_set_find("Yak-3");
    ASSERT_NE(yak, nullptr);
    yak->body.centroid[0] = 12345;                  // a reload would clear this mark
    EXPECT_EQ(model_set_find("Bf-109-G"), nullptr);
    long held = packUsed;
    int steps = 0;
    while (models_pending() && steps < MODEL_FOLDER_COUNT) { ensure_models_step(); steps++; }
    EXPECT_EQ(steps, 4);                            // Spitfire, the broken Hurricane, Bf-109, then the rest at once
    ASSERT_EQ(regN, 4);
    for (int i = 0; i < 4; i++) EXPECT_STREQ(reg[i].name, names[i]);
    EXPECT_EQ(reg[1].body.centroid[0], 12345);
    EXPECT_EQ(model_set_find("Yak-3"), &reg[1]);
    EXPECT_GT(packUsed, held);
    held = packUsed;
    EXPECT_EQ(ensure_models(), 4);                  // a whole walk afterwards finds them all
    EXPECT_EQ(packUsed, held);

    // a whole walk while the walk waits (a campaign started at once), and a side on
    // one type: one set ahead
    catalog_clear();
    const char *same[AHEAD_SETS] = { "Bf-109-G", "Bf-109-G" };
    EXPECT_EQ(ensure_models_ahead(same), 1);
    EXPECT_EQ(ensure_models(), 4);
    EXPECT_FALSE(models_pending());
    for (int i = 0; i < 4; i++) EXPECT_STREQ(reg[i].name, names[i]);
}

TEST_F(Catalog, FolderWhoseBodyFailedIsTriedAgain)
{
    std::string d = folder("Hurricane-MkI");
    // These 11 bytes are shorter than the 12-byte header of a .glb. The failure must not be
    // remembered: the good file written to the same path has to load on the next call.
    put_file(d + "hurri.glb", "not a model");
    EXPECT_EQ(ensure_models(), 0);
    write_glb(d + "hurri.glb", { "skin" }, true);
    EXPECT_EQ(ensure_models(), 1);
    EXPECT_STREQ(reg[0].name, "Hurricane-MkI");
}

TEST_F(Catalog, FailedBodyLeavesItsSlotToTheNextFolder)
{
    // Begins with the right four-letter mark and goes wrong after it, so a check of the mark alone
    // would let it through. The set that follows then takes slot 0, leaving no gap in reg.
    put_file(folder("Spitfire-MkI") + "spit.glb", "glTF broken");
    write_glb(folder("D520") + "d520.glb", { "skin" }, true);
    EXPECT_EQ(ensure_models(), 1);
    EXPECT_STREQ(reg[0].name, "D520");
}

TEST_F(Catalog, ScanPrintsHitAndMissLines)
{
    std::string d = folder("Yak-3");
    write_obj(d, "yak3");
    // Written before a_prop.glb on purpose: the hit expected below is the first by name, not the
    // first created.
    write_glb(d + "b_Prop.glb", { "blade" }, false);
    write_glb(d + "a_prop.glb", { "blade" }, false);
    char path[SCAN_PATH];
    testing::internal::CaptureStdout();
    EXPECT_EQ(scan_glb("Yak-3", KIND_PROP, path), 1);
    EXPECT_EQ(scan_glb("Yak-3", KIND_GEAR, path), 0);   // .glb files there, none of the kind: quiet
    EXPECT_EQ(scan_glb("Ki-43-Hayabusa", KIND_BODY, path), 0);
    EXPECT_EQ(scan_obj("Yak-3", KIND_BODY, path), 1);
    folder("MC-202");
    EXPECT_EQ(scan_obj("MC-202", KIND_BODY, path), 0);
    std::string out = testing::internal::GetCapturedStdout();
    std::string m = base + "models/";
    // Five scans give four lines, since the gear scan prints nothing. The miss code is 3 when the
    // folder does not exist and 2 when it exists without a matching file.
    EXPECT_EQ(out, "[scan] hit " + m + "Yak-3/a_prop.glb\n"
                   "[scan] miss " + m + "Ki-43-Hayabusa/*.glb err=3\n"
                   "[scan] hit " + m + "Yak-3/yak3.obj\n"
                   "[scan] miss " + m + "MC-202/*.obj err=2\n");
    // The last scan was a miss, so the path still holds the hit from the scan before it.
    EXPECT_STREQ(path, (m + "Yak-3/yak3.obj").c_str());
}

TEST_F(Catalog, OrdnanceFallsBackToAnyGlbAndTakesItsTexture)
{
    std::string d = folder("Ki-30-Bomber/Type3-AA-Bomb");
    // The second material has "prop" in its name and must stay untextured, even though the file
    // has uvs and a texture.png lies beside it.
    write_glb(d + "bomb.glb", { "shell", "prop_fuse" }, true);
    write_png(d + "texture.png", 2, 2);
    ensure_aab_model();
    ASSERT_TRUE(aabModel.built);
    EXPECT_TRUE(aabModelTried);
    EXPECT_TRUE(has_tex(aabModel, 0));
    EXPECT_FALSE(has_tex(aabModel, 1));
}

TEST_F(Catalog, MissingRocketFolderIsNotSearchedTwice)
{
    // The tried flag is set even when nothing is found. The second call then returns without
    // looking, so the file added in between stays unloaded.
    ensure_rs132_model();
    EXPECT_TRUE(rktModelTried);
    EXPECT_FALSE(rktModel.built);
    write_glb(folder("Il-2/RS-132") + "RS-132.glb", { "body" }, true);
    ensure_rs132_model();
    EXPECT_FALSE(rktModel.built);
}

TEST_F(Catalog, RocketLoadsFromItsNamedFile)
{
    std::string d = folder("Il-2/RS-132");
    write_glb(d + "A_first.glb", { "a" }, true, 4);
    write_glb(d + "RS-132.glb", { "b" }, true);
    ensure_rs132_model();
    ASSERT_TRUE(rktModel.built);
    EXPECT_EQ(rktModel.vertCount, 6);               // the named file, not the first one found
}

// The pack's budget covers vertex data and kept texels: a set that would pass it is
// dropped whole with one "[scan]" line (its aircraft get the built-in shapes), later
// sets that fit still load, and what was kept is not counted twice on the next call.
TEST_F(Catalog, SetsPastThePackBudgetAreDroppedWhole)
{
    const long tri = MODEL_TRI_BYTES;
    // bodies without uvs take no livery: their vertices are all they hold
    write_glb(folder("Spitfire-MkI") + "spit.glb", { "skin" }, false, 98);       // 100 triangles
    write_glb(folder("Hurricane-MkI") + "hurri.glb", { "skin" }, false, 398);    // 400
    write_glb(folder("Yak-3") + "yak.glb", { "skin" }, false);                   // 2
    std::string la = folder("La-5FN");
    write_glb(la + "la.glb", { "skin" }, true);                                  // 2, and
    write_png(la + "texture.png", 64, 64);                                       // 21 KB of texels
    // Room for 300 triangles: the Spitfire's 100 fit, the Hurricane's 400 would make 500, and the
    // Yak's 2 bring the total to 102. The La-5FN's two triangles would fit alone, but its texels
    // take it past the limit.
    packBudget = 300 * tri;
    testing::internal::CaptureStdout();
    EXPECT_EQ(ensure_models(), 2);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_STREQ(reg[0].name, "Spitfire-MkI");
    EXPECT_STREQ(reg[1].name, "Yak-3");
    EXPECT_EQ(model_set_find("Hurricane-MkI"), nullptr);
    EXPECT_EQ(model_set_find("La-5FN"), nullptr);
    EXPECT_NE(out.find("[scan] Hurricane-MkI: past the model memory budget"), std::string::npos) << out;
    EXPECT_NE(out.find("[scan] La-5FN: past the model memory budget"), std::string::npos) << out;
    // 100 + 2 triangles: a dropped set leaves nothing behind in the count.
    EXPECT_EQ(packUsed, 102 * tri);
    EXPECT_EQ(ensure_models(), 2);                  // nothing counted twice, nothing new fits
    EXPECT_EQ(packUsed, 102 * tri);
    packBudget = PACK_BUDGET_BYTES;
    EXPECT_EQ(ensure_models(), 4);                  // with room, the dropped sets load
    // 100 + 400 + 2 + 2 triangles, plus the texels of the one texture.png. The bodies without uvs
    // add no texels.
    EXPECT_EQ(packUsed, 504 * tri + tex_kept_bytes(64, 64));
}

// A close request between two sets ends the loading; nothing is half loaded. The close
// is asked once the second set is built (however often a slow machine's loading polled
// within a set, every 50 ms of the wall clock), so the third is never started.
static int close_after_two_sets(void) { return reg[1].body.built; }

TEST_F(Catalog, ACloseRequestStopsTheLoadingBetweenSets)
{
    write_glb(folder("Spitfire-MkI") + "spit.glb", { "skin" }, true);
    write_glb(folder("Hurricane-MkI") + "hurri.glb", { "skin" }, true);
    write_glb(folder("Yak-3") + "yak.glb", { "skin" }, true);
    g_app.close_requested = close_after_two_sets;
    EXPECT_EQ(ensure_models(), 2);
    g_app.close_requested = nullptr;
    EXPECT_TRUE(reg[1].body.built);
    EXPECT_EQ(model_set_find("Yak-3"), nullptr);
}
