// assets_glb_test.cpp -- glTF binary models: chunks, materials, the node walk and its
// bounds, primitives and accessors, the skip messages. Each test writes its own
// few-triangle file.
#include "assets/assets.h"
#include "app/app_state.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#if __has_include(<stb/stb_image_write.h>)
#include <stb/stb_image_write.h>
#else
#include <stb_image_write.h>
#endif

// ---- writing small files ----------------------------------------------------

static void put32(std::string &s, uint32_t v)
{
    // Writes the lowest byte first, as glTF's little-endian layout asks, whatever the machine's
    // own byte order. The shift binds tighter than the mask, so 0x01020304 comes out as 04 03 02
    // 01.
    for (int i = 0; i < 4; i++) s += (char)(v >> (8 * i) & 255);
}

// Wraps json and bin in a 12-byte header and one or two chunks. With withBin false the bin
// argument is ignored and the file ends after the JSON chunk; an empty bin with withBin true still
// writes a binary chunk, of length 0.
static std::string glb_bytes(const std::string &json, const std::string &bin, bool withBin = true)
{
    // Works on copies because both chunks are padded to a multiple of four: the JSON with spaces,
    // which a parser skips as whitespace, the binary with zeros. 37 bytes of JSON become 40.
    std::string j = json, b = bin;
    while (j.size() % 4) j += ' ';
    while (b.size() % 4) b += '\0';
    std::string body;
    // A chunk's length includes its padding but not the eight bytes of its own length and type, so
    // it can only be written after the padding loops.
    put32(body, (uint32_t)j.size());
    put32(body, 0x4E4F534A);
    body += j;
    if (withBin) {
        put32(body, (uint32_t)b.size());
        put32(body, 0x004E4942);
        body += b;
    }
    std::string s;
    put32(s, 0x46546C67);
    put32(s, 2);
    // The total counts the 12-byte header too, which is why the body is finished first. JSON of 40
    // bytes and a binary of 36 give 12 + 8 + 40 + 8 + 36 = 104.
    put32(s, (uint32_t)(12 + body.size()));
    return s + body;
}

// Copies the floats' bytes in the machine's own order, which matches glTF on a little-endian
// machine. Nine values make the 36 bytes of one triangle's positions.
static std::string floats(std::initializer_list<float> v)
{
    std::string s;
    for (float f : v) s.append((const char *)&f, 4);
    return s;
}

// Sets sizeFactor before loading, as a model from fresh() has 0 there. A host makes the loaded
// model a sub-part that takes over the host's scale.
static void load(Model *m, const std::string &bytes, const Model *host = 0)
{
    m->sizeFactor = 1.0f;
    glb_load_mem(m, (const unsigned char *)bytes.data(), (int)bytes.size(), "test.glb", host);
}

// Puts the message counters at 4, the count at which the loader stops printing. They are globals
// that carry over between tests, so a test that checks the output sets them itself first.
static void quiet(void)
{
    glbSummaryMsgs = 4;
    for (int i = 0; i < 4; i++) glbSkipMsgs[i] = 4;
}

// a world-space vertex position back from the normalised model
static void raw_pos(const Model *m, int i, float *out)
{
    const float *p = m->verts + i * 8, *o = m->orient;
    // Undoes the normalisation in reverse order: turn back, divide by scale, add the centre. The
    // dot products apply the transpose of a column-major orient, which is its inverse only while
    // orient is a pure rotation. With no turn, scale 2 and centre 10, a stored 4 gives 12.
    for (int k = 0; k < 3; k++)
        out[k] = m->center[k] + (o[k * 4 + 0] * p[0] + o[k * 4 + 1] * p[1] + o[k * 4 + 2] * p[2]) / m->scale;
}

// A vertex is eight floats with the normal starting at the fourth. Only the turn is undone,
// because a direction has no centre and its length should stay 1.
static void raw_nrm(const Model *m, int i, float *out)
{
    const float *p = m->verts + i * 8 + 3, *o = m->orient;
    for (int k = 0; k < 3; k++) out[k] = o[k * 4 + 0] * p[0] + o[k * 4 + 1] * p[1] + o[k * 4 + 2] * p[2];
}

// one triangle (0,0,0) (1,0,0) (0,2,0), positions at offset 0 of the chunk
static const std::string TRI = floats({0, 0, 0, 1, 0, 0, 0, 2, 0});
// Has no outer braces and no commas at its ends, so the caller joins it to the rest of the object.
// It must keep ending in the accessor list's closing bracket: SkipMessagesAreRateLimited cuts that
// one character off to append a second accessor.
static const char *TRI_ACC =
    "\"bufferViews\":[{\"byteOffset\":0,\"byteLength\":36}],"
    "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\"}]";

// A comma is put after nodesAndScenes, so that text must not be empty or end in one; extra, when
// given, must begin with its own comma.
static std::string tri_file(const std::string &nodesAndScenes, const std::string &extra = "")
{
    std::string j = "{" + nodesAndScenes + ",\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}}]}]," +
                    TRI_ACC + extra + "}";
    return glb_bytes(j, TRI);
}

// calloc gives zeroed counts, flags and pointers, so a test can check built or free the vertices
// even when nothing was loaded.
static Model *fresh(void) { return (Model *)calloc(1, sizeof(Model)); }
// Frees the vertex array and the model only. A model with a speck needs model_speck_free first,
// while the pointer to it can still be reached.
static void drop(Model *m) { free(m->verts); free(m); }

// ---- textures without GL ----------------------------------------------------

static int madeTextures, deletedTextures;
// The first texture after madeTextures is cleared is 101. The names can't be confused with 0,
// which the tests expect for a material without a texture.
static unsigned fake_make(int w, int h, const unsigned char *px) { return 100 + ++madeTextures; }
static void fake_delete(unsigned) { deletedTextures++; }

// Appends, so the image is whole even if the writer hands it over in several pieces.
static void png_sink(void *ctx, void *data, int size) { ((std::string *)ctx)->append((const char *)data, size); }
static std::string png_bytes(int w, int h)
{
    std::vector<unsigned char> px((size_t)w * h * 4, 200);
    std::string s;
    stbi_write_png_to_func(png_sink, &s, w, h, 4, px.data(), w * 4);
    return s;
}

// ---- tests ------------------------------------------------------------------

TEST(Glb, SceneVisitsChildrenUnderParentsWithoutSceneEveryNodeIsARoot)
{
    quiet();
    const std::string nodes = "\"nodes\":[{\"mesh\":0,\"translation\":[10,0,0],\"children\":[1]},"
                              "{\"mesh\":0,\"translation\":[0,5,0]}]";
    // The child's world offset is (10,0,0) + (0,5,0), so its corner (0,2,0) belongs at (10,7,0).
    Model *a = fresh(), *b = fresh();
    load(a, tri_file("\"scenes\":[{\"nodes\":[0]}]," + nodes));
    ASSERT_EQ(a->built, 1);
    ASSERT_EQ(a->vertCount, 6);
    float p[3];
    // Vertices come in visiting order, three to a triangle: 0 to 2 are the parent's and 3 to 5 the
    // child's, so 3 + 2 is the child's last corner.
    raw_pos(a, 3 + 2, p);                       // child's (0,2,0) under parent then child
    EXPECT_NEAR(p[0], 10, 1e-4);
    EXPECT_NEAR(p[1], 7, 1e-4);
    load(b, tri_file(nodes));
    ASSERT_EQ(b->vertCount, 9);                 // child once under its parent, once alone
    // Vertices 6 to 8 are the child as a root of its own. The parent's 10 is gone from x, while y
    // is still 5 + 2.
    raw_pos(b, 6 + 2, p);
    EXPECT_NEAR(p[0], 0, 1e-4);
    EXPECT_NEAR(p[1], 7, 1e-4);
    drop(a);
    drop(b);
}

TEST(Glb, NodeTransformsMatrixAndTrs)
{
    quiet();
    // Matrices are column by column with the move in the last four numbers, so row one gives 1+3,
    // 4, 5. Rotations are x, y, z, w: row two is a quarter turn about z. Row three shows that a
    // non-numeric entry reads as its default without spoiling the rest, and the last row that an
    // ignored matrix leaves the translation in force.
    struct { const char *node; float x, y, z; } cases[] = {
        // corner (1,0,0) of the triangle
        {"{\"mesh\":0,\"matrix\":[1,0,0,0, 0,1,0,0, 0,0,1,0, 3,4,5,1]}", 4, 4, 5},
        {"{\"mesh\":0,\"rotation\":[0,0,0.70710678,0.70710678]}", 0, 1, 0},
        {"{\"mesh\":0,\"scale\":[3],\"translation\":[0,0,\"x\"]}", 3, 0, 0},
        {"{\"mesh\":0,\"matrix\":[2,0,0,0, 0,2,0,0, 0,0,2]}", 2, 0, 0},   // short: the rest reads 0
        {"{\"mesh\":0,\"matrix\":5,\"translation\":[1,1,1]}", 2, 1, 1},  // not an array: absent
    };
    for (auto &c : cases) {
        Model *m = fresh();
        load(m, tri_file(std::string("\"nodes\":[") + c.node + "]"));
        ASSERT_EQ(m->built, 1) << c.node;
        float p[3];
        raw_pos(m, 1, p);
        EXPECT_NEAR(p[0], c.x, 1e-4) << c.node;
        EXPECT_NEAR(p[1], c.y, 1e-4) << c.node;
        EXPECT_NEAR(p[2], c.z, 1e-4) << c.node;
        drop(m);
    }
}

TEST(Glb, FlatNormalsWithoutNormalAttributeStoredOnesTransformed)
{
    quiet();
    Model *flat = fresh();
    // The flat normal comes from the winding: (1,0,0) x (0,2,0) = (0,0,2), which is +z once
    // normalised.
    load(flat, tri_file("\"nodes\":[{\"mesh\":0,\"rotation\":[0.70710678,0,0,0.70710678]}]"));
    float n[3];
    raw_nrm(flat, 0, n);                        // +z face normal turned about x: -y
    EXPECT_NEAR(n[0], 0, 1e-5);
    EXPECT_NEAR(n[1], -1, 1e-5);
    EXPECT_NEAR(n[2], 0, 1e-5);

    // The normals follow the 36 bytes of positions, hence the second view's offset. Their length
    // of 5 makes a missing normalisation show in the result.
    std::string bin = TRI + floats({0, 0, 5, 0, 0, 5, 0, 0, 5});
    std::string j = "{\"nodes\":[{\"mesh\":0,\"rotation\":[0.70710678,0,0,0.70710678]}],"
                    "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0,\"NORMAL\":1}}]}],"
                    "\"bufferViews\":[{\"byteOffset\":0},{\"byteOffset\":36}],"
                    "\"accessors\":[{\"bufferView\":0,\"count\":3,\"type\":\"VEC3\"},"
                    "{\"bufferView\":1,\"count\":3,\"type\":\"VEC3\"}]}";
    Model *stored = fresh();
    load(stored, glb_bytes(j, bin));
    raw_nrm(stored, 2, n);                      // (0,0,5) normalised and turned
    EXPECT_NEAR(n[1], -1, 1e-5);
    drop(flat);
    drop(stored);
}

TEST(Glb, CanopyNeverGetsATextureAndSubPartsDropTheirs)
{
    quiet();
    g_app.tex_make = fake_make;
    g_app.tex_delete = fake_delete;
    madeTextures = deletedTextures = 0;
    std::string png = png_bytes(4, 2);
    std::string bin = TRI + png;
    // Both named materials point at the same image, which begins at byte 36, after the triangle.
    // The unnamed object and the bare 7 must still take a slot each, or the material numbers in
    // primitives would shift.
    std::string j = "{\"nodes\":[{\"mesh\":0}],"
                    "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"material\":1}]}],"
                    "\"materials\":[{\"name\":\"Canopy\",\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":0}}},"
                    "{\"name\":\"Body\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.1,\"x\",0.3,0.9],"
                    "\"baseColorTexture\":{\"index\":0}}},{\"pbrMetallicRoughness\":{}}, 7],"
                    "\"textures\":[{\"source\":0}],\"images\":[{\"bufferView\":1}],"
                    "\"bufferViews\":[{\"byteOffset\":0,\"byteLength\":36},{\"byteOffset\":36,\"byteLength\":" +
                    std::to_string(png.size()) + "}],"
                    "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\"}]}";
    Model *m = fresh();
    load(m, glb_bytes(j, bin));
    ASSERT_EQ(m->built, 1);
    ASSERT_EQ(m->matCount, 4);
    EXPECT_EQ(m->mats[0].hasTex, 0);
    EXPECT_EQ(m->mats[0].tex, 0u);
    EXPECT_EQ(m->mats[1].hasTex, 1);
    EXPECT_EQ(m->mats[1].tex, 101u);
    EXPECT_FLOAT_EQ(m->mats[1].color[0], 0.1f);
    // The "x" in the colour falls back to 0.8 for that component alone; its neighbours keep the
    // file's values.
    EXPECT_FLOAT_EQ(m->mats[1].color[1], 0.8f);
    EXPECT_FLOAT_EQ(m->mats[1].color[2], 0.3f);
    EXPECT_STREQ(m->mats[2].name, "mat");
    EXPECT_STREQ(m->mats[3].name, "mat");
    EXPECT_EQ(m->groups[0].mat, 1);
    // One texture for two materials that name it: the canopy is passed over before a texture is
    // made for it.
    EXPECT_EQ(madeTextures, 1);

    Model *part = fresh();
    // With m as host the part goes dark. The single deletion shows that its texture was made and
    // then given back, so dropping it must also clear hasTex and tex. The host's scale is kept so
    // the part fits the host.
    load(part, glb_bytes(j, bin), m);
    EXPECT_EQ(part->darkPart, 1);
    EXPECT_EQ(part->mats[1].hasTex, 0);
    EXPECT_EQ(part->mats[1].tex, 0u);
    EXPECT_EQ(deletedTextures, 1);
    EXPECT_EQ(part->scale, m->scale);
    g_app.tex_make = 0;
    g_app.tex_delete = 0;
    drop(m);
    drop(part);
}

TEST(Glb, MoreThanSixteenMaterialsKeepSixteenAndLaterIndicesUseMaterialZero)
{
    quiet();
    std::string mats = "\"materials\":[";
    for (int i = 0; i < 18; i++) mats += std::string(i ? "," : "") + "{\"name\":\"m" + std::to_string(i) + "\"}";
    mats += "]";
    // The three indices are one past the kept sixteen, the last one kept, and a negative one. 17
    // and -1 must both become 0, since they would otherwise index outside mats.
    std::string j = "{\"nodes\":[{\"mesh\":0}],\"meshes\":[{\"primitives\":["
                    "{\"attributes\":{\"POSITION\":0},\"material\":17},"
                    "{\"attributes\":{\"POSITION\":0},\"material\":15},"
                    "{\"attributes\":{\"POSITION\":0},\"material\":-1}]}]," + mats + "," + TRI_ACC + "}";
    Model *m = fresh();
    load(m, glb_bytes(j, TRI));
    EXPECT_EQ(m->matCount, 16);
    EXPECT_STREQ(m->mats[15].name, "m15");
    // One group per primitive, in file order; the first and third stay apart although both end up
    // with material 0.
    ASSERT_EQ(m->groupCount, 3);
    EXPECT_EQ(m->groups[0].mat, 0);
    EXPECT_EQ(m->groups[1].mat, 15);
    EXPECT_EQ(m->groups[2].mat, 0);
    drop(m);
}

TEST(Glb, ByteAndShortIndicesAndStrides)
{
    quiet();
    // four positions with a 16-byte stride; indices pick 3, 2, 1 (and 9: past the end, vertex 0)
    std::string pos = floats({0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0});
    // The same six indices as bytes, shorts and 32-bit words. The lengths are passed explicitly
    // because a string built from the literal alone would stop at its first zero byte.
    struct { const char *type; std::string idx; } cases[] = {
        {"5121", std::string("\x03\x02\x01\x09\x01\x02", 6)},
        {"5123", std::string("\x03\x00\x02\x00\x01\x00\x09\x00\x01\x00\x02\x00", 12)},
        {"5125", std::string("\x03\0\0\0\x02\0\0\0\x01\0\0\0\x09\0\0\0\x01\0\0\0\x02\0\0\0", 24)},
    };
    for (auto &c : cases) {
        // Four positions of 16 bytes put the indices at byte 64. The stride skips the fourth
        // float, so reading the positions as tightly packed would give wrong corners.
        std::string j = std::string("{\"nodes\":[{\"mesh\":0}],\"meshes\":[{\"primitives\":[{\"attributes\":"
                        "{\"POSITION\":0},\"indices\":1}]}],\"bufferViews\":[{\"byteOffset\":0,\"byteStride\":16},"
                        "{\"byteOffset\":64}],\"accessors\":[{\"bufferView\":0,\"count\":4,\"type\":\"VEC3\"},"
                        "{\"bufferView\":1,\"componentType\":") + c.type + ",\"count\":6,\"type\":\"SCALAR\"}]}";
        Model *m = fresh();
        load(m, glb_bytes(j, pos + c.idx));
        ASSERT_EQ(m->vertCount, 6) << c.type;
        float p[3];
        raw_pos(m, 0, p);
        EXPECT_NEAR(p[2], 3, 1e-4) << c.type;
        raw_pos(m, 1, p);
        EXPECT_NEAR(p[1], 2, 1e-4) << c.type;
        // Vertex 3 comes from index 9, beyond the four positions. It takes position 0, the origin,
        // and the triangle is kept, so the count stays at 6.
        raw_pos(m, 3, p);
        EXPECT_NEAR(p[0], 0, 1e-4) << c.type;
        EXPECT_NEAR(p[1], 0, 1e-4) << c.type;
        EXPECT_NEAR(p[2], 0, 1e-4) << c.type;
        drop(m);
    }
}

TEST(Glb, AccessorBounds)
{
    const char *tmpl = "{\"bufferViews\":[{\"byteOffset\":8}],\"accessors\":[%s]}";
    // The view starts at byte 8 of a 16-byte chunk, so an accessor offset of 8 lands on the end
    // and is accepted though no data is left; acc_f has to check each read itself. The largest
    // count is 4000000 inclusive. A count that is text reads as 0 and opens an empty accessor,
    // while 1e300 is refused rather than turned into an int.
    struct { const char *acc; int ok, count; } cases[] = {
        {"{\"count\":4000000,\"type\":\"VEC3\"}", 1, 4000000},
        {"{\"count\":4000001,\"type\":\"VEC3\"}", 0, 0},
        {"{\"count\":3,\"sparse\":{\"count\":1}}", 0, 0},
        {"{\"count\":3,\"byteOffset\":-4}", 0, 0},
        {"{\"count\":3,\"bufferView\":0,\"byteOffset\":9}", 0, 0},   // 17 > 16 bytes of chunk
        {"{\"count\":3,\"bufferView\":0,\"byteOffset\":8}", 1, 3},   // exactly the end
        {"{\"count\":\"3\"}", 1, 0},
        {"{\"count\":1e300}", 0, 0},
        {"7", 0, 0},
    };
    unsigned char bin[16] = {0};
    for (auto &c : cases) {
        char text[512];
        snprintf(text, sizeof text, tmpl, c.acc);
        JsonValue *root = (JsonValue *)calloc(1, sizeof(JsonValue));
        jval(text, root);
        AccessorView v;
        EXPECT_EQ(acc_open(root, bin, 16, 0, &v), c.ok) << c.acc;
        // v is read only after acc_open succeeded, since nothing else fills it in.
        if (c.ok) {
            EXPECT_EQ(v.count, c.count) << c.acc;
            for (int e = 0; e < 8; e++) acc_f(&v, e, 2);   // reads past the chunk give 0
        }
        // The list holds one accessor, so index 1 has to be refused whatever the first one
        // contains.
        EXPECT_EQ(acc_open(root, bin, 16, 1, &v), 0);
        jfree(root);
    }
    // a component straddling the end reads 0; a negative stride never reads before start
    AccessorView v = {bin + 12, bin + 16, -4, 1, 5126, 3};
    // Element 1 with a stride of -4 would lie at bin + 8, in front of start.
    EXPECT_EQ(acc_f(&v, 1, 0), 0);
    v.start = bin + 14;
    v.stride = 4;
    // From bin + 14 a four-byte float would run to 18, two bytes past the end, so it is not read
    // even in part.
    EXPECT_EQ(acc_f(&v, 0, 0), 0);
}

TEST(Glb, SkipMessagesAreRateLimited)
{
    // The summary stays silenced and the skip counters start at 0, so the captured text holds skip
    // lines alone.
    glbSummaryMsgs = 4;
    for (int i = 0; i < 4; i++) glbSkipMsgs[i] = 0;
    // Three of these primitives have no usable POSITION but two lines are expected, so one of them
    // is passed over silently. Accessor 1 is the sparse one appended below, which acc_open
    // refuses.
    std::string j = "{\"nodes\":[{\"mesh\":0}],\"meshes\":[{\"primitives\":["
                    "{\"attributes\":{\"POSITION\":0},\"mode\":1},"
                    "{\"attributes\":{\"POSITION\":0},\"extensions\":{\"KHR_draco_mesh_compression\":{}}},"
                    "{\"attributes\":{\"NORMAL\":0}},{\"attributes\":7},{\"material\":0},"
                    "{\"attributes\":{\"POSITION\":1}},"
                    "{\"attributes\":{\"POSITION\":0},\"mode\":\"x\"}]}]," +
                    std::string(TRI_ACC).substr(0, std::string(TRI_ACC).size() - 1) +
                    ",{\"count\":3,\"sparse\":{}}]}";
    std::string bytes = glb_bytes(j, TRI);
    testing::internal::CaptureStdout();
    Model *m = fresh();
    load(m, bytes);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m->vertCount, 3);                 // the non-numeric mode counts as triangles
    EXPECT_EQ(out, "[glb] skip: mode=1\n[glb] skip: DRACO compressed\n[glb] skip: no POSITION\n"
                   "[glb] skip: no POSITION\n[glb] skip: POSITION accessor fail\n");
    testing::internal::CaptureStdout();
    for (int i = 0; i < 4; i++) load(m, bytes);
    out = testing::internal::GetCapturedStdout();
    // The first load used up 1, 1, 2 and 1 of the four lines allowed to each kind, which leaves 3,
    // 3, 2 and 3, or 11 lines, however often the file is loaded again.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3 + 3 + 2 + 3);   // four of each in all
    drop(m);
}

TEST(Glb, SummaryLineOnlyForFilesThatReachTheJson)
{
    glbSummaryMsgs = 0;
    for (int i = 0; i < 4; i++) glbSkipMsgs[i] = 4;
    const char *path = "SummaryLineOnlyForFilesThatReachTheJson.glb";
    std::string good = tri_file("\"nodes\":[{\"mesh\":0},{\"mesh\":0}]");
    std::string bad = good;
    bad[0] = 'x';
    // 19 bytes is one short of the 12-byte header and the first chunk's 8-byte header. The second
    // file has a wrong first byte and the third has no binary chunk; all three stop before the
    // summary.
    std::vector<std::string> silent = {good.substr(0, 19), bad, glb_bytes("{\"nodes\":[]}", "", false)};
    Model *m = fresh();
    testing::internal::CaptureStdout();
    for (auto &s : silent) {
        FILE *f = fopen(path, "wb");
        fwrite(s.data(), 1, s.size(), f);
        fclose(f);
        m->sizeFactor = 1;
        glb_load(m, path, 0);
        EXPECT_EQ(m->built, 0);
    }
    glb_load(m, "no/such/file.glb", 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    FILE *f = fopen(path, "wb");
    fwrite(good.data(), 1, good.size(), f);
    fclose(f);
    testing::internal::CaptureStdout();
    // Triangles are counted as placed: two nodes sharing one mesh give tris=2 with meshes=1.
    glb_load(m, path, 0);
    // A JSON array is valid text, and the "x" supplies a binary chunk, so this file reaches the
    // summary with zero counts.
    load(m, glb_bytes("[1,2]", "x"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("[glb] ") + path + " => nodes=2 meshes=1 tris=2\n[glb] test.glb => nodes=0 meshes=0 tris=0\n");
    // The load before the last one built m, so this also shows that a load which yields nothing
    // sets built back to 0.
    EXPECT_EQ(m->built, 0);
    remove(path);
    drop(m);
}

// A node has one parent: a cycle is cut where it comes back, a second parent passed
// over, and a few bytes of such links never repeat a mesh to the file's budget
TEST(Glb, CyclesAndSecondParentsAreCutWhereTheyComeBack)
{
    quiet();
    Model *m = fresh();
    // Node 0 names itself as its child; it is placed once as the root and not again below itself.
    load(m, tri_file("\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0,\"children\":[0]}]"));
    EXPECT_EQ(m->built, 1);
    EXPECT_EQ(m->vertCount, 3);
    // each node lists the next one twice: 2^40 paths, 41 nodes
    std::string nodes = "\"scenes\":[{\"nodes\":[0]}],\"nodes\":[";
    // Node i names node i + 1 twice. Once the second mention is passed over, the chain is 41 nodes
    // with one triangle each.
    for (int i = 0; i < 40; i++)
        nodes += std::string(i ? "," : "") + "{\"mesh\":0,\"children\":[" + std::to_string(i + 1) + "," +
                 std::to_string(i + 1) + "]}";
    nodes += ",{\"mesh\":0}]";
    load(m, tri_file(nodes));
    EXPECT_EQ(m->vertCount, 3 * 41);
    // two nodes each the other's child, no scene: each a root once, its partner under it
    load(m, tri_file("\"nodes\":[{\"mesh\":0,\"children\":[1]},{\"mesh\":0,\"children\":[0]}]"));
    // Which nodes were visited must be forgotten between roots: 0 with 1 below it, then 1 with 0
    // below it, make four triangles. A record kept across roots would leave two.
    EXPECT_EQ(m->vertCount, 3 * 4);
    // a scene naming one root twice places it twice, as before
    load(m, tri_file("\"scenes\":[{\"nodes\":[0,0]}],\"nodes\":[{\"mesh\":0}]"));
    EXPECT_EQ(m->vertCount, 6);
    drop(m);
}

TEST(Glb, SharedSubtreesWithLongPrimitiveListsStopWithinTheWorkBudget)
{
    quiet();
    // every node visit re-reads 3000 primitives that name an accessor that fails
    std::string j = "{\"scenes\":[{\"nodes\":[0]}],\"nodes\":[";
    // Followed blindly, the doubled links would mean about 2^40 visits of 3000 primitives, so
    // returning at all is part of the result. Node 39 names a node 40 that the list does not hold,
    // which must be passed over too.
    for (int i = 0; i < 40; i++)
        j += std::string(i ? "," : "") + "{\"mesh\":0,\"children\":[" + std::to_string(i + 1) + "," +
             std::to_string(i + 1) + "]}";
    j += "],\"meshes\":[{\"primitives\":[";
    for (int i = 0; i < 3000; i++) j += std::string(i ? "," : "") + "{\"attributes\":{\"POSITION\":1}}";
    j += "]}],\"accessors\":[{\"count\":3},{\"sparse\":1}]}";
    Model *m = fresh();
    load(m, glb_bytes(j, TRI));
    // Not one primitive gave a triangle, so there is nothing to build.
    EXPECT_EQ(m->built, 0);
    drop(m);
}

TEST(Glb, ChunkWalkStopsAtAnOverrunningChunkAndLaterChunksWin)
{
    quiet();
    std::string good = tri_file("\"nodes\":[{\"mesh\":0}]");
    std::string twice = good;
    std::string extra;
    put32(extra, 8);
    put32(extra, 0x004E4942);
    extra += std::string("\0\0\0\0\0\0\0\0", 8);    // a later, short BIN chunk: positions read 0
    Model *m = fresh();
    // The header's total still gives the length before the append. The second chunk takes effect
    // all the same, so the walk goes by the number of bytes handed in.
    load(m, twice + extra);
    EXPECT_EQ(m->built, 1);
    EXPECT_FLOAT_EQ(m->scale, 5.5f);            // all three corners at the origin
    std::string over = good;
    // This chunk claims about 2 GB with nothing behind it. The walk ends there but keeps the
    // chunks it already has, so the scale still comes from the real triangle.
    put32(over, 0x7FFFFFF0);
    put32(over, 0x004E4942);
    load(m, over);
    EXPECT_EQ(m->built, 1);
    EXPECT_NE(m->scale, 5.5f);
    drop(m);
}

// a speck corner back in the file's space
static void raw_speck(const Model *m, int i, float *out)
{
    // The speck has the same eight-float vertices as the model and shares its centre, turn and
    // scale, so the way back is that of raw_pos.
    const float *p = m->speck + i * 8, *o = m->orient;
    for (int k = 0; k < 3; k++)
        out[k] = m->center[k] + (o[k * 4 + 0] * p[0] + o[k * 4 + 1] * p[1] + o[k * 4 + 2] * p[2]) / m->scale;
}

// A node naming lower levels of detail (MSFT_lod) keeps its own mesh in the model; the
// last level, in its place under the same parent with its own children, is the speck.
// The levels are no roots of their own in a file without a scene, and a file without
// levels has no speck.
TEST(Glb, TheLowestLevelOfDetailIsTheSpeckAndNoPartOfTheModel)
{
    quiet();
    // Level 2 sits 100 up so that picking it, instead of the last level 3, would show in the
    // positions. Node 0 has no mesh and only moves what is below it by 10.
    const std::string nodes =
        "\"nodes\":[{\"translation\":[10,0,0],\"children\":[1]},"
        "{\"mesh\":0,\"extensions\":{\"MSFT_lod\":{\"ids\":[2,3]}}},"
        "{\"mesh\":0,\"translation\":[0,100,0]},"
        "{\"mesh\":0,\"translation\":[0,0,1],\"children\":[4]},"
        "{\"mesh\":0,\"translation\":[0,3,0]}]";
    // In the scene the model is node 1 alone, and the speck is nodes 3 and 4. Without one the
    // roots are 0, 1 and 4: the model gets node 1 twice and node 4 once, 9 vertices. The speck
    // gets 3 and 4 twice, plus node 4, which has no levels and stands in with its own mesh: 5
    // triangles.
    struct { std::string scene; int verts, speck; const char *what; } cases[] = {
        {"\"scenes\":[{\"nodes\":[0]}],", 3, 2, "in a scene"},
        {"", 9, 5, "without a scene: every node a root (1 once more, 4 too) but the levels 2 and 3"},
    };
    for (auto &c : cases) {
        Model *m = fresh();
        load(m, tri_file(c.scene + nodes));
        ASSERT_EQ(m->built, 1) << c.what;
        EXPECT_EQ(m->vertCount, c.verts) << c.what;
        ASSERT_EQ(m->speckTris, c.speck) << c.what;
        float p[3];
        raw_speck(m, 1, p);                     // corner (1,0,0) of node 3 under node 0
        if (c.verts == 3) {
            EXPECT_NEAR(p[0], 11, 1e-4) << c.what;
            EXPECT_NEAR(p[1], 0, 1e-4) << c.what;
            EXPECT_NEAR(p[2], 1, 1e-4) << c.what;
            // Corner 5 is the last of the second triangle, node 4 under node 3: 2 + 3 = 5 in y.
            raw_speck(m, 5, p);                 // corner (0,2,0) of its child
            EXPECT_NEAR(p[1], 5, 1e-4) << c.what;
        }
        // Has to come before drop, which frees the model and with it the only pointer to the
        // speck.
        model_speck_free(m);
        drop(m);
    }
    Model *plain = fresh();
    // The list of levels holds no node number, so the file counts as one without levels and gets
    // no speck.
    load(plain, tri_file("\"nodes\":[{\"mesh\":0,\"extensions\":{\"MSFT_lod\":{\"ids\":[\"x\"]}}}]"));
    EXPECT_EQ(plain->built, 1);
    EXPECT_EQ(plain->speck, nullptr);
    EXPECT_EQ(plain->speckTris, 0);
    drop(plain);
}

// What a file holds while it loads counts against the pack's budget with the model it
// makes: a JSON of tens of thousands of tiny values (its tree some sixty times the
// text) is cut at the budget and the file refused with one line, where the same file
// loads with room to spare.
TEST(Glb, AJsonTreePastTheBudgetRefusesTheFile)
{
    quiet();
    // Adds 20001 numbers at two characters each, cheap as text but one tree value apiece. The
    // small budget of 262144 bytes leaves about 13 bytes for each.
    std::string extras = ",\"extras\":[0";
    for (int i = 0; i < 20000; i++) extras += ",0";
    extras += "]";
    const std::string file = tri_file("\"nodes\":[{\"mesh\":0}],\"scenes\":[{\"nodes\":[0]}]", extras);
    struct Case { long budget; int built; } cases[] = { { 256 * 1024, 0 }, { PACK_BUDGET_BYTES, 1 } };
    for (const Case &c : cases) {
        // Budget and use are globals, set before pack_begin so that both cases start from nothing
        // used. The load has to run between pack_begin and pack_end to be counted.
        packBudget = c.budget;
        packUsed = 0;
        Model *m = fresh();
        ASSERT_EQ(pack_begin(), 1);
        testing::internal::CaptureStdout();
        load(m, file);
        std::string out = testing::internal::GetCapturedStdout();
        // pack_end gives the bytes the pack keeps, or a negative number when the budget was
        // passed.
        long kept = pack_end("test");
        EXPECT_EQ(m->built, c.built) << c.budget;
        EXPECT_EQ(out.find("its JSON passes the model memory budget") != std::string::npos, !c.built) << out;
        EXPECT_EQ(kept < 0, !c.built) << c.budget;
        if (c.built) {
            // One triangle is left, so anything above MODEL_TRI_BYTES would mean that the JSON
            // tree or other working memory is still counted.
            EXPECT_EQ(kept, MODEL_TRI_BYTES) << "the working memory was given back";
        }
        drop(m);
    }
    // Puts the normal budget back, or later tests in the same program would load under this test's
    // numbers.
    packBudget = PACK_BUDGET_BYTES;
    packUsed = 0;
}
