// app_idle_gl.cpp -- the still screens' picture: paused, on the shot-down and the
// campaign-result screens nothing in the world moves, so the scene of the first such
// frame is kept in a texture and later frames draw it with only the overlay over it;
// and the pace of the slow screens: the still ones and the main menu.
#include <GL/glew.h>
#include "app/app_gl.h"
#include "app/app_state.h"
#include "app/app.h"
#include "platform/platform.h"

static GLuint stillTex;
static int    stillW, stillH;               // size of the kept picture, 0 when none

// 1 on a screen over a world that does not move.
int screen_is_still(void)
{
    return gameState == GS_PAUSED || gameState == GS_SHOT_DOWN || gameState == GS_OVER;
}

// A frame's least length on a still screen or with the window iconified, s.
static const double STILL_FRAME_S = 0.05;
// The smoothing of a menu frame's measured cost: the weight of the newest frame.
static const double PACE_NEW = 0.1;

static double paceCpu = -1;                 // the process's processor time at the last drawn frame, s
static double paceCost;                     // a menu frame's processor time, smoothed, s

// The least length of the next frame, s: 0 where the battle's own cap holds.
double frame_least_s(int iconified)
{
    if (iconified || screen_is_still()) return STILL_FRAME_S;
    if (gameState == GS_MENU) return menu_frame_least(paceCost);
    return 0;
}

// After each drawn frame: what a menu frame costs the whole process (the rasteriser's
// threads included), from one menu frame to the next.
void pace_frame_drawn(void)
{
    double now = sys_cpu_seconds(), cost = now - paceCpu;
    if (gameState == GS_MENU && paceCpu >= 0)
        paceCost = paceCost > 0 ? paceCost + (cost - paceCost) * PACE_NEW : cost;
    paceCpu = now;
}

// 1 when a kept picture of the present framebuffer size is there to draw.
int still_ready(void)
{
    return stillTex && stillW == W && stillH == H;
}

// The finished scene (post-processing done, overlay not yet drawn) into the texture.
void still_keep(void)
{
    if (!stillTex) glGenTextures(1, &stillTex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, stillTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 0, 0, W, H, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    stillW = W;
    stillH = H;
}

// The kept picture is stale (the world moves again, or the window changed size).
void still_drop(void)
{
    stillW = stillH = 0;
}

// The kept picture over the whole framebuffer, in place of the scene.
void still_draw(void)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);
    glViewport(0, 0, W, H);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, stillTex);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2f(-1, -1);
    glTexCoord2f(1, 0); glVertex2f(1, -1);
    glTexCoord2f(1, 1); glVertex2f(1, 1);
    glTexCoord2f(0, 1); glVertex2f(-1, 1);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
}
