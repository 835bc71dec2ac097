// The soak's scenarios: one seed gives one script, which the runner takes,
// with every pointer inside the window and the dumps in call order.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/shell/command_util.h"

namespace {

namespace fs = std::filesystem;

using Output = shell_test::CommandOutput;
using shell_test::RunCommand;

// Runs the script tool for one seed. Standard error is merged into the text, so a failed run shows
// its reason in the assertion's message.
Output Script(const std::string& seed) {
    const fs::path tool = fs::path(PORTECA_SCENARIO).parent_path() / "porteca-soak-script";
    // Appended in steps: GCC 12 at -O3 warns falsely on a literal plus a string.
    std::string command = "'";
    command += tool.string();
    command += "' --data '" PORTECA_RUN_DIR "' ";
    // The seed is not quoted, so an empty one passes no argument at all.
    command += seed;
    command += " 2>&1";
    return RunCommand(command);
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

TEST(SoakScriptTest, OneSeedGivesOneScript) {
    const Output first = Script("11");
    ASSERT_EQ(first.status, 0) << first.text;
    EXPECT_EQ(Script("11").text, first.text);
    EXPECT_NE(Script("12").text, first.text);
    // These are no seed, a negative one, 2 to the power 32, which is one more than 32 unsigned
    // bits hold, and a number with a letter after it.
    for (const char* bad : {"", "-1", "4294967296", "7x"}) {
        EXPECT_EQ(Script(bad).status, 2) << "seed '" << bad << "'";
    }
}

// Blank lines are passed over, so a trailing one does not hide the result; a text without any
// other line gives an empty string.
std::string LastLine(const std::string& text) {
    std::istringstream lines(text);
    std::string line, last;
    while (std::getline(lines, line)) {
        if (!line.empty()) last = line;
    }
    return last;
}

TEST(SoakScriptTest, EveryPressIsLetGoAndTheRunnerTakesTheScript) {
    // The position here, 0 for left and 1 for right, is also the index into held, presses and
    // pressedAt.
    const char* const buttons[] = {"left", "right"};
    int rightPresses = 0;
    for (const char* seed : {"1", "2", "3", "4"}) {
        const Output script = Script(seed);
        ASSERT_EQ(script.status, 0) << script.text;
        std::istringstream lines(script.text);
        std::string line, kept;
        int ends = 0, endCall = 0, lastDump = 0, lastMouse = 0;
        bool held[2] = {false, false};
        int presses[2] = {0, 0};
        int pressedAt[2] = {0, 0};
        int lastRelease = 0;
        while (std::getline(lines, line)) {
            const std::vector<std::string> w = Words(line);
            // The test for no words has to come first, as w[0] does not exist on a blank line.
            if (w.empty() || w[0][0] == '#') continue;
            if (w[0] == "end") {
                ++ends;
                endCall = std::stoi(w[1]);
                continue;  // replaced below by a short end
            }
            // Dumps and mouse lines are each checked against their own last call, so the order
            // between the two kinds is not tested. Equal calls are allowed.
            if (w[0] == "at" && w[2] == "dump") {
                EXPECT_GE(std::stoi(w[1]), lastDump) << seed << ": " << line;
                lastDump = std::stoi(w[1]);
            }
            if (w[0] == "at" && w[2] == "mouse") {
                const int call = std::stoi(w[1]);
                EXPECT_GE(call, lastMouse) << seed << ": in call order: " << line;
                lastMouse = call;
                const int x = std::stoi(w[3]), y = std::stoi(w[4]);
                EXPECT_TRUE(x >= 0 && x < 800 && y >= 0 && y < 600) << seed << ": " << line;
                for (int b = 0; b < 2; ++b) {
                    // The buttons that are down follow the five words "at", call, "mouse", x and
                    // y. A release is therefore a mouse line that no longer names the button: "at
                    // 2 mouse 400 300 left" and then "at 3 mouse 10 10" press at 2 and let go at
                    // 3.
                    const bool down = std::find(w.begin() + 5, w.end(), buttons[b]) != w.end();
                    if (down && !held[b]) {
                        ++presses[b];
                        pressedAt[b] = call;
                    }
                    if (!down && held[b]) {
                        // At the press's own call it would undo the press unseen.
                        EXPECT_GT(call, pressedAt[b]) << seed << ": " << buttons[b] << " let go in its call: " << line;
                        lastRelease = call;
                    }
                    held[b] = down;
                }
            }
            kept += line + "\n";
        }
        EXPECT_EQ(ends, 1) << seed;
        EXPECT_GT(presses[0], 20) << seed;
        rightPresses += presses[1];
        for (int b = 0; b < 2; ++b) EXPECT_FALSE(held[b]) << seed << ": the last " << buttons[b] << " press is let go";
        // endCall is the script's own end, not the short one written below.
        EXPECT_LT(lastRelease, endCall) << seed << ": the last release comes before the end";

        // The whole script parses; the first frames of the game run.
        const fs::path path = fs::temp_directory_path() /
                              (std::string("porteca_soak_script_") + seed + "_" + std::to_string(getpid()) + ".scn");
        // Lines for calls after 300 stay in the file, so the runner still has to parse them
        // although the run ends before they are due.
        std::ofstream(path) << kept << "end 300\n";
        const Output run = RunCommand(std::string("'") + PORTECA_SCENARIO + "' --data '" + PORTECA_RUN_DIR + "' '" +
                                      path.string() + "' 2>&1");
        fs::remove(path);
        EXPECT_EQ(run.status, 0) << seed << ": " << run.text.substr(0, 2000);
        // rfind with start 0 can match only at the beginning, so this asks whether the last line
        // starts with the exit record.
        EXPECT_EQ(LastLine(run.text).rfind("{\"exit\": 0, ", 0), 0u) << seed << ": " << LastLine(run.text);
    }
    // Right presses are summed over the four seeds, so a single seed may have none, while the left
    // button needs more than 20 in each.
    EXPECT_GT(rightPresses, 0) << "the right button is held too";
}

}  // namespace
