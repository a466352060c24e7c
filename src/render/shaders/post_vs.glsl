// pPost and pBloom vertex stage: the full-screen strip and its texture coordinate.
#version 130
in vec2 aP;
out vec2 vU;
void main()
{
    vU = aP * 0.5 + 0.5;
    gl_Position = vec4(aP, 0.0, 1.0);
}
