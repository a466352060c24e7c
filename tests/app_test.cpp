// Frame logic, input state and message log, driven headless.
#include <gtest/gtest.h>
#include "app/app.h"

TEST(App, FrameCapAdvancesAtMostFiftyMilliseconds)
{
    int run = 0;
    EXPECT_FLOAT_EQ(frame_cap(0.2, &run), 0.05f);
    EXPECT_EQ(run, 1);
}
