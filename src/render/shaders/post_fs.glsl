// pPost: chromatic fringe, bloom, sharpen, then the grading (grade_inc.glsl) over
// the scene copy uT. The bloom comes ready at half size in uB (pBloom, then pBox across
// and down), raised by BLOOM_GAIN, and is read once, filtered, where the pixel's centre
// falls on it (uHalf: its size). Reads that land on texel centres (the green channel,
// the sharpen neighbours) are unfiltered fetches clamped at the edges, the same values
// as filtered reads there; only the fringe's red and blue fall between texels.
#version 130
in vec2 vU;
uniform sampler2D uT;
uniform sampler2D uB;
uniform vec2 uRes;
uniform vec2 uHalf;
out vec4 oC;
#include "grade_inc.glsl"
const float BLOOM_GAIN = 3.0;
void main()
{
    vec2 u = vU;
    ivec2 ip = ivec2(u * uRes);
    ivec2 mx = ivec2(uRes) - 1;
    vec2 dv = u - 0.5;
    float r2 = dot(dv, dv);
    vec3 c = vec3(texture(uT, u + dv * r2 * 0.006).r, texelFetch(uT, ip, 0).g,
                  texture(uT, u - dv * r2 * 0.006).b);

    c += (1.35 / BLOOM_GAIN) * texture(uB, gl_FragCoord.xy * 0.5 / uHalf).rgb;

    vec3 nb = (texelFetch(uT, ivec2(min(ip.x + 1, mx.x), ip.y), 0).rgb +
               texelFetch(uT, ivec2(max(ip.x - 1, 0), ip.y), 0).rgb +
               texelFetch(uT, ivec2(ip.x, min(ip.y + 1, mx.y)), 0).rgb +
               texelFetch(uT, ivec2(ip.x, max(ip.y - 1, 0)), 0).rgb) * 0.25;
    c = c + (c - nb) * 0.55;

    oC = vec4(grade(c, r2), 1.0);
}
