// game_reset returns every global of the game to its program start: the test reads the
// data symbols of the game's objects from the linked libraries (nm), finds each one in
// this program, keeps its bytes as the program starts, plays two battles through the
// frame loop (the harbour raid among them, with the menu, the pause screen and the
// settings on the way), calls game_reset and compares every byte again. The symbols
// game_reset leaves on purpose are the table below; everything else must be back.
#include <gtest/gtest.h>
#include "app/app.h"
#include "app/app_state.h"
#include "campaign/campaign.h"
#include "flight/flight.h"
#include "ordnance/ordnance.h"
#include "render/render.h"
#include "ui/ui_menu.h"
#include "flight/flight_specs.h"
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <map>
#include <set>
#include <string>
#include <vector>

// kept by game_reset: the wiring, what is loaded, and the counters that only grow
static const char *const KEPT[] = {
    "g_app",                // the hook table the window side fills in once
    "W", "H",               // the window's framebuffer
    "g_exeDir",             // where the models are
    "terrRebuilds",         // the GL side re-uploads the grid when this changes
    "shipRegN", "gDone",    // the warship models' measurements, with the models
    "gHL", "gHB", "gTop", "gKeel", "gScale", "gYoff", "gYaw", "gRot", "g5M",
    "carHL", "carHB", "carDeck", "carKeel",
};

struct Global {
    std::string name;
    uintptr_t   addr;       // link-time address in this program
    size_t      size;
    std::vector<uint8_t> start;
};

// "name size" of the data symbols nm lists for the game's library, by object; the
// system layer's and the models' objects (platform_, assets_) are left out, and so are
// function-local statics (per-call caches, _ZZ)
static std::set<std::string> game_names(void)
{
    std::set<std::string> names;
    std::string cmd = "nm --defined-only " KORVA_BIN_DIR "/libkorva_sim.a";
    FILE *f = popen(cmd.c_str(), "r");
    if (!f) return names;
    char line[1024];
    std::string member;
    while (fgets(line, sizeof line, f)) {
        char a[512], t[8], n[512];
        size_t len = strlen(line);
        if (len > 2 && line[len - 2] == ':') { member.assign(line, len - 2); continue; }
        if (sscanf(line, "%511s %7s %511s", a, t, n) != 3) continue;
        if (!strchr("bBdD", t[0])) continue;
        if (member.rfind("platform_", 0) == 0 || member.rfind("assets_", 0) == 0) continue;
        if (!strncmp(n, "_ZZ", 3) || n[0] == '.') continue;
        names.insert(n);
    }
    pclose(f);
    return names;
}

// every one of names this program holds exactly once, with its link address and size
static std::vector<Global> find_globals(const std::set<std::string> &names)
{
    std::map<std::string, int> count;
    std::vector<Global> out;
    char self[4096];
    ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) return out;
    self[len] = 0;
    std::string cmd = std::string("nm -S --defined-only '") + self + "'";
    FILE *f = popen(cmd.c_str(), "r");
    if (!f) return out;
    char line[1024];
    while (fgets(line, sizeof line, f)) {
        char a[64], s[64], t[8], n[512];
        if (sscanf(line, "%63s %63s %7s %511s", a, s, t, n) != 4) continue;
        if (!strchr("bBdD", t[0]) || !names.count(n)) continue;
        if (count[n]++) continue;
        out.push_back({ n, (uintptr_t)strtoull(a, NULL, 16), (size_t)strtoull(s, NULL, 16), {} });
    }
    pclose(f);
    std::vector<Global> once;
    for (auto &g : out)
        if (count[g.name] == 1) once.push_back(g);
    return once;
}

static void play(int k, int frames)
{
    ASSERT_EQ(start_campaign(k), 1);
    for (int i = 0; i < frames; i++) {
        keys[K_W] = i < 300;
        mouseY = (i > 400 && i < 460) ? -40 : 0;
        mouseX = (i > 500 && i < 530) ? 20 : 0;
        mouseFire = (i > 450 && i < 800) ? 1.0f : 0.0f;
        keys[K_M] = i == 200;
        keys[K_V] = i == 210;
        keys[K_P] = i == 600;
        gtime += 1.0f / 60.0f;
        frame_update(1.0f / 60.0f);
    }
}

TEST(Reset, GameResetPutsEveryGlobalOfTheGameBackToItsProgramStart)
{
    std::set<std::string> names = game_names();
    std::vector<Global> globals = find_globals(names);
    // this program's load offset, from one global of each kind
    const Global *gs = NULL;
    for (auto &g : globals)
        if (g.name == "gameState") gs = &g;
    ASSERT_TRUE(gs != NULL) << "gameState not found: nm missing?";
    uintptr_t bias = (uintptr_t)&gameState - gs->addr;
    for (auto &g : globals) {
        const uint8_t *p = (const uint8_t *)(g.addr + bias);
        g.start.assign(p, p + g.size);
    }
    ASSERT_GT(globals.size(), 150u) << "too few of the game's globals found";

    lvl_load();
    lvl_sort();
    setClouds = 0; sensIdx = 4; fovBase = 80;
    gameState = GS_MENU;
    menuPage = MENU_SETTINGS;
    frame_update(1.0f / 60);
    play(0, 900);
    keys[K_ESCAPE] = 1;
    frame_update(1.0f / 60);                // the pause screen
    keys[K_ESCAPE] = 0;
    exit_to_menu();
    playerSpec = AC_ZERO;
    play(PEARL_CAMPAIGN, 900);

    int changed = 0;
    for (auto &g : globals)
        changed += memcmp((const void *)(g.addr + bias), g.start.data(), g.size) != 0;
    EXPECT_GT(changed, 60) << "the battles changed too little for the test to say much";

    game_reset();
    std::set<std::string> kept(std::begin(KEPT), std::end(KEPT));
    std::string left;
    for (auto &g : globals) {
        if (kept.count(g.name)) continue;
        if (memcmp((const void *)(g.addr + bias), g.start.data(), g.size) != 0) left += " " + g.name;
    }
    EXPECT_EQ(left, "") << "not back at their start after game_reset";

    // the two random sequences start again too
    int a[4], b[4];
    for (int i = 0; i < 4; i++) a[i] = rnd15() ^ (look_rnd15() << 15);
    game_reset();
    for (int i = 0; i < 4; i++) b[i] = rnd15() ^ (look_rnd15() << 15);
    EXPECT_EQ(memcmp(a, b, sizeof a), 0);
}
