// assets_budget.cpp -- the memory budget of the whole model pack: vertex data and the
// texels of kept textures. A catalogue load (one aircraft set, one warship, one
// ordnance model) runs between pack_begin and pack_end; the loaders ask pack_fits
// before they build, and a load that would pass the budget is refused as a whole, so
// a hostile pack costs at most the budget and a few seconds, never the machine.
#include "assets/assets.h"
#include "app/app_state.h"
#include "platform/platform.h"
#include <limits.h>
#include <stdio.h>

long packUsed;
long packBudget = PACK_BUDGET_BYTES;
int  packOver;

static long packRoom = LONG_MAX;            // what the current load may take; no limit outside one
static long packLoad;                       // bytes the current load holds so far

int pack_begin(void)
{
    packOver = 0;
    packLoad = 0;
    packRoom = packBudget - packUsed;
    if (packRoom > 0) return 1;
    packOver = 1;
    return 0;
}

int pack_fits(long bytes)
{
    if (bytes >= 0 && bytes <= packRoom - packLoad) return 1;
    packOver = 1;
    return 0;
}

void pack_charge(long bytes)
{
    packLoad += bytes;
}

// What a load holds only while it loads (the file read whole, the JSON tree, the OBJ
// arrays) counts against the budget as long as it is held, so a file whose working
// memory would pass the budget is refused as one whose model would.
int pack_hold(long bytes)
{
    if (!pack_fits(bytes)) return 0;
    packLoad += bytes;
    return 1;
}

void pack_release(long bytes)
{
    packLoad -= bytes;
}

long pack_room(void)
{
    return packRoom - packLoad;
}

long pack_end(const char *what)
{
    long kept = packOver ? -1 : packLoad;
    if (packOver) printf("[scan] %s: past the model memory budget (%ld MB), built-in shapes\n", what, packBudget >> 20);
    else packUsed += packLoad;
    packRoom = LONG_MAX;
    packLoad = 0;
    packOver = 0;
    return kept;
}

long tex_kept_bytes(int w, int h)
{
    while (w > TEX_CAP || h > TEX_CAP) {
        w = w / 2 > 1 ? w / 2 : 1;
        h = h / 2 > 1 ? h / 2 : 1;
    }
    return (long)w * h * 4 * 4 / 3;         // the level and its mip chain
}

// Long loads look here between their steps (every few thousand lines of a file, every
// primitive, every group of the levels of detail: polled at most every 50 ms) and
// between models (always polled): a close request ends the start-up's loading within
// a fraction of a second whatever is being loaded. Once seen it stays seen, so the
// rest of the loading is skipped too.
static int    loadStop;
static double loadPolled = -1.0;

int load_stopping(int always)
{
    if (loadStop || !g_app.close_requested) return loadStop;
    double now = sys_seconds();
    if (!always && loadPolled >= 0.0 && now - loadPolled < 0.05) return 0;
    loadPolled = now;
    loadStop = g_app.close_requested() != 0;
    return loadStop;
}

void load_stop_clear(void)
{
    loadStop = 0;
    loadPolled = -1.0;
}
