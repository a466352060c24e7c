// campaign_save.cpp -- the saved game "savegame.cfg": eleven little-endian int32
// (progress, selection, settings), written from the pause menu and read once at
// start. The file is replaced whole through a temporary file, so a crash or a full
// disk during the save leaves the last good file in place.
#include "campaign/campaign.h"
#include "platform/platform.h"
#include "app/app_state.h"
#include "flight/flight_specs.h"
#include <stdio.h>

static_assert(SAVE_FIELDS * 4 == SAVE_BYTES, "the saved game is eleven int32");

static void put32(unsigned char *b, int32_t v)
{
    uint32_t u = (uint32_t)v;
    b[0] = (unsigned char)u;
    b[1] = (unsigned char)(u >> 8);
    b[2] = (unsigned char)(u >> 16);
    b[3] = (unsigned char)(u >> 24);
}

static int32_t get32(const unsigned char *b)
{
    return (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
}

int raidSpecKeep = -1;

void raid_spec_swap(int spec)
{
    if (raidSpecKeep < 0) raidSpecKeep = playerSpec;
    playerSpec = spec;
}

void raid_spec_restore(void)
{
    if (raidSpecKeep >= 0) playerSpec = raidSpecKeep;
    raidSpecKeep = -1;
}

// The type saved is the player's own choice, not the one a harbour raid lends.
void save_pack(unsigned char out[SAVE_BYTES])
{
    const int32_t v[SAVE_FIELDS] = {
        score, kills, deaths, currentLevel, raidSpecKeep >= 0 ? raidSpecKeep : playerSpec, playerSide,
        sensIdx, fovIdx, terrTN, setClouds, setFpsHud,
    };
    for (int i = 0; i < SAVE_FIELDS; i++) put32(out + 4 * i, v[i]);
}

// Whole record or nothing: a shorter file is nothing, a longer one (padded, edited)
// gives its first 44 bytes; then field by field, a value outside its range keeps the
// running value, as an absent setting would. A campaign number outside 1..10 is no
// campaign (0 or less would index the campaign tables below their start), so
// campaign 1 stays, and a side other than 0 or 1 keeps the running side; a tally outside 0..COUNT_MAX (a hand-edited INT_MAX would wrap at
// the next kill) stays at its start.
int save_unpack(const unsigned char *b, size_t n)
{
    if (n < SAVE_BYTES) return 0;
    int32_t v[SAVE_FIELDS];
    for (int i = 0; i < SAVE_FIELDS; i++) v[i] = get32(b + 4 * i);
    if (v[0] >= 0 && v[0] <= COUNT_MAX) score = v[0];
    if (v[1] >= 0 && v[1] <= COUNT_MAX) kills = v[1];
    if (v[2] >= 0 && v[2] <= COUNT_MAX) deaths = v[2];
    if (v[3] >= 1 && v[3] <= NUM_CAMPAIGNS) currentLevel = v[3];
    if (v[4] >= 0 && v[4] < NUM_SPECS) playerSpec = v[4];
    if (v[5] == 0 || v[5] == 1) playerSide = v[5];
    if (v[6] >= 0 && v[6] <= 4) sensIdx = v[6];
    if (v[7] >= 0 && v[7] <= 3) fovIdx = v[7];
    terrTN = v[8] == 12 ? 12 : 16;
    setClouds = v[9] != 0;
    setFpsHud = v[10] != 0;
    mouseSens = sensPresets[sensIdx] * 0.0025f;
    fovBase = fovPresets[fovIdx];
    return 1;
}

int save_write(const char *path)
{
    unsigned char b[SAVE_BYTES];
    save_pack(b);
    return sys_write_file_atomic(path, b, sizeof b);
}

// The record's bytes, whatever follows them.
int save_read(const char *path)
{
    unsigned char b[SAVE_BYTES];
    int n = sys_read_small_file(path, b, (int)sizeof b);
    if (n < 0) return 0;
    return save_unpack(b, (size_t)n);
}

int       saveKnown;
char      saveNote[64];
int       saveNoteOk;
SavedShow savedShow;

// What the file now holds, for the main menu (the running values move on after it).
static void remember_saved(void)
{
    savedShow.level = currentLevel;
    savedShow.score = score;
    savedShow.kills = kills;
    savedShow.spec = playerSpec;
    saveKnown = 1;
}

// The saved message only once the new file is in place; a save that could not be
// written (a read-only folder, a full disk) says so, and the old file stays. The pause
// screen shows the outcome either way.
void save_game(void)
{
    if (save_write("savegame.cfg")) {
        say("进度已保存到 savegame.cfg");
        snprintf(saveNote, sizeof saveNote, "进度已保存到 savegame.cfg");
        saveNoteOk = 1;
        remember_saved();
    } else {
        say("保存失败: 无法写入 savegame.cfg, 原进度保留");
        snprintf(saveNote, sizeof saveNote, "保存失败: 无法写入 savegame.cfg, 原进度保留");
        saveNoteOk = 0;
    }
}

// At start-up: the saved game, after clearing what killed saves left beside the
// game's files.
void load_game(void)
{
    static const char *const written[] = { "savegame.cfg", "sound.cfg", "gfx.cfg", "length.cfg" };
    for (const char *f : written)
        if (int n = sys_remove_stale_temps(f)) printf("[save] %d stale %s.* removed\n", n, f);
    if (save_read("savegame.cfg")) remember_saved();
}
