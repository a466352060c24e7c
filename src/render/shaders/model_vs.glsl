// pModel vertex stage: view-space position and normal for the lighting, clip position.
#version 130
in vec3 aPos;
in vec3 aNrm;
in vec2 aUV;
uniform mat4 uMVP;
uniform mat4 uMV;
out vec3 vP;
out vec3 vN;
out vec2 vUV;
void main()
{
    vec4 p = uMV * vec4(aPos, 1.0);
    vP = p.xyz;
    vN = mat3(uMV) * aNrm;
    vUV = aUV;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
