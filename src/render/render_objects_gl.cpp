// render_objects_gl.cpp -- everything on the ground and the water that is neither
// terrain nor aircraft: scenery round the camera, airfields, the two bunkers and the
// Pearl Harbor fleet, in immediate mode lit by the sun. Also the small quad, box and
// pyramid helpers the whole renderer uses. Each drawer leaves the frame's base state.
#include <GL/glew.h>
#include "render/render_gl.h"
#include "ordnance/ordnance.h"
#include "assets/assets_gl.h"
#include "platform/vecmath.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include "ordnance/ordnance_ships.h"
#include <math.h>
#include <string.h>

static const float SIDE_COL[3][3] = {
//     r      g      b
    { 0.25f, 0.45f, 0.85f },           // side 0, the player's: blue
    { 0.85f, 0.25f, 0.25f },           // side 1: red
    { 0.85f, 0.75f, 0.20f },           // neutral: yellow
};
static_assert(sizeof(SIDE_COL) / sizeof(SIDE_COL[0]) == 3, "two sides and neutral");

static const float *owner_col(int owner) { return SIDE_COL[(owner == SIDE_OWN || owner == SIDE_ENEMY) ? owner : 2]; }

static void v3(float *o, float x, float y, float z) { o[0] = x; o[1] = y; o[2] = z; }

// One quad of an open GL_QUADS batch with its flat normal (zero when degenerate).
void emit_quad(const float a[3], const float b[3], const float c[3], const float d[3], const float col[3])
{
    float u[3] = { b[0] - a[0], b[1] - a[1], b[2] - a[2] };
    float v[3] = { c[0] - a[0], c[1] - a[1], c[2] - a[2] };
    float n[3] = { u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0] };
    float len = len3(n);
    if (len > 1e-6f) { n[0] /= len; n[1] /= len; n[2] /= len; }
    else n[0] = n[1] = n[2] = 0;
    glNormal3fv(n);
    glColor3fv(col);
    glVertex3fv(a);
    glVertex3fv(b);
    glVertex3fv(c);
    glVertex3fv(d);
}

// Box without a bottom, centred on c, full edge lengths sx, sy, sz.
void draw_box(const float c[3], float sx, float sy, float sz, const float side[3], const float top[3])
{
    float x0 = c[0] - sx / 2, x1 = c[0] + sx / 2;
    float y0 = c[1] - sy / 2, y1 = c[1] + sy / 2;
    float z0 = c[2] - sz / 2, z1 = c[2] + sz / 2;
    float p[8][3];
    v3(p[0], x0, y0, z0); v3(p[1], x1, y0, z0); v3(p[2], x1, y1, z0); v3(p[3], x0, y1, z0);
    v3(p[4], x0, y0, z1); v3(p[5], x1, y0, z1); v3(p[6], x1, y1, z1); v3(p[7], x0, y1, z1);
    float dim[3];
    scale3(dim, side, 0.85f);
    glBegin(GL_QUADS);
        emit_quad(p[4], p[5], p[6], p[7], side);   // +z
        emit_quad(p[1], p[0], p[3], p[2], side);   // -z
        emit_quad(p[0], p[4], p[7], p[3], dim);    // -x
        emit_quad(p[5], p[1], p[2], p[6], dim);    // +x
        emit_quad(p[3], p[2], p[6], p[7], top);    // top
    glEnd();
}

// Four sloping triangles from a w x d rectangle round base up to base + (0, h, 0).
void draw_pyramid(const float base[3], float w, float d, float h, const float col[3])
{
    float x = base[0], y = base[1], z = base[2];
    float ap[3] = { x, y + h, z };
    float nw[3], ne[3], sw[3], se[3];           // n = +z, s = -z
    v3(nw, x - w / 2, y, z + d / 2); v3(ne, x + w / 2, y, z + d / 2);
    v3(sw, x - w / 2, y, z - d / 2); v3(se, x + w / 2, y, z - d / 2);
    float c85[3], c90[3];
    scale3(c85, col, 0.85f);
    scale3(c90, col, 0.9f);
    glBegin(GL_QUADS);
        emit_quad(nw, ne, ap, ap, col);
        emit_quad(se, sw, ap, ap, c85);
        emit_quad(sw, nw, ap, ap, c90);
        emit_quad(ne, se, ap, ap, c90);
    glEnd();
}

// Two crossed vertical quads of half-width w and height t at (x, y, z); the top edge
// is `taper` times the bottom. Inside an open quad batch.
static void crossed_quads(float x, float y, float z, float w, float t, float taper)
{
    float wt = w * taper;
    glVertex3f(x - w, y, z);     glVertex3f(x + w, y, z);
    glVertex3f(x + wt, y + t, z); glVertex3f(x - wt, y + t, z);
    glVertex3f(x, y, z - w);     glVertex3f(x, y, z + w);
    glVertex3f(x, y + t, z + wt); glVertex3f(x, y + t, z - wt);
}

static void draw_tree(const SceneryObj &o)
{
    float x = o.x, y = o.y, z = o.z, s = o.s;
    glBegin(GL_QUADS);
        glColor3f(0.32f, 0.24f, 0.15f);
        glNormal3f(0, 1, 0);
        crossed_quads(x, y, z, 0.35f * s, 3.0f * s, 1.0f);
        float base[3];
        if (cur_biome()->treeStyle == 2) v3(base, 0.07f, 0.15f, 0.09f);
        else v3(base, 0.1f + 0.08f * tree_tint(x, z), 0.26f, 0.1f);
        for (int k = 0; k < 2; k++) {
            float R = (3.4f - (float)k) * s, yb = y + (2.6f + 2.8f * (float)k) * s;
            float apex[3] = { x, yb + 3.6f * s, z };
            for (int n = 0; n < 6; n++) {
                float a0 = (float)n * (float)M_PI / 3.0f, a1 = (float)(n + 1) * (float)M_PI / 3.0f;
                float r0[3] = { x + R * cosf(a0), yb, z + R * sinf(a0) };
                float r1[3] = { x + R * cosf(a1), yb, z + R * sinf(a1) };
                float col[3];
                scale3(col, base, tree_face_shade(x, n));
                emit_quad(r0, r1, apex, apex, col);
            }
        }
    glEnd();
}

// Trees, rocks and bushes on the 120 m grid round the camera, then grass tufts on
// the 40 m grid within 220 m. Texturing and blending stay as the frame left them.
void draw_scenery(void)
{
    float cx = camPos[0], cz = camPos[2];
    int ci = (int)floorf(cx / 120.0f), cj = (int)floorf(cz / 120.0f);
    for (int j = cj - 3; j <= cj + 3; j++)
        for (int i = ci - 3; i <= ci + 3; i++) {
            SceneryObj o;
            switch (scenery_cell(i, j, &o)) {
            case SCN_TREE:
                draw_tree(o);
                break;
            case SCN_ROCK: {
                float p[3] = { o.x, o.y, o.z }, col[3];
                scale3(col, cur_biome()->slopeColor, 0.7f + 0.5f * cell_u(o.h, 11));
                draw_pyramid(p, 2.6f * o.s, 2.2f * o.s, 1.8f * o.s, col);
                break;
            }
            case SCN_BUSH:
                // a bush has its own dark green and an upward normal, whatever came before
                glBegin(GL_QUADS);
                    if (cur_biome()->treeStyle == 2) glColor3f(0.10f, 0.17f, 0.12f);
                    else glColor3f(0.14f, 0.28f, 0.10f);
                    glNormal3f(0, 1, 0);
                    crossed_quads(o.x, o.y, o.z, 1.1f * o.s, 1.5f * o.s, 1.0f);
                glEnd();
                break;
            }
        }

    int gi = (int)floorf(cx / 40.0f), gj = (int)floorf(cz / 40.0f);
    glBegin(GL_QUADS);
        glNormal3f(0, 1, 0);
        for (int j = gj - 4; j <= gj + 4; j++)
            for (int i = gi - 4; i <= gi + 4; i++) {
                SceneryObj o;
                if (!grass_cell(i, j, cx, cz, &o)) continue;
                float w = 0.12f + 0.1f * cell_u(o.h, 15), t = 0.35f + 0.45f * cell_u(o.h, 13);
                glColor3f(0.16f + 0.12f * (float)(o.h >> 17) / 65535.0f,
                          0.34f + 0.14f * (float)(o.h >> 19) / 65535.0f, 0.12f);
                crossed_quads(o.x, o.y, o.z, w, t, 0.7f);
            }
    glEnd();
    glColor4f(1, 1, 1, 1);
}

// a horizontal rectangle at height y, inside an open quad batch
static void flat_rect(float x0, float x1, float z0, float z1, float y)
{
    glVertex3f(x0, y, z0);
    glVertex3f(x0, y, z1);
    glVertex3f(x1, y, z1);
    glVertex3f(x1, y, z0);
}

// Flag pole, flag and banner are drawn unlit in the owner's colour, so they read the
// same whatever normal the buildings left.
static void airfield_flags(float X, float Z, const float *c)
{
    glDisable(GL_LIGHTING);
    glLineWidth(3);
    glColor3fv(c);
    glBegin(GL_LINES);
        glVertex3f(X - 60, 1.5f, Z + 160);
        glVertex3f(X - 60, 23.5f, Z + 160);
    glEnd();
    glLineWidth(1);
    float flag[3] = { X - 60, 25.5f, Z + 160 }, banner[3] = { X, 41.5f, Z };
    bb_quad(flag, 6, 4, c[0], c[1], c[2], 0.95f);
    bb_quad(banner, 80, 13, c[0], c[1], c[2], 0.4f);
    glEnable(GL_LIGHTING);
}

// The box round everything an airfield draws: its runways, taxiway and buildings,
// its parking pads, and the flag and banner turned to the camera (half-widths of 6
// and 80 m about points 25.5 and 41.5 m up). Kept per airfield for the place it was
// made for.
static void airfield_box(int a, float lo[3], float hi[3])
{
    static float boxAt[MAX_AF][2], box[MAX_AF][2][3];
    static int made[MAX_AF];
    float X = afs[a].x, Z = afs[a].z;
    if (!made[a] || boxAt[a][0] != X || boxAt[a][1] != Z) {
        float l[3] = { X - 440, 0, Z - 800 }, h[3] = { X + 760, 130, Z + 800 };
        for (int n = 0; n < 40; n++) {
            float p[3];
            park_spot(a, n, p);
            l[0] = fminf(l[0], p[0] - 14); h[0] = fmaxf(h[0], p[0] + 14);
            l[2] = fminf(l[2], p[2] - 14); h[2] = fmaxf(h[2], p[2] + 14);
        }
        for (int c = 0; c < 3; c++) { box[a][0][c] = l[c] - 90; box[a][1][c] = h[c] + 90; }
        box[a][0][1] = 0;
        boxAt[a][0] = X; boxAt[a][1] = Z;
        made[a] = 1;
    }
    memcpy(lo, box[a][0], sizeof box[a][0]);
    memcpy(hi, box[a][1], sizeof box[a][1]);
}

void draw_airfields(void)
{
    static const float TOWER_SIDE[3] = { 0.55f, 0.53f, 0.5f },  TOWER_TOP[3] = { 0.3f, 0.3f, 0.32f };
    static const float CAB_SIDE[3]   = { 0.2f, 0.3f, 0.4f },    CAB_TOP[3]   = { 0.15f, 0.2f, 0.3f };
    static const float HANGAR_SIDE[3] = { 0.42f, 0.4f, 0.36f }, HANGAR_TOP[3] = { 0.3f, 0.28f, 0.26f };
    for (int a = 0; a < naf; a++) {
        float X = afs[a].x, Z = afs[a].z;
        if (Z > CARRIER_AF_Z) continue;             // the carrier group has no ground
        float lo[3], hi[3];                         // wholly outside the view: nothing shows
        airfield_box(a, lo, hi);
        if (!renderPlain && !box_in_view(PV, lo, hi)) continue;
        const float *c = owner_col(afs[a].owner);

        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBegin(GL_QUADS);
            glNormal3f(0, 1, 0);
            for (int n = 0; n < 4; n++) {
                float rx = X + ((float)n - 1.5f) * 160.0f;
                glColor4f(0.13f, 0.13f, 0.14f, 0.95f);
                flat_rect(rx - 40, rx + 40, Z - 800, Z + 800, 1.65f);
                glColor4f(0.85f, 0.85f, 0.8f, 0.9f);
                flat_rect(rx - 30, rx - 24, Z - 800, Z + 800, 1.8f);
                flat_rect(rx + 24, rx + 30, Z - 800, Z + 800, 1.8f);
            }
            glColor4f(0.15f, 0.15f, 0.16f, 0.95f);
            flat_rect(X + 240, X + 760, Z - 22, Z + 22, 1.95f);
            glColor4f(0.85f, 0.75f, 0.2f, 0.8f);
            flat_rect(X + 240, X + 760, Z - 2, Z + 2, 2.1f);
            glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
            for (int n = 0; n < 40; n++) {
                float p[3];
                park_spot(a, n, p);
                flat_rect(p[0] - 14, p[0] + 14, p[2] - 14, p[2] + 14, 1.8f);
            }
        glEnd();
        glDisable(GL_BLEND);

        float tb[3] = { X + 700, 12.5f, Z + 140 }, tc[3] = { X + 700, 25.5f, Z + 140 };
        float hg[3] = { X - 420, 6, Z - 120 };
        draw_box(tb, 14, 22, 14, TOWER_SIDE, TOWER_TOP);
        draw_box(tc, 20, 7, 20, CAB_SIDE, CAB_TOP);
        draw_box(hg, 40, 9, 26, HANGAR_SIDE, HANGAR_TOP);
        airfield_flags(X, Z, c);
    }
    glColor4f(1, 1, 1, 1);
}

void draw_hqs(void)
{
    if (pearlLevel) return;
    static const float MAIN_SIDE[3] = { 0.38f, 0.38f, 0.4f },  MAIN_TOP[3] = { 0.3f, 0.3f, 0.33f };
    static const float ROOF[3]      = { 0.28f, 0.28f, 0.3f };
    static const float WING_SIDE[3] = { 0.34f, 0.34f, 0.36f }, WING_TOP[3] = { 0.26f, 0.26f, 0.28f };
    static const float TUR_SIDE[3]  = { 0.3f, 0.3f, 0.34f },   TUR_TOP[3]  = { 0.22f, 0.22f, 0.26f };
    for (int k = 0; k < 2; k++) {
        const Hq &q = hqs[k];
        float X = q.pos[0], Z = q.pos[2], y = terrain_h(X, Z);
        const float *c = owner_col(k);
        float p[3];
        v3(p, X, y + 8, Z);       draw_box(p, 90, 16, 60, MAIN_SIDE, MAIN_TOP);
        v3(p, X, y + 16, Z);      draw_pyramid(p, 94, 64, 8, ROOF);
        v3(p, X + 55, y + 5, Z + 20); draw_box(p, 30, 10, 24, WING_SIDE, WING_TOP);
        v3(p, X - 55, y + 5, Z - 20); draw_box(p, 30, 10, 24, WING_SIDE, WING_TOP);
        v3(p, X, y + 21, Z);      draw_box(p, 14, 10, 14, TUR_SIDE, TUR_TOP);

        // window bands, pole, flag and health bar are unlit: their colours are exact
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glColor3f(0.08f, 0.08f, 0.08f);
        glBegin(GL_QUADS);
            for (int s = -1; s <= 1; s += 2) {
                float wz = Z + 30.6f * (float)s;
                glVertex3f(X - 30, y + 10, wz); glVertex3f(X + 30, y + 10, wz);
                glVertex3f(X + 30, y + 13, wz); glVertex3f(X - 30, y + 13, wz);
            }
        glEnd();
        glLineWidth(4);
        glColor3fv(c);
        glBegin(GL_LINES);
            glVertex3f(X, y + 26, Z);
            glVertex3f(X, y + 52, Z);
        glEnd();
        glLineWidth(1);
        v3(p, X, y + 54, Z);
        bb_quad(p, 9, 5, c[0], c[1], c[2], 0.95f);
        float f = q.hpMax > 0 ? q.hp / q.hpMax : 0;
        f = fminf(fmaxf(f, 0.0f), 1.0f);
        v3(p, X, y + 66, Z);
        float fit = bar_fit(p, q.pos, 60.0f, 1 + 44 * f);
        if (fit > 0) bb_quad(p, fit * (1 + 44 * f), fit * 4, 1 - f, 0.2f + 0.8f * f, 0.2f, 0.85f);
        glEnable(GL_LIGHTING);
    }
    glColor4f(1, 1, 1, 1);
}

// One warship model of registry slot `slot`, placed and turned as measured.
void draw_ship_model_v6(int slot, float x, float z, float scale, float yOff, float heading, unsigned tex)
{
    if (slot < 0 || slot >= shipRegN) return;
    glPushMatrix();
        glTranslatef(x, yOff, z);
        glRotatef(heading, 0, 1, 0);
        glRotatef(gYaw[slot], 0, 1, 0);
        glRotatef(gRot[slot], 0, 0, 1);
        glMultMatrixf(g5M[slot]);
        glScalef(scale, scale, scale);
        if (model_usable(&shipReg[slot].body)) obj_draw(&shipReg[slot].body, tex);
    glPopMatrix();
}


// Carriers, battleships and magazines of the harbour raid; a slot without a model
// still shows its health bar (and a battleship its foam ring).
void draw_ships_v6(void)
{
    if (!pearlLevel) return;
    // the loader measures the fleet; a registry filled without it is measured here once
    if (!gDone && shipRegN) measure_ships_v6();
    glDisable(GL_TEXTURE_2D);

    for (int c = 0; c < NUM_CARRIERS; c++) {
        if (carrierDead[c]) continue;
        int slot = c < 5 ? c : 13;
        float x = carrierPos[c][0], z = carrierPos[c][2];
        if (slot < shipRegN) draw_ship_model_v6(slot, x, z, gScale[slot], gYoff[slot], carrierHdg[c], texAxis);
        float f = clamp01(carrierHp[c] / 800.0f), p[3] = { x, gTop[slot] + 8, z };
        float k = bar_fit(p, carrierPos[c], gHL[slot], 2 + 20 * f);   // none seen from its own deck
        glDisable(GL_LIGHTING);
        if (k > 0) bb_quad(p, k * (2 + 20 * f), k * 2.5f, 1 - f, 0.2f + 0.8f * f, 0.2f, 0.85f);
        glEnable(GL_LIGHTING);
    }

    for (int i = 0; i < NUM_SHIPS; i++) {
        const Ship &s = ships[i];
        if (!s.alive) continue;
        int slot = i + 5;
        float x = s.pos[0], z = s.pos[2];
        if (slot < shipRegN) draw_ship_model_v6(slot, x, z, gScale[slot], gYoff[slot], s.heading, texAllied);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0.9f, 0.95f, 1.0f, 0.25f);
        glNormal3f(0, 1, 0);
        float ctr[3] = { x, 0.15f, z }, u[3] = { 1, 0, 0 }, v[3] = { 0, 0, 1 };
        disc32(ctr, u, v, 0.85f * gHL[slot]);
        glDisable(GL_BLEND);
        float f = s.hpMax > 0 ? clamp01(s.hp / s.hpMax) : 0, p[3] = { x, gTop[slot] + 5, z };
        float k = bar_fit(p, s.pos, gHL[slot], 1 + 16 * f);
        glDisable(GL_LIGHTING);
        if (k > 0) bb_quad(p, k * (1 + 16 * f), k * 2, 1 - f, 0.2f + 0.8f * f, 0.2f, 0.8f);
        glEnable(GL_LIGHTING);
    }

    static const float MAG_SIDE[3] = { 0.3f, 0.32f, 0.28f }, MAG_TOP[3] = { 0.22f, 0.24f, 0.2f };
    for (int m = 0; m < 2; m++) {
        if (magHp[m] <= 0) continue;
        float x = magPos[m][0], z = magPos[m][2], y = terrain_h(x, z);
        glPushMatrix();
            glTranslatef(x, y, z);
            float ctr[3] = { 0, 4, 0 };
            draw_box(ctr, 26, 8, 18, MAG_SIDE, MAG_TOP);
        glPopMatrix();
        float p[3] = { x, y + 16, z };
        float k = bar_fit(p, magPos[m], 30.0f, 12);
        glDisable(GL_LIGHTING);
        if (k > 0) bb_quad(p, k * 12, k * 2, 1.0f, 0.85f, 0.2f, 0.9f);
        glEnable(GL_LIGHTING);
    }
    glColor4f(1, 1, 1, 1);
}
