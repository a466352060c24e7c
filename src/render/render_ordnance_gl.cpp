// render_ordnance_gl.cpp -- the lit, opaque things in flight: tumbling wreckage, bombs
// and napalm canisters falling along their paths, and the air-burst bomb and rocket
// models. All are placed on the CPU: wreckage and bombs go out as one batch each, the
// ordnance models in one stream of models.
#include <GL/glew.h>
#include "render/render_gl.h"
#include "platform/vecmath.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "flight/flight_specs.h"
#include <math.h>

// A rotation and a translation: world = M p + t, M row-major.
struct Place {
    float m[3][3];
    float t[3];
};

static void place_point(const Place *x, float px, float py, float pz, float out[3])
{
    for (int i = 0; i < 3; i++) out[i] = x->m[i][0] * px + x->m[i][1] * py + x->m[i][2] * pz + x->t[i];
}

// One flat quad given in local coordinates, placed by x.
static void place_quad(const Place *x, const float q[4][3], const float col[3])
{
    float w[4][3];
    for (int k = 0; k < 4; k++) place_point(x, q[k][0], q[k][1], q[k][2], w[k]);
    fx_lit_quad(w[0], w[1], w[2], w[3], col);
}

// draw_box's faces (centre c, full edges sx, sy, sz; no bottom) placed by x.
static void place_box(const Place *x, const float c[3], float sx, float sy, float sz,
                      const float side[3], const float top[3])
{
    float x0 = c[0] - sx / 2, x1 = c[0] + sx / 2;
    float y0 = c[1] - sy / 2, y1 = c[1] + sy / 2;
    float z0 = c[2] - sz / 2, z1 = c[2] + sz / 2;
    const float p[8][3] = {
        { x0, y0, z0 }, { x1, y0, z0 }, { x1, y1, z0 }, { x0, y1, z0 },
        { x0, y0, z1 }, { x1, y0, z1 }, { x1, y1, z1 }, { x0, y1, z1 },
    };
    static const int FACES[5][4] = {
        { 4, 5, 6, 7 }, { 1, 0, 3, 2 }, { 0, 4, 7, 3 }, { 5, 1, 2, 6 }, { 3, 2, 6, 7 },   // +z -z -x +x top
    };
    float dim[3] = { side[0] * 0.85f, side[1] * 0.85f, side[2] * 0.85f };
    const float *col[5] = { side, side, dim, dim, top };
    for (int f = 0; f < 5; f++) {
        float q[4][3];
        for (int k = 0; k < 4; k++)
            for (int i = 0; i < 3; i++) q[k][i] = p[FACES[f][k]][i];
        place_quad(x, q, col[f]);
    }
}

// Colour of a piece of wreckage: the engine darker than airframe parts.
static const float DEBRIS_ENGINE[3] = { 0.2f, 0.2f, 0.22f }, DEBRIS_AIRFRAME[3] = { 0.3f, 0.36f, 0.26f };

// Each piece as two plates turned by its tumble angle about its axis.
void draw_debris(void)
{
    fx_begin(GL_QUADS, FX_NORMAL);
    for (int i = 0; i < MAX_DEBRIS; i++) {
        const Debris *d = &debris[i];
        if (!d->active) continue;
        Place x;
        mat3_rotation(d->angle * 57.3f, d->axis, x.m);
        for (int k = 0; k < 3; k++) x.t[k] = d->pos[k];
        float s = d->size;
        const float *c = d->part == PART_ENGINE ? DEBRIS_ENGINE : DEBRIS_AIRFRAME;
        float c8[3] = { 0.8f * c[0], 0.8f * c[1], 0.8f * c[2] };
        const float A[4][3] = { { -s, 0, -0.6f * s }, { s, 0, -0.6f * s }, { s, 0, 0.6f * s }, { -s, 0, 0.6f * s } };
        const float B[4][3] = { { -0.8f * s, 0.1f, -0.5f * s }, { 0.8f * s, 0.1f, -0.5f * s },
                                { 0.8f * s, 0.1f, 0.5f * s }, { -0.8f * s, 0.1f, 0.5f * s } };
        place_quad(&x, A, c);
        place_quad(&x, B, c8);
    }
    fx_end();
    glColor4f(1, 1, 1, 1);
}

// The turn that lays a bomb's local +z along its velocity: yaw about +y, then the
// negative pitch about +x, both in degrees. At 1 m/s or less it points straight down.
void bomb_heading(const float vel[3], float *yawDeg, float *pitchDeg)
{
    float speed = len3(vel);
    if (speed > 1.0f) {
        float d[3] = { vel[0] / speed, vel[1] / speed, vel[2] / speed };
        *yawDeg = atan2f(d[0], d[2]) * 57.29578f;
        *pitchDeg = asinf(clampf(d[1], -1.0f, 1.0f)) * 57.29578f;
    } else {
        *yawDeg = 0.0f;
        *pitchDeg = -90.0f;
    }
}

static const float BOMB_BODY[3] = { 0.22f, 0.24f, 0.2f }, BOMB_FIN[3] = { 0.35f, 0.36f, 0.3f };
static const float BOMB_BAND[3] = { 0.85f, 0.8f, 0.3f };
static const float NAPALM_BODY[3] = { 0.75f, 0.16f, 0.12f }, NAPALM_BAND[3] = { 0.9f, 0.9f, 0.85f };
static const float NAPALM_FIN[3] = { 0.3f, 0.3f, 0.32f };

// The 500 kg bomb carries its fins at the +z end, the canister at the -z end.
void draw_bombs(void)
{
    static const float ORIGIN[3] = { 0, 0, 0 }, UPY[3] = { 0, 1, 0 }, RX[3] = { 1, 0, 0 };
    static const float BOMB_FINS[2][4][3] = {
        { { -0.34f, 0, 0.95f }, { 0.34f, 0, 0.95f }, { 0.17f, 0, 0.55f }, { -0.17f, 0, 0.55f } },
        { { 0, 0.34f, 0.95f }, { 0, -0.34f, 0.95f }, { 0, -0.17f, 0.55f }, { 0, 0.17f, 0.55f } },
    };
    static const float BOMB_BAND_Q[4][3] = {
        { -0.17f, 0.171f, -0.6f }, { 0.17f, 0.171f, -0.6f }, { 0.17f, 0.171f, -0.3f }, { -0.17f, 0.171f, -0.3f },
    };
    static const float NAPALM_BAND_Q[4][3] = {
        { -0.21f, 0.21f, -0.55f }, { 0.21f, 0.21f, -0.55f }, { 0.21f, 0.21f, -0.25f }, { -0.21f, 0.21f, -0.25f },
    };
    static const float NAPALM_FINS[2][4][3] = {
        { { -0.3f, 0, -0.75f }, { 0.3f, 0, -0.75f }, { 0.22f, 0, -0.45f }, { -0.22f, 0, -0.45f } },
        { { 0, 0.3f, -0.75f }, { 0, -0.3f, -0.75f }, { 0, -0.22f, -0.45f }, { 0, 0.22f, -0.45f } },
    };
    glDisable(GL_TEXTURE_2D);
    fx_begin(GL_QUADS, FX_NORMAL);
    for (int i = 0; i < MAX_BOMBS; i++) {
        const Bomb *b = &bombs[i];
        if (!b->active) continue;
        float yaw, pitch, ry[3][3], rx[3][3];
        bomb_heading(b->vel, &yaw, &pitch);
        mat3_rotation(yaw, UPY, ry);
        mat3_rotation(-pitch, RX, rx);
        Place x;
        mat3_mul(ry, rx, x.m);
        for (int k = 0; k < 3; k++) x.t[k] = b->pos[k];
        if (b->kind == 0) {
            place_box(&x, ORIGIN, 0.34f, 0.34f, 1.7f, BOMB_BODY, BOMB_BODY);
            place_quad(&x, BOMB_FINS[0], BOMB_FIN);
            place_quad(&x, BOMB_FINS[1], BOMB_FIN);
            place_quad(&x, BOMB_BAND_Q, BOMB_BAND);
        } else if (b->kind == 1) {
            place_box(&x, ORIGIN, 0.42f, 0.42f, 1.5f, NAPALM_BODY, NAPALM_BODY);
            place_quad(&x, NAPALM_BAND_Q, NAPALM_BAND);
            place_quad(&x, NAPALM_FINS[0], NAPALM_FIN);
            place_quad(&x, NAPALM_FINS[1], NAPALM_FIN);
        }
    }
    fx_end();
    glColor4f(1, 1, 1, 1);
}

// Model frame of ordnance flying with velocity v: columns right, up, back and the
// position, from the aircraft basis whose forward is the direction of flight (straight
// up when it hangs still). The model's length lies along its x axis, which the turn of
// 90 degrees about +y lays along that forward.
void ordnance_matrix(const float pos[3], const float v[3], float out[16])
{
    float len = len3(v);
    float yaw = (float)M_PI, pitch = (float)M_PI / 2;
    if (len > 0.001f) {
        float d[3] = { v[0] / len, v[1] / len, v[2] / len };
        yaw = atan2f(-d[0], -d[2]);
        pitch = asinf(clampf(d[1], -1.0f, 1.0f));
    }
    float F[3], U[3], R[3];
    pose_basis(yaw, pitch, 0.0f, F, U, R);
    for (int i = 0; i < 3; i++) {
        out[i] = R[i];
        out[4 + i] = U[i];
        out[8 + i] = -F[i];
        out[12 + i] = pos[i];
    }
    out[3] = out[7] = out[11] = 0.0f;
    out[15] = 1.0f;
}

// The model's placement: its frame along the flight, turned 90 degrees about +y and
// scaled down to its size.
static void ordnance_place(const float pos[3], const float vel[3], float scale, float out[16])
{
    static const float TURN[16] = { 0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1 };
    float mat[16];
    ordnance_matrix(pos, vel, mat);
    m_mul(out, mat, TURN);
    for (int i = 0; i < 12; i++) out[i] *= scale;
}

// The farthest vertex of a model from its origin, measured once per model loaded.
static float model_reach(const Model *m)
{
    static const float *seen[2];
    static float reach[2];
    static int next;
    for (int i = 0; i < 2; i++) if (seen[i] == m->verts) return reach[i];
    float r2 = 0.0f;
    for (int i = 0; i < m->vertCount; i++) {
        const float *v = m->verts + (size_t)i * MODEL_VERT_FLOATS;
        r2 = fmaxf(r2, v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }
    seen[next] = m->verts;
    reach[next] = sqrtf(r2);
    next ^= 1;
    return reach[next ^ 1];
}

// into the frame's stream of models, or drawn now when the stream cannot take it;
// ordnance wholly outside the view is left out (clip: the frame's world to clip space)
static void draw_ordnance_model(Model *m, const float pos[3], const float vel[3], float scale, unsigned tex,
                                const float clip[16])
{
    if (!model_usable(m)) return;
    if (!renderPlain && !sphere_visible(clip, pos, model_reach(m) * scale)) return;
    float place[16];
    ordnance_place(pos, vel, scale, place);
    if (obj_batch_add(m, tex, 0, place)) return;
    glPushMatrix();
    glMultMatrixf(place);
    obj_draw(m, tex);
    glPopMatrix();
}

// The air-burst bombs, then the rockets, all in one stream.
void draw_ordnance_models(void)
{
    if (!aabModel.built && !rktModel.built) return;
    float view[16], proj[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    glGetFloatv(GL_PROJECTION_MATRIX, proj);
    obj_batch_begin(view, proj);
    float clip[16];
    m_mul(clip, proj, view);
    if (!renderPlain) obj_batch_cover();    // most of a rocket's triangles are under a pixel
    if (aabModel.built)
        for (int i = 0; i < MAX_AABOMBS; i++)
            if (aabs[i].active) draw_ordnance_model(&aabModel, aabs[i].pos, aabs[i].vel, 0.45f, texAxis, clip);
    if (rktModel.built)
        for (int i = 0; i < MAX_ROCKETS; i++)
            if (rkts[i].active) draw_ordnance_model(&rktModel, rkts[i].pos, rkts[i].vel, 0.25f, texAllied, clip);
    obj_batch_flush();
}
