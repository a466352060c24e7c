// What both model vertex stages share: the vertex's view-space position and normal
// for the lighting, its texture coordinate and its clip position. Each stage adds
// the flat colour and the view-space light vector it passes on.
in vec3 aPos;
in vec3 aNrm;
in vec2 aUV;
uniform mat4 uMVP;
uniform mat4 uMV;
out vec3 vP;
out vec3 vN;
out vec2 vUV;
flat out vec3 vCol;
flat out vec3 vL;
void model_place()
{
    vec4 p = uMV * vec4(aPos, 1.0);
    vP = p.xyz;
    vN = mat3(uMV) * aNrm;
    vUV = aUV;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
