// render_aircraft.cpp -- which model set an aircraft is drawn with, whether it is
// near enough to draw, and its model matrix. Headless: the aircraft drawer and the
// shadow pass share these rules.
#include <math.h>
#include "render/render.h"
#include "assets/assets.h"
#include "flight/flight.h"

// The set of the type's own folder; else the side's fallback set, else the first
// registered set; null with nothing to draw.
ModelSet *aircraft_set(int type, int enemy)
{
    const char *folder = (type >= 0 && type < NUM_SPECS) ? SPEC_FOLDER[type] : "Spitfire-MkI";
    if (regN > 0) {
        ModelSet *s = model_set_find(folder);
        if (s) return s;
    }
    ModelSet *def = enemy ? setEnemy : setPlayer;
    if (def) return def;
    return regN > 0 ? &reg[0] : NULL;
}

int aircraft_in_range(const Plane *p)
{
    float dx = p->pos[0] - camPos[0], dy = p->pos[1] - camPos[1], dz = p->pos[2] - camPos[2];
    return dx * dx + dy * dy + dz * dz <= AIRCRAFT_DRAW_RANGE * AIRCRAFT_DRAW_RANGE;
}

// columns right, up, back (model space looks along -z) and the position
void aircraft_matrix(const Plane *p, float out[16])
{
    float F[3], U[3], R[3];
    pose_basis(p->yaw, p->pitch, p->roll, F, U, R);
    for (int i = 0; i < 3; i++) {
        out[i] = R[i];
        out[4 + i] = U[i];
        out[8 + i] = -F[i];
        out[12 + i] = p->pos[i];
    }
    out[3] = out[7] = out[11] = 0;
    out[15] = 1;
}
