// render_aircraft_gl.cpp -- one aircraft in the scene: its model set placed by the
// aircraft's pose, the landing gear scaled by its extension, and the propeller as a
// spinning model or the built-in hub, blades and blur disc. Also its shadow caster.
#include <GL/glew.h>
#include <math.h>
#include "render/render_gl.h"
#include "assets/assets_gl.h"
#include "flight/flight.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <string.h>

static const float RAD2DEG = 57.29578f;

// face normal of three corners, zero when they are degenerate
static void face_normal(const float *a, const float *b, const float *c)
{
    float e1[3] = { b[0] - a[0], b[1] - a[1], b[2] - a[2] };
    float e2[3] = { c[0] - a[0], c[1] - a[1], c[2] - a[2] };
    float n[3];
    cross3(n, e1, e2);
    float l = len3(n);
    if (l > 1e-12f) { n[0] /= l; n[1] /= l; n[2] /= l; }
    else            { n[0] = n[1] = n[2] = 0; }
    glNormal3fv(n);
}

// a 10-segment fan in the plane spanned by u and v
void disc(const float c[3], const float u[3], const float v[3], float r)
{
    float n[3];
    cross3(n, u, v);
    glBegin(GL_TRIANGLE_FAN);
        glNormal3fv(n);
        glVertex3fv(c);
        for (int k = 0; k <= 10; k++) {
            float t = (float)k * 6.2831853f / 10.0f, ct = cosf(t), st = sinf(t);
            glVertex3f(c[0] + r * (ct * u[0] + st * v[0]), c[1] + r * (ct * u[1] + st * v[1]),
                       c[2] + r * (ct * u[2] + st * v[2]));
        }
    glEnd();
}

// The built-in propeller at p (model space, forward -z): spinner cone, three blades
// at angle a, and a faint disc for the blur of the turning blades.
void draw_prop_at(const float p[3], float a, float r)
{
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.35f, 0.33f, 0.33f);
    float apex[3] = { p[0], p[1], p[2] - 0.35f };
    glBegin(GL_TRIANGLES);
        for (int k = 0; k < 8; k++) {
            float a0 = (float)k * 0.78539816f, a1 = (float)(k + 1) * 0.78539816f;
            float b0[3] = { p[0] + 0.34f * r * cosf(a0), p[1] + 0.34f * r * sinf(a0), p[2] + 0.6f };
            float b1[3] = { p[0] + 0.34f * r * cosf(a1), p[1] + 0.34f * r * sinf(a1), p[2] + 0.6f };
            face_normal(apex, b0, b1);
            glVertex3fv(apex); glVertex3fv(b0); glVertex3fv(b1);
        }
    glEnd();
    glColor3f(0.13f, 0.12f, 0.12f);
    glBegin(GL_QUADS);
        for (int k = 0; k < 3; k++) {
            float t = a + (float)k * 2.0944f, d[2] = { cosf(t), sinf(t) }, s[2] = { -d[1], d[0] };
            float tip[2] = { p[0] + 1.85f * r * d[0], p[1] + 1.85f * r * d[1] };
            float q[4][3] = {
                { p[0] - 0.05f * s[0], p[1] - 0.05f * s[1], p[2] },
                { p[0] + 0.05f * s[0], p[1] + 0.05f * s[1], p[2] },
                { tip[0] + 0.13f * s[0], tip[1] + 0.13f * s[1], p[2] },
                { tip[0] - 0.13f * s[0], tip[1] - 0.13f * s[1], p[2] },
            };
            face_normal(q[0], q[1], q[2]);
            for (int i = 0; i < 4; i++) glVertex3fv(q[i]);
        }
    glEnd();
    static const float X[3] = { 1, 0, 0 }, Y[3] = { 0, 1, 0 };
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.75f, 0.72f, 0.65f, 0.1f);
    disc(p, X, Y, 1.9f * r);
    glDisable(GL_BLEND);
}

// struts and wheels for sets without a gear model; g is the extension 0..1
static void draw_builtin_gear(float g)
{
    float a = 0.4f + 1.8f * g, b = -0.35f - 0.9f * g, tz = -0.5f - 0.8f * g;
    glDisable(GL_TEXTURE_2D);
    glLineWidth(5.0f);
    glColor3f(0.16f, 0.16f, 0.18f);
    glBegin(GL_LINES);
        glVertex3f(1.05f, -0.35f, -0.9f);  glVertex3f(a, b, -0.95f);
        glVertex3f(-1.05f, -0.35f, -0.9f); glVertex3f(-a, b, -0.95f);
        glVertex3f(0.55f, -0.3f, -0.55f);  glVertex3f(a, b, -0.95f);
        glVertex3f(-0.55f, -0.3f, -0.55f); glVertex3f(-a, b, -0.95f);
        glVertex3f(0, -0.45f, 3.9f);       glVertex3f(0, tz, 4.2f);
    glEnd();
    glLineWidth(1.0f);
    static const float U[3] = { 0, 1, 0 }, V[3] = { 0, 0, 1 };
    const float wr[3] = { a, b, -0.95f }, wl[3] = { -a, b, -0.95f }, wt[3] = { 0, tz, 4.2f };
    glColor3f(0.07f, 0.07f, 0.08f);
    disc(wr, U, V, 0.55f);
    disc(wl, U, V, 0.55f);
    disc(wt, U, V, 0.25f);
    glColor3f(0.35f, 0.35f, 0.38f);
    disc(wr, U, V, 0.2f);
    disc(wl, U, V, 0.2f);
}

// The aircraft pass of a frame: the view and projection read once, the aircraft drawn
// at a quarter of their triangles or fewer collected into one stream and drawn at its
// end. Built-in propellers of those aircraft wait for the stream: their blur disc
// blends over what lies behind it, so it goes last.
#define BATCH_FROM 1                        // levels from the quarter on go into the stream
#define WAITING_PROPS 64

struct WaitingProp {
    float m[16];                            // the aircraft's model matrix
    float at[3];                            // hub, model space
    float angle, radius;
};

static struct {
    int   open;
    float view[16], proj[16], clip[16];
} pass;
static WaitingProp waiting[WAITING_PROPS];
static int         waitingN;

void aircraft_pass_begin(void)
{
    glGetFloatv(GL_MODELVIEW_MATRIX, pass.view);
    glGetFloatv(GL_PROJECTION_MATRIX, pass.proj);
    m_mul(pass.clip, pass.proj, pass.view);
    obj_batch_begin(pass.view, pass.proj);
    glFlush();                              // the rasteriser fills what the frame drew so far while
                                            // the aircraft are placed and set up
    pass.open = 1;
}

// the stream, then the propellers that waited for it
static void pass_flush(void)
{
    obj_batch_flush();
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < waitingN; i++) {
        glPushMatrix();
        glMultMatrixf(waiting[i].m);
        draw_prop_at(waiting[i].at, waiting[i].angle, waiting[i].radius);
        glPopMatrix();
    }
    waitingN = 0;
    glColor3f(1, 1, 1);
}

void aircraft_pass_end(void)
{
    pass_flush();
    pass.open = 0;
}

// A built-in propeller: drawn now, or after the stream when the aircraft went into it.
static void prop_at(const float M[16], int later, const float at[3], float angle, float radius)
{
    if (!later) { draw_prop_at(at, angle, radius); return; }
    if (waitingN == WAITING_PROPS) pass_flush();
    WaitingProp *w = &waiting[waitingN++];
    memcpy(w->m, M, sizeof w->m);
    memcpy(w->at, at, sizeof w->at);
    w->angle = angle;
    w->radius = radius;
}

// Whether the aircraft is in view, and the level of detail its size on screen asks for.
// The pass's view and projection say where it lands; W x H pixels. -1 when it is
// wholly outside the view.
static int view_level(const Plane *p, const ModelSet *s, float *pxPerM)
{
    const float *mv = pass.view, *pr = pass.proj;
    float r = aircraft_radius(s);
    if (!sphere_visible(pass.clip, p->pos, LOD_SPHERE * r)) return -1;
    // clip w of the centre: its distance for a perspective view, 1 for an orthographic one
    float e[3];
    for (int i = 0; i < 3; i++) e[i] = mv[i] * p->pos[0] + mv[4 + i] * p->pos[1] + mv[8 + i] * p->pos[2] + mv[12 + i];
    float w = pr[3] * e[0] + pr[7] * e[1] + pr[11] * e[2] + pr[15];
    *pxPerM = pr[5] * 0.5f * (float)H / (w > 0.1f ? w : 0.1f);
    int slot = aircraft_lod_slot(p);
    int lv = aircraft_lod_pick(r * *pxPerM, slot >= 0 ? planeLod[slot] : -1);
    if (slot >= 0) planeLod[slot] = (signed char)lv;
    return lv;
}

// a sub-part big enough on screen to be worth its triangles: a propeller under a pixel
// in radius is not
static int part_shows(const Model *m, float pxPerM)
{
    if (!model_usable(m)) return 0;
    return !m->lod || m->lod->spread * pxPerM >= LOD_PART_MIN_PX;
}

// The gear's placement: it rises and narrows as it retracts.
static void gear_place(const float M[16], float g, float out[16])
{
    memcpy(out, M, 16 * sizeof(float));
    m_translate(out, 0, 0.35f * (1 - g), 0);
    for (int r = 0; r < 3; r++) out[r] *= 0.3f + 0.7f * g;
}

// The propeller model's placement: turned by its angle (in whole degrees' worth, as a
// rotation by degrees has it) about z through its centroid c.
static void prop_place(const float M[16], const float c[3], float angle, float out[16])
{
    float t = angle * RAD2DEG * 0.017453293f, cs = cosf(t), sn = sinf(t), rz[16] = { 0 };
    rz[0] = cs; rz[1] = sn; rz[4] = -sn; rz[5] = cs; rz[10] = 1; rz[15] = 1;
    float a[16];
    memcpy(a, M, sizeof a);
    m_translate(a, c[0], c[1], c[2]);
    m_mul(out, a, rz);
    m_translate(out, -c[0], -c[1], -c[2]);
}

// One model of the aircraft placed by `place`: into the stream, else drawn now.
static void draw_part(Model *m, unsigned fb, int lv, const float place[16], int stream)
{
    if (stream && obj_batch_add(m, fb, lv, place)) return;
    glPushMatrix();
    glMultMatrixf(place);
    obj_draw_level(m, fb, lv);
    glPopMatrix();
}

// Draws one aircraft; enemy 1 for the enemy array and the LAN peer. The model-view
// stack holds the view matrix and is left as it was. Aircraft wholly outside the view
// are skipped; the others are drawn at the level of detail of their size on screen,
// the coarser levels through the pass's stream (drawn at once outside a pass), specks
// without their propeller and gear models.
void draw_plane_world(const Plane *p, int enemy)
{
    unsigned fb = enemy ? texAxis : texAllied;
    if (!aircraft_in_range(p)) return;
    ModelSet *s = aircraft_set(p->spec, enemy);
    if (!s || !s->body.built) return;
    int own = !pass.open;
    if (own) aircraft_pass_begin();
    float pxPerM = 0.0f;
    int lv = view_level(p, s, &pxPerM);
    if (lv < 0) {
        if (own) aircraft_pass_end();
        return;
    }
    int stream = lv >= BATCH_FROM;
    // a speck of a few pixels is its outline: the propeller and gear models, a pixel or
    // two across, add nothing there but their triangles (floats and struts stay)
    int speck = lv >= MODEL_LODS - 1;
    int tiny = aircraft_radius(s) * pxPerM < 2.0f * LOD_PART_PX; // built-in gear and propeller go
    const PlaneSpec *sp = &SPECS[(p->spec >= 0 && p->spec < NUM_SPECS) ? p->spec : 0];
    float M[16], place[16];
    aircraft_matrix(p, M);
    glMatrixMode(GL_MODELVIEW);
    Model *parts[4] = { &s->body, &s->floats, &s->struts, &s->tail };
    for (int i = 0; i < 4; i++)
        if (i == 0 ? model_usable(parts[i]) : part_shows(parts[i], pxPerM))
            draw_part(parts[i], fb, lv, M, stream);
    float g = p->gearAnim;
    if (g > 0.03f) {
        if (model_usable(&s->gear)) {
            if (!speck && part_shows(&s->gear, pxPerM)) {
                gear_place(M, g, place);
                draw_part(&s->gear, fb, lv, place, stream);
            }
        } else if (!enemy && !tiny) {
            glPushMatrix();
            glMultMatrixf(M);
            draw_builtin_gear(g);
            glPopMatrix();
        }
    }
    if (!p->partDead[PART_ENGINE]) {
        if (model_usable(&s->prop)) {
            if (!speck && part_shows(&s->prop, pxPerM)) {
                prop_place(M, s->prop.centroid, p->propAngle, place);
                draw_part(&s->prop, fb, lv, place, stream);
            }
        } else if (tiny) {
            // too small on screen for a hub and blades
        } else {
            glPushMatrix();
            glMultMatrixf(M);
            if (sp->engines == 2) {
                const float l[3] = { 2.6f, sp->engineHeight, sp->engineStation - 2.5f };
                const float r[3] = { -2.6f, sp->engineHeight, sp->engineStation - 2.5f };
                prop_at(M, stream, l, p->propAngle, 0.85f);
                prop_at(M, stream, r, p->propAngle + 1.0f, 0.85f);
            } else {
                const float c[3] = { 0, 0, -5.5f * sp->lengthFactor - 0.5f };
                prop_at(M, stream, c, p->propAngle, 1.0f);
            }
            glPopMatrix();
        }
    }
    glColor3f(1, 1, 1);
    if (own) aircraft_pass_end();
}

// One shadow caster: shadow_plane has made pDepth current and opened the pass's caster
// stream; the body's triangles go into it placed by `model`, at a coarse level: the
// quarter for aircraft drawn full, else the level they were last drawn at, at most
// the sixteenth. A body the stream cannot take is drawn alone with mvp (the light's
// matrix times model). 0 when the aircraft has no model to cast.
int draw_plane_caster(const Plane *p, int enemy, const float model[16], const float mvp[16])
{
    ModelSet *s = aircraft_set(p->spec, enemy);
    if (!s || !model_usable(&s->body)) return 0;
    int slot = aircraft_lod_slot(p);
    int lv = slot >= 0 && planeLod[slot] > 1 ? planeLod[slot] : 1;
    if (lv > 2) lv = 2;                     // a speck's free borders would let light through
    if (obj_cast_add(&s->body, lv, model, !renderPlain)) return 1;
    glUniformMatrix4fv(dU_MVP, 1, GL_FALSE, mvp);
    return obj_draw_triangles(&s->body, lv);
}
