// pBloomQuarter: the bright pass of the light post pass, into a target of a quarter of
// the scene's sides. Each texel covers 4 x 4 pixels of the scene and reads them in four
// filtered reads, each landing where four pixels meet and so taking their mean; it
// keeps what lies above 0.70 in each of the four means and stores their mean, raised
// by BLOOM_GAIN as pBloom's is.
#version 130
uniform sampler2D uT;
out vec4 oC;
const float BLOOM_GAIN = 3.0;
void main()
{
    vec2 texel = 1.0 / vec2(textureSize(uT, 0));
    vec2 c = (floor(gl_FragCoord.xy) * 4.0 + 2.0) * texel;     // the middle of the 4 x 4 pixels
    vec3 s = max(texture(uT, c + vec2(-1.0, -1.0) * texel).rgb - 0.70, 0.0)
           + max(texture(uT, c + vec2( 1.0, -1.0) * texel).rgb - 0.70, 0.0)
           + max(texture(uT, c + vec2(-1.0,  1.0) * texel).rgb - 0.70, 0.0)
           + max(texture(uT, c + vec2( 1.0,  1.0) * texel).rgb - 0.70, 0.0);
    oC = vec4(s * (0.25 * BLOOM_GAIN), 1.0);
}
