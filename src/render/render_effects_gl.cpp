// render_effects_gl.cpp -- the translucent effects of a battle: particles in their three
// blending passes, napalm fire zones, gun tracers with the model-less ordnance, the
// markers over airborne AI aircraft and the distant bomber streams. Unlit, depth
// writes off; each pass goes out as one batch in pool order. Particles and flames are
// one soft round sprite each (gun flashes, rocket glows, smoke and fire read as light
// and smoke, not as squares); the rest is untextured. The camera-facing ones in the
// fog carry it in their colour.
#include <GL/glew.h>
#include "render/render_gl.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "app/app_state.h"
#include <math.h>

// The translucent passes' common state: no depth writes, no lighting, blending on.
static void fx_translucent(int fog)
{
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    if (!fog) glDisable(GL_FOG);
    glEnable(GL_BLEND);
}

// ... and back to the frame's base state.
static void fx_opaque(void)
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
    glEnable(GL_FOG);
    glColor4f(1, 1, 1, 1);
}

// Billboard half-size of a particle of kind k at fade f (life / maxLife): smoke swells
// to 3.5 times its size as it fades, flame grows from 0.6 to 1.8 times, sparks and
// spray shrink away; rings keep their radius.
float part_draw_size(int kind, float size, float f)
{
    switch (kind) {
    case PK_SMOKE: return (1.0f + 2.5f * (1.0f - f)) * size;
    case PK_FLAME: return (0.6f + 1.2f * (1.0f - f)) * size;
    case PK_SPARK:
    case PK_SPRAY: return size * f;
    default:       return size;
    }
}

static unsigned texSoft;                    // the soft round sprite, made on first use

void soft_sprite_on(void)
{
    if (!texSoft) {
        static uint8_t px[SOFT_TEX * SOFT_TEX * 4];
        soft_texels(px);
        texSoft = make_texture_mip(SOFT_TEX, SOFT_TEX, px);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texSoft);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void soft_sprite_off(void)
{
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void draw_parts(void)
{
    fx_translucent(0);
    soft_sprite_on();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);      // smoke
    fx_begin(GL_QUADS, FX_TEX);
    for (int i = 0; i < MAX_PARTICLES; i++) {
        const Particle *p = &parts[i];
        if (!p->active || p->kind != PK_SMOKE) continue;
        float f = p->life / p->maxLife, s = part_draw_size(p->kind, p->size, f);
        fx_bb_sprite(p->pos, s, s, p->color[0], p->color[1], p->color[2], 0.4f * f);
    }
    fx_end();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);                      // flame, sparks, spray: additive
    fx_begin(GL_QUADS, FX_TEX);
    for (int i = 0; i < MAX_PARTICLES; i++) {
        const Particle *p = &parts[i];
        if (!p->active || (p->kind != PK_FLAME && p->kind != PK_SPARK && p->kind != PK_SPRAY)) continue;
        float f = p->life / p->maxLife, s = part_draw_size(p->kind, p->size, f);
        fx_bb_sprite(p->pos, s, s, p->color[0], p->color[1], p->color[2], f);
    }
    fx_end();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);      // rings flat on the water
    fx_begin(GL_QUADS, FX_TEX);
    for (int i = 0; i < MAX_PARTICLES; i++) {
        const Particle *p = &parts[i];
        if (!p->active || p->kind != PK_RING) continue;
        float f = p->life / p->maxLife, s = p->size, x = p->pos[0], y = p->pos[1], z = p->pos[2];
        fx_color(0.95f, 0.97f, 1.0f, 0.55f * f);
        fx_tex(0, 0); fx_vertex(x - s, y, z - s);
        fx_tex(1, 0); fx_vertex(x + s, y, z - s);
        fx_tex(1, 1); fx_vertex(x + s, y, z + s);
        fx_tex(0, 1); fx_vertex(x - s, y, z + s);
    }
    fx_end();
    soft_sprite_off();
    fx_opaque();
}

// Flicker of fire zone i at game time t: zones burn out of step, 2.1 rad apart.
float fire_flicker(int i, float t) { return 0.8f + 0.25f * sinf(13.0f * t + 2.1f * i); }

// Each zone: scorched ground, then three additive flame sheets, all in the fog (the
// flames carry theirs, the ground lies along the view and is fogged as it is drawn).
void draw_fires(void)
{
    int any = 0;
    for (int i = 0; i < MAX_FIRES; i++) any |= fires[i].active;
    if (!any) return;
    static const float UX[3] = { 1, 0, 0 }, VZ[3] = { 0, 0, 1 }, UP[3] = { 0, 1, 0 };
    fx_translucent(1);
    FxFog fog;
    fx_fog_begin(&fog);
    for (int i = 0; i < MAX_FIRES; i++) {
        const FireZone *z = &fires[i];
        if (!z->active) continue;
        float f = clamp01(z->life / 10.0f), k = fire_flicker(i, gtime);
        float x = z->pos[0], y = z->pos[1], zz = z->pos[2];
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0.06f, 0.05f, 0.05f, 0.55f * f);
        glNormal3fv(UP);
        float ground[3] = { x, y + 0.25f, zz };
        if (fog.carried) glEnable(GL_FOG);
        disc32(ground, UX, VZ, 30.0f);
        if (fog.carried) glDisable(GL_FOG);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        float c1[3] = { x, y + 7.0f, zz }, c2[3] = { x, y + 10.0f, zz }, c3[3] = { x, y + 4.0f, zz };
        soft_sprite_on();
        fx_begin(GL_QUADS, FX_TEX);
        fx_bb_sprite_fogged(&fog, c1, 26.0f * k, 16.0f * k, 1.0f, 0.3f, 0.05f, 0.8f * f);
        fx_bb_sprite_fogged(&fog, c2, 15.0f * k, 12.0f * k, 1.0f, 0.55f, 0.1f, 0.9f * f);
        fx_bb_sprite_fogged(&fog, c3, 8.0f * k, 7.0f * k, 1.0f, 0.85f, 0.3f, 0.9f * f);
        fx_end();
        soft_sprite_off();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    fx_fog_end(&fog);
    fx_opaque();
}

// Tracer colour by shooter: the player's side gold, inert rounds pale blue, the rest red.
static void tracer_colour(int owner)
{
    if (owner == OWNER_OWN) fx_color(1.0f, 0.85f, 0.4f, 1.0f);
    else if (owner == OWNER_INERT) fx_color(0.45f, 0.8f, 1.0f, 1.0f);
    else fx_color(1.0f, 0.35f, 0.2f, 1.0f);
}

// One dark quad facing +z round p, half-width hw and half-height hh.
static void ordnance_quad(const float p[3], float hw, float hh)
{
    fx_vertex(p[0] - hw, p[1] + hh, p[2]);
    fx_vertex(p[0] + hw, p[1] + hh, p[2]);
    fx_vertex(p[0] + hw, p[1] - hh, p[2]);
    fx_vertex(p[0] - hw, p[1] - hh, p[2]);
}

// Every bullet as the last 12 ms of its path, additive; then air-burst bombs and
// rockets that have no model as plain dark quads. Those are drawn with ordinary
// blending: added to the picture, a dark colour would only brighten it, and the
// quads are meant to show dark against the sky.
void draw_bullets(void)
{
    fx_translucent(0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glLineWidth(2.2f);
    fx_begin(GL_LINES, 0);
    for (int i = 0; i < MAX_BULLETS; i++) {
        const Bullet *b = &bullets[i];
        if (!b->active) continue;
        tracer_colour(b->owner);
        fx_vertex(b->pos[0], b->pos[1], b->pos[2]);
        fx_vertex(b->pos[0] - 0.012f * b->vel[0], b->pos[1] - 0.012f * b->vel[1], b->pos[2] - 0.012f * b->vel[2]);
    }
    fx_end();
    glLineWidth(1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    fx_begin(GL_QUADS, 0);
    fx_color(0.1f, 0.1f, 0.1f, 1.0f);
    if (!aabModel.built)
        for (int i = 0; i < MAX_AABOMBS; i++) if (aabs[i].active) ordnance_quad(aabs[i].pos, 0.25f, 0.7f);
    if (!rktModel.built)
        for (int i = 0; i < MAX_ROCKETS; i++) if (rkts[i].active) ordnance_quad(rkts[i].pos, 0.2f, 0.9f);
    fx_end();
    fx_opaque();
}

// A blue square over every airborne wing aircraft, then a red one over every airborne
// enemy, in the fog; parked and taxiing aircraft carry none.
void draw_plane_markers(void)
{
    fx_translucent(1);
    FxFog fog;
    fx_fog_begin(&fog);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    fx_begin(GL_QUADS, 0);
    for (int side = 0; side < 2; side++) {
        const Plane *arr = side == SIDE_OWN ? wing : en;
        for (int i = 0; i < MAX_AI; i++) {
            const Plane *p = &arr[i];
            if (!p->alive || p->aiState < AI_TAKEOFF) continue;
            float c[3] = { p->pos[0] + 2.5f * camUp[0], p->pos[1] + 2.5f * camUp[1], p->pos[2] + 2.5f * camUp[2] };
            if (side == SIDE_OWN) fx_bb_quad_fogged(&fog, c, 1.2f, 1.2f, 0.2f, 0.6f, 1.0f, 0.8f);
            else fx_bb_quad_fogged(&fog, c, 1.2f, 1.2f, 1.0f, 0.2f, 0.2f, 0.8f);
        }
    }
    fx_end();
    fx_fog_end(&fog);
    fx_opaque();
}

// Where aircraft k of a stream flies: 12 abreast 45 m apart, staggered 30 m along the
// heading every fifth and 18 m up every third, rows of twelve 60 m apart along world z.
void raid_slot(const Raid *r, int k, float out[3])
{
    static const float UP[3] = { 0, 1, 0 };
    float side[3];
    cross3(side, r->dir, UP);
    norm3(side);                                            // zero when dir is vertical
    float a = ((k % 12) - 5.5f) * 45.0f, b = (k % 5) * 30.0f, h = (k % 3) * 18.0f;
    float row = ((k / 12) - 1.5f) * 60.0f;
    for (int i = 0; i < 3; i++) out[i] = r->pos[i] + a * side[i] + b * r->dir[i];
    out[1] += h;
    out[2] += row;
}

// Each stream's aircraft as small squares in the side's colour, fading out by 9000 m,
// in the fog.
void draw_raids(void)
{
    fx_translucent(1);
    FxFog fog;
    fx_fog_begin(&fog);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    fx_begin(GL_QUADS, 0);
    for (int i = 0; i < NUM_RAIDS; i++) {
        const Raid *r = &raids[i];
        for (int k = 0; k < r->count; k++) {
            float p[3];
            raid_slot(r, k, p);
            float d = dist3(p, camPos);
            if (d > 9000.0f) continue;
            float a = 0.8f * (1.0f - d / 9000.0f);
            if (r->side == SIDE_OWN) fx_bb_quad_fogged(&fog, p, 3.0f, 3.0f, 0.4f, 0.5f, 0.6f, a);
            else fx_bb_quad_fogged(&fog, p, 3.0f, 3.0f, 0.5f, 0.3f, 0.3f, a);
        }
    }
    fx_end();
    fx_fog_end(&fog);
    fx_opaque();
}
