// Bright pass into the half-size target: only what is brighter than mid-grey feeds the
// bloom, fading in between luminance 0.55 and 1.15.
#version 120
uniform sampler2D uScene;
void main()
{
    vec3 c = texture2D(uScene, gl_TexCoord[0].xy).rgb;
    float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
    gl_FragColor = vec4(c * smoothstep(0.55, 1.15, l), 1.0);
}
