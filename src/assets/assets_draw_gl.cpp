// assets_draw_gl.cpp -- draws one built model in the caller's modelview frame: with
// the model program and a vertex buffer made on first use, or with client-side
// arrays when that program is missing. Colours come from group_look.
#include <GL/glew.h>
#include "assets/assets_gl.h"
#include "render/render_height.h"

unsigned pModel;
int mU_MVP = -1, mU_MV = -1, mU_Tex = -1, mU_HasTex = -1, mU_Color = -1, mU_LightV = -1,
    mU_FogCol = -1, mU_FogDen = -1;

// A static vertex buffer of n 32-byte vertices with position, normal and uv at
// attributes 0, 1, 2, and, with indices, an index buffer that the array keeps.
static void vertex_array(const float *verts, int n, const unsigned *idx, int nIdx,
                         unsigned *vbo, unsigned *ebo, unsigned *vao)
{
    glGenBuffers(1, vbo);
    glGenVertexArrays(1, vao);
    glBindVertexArray(*vao);
    glBindBuffer(GL_ARRAY_BUFFER, *vbo);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)n * MODEL_VERT_BYTES, verts, GL_STATIC_DRAW);
    if (idx) {
        glGenBuffers(1, ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, *ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)nIdx * (GLsizeiptr)sizeof(unsigned), idx,
                     GL_STATIC_DRAW);
    }
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, MODEL_VERT_BYTES, (void *)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, MODEL_VERT_BYTES, (void *)12);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, MODEL_VERT_BYTES, (void *)24);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (idx) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Uploads the vertices once into a static buffer. The shadow pass calls it too before
// drawing a model.
void obj_ensure_gl(Model *m)
{
    if (m->glReady || !m->built || !m->verts || m->vertCount < 1) return;
    unsigned none = 0;
    vertex_array(m->verts, m->vertCount, NULL, 0, &m->vbo, &none, &m->vao);
    m->glReady = 1;
}

// The levels' own vertices and their index runs, uploaded once like the model's own.
static int lod_ensure_gl(ModelLod *l)
{
    if (l->glReady) return 1;
    if (!l->verts || !l->idx || l->idxCount < 3) return 0;
    vertex_array(l->verts, l->vertCount, l->idx, l->idxCount, &l->vbo, &l->ebo, &l->vao);
    l->glReady = 1;
    return 1;
}

static void draw_shader(Model *m, unsigned fallback, int level)
{
    if (level) {
        if (!lod_ensure_gl(m->lod)) level = 0;
    }
    if (!level && !m->glReady) obj_ensure_gl(m);
    if (!level && !m->glReady) return;
    float mv[16], p[16], mvp[16], light[3];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    m_mul(mvp, p, mv);
    m_dir(light, mv, SUN_DIR);
    glUseProgram(pModel);
    glUniformMatrix4fv(mU_MVP, 1, GL_FALSE, mvp);
    glUniformMatrix4fv(mU_MV, 1, GL_FALSE, mv);
    glUniform3fv(mU_LightV, 1, light);
    glUniform3fv(mU_FogCol, 1, g_fogColor);
    glUniform1f(mU_FogDen, FOG_DENSITY);
    glUniform1i(mU_Tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(level ? m->lod->vao : m->vao);
    for (int g = 0; g < m->groupCount && g < MODEL_GROUPS; g++) {
        int first, count;
        if (!group_level_range(m, g, level, &first, &count)) continue;
        GroupLook look;
        group_look(m, g, fallback, &look);
        glUniform1i(mU_HasTex, look.textured);
        glUniform3fv(mU_Color, 1, look.color);
        if (look.textured) glBindTexture(GL_TEXTURE_2D, look.tex);
        if (level) glDrawElementsBaseVertex(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                                            (void *)((size_t)first * sizeof(unsigned)), m->lod->levelVert[level]);
        else       glDrawArrays(GL_TRIANGLES, first, count);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

static void draw_fixed(Model *m, unsigned fallback, int level)
{
    const float *v = level ? m->lod->verts + (size_t)m->lod->levelVert[level] * MODEL_VERT_FLOATS : m->verts;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, MODEL_VERT_BYTES, v);
    glNormalPointer(GL_FLOAT, MODEL_VERT_BYTES, v + 3);
    glTexCoordPointer(2, GL_FLOAT, MODEL_VERT_BYTES, v + 6);
    for (int g = 0; g < m->groupCount && g < MODEL_GROUPS; g++) {
        int first, count;
        if (!group_level_range(m, g, level, &first, &count)) continue;
        GroupLook look;
        group_look(m, g, fallback, &look);
        if (look.textured) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, look.tex);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        glColor3fv(look.color);
        if (level) glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, m->lod->idx + first);
        else       glDrawArrays(GL_TRIANGLES, first, count);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

// Draws a model in the current modelview frame; fallback is the texture for groups
// with generated uvs (the aircraft's camouflage, the ordnance insignia), 0 for none.
void obj_draw(Model *m, unsigned fallback) { obj_draw_level(m, fallback, 0); }

// The same at a level of detail (0 full); a model without that level draws its
// coarsest, one without levels its full triangles.
void obj_draw_level(Model *m, unsigned fallback, int level)
{
    if (!m || !m->built || !m->verts || m->vertCount < 1) return;
    level = model_level(m, level);
    // a closed surface's back faces lie behind its front faces
    int cull = model_level_closed(m, level);
    if (cull) glEnable(GL_CULL_FACE);
    if (pModel) draw_shader(m, fallback, level);
    else        draw_fixed(m, fallback, level);
    if (cull) glDisable(GL_CULL_FACE);
}

// Every triangle of a level in one call, for a depth-only program that reads
// attribute 0; the shadow casters. 0 when there is nothing to draw.
int obj_draw_triangles(Model *m, int level)
{
    if (!m || !m->built || !m->verts || m->vertCount < 1) return 0;
    level = model_level(m, level);
    if (level && lod_ensure_gl(m->lod)) {
        // a closed surface's faces turned away from the light lie behind its others
        if (model_level_closed(m, level)) glEnable(GL_CULL_FACE);
        glBindVertexArray(m->lod->vao);
        glDrawElementsBaseVertex(GL_TRIANGLES, m->lod->levelCount[level], GL_UNSIGNED_INT,
                                 (void *)((size_t)m->lod->levelFirst[level] * sizeof(unsigned)),
                                 m->lod->levelVert[level]);
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
        return 1;
    }
    obj_ensure_gl(m);
    if (!m->glReady) return 0;
    if (model_level_closed(m, 0)) glEnable(GL_CULL_FACE);
    glBindVertexArray(m->vao);
    glDrawArrays(GL_TRIANGLES, 0, m->vertCount);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    return 1;
}
