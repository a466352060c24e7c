// crash_probe.cpp -- a fault on purpose through the game's crash hooks: installs them,
// sets a step, then writes through a null pointer (or aborts with "abort"). The crash
// log it leaves is checked from outside (scripts/windows_test.sh).
#include "platform/platform.h"
#include <stdlib.h>
#include <string.h>

// kept out of line, so the trace shows a frame of the probe's own below the handler
__attribute__((noinline)) static void fault_here(volatile int *p) { *p = 1; }

int main(int argc, char **argv)
{
    sys_install_crash_handlers();
    setstep("crash_probe");
    if (argc > 1 && !strcmp(argv[1], "abort")) abort();
    fault_here((volatile int *)(argc > 100 ? argv : NULL));
    return 0;
}
