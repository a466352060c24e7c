// fuzz_platform.cpp -- the one platform call the loaders make and the hook table they
// make textures through, for the fuzz targets (the real platform layer and the frame
// loop bring the crash handlers and the rest of the game along).
#include "platform/platform.h"
#include "campaign/campaign.h"
#include <dirent.h>
#include <string.h>

// the folder search of the texture fallback, without the rest of the platform layer
int sys_list_dir(const char *dir, sys_dir_fn fn, void *user)
{
    DIR *d = opendir(dir);
    if (!d) return -1;
    int n = 0;
    while (struct dirent *e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        fn(e->d_name, e->d_type == DT_DIR, user);
        n++;
    }
    closedir(d);
    return n;
}

AppHooks g_app;                             // fuzz_hooks fills the texture entries
