// campaign_setup.cpp -- battle set-up: airfields, headquarters, squadrons, reserves,
// bomber streams and the placement of aircraft on aprons, decks and water.
#include "campaign/campaign.h"

void setup_campaign(int level) {}
void gen_ai(Plane *p, int side, int squad, int slot, int homeAf, int spot) {}
void park_spot(int af, int spot, float out[3]) { out[0] = out[1] = out[2] = 0; }
void find_water_spot(float out[3]) { out[0] = out[1] = out[2] = 0; }
int  af_index_owned(int n) { return 0; }
void start_campaign(int k) {}
