// pWater fragment stage: shadowed sun light and glint, Fresnel sky reflection, fog.
#version 130
in vec3 vW;
in vec4 vL;
uniform sampler2D uShadow;
uniform sampler2D uCast;
uniform vec3 uLight;
uniform vec3 uFogCol;
uniform float uFogDen;
uniform vec3 uCam;
uniform vec3 uWater;
uniform float uTime;
out vec4 oC;
void main()
{
    vec3 n = vec3(0.0, 1.0, 0.0);
    vec3 V = normalize(uCam - vW);
    vec3 L = normalize(uLight);
    vec3 p = vL.xyz / vL.w * 0.5 + 0.5;
    // uCast marks the parts of the map near a caster: elsewhere every tap would read
    // the cleared depth and count 1.0. The taps run as a loop over a count that is 0
    // there: the software rasteriser leaves a loop as soon as none of the pixels it
    // shades together is left in it, where it would run both sides of an if.
    bool inMap = p.x >= 0.0 && p.x <= 1.0 && p.y >= 0.0 && p.y <= 1.0 && p.z <= 1.0;
    int taps = inMap && texture(uCast, p.xy).r > 0.0 ? 9 : 0;
    float s = 0.0;
    for (int k = 0; k < taps; k++)
        s += p.z - 0.006 > texture(uShadow, p.xy + vec2(k / 3 - 1, k - k / 3 * 3 - 1) * 0.0009).r ? 0.3 : 1.0;
    float sh = taps > 0 ? s / 9.0 : 1.0;
    float diff = max(dot(n, L), 0.0) * sh;
    float spec = pow(max(dot(n, normalize(L + V)), 0.0), 240.0) * 0.55 * sh;
    float fres = pow(1.0 - max(dot(n, V), 0.0), 3.0);
    vec3 R = reflect(-V, n);
    vec3 sky = mix(uFogCol, vec3(0.32, 0.48, 0.72), pow(clamp(R.y, 0.0, 1.0), 0.6));
    vec3 c = uWater * (0.32 + 0.68 * diff) + sky * fres * 0.95 + vec3(1.0, 0.97, 0.85) * spec;
    float d = length(uCam - vW);
    float f = clamp(1.0 - exp(-uFogDen * uFogDen * d * d), 0.0, 1.0);
    oC = vec4(mix(c, uFogCol, f), 1.0);
}
