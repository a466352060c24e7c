// pModel vertex stage: view-space position and normal for the lighting, clip position;
// the model's flat colour and light vector go on to the fragment stage unchanged.
#version 130
#include "model_place_inc.glsl"
uniform vec3 uColor;
uniform vec3 uLightV;
void main()
{
    model_place();
    vCol = uColor;
    vL = uLightV;
}
