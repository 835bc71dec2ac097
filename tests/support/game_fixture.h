// Shared set-up for game tests on the headless kit.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/kit.h"

// Puts every global of the game back to its program-start value.
void ResetGameState();

// Each test starts on a fresh headless kit (started, quiet) with the game's
// globals as at program start; the working folder is left as it is.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Runs the test in the generated run folder, where the game's files lie.
class RunDirGameTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;
    char previousDir[4096] = {};
};
