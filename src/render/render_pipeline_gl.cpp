// render_pipeline_gl.cpp -- GL start-up state, shader programs, framebuffers and the
// fixed drawing order of a frame.
#include <GL/glew.h>
#include "render/render.h"
#include "app/app.h"

void init_gl(void) {}
void gl_resized(void) { glViewport(0, 0, W, H); }

void draw_frame(void)
{
    glViewport(0, 0, W, H);
    glClearColor(0.55f, 0.68f, 0.85f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void gfx_load(void) {}
void gfx_set_quality(int level) {}
void gfx_apply_frame(void) {}
