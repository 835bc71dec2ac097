// Which folder the game runs in when started from somewhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/data_folder.h"

namespace fs = std::filesystem;

namespace {

// Builds a scratch tree in the temp folder and asks DataFolderToEnter, for pairs of current and
// executable folder, where the game should move. The answer is the game folder beside the
// executable, or an empty string for staying put.
TEST(DataFolderTest, EntersTheDataFolderOnlyWhenTheCurrentOneHoldsNoneOfItsFiles) {
    // The process id keeps test runs going on at the same time apart; the removal below clears
    // what an earlier run with the same id left.
    const fs::path root = fs::temp_directory_path() / ("porteca-data-folder-" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path exeDir = root / "build", data = exeDir / "game", noData = root / "bare";
    fs::create_directories(data / "cg");
    std::ofstream(data / "map.png") << "x";
    fs::create_directories(noData);
    // Each of these holds a single match, so one is enough to stay: the cg folder alone, map.png
    // alone, or cg spelled CG.
    const fs::path withCg = root / "with-cg", withMap = root / "with-map", upper = root / "upper";
    const fs::path onlyOther = root / "other";
    fs::create_directories(withCg / "cg");
    fs::create_directories(withMap);
    std::ofstream(withMap / "map.png") << "x";
    fs::create_directories(upper / "CG");
    fs::create_directories(onlyOther / "saves");

    struct Case {
        const char* what;
        fs::path current, exe;
        std::string expected;
    } const cases[] = {
        {"started in an empty folder", noData, exeDir, data.string()},
        {"started beside the executable", exeDir, exeDir, data.string()},
        {"a folder with other files only", onlyOther, exeDir, data.string()},
        {"started in the data folder", data, exeDir, ""},
        {"a folder with a picture folder of its own", withCg, exeDir, ""},
        {"a folder with one file of the game's", withMap, exeDir, ""},
        {"names differing in case", upper, exeDir, ""},
        {"no data folder beside the executable", noData, noData, ""},
        {"the executable's folder unknown", noData, "", ""},
    };
    // EXPECT, not ASSERT, so a failing case neither hides the later ones nor skips the cleanup.
    for (const Case& c : cases) EXPECT_EQ(DataFolderToEnter(c.current, c.exe.string()), c.expected) << c.what;
    fs::remove_all(root);
}

}  // namespace
