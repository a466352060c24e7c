// render_pipeline_gl.cpp -- GL start-up state, the fixed drawing order of a frame, the
// shadow pass over the aircraft, and the optional lumora plug-in: its loading after the
// first frame, its quality level and its post-processing before the swap.
#include <GL/glew.h>
#include "render/render_gl.h"
#include "assets/assets_gl.h"
#include "flight/flight.h"
#include "platform/platform.h"
#include "plugin/lumora.h"
#include "app/app_state.h"
#include "render/render_height.h"
#include <stdio.h>
#include <string.h>

void *gfxDll;
int   gfx_booted;
float shMVP[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
int   renderPlain;

// the plug-in's entry points, each NULL while absent
static GfxApplyFn       gfx_apply;
static GfxQualityFn     gfx_set_quality_ptr;
static GfxShadowBeginFn gfx_shadow_begin_ptr;
static GfxShadowEndFn   gfx_shadow_end_ptr;
static GfxShadowTexFn   gfx_shadow_tex_ptr;


void apply_biome_gl(void)
{
    float c[4] = { g_fogColor[0], g_fogColor[1], g_fogColor[2], 1.0f };
    glFogfv(GL_FOG_COLOR, c);
    glClearColor(c[0], c[1], c[2], c[3]);
}

// The window side's entries of the hook table that rendering and textures provide.
void gl_side_hooks(void)
{
    g_app.biome_changed = apply_biome_gl;
    g_app.tex_make = make_texture_mip_cap;
    g_app.tex_delete = tex_delete_gl;
}

// The anisotropy textures are made with: the driver's maximum capped at 16, 1 without
// the extension. Mesa's software rasteriser (llvmpipe) is held at 1: with any
// anisotropy it can spin for good sampling the textured aircraft (a Ju-87 taking off
// in the chase view froze the frame for good).
float aniso_level(const char *renderer, int hasExt, float driverMax)
{
    if (!hasExt || !(driverMax > 1.0f)) return 1.0f;
    if (renderer && strstr(renderer, "llvmpipe")) return 1.0f;
    return driverMax > 16.0f ? 16.0f : driverMax;
}

void init_gl(void)
{
    static const float AMB[4] = { 0.42f, 0.44f, 0.47f, 1.0f };
    static const float DIF[4] = { 1.05f, 1.0f, 0.95f, 1.0f };
    const float POS[4] = { SUN_DIR[0], SUN_DIR[1], SUN_DIR[2], 0.0f };
    static const float SPEC[4] = { 0.3f, 0.3f, 0.3f, 1.0f };
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_AMBIENT, AMB);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, DIF);
    glLightfv(GL_LIGHT0, GL_POSITION, POS);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, SPEC);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 32.0f);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);

    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogf(GL_FOG_DENSITY, FOG_DENSITY);
    glEnable(GL_FOG);
    glHint(GL_FOG_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glShadeModel(GL_SMOOTH);

    float mx = 1.0f;
    if (GLEW_EXT_texture_filter_anisotropic) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &mx);
    g_aniso = aniso_level((const char *)glGetString(GL_RENDERER),
                          GLEW_EXT_texture_filter_anisotropic, mx);

    targets_init();
    build_programs();
    gl_side_hooks();
    apply_biome(biome);
}

// The light's view of an 8000 m square around the player (or the camera once the
// player is down); the plug-in's shadow target when it offers one, else shFBO.
void shadow_pass(void)
{
    float focus[3];
    memcpy(focus, me.alive ? me.pos : camPos, sizeof focus);
    if (gfx_shadow_begin_ptr) {
        float out[16], dir[3] = { SUN_DIR_N[0], SUN_DIR_N[1], SUN_DIR_N[2] };
        gfx_shadow_begin_ptr(focus, dir, 4000.0f, out);
        memcpy(shMVP, out, sizeof shMVP);
    } else {
        float eye[3], view[16], ortho[16] = { 0 };
        for (int i = 0; i < 3; i++) eye[i] = focus[i] + 3000.0f * SUN_DIR_N[i];
        m_lookAt(view, eye, focus);
        const float l = -4000, r = 4000, b = -4000, t = 4000, n = 1, f = 11000;
        ortho[0] = 2.0f / (r - l);
        ortho[5] = 2.0f / (t - b);
        ortho[10] = -2.0f / (f - n);
        ortho[12] = -(r + l) / (r - l);
        ortho[13] = -(t + b) / (t - b);
        ortho[14] = -(f + n) / (f - n);
        ortho[15] = 1.0f;
        m_mul(shMVP, ortho, view);
        glBindFramebuffer(GL_FRAMEBUFFER, shFBO);
        glViewport(0, 0, SHADOW_SIZE, SHADOW_SIZE);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        shadow_clear_built_in(SHADOW_SIZE);
    }
    shadow_cells_begin(gfx_shadow_begin_ptr ? 0 : SHADOW_SIZE);
    glUseProgram(pDepth);
    if (pDepth) {
        obj_cast_begin(shMVP, dU_MVP);
        for (int i = 0; i < MAX_AI; i++) if (en[i].alive) shadow_plane(&en[i], 1);
        for (int i = 0; i < MAX_AI; i++) if (wing[i].alive) shadow_plane(&wing[i], 0);
        if (me.alive) shadow_plane(&me, 0);
        obj_cast_flush();
    }
    glUseProgram(0);
    if (gfx_shadow_end_ptr) gfx_shadow_end_ptr();
    else glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadow_cells_end(gfx_shadow_begin_ptr ? (gfx_shadow_tex_ptr ? gfx_shadow_tex_ptr() : 0) : shTex);
}

// One caster: the model placed by the aircraft's basis (columns right, up, -forward).
void shadow_plane(const Plane *p, int enemy)
{
    float F[3], U[3], R[3], model[16], mvp[16];
    pose_basis(p->yaw, p->pitch, p->roll, F, U, R);
    for (int i = 0; i < 3; i++) {
        model[i] = R[i];
        model[4 + i] = U[i];
        model[8 + i] = -F[i];
        model[12 + i] = p->pos[i];
    }
    model[3] = model[7] = model[11] = 0.0f;
    model[15] = 1.0f;
    // casters wholly outside the shadow map's volume cast nothing on it, and those
    // whose shadow cannot fall in the view are not seen to
    const ModelSet *s = aircraft_set(p->spec, enemy);
    float r = LOD_SPHERE * aircraft_radius(s);
    if (!sphere_visible(shMVP, p->pos, r) || !shadow_caster_shows(p->pos, r)) return;
    m_mul(mvp, shMVP, model);
    if (!draw_plane_caster(p, enemy, model, mvp)) return;
    if (s->body.lod) shadow_cells_mark(p->pos, r);
    else shadow_cells_all();                // no measured radius: its reach is not known
}

unsigned shadow_tex_current(void)
{
    unsigned t = gfx_shadow_tex_ptr ? gfx_shadow_tex_ptr() : 0;
    return t ? t : shTex;
}

// The player unless in the cockpit while playing (and only alive, or in the menu or
// paused states; a player killed by the blow that ended the campaign is not drawn on
// its result screen), then enemies, wingmen and the LAN peer.
void draw_aircraft_all(void)
{
    aircraft_pass_begin();
    if (!(viewMode == VIEW_COCKPIT && gameState == GS_PLAYING) &&
        (me.alive || gameState == GS_MENU || gameState == GS_PAUSED))
        draw_plane_world(&me, 0);
    for (int i = 0; i < MAX_AI; i++) if (en[i].alive) draw_plane_world(&en[i], 1);
    for (int i = 0; i < MAX_AI; i++) if (wing[i].alive) draw_plane_world(&wing[i], 0);
    if (rp.alive) draw_plane_world(&rp, 1);
    aircraft_pass_end();
}

// One frame in its fixed order; the caller loads the plug-in after the first one,
// applies its post-processing and swaps.
// The state every drawer starts from and puts back before it returns.
void frame_base_state(void)
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_FOG);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_TRUE);
    glColor4f(1, 1, 1, 1);
}

void draw_frame(void)
{
    frame_base_state();
    glViewport(0, 0, W, H);

    build_projection();
    if (gtime > 0.5f) shadow_pass();

    scene_target_begin();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projM);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(viewM);
    glClear(sky_fills_frame() ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    draw_sky();
    draw_sun();
    draw_terrain();
    draw_ocean();
    draw_scenery();
    draw_airfields();
    draw_hqs();
    draw_ships_v6();
    draw_raids();
    draw_debris();
    draw_fires();
    draw_bombs();
    draw_ordnance_models();
    draw_aircraft_all();
    draw_plane_markers();
    draw_bullets();
    draw_parts();
    draw_clouds();

    post_pass();
}

// Once, at the end of the first frame: lumora beside the executable, its version, its
// entry points, the level from "gfx.cfg", then its initialisation. Never retried.
static void gfx_drop_entries(void)
{
    gfx_apply = NULL;
    gfx_set_quality_ptr = NULL;
    gfx_shadow_begin_ptr = NULL;
    gfx_shadow_end_ptr = NULL;
    gfx_shadow_tex_ptr = NULL;
}

void gfx_load(void)
{
    char path[600], exe[512];
    exe[0] = 0;
    sys_exe_path(exe, sizeof exe);
    char *slash = strrchr(exe, '/');
    if (slash) slash[1] = 0; else exe[0] = 0;
    snprintf(path, sizeof path, "%slumora%s", exe, sys_lib_ext());
    gfx_load_path(path);
}

void gfx_load_path(const char *path)
{
    if (gfx_booted) return;
    gfx_booted = 1;
    gfx_drop_entries();
    gfxDll = sys_lib_open(path);
    if (!gfxDll) { printf("[gfx] lumora.dll absent, running vanilla\n"); fflush(stdout); return; }

    GfxVersionFn ver = (GfxVersionFn)sys_lib_sym(gfxDll, "gfx_version");
    if (ver && ver() != LUMORA_ABI_VERSION) {
        printf("[gfx] ABI mismatch, plugin disabled\n");
        fflush(stdout);
        sys_lib_close(gfxDll);
        gfxDll = NULL;
        return;
    }
    GfxInitFn init = (GfxInitFn)sys_lib_sym(gfxDll, "gfx_init");
    gfx_apply = (GfxApplyFn)sys_lib_sym(gfxDll, "gfx_apply");
    gfx_shadow_begin_ptr = (GfxShadowBeginFn)sys_lib_sym(gfxDll, "gfx_shadow_begin");
    gfx_shadow_end_ptr = (GfxShadowEndFn)sys_lib_sym(gfxDll, "gfx_shadow_end");
    gfx_shadow_tex_ptr = (GfxShadowTexFn)sys_lib_sym(gfxDll, "gfx_shadow_tex");
    gfx_set_quality_ptr = (GfxQualityFn)sys_lib_sym(gfxDll, "gfx_set_quality");

    int q;
    if (read_int_file("gfx.cfg", &q) && q >= 0 && q <= 3) gfxQuality = q;
    if (gfx_set_quality_ptr) gfx_set_quality_ptr(gfxQuality);

    if (init && gfx_apply && init()) {
        printf("[gfx] lumora.dll loaded: enhancement layer online\n");
        fflush(stdout);
        return;
    }
    gfx_drop_entries();
    sys_lib_close(gfxDll);
    gfxDll = NULL;
    printf("[gfx] plugin init failed, disabled\n");
    fflush(stdout);
}

void gfx_set_quality(int level)
{
    if (gfx_set_quality_ptr) gfx_set_quality_ptr(level);
}

void gfx_apply_frame(void)
{
    if (gfx_apply) gfx_apply(0.016f);
}
