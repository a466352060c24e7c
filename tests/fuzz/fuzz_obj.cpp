// fuzz_obj.cpp -- libFuzzer target: any bytes as an OBJ model and its MTL library.
// The input splits at the first "\n#MTL\n": before it the .obj, after it lib.mtl,
// both written into a folder of this process.
#include "fuzz_hooks.h"
#include "platform/platform.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <sys/stat.h>

static Model body, part;
static char folder[256], objPath[300], mtlPath[300];

static void put(const char *path, const unsigned char *p, size_t n)
{
    FILE *f = fopen(path, "wb");
    if (!f) return;
    if (n) fwrite(p, 1, n, f);
    fclose(f);
}

// the run's folder goes when the run ends
static void remove_folder(void)
{
    unlink(objPath);
    unlink(mtlPath);
    rmdir(folder);
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    if (!folder[0]) {
        snprintf(folder, sizeof folder, "/tmp/korva_fuzz_obj_%d/", (int)getpid());
        mkdir(folder, 0700);
        atexit(remove_folder);
        snprintf(objPath, sizeof objPath, "%smodel.obj", folder);
        snprintf(mtlPath, sizeof mtlPath, "%slib.mtl", folder);
    }
    fuzz_hooks();
    const unsigned char *cut = (const unsigned char *)memmem(data, size, "\n#MTL\n", 6);
    size_t objN = cut ? (size_t)(cut - data) : size;
    put(objPath, data, objN);
    if (cut) put(mtlPath, cut + 6, size - objN - 6);
    else unlink(mtlPath);
    // one load of the pack budget, as the game loads a type folder's body and parts
    packUsed = 0;
    pack_begin();
    body.sizeFactor = 1.0f;
    obj_load(&body, objPath, folder, 0);
    part.sizeFactor = 1.0f;
    obj_load(&part, objPath, folder, &body);
    pack_end("fuzz");
    return 0;
}
