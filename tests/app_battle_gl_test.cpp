// A battle with the window side attached: the hook table filled as the game fills it
// (cursor, models, clouds, sound, textures, fog) plays the same battle as headless.
// The cloud layer and every other look-only draw must stay off the battle's sequence.
#include "battle_fixture.h"
#include "app/app_gl.h"
#include "gl_harness.h"
#include "app/app_state.h"

TEST(BattleGl, TheWindowSideLeavesTheBattleAlone)
{
    setenv("LP_NUM_THREADS", "2", 0);
    win = gl_window(320, 200, "app_battle_gl_test", 0, 0);
    ASSERT_TRUE(win != NULL);
    glfwGetFramebufferSize(win, &W, &H);
    init_gl();
    uint64_t headless = play_battle(0, 12.0f);
    uint64_t windowed = play_battle(0, 12.0f, app_window_hooks);
    EXPECT_NE(g_app.clouds_reset, nullptr);
    EXPECT_EQ(headless, windowed);
    glfwDestroyWindow(win);
    win = NULL;
}
