// pModelBatch vertex stage: models already placed in the world on the CPU, many in one
// stream. Each vertex brings its group's flat colour and its model's light vector in
// world space (the light turns with the model, as the model program has it); uMV is
// the view alone, so the fragment stage sees what the model program would give it.
#version 130
#include "model_place_inc.glsl"
in vec3 aCol;
in vec3 aLight;
void main()
{
    model_place();
    vCol = aCol;
    vL = mat3(uMV) * aLight;
}
