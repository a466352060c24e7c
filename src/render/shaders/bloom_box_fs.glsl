// pBox: one direction of the bloom's box of five half-size texels (ten pixels of the
// picture), in three filtered reads: each outer read lands between two texels and
// takes both at once. uDir is one texel along the pass; the edges clamp.
#version 130
in vec2 vU;
uniform sampler2D uT;
uniform vec2 uDir;
out vec4 oC;
void main()
{
    vec3 s = 2.0 * (texture(uT, vU - 1.5 * uDir).rgb + texture(uT, vU + 1.5 * uDir).rgb) + texture(uT, vU).rgb;
    oC = vec4(s * 0.2, 1.0);
}
