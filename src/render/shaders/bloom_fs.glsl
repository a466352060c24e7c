// pBloom: the horizontal half of the post pass's 5 x 5 bloom box. For every pixel the
// sum over x in -2..2 of max(T(u + (x, 0) * px * 2) - 0.70, 0), into a float target;
// pPost adds five of these rows, which is the full box sum.
#version 130
in vec2 vU;
uniform sampler2D uT;
uniform vec2 uRes;
out vec4 oC;
void main()
{
    vec2 px = 1.0 / uRes;
    vec3 s = vec3(0.0);
    for (int x = -2; x <= 2; x++)
        s += max(texture(uT, vU + vec2(float(x), 0.0) * px * 2.0).rgb - 0.70, 0.0);
    oC = vec4(s, 1.0);
}
