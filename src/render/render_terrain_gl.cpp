// render_terrain_gl.cpp -- the terrain mesh (one buffer drawn with pTerr, or immediate
// mode when that program is missing) and the sea: a plain backdrop 2 m down plus the
// 16 km water grid that follows the camera in 400 m steps. The desert has no sea.
#include <GL/glew.h>
#include "render/render_gl.h"
#include <math.h>
#include <stddef.h>

unsigned terrVBO, terrVAO;
unsigned waterVBO, waterVAO;
int      waterN;

static int terrUploaded = -1;               // terrRebuilds at the last upload


static void bind_shadow_unit(int loc)
{
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_current());
    glUniform1i(loc, 1);
    glActiveTexture(GL_TEXTURE0);
}

static void unbind_shadow_unit(void)
{
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

// One immediate-mode vertex from the height cache (flatter normal than the mesh's).
void terr_emit(int i, int j, float x, float z)
{
    float v[9];
    terrain_vertex(i, j, x, z, 320.0f, v);
    glNormal3f(v[3], v[4], v[5]);
    glColor3f(v[6], v[7], v[8]);
    glVertex3f(v[0], v[1], v[2]);
}

static void terrain_upload(void)
{
    if (!terrVBO) {
        glGenVertexArrays(1, &terrVAO);
        glGenBuffers(1, &terrVBO);
        glBindVertexArray(terrVAO);
        glBindBuffer(GL_ARRAY_BUFFER, terrVBO);
        for (int a = 0; a < 3; a++) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, TERR_FLOATS * sizeof(float),
                                  (void *)(a * 3 * sizeof(float)));
        }
        glBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, terrVBO);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)terrN * TERR_FLOATS * sizeof(float), terrVerts,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    terrUploaded = terrRebuilds;
}

void draw_terrain(void)
{
    terrain_grid_update(camPos[0], camPos[2]);
    if (pTerr && terrUploaded != terrRebuilds) terrain_upload();

    if (pTerr && terrVBO && terrN) {
        glUseProgram(pTerr);
        glUniformMatrix4fv(tU_MVP, 1, GL_FALSE, PV);
        glUniformMatrix4fv(tU_LMVP, 1, GL_FALSE, shMVP);
        glUniform3fv(tU_Light, 1, SUN_DIR);
        glUniform3fv(tU_FogCol, 1, g_fogColor);
        glUniform1f(tU_FogDen, FOG_DENSITY);
        glUniform3fv(tU_CamPos, 1, camPos);
        glUniform1f(tU_Time, gtime);
        bind_shadow_unit(tU_Shadow);
        glBindVertexArray(terrVAO);
        glDrawArrays(GL_QUADS, 0, terrN);
        glBindVertexArray(0);
        glUseProgram(0);
        unbind_shadow_unit();
        return;
    }

    // corners counter-clockwise seen from above: with two-sided lighting the other
    // winding shows the quads' back faces and leaves the ground lit by ambient alone
    int N = terrLastN;
    float x0 = TERR_CELL * tIX - TERR_CELL * N, z0 = TERR_CELL * tIZ - TERR_CELL * N;
    static const int CORNER[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
    glBegin(GL_QUADS);
        for (int j = 0; j < 2 * N; j++)
            for (int i = 0; i < 2 * N; i++)
                for (int c = 0; c < 4; c++) {
                    int a = i + CORNER[c][0], b = j + CORNER[c][1];
                    terr_emit(a, b, x0 + TERR_CELL * a, z0 + TERR_CELL * b);
                }
    glEnd();
    glColor3f(1, 1, 1);
}

static void water_build(void)
{
    static float grid[6400 * 2];
    float *g = grid;
    for (int j = -20; j < 20; j++)
        for (int i = -20; i < 20; i++) {
            float q[4][2] = { { 400.0f * i, 400.0f * j }, { 400.0f * (i + 1), 400.0f * j },
                              { 400.0f * (i + 1), 400.0f * (j + 1) }, { 400.0f * i, 400.0f * (j + 1) } };
            for (int c = 0; c < 4; c++) { *g++ = q[c][0]; *g++ = q[c][1]; }
        }
    waterN = 6400;
    gl_static_xy(grid, sizeof grid, &waterVAO, &waterVBO);
}

void draw_ocean(void)
{
    if (!biome_sea_drawn(biome)) return;
    const Biome *bm = cur_biome();
    float cx = camPos[0], cz = camPos[2];
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_FALSE);
    glColor3f(bm->waterColor[0] * 0.9f, bm->waterColor[1] * 0.9f, bm->waterColor[2] * 0.9f);
    glNormal3f(0, 1, 0);
    glBegin(GL_QUADS);                      // facing up, lit from above like the terrain
        glVertex3f(cx - 30000.0f, -2.0f, cz - 30000.0f);
        glVertex3f(cx - 30000.0f, -2.0f, cz + 30000.0f);
        glVertex3f(cx + 30000.0f, -2.0f, cz + 30000.0f);
        glVertex3f(cx + 30000.0f, -2.0f, cz - 30000.0f);
    glEnd();
    glColor3f(1, 1, 1);
    glDepthMask(GL_TRUE);

    if (!pWater) return;
    if (!waterVBO) water_build();
    float centre[2] = { 400.0f * floorf(cx / 400.0f), 400.0f * floorf(cz / 400.0f) };
    glUseProgram(pWater);
    glUniformMatrix4fv(wU_MVP, 1, GL_FALSE, PV);
    glUniformMatrix4fv(wU_LMVP, 1, GL_FALSE, shMVP);
    glUniform1f(wU_Time, gtime);
    glUniform2fv(wU_Center, 1, centre);
    glUniform3fv(wU_Light, 1, SUN_DIR);
    glUniform3fv(wU_FogCol, 1, g_fogColor);
    glUniform1f(wU_FogDen, FOG_DENSITY);
    glUniform3fv(wU_Cam, 1, camPos);
    glUniform3fv(wU_Water, 1, bm->waterColor);
    bind_shadow_unit(wU_Shadow);
    glBindVertexArray(waterVAO);
    glDrawArrays(GL_QUADS, 0, waterN);
    glBindVertexArray(0);
    glUseProgram(0);
    unbind_shadow_unit();
}
