// pModel vertex stage: view-space position and normal for the lighting, clip position;
// the model's flat colour and light vector go on to the fragment stage unchanged.
#version 130
in vec3 aPos;
in vec3 aNrm;
in vec2 aUV;
uniform mat4 uMVP;
uniform mat4 uMV;
uniform vec3 uColor;
uniform vec3 uLightV;
out vec3 vP;
out vec3 vN;
out vec2 vUV;
flat out vec3 vCol;
flat out vec3 vL;
void main()
{
    vec4 p = uMV * vec4(aPos, 1.0);
    vP = p.xyz;
    vN = mat3(uMV) * aNrm;
    vUV = aUV;
    vCol = uColor;
    vL = uLightV;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
