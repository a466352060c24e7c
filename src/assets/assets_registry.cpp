// assets_registry.cpp -- the aircraft model sets as the rest of the game sees them:
// how many the catalogue loaded and their folder names. Empty until the catalogue
// fills it, so the fallback sets stay empty.
#include "assets/assets.h"

int         modelset_count(void) { return 0; }
const char *modelset_folder(int i) { return ""; }
ModelSet   *modelset_at(int i) { return 0; }
