// pWater vertex stage: the fixed 16 km grid moved under the camera, at y = 0.
#version 130
in vec2 aXZ;
uniform mat4 uMVP;
uniform mat4 uLMVP;
uniform vec2 uCenter;
out vec3 vW;
out vec4 vL;
void main()
{
    vec4 w = vec4(uCenter.x + aXZ.x, 0.0, uCenter.y + aXZ.y, 1.0);
    vW = w.xyz;
    vL = uLMVP * w;
    gl_Position = uMVP * w;
}
