// fuzz_image.cpp -- libFuzzer target: any bytes as a model texture (PNG or JPEG),
// through decoding, the size cap and the mip chain.
#include "fuzz_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    int w = 0, h = 0;
    unsigned char *px = tex_decode_mem(data, (int)size, &w, &h);
    if (px) fuzz_make(w, h, px);
    free(px);
    return 0;
}
