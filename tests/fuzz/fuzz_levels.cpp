// fuzz_levels.cpp -- libFuzzer target: any bytes as "levels.cfg". Every field ends
// inside its range and the campaign list stays an order of the ten campaigns.
#include "campaign/campaign.h"
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    int took = lvl_read(data, size);
    if (took != (size >= LEVELS_FILE_BYTES)) abort();
    int seen = 0;
    for (int k = 0; k < NUM_CAMPAIGNS; k++) {
        const Level &l = lvls[k];
        if (l.weight < 5 || l.weight > 15 || l.difficulty < 1 || l.difficulty > 3) abort();
        if (l.spare < 2 || l.spare > 4 || l.enemyNation < 0 || l.enemyNation > 3) abort();
        int o = lvl_order[k];
        if (o < 0 || o >= NUM_CAMPAIGNS || (seen >> o & 1)) abort();
        seen |= 1 << o;
        if (k > 0 && lvl_key(lvl_order[k - 1]) > lvl_key(o)) abort();
        enemySpecForLevel(k);
    }
    return 0;
}
