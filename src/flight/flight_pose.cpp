// flight_pose.cpp -- an aircraft's orientation basis from yaw, pitch and roll, and the
// search for an own airfield near a point. Both only read the world records.
#include "flight/flight.h"
#include <math.h>

// F, U, R = M (0,0,-1), M (0,1,0), M (1,0,0) with M = Ry(yaw) Rx(pitch) Rz(roll):
// y up, -z forward, positive yaw toward -X, positive roll lifts the right wing.
void pose_basis(float yaw, float pitch, float roll, float F[3], float U[3], float R[3])
{
    float cy = cosf(yaw), sy = sinf(yaw);
    float cp = cosf(pitch), sp = sinf(pitch);
    float cr = cosf(roll), sr = sinf(roll);
    F[0] = -sy * cp;
    F[1] = sp;
    F[2] = -cy * cp;
    if (U) {
        U[0] = sy * sp * cr - cy * sr;
        U[1] = cp * cr;
        U[2] = cy * sp * cr + sy * sr;
    }
    if (R) {
        R[0] = cy * cr + sy * sp * sr;
        R[1] = cp * sr;
        R[2] = cy * sp * sr - sy * cr;
    }
}

// Rearming, refuelling and deployment ask this: the first airfield of the player's
// side, in index order, less than 700 m away horizontally.
static int own_within(const float p[3], float r)
{
    for (int i = 0; i < naf && i < MAX_AF; i++) {
        if (afs[i].owner != SIDE_OWN) continue;
        float dx = afs[i].x - p[0], dz = afs[i].z - p[2];
        if (sqrtf(dx * dx + dz * dz) < r) return i;
    }
    return -1;
}

int af_near_own(const float p[3]) { return own_within(p, 700.0f); }

// The field with its apron: the loadout window and its stock reach the stands.
int af_own_apron(const float p[3]) { return own_within(p, APRON_REACH_M); }
