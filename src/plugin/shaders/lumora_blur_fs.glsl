// One direction of the bloom blur: a nine-texel Gaussian read in five linearly filtered
// taps; uDir is one texel of the half-size target along the pass's direction.
#version 120
uniform sampler2D uTex;
uniform vec2 uDir;
void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec3 c = 0.227 * texture2D(uTex, uv).rgb
           + 0.3162 * (texture2D(uTex, uv + 1.3846 * uDir).rgb + texture2D(uTex, uv - 1.3846 * uDir).rgb)
           + 0.0702 * (texture2D(uTex, uv + 3.2308 * uDir).rgb + texture2D(uTex, uv - 3.2308 * uDir).rgb);
    gl_FragColor = vec4(c, 1.0);
}
