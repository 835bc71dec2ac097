// Whole strategy frames on the headless kit: the turn handed on by a held
// button, the enemy countries' messages and attacks, the late entries, the
// final stage, the end of the game and the opacity of the command groups.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "strategy_support.h"

using namespace strategy_test;

namespace {

// The state as each ProcessMessage call begins.
struct Snapshot {
    // Counted from 1. As the snapshot is taken when the call begins, the effect of the frame at
    // call n is first seen in snapshot n + 1.
    int call;
    int currentCountry;
    int turnCount;
    // Stays 1 while an enemy's attack waits for the player to choose a general, and is 0 again
    // once the turn has moved on.
    int actionDecided;
    int selectedGeneral;
    int selectedCountry;
    int hostility[CountryCount];
};

// Runs the real strategy loop under a script. A test arranges the globals, lays down mouse, key
// and close events by ProcessMessage call number, and then starts the loop, which returns when the
// window closes or the game ends. Play keeps a snapshot at each call, because the globals
// afterwards show just the last state. Messages and battles make calls of their own inside a
// strategy frame, so call numbers are not frame numbers.
class StrategyGame : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Arrange();
    }

    // A fresh kit and game for the next case of a table.
    void Restart() {
        // The kit of the previous case is still up and has to end before SetUp starts another. The
        // cases count calls from 1 and search the whole record, so neither may carry over.
        KitEnd();
        GameTest::SetUp();
        Arrange();
    }

    // Does not enter the strategy screen: Strategy.Run does that itself, and a test that calls a
    // single method without Run calls EnterStrategy first. The button sizes are set after the
    // objects are loaded.
    void Arrange() {
        shots.clear();
        ResetGameState();
        StartUp();
        SizeButtons();
        headless::UseFixedTextWidth(8);
    }

    // Runs the strategy screen until the window closes at call closeAt.
    void Play(int closeAt) {
        // The call that closes the window shows no frame, so Play(2) runs one frame, at call 1, if
        // nothing in it makes further calls.
        headless::CloseAt(closeAt);
        // Runs at each call and not once before the loop, so that the value is also in place at
        // the first call made inside a battle.
        headless::OnCall([this](int call) {
            // Battles here end by time in their first frame: these tests are
            // about the strategy screen around them.
            BattleScene.sun.x = -1000.0;
            Snapshot s{call, Turn.currentCountry, Turn.turnCount, Turn.actionDecided, SelectedGeneral,
                       SelectedCountry, {}};
            for (int k = 0; k < CountryCount; ++k) s.hostility[k] = Countries.country[k].hostility;
            shots.push_back(s);
        });
        Strategy.Run();
        // The callback holds this, so it must not stay registered after the run.
        headless::OnCall(nullptr);
    }

    // The reference points into shots and is good until the next Restart or Play. A missing call
    // is recorded as a failure and gives a snapshot of -1 values, so the checks that follow still
    // have something to read.
    const Snapshot& At(int call) const {
        for (const Snapshot& s : shots) {
            if (s.call == call) return s;
        }
        static const Snapshot none{-1, -1, -1, -1, -1, -1, {}};
        ADD_FAILURE() << "no snapshot at call " << call;
        return none;
    }

    // The first call that began with the turn counter at count, or -1.
    int FirstCallWithTurnCount(int count) const {
        // The change itself happened during the call before the one returned. Calls made inside
        // messages are searched too, as they have snapshots of their own.
        for (const Snapshot& s : shots) {
            if (s.turnCount == count) return s.call;
        }
        return -1;
    }

    std::vector<Snapshot> shots;
};

// Only these countries are active; the enemies' hostility decides their action.
void ActiveOnly(std::initializer_list<int> ids, int hostility) {
    // Country 0, the player's, is switched off with the others, so callers list it as well. A test
    // that wants another hostility for one country sets it after this call.
    for (auto& c : Countries.country) c.active = 0;
    for (int id : ids) {
        Countries.country[id].active = 1;
        Countries.country[id].hostility = hostility;
    }
}

void Kill(std::initializer_list<int> generals) {
    // HP 0 is what makes a general fallen; the owner and the other fields stay as they are, which
    // the final stage cases build on.
    for (int g : generals) GeneralTable[g].hp = 0;
}

const Button& TurnEnd() { return TurnEndCommand.buttons[0]; }

// Texts drawn during one call that start with prefix.
int TextsAtCallStarting(int call, const std::string& prefix) {
    int n = 0;
    for (const auto& c : headless::Record()) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix without scanning the text.
        if (c.call == call && c.op == "DrawTextFormat" && c.text.rfind(prefix, 0) == 0) ++n;
    }
    return n;
}

// Gives a ProcessMessage call number, not a position in the record. StopMusicFile is looked up
// with it as the sign that a battle or an end scene began.
int FirstCallOf(const std::string& op) {
    for (const auto& c : headless::Record()) {
        if (c.op == op) return c.call;
    }
    return -1;
}

bool Loaded(const std::string& path) {
    for (const auto& c : headless::CallsNamed("LoadImage")) {
        if (c.text == path) return true;
    }
    return false;
}

// ---- the turn end

// Each rest or recruitment message takes 61 ProcessMessage calls (60 shown, the
// 61st drawn and left) inside its strategy frame.
TEST_F(StrategyGame, AHeldTurnEndButtonHandsTheTurnOnAndEndsTheNextTurnInItsFirstOpenFrame) {
    struct Case {
        const char* what;
        bool kingdomActive;
        int playerFrame;  // the call of the first frame of the player's next turn
    };
    // A frame that shows a message takes its own call and 61 more, so the next one begins 62
    // later: 1, 63, 125, 187. With 王国 active, the frame at 187 also shows a message, which moves
    // the player's turn to 187 + 62 = 249.
    const Case cases[] = {
        // Frames at calls 1, 63 and 125 run countries 2, 3 and 4; the frame at
        // 187 wraps in its skip, so the buttons open in the frame at 188.
        {"the wrap falls in the next frame's skip", false, 188},
        // 王国 acts in the frame at 187 and wraps in the same call.
        {"the last country wraps in its own call", true, 249},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Hostility 0 makes the enemies rest or recruit, which keeps battles out of the count of
        // calls.
        if (c.kingdomActive) ActiveOnly({0, 2, 3, 4, 6}, 0);
        else ActiveOnly({0, 2, 3, 4}, 0);
        // The button stays down for the whole run, so it is still held when the player's next turn
        // opens.
        headless::MouseAt(1, TurnEnd().x, TurnEnd().y, MouseLeft);

        // The turn ends in the frame at playerFrame and shows in the snapshot one later, so the
        // window may close no earlier than two after it.
        Play(c.playerFrame + 2);

        EXPECT_EQ(At(2).turnCount, 1) << "the turn ended in the first frame";
        EXPECT_EQ(At(2).currentCountry, CountryStray) << "野良 acts inside the first frame";
        EXPECT_EQ(At(63).currentCountry, CountryPolice);
        EXPECT_EQ(At(125).currentCountry, CountryElf);
        EXPECT_EQ(At(c.playerFrame).currentCountry, 0);
        EXPECT_EQ(At(c.playerFrame).turnCount, 1);
        EXPECT_EQ(FirstCallWithTurnCount(2), c.playerFrame + 1) << "the held button ends the turn at once";
        EXPECT_EQ(FirstCallOf("StopMusicFile"), -1) << "no battle and no end scene";
    }
}

// ---- the timed message

TEST_F(StrategyGame, TheTimedMessageShowsSixtyFramesAndEndsEarlyOnEscapeOrClose) {
    struct Case {
        const char* what;
        int escapeAt;  // 0: never
        int closeAt;   // 0: never
        int presented;
        int calls;
    };
    const Case cases[] = {
        {"60 frames shown, the 61st drawn and left", 0, 0, 60, 61},
        {"Escape held from the start shows one frame", 1, 0, 1, 1},
        {"Escape in the tenth frame ends it after that frame", 10, 0, 10, 10},
        {"a closed window ends it before its frame", 0, 5, 4, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // ShowMessage is called without Run, so the screen is set up by hand and the counts below
        // belong to the message alone.
        EnterStrategy();
        SelectedCountry = CountryPolice;
        if (c.escapeAt) headless::KeyAt(c.escapeAt, KeyEscape, true);
        if (c.closeAt) headless::CloseAt(c.closeAt);
        headless::MouseAt(1, -100, -100, MouseRight);

        Strategy.ShowMessage("警察のテストが休息している！");

        EXPECT_EQ(headless::Presented(), c.presented);
        EXPECT_EQ(headless::Calls(), c.calls);
        // The call that finds the window closed draws nothing, so the last drawing is one earlier:
        // closing at call 5 leaves call 4. Without a close, the last call has drawn even if its
        // frame was not presented.
        const int lastDrawn = c.closeAt ? c.calls - 1 : c.calls;
        EXPECT_EQ(TextsAtCallStarting(lastDrawn, "警察のテストが休息している！"), 1)
            << "the last frame drawn holds the message";
        EXPECT_EQ(SelectedCountry, -1) << "the panel's right button works during the message";
    }
}

TEST_F(StrategyGame, EnemyRestAndRecruitmentApplyTheRuleAndAlwaysAnnounceIt) {
    // A rest costs 300 and here gives 6250 HP, half of 12500, so 1000 becomes 7250. A full troop
    // of 35 grows by one place and one soldier for 1250, leaving 750 of 2000. A troop of 20 with
    // 25 places pays 500 and stops at 25, although 10 were on offer. A general for whom nothing
    // was done keeps canAct at 1.
    struct Case {
        const char* what;
        bool rest;
        double money;
        int soldiers, maxSoldiers;
        double moneyAfter;
        int soldiersAfter, maxSoldiersAfter;
        double hpAfter;
        unsigned char canActAfter;
        bool escape;
        const char* text;
    };
    // ディラ, the only live general of 野良, at 1000 of 12500 HP.
    const Case cases[] = {
        {"a rest paid with 300", true, 300, 7, 7, 0, 7, 7, 7250, 0, false, "野良のディラが休息している！"},
        {"a rest with 299 changes nothing", true, 299, 7, 7, 299, 7, 7, 1000, 1, false,
         "野良のディラが休息している！"},
        {"a full troop of 35 grows to 36 for 1250", false, 2000, 35, 35, 750, 36, 36, 1000, 0, false,
         "野良のディラが徴兵しています！"},
        {"a troop below strength gets 10 for 500", false, 500, 20, 25, 0, 25, 25, 1000, 0, false,
         "野良のディラが徴兵しています！"},
        {"a full troop of 50 stays", false, 90000, 50, 50, 90000, 50, 50, 1000, 1, false,
         "野良のディラが徴兵しています！"},
        {"Escape shortens the message, not the rule", false, 500, 20, 25, 0, 25, 25, 1000, 0, true,
         "野良のディラが徴兵しています！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        EnterStrategy();
        // With one general left alive the choice of who rests or recruits is fixed, and so is the
        // name in the message.
        Kill({4, 5});
        UnitRecord& dira = GeneralTable[3];
        dira.hp = 1000;
        dira.soldiers = c.soldiers;
        dira.maxSoldiers = c.maxSoldiers;
        Countries.country[CountryStray].money = c.money;
        // AiRest and AiConscript take no argument; the country they act for is the one whose turn
        // it is.
        Turn.currentCountry = CountryStray;
        if (c.escape) headless::KeyAt(1, KeyEscape, true);

        if (c.rest) Countries.AiRest();
        else Countries.AiConscript();

        EXPECT_DOUBLE_EQ(Countries.country[CountryStray].money, c.moneyAfter);
        EXPECT_EQ(dira.soldiers, c.soldiersAfter);
        EXPECT_EQ(dira.maxSoldiers, c.maxSoldiersAfter);
        EXPECT_DOUBLE_EQ(dira.hp, c.hpAfter);
        EXPECT_EQ(dira.canAct, c.canActAfter);
        EXPECT_EQ(headless::Presented(), c.escape ? 1 : 60);
        // The text is drawn once more than it is presented, as the 61st drawing is left unshown.
        EXPECT_EQ(CountText(c.text), c.escape ? 1 : 61);
        EXPECT_EQ(Turn.currentCountry, CountryStray) << "the turn is moved by the caller";
        const headless::KitCall* box = TextCall(c.text);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Arg(*box, 1), 20) << "the message line lies at y 20";
        // The first text has 14 characters of 3 bytes, 42 bytes or 336 pixels, so it starts at 400
        // - 168 = 232.
        EXPECT_EQ(Arg(*box, 0), 400 - static_cast<int>(std::string(c.text).size()) * 8 / 2) << "centred on 400";
    }
}

// ---- the enemy attack

TEST_F(StrategyGame, APendingAttackKeepsItsAttackerUntilALiveGeneralIsPressed) {
    struct Case {
        const char* what;
        int pressAt;
        unsigned char kaniCanAct;
        int battleCall;
    };
    const Case cases[] = {
        {"a press held as the attack is decided fights in that frame", 1, 1, 1},
        {"a general who could not act is taken from the second frame", 1, 0, 2},
        {"the attack waits over many frames", 6, 1, 6},
    };
    const int kaniX = 350, kaniY = 540;  // list cell 1
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        ActiveOnly({0, 2, 3}, 0);
        // Only 警察 attacks. 野良 is kept active because an inactive country's marker cannot be picked
        // during the wait.
        Countries.country[CountryPolice].hostility = 99;
        Turn.currentCountry = CountryPolice;
        GeneralTable[1].canAct = c.kaniCanAct;
        headless::MouseAt(1, -100, -100, 0);
        if (c.pressAt > 2) {
            // A country picked on the map while the attack waits.
            const CountryRecord& stray = Countries.country[CountryStray];
            headless::MouseAt(2, stray.markerX, stray.markerY, MouseLeft);
            headless::MouseAt(3, -100, -100, 0);
        }
        // Must come after the mouse is put away above: when pressAt is 1 both apply to call 1, and
        // the press has to be the one that holds.
        headless::MouseAt(c.pressAt, kaniX, kaniY, MouseLeft);
        // Releases the button once the battle has begun, so the press does not select a general
        // again in the frames after it.
        headless::MouseAt(c.battleCall + 1, -100, -100, 0);

        Play(c.battleCall + 4);

        // Snapshot n shows what the frame at n - 1 left, so the message is looked for one call
        // earlier. When the battle starts at call 1 there was no wait, and the loop does not run.
        for (int call = 2; call <= c.battleCall; ++call) {
            SCOPED_TRACE(call);
            EXPECT_EQ(At(call).currentCountry, CountryPolice);
            EXPECT_EQ(At(call).actionDecided, 1);
            EXPECT_EQ(At(call).selectedGeneral, -1) << "no selection outlives an enemy frame";
            EXPECT_EQ(TextsAtCallStarting(call - 1, "警察の"), 1) << "the attack's message";
        }
        if (c.pressAt > 2) {
            EXPECT_EQ(At(3).selectedCountry, CountryStray);
        }
        // The battle runs inside that frame and ends in its own first one.
        EXPECT_EQ(FirstCallOf("StopMusicFile"), c.battleCall);
        const auto plays = headless::CallsNamed("PlayMusicFile");
        // The three are the strategy music at the start, the battle's, and the strategy music
        // again. The battle makes one call of its own, so the last comes one call after the battle
        // began.
        ASSERT_EQ(plays.size(), 3u);
        EXPECT_EQ(plays[1].call, c.battleCall);
        EXPECT_EQ(plays[1].text, "music\\d3.mp3");
        EXPECT_EQ(plays[2].call, c.battleCall + 1);
        EXPECT_EQ(plays[2].text, StrategyMusic);

        // Call battleCall + 1 belongs to the battle, so the next strategy frame is the one at + 2.
        // エルフ is not active here, and its turn is skipped in that frame.
        const Snapshot& after = At(c.battleCall + 2);
        EXPECT_EQ(after.currentCountry, CountryElf) << "the turn moved on after the battle";
        EXPECT_EQ(after.actionDecided, 0);
        EXPECT_EQ(after.selectedGeneral, -1);
        EXPECT_EQ(after.selectedCountry, -1);
        EXPECT_EQ(after.hostility[CountryPolice], 98) << "one less for the attack";
        EXPECT_EQ(Countries.country[CountryPolice].actingGeneral, -1);
        EXPECT_EQ(At(c.battleCall + 3).currentCountry, 0) << "the skip wraps to the player";
        for (int g = 0; g < UnitCount; ++g) EXPECT_EQ(GeneralTable[g].canAct, 1);
    }
}

TEST_F(StrategyGame, TheAttackerStaysTheSameOverTheWait) {
    ActiveOnly({0, 3}, 99);
    Turn.currentCountry = CountryPolice;
    headless::MouseAt(1, -100, -100, 0);
    std::vector<int> attackers;
    // Snapshots do not hold the acting general, so this test registers its own callback and runs
    // the loop without Play. The callback writes to a local vector and has to be removed before
    // the test returns.
    headless::OnCall([&](int) { attackers.push_back(Countries.country[CountryPolice].actingGeneral); });
    headless::CloseAt(30);
    Strategy.Run();
    headless::OnCall(nullptr);
    ASSERT_GE(attackers.size(), 29u);
    EXPECT_EQ(attackers[0], -1) << "no attacker before the first frame";
    for (size_t i = 1; i < attackers.size(); ++i) {
        // Either general may be the attacker; what counts is that the choice is made once and not
        // again in each waiting frame.
        EXPECT_TRUE(attackers[i] == 9 || attackers[i] == 10) << "a general of 警察";
        EXPECT_EQ(attackers[i], attackers[1]);
    }
    // With the close at call 30, the frames at calls 1 to 29 are shown. No general is pressed, so
    // the turn has not moved.
    EXPECT_EQ(headless::Presented(), 29);
    EXPECT_EQ(Turn.currentCountry, CountryPolice);
}

TEST_F(StrategyGame, ACountryWithoutALiveGeneralPassesItsTurnQuietly) {
    struct Case {
        const char* what;
        int hostility;  // 99 attacks, 0 rests or recruits
    };
    const Case cases[] = {{"an attack without an attacker", 99}, {"a rest or recruitment without a general", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        EnterStrategy();
        Kill({9, 10});
        Countries.country[CountryPolice].hostility = c.hostility;
        Turn.currentCountry = CountryPolice;
        const double money = Countries.country[CountryPolice].money;
        // Called directly, so one enemy turn is seen by itself. The country is still active; it
        // merely has nobody left to act.
        Turn.EnemyTurn();
        EXPECT_EQ(Turn.currentCountry, CountryElf);
        EXPECT_EQ(Turn.actionDecided, 0);
        EXPECT_EQ(Countries.country[CountryPolice].actingGeneral, -1);
        EXPECT_DOUBLE_EQ(Countries.country[CountryPolice].money, money);
        // A message would have presented at least one frame, so 0 shows that none was started.
        EXPECT_EQ(headless::Presented(), 0) << "nothing to announce";
        EXPECT_EQ(FirstCallOf("StopMusicFile"), -1) << "no battle";
    }
}

// ---- the late entries

TEST_F(StrategyGame, LateEntriesActInTheFrameOfTheTurnEnd) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* attackPrefix;
        int country;
    };
    // The turn count goes from 49 to 50 when the button is pressed, and 王国 enters once generals 11
    // to 13 have fallen. Hostility 99 makes the newcomer attack instead of rest, and the attack
    // then waits, so its turn is still open when the window closes.
    const Case cases[] = {
        {"帝国 at the end of the 50th turn",
         [] {
             Turn.turnCount = 49;
             Countries.country[CountryEmpire].hostility = 99;
         },
         "帝国の", CountryEmpire},
        {"王国 once エルフ is gone",
         [] {
             ActiveOnly({0}, 0);
             Kill({11, 12, 13});
             Countries.country[CountryKingdom].hostility = 99;
         },
         "王国の", CountryKingdom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Has to follow Restart, which resets the tables and counters that it changes.
        c.arrange();
        headless::MouseAt(1, TurnEnd().x, TurnEnd().y, MouseLeft);
        headless::MouseAt(2, -100, -100, 0);

        Play(3);

        EXPECT_EQ(TextsAtCallStarting(1, c.attackPrefix), 1) << "the newcomer attacks in the same frame";
        EXPECT_EQ(Countries.country[c.country].active, 1);
        EXPECT_EQ(Turn.currentCountry, c.country);
        EXPECT_EQ(EmpireSpawned, c.country == CountryEmpire ? 1 : 0);
        EXPECT_EQ(KingdomSpawned, c.country == CountryKingdom ? 1 : 0);
    }
}

// ---- the final stage and the end of the game

TEST_F(StrategyGame, EndTestsAndTheFinalStage) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* scene;  // nullptr: the game goes on
        unsigned char finalStage;
        unsigned char ancientActive;
    };
    // In the game over case both sides are wiped out, 0 and 1 for the player and 6 to 8 for 帝国, so
    // both end tests would hold and the order decides. The last case enters the final stage and
    // wins it in one frame, because 14 and 15 have already fallen when 古代 becomes active.
    const Case cases[] = {
        {"a fresh game goes on", [] {}, nullptr, 0, 0},
        {"game over is tested before game clear", [] { Kill({0, 1, 6, 7, 8}); }, "cg//GAME OVER.bmp", 0, 0},
        {"帝国 wiped out: game clear", [] { Kill({6, 7, 8}); }, "cg//Game Clear.bmp", 0, 0},
        {"帝国 gone and 皇帝 serves the player: the final stage",
         [] {
             Kill({6, 7});
             GeneralTable[8].owner = 0;
         },
         nullptr, 1, 1},
        {"a fallen 皇帝 of the player's counts too",
         [] {
             Kill({6, 7, 8});
             GeneralTable[8].owner = 0;
         },
         nullptr, 1, 1},
        {"皇帝 serves the player but 帝国 is active: no final stage",
         [] {
             GeneralTable[8].owner = 0;
             Countries.country[CountryEmpire].active = 1;
         },
         nullptr, 0, 0},
        {"the final stage is cleared by wiping out 古代",
         [] {
             Kill({6, 7, 14, 15});
             GeneralTable[8].owner = 0;
         },
         "cg//Game Clear.bmp", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        c.arrange();
        headless::MouseAt(1, -100, -100, 0);

        Play(2);

        const std::string scene = c.scene ? c.scene : "";
        for (const std::string path : {"cg//GAME OVER.bmp", "cg//Game Clear.bmp"}) {
            // Both pictures are checked in each case, so loading the wrong scene fails as well as
            // loading none, and a case without a scene must load neither.
            EXPECT_EQ(Loaded(path), scene == path) << path;
        }
        // The window closes at call 2, so a game that goes on presents the one frame at call 1.
        EXPECT_EQ(headless::Presented(), c.scene ? 0 : 1) << "the frame that starts a scene is not shown";
        EXPECT_EQ(FinalStage, c.finalStage);
        EXPECT_EQ(Countries.country[CountryAncient].active, c.ancientActive);
    }
}

// ---- the opacity of the groups

TEST_F(StrategyGame, OnlyTheOpenGroupsAreDrawnOpaque) {
    struct Case {
        const char* what;
        int currentCountry;
        int mouseX, mouseY, buttons;
        std::vector<int> unit, enemy, turnEnd;
    };
    const CountryRecord& stray = Countries.country[CountryStray];
    // These are the alpha values handed to SetBlendMode, one for each button in drawing order.
    const std::vector<int> open4{310, 310, 310, 310}, shut4{110, 110, 110, 110};
    const std::vector<int> open2{310, 310}, shut2{110, 110};
    // The mouse acts before the groups are drawn: a country pressed in the first frame opens its
    // group in that same frame, and the right button shuts the groups just as soon. The second
    // case needs no press, since the screen starts with general 0 selected.
    const Case cases[] = {
        {"a general and a country selected", 0, stray.markerX, stray.markerY, MouseLeft, open4, open2, {365}},
        {"a general selected", 0, -100, -100, 0, open4, shut2, {365}},
        {"the right button clears both selections", 0, -100, -100, MouseRight, shut4, shut2, {365}},
        {"an enemy turn shuts all three", CountryPolice, -100, -100, 0, shut4, shut2, {110}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Makes 警察 wait with an attack in the enemy turn case, so its frame is drawn without a
        // timed message. In the other cases it is not its turn.
        Countries.country[CountryPolice].hostility = 99;
        Turn.currentCountry = c.currentCountry;
        headless::MouseAt(1, c.mouseX, c.mouseY, c.buttons);

        Play(2);

        // A button that was not drawn makes the list shorter, so the comparison also checks that
        // each of the first four appeared, in order.
        EXPECT_EQ(ButtonAlphas(1, MyCommand, 4), c.unit);
        EXPECT_EQ(ButtonAlphas(1, EnemyCommand, 2), c.enemy);
        EXPECT_EQ(ButtonAlphas(1, TurnEndCommand, 1), c.turnEnd);
    }
}

}  // namespace
