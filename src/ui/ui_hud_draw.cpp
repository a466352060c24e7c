// ui_hud_draw.cpp -- the flat drawing every screen of the overlay shares: the
// window-pixel projection and its undoing, filled rectangles, lines, circles.
#include "ui/ui.h"
#include "campaign/campaign.h"
#include "app/app_state.h"
#include <GL/glew.h>
#include <math.h>

// Pixel projection over the window (origin bottom-left, y up), identity model-view;
// depth test, lighting, fog and texturing off. Pairs with ui_end_2d.
void ui_begin_2d(void)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, W, 0, H, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
}

// Matrices back, and the frame's base state: depth test, lighting and fog on,
// blending and texturing off, depth writes on, white, line width 1.
void ui_end_2d(void)
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_FOG);
    glDepthMask(GL_TRUE);
    glLineWidth(1);
    glColor4f(1, 1, 1, 1);
}

void ui_blend(void)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ui_rect(float x0, float y0, float x1, float y1)
{
    glBegin(GL_QUADS);
        glVertex2f(x0, y0);
        glVertex2f(x1, y0);
        glVertex2f(x1, y1);
        glVertex2f(x0, y1);
    glEnd();
}

// A w x h rectangle centred on (x, y).
void ui_rect_c(float x, float y, float w, float h)
{
    ui_rect(x - w / 2, y - h / 2, x + w / 2, y + h / 2);
}

void ui_rect_loop(float x0, float y0, float x1, float y1)
{
    glBegin(GL_LINE_LOOP);
        glVertex2f(x0, y0);
        glVertex2f(x1, y0);
        glVertex2f(x1, y1);
        glVertex2f(x0, y1);
    glEnd();
}

void ui_line(float x0, float y0, float x1, float y1)
{
    glBegin(GL_LINES);
        glVertex2f(x0, y0);
        glVertex2f(x1, y1);
    glEnd();
}

// Outline of a circle of radius r as a loop of n points.
void ui_circle(float cx, float cy, float r, int n)
{
    glBegin(GL_LINE_LOOP);
        for (int i = 0; i < n; i++) {
            float a = 6.2831853f * i / n;
            glVertex2f(cx + r * cosf(a), cy + r * sinf(a));
        }
    glEnd();
}
