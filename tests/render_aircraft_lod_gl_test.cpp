// render_aircraft_lod_gl_test.cpp -- aircraft of the generated pack drawn at the level
// their size on screen picks look like the full model (at each boundary distance),
// aircraft outside the view submit nothing, and a world aircraft hovering at a boundary
// keeps its level. Pictures go to $KORVA_OUT.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "assets/assets_gl.h"
#include "render/render_gl.h"
#include "flight/flight.h"
#include "platform/platform.h"
#include "app/app.h"
#include "gl_harness.h"
#include "gl_pack.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"

static const int WW = 640, WH = 480;
static GLFWwindow *lwin;
static int haveModels;

class AircraftLodGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pack_window(WW, WH, "render_aircraft_lod_gl_test", &lwin, &haveModels); }
    void SetUp() override
    {
        game_reset();
        if (!haveModels) GTEST_SKIP() << "no generated models beside the build";
    }
    void TearDown() override { aircraftLodForce = -1; }

    // camera at the origin looking along -z, 60 degrees high, lit as the frame is
    void begin(void)
    {
        camPos[0] = camPos[1] = camPos[2] = 0;
        pack_view(30.0f, 20000);
    }
    // pixels of the projection scale: a metre at distance d covers pxm / d pixels
    float pxm(void) { return (1.0f / tanf(30.0f * 3.14159265f / 180.0f)) * 0.5f * (float)H; }
    void place(Plane *p, int spec, float x, float y, float z)
    {
        memset(p, 0, sizeof *p);
        p->spec = spec;
        p->alive = 1;
        p->pos[0] = x; p->pos[1] = y; p->pos[2] = z;
        p->yaw = 0.6f;
        p->roll = 0.3f;
        p->gearAnim = 1;
        p->propAngle = 0.4f;
    }
};

// mean absolute difference per channel over a square box of half-size h about (cx, cy)
static double box_mad(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, int cx, int cy, int h)
{
    double sum = 0;
    long n = 0;
    for (int y = cy - h; y <= cy + h; y++)
        for (int x = cx - h; x <= cx + h; x++) {
            if (x < 0 || y < 0 || x >= WW || y >= WH) continue;
            for (int c = 0; c < 3; c++) sum += abs(a[((size_t)y * WW + x) * 4 + c] - b[((size_t)y * WW + x) * 4 + c]);
            n += 3;
        }
    return n ? sum / n : 0;
}

TEST_F(AircraftLodGl, ChosenLevelLooksLikeTheFullModelAtEachBoundary)
{
    struct { float px; int level; const char *name; } bounds[] = {
        {LOD_PX_FULL * 0.99f, 1, "lod_boundary_quarter"},
        {LOD_PX_QUART * 0.99f, 2, "lod_boundary_sixteenth"},
        {LOD_PX_SPECK * 0.99f, 3, "lod_boundary_speck"},
    };
    const int types[3] = { 0, 7, 18 };     // Spitfire, the twin P-38, Ki-30
    for (auto &b : bounds)
        for (int spec : types) {
            Plane p;
            ModelSet *s = aircraft_set(spec, 0);
            ASSERT_TRUE(s && s->body.lod);
            float r = s->body.lod->radius, d = r * pxm() / b.px;
            place(&p, spec, 0, 0, -d);
            ASSERT_EQ(aircraft_lod_pick(r * pxm() / d, -1), b.level);
            aircraftLodForce = 0;
            begin();
            draw_plane_world(&p, 0);
            std::vector<uint8_t> full = gl_flip(gl_read(WW, WH, 4), WW, WH, 4);
            aircraftLodForce = -1;
            begin();
            draw_plane_world(&p, 0);
            std::string name = std::string(b.name) + "_" + SPEC_FOLDER[spec] + ".png";
            std::vector<uint8_t> lod = gl_shot(name, WW, WH);
            int half = (int)ceilf(1.3f * b.px) + 2;
            double mad = box_mad(full, lod, WW / 2, WH / 2, half);
            EXPECT_GT(pack_drawn(lod), 0) << name;
            EXPECT_LE(mad, 4.0) << name << " (level " << b.level << ")";
            printf("%-44s level %d, box %d px, mean difference %.2f\n", name.c_str(), b.level, 2 * half + 1, mad);
        }
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// primitives the drawer submits for one aircraft
static GLuint primitives_of(const Plane *p)
{
    GLuint q, n = 0;
    glGenQueries(1, &q);
    glBeginQuery(GL_PRIMITIVES_GENERATED, q);
    draw_plane_world(p, 0);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glGetQueryObjectuiv(q, GL_QUERY_RESULT, &n);
    glDeleteQueries(1, &q);
    return n;
}

TEST_F(AircraftLodGl, AircraftOutsideTheViewSubmitNothing)
{
    Plane p;
    begin();
    place(&p, 0, 0, 0, -80);
    EXPECT_GT(primitives_of(&p), 100u) << "in front of the camera";
    begin();
    float r = LOD_SPHERE * aircraft_radius(aircraft_set(0, 0));
    struct { float x, y, z; const char *where; } out[] = {
        {0, 0, r + 1.5f, "just behind the camera"},
        {80 * 1.2f * W / H + r * 2, 0, -80, "beyond the right side plane"},
        {-(80 * 1.2f * W / H + r * 2), 0, -80, "beyond the left side plane"},
        {0, 80 + r * 2, -80, "above the top plane"},
    };
    for (auto &o : out) {
        place(&p, 0, o.x, o.y, o.z);
        EXPECT_EQ(primitives_of(&p), 0u) << o.where;
    }
    std::vector<uint8_t> px = gl_shot("lod_culled.png", WW, WH);
    EXPECT_EQ(pack_drawn(px), 0);
}

static int spec_of(const char *folder)
{
    for (int i = 0; i < NUM_SPECS; i++)
        if (strcmp(SPEC_FOLDER[i], folder) == 0) return i;
    return -1;
}

// a speck of a few pixels is the body's outline (with the floatplane's floats and
// struts): the propeller and gear models go, while a sixteenth still draws them
TEST_F(AircraftLodGl, ASpeckDrawsItsOutlineWithoutPropellerAndGear)
{
    struct { const char *folder; float px; bool parts; } cases[] = {
        {"Spitfire-MkI", LOD_PX_SPECK * 0.9f, false},
        {"Spitfire-MkI", LOD_PX_QUART * 0.95f, true},
        {"E13A-Jake", LOD_PX_SPECK * 0.9f, false},
    };
    for (auto &c : cases) {
        int spec = spec_of(c.folder);
        ASSERT_GE(spec, 0) << c.folder;
        ModelSet *s = aircraft_set(spec, 0);
        ASSERT_TRUE(s && s->body.lod && model_usable(&s->prop) && model_usable(&s->gear)) << c.folder;
        Plane p;
        place(&p, spec, 0, 0, -s->body.lod->radius * pxm() / c.px);
        begin();
        GLuint all = primitives_of(&p);
        p.gearAnim = 0;                     // gear up, engine dead: the body (and floats) alone
        p.partDead[PART_ENGINE] = 1;
        begin();
        GLuint body = primitives_of(&p);
        EXPECT_GT(body, 0u) << c.folder;
        EXPECT_EQ(all > body, c.parts) << c.folder << " at " << c.px << " px: " << all << " with, " << body << " without";
        if (model_usable(&s->floats)) {     // the floats belong to the outline
            int lv = model_level(&s->body, MODEL_LODS - 1);
            EXPECT_GT((int)body, s->body.lod->tris[lv]) << c.folder;
        }
    }
}

TEST_F(AircraftLodGl, AWingmanHoveringAtABoundaryKeepsItsLevel)
{
    ModelSet *s = aircraft_set(0, 0);
    float r = s->body.lod->radius, d = r * pxm() / LOD_PX_FULL;
    place(&wing[0], 0, 0, 0, -d * 0.9f);    // drawn full first
    begin();
    draw_plane_world(&wing[0], 0);
    EXPECT_EQ(planeLod[aircraft_lod_slot(&wing[0])], 0);
    for (int k = 0; k < 30; k++) {
        wing[0].pos[2] = -d + 3.0f * sinf((float)k);          // a few metres either way
        begin();
        draw_plane_world(&wing[0], 0);
        EXPECT_EQ(planeLod[aircraft_lod_slot(&wing[0])], 0) << "step " << k;
    }
    wing[0].pos[2] = -d * 1.3f;             // clearly farther: the quarter
    begin();
    draw_plane_world(&wing[0], 0);
    EXPECT_EQ(planeLod[aircraft_lod_slot(&wing[0])], 1);
    memset(&wing[0], 0, sizeof wing[0]);
}
