// render_sky_gl.cpp -- the sky dome around the camera, closed by its cap in the clear colour
// when the frame skips the colour clear, and the sun's three discs.
#include <GL/glew.h>
#include "render/render_gl.h"
#include "render/render_height.h"
#include <math.h>

// a point of the dome at latitude lat and longitude lon, in degrees
static void sky_vertex(float lat, float lon)
{
    float phi = lat * (float)M_PI / 180.0f, lam = lon * (float)M_PI / 180.0f;
    glVertex3f(camPos[0] + 9000.0f * cosf(phi) * sinf(lam), camPos[1] + 9000.0f * sinf(phi),
               camPos[2] + 9000.0f * cosf(phi) * cosf(lam));
}

// Five latitude bands from -20 to 80 degrees, 30 degree longitude steps, horizon colour
// blending into the zenith colour with the square root of the sine of the latitude.
static void sky_corner(const Biome *bm, float lat, float lon)
{
    float t = sqrtf(fmaxf(sinf(lat * (float)M_PI / 180.0f), 0.0f));
    glColor3f(bm->skyHorizonColor[0] + (bm->skyTopColor[0] - bm->skyHorizonColor[0]) * t,
              bm->skyHorizonColor[1] + (bm->skyTopColor[1] - bm->skyHorizonColor[1]) * t,
              bm->skyHorizonColor[2] + (bm->skyTopColor[2] - bm->skyHorizonColor[2]) * t);
    sky_vertex(lat, lon);
}

// Over a sea, with the camera above the water, the dome, its cap, the backdrop 2 m
// down (30 km out in every direction) and the sea grid inside it leave no pixel
// uncovered: the frame then clears depth alone, and the dome closes its cap in the
// clear colour, which the cleared picture would show there.
int sky_fills_frame(void)
{
    return !renderPlain && biome_sea_drawn(biome) && camPos[1] > 0.0f;
}

// The lowest latitude the dome needs. Over a sea the backdrop covers all that lies
// lower than where it starts to fade as seen from the camera (and from high up that is
// lower than the dome's usual -20 degrees); the dome's lowest band is the
// horizon colour all over, so from a little under that edge to the horizon it looks
// the same as from -20 degrees and leaves the rasteriser much less to fill.
static float sky_lowest_lat(void)
{
    if (!sky_fills_frame()) return -20.0f;
    float edge = atan2f(camPos[1] + 2.0f, BACKDROP_SOLID) * 180.0f / (float)M_PI;
    // high up, below -20 degrees too: the backdrop's fading ring needs the dome under it
    return fmaxf(-89.0f, -(edge * 1.1f + 0.25f));
}

// The dome is the first thing after the clear and writes no depth: a depth test could
// only pass, so it is left off (the sun's discs likewise).
void draw_sky(void)
{
    const Biome *bm = cur_biome();
    float low = sky_lowest_lat();
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBegin(GL_QUADS);
        for (int lat = -20; lat < 80; lat += 20)
            for (int lon = 0; lon < 360; lon += 30) {
                float lo = lat == -20 ? low : (float)lat;
                sky_corner(bm, lo, (float)lon);
                sky_corner(bm, lo, (float)(lon + 30));
                sky_corner(bm, (float)(lat + 20), (float)(lon + 30));
                sky_corner(bm, (float)(lat + 20), (float)lon);
            }
    glEnd();
    if (sky_fills_frame()) {
        const float zen[3] = { camPos[0], camPos[1] + 9000.0f, camPos[2] };
        glColor3fv(g_fogColor);
        glBegin(GL_TRIANGLES);
            for (int lon = 0; lon < 360; lon += 30) {
                sky_vertex(80.0f, (float)lon);
                sky_vertex(80.0f, (float)(lon + 30));
                glVertex3fv(zen);
            }
        glEnd();
    }
    glColor3f(1, 1, 1);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_FOG);
    glEnable(GL_LIGHTING);
}

// 16 km towards (0.75, 1, 0.5) from the camera: two additive glows and the disc, in
// the plane of the camera's right and up vectors.
void draw_sun(void)
{
    float c[3] = { camPos[0] + 8913.376f, camPos[1] + 11884.502f, camPos[2] + 5942.251f };
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(1.0f, 0.55f, 0.25f, 0.1f);
    disc32(c, camRt, camUp, 2600.0f);
    glColor4f(1.0f, 0.75f, 0.35f, 0.22f);
    disc32(c, camRt, camUp, 900.0f);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 0.98f, 0.88f, 1.0f);
    disc32(c, camRt, camUp, 300.0f);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_FOG);
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}
