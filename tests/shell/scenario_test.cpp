// The scenario runner, run as its own program.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/kit.h"
#include "tests/shell/command_util.h"
#include "tests/shell/json_reader.h"
#include "tools/scenario/script_file.h"

using shell_test::Json;
using shell_test::JsonReader;

namespace {

namespace fs = std::filesystem;

// Runs the scenario runner as a child process on small scripts and checks its exit status, its
// standard output and its error text. The fixture gives each test a folder of its own; Run writes
// the script there, starts the runner through a shell and returns what came back as a RunResult. A
// refused script or argument shows as status 2 with nothing on standard output, while a played one
// prints one JSON line per dump and a closing line with the totals. Tests that need unusual
// arguments or the child's memory use start the runner themselves. The last test loads a written
// picture back through the headless kit in this process.
struct RunResult {
    int status = -1;
    std::vector<std::string> lines;  // stdout
    std::string errors;              // stderr
};

class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Other checkouts may run the same tests at once.
        dir_ = fs::temp_directory_path() /
               (std::string("porteca_scenario_") + info->name() + "_" + std::to_string(getpid()));
        // Process ids are reused, so a run that was cut short may have left a folder of the same
        // name.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the runner on the script from `cwd`, with an empty data folder
    // unless another is given.
    RunResult Run(const std::string& script, const fs::path& cwd = {}, const fs::path& data = {}) {
        const fs::path scriptPath = dir_ / "script.txt";
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before the runner opens it.
        std::ofstream(scriptPath) << script;
        const fs::path errPath = dir_ / "stderr.txt";
        std::string command;
        // The change of folder happens in the command's shell, so the test's own working folder
        // stays as it was. With && the runner does not start when the folder cannot be entered.
        if (!cwd.empty()) command = "cd '" + cwd.string() + "' && ";
        const fs::path dataDir = data.empty() ? dir_ / "data" : data;
        // The quotes let paths hold spaces; a path with a single quote in it would end them early.
        // Errors go to a file because RunCommand takes standard output alone, and the two must
        // stay apart.
        command += std::string("'") + PORTECA_SCENARIO + "' --data '" + dataDir.string() + "' '" +
                   scriptPath.string() + "' 2>'" + errPath.string() + "'";
        RunResult result;
        const shell_test::CommandOutput ran = shell_test::RunCommand(command);
        result.status = ran.status;
        // getline drops the line ends and gives no line for empty output, so an empty result means
        // that nothing was printed.
        std::istringstream lines(ran.text);
        std::string line;
        while (std::getline(lines, line)) result.lines.push_back(line);
        std::ifstream err(errPath);
        std::ostringstream errText;
        errText << err.rdbuf();
        result.errors = errText.str();
        return result;
    }

    // Holds the script, the error text, the data folder and any shots of one test; gone after
    // TearDown.
    fs::path dir_;
};

TEST_F(ScenarioRunnerTest, BadLinesStopTheRunBeforeAnythingRuns) {
    struct Case {
        const char* what;
        std::string script;
        // Counted within this row's script alone; the loop adds one for the line it puts in front.
        int line;
    } const cases[] = {
        {"unknown command", "jump 3\n", 1},
        {"call 0 (calls count from 1)", "seed 1\nat 0 dump\n", 2},
        {"call not a number, after a comment and a blank", "# start\n\nat x dump\n", 3},
        {"mouse without y", "at 5 mouse 10\n", 1},
        {"unknown button", "at 5 mouse 1 2 middle\n", 1},
        {"button given twice", "at 5 mouse 1 2 left left\n", 1},
        {"unknown key", "at 5 key enter down\n", 1},
        {"key without a state", "at 5 key escape\n", 1},
        {"shot without a file", "at 1 dump\nat 3 shot\n", 2},
        {"close with a stray word", "at 2 close now\n", 1},
        {"negative end", "end -3\n", 1},
        {"seed not a number", "seed abc\n", 1},
        {"seed out of range", "seed 4294967296\n", 1},
        {"clock with a fraction", "clock 1.5\n", 1},
        {"kitfail with an argument", "kitfail 1\n", 1},
        {"unknown event", "at 4 jump\n", 1},
    };
    for (const Case& c : cases) {
        const fs::path shot = dir_ / "never.png";
        // The good shot line comes first on purpose. A runner that carried out lines as it read
        // them could leave never.png behind before it met the bad one.
        const RunResult r = Run("at 1 shot " + shot.string() + "\n" + c.script);
        const int line = c.line + 1;  // after the shot line
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_TRUE(r.lines.empty()) << c.what << ": nothing is printed, first line: "
                                     << (r.lines.empty() ? "" : r.lines[0]);
        // Appended, not ":" + ...: GCC 12 at -O3 takes that insert for an overlapping copy.
        std::string mark = ":";
        mark += std::to_string(line) + ":";
        EXPECT_NE(r.errors.find(mark), std::string::npos)
            << c.what << ": the error names line " << line << ": " << r.errors;
        EXPECT_FALSE(fs::exists(shot)) << c.what << ": nothing ran";
    }
}

TEST_F(ScenarioRunnerTest, UsageErrors) {
    const std::string runner = PORTECA_SCENARIO;
    // system returns a wait status, from which WEXITSTATUS takes the exit code.
    EXPECT_EQ(WEXITSTATUS(std::system(("'" + runner + "' 2>/dev/null").c_str())), 2) << "no script";
    EXPECT_EQ(WEXITSTATUS(std::system(("'" + runner + "' /nonexistent/script 2>/dev/null").c_str())), 2)
        << "unreadable script";
}

TEST_F(ScenarioRunnerTest, OnlyARegularFileOfBoundedSizeIsRead) {
    // A pipe without a writer would block its opening for ever, and a device or
    // a stream may never end: each is refused at once.
    const fs::path pipe = dir_ / "pipe";
    // Nobody opens the pipe for writing, so a plain blocking open for reading would hang here.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path large = dir_ / "large.scn";
    std::ofstream(large).close();
    // Sets the length one byte past the bound without writing the contents; the file has to exist
    // already, hence the empty one made above.
    fs::resize_file(large, scenario::MaxScriptBytes + 1);
    const std::string tooLarge = std::string("the script is larger than ") + scenario::MaxScriptSize;
    struct Case {
        const char* what;
        // Goes into the shell command as it is, so each row quotes its own paths and the last can
        // redirect standard input.
        std::string arguments;  // after --data
        std::string error;
    } const cases[] = {
        {"a pipe without a writer", "'" + pipe.string() + "'",
         "cannot read " + pipe.string() + ": it is a pipe, not a regular file"},
        {"an endless device", "/dev/zero", "cannot read /dev/zero: it is a character device, not a regular file"},
        {"a folder, which opens like a file", "'" + (dir_ / "data").string() + "'",
         "cannot read " + (dir_ / "data").string() + ": it is a folder, not a regular file"},
        {"a file past the bound", "'" + large.string() + "'", "cannot read " + large.string() + ": " + tooLarge},
        {"an endless standard input", "- </dev/zero", "cannot read <stdin>: " + tooLarge},
    };
    const fs::path err = dir_ / "err.txt";
    for (const Case& c : cases) {
        // timeout ends a runner that hangs and then exits with 124, so a hang shows as a wrong
        // status instead of stopping the whole test program.
        const shell_test::CommandOutput ran =
            shell_test::RunCommand("timeout 60 '" + std::string(PORTECA_SCENARIO) + "' --data '" +
                                   (dir_ / "data").string() + "' " + c.arguments + " 2>'" + err.string() + "'");
        std::ostringstream errors;
        errors << std::ifstream(err).rdbuf();
        EXPECT_EQ(ran.status, 2) << c.what;
        EXPECT_EQ(ran.text, "") << c.what << ": no game ran";
        // The whole text is compared, so a second message or a usage text would fail too.
        EXPECT_EQ(errors.str(), "porteca-scenario: " + c.error + "\n") << c.what;
    }

    // Up to the bound itself a script is read.
    std::string longest = "end 2\n";
    // Pads the script to exactly the bound. The padding is one long comment after "end 2", so it
    // changes nothing in the game.
    longest.resize(scenario::MaxScriptBytes, '#');
    const RunResult r = Run(longest);
    EXPECT_EQ(r.status, 0) << r.errors;
    // Without a dump the closing line is the only output.
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].rfind("{\"exit\": 0, ", 0), 0u) << r.lines[0];
}

TEST_F(ScenarioRunnerTest, AByteOrderMarkAndWindowsLineEndsAreTaken) {
    const std::string script = "seed 3\nat 2 dump\nend 3\n";
    const RunResult plain = Run(script);
    ASSERT_EQ(plain.status, 0) << plain.errors;
    ASSERT_EQ(plain.lines.size(), 2u);
    // The mark sits directly before the first command; left in place, it would become part of the
    // word "seed" and make it unknown.
    const RunResult edited = Run("\xEF\xBB\xBF" "seed 3\r\nat 2 dump\r\nend 3\r\n");
    EXPECT_EQ(edited.status, 0) << edited.errors;
    // The dump is part of the comparison, so the seed and the calls must have been read alike, not
    // merely accepted.
    EXPECT_EQ(edited.lines, plain.lines);
}

std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

TEST_F(ScenarioRunnerTest, AnOffendingWordIsQuotedShortAndWithItsNulBytes) {
    const fs::path shot = dir_ / "shot.png";
    struct Case {
        const char* what;
        // Rows with a NUL build the string with an explicit length, since a plain literal would
        // end at the NUL. "se\0ed 1\n" counts 8 characters with the NUL and the line end.
        std::string script;
        // A quote holds at most 40 bytes here. The "é" word has 1 + 20 * 2 = 41; with 19 of them
        // the quote is 39 bytes, and the next would be cut in half at 40.
        std::string error;  // after "FILE:LINE: "
    } const cases[] = {
        {"a huge word", std::string(10000000, 'x') + "\n",
         "unknown command '" + std::string(40, 'x') + "'... (10000000 bytes)"},
        {"a long word cut between whole UTF-8 characters", "at 1 mouse 1 2 l" + Repeated("é", 20) + "\n",
         "mouse button must be 'left' or 'right', not 'l" + Repeated("é", 19) + "'... (41 bytes)"},
        {"a NUL inside the command", std::string("se\0ed 1\n", 8), "unknown command 'se\\0ed'"},
        {"a NUL after a number", std::string("seed 1\0\n", 8),
         "seed must be a whole number from 0 to 4294967295, not '1\\0'"},
        {"a terminal's escape", "at 1 key \x1b[2Jescape down\n", "unknown key '\\x1b[2Jescape' (only 'escape')"},
        {"a NUL in a shot's name", "at 1 shot " + shot.string() + std::string("\0.txt\n", 6),
         "the shot's file name holds a NUL byte"},
    };
    for (const Case& c : cases) {
        const RunResult r = Run(c.script);
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_EQ(r.errors, (dir_ / "script.txt").string() + ":1: " + c.error + "\n") << c.what;
        EXPECT_TRUE(r.lines.empty()) << c.what;
    }
    // A file call that takes a C string would stop at the NUL and create shot.png.
    EXPECT_FALSE(fs::exists(shot)) << "no shorter name was written";
}

TEST_F(ScenarioRunnerTest, DumpsComeInCallOrderAndInScriptOrderWithinACall) {
    const fs::path shot = dir_ / "at3.png";
    // The script is out of call order, with two dumps in call 3. The shot prints no line, so four
    // dumps and the closing line make five.
    const RunResult r = Run("at 5 dump\nat 3 shot " + shot.string() + "\nat 3 dump\nat 2 dump\nat 3 dump\nend 6\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 5u);
    std::vector<double> calls;
    // Leaves out the closing line, which has no call number.
    for (size_t i = 0; i + 1 < r.lines.size(); ++i) calls.push_back(JsonReader::Read(r.lines[i])["call"].number);
    EXPECT_EQ(calls, (std::vector<double>{2, 3, 3, 5}));
    EXPECT_TRUE(fs::exists(shot));
}

// The peak memory of one run of the runner, in kB.
long PeakKilobytes(const std::string& script, const fs::path& dir) {
    const fs::path scriptPath = dir / "peak.txt";
    std::ofstream(scriptPath) << script;
    // Started directly and not through RunCommand, because wait4 then reports the usage of the
    // runner itself.
    const pid_t child = fork();
    if (child == 0) {
        // The child's output is dropped; the memory figure is all that is wanted.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(PORTECA_SCENARIO, PORTECA_SCENARIO, "--data", PORTECA_RUN_DIR, scriptPath.c_str(), nullptr);
        // Reached only when execl fails. _exit ends the copy of the test program without running
        // its exit handlers or flushing buffers it shares with the parent; 127 then turns into -1
        // below.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // A failed fork is tested first: wait4 with -1 would wait for any child. Whatever goes wrong,
    // the answer is -1, never a figure from a run that failed.
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // Linux gives this figure in kilobytes.
    return usage.ru_maxrss;
}

TEST_F(ScenarioRunnerTest, ALongerGameTakesNoMoreMemory) {
    // A record of the kit's calls would grow by tens of kilobytes a frame of the
    // strategy screen; nothing else the runner keeps grows with the game.
    auto game = [](int calls) {
        // The button goes down in call 2 and comes up in call 3 with the pointer moved away, which
        // leaves the title; the rest of the calls belong to the strategy screen.
        return "at 2 mouse 400 300 left\nat 3 mouse 10 10\nat " + std::to_string(calls - 1) + " dump\nend " +
               std::to_string(calls) + "\n";
    };
    const long shortGame = PeakKilobytes(game(500), dir_);
    const long longGame = PeakKilobytes(game(6500), dir_);
    // Rules out the -1 of a failed run, which would make the difference below meaningless.
    ASSERT_GT(shortGame, 0);
    ASSERT_GT(longGame, 0);
    // 32768 kB over 6000 frames allows about 5.5 kB a frame. A record growing by only 10 kB a
    // frame would already add 60000 kB.
    EXPECT_LT(longGame - shortGame, 32 * 1024) << "6000 more frames took " << (longGame - shortGame) << " kB";
}

// All names present and an equal count together mean exactly these members, as long as names has
// no duplicates. The ASSERT leaves this helper only; the calling test goes on.
void ExpectMembers(const Json& object, const std::vector<std::string>& names, const std::string& what) {
    ASSERT_EQ(object.kind, Json::Object) << what;
    for (const std::string& name : names) EXPECT_TRUE(object.Has(name)) << what << " lacks " << name;
    EXPECT_EQ(object.members.size(), names.size()) << what << " has other members";
}

TEST_F(ScenarioRunnerTest, DumpLinesParseAndHoldTheWholeState) {
    const RunResult r = Run("seed 3   # a comment\nat 2 dump\nat 5 dump\nend 6\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 3u);

    const Json first = JsonReader::Read(r.lines[0]);
    const Json second = JsonReader::Read(r.lines[1]);
    ExpectMembers(first,
                  {"call", "presented", "turn", "empireSpawned", "kingdomSpawned", "selectedGeneral",
                   "selectedCountry", "finalStage", "music", "textSize", "generals", "soldiers", "countries",
                   "battle"},
                  "dump");
    EXPECT_EQ(first["call"].number, 2);
    EXPECT_EQ(first["presented"].number, 1) << "at call 2 one title frame has been shown";
    EXPECT_EQ(second["call"].number, 5);
    // A dump is taken inside its call, before that call's frame is shown, so call n reports n - 1
    // frames here.
    EXPECT_EQ(second["presented"].number, 4);
    EXPECT_EQ(first["textSize"].number, 23) << "the title's text size";
    EXPECT_EQ(first["music"].kind, Json::Null) << "the title plays no music";
    ExpectMembers(first["turn"], {"turnCount", "currentCountry", "actionDecided", "enemyChoice"}, "turn");
    ExpectMembers(first["battle"],
                  {"resultWritten", "battleOver", "sunX", "shots", "effects", "damageNumbers", "player", "enemy"},
                  "battle");
    ExpectMembers(first["battle"]["player"], {"wiped", "soldierCount", "slots"}, "army");

    const std::vector<std::string> unitFields = {"name",     "hp",          "maxHp",  "attack", "defence",
                                                 "blockRate", "speed",      "soldiers", "maxSoldiers",
                                                 "image",    "width",       "height", "owner",  "scale",
                                                 "attackKind", "formation", "canAct"};
    // Generals and soldier types share one layout, so one list of fields serves both tables.
    for (const char* table : {"generals", "soldiers"}) {
        const Json& units = first[table];
        ASSERT_EQ(units.kind, Json::Array) << table;
        ASSERT_EQ(units.items.size(), 21u) << table;
        for (size_t i = 0; i < units.items.size(); ++i) {
            ExpectMembers(units[i], unitFields, std::string(table) + " " + std::to_string(i));
        }
    }
    const Json& countries = first["countries"];
    ASSERT_EQ(countries.items.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        ExpectMembers(countries[i],
                      {"active", "name", "markerX", "markerY", "money", "actingGeneral", "battleMode",
                       "specialGauge", "specialActive", "hostility", "tax", "armyTrainingUses", "markerImage"},
                      "country " + std::to_string(i));
    }
    // Names come through as UTF-8; soldier types have none.
    EXPECT_EQ(first["generals"][0]["name"].text, "マスター");
    EXPECT_EQ(first["generals"][1]["scale"].number, 0.8);
    EXPECT_EQ(first["soldiers"][0]["name"].kind, Json::Null);
    EXPECT_EQ(first["countries"][0]["name"].text, "自軍");

    const Json last = JsonReader::Read(r.lines[2]);
    ExpectMembers(last, {"exit", "presented", "calls"}, "last line");
    EXPECT_EQ(last["exit"].number, 0);
    EXPECT_EQ(last["presented"].number, 5) << "the title ran until the window closed at call 6";
    EXPECT_EQ(last["calls"].number, 7) << "the strategy screen tests once more and ends";
    // The text itself is compared as well, which fixes the order and spacing that other tests rely
    // on when they compare whole closing lines.
    EXPECT_EQ(r.lines[2], R"({"exit": 0, "presented": 5, "calls": 7})");
}

TEST_F(ScenarioRunnerTest, KitFailEndsWithExitMinusOne) {
    const RunResult r = Run("kitfail\nat 1 dump\n");
    // The runner itself succeeds; the game's -1 is reported in the JSON line and not as the
    // process status.
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 1u) << "no frame, so no dump";
    EXPECT_EQ(r.lines[0], R"({"exit": -1, "presented": 0, "calls": 0})");
}

TEST_F(ScenarioRunnerTest, TheTitlesEndPassesOnToTheStrategyScreen) {
    // The strategy screen's set-up starts its music before its loop sees the end.
    fs::create_directories(dir_ / "data" / "music");
    // Three bytes are enough, as the test looks only at the name of the music and never at its
    // sound.
    std::ofstream(dir_ / "data" / "music" / "bgm0018 guitar minor.mp3") << "ID3";
    struct Case {
        const char* what;
        std::string script;
        // In the key failure row, calls 1 and 3 show a frame and call 2 shows none, so the dump in
        // call 4 reads 2. The frame of call 4 makes the 3 of the closing line before call 5 ends
        // the game.
        int presentedAtDump;
        bool musicAtDump;  // the dump comes after the title ended
        std::string last;
    } const cases[] = {
        {"left button on the third frame", "at 3 mouse 5 5 left\nat 4 close\nat 4 dump\n", 2, true,
         R"({"exit": 0, "presented": 2, "calls": 4})"},
        {"key read failing in the second frame", "at 2 keyfail\nat 4 dump\nend 5\n", 2, true,
         R"({"exit": 0, "presented": 3, "calls": 5})"},
        {"window closed during the title, dumped in the call that sees it", "at 3 close\nat 3 dump\n", 2, false,
         R"({"exit": 0, "presented": 2, "calls": 4})"},
    };
    for (const Case& c : cases) {
        // Uses the fixture's own data folder, where the music file was just put.
        const RunResult r = Run(c.script);
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.errors;
        ASSERT_EQ(r.lines.size(), 2u) << c.what;
        const Json dump = JsonReader::Read(r.lines[0]);
        EXPECT_EQ(dump["presented"].number, c.presentedAtDump) << c.what;
        EXPECT_EQ(r.lines[1], c.last) << c.what;
        if (c.musicAtDump) {
            EXPECT_EQ(dump["music"].text, "music//bgm0018 guitar minor.mp3") << c.what;
        } else {
            // This dump runs in the very call that reports the close, before the strategy screen
            // is set up.
            EXPECT_EQ(dump["music"].kind, Json::Null) << c.what << ": still in the title";
        }
    }
}

TEST_F(ScenarioRunnerTest, TheSeedDecidesTheEnemyTurns) {
    // The player ends the first turn; the enemies' rests and recruitments are drawn
    // from the generator, so the state after their turns follows the seed.
    auto stateAfterTheRound = [&](int seed) {
        // A mouse event holds until the next one, so the button is down in calls 2 and 3: the
        // first ends the title, the second reaches the strategy screen at the same spot. The dump
        // waits until call 400 so that the enemies have had their turns.
        const RunResult r = Run("seed " + std::to_string(seed) +
                                    "\nat 2 mouse 750 580 left\nat 4 mouse 10 10\nat 400 dump\nend 401\n",
                                {}, PORTECA_RUN_DIR);
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda
        // returns a string.
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(r.lines.size(), 2u) << "seed " << seed;
        // A failed run has no line to index; the empty string stands in, and the checks above have
        // already reported it.
        return r.lines.empty() ? std::string() : r.lines[0];
    };
    const std::string first = stateAfterTheRound(1);
    EXPECT_EQ(stateAfterTheRound(1), first) << "the same seed plays the same game";
    // Without this, a runner that ignored the seed would pass the check before it.
    EXPECT_NE(stateAfterTheRound(2), first) << "another seed plays another";
}

TEST_F(ScenarioRunnerTest, ShotsAreWrittenFromTheStartFolder) {
    // The name has a space, so everything after "shot" must be taken as one name. The start folder
    // and the data folder differ, which shows which of them a relative name is resolved against.
    const RunResult r = Run("at 3 shot title frame.png\nend 4\n", dir_);
    ASSERT_EQ(r.status, 0) << r.errors;
    const fs::path shot = dir_ / "title frame.png";
    ASSERT_TRUE(fs::exists(shot)) << "relative to the folder the runner started in";
    EXPECT_FALSE(fs::exists(dir_ / "data" / "title frame.png"));

    // The shot is the title frame shown last: its background colour fills the
    // corners, where neither picture nor text lies.
    headless::Install();
    // From here on the kit runs in this process, only to decode the picture; the runner has
    // already ended.
    headless::SetQuiet(true);
    ASSERT_EQ(KitInit(), 0);
    const int image = LoadImage(shot.c_str(), 0);
    ASSERT_GT(image, 0);
    int w = 0, h = 0;
    ASSERT_EQ(GetImageSize(image, &w, &h), 0);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // The target has the picture's own size, so each pixel lands unscaled where PixelAt reads it.
    DrawImageStretched(0, 0, 800, 600, image, 0);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{799, 0}, std::pair{0, 599}, std::pair{799, 599}}) {
        // The mask drops the top byte and compares the colour alone.
        EXPECT_EQ(headless::PixelAt(x, y) & 0xffffffu, 0x73b9d2u) << x << ", " << y;
    }
    KitEnd();
}

}  // namespace
