// The soak's checker: it passes a real run's dumps and names each broken
// invariant of a dump edited to break it; and the soak stopping its games at
// its deadline without taking that for a failure, nor missing one.
#include <unistd.h>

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

// Three parent_path() steps lead from this file to tests/shell, then tests, then the root that
// holds tools, so moving the file to another depth breaks the path. The last test changes
// directory before it uses the path, so __FILE__ has to be absolute.
const fs::path Checker = fs::path(__FILE__).parent_path().parent_path().parent_path() / "tools" / "soak" / "check";

struct Checked {
    int status = -1;
    std::string printed;
};

class SoakCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests running at the same time in other
        // processes out of this directory.
        dir_ = fs::temp_directory_path() /
               (std::string("porteca_soak_check_") + info->name() + "_" + std::to_string(getpid()));
        // Process ids come round again, so anything an earlier run left under the same name is
        // cleared first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // One dump on the strategy screen, where the selection is tested too.
        std::ofstream(dir_ / "game.scn") << "at 2 mouse 400 300 left\nat 3 mouse 10 10\nat 5 dump\nend 6\n";
        const std::string command = std::string("'") + PORTECA_SCENARIO + "' --data '" + PORTECA_RUN_DIR + "' '" +
                                    (dir_ / "game.scn").string() + "' 2>/dev/null";
        const shell_test::CommandOutput ran = shell_test::RunCommand(command);
        ASSERT_EQ(ran.status, 0);
        run_ = ran.text;
        // The first line is taken as the dump and the rest as the closing line, which works
        // because the scenario asks for a single dump and standard error is dropped.
        const size_t end = run_.find('\n');
        ASSERT_NE(end, std::string::npos);
        dump_ = run_.substr(0, end);
        last_ = run_.substr(end + 1);
        // The selection cases count on the strategy screen's music, and the battle edit replaces
        // this same text.
        ASSERT_NE(dump_.find("\"music\": \"music//bgm0018 guitar minor.mp3\""), std::string::npos) << dump_;
    }
    void TearDown() override { fs::remove_all(dir_); }

    Checked Check(const std::string& output, const std::string& options = "") {
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the checker opens it. A later call overwrites it.
        std::ofstream(dir_ / "run.out") << output;
        const std::string command =
            "python3 '" + Checker.string() + "' " + options + " '" + (dir_ / "run.out").string() + "'";
        const shell_test::CommandOutput ran = shell_test::RunCommand(command);
        return Checked{ran.status, ran.text};
    }

    // The dump with the first `from` replaced by `to`.
    std::string Edited(const std::string& from, const std::string& to) const {
        std::string d = dump_;
        const size_t at = d.find(from);
        // ASSERT cannot leave a function that returns a value, so a text that is not found fails
        // the test here and the dump goes back unchanged.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) d.replace(at, from.size(), to);
        return d;
    }

    fs::path dir_;
    // run_ is dump_, a newline and last_ joined. dump_ has no newline of its own, so the tests add
    // one when they put a run together.
    std::string run_, dump_, last_;
};

TEST_F(SoakCheckTest, ARealRunHolds) {
    const Checked c = Check(run_);
    EXPECT_EQ(c.status, 0) << c.printed;
    // The one dump comes from "at 5 dump" and the six calls from "end 6" in the scenario of SetUp.
    EXPECT_NE(c.printed.find("1 dumps hold, 6 calls"), std::string::npos) << c.printed;
}

TEST_F(SoakCheckTest, EachBrokenInvariantIsNamed) {
    const std::string music = "\"music\": \"music//bgm0018 guitar minor.mp3\"";
    // The two cases of something going back need two dumps: the edited one first, then the real
    // one, so the turn count reads 3 and then 0. The last two cases leave the dump whole and
    // change what follows it.
    struct Case {
        const char* what;
        std::string output;
        const char* named;  // in the checker's line
    } const cases[] = {
        {"money below zero", Edited("\"money\": 3000", "\"money\": -500") + "\n" + last_, "below zero"},
        {"money not whole", Edited("\"money\": 3000", "\"money\": 2999.5") + "\n" + last_, "not whole"},
        {"money not finite", Edited("\"money\": 3000", "\"money\": null") + "\n" + last_, "not a finite number"},
        {"special gauge over full", Edited("\"specialGauge\": 0", "\"specialGauge\": 1002") + "\n" + last_,
         "special gauge"},
        {"more soldiers than places",
         Edited("\"soldiers\": 8, \"maxSoldiers\": 8", "\"soldiers\": 9, \"maxSoldiers\": 8") + "\n" + last_,
         "9 soldiers of at most 8"},
        {"hp above max", Edited("\"hp\": 4000, \"maxHp\": 4000", "\"hp\": 4001, \"maxHp\": 4000") + "\n" + last_,
         "above its maxHp"},
        {"a general without its soldiers' owner", Edited("\"owner\": 0", "\"owner\": 3") + "\n" + last_,
         "serves country 3"},
        {"another country's general selected",
         Edited("\"selectedGeneral\": 0", "\"selectedGeneral\": 2") + "\n" + last_, "selected general 2"},
        {"an inactive country selected", Edited("\"selectedCountry\": -1", "\"selectedCountry\": 1") + "\n" + last_,
         "selected country 1"},
        {"the turn count going back", Edited("\"turnCount\": 0", "\"turnCount\": 3") + "\n" + dump_ + "\n" + last_,
         "went back from 3 to 0"},
        {"a spawn flag going back",
         Edited("\"kingdomSpawned\": 0", "\"kingdomSpawned\": 1") + "\n" + dump_ + "\n" + last_,
         "kingdom's spawn flag went back"},
        {"a run that did not finish", dump_ + "\n", "did not finish"},
        {"an exit other than 0", dump_ + "\n{\"exit\": -1, \"presented\": 0, \"calls\": 0}\n", "exit -1"},
    };
    for (const Case& c : cases) {
        const Checked r = Check(c.output);
        EXPECT_EQ(r.status, 1) << c.what << ": " << r.printed;
        // The status alone would also accept a complaint about some other invariant, so the phrase
        // has to match too.
        EXPECT_NE(r.printed.find(c.named), std::string::npos) << c.what << ": " << r.printed;
    }

    // In a battle the selection belongs to the battle and is not tested.
    const std::string battle = Edited("\"selectedGeneral\": 0", "\"selectedGeneral\": 2");
    const size_t at = battle.find(music);
    ASSERT_NE(at, std::string::npos);
    // The four backslashes put two into the file, which JSON reads as one: music\d3.mp3.
    const std::string inBattle =
        battle.substr(0, at) + "\"music\": \"music\\\\d3.mp3\"" + battle.substr(at + music.size());
    // The same selected general 2 fails in the table above. Only the music differs here, so the
    // pass shows that the music decides whether the selection is tested.
    const Checked r = Check(inBattle + "\n" + last_);
    EXPECT_EQ(r.status, 0) << r.printed;
    EXPECT_NE(r.printed.find("1 battles"), std::string::npos) << r.printed;
}

TEST_F(SoakCheckTest, AStoppedRunIsCheckedAsFarAsItCame) {
    const std::string broken = Edited("\"money\": 3000", "\"money\": -500");
    // With --partial, a run without its closing line passes, and a dump cut in half is left out of
    // the count: one whole dump and half of another still give "1 dumps hold up to call 5". A
    // broken whole dump before the cut still gives status 1.
    struct Case {
        const char* what;
        std::string output;
        int status;
        const char* named;
    } const cases[] = {
        {"stopped after a dump", dump_ + "\n", 0, "1 dumps hold up to call 5, where the run was stopped"},
        {"stopped inside a dump", dump_ + "\n" + dump_.substr(0, dump_.size() / 2), 0, "1 dumps hold up to call 5"},
        {"stopped before the first dump", "", 0, "0 dumps hold"},
        {"a broken dump before the stop", broken + "\n" + dump_.substr(0, 100), 1, "below zero"},
        {"finished after all", run_, 0, "1 dumps hold, 6 calls"},
    };
    for (const Case& c : cases) {
        const Checked r = Check(c.output, "--partial");
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.printed;
        EXPECT_NE(r.printed.find(c.named), std::string::npos) << c.what << ": " << r.printed;
    }
}

TEST_F(SoakCheckTest, TheSoakStopsItsGamesAtTheDeadline) {
    // A runner that prints a dump and then plays on long past the soak's time.
    const std::string broken = Edited("\"money\": 3000", "\"money\": -500");
    struct Case {
        const char* what;
        std::string dump;
        std::string errors;
        int status;
        const char* named;
    } const cases[] = {
        {"a game whose dumps hold", dump_, "", 0, "stopped at the deadline"},
        {"a broken dump before the stop", broken, "", 1, "seed 7 failed: broken invariant: call 5: country 0's money"},
        {"a sanitizer report before the stop", dump_, "==1==ERROR: AddressSanitizer: heap-use-after-free", 1,
         "seed 7 failed: the sanitizer reported: ==1==ERROR: AddressSanitizer"},
    };
    const fs::path soak = Checker.parent_path() / "run";
    const fs::path runner = dir_ / "slow-runner";
    for (const Case& c : cases) {
        // The dump goes through a file so that the shell script needs no quoting of its JSON.
        std::ofstream(dir_ / "dump.txt") << c.dump << "\n";
        // exec puts sleep in the shell's place, so stopping the runner's process stops the sleep
        // as well. The error text stands in single quotes and must hold none itself; when it is
        // empty, echo still writes a bare newline, which must not count as a report.
        std::ofstream(runner) << "#!/bin/sh\ncat '" << (dir_ / "dump.txt").string() << "'\necho '" << c.errors
                              << "' >&2\nexec sleep 60\n";
        // A file made by ofstream has no execute permission, and the soak has to start this one as
        // a program.
        fs::permissions(runner, fs::perms::owner_all);
        // One game from seed 7 fixes the "seed 7" in the expected messages, and one second against
        // the runner's sixty makes the deadline come first.
        const std::string command = "cd '" + dir_.string() + "' && python3 '" + soak.string() + "' --runner '" +
                                    runner.string() + "' --script-tool '" +
                                    (fs::path(PORTECA_SCENARIO).parent_path() / "porteca-soak-script").string() +
                                    "' --data '" PORTECA_RUN_DIR "' --seconds 1 --first-seed 7 --games 1 2>&1";
        const shell_test::CommandOutput ran = shell_test::RunCommand(command);
        EXPECT_EQ(ran.status, c.status) << c.what << ": " << ran.text;
        EXPECT_NE(ran.text.find(c.named), std::string::npos) << c.what << ": " << ran.text;
    }
}

}  // namespace
