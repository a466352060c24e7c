// render_shaders_gl.cpp -- compiling and linking the game's GLSL 1.30 programs and
// looking up their uniforms. A program that fails to link stays 0 and its users fall
// back (immediate-mode terrain, backdrop-only sea, no post pass, fixed-function models).
#include <GL/glew.h>
#include "render/render_gl.h"
#include "shaders_embed.h"
#include <stdio.h>

unsigned pTerr, pWater, pDepth, pPost, pBloom, pBox, pPostLite, pBloomQuarter;
int tU_MVP = -1, tU_LMVP = -1, tU_Shadow = -1, tU_Light = -1, tU_FogCol = -1, tU_FogDen = -1,
    tU_CamPos = -1, tU_Time = -1, tU_Cast = -1, tU_SeaCut = -1;
int wU_MVP = -1, wU_LMVP = -1, wU_Time = -1, wU_Center = -1, wU_Shadow = -1, wU_Light = -1,
    wU_FogCol = -1, wU_FogDen = -1, wU_Cam = -1, wU_Water = -1, wU_Cast = -1, wU_Fade = -1;
int dU_MVP = -1;
int qU_Tex = -1, qU_Res = -1, qU_Bloom = -1, qU_Half = -1;
int bU_Tex = -1, xU_Tex = -1, xU_Dir = -1;
int lU_Tex = -1, lU_Bloom = -1, lU_Bs = -1, bqU_Tex = -1;

// Compiles one stage; a failure prints the start of the log and the shader is still
// returned, so the link reports the program as a whole.
unsigned sh_compile(unsigned type, const char *src)
{
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, NULL);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512];
        glGetShaderInfoLog(s, sizeof log, NULL, log);
        printf("shader err:%s\n", log);
    }
    return s;
}

unsigned sh_link(const char *vs, const char *fs, const char *a0, const char *a1, const char *a2)
{
    GLuint v = sh_compile(GL_VERTEX_SHADER, vs);
    GLuint f = sh_compile(GL_FRAGMENT_SHADER, fs);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    if (a0) glBindAttribLocation(p, 0, a0);
    if (a1) glBindAttribLocation(p, 1, a1);
    if (a2) glBindAttribLocation(p, 2, a2);
    glBindFragDataLocation(p, 0, "oC");
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[512];
        glGetProgramInfoLog(p, sizeof log, NULL, log);
        printf("link err:%s\n", log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// every uniform the programs are driven by: where its location goes, its program, its
// name in the GLSL; a program that did not link leaves its uniforms at -1
static const struct { int *loc; unsigned *prog; const char *name; } UNIFORMS[] = {
    { &mU_MVP,    &pModel, "uMVP" },
    { &mU_MV,     &pModel, "uMV" },
    { &mU_Tex,    &pModel, "uTex" },
    { &mU_HasTex, &pModel, "uHasTex" },
    { &mU_Color,  &pModel, "uColor" },
    { &mU_LightV, &pModel, "uLightV" },
    { &mU_FogCol, &pModel, "uFogCol" },
    { &mU_FogDen, &pModel, "uFogDen" },
    { &tU_MVP,    &pTerr,  "uMVP" },
    { &tU_LMVP,   &pTerr,  "uLMVP" },
    { &tU_Shadow, &pTerr,  "uShadow" },
    { &tU_Light,  &pTerr,  "uLight" },
    { &tU_FogCol, &pTerr,  "uFogCol" },
    { &tU_FogDen, &pTerr,  "uFogDen" },
    { &tU_CamPos, &pTerr,  "uCamPos" },
    { &tU_Time,   &pTerr,  "uTime" },
    { &tU_Cast,   &pTerr,  "uCast" },
    { &tU_SeaCut, &pTerr,  "uSeaCut" },
    { &wU_MVP,    &pWater, "uMVP" },
    { &wU_LMVP,   &pWater, "uLMVP" },
    { &wU_Time,   &pWater, "uTime" },
    { &wU_Center, &pWater, "uCenter" },
    { &wU_Shadow, &pWater, "uShadow" },
    { &wU_Light,  &pWater, "uLight" },
    { &wU_FogCol, &pWater, "uFogCol" },
    { &wU_FogDen, &pWater, "uFogDen" },
    { &wU_Cam,    &pWater, "uCam" },
    { &wU_Water,  &pWater, "uWater" },
    { &wU_Cast,   &pWater, "uCast" },
    { &wU_Fade,   &pWater, "uFade" },
    { &dU_MVP,    &pDepth, "uMVP" },
    { &qU_Tex,    &pPost,  "uT" },
    { &qU_Res,    &pPost,  "uRes" },
    { &qU_Bloom,  &pPost,  "uB" },
    { &qU_Half,   &pPost,  "uHalf" },
    { &lU_Tex,    &pPostLite, "uT" },
    { &lU_Bloom,  &pPostLite, "uB" },
    { &lU_Bs,     &pPostLite, "uBs" },
    { &bqU_Tex,   &pBloomQuarter, "uT" },
    { &bU_Tex,    &pBloom, "uT" },
    { &xU_Tex,    &pBox,   "uT" },
    { &xU_Dir,    &pBox,   "uDir" },
};
static_assert(sizeof UNIFORMS / sizeof UNIFORMS[0] == 42, "every uniform of the programs");

void build_programs(void)
{
    pModel = sh_link(GLSL_model_vs, GLSL_model_fs, "aPos", "aNrm", "aUV");
    obj_batch_init(sh_link(GLSL_model_batch_vs, GLSL_model_fs, "aPos", "aNrm", "aUV"));
    pTerr  = sh_link(GLSL_terr_vs, GLSL_terr_fs, "aPos", "aNrm", "aCol");
    pWater = sh_link(GLSL_water_vs, GLSL_water_fs, "aXZ", NULL, NULL);
    pDepth = sh_link(GLSL_depth_vs, GLSL_depth_fs, "aPos", NULL, NULL);
    pPost  = sh_link(GLSL_post_vs, GLSL_post_fs, "aP", NULL, NULL);
    pPostLite = sh_link(GLSL_post_vs, GLSL_post_lite_fs, "aP", NULL, NULL);
    pBloom = sh_link(GLSL_post_vs, GLSL_bloom_fs, "aP", NULL, NULL);
    pBloomQuarter = sh_link(GLSL_post_vs, GLSL_bloom_quarter_fs, "aP", NULL, NULL);
    pBox   = sh_link(GLSL_post_vs, GLSL_bloom_box_fs, "aP", NULL, NULL);
    for (const auto &u : UNIFORMS)
        if (*u.prog) *u.loc = glGetUniformLocation(*u.prog, u.name);
}

// A vertex array over a buffer of 2-D points at attribute 0 (the full-screen quad, the
// sea grid); nothing stays bound.
void gl_static_xy(const float *xy, long bytes, unsigned *vao, unsigned *vbo)
{
    glGenVertexArrays(1, vao);
    glGenBuffers(1, vbo);
    glBindVertexArray(*vao);
    glBindBuffer(GL_ARRAY_BUFFER, *vbo);
    glBufferData(GL_ARRAY_BUFFER, bytes, xy, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, (void *)0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
