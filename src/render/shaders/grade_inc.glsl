// The post pass's colour work on a pixel: filmic tone map, the gamma lift, the warm
// tint, the saturation and the vignette (r2: the squared distance from the picture's
// centre, in texture units). With GRADE_CHEAP_LIFT the gamma lift is the curve
// c + 0.09 c (1 - c) in place of pow(c, 0.95) (within 1.3 of 255 on 0..1), for the
// software rasteriser, where pow is about a fifth of the whole pass.
vec3 grade(vec3 c, float r2)
{
    vec3 x = 1.06 * c;
    c = clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
#ifdef GRADE_CHEAP_LIFT
    c += 0.09 * c * (1.0 - c);
#else
    c = pow(c, vec3(0.95));
#endif
    c *= vec3(1.03, 1.0, 0.97);
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(l), c, 1.12);
    return c * (1.0 - 0.50 * r2);
}
