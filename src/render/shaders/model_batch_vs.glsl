// pModelBatch vertex stage: models already placed in the world on the CPU, many in one
// stream. Each vertex brings its group's flat colour and its model's light vector in
// world space (the light turns with the model, as the model program has it); uMV is
// the view alone, so the fragment stage sees what the model program would give it.
#version 130
in vec3 aPos;
in vec3 aNrm;
in vec2 aUV;
in vec3 aCol;
in vec3 aLight;
uniform mat4 uMVP;
uniform mat4 uMV;
out vec3 vP;
out vec3 vN;
out vec2 vUV;
flat out vec3 vCol;
flat out vec3 vL;
void main()
{
    vec4 p = uMV * vec4(aPos, 1.0);
    vP = p.xyz;
    vN = mat3(uMV) * aNrm;
    vUV = aUV;
    vCol = aCol;
    vL = mat3(uMV) * aLight;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
