// modelgen_main.cpp -- entry of the model generator: `modelgen <models dir>`
// fills the folder with the game's own aircraft, ordnance and fleet, and a
// stamp file the build uses to know the pack is complete.
#include "modelgen.h"
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

int mk_dirs(const char *path)
{
    char buf[600];
    snprintf(buf, sizeof buf, "%s", path);
    for (char *p = buf + 1; *p; p++) {
        if (*p != '/') continue;
        *p = 0;
        if (mkdir(buf, 0755) && errno != EEXIST) return -1;
        *p = '/';
    }
    if (mkdir(buf, 0755) && errno != EEXIST) { fprintf(stderr, "[modelgen] cannot make %s\n", buf); return -1; }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 2) { fprintf(stderr, "usage: modelgen <models dir>\n"); return 2; }
    const char *out = argv[1];
    if (mk_dirs(out)) return 1;
    int a = gen_aircraft(out), o = a < 0 ? -1 : gen_ordnance(out), f = o < 0 ? -1 : gen_fleet(out);
    if (a < 0 || o < 0 || f < 0) return 1;
    char stamp[600];
    snprintf(stamp, sizeof stamp, "%s/.modelgen-stamp", out);
    FILE *s = fopen(stamp, "wb");
    if (!s) return 1;
    fprintf(s, "%d\n", a + o + f);
    fclose(s);
    printf("[modelgen] %d files in %s\n", a + o + f, out);
    return 0;
}
