// fuzz_platform.cpp -- the hook table the model loaders make textures through, for the
// fuzz targets (the frame loop that owns it would bring the rest of the game along).
#include "campaign/campaign.h"
#include "app/app_state.h"

AppHooks g_app;                             // fuzz_hooks fills the texture entries
