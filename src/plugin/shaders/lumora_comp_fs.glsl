// The finished frame: sharpening, highlight lift and bloom from level 2, filmic tone
// map and vignette from level 1, a drifting cloud layer over the upper screen and a
// horizon haze at level 3. Built once as it stands, the level read from uQ, and once
// per level with LUMORA_LEVEL defined ahead of it: a software rasteriser works through
// both sides of every branch it cannot rule out, so the variant of a level leaves out
// what the level does not draw.
#version 120
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uVig;
uniform float uTime;
uniform int uQ;
uniform vec2 uRes;
#ifdef LUMORA_LEVEL
#define LEVEL LUMORA_LEVEL
#else
#define LEVEL uQ
#endif

float hash(vec2 p)
{
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

float vnoise(vec2 p)
{
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 w = f * f * (3.0 - 2.0 * f);
    float a = hash(i), b = hash(i + vec2(1.0, 0.0));
    float c = hash(i + vec2(0.0, 1.0)), d = hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, w.x), mix(c, d, w.x), w.y);
}

float fbm(vec2 p)
{
    float s = 0.0, amp = 0.5;
    for (int k = 0; k < 4; k++) {
        s += amp * vnoise(p);
        amp *= 0.5;
        p *= 2.03;
    }
    return s;
}

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec3 c = texture2D(uScene, uv).rgb;
    if (LEVEL >= 2) {
        vec2 px = 1.0 / uRes;
        vec3 n = (texture2D(uScene, uv + vec2(px.x, 0.0)).rgb + texture2D(uScene, uv - vec2(px.x, 0.0)).rgb +
                  texture2D(uScene, uv + vec2(0.0, px.y)).rgb + texture2D(uScene, uv - vec2(0.0, px.y)).rgb) * 0.25;
        c = c + (c - n) * 0.35;
        float l0 = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c += pow(clamp(l0, 0.0, 1.0), 4.0) * 0.10 * vec3(1.0, 0.98, 0.94);
        c += 0.18 * texture2D(uBloom, uv).rgb;
    }
    if (LEVEL >= 1) {
        vec3 a = 1.02 * c;
        a = a * (2.51 * a + 0.03) / (a * (2.43 * a + 0.59) + 0.14);
        c = mix(c, a, 0.65);
        vec2 q = uv - 0.5;
        c *= 1.0 - uVig * dot(q, q);
    }
    if (LEVEL >= 3) {
        float sky = smoothstep(0.45, 0.85, uv.y);
        float t = 0.008 * uTime;
        float f = fbm(uv * vec2(5.0, 10.0) + vec2(t, 0.3 * t));
        float cl = smoothstep(0.60, 0.80, f) * sky * 0.35;
        c = mix(c, vec3(0.95, 0.97, 1.0) * max(c * vec3(0.3), vec3(0.75)), cl);
        float haze = 0.10 * exp(-5.0 * uv.y);
        c = mix(c, vec3(0.72, 0.76, 0.84), haze);
    }
    gl_FragColor = vec4(c, 1.0);
}
