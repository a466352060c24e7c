// campaign_levels.cpp -- the campaign table, "levels.cfg" and the static campaign data.
#include "campaign/campaign.h"

void lvl_sort(void) {}
void lvl_load(void) {}
int  enemySpecForLevel(int k) { return 11; }
