// pBloom: the horizontal half of the post pass's 5 x 5 bloom box. For every pixel the
// sum over x in -2..2 of max(T(u + (x, 0) * px * 2) - 0.70, 0), into a float target;
// pPost adds five of these rows, which is the full box sum. The taps land on texel
// centres, so they are fetched unfiltered, clamped at the edges like the texture.
#version 130
in vec2 vU;
uniform sampler2D uT;
uniform vec2 uRes;
out vec4 oC;
void main()
{
    ivec2 ip = ivec2(vU * uRes);
    int mx = int(uRes.x) - 1;
    vec3 s = vec3(0.0);
    for (int x = -2; x <= 2; x++)
        s += max(texelFetch(uT, ivec2(clamp(ip.x + 2 * x, 0, mx), ip.y), 0).rgb - 0.70, 0.0);
    oC = vec4(s, 1.0);
}
