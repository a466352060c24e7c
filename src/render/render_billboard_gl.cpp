// render_billboard_gl.cpp -- the camera-facing quad and the 32-segment disc the whole
// renderer uses, and the vertex batch of the effect drawers: a pass collects its quads,
// lines or triangles with their colours (and normals or texture coordinates where it
// asks for them) into one client-side array and draws it with one call, in the order
// given. On a software rasteriser every call and every immediate-mode vertex costs,
// and a busy battle has thousands of them. A billboard faces the camera, so the fog of
// each of its fragments (exponential-squared in the depth along the view axis, as the
// fixed pipeline has it) is the same all over it: billboards can carry their fog in
// their colour, mixed once each on the CPU, with the pipeline's fog off.
#include <GL/glew.h>
#include "render/render_gl.h"
#include <math.h>
#include <string.h>

// One quad of its own facing the camera (camRt, camUp), colour (r, g, b, a). Sets no
// normal, texture coordinate or blend state.
void bb_quad(const float c[3], float hw, float hh, float r, float g, float b, float a)
{
    float R[3], U[3];
    for (int i = 0; i < 3; i++) { R[i] = hw * camRt[i]; U[i] = hh * camUp[i]; }
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
        glVertex3f(c[0] - R[0] - U[0], c[1] - R[1] - U[1], c[2] - R[2] - U[2]);
        glVertex3f(c[0] + R[0] - U[0], c[1] + R[1] - U[1], c[2] + R[2] - U[2]);
        glVertex3f(c[0] + R[0] + U[0], c[1] + R[1] + U[1], c[2] + R[2] + U[2]);
        glVertex3f(c[0] - R[0] + U[0], c[1] - R[1] + U[1], c[2] - R[2] + U[2]);
    glEnd();
}

// A fan of the centre and 33 rim points c + r (cos t u + sin t v), t = 2 pi k / 32.
// Sets no colour and no normal.
void disc32(const float c[3], const float u[3], const float v[3], float r)
{
    glBegin(GL_TRIANGLE_FAN);
        glVertex3f(c[0], c[1], c[2]);
        for (int k = 0; k <= 32; k++) {
            float t = 2.0f * (float)M_PI * k / 32.0f, ct = cosf(t), st = sinf(t);
            glVertex3f(c[0] + r * (ct * u[0] + st * v[0]), c[1] + r * (ct * u[1] + st * v[1]),
                       c[2] + r * (ct * u[2] + st * v[2]));
        }
    glEnd();
}

#define FX_MAX_VERTS 12288              // a multiple of 2, 3 and 4: a full batch ends on a primitive

struct FxVert {
    float p[3];
    float c[4];
    float n[3];
    float t[2];
};

static FxVert fxv[FX_MAX_VERTS];
static int    fxN;                      // vertices collected
static int    fxAttrs;                  // FX_NORMAL | FX_TEX of the open batch
static GLenum fxMode;                   // GL_QUADS, GL_LINES or GL_TRIANGLES
static FxVert fxCur = { { 0, 0, 0 }, { 1, 1, 1, 1 }, { 0, 0, 1 }, { 0, 0 } };

static void fx_draw(void)
{
    if (fxN == 0) return;
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(FxVert), fxv[0].p);
    glColorPointer(4, GL_FLOAT, sizeof(FxVert), fxv[0].c);
    if (fxAttrs & FX_NORMAL) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, sizeof(FxVert), fxv[0].n);
    }
    if (fxAttrs & FX_TEX) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, sizeof(FxVert), fxv[0].t);
    }
    glDrawArrays(fxMode, 0, fxN);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    fxN = 0;
}

void fx_begin(unsigned mode, int attrs)
{
    fxMode = mode;
    fxAttrs = attrs;
    fxN = 0;
}

void fx_color(float r, float g, float b, float a)
{
    fxCur.c[0] = r; fxCur.c[1] = g; fxCur.c[2] = b; fxCur.c[3] = a;
}

void fx_normal(const float n[3]) { memcpy(fxCur.n, n, sizeof fxCur.n); }
void fx_tex(float u, float v) { fxCur.t[0] = u; fxCur.t[1] = v; }

void fx_vertex(float x, float y, float z)
{
    if (fxN == FX_MAX_VERTS) fx_draw();
    fxCur.p[0] = x; fxCur.p[1] = y; fxCur.p[2] = z;
    fxv[fxN++] = fxCur;
}

// Draws what was collected. The current colour (and normal) are left as the last
// vertex had them, as immediate mode would leave them.
void fx_end(void)
{
    fx_draw();
    glColor4fv(fxCur.c);
    if (fxAttrs & FX_NORMAL) glNormal3fv(fxCur.n);
}

// bb_quad into the open quad batch: the same corners in the same order.
void fx_bb_quad(const float c[3], float hw, float hh, float r, float g, float b, float a)
{
    float R[3], U[3];
    for (int i = 0; i < 3; i++) { R[i] = hw * camRt[i]; U[i] = hh * camUp[i]; }
    fx_color(r, g, b, a);
    fx_vertex(c[0] - R[0] - U[0], c[1] - R[1] - U[1], c[2] - R[2] - U[2]);
    fx_vertex(c[0] + R[0] - U[0], c[1] + R[1] - U[1], c[2] + R[2] - U[2]);
    fx_vertex(c[0] + R[0] + U[0], c[1] + R[1] + U[1], c[2] + R[2] + U[2]);
    fx_vertex(c[0] - R[0] + U[0], c[1] - R[1] + U[1], c[2] - R[2] + U[2]);
}

// fx_bb_quad with the texture's corners (0, 0) ... (0, 1): the soft sprite's quad.
void fx_bb_sprite(const float c[3], float hw, float hh, float r, float g, float b, float a)
{
    float R[3], U[3];
    for (int i = 0; i < 3; i++) { R[i] = hw * camRt[i]; U[i] = hh * camUp[i]; }
    fx_color(r, g, b, a);
    fx_tex(0, 0); fx_vertex(c[0] - R[0] - U[0], c[1] - R[1] - U[1], c[2] - R[2] - U[2]);
    fx_tex(1, 0); fx_vertex(c[0] + R[0] - U[0], c[1] + R[1] - U[1], c[2] + R[2] - U[2]);
    fx_tex(1, 1); fx_vertex(c[0] + R[0] + U[0], c[1] + R[1] + U[1], c[2] + R[2] + U[2]);
    fx_tex(0, 1); fx_vertex(c[0] - R[0] + U[0], c[1] - R[1] + U[1], c[2] - R[2] + U[2]);
}

void fx_bb_sprite_fogged(const FxFog *f, const float c[3], float hw, float hh, float r, float g, float b, float a)
{
    const float rgb[3] = { r, g, b };
    float o[3];
    fx_fogged(f, c, rgb, o);
    fx_bb_sprite(c, hw, hh, o[0], o[1], o[2], a);
}

// emit_quad into the open quad batch (with normals): the flat normal of a, b, c (zero
// when degenerate) and an opaque colour.
void fx_lit_quad(const float a[3], const float b[3], const float c[3], const float d[3], const float col[3])
{
    float u[3] = { b[0] - a[0], b[1] - a[1], b[2] - a[2] };
    float v[3] = { c[0] - a[0], c[1] - a[1], c[2] - a[2] };
    float n[3];
    cross3(n, u, v);
    norm3(n);
    fx_normal(n);
    fx_color(col[0], col[1], col[2], 1.0f);
    fx_vertex(a[0], a[1], a[2]);
    fx_vertex(b[0], b[1], b[2]);
    fx_vertex(c[0], c[1], c[2]);
    fx_vertex(d[0], d[1], d[2]);
}

// The frame's fog from the GL state; carried (fog on in exponential-squared mode, and
// ours to carry: not renderPlain) turns the pipeline's fog off until fx_fog_end.
void fx_fog_begin(FxFog *f)
{
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    f->carried = !renderPlain && glIsEnabled(GL_FOG) && mode == GL_EXP2;
    glGetFloatv(GL_FOG_COLOR, f->color);
    glGetFloatv(GL_FOG_DENSITY, &f->density);
    glGetFloatv(GL_MODELVIEW_MATRIX, f->view);
    if (f->carried) glDisable(GL_FOG);
}

void fx_fog_end(const FxFog *f)
{
    if (f->carried) glEnable(GL_FOG);
}

// Colour rgb of a billboard at c as the fog leaves it; unchanged when not carried.
void fx_fogged(const FxFog *f, const float c[3], const float rgb[3], float out[3])
{
    if (!f->carried) {
        for (int i = 0; i < 3; i++) out[i] = rgb[i];
        return;
    }
    const float *m = f->view;
    double z = fabs((double)m[2] * c[0] + (double)m[6] * c[1] + (double)m[10] * c[2] + (double)m[14]);
    double dz = (double)f->density * z, k = exp(-dz * dz);
    for (int i = 0; i < 3; i++) out[i] = (float)(f->color[i] * (1.0 - k) + rgb[i] * k);
}

// fx_bb_quad in the fog.
void fx_bb_quad_fogged(const FxFog *f, const float c[3], float hw, float hh, float r, float g, float b, float a)
{
    const float rgb[3] = { r, g, b };
    float o[3];
    fx_fogged(f, c, rgb, o);
    fx_bb_quad(c, hw, hh, o[0], o[1], o[2], a);
}
