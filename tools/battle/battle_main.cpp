// battle_main.cpp -- `battle`: plays one campaign headless and says what happened, a
// line per simulated minute and a summary with a hash of the end state. Exit status 0
// for a sound run, 1 when a check of the world failed (or a recording played here left
// what it recorded), 2 for bad arguments, 3 for a recording refused unplayed.
#include "battle.h"
#include "app/app.h"
#include "campaign/campaign.h"
#include <stdio.h>

// Carries a run from the command line to the exit status. main starts a campaign or a recording,
// then steps battle_frame and battle_check in turn until the frame limit, the end of the battle or
// a fault, and prints the summary in each case. The counts come from the BattleTally that
// battle_frame fills, but bunker strength, score and airfields are read straight from the game's
// globals, so both printing functions describe the world as it stands when they are called.
static void progress(const BattleTally *t)
{
    const Tally *g = &t->game;
    int m = g->frames / 3600, s = (g->frames / 60) % 60;
    printf("%02d:%02d  up %2d/%2d  take-offs %d/%d  landings %d/%d  losses %d/%d  player lost %d"
           "  bombs %d/%d (on target %d/%d)  kamikaze %d  bunkers %.0f/%.0f\n",
           m, s, battle_airborne(0), battle_airborne(1), g->takeoffs[0], g->takeoffs[1],
           g->landings[0], g->landings[1], g->losses[0], g->losses[1], g->playerLosses,
           g->bombs[0], g->bombs[1], g->bombsOnTarget[0], g->bombsOnTarget[1],
           g->kamikazeStrikes, hqs[0].hp, hqs[1].hp);
}

static void summary(const BattleArgs *a, const BattleTally *t)
{
    const Tally *g = &t->game;
    // A recording brings its own campaign and seed. a->campaign is 0 here, because battle_parse
    // refuses --campaign beside --replay, and would index campaignNames at -1. The minutes come
    // from the summed seconds, since recorded frames need not last 1/60 s.
    if (a->replay) {
        const ReplayStart *r = replay_header();
        printf("campaign %d (%s), %.1f simulated minutes in %d frames, player recorded in %s, seed %u\n",
               r->campaign, campaignNames[r->campaign - 1], g->seconds / 60.0f, g->frames, a->replay, r->seed);
    } else {
        printf("campaign %d (%s), %.1f simulated minutes, player %s, seed %u%s%s\n", a->campaign,
               campaignNames[a->campaign - 1], g->frames / 3600.0f,
               a->pilot == PILOT_AUTO ? "autopilot" : "parked", a->seed, a->playOn ? ", playing on" : "",
               a->length == LENGTH_LONG ? ", long battle" : "");
    }
    printf("                       own  enemy\n");
    printf("take-offs          %7d %6d\n", g->takeoffs[0], g->takeoffs[1]);
    printf("landings           %7d %6d\n", g->landings[0], g->landings[1]);
    printf("aircraft lost      %7d %6d   (player %d)\n", g->losses[0], g->losses[1], g->playerLosses);
    // One side's kills are the other side's losses. The player's aircraft is kept apart from
    // losses[0], so it is added for the enemy.
    printf("kills              %7d %6d\n", g->losses[1], g->losses[0] + g->playerLosses);
    printf("bombs released     %7d %6d\n", g->bombs[0], g->bombs[1]);
    printf("bombs on objective %7d %6d\n", g->bombsOnTarget[0], g->bombsOnTarget[1]);
    printf("rockets fired      %7d %6d\n", g->rockets[0], g->rockets[1]);
    printf("air-burst bombs    %7d %6d\n", g->aaBombs[0], g->aaBombs[1]);
    printf("most in the air    %7d %6d\n", t->peakAirborne[0], t->peakAirborne[1]);
    printf("kamikaze strikes   %d\n", g->kamikazeStrikes);
    printf("player             take-offs %d, rounds fired %d, bombs released %d\n",
           t->playerTakeoffs, t->playerRounds, t->playerBombs);
    printf("headquarters       own %.0f/%.0f  enemy %.0f/%.0f\n", hqs[0].hp, hqs[0].hpMax,
           hqs[1].hp, hqs[1].hpMax);
    printf("score %d, kills counted by the game %d\n", score, killsInLevel);
    printf("airfields changed hands: %d\n", g->afChanges);
    for (int i = 0; i < naf; i++) {
        char line[256];
        battle_airfield_log(i, line, sizeof line);
        if (line[0]) printf("  %s\n", line);
    }
    if (t->ended) {
        // Splits the fractional minute: 12.75 gives m = 12 and s = 45.
        int m = (int)t->endMinute, s = (int)((t->endMinute - m) * 60.0f);
        printf("campaign ended at %02d:%02d: %s", m, s, t->won ? "victory" : "defeat");
        if (a->playOn) printf(" (played on; ended %d times in all)", t->ended);
        printf("\n");
    } else {
        printf("campaign ended: no\n");
    }
    printf("hash %016llx\n", (unsigned long long)battle_hash());
}

int main(int argc, char **argv)
{
    BattleArgs a;
    if (battle_parse(argc, argv, &a)) {
        fprintf(stderr, "%s\n", BATTLE_USAGE);
        return 2;
    }
    BattleTally t;
    char why[256];
    if (!a.replay) {
        battle_start(&a, &t);
    } else if (!battle_start_replay(&a, &t, why, sizeof why)) {
        printf("%s\n", why);
        return 3;
    }
    // Rounds to whole frames at 3600 a minute, so 0.5 minutes is 1800. A recording stops at its
    // own end, hence the largest int as its limit.
    int frames = a.replay ? 0x7FFFFFFF : (int)(a.minutes * 3600.0f + 0.5f);
    int rc = 0;
    while (t.game.frames < frames) {
        int going = battle_frame(&t);
        // The check comes before the test of going, so the frame that ends the battle is checked
        // too.
        if (!battle_check(why, sizeof why)) {
            printf("FAULT at frame %d: %s\n", t.game.frames, why);
            rc = 1;
            break;
        }
        if (t.game.frames % 3600 == 0) progress(&t);
        if (!going) break;
        // Flushed every frame so that lines already printed are not lost in the buffer if a later
        // frame crashes.
        fflush(stdout);
    }
    summary(&a, &t);
    if (a.replay && battle_diverged()[0]) {
        printf("%s\n", battle_diverged());
        return 1;
    }
    return rc;
}
