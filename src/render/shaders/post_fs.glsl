// pPost: chromatic fringe, bloom, sharpen, filmic tone map, grading and vignette over
// the scene copy uT. The bloom's horizontal sums come ready in uB (pBloom).
#version 130
in vec2 vU;
uniform sampler2D uT;
uniform sampler2D uB;
uniform vec2 uRes;
out vec4 oC;
void main()
{
    vec2 px = 1.0 / uRes;
    vec2 u = vU;
    vec2 dv = u - 0.5;
    float r2 = dot(dv, dv);
    vec3 c = vec3(texture(uT, u + dv * r2 * 0.006).r, texture(uT, u).g, texture(uT, u - dv * r2 * 0.006).b);

    vec3 b = vec3(0.0);
    for (int y = -2; y <= 2; y++)
        b += texture(uB, u + vec2(0.0, float(y)) * px * 2.0).rgb;
    c += 1.35 * (b / 25.0);

    vec3 nb = (texture(uT, u + vec2(px.x, 0.0)).rgb + texture(uT, u - vec2(px.x, 0.0)).rgb +
               texture(uT, u + vec2(0.0, px.y)).rgb + texture(uT, u - vec2(0.0, px.y)).rgb) * 0.25;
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
