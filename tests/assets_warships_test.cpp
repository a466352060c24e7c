// The fleet's models and their measurement: small hulls built here (in memory or as
// tiny OBJ files) in every orientation, upside down and flat; the file walk of the
// warships folders; shipfix.cfg; a missing folder and a short fleet; and the fleet
// the build generates, which must float upright with decks where aircraft can land.
#include <gtest/gtest.h>
#include <filesystem>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <string>
#include <vector>
#include "assets/assets.h"
#include "app/app.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include "ordnance/ordnance_ships.h"

// ---- fixture hulls -----------------------------------------------------------

struct P3 { float x, y, z; };

// A ship in ship axes: length 200 along x (bow +x), beam 30 along y, keel at z 0,
// deck at z 20 as a dense grid, a narrow superstructure up to z 60. With taper the
// -x end narrows to a third of the beam, so the fuller end is at +x.
static std::vector<P3> hull(bool taper)
{
    std::vector<P3> p;
    auto half = [&](float x) { return (taper && x < -60) ? 15.0f - (-60 - x) / 40 * 10 : 15.0f; };
    for (int i = 0; i <= 40; i++) {
        float x = -100 + 5.0f * i, w = half(x);
        for (int k = 0; k < 20; k++)                      // sides, one ring per metre
            for (int s = -1; s <= 1; s += 2) p.push_back({ x, s * w, (float)k });
        for (int j = 0; j <= 12; j++) p.push_back({ x, -w + 2 * w * j / 12, 20 });  // deck
    }
    for (int i = 0; i <= 8; i++)                          // superstructure, |y| 5
        for (int k = 21; k <= 60; k += 3)
            for (int s = -1; s <= 1; s += 2) p.push_back({ -20 + 5.0f * i, s * 5.0f, (float)k });
    p.push_back({ 0, 0, 60 });
    while (p.size() % 3) p.push_back(p.back());
    return p;
}

// the same points with model axis a taking ship axis perm[a] (0 length, 1 beam, 2 up)
static std::vector<P3> permute(const std::vector<P3> &in, const int perm[3], float upSign)
{
    std::vector<P3> out;
    for (const P3 &q : in) {
        float s[3] = { q.x, q.y, q.z * upSign }, m[3];
        for (int a = 0; a < 3; a++) m[a] = s[perm[a]];
        out.push_back({ m[0], m[1], m[2] });
    }
    return out;
}

static std::vector<float> verts_of(const std::vector<P3> &p)
{
    std::vector<float> v;
    for (const P3 &q : p) {
        float r[MODEL_VERT_FLOATS] = { q.x, q.y, q.z, 0, 1, 0, 0, 0 };
        v.insert(v.end(), r, r + MODEL_VERT_FLOATS);
    }
    return v;
}

static WsFit fit_of(const std::vector<P3> &p)
{
    std::vector<float> v = verts_of(p);
    WsFit r;
    ws_fit(v.data(), (int)p.size(), &r);
    return r;
}

// g5M applied to a model point
static void turn(const float *m, const P3 &q, float out[3])
{
    for (int r = 0; r < 3; r++) out[r] = m[r] * q.x + m[4 + r] * q.y + m[8 + r] * q.z;
}

// ---- fixture folders ---------------------------------------------------------

static std::string test_dir(const char *name)
{
    std::string d = std::string("assets_warships_") + name;
    std::error_code ec;
    std::filesystem::remove_all(d, ec);
    if (ec) ADD_FAILURE() << d;
    std::filesystem::create_directory(d);
    return d;
}

static void put_file(const std::string &path, const std::string &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// one OBJ file of the points taken three at a time as triangles
static void write_obj(const std::string &path, const std::vector<P3> &p)
{
    std::string s;
    char line[96];
    for (const P3 &q : p) {
        snprintf(line, sizeof line, "v %g %g %g\n", q.x, q.y, q.z);
        s += line;
    }
    for (size_t i = 0; i + 2 < p.size(); i += 3) {
        snprintf(line, sizeof line, "f %zu %zu %zu\n", i + 1, i + 2, i + 3);
        s += line;
    }
    put_file(path, s);
}

static void use_base(const std::string &dir)
{
    snprintf(g_exeDir, sizeof g_exeDir, "%s/", dir.c_str());
}

static void expect_carrier_defaults(int c)
{
    EXPECT_EQ(carDeck[c], 28.0f) << c;
    EXPECT_EQ(carHL[c], 220.0f) << c;
    EXPECT_EQ(carHB[c], 26.0f) << c;
    EXPECT_EQ(carKeel[c], -12.0f) << c;
}

// ---- the measurement of one hull -----------------------------------------------

TEST(Assets, WarshipWithZUpAndLengthAlongXMeasuresUpright)
{
    WsFit r = fit_of(hull(true));
    EXPECT_EQ(r.L, 0);
    EXPECT_EQ(r.B, 1);
    EXPECT_EQ(r.H, 2);
    EXPECT_EQ(r.sH, 1.0f);
    EXPECT_EQ(r.k, 7);                      // the deck grid's band: trunc(20 / 60 x 23.99)
    // x -> z, y -> x, z -> y
    const float want[16] = { 0, 0, 1, 0,  1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 0, 1 };
    for (int i = 0; i < 16; i++) EXPECT_EQ(r.m[i], want[i]) << i;
    // 60 units high at 1.8 m: 22 % of 108 m below the sea
    EXPECT_NEAR(r.keel, -23.76f, 1e-3);
    EXPECT_NEAR(r.yoff, -23.76f, 1e-3);
    EXPECT_NEAR(r.deck, 7.5f / 24 * 60 * 1.8f - 23.76f, 1e-3);
    EXPECT_NEAR(r.top, 108 - 23.76f, 1e-3);
    EXPECT_NEAR(r.hl, 180, 1e-3);
    EXPECT_NEAR(r.hb, 27, 1e-3);
    EXPECT_EQ(r.yaw, 0.0f);                 // the fuller end already leads (+x -> +z)
}

// Every way of laying the hull in model axes, upright or upside down: the length,
// beam and up axes are found, and g5M brings the superstructure's top to +y and the
// length to z, always with the same deck, top and keel.
TEST(Assets, WarshipAxesFoundInEveryOrientation)
{
    static const int PERMS[6][3] = { { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 } };
    WsFit ref = fit_of(hull(false));
    for (int pi = 0; pi < 6; pi++)
        for (int flip = 0; flip < 2; flip++) {
            const int *perm = PERMS[pi];
            float sign = flip ? -1.0f : 1.0f;
            std::vector<P3> p = permute(hull(false), perm, sign);
            WsFit r = fit_of(p);
            SCOPED_TRACE(testing::Message() << "perm " << pi << " flipped " << flip);
            int L = -1, B = -1, H = -1;
            for (int a = 0; a < 3; a++) {
                if (perm[a] == 0) L = a;
                if (perm[a] == 1) B = a;
                if (perm[a] == 2) H = a;
            }
            EXPECT_EQ(r.L, L);
            EXPECT_EQ(r.B, B);
            EXPECT_EQ(r.H, H);
            EXPECT_EQ(r.sH, sign);
            float mast[3], bow[3];
            turn(r.m, permute({ { 0, 0, 60 } }, perm, sign)[0], mast);
            turn(r.m, permute({ { 100, 0, 20 } }, perm, sign)[0], bow);
            EXPECT_FLOAT_EQ(mast[1], 60);   // the top of the superstructure is up
            EXPECT_FLOAT_EQ(bow[2], 100);   // the length lies along z
            EXPECT_NEAR(r.top, ref.top, 1e-3);
            EXPECT_NEAR(r.keel, ref.keel, 1e-3);
            EXPECT_NEAR(r.hl, ref.hl, 1e-3);
            EXPECT_NEAR(r.hb, ref.hb, 1e-3);
            // the bands are not symmetric (23.99), so a mirrored deck may land one band off
            EXPECT_NEAR(r.deck, ref.deck, 60 * 1.8f / 24 + 1e-3);
            EXPECT_LT(r.keel, 0);
            EXPECT_GT(r.deck, 0);
            EXPECT_GT(r.top, r.deck);
        }
}

TEST(Assets, WarshipUpsideDownMirrorsDeckTopAndKeel)
{
    static const int SAME[3] = { 0, 1, 2 };
    WsFit up = fit_of(hull(false)), down = fit_of(permute(hull(false), SAME, -1));
    EXPECT_EQ(down.sH, -1.0f);
    EXPECT_EQ(down.m[9], -1.0f);            // output y = -model z
    EXPECT_EQ(down.k, 15);                  // the deck band seen from the other end
    // bottom -max = 0, top -min = 60: the same draught and top as upright
    EXPECT_NEAR(down.keel, up.keel, 1e-3);
    EXPECT_NEAR(down.top, up.top, 1e-3);
    EXPECT_NEAR(down.deck, -(-60 + 15.5f / 24 * 60) * 1.8f + down.yoff, 1e-3);
}

TEST(Assets, WarshipDeckIsTheMostPopulatedBandAndHullMustBeWider)
{
    // a superstructure wider than the hull below the deck reads as upside down
    std::vector<P3> p = hull(false);
    for (P3 &q : p)
        if (q.z > 20) q.y *= 4;             // |y| 20 above the deck against 15 below
    WsFit r = fit_of(p);
    EXPECT_EQ(r.H, 2);
    EXPECT_EQ(r.k, 7);
    EXPECT_EQ(r.sH, -1.0f);

    // move the densest band: a second deck grid twice as dense at z 40 takes it
    p = hull(false);
    for (int i = 0; i <= 40; i++)
        for (int j = 0; j <= 30; j++) p.push_back({ -100 + 5.0f * i, -4 + 8.0f * j / 30, 40 });
    while (p.size() % 3) p.push_back(p.back());
    r = fit_of(p);
    EXPECT_EQ(r.k, 15);                     // trunc(40 / 60 x 23.99)
    EXPECT_EQ(r.sH, 1.0f);
}

TEST(Assets, WarshipFlatModelInOneBandIsUpsideDown)
{
    // a flat plate, y 0 everywhere: the up axis has no extent, every vertex is in band 0
    std::vector<P3> p;
    for (int i = 0; i <= 20; i++)
        for (int j = 0; j <= 6; j++) p.push_back({ -100 + 10.0f * i, 0, -15 + 5.0f * j });
    while (p.size() % 3) p.push_back(p.back());
    WsFit r = fit_of(p);
    EXPECT_EQ(r.H, 1);
    EXPECT_EQ(r.k, 0);
    EXPECT_EQ(r.sH, -1.0f);
    EXPECT_TRUE(isfinite(r.deck) && isfinite(r.top) && isfinite(r.keel));
}

TEST(Assets, WarshipWithItsFullerEndBehindTurnsAbout)
{
    static const int SAME[3] = { 0, 1, 2 };
    std::vector<P3> p = hull(true);
    for (P3 &q : p) q.x = -q.x;             // the fuller end now at -x
    EXPECT_EQ(fit_of(p).yaw, 180.0f);
    EXPECT_EQ(fit_of(permute(hull(true), SAME, 1)).yaw, 0.0f);
}

TEST(Assets, WarshipQuickLookAtLoad)
{
    // as loaded: a hull along x with its upper works toward +z and to the +y side
    std::vector<P3> p = hull(false);
    for (P3 &q : p)
        if (q.z > 20) q.y += 8;
    std::vector<float> v = verts_of(p);
    Model m;
    memset(&m, 0, sizeof m);
    m.verts = v.data();
    m.vertCount = (int)p.size();
    m.built = 1;
    float sy, sz;
    ws_quick_look(&m, &sy, &sz);
    EXPECT_FLOAT_EQ(m.keel, 0);
    EXPECT_FLOAT_EQ(m.island, 1);
    EXPECT_LT(sy, sz);
    EXPECT_FLOAT_EQ(m.rotFix, 0);
    // max |y| is 15 (hull) against 13 above it: |y| < 9 takes the centre line points
    EXPECT_FLOAT_EQ(m.deckTop, 60);

    // lying on its side: the mass off-centre along y suggests a quarter turn
    for (P3 &q : p) { float t = q.y; q.y = -q.z; q.z = t; }
    v = verts_of(p);
    m.verts = v.data();
    ws_quick_look(&m, &sy, &sz);
    EXPECT_GT(sy, sz);
    EXPECT_FLOAT_EQ(m.rotFix, 90);          // the mean y lies above the middle of y
    m.verts = 0;
}

// ---- the folders -------------------------------------------------------------

TEST(Assets, WarshipFilesCountedFolderFirstThenSubfolders)
{
    std::string d = test_dir("collect");
    put_file(d + "/m2.obj", "");
    put_file(d + "/m1.glb", "");
    put_file(d + "/m3_Prop.glb", "");       // not a body
    put_file(d + "/notes.txt", "");
    std::filesystem::create_directory(d + "/a");
    std::filesystem::create_directory(d + "/b");
    std::filesystem::create_directory(d + "/b/deeper");
    put_file(d + "/a/s1.OBJ", "");
    put_file(d + "/b/s2.glb", "");
    put_file(d + "/b/deeper/d.glb", "");    // subfolders of subfolders are not searched
    const char *want[4] = { "/m1.glb", "/m2.obj", "/a/s1.OBJ", "/b/s2.glb" };
    for (int k = 0; k < 5; k++) {
        char out[WS_PATH] = "";
        int counter = 0;
        int hit = ws_collect(d.c_str(), 0, k, &counter, out);
        if (k < 4) {
            EXPECT_EQ(hit, 1) << k;
            EXPECT_EQ(std::string(out), d + want[k]) << k;
        } else {
            EXPECT_EQ(hit, 0);
            EXPECT_EQ(counter, 4);
        }
    }
    int counter = 0;
    char out[WS_PATH];
    EXPECT_EQ(ws_collect((d + "/none").c_str(), 0, 0, &counter, out), 0);
}

TEST(Assets, WarshipsMissingFolderKeepsDefaults)
{
    std::string d = test_dir("missing");
    use_base(d);
    shipRegN = 5;
    carDeck[2] = 3;
    testing::internal::CaptureStdout();
    EXPECT_EQ(load_warships(), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("warship models loaded: 0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("[shipfix]"), std::string::npos);
    EXPECT_EQ(shipRegN, 0);
    EXPECT_EQ(gDone, 1);
    for (int i = 0; i < NUM_SHIP_SLOTS; i++) {
        EXPECT_EQ(gScale[i], 1.8f);
        EXPECT_EQ(gDeck[i], 30.0f);
        EXPECT_EQ(gTop[i], 40.0f);
        EXPECT_EQ(gHL[i], 220.0f);
        EXPECT_EQ(gHB[i], 26.0f);
        EXPECT_EQ(g5M[i][0] + g5M[i][5] + g5M[i][10] + g5M[i][15], 4.0f);
    }
    for (int c = 0; c < NUM_CARRIERS; c++) expect_carrier_defaults(c);
}

// Three files give three slots, GLB files counted before OBJ files: the broken GLB
// is slot 0 and keeps the defaults, carriers 2 and 3 are measured, 4 to 6 have none.
TEST(Assets, WarshipsFewerThanFourteenFiles)
{
    std::string d = test_dir("three");
    use_base(d);
    std::filesystem::create_directory(d + "/warships");
    write_obj(d + "/warships/a_hull.obj", hull(true));
    put_file(d + "/warships/b_broken.glb", "not a model");
    static const int SIDE[3] = { 0, 2, 1 };  // lying on its side, length along x
    write_obj(d + "/warships/c_hull.obj", permute(hull(true), SIDE, 1));
    testing::internal::CaptureStdout();
    EXPECT_EQ(load_warships(), 2);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(shipRegN, 3);
    EXPECT_FALSE(shipReg[0].body.built);
    EXPECT_TRUE(model_usable(&shipReg[1].body));
    EXPECT_TRUE(model_usable(&shipReg[2].body));
    EXPECT_NE(out.find("/warships/a_hull.obj -> OK deckTop="), std::string::npos) << out;
    EXPECT_NE(out.find("/warships/b_broken.glb -> FAIL deckTop=0.00 keel=0.00 island=+0\n"), std::string::npos) << out;
    EXPECT_LT(out.find("b_broken.glb -> FAIL"), out.find("a_hull.obj -> OK"));
    EXPECT_NE(out.find("[geo6] idx=1 L=0 B=1 H=2 sH=+1 yaw=0"), std::string::npos) << out;
    EXPECT_NE(out.find("[geo6] idx=2 L=0 B=2 H=1 sH=+1 yaw=0"), std::string::npos) << out;
    EXPECT_EQ(out.find("[geo6] idx=0"), std::string::npos) << out;
    EXPECT_NE(out.find("warship models loaded: 2\n"), std::string::npos) << out;
    // the built model was centred and scaled (26 x 5.5 / r): its sizes in metres
    // follow the build, its proportions the hull
    for (int s = 1; s <= 2; s++) {
        EXPECT_EQ(carDeck[s], gDeck[s] - 2) << s;
        EXPECT_EQ(carHL[s], gHL[s]) << s;
        EXPECT_EQ(carHB[s], gHB[s]) << s;
        EXPECT_EQ(carKeel[s], gKeel[s]) << s;
        EXPECT_NEAR(gHB[s] / gHL[s], 30.0f / 200, 1e-3) << s;
        EXPECT_NEAR((gTop[s] - gKeel[s]) / (2 * gHL[s]), 60.0f / 200, 1e-3) << s;
        EXPECT_NEAR(-gKeel[s] / (gTop[s] - gKeel[s]), 0.22f, 1e-4) << s;
        EXPECT_GT(gDeck[s], 0) << s;
    }
    expect_carrier_defaults(0);
    for (int c = 3; c < NUM_CARRIERS; c++) expect_carrier_defaults(c);
}

TEST(Assets, WarshipsOnlyFourteenOfFifteenFilesAndBaseFolderFirst)
{
    std::string d = test_dir("fifteen");
    use_base(d);
    std::filesystem::create_directory(d + "/models");
    std::filesystem::create_directory(d + "/models/warships");
    // slot i comes from warships/ when that has an i-th file: here slots 0 and 1
    std::filesystem::create_directory(d + "/warships");
    write_obj(d + "/warships/x0.obj", hull(false));
    write_obj(d + "/warships/x1.obj", hull(false));
    for (int i = 0; i < 15; i++) {
        char name[64];
        snprintf(name, sizeof name, "/models/warships/s%02d.obj", i);
        write_obj(d + name, hull(i % 2 == 0));
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(load_warships(), 14);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(shipRegN, 14);
    EXPECT_NE(out.find("/warships/x1.obj -> OK"), std::string::npos);
    EXPECT_EQ(out.find("/models/warships/s01.obj"), std::string::npos);
    EXPECT_NE(out.find("/models/warships/s02.obj -> OK"), std::string::npos);
    EXPECT_NE(out.find("/models/warships/s13.obj -> OK"), std::string::npos);
    EXPECT_EQ(out.find("s14.obj"), std::string::npos);
    EXPECT_NE(out.find("[geo6] idx=13 "), std::string::npos);
    EXPECT_EQ(carHL[5], gHL[13]);
}

TEST(Assets, ShipfixLinesTurnSlotsUntilTheFirstBadLine)
{
    std::string d = test_dir("shipfix");
    use_base(d);
    put_file(d + "/shipfix.cfg",
             "5 180 90\n"
             "14 10 10\n"                   // no such slot
             "-1 10 10\n"
             "3 1 2\n"
             "3 45 -30\n"                   // a later line for the same slot wins
             "7 nan 5\n"                    // not a turn
             "8 12.5\n"                     // two numbers: reading stops here
             "6 7 8\n");
    shipRegN = 0;
    testing::internal::CaptureStdout();
    measure_ships_v6();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[shipfix] shipfix.cfg loaded\n"), std::string::npos) << out;
    EXPECT_EQ(gRot[5], 180.0f);
    EXPECT_EQ(gYaw[5], 90.0f);
    EXPECT_EQ(gRot[3], 45.0f);
    EXPECT_EQ(gYaw[3], -30.0f);
    EXPECT_EQ(gRot[7], 0.0f);
    EXPECT_EQ(gYaw[7], 0.0f);
    EXPECT_EQ(gRot[8], 0.0f);
    EXPECT_EQ(gRot[6], 0.0f);
    EXPECT_EQ(gYaw[6], 0.0f);
    EXPECT_EQ(gRot[13], 0.0f);
    EXPECT_EQ(ws_read_shipfix((d + "/absent.cfg").c_str()), 0);
}

// Numbers follow the settings files' rules: a slot does not wrap round from past the
// range of int, and what is not a plain decimal stops the reading as a bad line does.
TEST(Assets, ShipfixNumbersArePlainDecimals)
{
    std::string d = test_dir("shipfix_strict");
    use_base(d);
    struct Case { const char *text; int slot; float rot; } cases[] = {
        { "4294967297 10 20\n",  1, 0.0f },    // would wrap to slot 1
        { "-4294967295 10 20\n", 1, 0.0f },
        { "1 0x10 20\n",         1, 0.0f },    // a hex float is no turn
        { "0x1 10 20\n",         1, 0.0f },
        { "1 1e5 20\n",          1, 0.0f },
        { "1 inf 20\n",          1, 0.0f },
        { "2 10 20 30\n",        2, 0.0f },    // a fourth number: not a triple
        { "2.5 10 20\n",         2, 0.0f },
        { "2 1e9 20\n",          2, 0.0f },
        { "2 2000000 20\n",      2, 0.0f },    // a number, but no believable turn
        { "2 -12.5 +20\n",       2, -12.5f },
        { "  2\t.5 7.\r\n",     2, 0.5f },
        { "4294967297 10 20\n2 3 4\n", 2, 3.0f }, // an ignored slot does not stop reading
        { "1 0x10 20\n2 3 4\n",  2, 0.0f },   // a bad line does
    };
    for (const Case &c : cases) {
        memset(gRot, 0, sizeof gRot);
        memset(gYaw, 0, sizeof gYaw);
        put_file(d + "/shipfix.cfg", c.text);
        ASSERT_EQ(ws_read_shipfix((d + "/shipfix.cfg").c_str()), 1) << c.text;
        EXPECT_EQ(gRot[c.slot], c.rot) << c.text;
        for (int i = 0; i < NUM_SHIP_SLOTS; i++)
            if (i != c.slot) {
                EXPECT_EQ(gRot[i], 0.0f) << c.text << " slot " << i;
            }
    }
}

// ---- the generated fleet -------------------------------------------------------

TEST(Assets, GeneratedFleetMeasuresUprightWithSensibleDecks)
{
    struct stat st;
    if (stat(KORVA_BIN_DIR "/models/warships", &st) != 0) GTEST_SKIP() << "no generated fleet";
    std::string d = test_dir("fleet");      // no shipfix.cfg here
    use_base(d);
    // a link to the pack where the system allows one, a copy where it does not
    std::error_code ec;
    std::filesystem::create_directory_symlink(KORVA_BIN_DIR "/models", d + "/models", ec);
    if (ec) {
        std::filesystem::create_directory(d + "/models");
        std::filesystem::copy(KORVA_BIN_DIR "/models/warships", d + "/models/warships",
                              std::filesystem::copy_options::recursive, ec);
    }
    ASSERT_FALSE(ec) << ec.message();
    testing::internal::CaptureStdout();
    int n = load_warships();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(n, 14) << out;
    ASSERT_EQ(shipRegN, 14);
    for (int i = 0; i < NUM_SHIP_SLOTS; i++) {
        bool carrier = i < 5 || i == 13;
        SCOPED_TRACE(testing::Message() << "slot " << i);
        EXPECT_EQ(g5M[i][1] + g5M[i][5] + g5M[i][9], 1.0f);  // up is up, not flipped
        EXPECT_EQ(gYaw[i], 0.0f);                            // bow first
        EXPECT_LT(gKeel[i], -3.0f);
        EXPECT_GT(gKeel[i], -25.0f);
        EXPECT_GT(gDeck[i], 5.0f);
        EXPECT_GT(gTop[i], gDeck[i]);
        EXPECT_GT(gHL[i], 4 * gHB[i]);                       // a ship, not a raft
        if (carrier) {
            EXPECT_GT(gDeck[i] - 2, 10.0f);
            EXPECT_LT(gDeck[i] - 2, 45.0f);
            EXPECT_GT(gHL[i], 100.0f);
            EXPECT_LT(gHL[i], 320.0f);
            EXPECT_GT(gHB[i], 12.0f);
            EXPECT_LT(gHB[i], 50.0f);
            // the deck is near the top: only the island stands above it
            EXPECT_GT(gDeck[i] - gKeel[i], 0.45f * (gTop[i] - gKeel[i]));
        } else {
            EXPECT_GT(gHL[i], 80.0f);
            EXPECT_LT(gHL[i], 320.0f);
            EXPECT_LT(gDeck[i], gTop[i] - 10);               // turrets and masts above
        }
        printf("slot %2d %s deck %5.1f top %5.1f keel %6.1f HL %5.1f HB %4.1f yoff %6.1f\n", i,
               carrier ? "carrier   " : "battleship", gDeck[i], gTop[i], gKeel[i], gHL[i], gHB[i], gYoff[i]);
    }
    for (int c = 0; c < NUM_CARRIERS; c++) {
        int slot = c < 5 ? c : 13;
        EXPECT_EQ(carDeck[c], gDeck[slot] - 2);
        EXPECT_EQ(carHL[c], gHL[slot]);
        EXPECT_EQ(carHB[c], gHB[slot]);
        EXPECT_EQ(carKeel[c], gKeel[slot]);
    }
}
