// fuzz_glb.cpp -- libFuzzer target: any bytes as a .glb model, standing alone and
// as a sub-part of the model the first load built.
#include "fuzz_hooks.h"
#include <string.h>

static Model body, part;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    fuzz_hooks();
    glbSummaryMsgs = 4;                             // keep the run quiet
    for (int i = 0; i < 4; i++) glbSkipMsgs[i] = 4;
    // one load of the pack budget, as the game loads a type folder's body and parts
    packUsed = 0;
    pack_begin();
    body.sizeFactor = 1.0f;
    glb_load_mem(&body, data, (int)size, "fuzz.glb", 0);
    part.sizeFactor = 1.0f;
    glb_load_mem(&part, data, (int)size, "fuzz.glb", &body);
    pack_end("fuzz");
    return 0;
}
