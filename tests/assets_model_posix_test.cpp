// assets_model_posix_test.cpp -- the model files' reader takes only regular files: a
// FIFO, which only POSIX systems put in a file's place, is refused.
#include "assets/assets.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO named like a model file is refused before it is opened.
TEST(Model, ReadFileAllRefusesAFifo)
{
    const char *fifo = "ReadFileAllReadsOnlyRegularFiles.fifo";
    unlink(fifo);
    ASSERT_EQ(mkfifo(fifo, 0600), 0);
    EXPECT_EQ(read_file_all(fifo), nullptr);     // would block forever if opened
    unlink(fifo);
}
