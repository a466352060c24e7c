// Models of the generated pack placed on the CPU into the one stream look as each one
// drawn alone in its own model-view frame: bodies, a gear squeezed as it retracts and a
// turned propeller, at each level, and a rocket scaled down to its size, on the model
// program and on the fixed-function path; a stream fuller than its arrays draws every
// model; models the stream cannot take are left to the caller; shadow casters through
// their own stream write the depths each alone writes. Pictures go to $KORVA_OUT.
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

static const int WW = 320, WH = 240;
static GLFWwindow *bwin;
static int haveModels;

class BatchGl : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pack_window(WW, WH, "assets_batch_gl_test", &bwin, &haveModels);
        if (haveModels && !HasFatalFailure()) ensure_rs132_model();
    }
    void SetUp() override
    {
        game_reset();
        if (!haveModels) GTEST_SKIP() << "no generated models beside the build";
    }

    float view[16], proj[16];
    // camera at the origin looking along -z, 50 degrees high, fog off, lit as the frame is
    void begin(void)
    {
        pack_view(25.0f, 5000);
        glGetFloatv(GL_MODELVIEW_MATRIX, view);
        glGetFloatv(GL_PROJECTION_MATRIX, proj);
    }
    // the distance at which a model of radius r covers px pixels of radius
    float dist_for(float r, float px) { return r * 0.5f * (float)H / tanf(25.0f * 3.14159265f / 180.0f) / px; }
};

// an aircraft pose at p: yawed, pitched and rolled so that top, side and belly show
static void pose(float x, float y, float z, float out[16])
{
    Plane p;
    memset(&p, 0, sizeof p);
    p.pos[0] = x; p.pos[1] = y; p.pos[2] = z;
    p.yaw = 0.7f;
    p.pitch = 0.25f;
    p.roll = 0.5f;
    aircraft_matrix(&p, out);
}

// how far two pictures part: the mean difference per channel, and the pixels that
// differ clearly (more than 24 summed over the channels)
static void compare(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, double *mad, int *clear)
{
    double sum = 0;
    *clear = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        int d = abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2]);
        sum += d;
        *clear += d > 24;
    }
    *mad = sum / (3.0 * (double)(a.size() / 4));
}

TEST_F(BatchGl, StreamLooksLikeEachModelDrawnAlone)
{
    enum { BODY, GEAR, PROP, ROCKET };
    struct { int spec, part, level; float px; const char *name; } cases[] = {
        {0, BODY, 0, 60, "spitfire_body_full"},
        {0, ROCKET, 0, 300, "rocket_scaled_down"},
        {0, BODY, 1, 60, "spitfire_body_quarter"},
        {18, BODY, 1, 60, "ki30_body_quarter"},
        {7, BODY, 2, 12, "p38_body_sixteenth"},
        {0, BODY, 3, 6, "spitfire_body_speck"},
        {0, BODY, 3, 2.5f, "spitfire_body_small_speck"},
        {0, GEAR, 1, 60, "spitfire_gear_half_up"},
        {11, PROP, 1, 60, "bf109_prop_turned"},
        {11, PROP, 2, 20, "bf109_prop_sixteenth"},
    };
    for (int path = 0; path < 2; path++)
        for (auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (path ? " fixed function" : " model program"));
            ModelSet *s = aircraft_set(c.spec, 0);
            ASSERT_TRUE(s && s->body.lod);
            Model *m = c.part == BODY ? &s->body : c.part == GEAR ? &s->gear : c.part == PROP ? &s->prop : &rktModel;
            ASSERT_TRUE(model_usable(m));
            float place[16];
            pose(0, 0, -dist_for(s->body.lod->radius, c.px), place);
            if (c.part == ROCKET)               // a quarter of its size, as in flight
                for (int i = 0; i < 12; i++) place[i] *= 0.25f;
            if (c.part == GEAR) {               // squeezed across and raised, as when half up
                for (int r = 0; r < 3; r++) place[12 + r] += place[4 + r] * 0.2f;
                for (int r = 0; r < 3; r++) place[r] *= 0.6f;
            }
            if (c.part == PROP) {               // turned 40 degrees about its axis
                float a = 0.7f, cs = cosf(a), sn = sinf(a), rz[16] = { cs, sn, 0, 0, -sn, cs, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
                float t[16];
                m_mul(t, place, rz);
                memcpy(place, t, sizeof t);
            }
            unsigned keep = pModel;
            if (path) pModel = 0;
            begin();
            glPushMatrix();
            glMultMatrixf(place);
            obj_draw_level(m, texAllied, c.level);
            glPopMatrix();
            std::vector<uint8_t> alone = gl_flip(gl_read(WW, WH, 4), WW, WH, 4);
            begin();
            obj_batch_begin(view, proj);
            EXPECT_EQ(obj_batch_add(m, texAllied, c.level, place), 1);
            obj_batch_flush();
            std::vector<uint8_t> stream = gl_shot(std::string("assets_batch_") + c.name + (path ? "_fixed.png" : ".png"), WW, WH);
            pModel = keep;
            double mad;
            int clear;
            compare(alone, stream, &mad, &clear);
            EXPECT_GT(pack_drawn(stream), 0);
            EXPECT_LE(mad, 0.05);
            EXPECT_LE(clear, 2 + pack_drawn(alone) / 200);
            EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        }
}

// More placed models than one stream holds: it is drawn and started again as often as
// it fills, and every model shows as when each is drawn alone.
TEST_F(BatchGl, AStreamFullerThanItsArraysDrawsEveryModel)
{
    ModelSet *s = aircraft_set(0, 0);
    ASSERT_TRUE(s && s->body.lod);
    const int N = 36;                       // 36 x 36 specks, more than a stream's models
    float d = dist_for(s->body.lod->radius, 2.5f), pxm = s->body.lod->radius / 2.5f;   // m a pixel
    std::vector<std::vector<float>> places;
    for (int j = 0; j < N; j++)
        for (int i = 0; i < N; i++) {
            float place[16];                // 8.5 pixels apart across, 6.5 up, none touching
            pose((i - N / 2 + 0.5f) * 8.5f * pxm, (j - N / 2 + 0.5f) * 6.5f * pxm, -d, place);
            places.push_back(std::vector<float>(place, place + 16));
        }
    begin();
    for (auto &p : places) {
        glPushMatrix();
        glMultMatrixf(p.data());
        obj_draw_level(&s->body, texAllied, 3);
        glPopMatrix();
    }
    std::vector<uint8_t> alone = gl_flip(gl_read(WW, WH, 4), WW, WH, 4);
    begin();
    obj_batch_begin(view, proj);
    for (auto &p : places) ASSERT_EQ(obj_batch_add(&s->body, texAllied, 3, p.data()), 1);
    obj_batch_flush();
    std::vector<uint8_t> stream = gl_shot("assets_batch_full_stream.png", WW, WH);
    // The same pixels covered; their shades may part a little, as the attributes of a
    // triangle smaller than a pixel, read at the pixel's centre, move with the last
    // bit of where its corners were placed (here on the CPU, there on the rasteriser).
    int covered = 0, onlyOne = 0;
    for (size_t i = 0; i < alone.size(); i += 4) {
        int a = gl_off(&alone[i], 128, 160, 200) > 40, b = gl_off(&stream[i], 128, 160, 200) > 40;
        covered += a;
        onlyOne += a != b;
    }
    double mad;
    int clear;
    compare(alone, stream, &mad, &clear);
    EXPECT_GT(covered, N * N);
    EXPECT_LE(onlyOne, covered / 100);
    EXPECT_LE(mad, 0.5);
}

TEST_F(BatchGl, ModelsTheStreamCannotTakeAreLeftToTheCaller)
{
    float place[16];
    pose(0, 0, -50, place);
    begin();
    obj_batch_begin(view, proj);
    ModelSet *s = aircraft_set(0, 0);
    Model none;
    memset(&none, 0, sizeof none);
    EXPECT_EQ(obj_batch_add(&none, texAllied, 2, place), 0) << "a model never built";
    unsigned keep = pModelBatch;
    pModelBatch = 0;                        // the model program without the stream's
    EXPECT_EQ(obj_batch_add(&s->body, texAllied, 2, place), 0) << "no stream program";
    pModelBatch = keep;
    obj_batch_flush();
    EXPECT_EQ(pack_drawn(gl_flip(gl_read(WW, WH, 4), WW, WH, 4)), 0);
}

// the depths a frame of casters leaves in an off-screen target, drawn alone each with
// its own matrix or all through the caster stream (leaving out, with unseenOut, what
// writes no texel), the casters `spread` times as far apart as at 1; *prims gets the
// triangles submitted
static std::vector<float> caster_depths(bool stream, const float view[16], const float proj[16], int unseenOut = 0,
                                        float spread = 1.0f, GLuint *prims = NULL)
{
    static GLuint fbo;
    if (!fbo) gl_target(WW, WH, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, WW, WH);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(pDepth);
    float pv[16];
    m_mul(pv, proj, view);
    if (stream) obj_cast_begin(pv, dU_MVP);
    GLuint q;
    glGenQueries(1, &q);
    glBeginQuery(GL_PRIMITIVES_GENERATED, q);
    int k = 0;
    for (int spec : { 0, 7, 19 })
        for (int lv = 0; lv < MODEL_LODS; lv++, k++) {
            ModelSet *s = aircraft_set(spec, 0);
            float place[16], mvp[16];
            pose((float)(k % 4 - 1.5f) * 14.0f * spread, (float)(k / 4 - 1) * 10.0f * spread, -60.0f - 3.0f * (float)k,
                 place);
            Model *m = lv == 3 && model_usable(&s->floats) ? &s->floats : &s->body;
            if (stream && obj_cast_add(m, lv, place, unseenOut)) continue;
            m_mul(mvp, pv, place);
            glUniformMatrix4fv(dU_MVP, 1, GL_FALSE, mvp);
            obj_draw_triangles(m, lv);
        }
    if (stream) obj_cast_flush();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint n = 0;
    glGetQueryObjectuiv(q, GL_QUERY_RESULT, &n);
    glDeleteQueries(1, &q);
    if (prims) *prims = n;
    glUseProgram(0);
    std::vector<float> d((size_t)WW * WH);
    glReadPixels(0, 0, WW, WH, GL_DEPTH_COMPONENT, GL_FLOAT, d.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return d;
}

// casters of every level, closed or not, placed on the CPU into one stream write the
// depths each drawn alone with its matrix writes; a model never built is left out
TEST_F(BatchGl, CasterStreamWritesTheDepthsOfEachCasterAlone)
{
    ASSERT_NE(pDepth, 0u);
    begin();
    std::vector<float> alone = caster_depths(false, view, proj), stream = caster_depths(true, view, proj);
    int covered = 0, apart = 0;
    for (size_t i = 0; i < alone.size(); i++) {
        covered += alone[i] < 1.0f;
        apart += fabsf(alone[i] - stream[i]) > 1e-5f;
    }
    EXPECT_GT(covered, 2000);
    EXPECT_LE(apart, covered / 200) << apart << " of " << covered << " texels apart";
    Model none;
    memset(&none, 0, sizeof none);
    float place[16];
    pose(0, 0, -50, place);
    obj_cast_begin(place, -1);
    EXPECT_EQ(obj_cast_add(&none, 1, place, 0), 0) << "a model never built";
    obj_cast_flush();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// Seen from an orthographic light, as the shadow map sees them, casters a few texels
// wide leave out their triangles that fall between texel centres: every depth is the
// one the whole stream writes, from far fewer triangles. Through a perspective view the
// stream keeps them all.
TEST_F(BatchGl, CasterStreamLeavesOutWhatWritesNoTexel)
{
    ASSERT_NE(pDepth, 0u);
    begin();
    // 4 m a texel, as the built-in shadow map over its 8000 m, and 1 m
    float coarse[16], fine[16];
    const float n = 1.0f, f = 200.0f;
    for (int k = 0; k < 2; k++) {
        float *light = k ? fine : coarse, texel = k ? 1.0f : 4.0f;
        memset(light, 0, 16 * sizeof(float));
        light[0] = 2.0f / (texel * WW);
        light[5] = 2.0f / (texel * WH);
        light[10] = -2.0f / (f - n);
        light[14] = -(f + n) / (f - n);
        light[15] = 1.0f;
    }
    struct { const float *proj; float spread; bool fewer; const char *what; } cases[] = {
        {coarse, 1.0f, true, "4 m texels"},
        {coarse, 6.0f, true, "4 m texels, apart"},
        {fine, 1.0f, true, "1 m texels"},
        {proj, 1.0f, false, "a perspective view"},
    };
    for (auto &c : cases) {
        GLuint whole = 0, seen = 0;
        std::vector<float> a = caster_depths(true, view, c.proj, 0, c.spread, &whole);
        std::vector<float> b = caster_depths(true, view, c.proj, 1, c.spread, &seen);
        int covered = 0, apart = 0;
        for (size_t i = 0; i < a.size(); i++) {
            covered += a[i] < 1.0f;
            apart += a[i] != b[i];
        }
        EXPECT_GT(covered, 10) << c.what;
        EXPECT_EQ(apart, 0) << c.what << ": " << apart << " of " << covered << " texels apart";
        if (c.fewer) EXPECT_LT(seen, whole / 2) << c.what << ": " << seen << " of " << whole << " triangles";
        else         EXPECT_EQ(seen, whole) << c.what;
        printf("%-20s %6d texels covered, %6u of %6u triangles submitted\n", c.what, covered, seen, whole);
    }
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}
