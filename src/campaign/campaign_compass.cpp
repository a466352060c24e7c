// campaign_compass.cpp -- directions in the world as a player reads them: north is +z
// (the player's side starts in the north), and since the picture is drawn with the
// usual right-handed axes, east, on the right of a pilot flying north, is -x.
// Bearings are degrees clockwise from north.
#include "campaign/campaign.h"
#include <math.h>

static const float DEG = 57.29578f;

float bearing_deg(float dx, float dz)
{
    float d = atan2f(-dx, dz) * DEG;        // east is -x
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

// The nose points along (-sin yaw, -cos yaw) in (x, z).
float heading_deg(float yaw) { return bearing_deg(-sinf(yaw), -cosf(yaw)); }

// the eight points of the compass, from north clockwise
static const char *const POINT_EN[8] = { "N", "NE", "E", "SE", "S", "SW", "W", "NW" };
static const char *const POINT_CN[8] = { "北", "东北", "东", "东南", "南", "西南", "西", "西北" };

static int point_of(float deg) { return (int)floorf(fmodf(deg + 22.5f, 360.0f) / 45.0f) & 7; }

const char *compass_en(float deg) { return POINT_EN[point_of(deg)]; }
const char *compass_cn(float deg) { return POINT_CN[point_of(deg)]; }

const char *direction_cn(const float from[3], const float to[3])
{
    return compass_cn(bearing_deg(to[0] - from[0], to[2] - from[2]));
}
