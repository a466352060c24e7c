// pWater fragment stage: shadowed sun light and glint, Fresnel sky reflection, fog, and
// the grid's outer kilometre fading into the backdrop under it.
#version 130
in vec3 vW;
in vec4 vL;
#include "shadow_inc.glsl"
uniform vec3 uLight;
uniform vec3 uFogCol;
uniform float uFogDen;
uniform vec3 uCam;
uniform vec3 uWater;
uniform float uTime;
uniform vec2 uFade;                     // m from the camera where the grid starts and ends fading
out vec4 oC;
void main()
{
    vec3 n = vec3(0.0, 1.0, 0.0);
    vec3 V = normalize(uCam - vW);
    vec3 L = normalize(uLight);
    float sh = shadow_light(vL, 0.006, 0.3);
    float diff = max(dot(n, L), 0.0) * sh;
    float spec = pow(max(dot(n, normalize(L + V)), 0.0), 240.0) * 0.55 * sh;
    float fres = pow(1.0 - max(dot(n, V), 0.0), 3.0);
    vec3 R = reflect(-V, n);
    vec3 sky = mix(uFogCol, vec3(0.32, 0.48, 0.72), pow(clamp(R.y, 0.0, 1.0), 0.6));
    vec3 c = uWater * (0.32 + 0.68 * diff) + sky * fres * 0.95 + vec3(1.0, 0.97, 0.85) * spec;
    float d = length(uCam - vW);
    float f = clamp(1.0 - exp(-uFogDen * uFogDen * d * d), 0.0, 1.0);
    float edge = 1.0 - smoothstep(uFade.x, uFade.y, length(vW.xz - uCam.xz));
    oC = vec4(mix(c, uFogCol, f), edge);
}
