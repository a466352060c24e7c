// models_load_test.cpp -- the generated model pack read back through the game's
// own GLB loader and model build: each aircraft body keeps its axes (span x, up
// y, nose -z, fin +z), its sub-parts line up in the body's frame, the twin's
// nacelles sit under the built-in propellers, the ordnance points along +x for
// the drawer's quarter turn, and the fleet loads slot by slot and measures upright.
#include "assets/assets.h"
#include "flight/flight.h"
#include "platform/platform.h"
#include "app/app.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include "ordnance/ordnance_ships.h"
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>

static std::string models_dir() { return std::string(KORVA_BIN_DIR) + "/models"; }

struct Box { float mn[3], mx[3]; };

static Box box_of(const Model &m)
{
    Box b = {{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    for (int i = 0; i < m.vertCount; i++)
        for (int a = 0; a < 3; a++) {
            float v = m.verts[i * 8 + a];
            b.mn[a] = fminf(b.mn[a], v);
            b.mx[a] = fmaxf(b.mx[a], v);
        }
    return b;
}

static void load(Model *m, const std::string &path, const Model *host, float size = 1.0f)
{
    model_lod_free(m);                          // the record is reused: give its levels,
    model_speck_free(m);                        // its speck and its vertices back
    free(m->verts);
    memset(m, 0, sizeof *m);
    m->sizeFactor = size;
    glb_load(m, path.c_str(), host);
}

// the 21 distinct folders of the aircraft table
static std::vector<std::string> folders()
{
    std::vector<std::string> f;
    for (int i = 0; i < NUM_SPECS; i++)
        if (std::find(f.begin(), f.end(), SPEC_FOLDER[i]) == f.end()) f.push_back(SPEC_FOLDER[i]);
    return f;
}

static int twin_type(const std::string &folder)
{
    for (int i = 0; i < NUM_SPECS; i++)
        if (folder == SPEC_FOLDER[i] && SPECS[i].engines == 2) return i;
    return -1;
}

TEST(Models, EveryFolderOfTheAircraftTableHasABody)
{
    EXPECT_EQ(folders().size(), 21u);
    for (const std::string &f : folders()) {
        static Model body;
        load(&body, models_dir() + "/" + f + "/" + f + ".glb", nullptr);
        EXPECT_TRUE(body.built) << f;
        EXPECT_GT(body.vertCount, 3 * 1500) << f;
        EXPECT_LT(body.vertCount, 3 * 6000) << f;
    }
}

TEST(Models, BodiesKeepSpanXUpYNoseForwardFinAft)
{
    for (const std::string &f : folders()) {
        static Model body;
        load(&body, models_dir() + "/" + f + "/" + f + ".glb", nullptr);
        ASSERT_TRUE(body.built) << f;
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                EXPECT_EQ(body.orient[c * 4 + r], r == c ? 1.0f : 0.0f) << f << " orient " << r << c;
        Box b = box_of(body);
        float ex = b.mx[0] - b.mn[0], ey = b.mx[1] - b.mn[1], ez = b.mx[2] - b.mn[2];
        EXPECT_GT(ex, ez) << f << ": span along x";
        EXPECT_GT(ez, ey) << f << ": length along z";
        // the highest point is the fin, toward +z; the canopy sits forward of it
        int top = 0, canopyN = 0;
        double canopyZ = 0, canopyY = 0;
        for (int i = 0; i < body.vertCount; i++)
            if (body.verts[i * 8 + 1] > body.verts[top * 8 + 1]) top = i;
        for (int g = 0; g < body.groupCount; g++) {
            if (!strstr(body.mats[body.groups[g].mat].name, "Canopy")) continue;
            for (int i = body.groups[g].first; i < body.groups[g].first + body.groups[g].count; i++, canopyN++) {
                canopyZ += body.verts[i * 8 + 2];
                canopyY += body.verts[i * 8 + 1];
            }
        }
        EXPECT_GT(body.verts[top * 8 + 2], 0.25f * ez) << f << ": fin toward +z";
        ASSERT_GT(canopyN, 0) << f << ": a canopy material";
        EXPECT_TRUE(mat_clear("Canopy"));
        EXPECT_LT(canopyZ / canopyN, 0.5f * ez * 0.5f) << f << ": canopy ahead of the tail";
        EXPECT_GT(canopyY / canopyN, 0) << f << ": canopy on top";
        // livery coordinates come from the file and stay on the texture
        EXPECT_EQ(body.genUV, 0) << f;
        for (int i = 0; i < body.vertCount; i++) {
            float u = body.verts[i * 8 + 6], v = body.verts[i * 8 + 7];
            ASSERT_TRUE(u >= 0 && u <= 1 && v >= 0 && v <= 1) << f << " uv " << u << " " << v;
        }
    }
}

TEST(Models, PropellerAndGearLineUpWithTheBody)
{
    for (const std::string &f : folders()) {
        static Model body, prop, gear;
        std::string d = models_dir() + "/" + f + "/";
        load(&body, d + f + ".glb", nullptr);
        ASSERT_TRUE(body.built) << f;
        Box bb = box_of(body);
        load(&gear, d + f + "-Gear.glb", &body);
        ASSERT_TRUE(gear.built) << f;
        EXPECT_EQ(gear.darkPart, 1);
        EXPECT_EQ(memcmp(gear.center, body.center, sizeof body.center), 0) << f;
        // wheels stand on the line the game parks aircraft at (ground + 2 m)
        Box gb = box_of(gear);
        EXPECT_NEAR(gb.mn[1], -2.0f, 0.06f) << f;
        EXPECT_LT(gb.mx[0] - gb.mn[0], bb.mx[0] - bb.mn[0]) << f;
        if (twin_type(f) >= 0) {
            FILE *p = fopen((d + f + "-Prop.glb").c_str(), "rb");
            EXPECT_EQ(p, nullptr) << f << ": twins use the built-in propellers";
            if (p) fclose(p);
            continue;
        }
        load(&prop, d + f + "-Prop.glb", &body);
        ASSERT_TRUE(prop.built) << f;
        // the propeller spins about its centroid: on the centre line, at the nose
        EXPECT_NEAR(prop.centroid[0], 0.0f, 0.03f) << f;
        EXPECT_LT(prop.centroid[2], bb.mn[2] + 0.5f) << f << ": propeller at the nose (-z)";
        Box pb = box_of(prop);
        EXPECT_GT(pb.mn[1], -2.0f) << f << ": blade tips clear the ground";
        bool named = false;
        for (int i = 0; i < prop.matCount; i++) named |= mat_clear(prop.mats[i].name) != 0;
        EXPECT_TRUE(named) << f << ": blades drawn in the propeller colour";
    }
}

// every part is a closed solid wound outward in the frame the game loads it in, so it
// leaves out its back faces at its own triangles and its quarter and sixteenth levels
TEST(Models, EveryAircraftPartIsClosedAndWoundOutward)
{
    static const char *PARTS[] = { "", "-Prop", "-Gear", "-Floats", "-Struts" };
    int parts = 0;
    for (const std::string &f : folders()) {
        static Model body, part;
        std::string d = models_dir() + "/" + f + "/";
        load(&body, d + f + ".glb", nullptr);
        ASSERT_TRUE(body.built) << f;
        for (const char *p : PARTS) {
            std::string path = d + f + p + ".glb";
            if (!sys_path_exists(path.c_str())) continue;
            Model *m = *p ? &part : &body;
            if (*p) load(&part, path, &body);
            ASSERT_TRUE(m->built) << path;
            ASSERT_GE(model_build_lods(m), 2) << path;
            parts++;
            EXPECT_EQ(m->lod->outward, 1) << path;
            for (int lv = 0; lv < m->lod->levels && lv < 3; lv++)
                EXPECT_EQ(m->lod->closed[lv], 1) << path << " level " << lv;
            model_lod_free(m);
        }
    }
    EXPECT_GE(parts, 60);
}

TEST(Models, TwinNacellesSitUnderTheBuiltInPropellers)
{
    int t = twin_type("P-38-Lightning");
    ASSERT_GE(t, 0);
    static Model body;
    load(&body, models_dir() + "/P-38-Lightning/P-38-Lightning.glb", nullptr);
    ASSERT_TRUE(body.built);
    // the drawer spins blades at (+-2.6, engineHeight, engineStation - 2.5), spinner back 0.6 behind
    float hy = SPECS[t].engineHeight, hz = SPECS[t].engineStation - 2.5f;
    for (int side = -1; side <= 1; side += 2) {
        float front = 1e9f;
        for (int i = 0; i < body.vertCount; i++) {
            const float *v = body.verts + i * 8;
            float dx = v[0] - side * 2.6f, dy = v[1] - hy;
            if (dx * dx + dy * dy < 0.6f * 0.6f) front = fminf(front, v[2]);
        }
        EXPECT_NEAR(front, hz + 0.6f, 0.15f) << "nacelle front, side " << side;
    }
}

TEST(Models, FloatplaneFloatsAndStrutsUnderTheWings)
{
    static Model body, fl, st;
    std::string d = models_dir() + "/E13A-Jake/";
    load(&body, d + "E13A-Jake.glb", nullptr);
    ASSERT_TRUE(body.built);
    load(&fl, d + "E13A-Jake-Floats.glb", &body);
    load(&st, d + "E13A-Jake-Struts.glb", &body);
    ASSERT_TRUE(fl.built && st.built);
    Box bb = box_of(body), fb = box_of(fl), sb = box_of(st);
    EXPECT_LT(fb.mx[1], bb.mn[1] + 0.3f);
    EXPECT_LT(fb.mn[1], -1.7f);
    EXPECT_GT(sb.mx[1], fb.mx[1]);
    EXPECT_EQ(fl.genUV, 0);
}

TEST(Models, OrdnancePointsAlongPlusXForTheDrawersQuarterTurn)
{
    const char *files[2] = {"/Ki-30-Bomber/Type3-AA-Bomb/Type3-AA-Bomb.glb", "/Il-2/RS-132/RS-132.glb"};
    for (const char *f : files) {
        static Model m;
        load(&m, models_dir() + f, nullptr);
        ASSERT_TRUE(m.built) << f;
        Box b = box_of(m);
        EXPECT_GT(b.mx[0] - b.mn[0], 2 * (b.mx[2] - b.mn[2])) << f;
        // fins at the tail (-x): the widest vertices lie behind the middle
        float wide = 0, wideX = 0;
        for (int i = 0; i < m.vertCount; i++) {
            float r = fabsf(m.verts[i * 8 + 2]);
            if (r > wide) { wide = r; wideX = m.verts[i * 8]; }
        }
        EXPECT_LT(wideX, 0) << f;
    }
}

// ---- the fleet ---------------------------------------------------------------

static void add_name(const char *name, int isDir, void *user)
{
    if (!isDir && strlen(name) > 4 && !strcmp(name + strlen(name) - 4, ".glb"))
        ((std::vector<std::string> *)user)->push_back(name);
}

// What the warship measurement reads from a hull: the length axis, the up axis
// (mass furthest off-centre), the most populated of 24 height bands, and the mean
// beam offset of the bands below and above it.
struct Profile { int L, H, deck; float below, above, front, back; };

static Profile profile(const Model &m)
{
    Profile r = {};
    Box b = box_of(m);
    double mean[3] = {0, 0, 0};
    for (int i = 0; i < m.vertCount; i++) for (int a = 0; a < 3; a++) mean[a] += m.verts[i * 8 + a];
    float e[3], s[3];
    for (int a = 0; a < 3; a++) {
        e[a] = b.mx[a] - b.mn[a] + 1e-6f;
        s[a] = fabsf((float)(mean[a] / m.vertCount) - (b.mn[a] + b.mx[a]) * 0.5f) / e[a];
    }
    r.L = e[0] < e[1] ? 1 : 0;
    if (e[2] > e[r.L]) r.L = 2;
    int c1 = (r.L + 1) % 3, c2 = (r.L + 2) % 3;
    r.H = s[c1] > s[c2] ? c1 : c2;
    int B = 3 - r.L - r.H, cnt[24] = {0};
    double w[24] = {0}, f = 0, bk = 0;
    int fn = 0, bn = 0;
    for (int i = 0; i < m.vertCount; i++) {
        const float *v = m.verts + i * 8;
        int bin = (int)((v[r.H] - b.mn[r.H]) / e[r.H] * 23.99f);
        bin = bin < 0 ? 0 : (bin > 23 ? 23 : bin);
        cnt[bin]++;
        w[bin] += fabsf(v[B]);
        if (v[r.L] > b.mx[r.L] - 0.15f * e[r.L]) { f += fabsf(v[B]); fn++; }
        if (v[r.L] < b.mn[r.L] + 0.15f * e[r.L]) { bk += fabsf(v[B]); bn++; }
    }
    for (int i = 1; i < 24; i++) if (cnt[i] > cnt[r.deck]) r.deck = i;
    int nb = 0, na = 0;
    for (int i = 0; i < 24; i++) {
        float wi = cnt[i] ? (float)(w[i] / cnt[i]) : 0;
        if (i < r.deck) { r.below += wi; nb++; }
        if (i > r.deck) { r.above += wi; na++; }
    }
    r.below = nb ? r.below / nb : 0;
    r.above = na ? r.above / na : 0;
    r.front = fn ? (float)(f / fn) : 0;
    r.back = bn ? (float)(bk / bn) : 0;
    return r;
}

TEST(Models, FleetFillsItsSlotsUprightWithDecks)
{
    std::vector<std::string> names;
    std::string dir = models_dir() + "/warships";
    sys_list_dir(dir.c_str(), add_name, &names);
    ASSERT_EQ(names.size(), 14u);
    for (size_t i = 0; i < names.size(); i++) {
        static Model m;
        load(&m, dir + "/" + names[i], nullptr, 26.0f);
        ASSERT_TRUE(m.built) << names[i];
        Profile p = profile(m);
        EXPECT_EQ(p.L, 0) << names[i] << ": length along x after the build";
        EXPECT_EQ(p.H, 1) << names[i] << ": up found along y";
        EXPECT_GT(p.below, p.above) << names[i] << ": hull wider than what stands on deck";
        EXPECT_GE(p.front, p.back) << names[i] << ": the bow end leads";
        bool carrier = i <= 4 || i == 13;
        // carriers: a flight deck high over the water; battleships: a low main deck with turrets above
        if (carrier) { EXPECT_GE(p.deck, 13) << names[i]; EXPECT_LE(p.deck, 18) << names[i]; }
        else         { EXPECT_GE(p.deck, 6) << names[i];  EXPECT_LE(p.deck, 11) << names[i]; }
    }
}

// the game's own warship loader and measurement over the generated fleet
TEST(Models, FleetMeasuresUprightBowFirstWithSensibleDecks)
{
    snprintf(g_exeDir, sizeof g_exeDir, "%s/", KORVA_BIN_DIR);
    ASSERT_EQ(load_warships(), 14);
    for (int i = 0; i < WS_SLOTS; i++) {
        ASSERT_TRUE(shipReg[i].body.built) << i;
        WsFit f;
        ws_fit(shipReg[i].body.verts, shipReg[i].body.vertCount, &f);
        bool carrier = i <= 4 || i == 13;
        EXPECT_EQ(f.sH, 1.0f) << i << ": upright";
        EXPECT_EQ(f.yaw, 0.0f) << i << ": bow first";
        EXPECT_EQ(f.H, 1) << i;
        EXPECT_EQ(gYaw[i], 0.0f) << i;
        EXPECT_LT(gKeel[i], 0) << i;
        EXPECT_GT(gDeck[i], 0) << i;
        EXPECT_GT(gTop[i], gDeck[i] + 5) << i;
        EXPECT_GT(gHL[i], 4 * gHB[i]) << i << ": long and narrow";
        // a flight deck stands high over the water, a battleship's main deck low
        if (carrier) { EXPECT_GT(gDeck[i], 15.0f) << i; EXPECT_LT(gDeck[i], 45.0f) << i; }
        else         { EXPECT_GT(gDeck[i], 4.0f) << i;  EXPECT_LT(gDeck[i], 20.0f) << i; }
        if (!carrier) continue;
        // a parked player's wheels (at carDeck) meet the planking within a metre
        const Model &b = shipReg[i].body;
        float top = -1e9f;
        for (int g = 0; g < b.groupCount; g++)
            if (!strcmp(b.mats[b.groups[g].mat].name, "Deck"))
                for (int v = b.groups[g].first; v < b.groups[g].first + b.groups[g].count; v++)
                    top = fmaxf(top, b.verts[v * 8 + 1]);
        int c = i == 13 ? 5 : i;
        EXPECT_NEAR(top * gScale[i] + gYoff[i], carDeck[c], 1.0f) << "carrier " << c;
    }
}
