// pModel and pModelBatch fragment stage: diffuse, back light, specular and rim on the
// texture or the flat colour, then the exponential-squared fog.
#version 130
in vec3 vP;
in vec3 vN;
in vec2 vUV;
flat in vec3 vCol;
flat in vec3 vL;
uniform sampler2D uTex;
uniform int uHasTex;
uniform vec3 uFogCol;
uniform float uFogDen;
out vec4 oC;
void main()
{
    vec3 n = normalize(vN);
    if (!gl_FrontFacing) n = -n;
    vec3 base = uHasTex != 0 ? texture(uTex, vUV).rgb : vCol;
    vec3 L = normalize(vL);
    float nl = dot(n, L);
    float diff = max(nl, 0.0);
    float back = max(-nl, 0.0) * 0.18;
    vec3 V = normalize(-vP);
    float spec = pow(max(dot(n, normalize(L + V)), 0.0), 40.0) * 0.35;
    float rim = pow(1.0 - max(dot(n, V), 0.0), 3.0) * 0.12;
    vec3 c = base * (0.40 + 0.85 * diff) + base * vec3(0.9, 0.95, 1.0) * back + vec3(spec) + base * rim;
    float d = -vP.z;
    float f = clamp(1.0 - exp(-uFogDen * uFogDen * d * d), 0.0, 1.0);
    oC = vec4(mix(c, uFogCol, f), 1.0);
}
