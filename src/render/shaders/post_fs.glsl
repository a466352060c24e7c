// pPost: chromatic fringe, bloom, sharpen, filmic tone map, grading and vignette over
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

    vec3 x = 1.06 * c;
    c = clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
    c = pow(c, vec3(0.95));
    c *= vec3(1.03, 1.0, 0.97);
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(l), c, 1.12);
    c *= 1.0 - 0.50 * r2;
    oC = vec4(c, 1.0);
}
