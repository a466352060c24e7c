// campaign_capture.cpp -- airfield capture, supply, victory and the save game.
#include "campaign/campaign.h"

void update_capture(float dt) {}
void check_win(void) {}
void save_game(void) {}
void load_game(void) {}
