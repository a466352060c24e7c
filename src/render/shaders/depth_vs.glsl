// pDepth vertex stage: shadow casters in light clip space.
#version 130
in vec3 aPos;
uniform mat4 uMVP;
void main() { gl_Position = uMVP * vec4(aPos, 1.0); }
