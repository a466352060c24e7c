// pPostLite: the post pass of the fluid profile, where the scene was drawn off-screen,
// often smaller than the window: one filtered read of the scene scales it up, the bloom
// (a quarter of the scene's sides, pBloomQuarter; its texels may reach past the
// scene's last pixels, uBs) is added and the grading
// (grade_inc.glsl, its cheap lift) finishes the pixel. No chromatic fringe and no
// sharpen: on the software rasteriser each read of a full-window pass costs about as
// much as a clear and swap.
#version 130
#define GRADE_CHEAP_LIFT
in vec2 vU;
uniform sampler2D uT;
uniform sampler2D uB;
uniform vec2 uBs;           // the scene's sides over the pixels the bloom's texels cover
out vec4 oC;
#include "grade_inc.glsl"
const float BLOOM_GAIN = 3.0;
void main()
{
    vec2 dv = vU - 0.5;
    vec3 c = texture(uT, vU).rgb + (1.35 / BLOOM_GAIN) * texture(uB, vU * uBs).rgb;
    oC = vec4(grade(c, dot(dv, dv)), 1.0);
}
