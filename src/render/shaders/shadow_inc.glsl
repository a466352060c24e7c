// What the ground and sea fragment stages share: the shadow map uShadow read with a
// 3 x 3 filter where uCast marks a caster near, as a light factor (1.0 lit).
uniform sampler2D uShadow;
uniform sampler2D uCast;
// lp is the light-space position, bias the depth offset against acne, dark the light a
// shadowed tap leaves.
float shadow_light(vec4 lp, float bias, float dark)
{
    vec3 p = lp.xyz / lp.w * 0.5 + 0.5;
    // uCast marks the parts of the map near a caster: elsewhere every tap would read
    // the cleared depth and count 1.0. The taps run as a loop over a count that is 0
    // there: the software rasteriser leaves a loop as soon as none of the pixels it
    // shades together is left in it, where it would run both sides of an if.
    bool inMap = p.x >= 0.0 && p.x <= 1.0 && p.y >= 0.0 && p.y <= 1.0 && p.z <= 1.0;
    int taps = inMap && texture(uCast, p.xy).r > 0.0 ? 9 : 0;
    float s = 0.0;
    for (int k = 0; k < taps; k++)
        s += p.z - bias > texture(uShadow, p.xy + vec2(k / 3 - 1, k - k / 3 * 3 - 1) * 0.0009).r ? dark : 1.0;
    return taps > 0 ? s / 9.0 : 1.0;
}
