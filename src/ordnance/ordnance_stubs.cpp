// ordnance_stubs.cpp -- frame calls of the ordnance pools that have not landed yet;
// each moves to its own file when its pool arrives.
#include "ordnance/ordnance.h"
#include "flight/flight.h"
#include <string.h>

void ordnance_clear(void)
{
    memset(bombs, 0, sizeof bombs);
    memset(rkts, 0, sizeof rkts);
    memset(aabs, 0, sizeof aabs);
    memset(fires, 0, sizeof fires);
    memset(bullets, 0, sizeof bullets);
    effects_clear();
}
