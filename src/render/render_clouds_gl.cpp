// render_clouds_gl.cpp -- clouds and effects drawing, and the camera-facing billboard
// every drawer uses for flags, bars, particles and markers.
#include <GL/glew.h>
#include "render/render_gl.h"

void clouds_texture_init(void) {}
void clouds_init(void) {}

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
