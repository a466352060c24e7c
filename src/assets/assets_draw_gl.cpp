// assets_draw_gl.cpp -- draws one built model in the caller's modelview frame: with
// the model program and a vertex buffer made on first use, or with client-side
// arrays when that program is missing. Colours come from group_look.
#include <GL/glew.h>
#include "assets/assets_gl.h"

// Uploads the vertices once into a static buffer with position, normal and uv at
// attributes 0, 1, 2. The shadow pass calls it too before drawing a model.
void obj_ensure_gl(Model *m)
{
    if (m->glReady || !m->built || !m->verts || m->vertCount < 1) return;
    GLuint vbo = 0, vao = 0;
    glGenBuffers(1, &vbo);
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)m->vertCount * MODEL_VERT_BYTES, m->verts, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, MODEL_VERT_BYTES, (void *)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, MODEL_VERT_BYTES, (void *)12);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, MODEL_VERT_BYTES, (void *)24);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m->vbo = vbo;
    m->vao = vao;
    m->glReady = 1;
}

static void draw_shader(Model *m, unsigned fallback)
{
    if (!m->glReady) obj_ensure_gl(m);
    if (!m->glReady) return;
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
    glBindVertexArray(m->vao);
    for (int g = 0; g < m->groupCount && g < MODEL_GROUPS; g++) {
        int first, count;
        if (!group_range(m, g, &first, &count)) continue;
        GroupLook look;
        group_look(m, g, fallback, &look);
        glUniform1i(mU_HasTex, look.textured);
        glUniform3fv(mU_Color, 1, look.color);
        if (look.textured) glBindTexture(GL_TEXTURE_2D, look.tex);
        glDrawArrays(GL_TRIANGLES, first, count);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

static void draw_fixed(Model *m, unsigned fallback)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, MODEL_VERT_BYTES, m->verts);
    glNormalPointer(GL_FLOAT, MODEL_VERT_BYTES, m->verts + 3);
    glTexCoordPointer(2, GL_FLOAT, MODEL_VERT_BYTES, m->verts + 6);
    for (int g = 0; g < m->groupCount && g < MODEL_GROUPS; g++) {
        int first, count;
        if (!group_range(m, g, &first, &count)) continue;
        GroupLook look;
        group_look(m, g, fallback, &look);
        if (look.textured) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, look.tex);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        glColor3fv(look.color);
        glDrawArrays(GL_TRIANGLES, first, count);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

// Draws a model in the current modelview frame; fallback is the texture for groups
// with generated uvs (the aircraft's camouflage, the ordnance insignia), 0 for none.
void obj_draw(Model *m, unsigned fallback)
{
    if (!m || !m->built || !m->verts || m->vertCount < 1) return;
    if (pModel) draw_shader(m, fallback);
    else        draw_fixed(m, fallback);
}
