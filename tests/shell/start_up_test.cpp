// The program entry: start-up steps, the title, the strategy screen and the end.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "campaign/units.h"
#include "shell/winmain.h"
#include "tests/shell/command_util.h"
#include "tests/shell/record_util.h"
#include "tests/support/game_fixture.h"

using shell_test::IndexOf;
using shell_test::IntArgs;
using shell_test::Named;

namespace {

// The entry runs the kit's start itself, so these tests start from a kit that
// has not been started.
class StartUpTest : public RunDirGameTest {
protected:
    // The base class's SetUp comes first and KitEnd then undoes the kit's start. Install follows,
    // because the tests expect a record that opens with WinMain's own ChangeWindowMode and holds
    // no KitEnd from here.
    void SetUp() override {
        RunDirGameTest::SetUp();
        KitEnd();
        headless::Install();
        headless::SetQuiet(true);
        ResetGameState();
    }
};

// Position in the record of the n-th (from 1) call of op with the text.
int NthIndexOf(const std::string& op, const std::string& text, int n) {
    // Starting at -1 makes the first search begin at 0, and each later one begins just past the
    // last hit. With hits at 10 and 40, n = 2 searches from 0, then from 11, and gives 40. Fewer
    // than n hits give -1.
    int at = -1;
    for (int i = 0; i < n; ++i) {
        at = IndexOf(op, text, static_cast<size_t>(at + 1));
        if (at < 0) return -1;
    }
    return at;
}

// An empty text counts the calls of op whatever their text, so calls with an empty text cannot be
// counted apart.
int CountOf(const std::string& op, const std::string& text = {}) {
    int count = 0;
    for (const auto& call : headless::Record()) {
        if (call.op == op && (text.empty() || call.text == text)) ++count;
    }
    return count;
}

// Red is in the high byte: (0, 117, 117) gives 0x007575. Nothing is masked, so each part must lie
// within 0 to 255.
uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); }

TEST_F(StartUpTest, StepsInOrder) {
    // Closing at the first call takes WinMain through the title and the strategy screen without
    // presenting a frame, which leaves a record of little but the set-up steps.
    headless::CloseAt(1);
    EXPECT_EQ(WinMain(), 0);
    const auto& record = headless::Record();
    // The loop below indexes the record directly, so its length is asserted first.
    ASSERT_GE(record.size(), 5u);
    const std::vector<std::pair<std::string, std::vector<int>>> first = {
        {"ChangeWindowMode", {1}}, {"SetScreenMode", {800, 600, 32, 60}}, {"KitInit", {}},
        {"SetWindowTitle", {}},    {"SetDrawTarget", {-2}},
    };
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(record[i].op, first[i].first) << "call " << i;
        EXPECT_EQ(IntArgs(record[i]), first[i].second) << record[i].op;
    }
    EXPECT_EQ(record[3].text, "ポルテカＲＰＧ");

    // One mark for each step: its first load, in the order of the steps.
    struct Mark {
        const char* what;
        const char* op;
        const char* text;
        int nth;
    } const marks[] = {
        {"message window bars", "LoadImage", "cg//frame.bmp", 1},
        {"message window bars", "LoadImage", "cg//frame2.bmp", 1},
        {"countries", "LoadImage", "cg//goal.bmp", 1},
        {"soldier table", "LoadImage", "cg\\unit0.bmp", 1},
        {"general table", "LoadImage", "cg\\unit0.bmp", 2},
        {"turn", "LoadImage", "cg//turn.bmp", 1},
        {"map tiles", "LoadImageTiles", "map.png", 1},
        {"gradations", "LoadImage", "cg//gradation1.JPG", 1},
        {"gradations", "LoadImage", "cg//gradation7.JPG", 1},
        {"bars", "LoadImage", "cg//HP.bmp", 1},
        {"bars", "LoadImage", "cg//HP2.bmp", 1},
        {"my commands", "LoadImage", "cg//employ.bmp", 1},
        {"enemy commands", "LoadImage", "cg//tobattle.bmp", 1},
        {"battle commands", "LoadImage", "cg//11command1.bmp", 1},
        {"recruit choice", "LoadImage", "cg//ToNakama1.bmp", 1},
        {"turn end command", "LoadImage", "cg//turnend.bmp", 2},
        {"battle HUD", "LoadImage", "cg//moji1.bmp", 3},
        {"battle HUD", "LoadImage", "cg//strategy.bmp", 1},
        {"the title's text size", "SetTextSize", "", 1},
        {"title scene", "LoadImage", "cg//title.bmp", 1},
        {"the title's first test", "ProcessMessage", "", 1},
        {"strategy screen", "PlayMusicFile", "music//bgm0018 guitar minor.mp3", 1},
        {"strategy screen", "LoadImage", "cg//map1.bmp", 1},
        {"the strategy screen's first test", "ProcessMessage", "", 2},
        {"the end", "KitEnd", "", 1},
    };
    // 4 is the index of the last of the five opening calls, so the first mark has to come after
    // them.
    int previous = 4;
    for (const Mark& m : marks) {
        const int at = NthIndexOf(m.op, m.text, m.nth);
        // A mark that is not in the record gives -1 and fails here too, since previous never falls
        // below 4.
        ASSERT_GT(at, previous) << m.what << ": " << m.op << " " << m.text;
        previous = at;
    }
    EXPECT_EQ(IntArgs(record[IndexOf("SetTextSize")]), std::vector<int>{23});
    ASSERT_GE(record.size(), 2u);
    // The text size is set twice, to 23 both times: once before the title and once as the last
    // call before KitEnd.
    EXPECT_EQ(record[record.size() - 2].op, "SetTextSize");
    EXPECT_EQ(IntArgs(record[record.size() - 2]), std::vector<int>{23});
    EXPECT_EQ(record.back().op, "KitEnd");
    EXPECT_EQ(CountOf("KitEnd"), 1);
    EXPECT_EQ(CountOf("LoadImage", "cg//frame.bmp"), 1);
    EXPECT_EQ(CountOf("LoadImage", "cg//title.bmp"), 1);
    EXPECT_EQ(CountOf("SetTextSize"), 2);
    EXPECT_EQ(headless::Presented(), 0);

    // The soldier types are cut before the generals.
    const int generalTable = NthIndexOf("LoadImage", "cg\\unit0.bmp", 2);
    const int soldierCut = SoldierTable[0].image;
    const int generalCut = GeneralTable[0].image;
    ASSERT_GT(soldierCut, 0);
    ASSERT_GT(generalCut, 0);
    int soldierAt = -1, generalAt = -1;
    for (size_t i = 0; i < record.size(); ++i) {
        if (record[i].op != "CutImage") continue;
        if (record[i].result == soldierCut && soldierAt < 0) soldierAt = static_cast<int>(i);
        if (record[i].result == generalCut && generalAt < 0) generalAt = static_cast<int>(i);
    }
    EXPECT_LT(soldierAt, generalTable);
    EXPECT_GT(generalAt, generalTable);
}

TEST_F(StartUpTest, EachLoadTakesTheColourKeyLeftBeforeIt) {
    headless::CloseAt(1);
    EXPECT_EQ(WinMain(), 0);
    // The expected key is the one in force at the load, which may have been set by an earlier
    // step. Moving a step, or the place where it sets its colour, can therefore change how another
    // step's images load.
    struct Load {
        const char* path;
        int nth;
        uint32_t key;
    } const loads[] = {
        {"cg//frame.bmp", 1, Rgb(0, 0, 0)},  // the kit's own black
        {"cg//frame2.bmp", 1, Rgb(0, 0, 0)},
        {"cg//goal.bmp", 1, Rgb(255, 255, 255)},
        {"cg\\unit0.bmp", 1, Rgb(0, 117, 117)},
        {"cg\\unit0.bmp", 2, Rgb(0, 117, 117)},
        {"cg//turn.bmp", 1, Rgb(0, 117, 117)},  // left by the general table
        {"map.png", 1, Rgb(0, 117, 117)},
        {"cg//gradation1.JPG", 1, Rgb(0, 117, 117)},
        {"cg//gradation7.JPG", 1, Rgb(0, 117, 117)},
        {"cg//HP.bmp", 1, Rgb(0, 0, 0)},
        {"cg//HP2.bmp", 1, Rgb(0, 0, 0)},
        {"cg//employ.bmp", 1, Rgb(0, 0, 0)},
        {"cg//ToNakama2.bmp", 1, Rgb(0, 0, 0)},
        {"cg//turnend.bmp", 2, Rgb(0, 0, 0)},
        {"cg//moji1.bmp", 4, Rgb(0, 0, 0)},  // the battle HUD, under the turn-end button's black
        {"cg//money.bmp", 1, Rgb(0, 0, 0)},
        {"cg//strategy.bmp", 1, Rgb(0, 0, 0)},
        {"cg//title.bmp", 1, Rgb(0, 0, 0)},
        {"cg//map1.bmp", 1, Rgb(0, 0, 0)},  // the title's black
    };
    // Replay the keys set along the record.
    const auto& record = headless::Record();
    // keyAt[i] holds the key in force once call i is done. A load does not change the key, so the
    // value at the load's own index is the one it was made under. The replay starts from 0, the
    // kit's black.
    std::vector<uint32_t> keyAt(record.size());
    uint32_t key = 0;
    for (size_t i = 0; i < record.size(); ++i) {
        if (record[i].op == "SetTransparentColor") {
            const std::vector<int> a = IntArgs(record[i]);
            key = Rgb(a[0], a[1], a[2]);
        }
        keyAt[i] = key;
    }
    for (const Load& l : loads) {
        // The map is recorded under an operation of its own. Making one side a std::string
        // compares the characters and not the pointers.
        const int at = NthIndexOf(l.path == std::string("map.png") ? "LoadImageTiles" : "LoadImage", l.path, l.nth);
        ASSERT_GE(at, 0) << l.path;
        EXPECT_EQ(keyAt[at], l.key) << l.path << " #" << l.nth;
    }
}

// WinMain has to return straight after KitInit fails: the record holds three calls, without even a
// KitEnd.
TEST_F(StartUpTest, AFailedKitStartEndsAtOnce) {
    headless::SetKitInitFails(true);
    EXPECT_EQ(WinMain(), -1);
    std::vector<std::string> ops;
    for (const auto& call : headless::Record()) ops.push_back(call.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"ChangeWindowMode", "SetScreenMode", "KitInit"}))
        << "no title, no loads, no frame";
    EXPECT_EQ(headless::Calls(), 0);
}

// The game itself, started where there is no display (over ssh, say): it
// ends at once with a failure and one line that says why.
TEST(StartUpProgramTest, WithoutADisplayTheGameSaysSoInOneLine) {
    const std::string game = (std::filesystem::path(PORTECA_SCENARIO).parent_path() / "porteca").string();
    // Without this check a game that was not built would show up only as a puzzling difference in
    // status and text.
    ASSERT_TRUE(std::filesystem::exists(game)) << game;
    // The order of the redirections matters: standard error first goes where standard output
    // pointed, and only then is standard output thrown away. The other way round, both would be
    // lost. The env options remove the variables through which a display could be found.
    const shell_test::CommandOutput ran =
        shell_test::RunCommand("cd '" + std::string(PORTECA_RUN_DIR) +
                               "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR '" +
                               game + "' 2>&1 >/dev/null");
    // An exit value of -1 arrives as 255, because only its low eight bits are passed on.
    EXPECT_EQ(ran.status, 255);
    EXPECT_EQ(ran.text, "porteca: cannot open the game window: no display (DISPLAY and WAYLAND_DISPLAY are not set)\n");
}

TEST_F(StartUpTest, HoweverTheTitleEndsTheStrategyScreenStarts) {
    // The call that ends the title and the call that closes the strategy screen present nothing,
    // so presented is calls less two. In the failed key read, calls 1, 3 and 4 present a frame,
    // call 2 ends the title and call 5 closes: 3 presented of 5.
    struct Case {
        const char* what;
        int closeAt;
        int keyFailAt;   // 0: never
        int leftFrom;    // 0: never
        int titleEnds;   // the call in which the title ends
        int presented;
        int calls;
    } const cases[] = {
        {"closed during the title: the strategy screen shows no frame", 3, 0, 0, 3, 2, 4},
        {"a failed key read during the title", 5, 2, 0, 2, 3, 5},
        {"the left button during the title", 4, 0, 3, 3, 2, 4},
    };
    for (const Case& c : cases) {
        // WinMain has already run in the case before, so the headless kit and the game state are
        // set afresh; otherwise the counts and the single music call would include the earlier
        // run.
        headless::Install();
        headless::SetQuiet(true);
        ResetGameState();
        headless::CloseAt(c.closeAt);
        // A zero must not reach KeyFailAt or MouseAt, as it stands for never in the table.
        if (c.keyFailAt) headless::KeyFailAt(c.keyFailAt);
        if (c.leftFrom) headless::MouseAt(c.leftFrom, 5, 5, MouseLeft);
        EXPECT_EQ(WinMain(), 0) << c.what;
        EXPECT_EQ(headless::Presented(), c.presented) << c.what;
        EXPECT_EQ(headless::Calls(), c.calls) << c.what;
        const auto music = Named("PlayMusicFile");
        ASSERT_EQ(music.size(), 1u) << c.what << ": the strategy screen is set up once";
        EXPECT_EQ(music[0].text, "music//bgm0018 guitar minor.mp3") << c.what;
        // The music carries the number of the call that ended the title, so the strategy screen
        // was set up before the next call began.
        EXPECT_EQ(music[0].call, c.titleEnds) << c.what << ": right after the title";
        EXPECT_EQ(CountOf("LoadImage", "cg//map1.bmp"), 1) << c.what;
        EXPECT_EQ(headless::Record().back().op, "KitEnd") << c.what;
        EXPECT_TRUE(headless::Ended()) << c.what;
    }
}

}  // namespace
