// pTerr fragment stage: shadow map with a 3 x 3 filter, drifting cloud shadows, sun
// light, three scales of ground detail, sky-tinted ambient, fog. Ground below the sea's
// surface is left to the opaque sea drawn over it: seen from afar, ground a little below
// or above the water lies within a depth step of it, and only its height tells which.
#version 130
in vec3 vN;
in vec3 vCol;
in vec3 vW;
in vec4 vL;
in float vD;
#include "shadow_inc.glsl"
uniform vec3 uLight;
uniform vec3 uFogCol;
uniform float uFogDen;
uniform float uTime;
uniform float uSeaCut;                  // the sea's height where the sea is drawn, far below without
out vec4 oC;
void main()
{
    if (vW.y < uSeaCut) discard;
    float sh = shadow_light(vL, 0.005, 0.35);
    vec2 q = vW.xz * 0.00045 + vec2(uTime * 0.008, uTime * 0.004);
    float v = sin(3.7 * q.x) * sin(3.1 * q.y) + 0.6 * sin(8.3 * q.x + 1.7) * sin(7.1 * q.y - 0.4);
    float cl = 1.0 - 0.45 * smoothstep(0.5, 1.3, v);
    vec3 n = normalize(vN);
    float diff = max(dot(n, normalize(uLight)), 0.0);
    float d1 = sin(0.35 * vW.x) * sin(0.31 * vW.z);
    float d2 = sin(1.7 * vW.x + 1.3) * sin(1.9 * vW.z - 0.7);
    float d3 = sin(7.3 * vW.x - 2.1) * sin(6.7 * vW.z + 0.9);
    vec3 base = vCol * (0.86 + 0.10 * d1 + 0.06 * d2 + 0.03 * d3);
    base = mix(base, base * vec3(0.82, 0.92, 0.74), smoothstep(0.2, 0.8, 0.5 + 0.5 * d2) * 0.35);
    base = mix(base, base * vec3(1.15, 1.08, 0.95), smoothstep(0.3, 0.9, 0.5 + 0.5 * d3) * 0.25);
    vec3 amb = mix(vec3(0.38, 0.34, 0.28), uFogCol * 1.1, clamp(0.5 * n.y + 0.5, 0.0, 1.0));
    vec3 c = base * (amb + 0.85 * diff * sh * cl);
    float f = clamp(1.0 - exp(-uFogDen * uFogDen * vD * vD), 0.0, 1.0);
    oC = vec4(mix(c, uFogCol, f), 1.0);
}
