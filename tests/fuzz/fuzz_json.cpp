// fuzz_json.cpp -- libFuzzer target: any bytes through the JSON reader and back out.
#include "assets/assets.h"
#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    char *text = (char *)malloc(size + 1);
    if (!text) return 0;
    memcpy(text, data, size);
    text[size] = 0;
    JsonValue *root = (JsonValue *)calloc(1, sizeof(JsonValue));
    const char *end = jval(text, root);
    if (end < text || end > text + size) abort();   // the reader stays inside the text
    // walk the tree the way the loader does
    for (JsonValue *c = root->firstChild; c; c = c->next) {
        jget(c, "nodes");
        jlen(c);
        jat(c, 3);
    }
    jfree(root);
    free(text);
    return 0;
}
