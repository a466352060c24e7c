// pBloom: the bloom's bright pass into the half-size target. Each texel takes the 2 x 2
// pixels of the scene copy it covers, keeps what lies above 0.70 in each channel and
// stores their mean, raised by BLOOM_GAIN so that the 8-bit target keeps its steps
// below one of the finished picture (the brightest mean, 0.30, is stored as 0.90).
#version 130
uniform sampler2D uT;
out vec4 oC;
const float BLOOM_GAIN = 3.0;
void main()
{
    ivec2 ip = ivec2(gl_FragCoord.xy) * 2;
    ivec2 mx = textureSize(uT, 0) - 1;
    vec3 s = max(texelFetch(uT, ip, 0).rgb - 0.70, 0.0)
           + max(texelFetch(uT, ivec2(min(ip.x + 1, mx.x), ip.y), 0).rgb - 0.70, 0.0)
           + max(texelFetch(uT, ivec2(ip.x, min(ip.y + 1, mx.y)), 0).rgb - 0.70, 0.0)
           + max(texelFetch(uT, min(ip + 1, mx), 0).rgb - 0.70, 0.0);
    oC = vec4(s * (0.25 * BLOOM_GAIN), 1.0);
}
