// pTerr vertex stage: world position, normal and colour for the fragment stage, the
// light-space position for the shadow map and the eye distance for the fog.
#version 130
in vec3 aPos;
in vec3 aNrm;
in vec3 aCol;
uniform mat4 uMVP;
uniform mat4 uLMVP;
uniform vec3 uCamPos;
out vec3 vN;
out vec3 vCol;
out vec3 vW;
out vec4 vL;
out float vD;
void main()
{
    vN = aNrm;
    vCol = aCol;
    vW = aPos;
    vL = uLMVP * vec4(aPos, 1.0);
    vD = distance(aPos, uCamPos);
    gl_Position = uMVP * vec4(aPos, 1.0);
}
