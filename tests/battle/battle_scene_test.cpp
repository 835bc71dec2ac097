// The battle scene on the headless kit: its set-up, its end by the sun or an
// army, the single write-back, the recruit offer and the HUD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/army.h"
#include "battle/battle.h"
#include "campaign/countries.h"
#include "campaign/units.h"
#include "strategy/commands.h"
#include "tests/shell/record_util.h"
#include "tests/support/game_fixture.h"

namespace {

using shell_test::IndexOf;
using shell_test::Named;

// Index into GeneralTable, as is Enemy.
constexpr int Player = 0;
constexpr int Enemy = 7;  // a general of 警察

// A general that never acts: no speed, no soldiers.
UnitRecord Idle(const char* name, int owner, double hp) {
    // Clearing the record supplies the zero speed and zero soldiers; with no speed the gauge stays
    // empty.
    UnitRecord u{};
    u.name = name;
    u.hp = hp;
    // Fixed, while hp may be passed as zero or below to make a fallen general.
    u.maxHp = 100;
    u.attack = 10;
    u.owner = owner;
    u.scale = 1.0;
    u.width = 24;
    u.height = 32;
    return u;
}

// Drives the scene in two ways. Fight runs a whole battle, which the headless kit ends or steers
// through scheduled input. Armies builds a chosen end state by hand, after which a test calls
// CheckEnd or WriteBackResult directly without any frame passing.
class BattleTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GeneralTable[Player] = Idle("プレイヤー", CountryPlayer, 100);
        GeneralTable[Enemy] = Idle("敵", CountryPolice, 100);
        // Every country starts active, so a 0 found later was written by the battle.
        for (int c = 0; c < CountryCount; ++c) Countries.country[c].active = 1;
        Countries.country[CountryKingdom].tax = 600;
        // The class-qualified name calls this class's own Init, without virtual dispatch.
        JudgeToNakama.CJudgeToNakama::Init();
        // Off the screen with no button pressed, so a recruit offer stays open until a test
        // presses one of its buttons.
        headless::SetMouse(-100, -100, 0);
        headless::ClearRecord();
    }
    void Fight() { BattleScene.Run(Player, CountryPlayer, Enemy, CountryPolice); }

    // Both armies as set-up places them, then slot 0 of each as given.
    void Armies(double playerHp, int playerState, double enemyHp, int enemyState) {
        // Each army is reset before placing, because PlaceGeneral needs a free slot and the armies
        // outlive a single test.
        PlayerArmy.Reset();
        PlayerArmy.PlaceGeneral(Player, 1);
        EnemyArmy.Reset();
        EnemyArmy.PlaceGeneral(Enemy, 0);
        // Overwritten after PlaceGeneral, which copies hp from the table and sets the slot
        // fighting. State and hp are given separately because the end test reads the state and the
        // write-back the hp.
        PlayerArmy.slots[0].unit.hp = playerHp;
        PlayerArmy.slots[0].state = playerState;
        EnemyArmy.slots[0].unit.hp = enemyHp;
        EnemyArmy.slots[0].state = enemyState;
        // A fresh sun means time remains, and the cleared flags allow CheckEnd to write a result
        // again.
        BattleScene.sun.Init();
        BattleScene.resultWritten = 0;
        BattleScene.battleOver = 0;
    }
};

TEST_F(BattleTest, SetUpPlaysTheEnemysMusicAndLoadsUnderTheKeysTheStepsLeave) {
    // The window closes at the first frame, so set-up runs in full but no fight follows.
    headless::CloseAt(1);
    Fight();

    const auto plays = Named("PlayMusicFile");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].text, "music\\d3.mp3");
    EXPECT_EQ(plays[0].args.at(0), 3);
    EXPECT_LT(IndexOf("StopMusicFile"), IndexOf("PlayMusicFile"));

    // The key in force at each load, from the record of colour keys.
    std::vector<std::string> loads;
    // The replay assumes black at the start and then follows each recorded key change. A load is
    // paired with the last key set before it, which shows when a step relies on a key left by an
    // earlier one.
    unsigned key = 0x000000;
    for (const headless::KitCall& c : headless::Record()) {
        if (c.op == "SetTransparentColor")
            key = (unsigned(c.args[0]) << 16) | (unsigned(c.args[1]) << 8) | unsigned(c.args[2]);
        if (c.op == "LoadImage" || c.op == "LoadImageTiles") {
            // Room for six hex digits and the terminating zero.
            char hex[8];
            std::snprintf(hex, sizeof hex, "%06x", key);
            loads.push_back(c.text + " " + hex);
        }
    }
    // Order matters as much as the keys. Num.bmp appears twice, for the HUD digits and then the
    // damage digits. The map sets no key of its own and loads under the white left by the sun.
    const std::vector<std::string> expected = {
        "cg//Num.bmp 000000",      "cg//effect2.bmp 000000", "cg//effect3.bmp 000000",
        "cg//LEVELUP.bmp 000000",  "cg//efe1.bmp 484848",    "cg//effect4.bmp 000000",
        "cg//effect4.bmp 000000",  "cg//BLOCK.bmp 000000",   "cg//efe_than.bmp ffffff",
        "cg//Num.bmp 000000",      "cg//tama1.bmp 000000",   "cg//fire.bmp 000000",
        "cg//lazer.bmp 000000",    "cg//weapon.bmp 000000",  "cg//sun.bmp ffffff",
        "cg//BattleMap1.jpg ffffff",
    };
    EXPECT_EQ(loads, expected);
    EXPECT_EQ(headless::TextSize(), 21);
    EXPECT_TRUE(headless::Ended()) << "a closed window ends the kit";
    EXPECT_DOUBLE_EQ(GeneralTable[Enemy].hp, 100) << "nothing written back";
}

TEST_F(BattleTest, TimeIsUpInThe2774thFrameWhichIsNotShown) {
    Fight();
    // The sun starts at 800 and moves 0.3 a frame. After 2773 frames it is at -31.9, after 2774 at
    // -32.2, the first value at or below the limit of -32.
    EXPECT_EQ(headless::Calls(), 2774);
    EXPECT_EQ(headless::Presented(), 2773);
    EXPECT_FALSE(headless::Ended()) << "the battle's own end keeps the kit";
    EXPECT_LE(BattleScene.sun.x, -32.0);
    EXPECT_EQ(BattleScene.resultWritten, 1);
    EXPECT_EQ(BattleScene.battleOver, 1);
    EXPECT_TRUE(Named("DrawImageRotated", 0).size() > 0);
    EXPECT_EQ(GeneralTable[Enemy].soldiers, 0);
    // Time running out leaves both generals alive, so no country is defeated and no offer delays
    // the end.
    EXPECT_EQ(Countries.country[CountryPolice].active, 1) << "the enemy general lives";
}

TEST_F(BattleTest, EscapeEndsTheKitAfterShowingItsFrameAndWritesNothingBack) {
    GeneralTable[Enemy].soldiers = 4;
    headless::KeyAt(10, KeyEscape, true);
    Fight();
    EXPECT_EQ(headless::Calls(), 10);
    // Escape still shows the frame it was pressed in, hence ten calls and ten presentations; when
    // time runs out or an offer is answered, the last frame is skipped.
    EXPECT_EQ(headless::Presented(), 10);
    EXPECT_TRUE(headless::Ended());
    EXPECT_EQ(BattleScene.resultWritten, 0);
    EXPECT_EQ(GeneralTable[Enemy].soldiers, 4) << "the table keeps its own count";
}

// The enemy army falls in the 40th frame; the offer then runs frame by frame
// with the sun and the armies standing still, until the decline button.
TEST_F(BattleTest, DuringTheOfferTheSunStandsAndTheAnsweringFrameIsNotShown) {
    double sunAtEnd = 0, sunLater = 0;
    int writesSeen = 0;
    // The hook runs once per frame with the frame's number. It captures locals by reference, so it
    // must be removed before the test returns, which the call after Fight does.
    headless::OnCall([&](int call) {
        if (call == 40)
            for (BattleSlot& s : EnemyArmy.slots) {
                // Both are needed: the free state makes the army wiped, and hp below zero makes
                // its general count as fallen, without which no offer would appear.
                s.unit.hp = -1;
                s.state = SlotFree;
            }
        if (call == 42) sunAtEnd = BattleScene.sun.x;
        if (call == 60) sunLater = BattleScene.sun.x;
        if (call > 40 && BattleScene.resultWritten) ++writesSeen;
        if (call == 61) headless::SetMouse(550, 300, MouseLeft);  // 仲間にしない
    });
    Fight();
    headless::OnCall(nullptr);

    EXPECT_EQ(headless::Calls(), 61);
    EXPECT_EQ(headless::Presented(), 60) << "the frame of the answer is not shown";
    EXPECT_FALSE(headless::Ended());
    // 800 - 12 = 788. The 40th frame still moves the sun before the end is found; the frames of
    // the offer do not.
    EXPECT_NEAR(sunAtEnd, 800.0 - 0.3 * 40, 1e-9) << "40 simulated frames";
    EXPECT_DOUBLE_EQ(sunLater, sunAtEnd);
    // Frames 41 to 61 each find the flag set, which makes 21.
    EXPECT_EQ(writesSeen, 21) << "written in the 40th frame, before every later one";
    EXPECT_DOUBLE_EQ(GeneralTable[Enemy].hp, -1);
    EXPECT_EQ(GeneralTable[Enemy].owner, CountryPolice) << "declined";
}

TEST_F(BattleTest, TheOutcomeIsWrittenOnceAndTheOfferRunsFrameByFrame) {
    Armies(100, SlotFighting, -5, SlotFree);
    // This call already writes the result, although it returns false: the return value tells
    // whether the battle is finished, not whether the outcome is stored.
    EXPECT_FALSE(BattleScene.CheckEnd(Player, CountryPlayer, Enemy, CountryPolice)) << "no press: no answer";
    EXPECT_DOUBLE_EQ(GeneralTable[Enemy].hp, -5);
    EXPECT_EQ(Countries.country[CountryPolice].active, 0) << "its last general fell";

    // Differs from the -5 already stored. A write-back following the answer would put -99 in the
    // table in place of the joined general's 1.0.
    EnemyArmy.slots[0].unit.hp = -99;
    headless::SetMouse(250, 300, MouseLeft);  // the join button
    EXPECT_TRUE(BattleScene.CheckEnd(Player, CountryPlayer, Enemy, CountryPolice));
    EXPECT_DOUBLE_EQ(GeneralTable[Enemy].hp, 1.0) << "joined, and not written back again";
    EXPECT_EQ(GeneralTable[Enemy].owner, CountryPlayer);
}

TEST_F(BattleTest, NothingEndsWhileBothArmiesFightAndTimeRemains) {
    // Zero hp with the state still fighting: the end waits for the state to change, so a unit out
    // of hp does not finish the battle by itself.
    Armies(100, SlotFighting, 0, SlotFighting);
    EXPECT_FALSE(BattleScene.CheckEnd(Player, CountryPlayer, Enemy, CountryPolice));
    EXPECT_EQ(BattleScene.resultWritten, 0);
    EXPECT_EQ(BattleScene.battleOver, 0);
}

TEST_F(BattleTest, WriteBackDefeatsACountryOnlyWhenNoGeneralOfItLives) {
    struct Case {
        const char* name;
        double playerHp, enemyHp;
        bool otherPoliceGeneralLives;
        // Expected values after the write-back; uses is the player's armyTrainingUses.
        int playerActive, policeActive, playerTax, policeTax, uses;
    } cases[] = {
        {"enemy's last general falls", 50, 0, false, 1, 0, 160, 0, 1},
        {"another of its generals lives", 50, 0, true, 1, 1, 100, 60, 0},
        {"the player's last general falls", -3, 20, false, 0, 1, 100, 60, 0},
    };
    // A defeated enemy country loses its tax to the player, 100 + 60 = 160 and 0, and adds one
    // training use. When the player's country falls it goes inactive, but no tax moves: 100 and 60
    // stay.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the training uses counted in the previous case.
        Countries.country[CountryPlayer] = CountryRecord{};
        Countries.country[CountryPlayer].active = 1;
        Countries.country[CountryPlayer].tax = 100;
        Countries.country[CountryPolice].active = 1;
        Countries.country[CountryPolice].tax = 60;
        // The second police general takes no part in the battle; its hp in the table alone decides
        // whether the country survives.
        GeneralTable[8] = Idle("警察二", CountryPolice, c.otherPoliceGeneralLives ? 10 : 0);
        Armies(c.playerHp, SlotFighting, c.enemyHp, SlotFighting);
        EnemyArmy.slots[3].state = SlotFighting;  // a soldier still standing
        EnemyArmy.slots[3].unit.hp = 7;

        BattleScene.WriteBackResult(Player, CountryPlayer, Enemy, CountryPolice);

        EXPECT_DOUBLE_EQ(GeneralTable[Player].hp, c.playerHp);
        EXPECT_DOUBLE_EQ(GeneralTable[Enemy].hp, c.enemyHp);
        // Counted from the army's slots, the general excluded, and stored even when the general's
        // own hp is 0.
        EXPECT_EQ(GeneralTable[Enemy].soldiers, 1) << "a fallen general keeps its survivors";
        EXPECT_EQ(Countries.country[CountryPlayer].active, c.playerActive);
        EXPECT_EQ(Countries.country[CountryPolice].active, c.policeActive);
        EXPECT_EQ(Countries.country[CountryPlayer].tax, c.playerTax);
        EXPECT_EQ(Countries.country[CountryPolice].tax, c.policeTax);
        EXPECT_EQ(Countries.country[CountryPlayer].armyTrainingUses, c.uses);
    }
}

TEST_F(BattleTest, TheRecruitOfferIsMadeOnlyForAFallenGeneralThatCanJoin) {
    struct Case {
        const char* name;
        int owner;
        double hp;
        int kingdomTax;
        int livePlayerGenerals;
        bool offered;
    } cases[] = {
        {"a fallen general of 警察", CountryPolice, 0, 600, 1, true},
        {"it survived", CountryPolice, 0.5, 600, 1, false},
        {"the player already has five", CountryPolice, 0, 600, 5, false},
        {"four live after the battle", CountryPolice, -1, 600, 4, true},
        {"帝国 before the kingdom falls", CountryEmpire, 0, 600, 1, false},
        {"帝国 after the kingdom falls", CountryEmpire, 0, 0, 1, true},
        {"古代", CountryAncient, 0, 0, 1, false},
    };
    // An offer needs hp at or below 0 and fewer than five living player generals. The empire's
    // general also needs the kingdom's tax to be 0, and the ancient country's is refused even
    // then.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Turns the whole table, the player's own general included, into fallen strays, so the
        // number of living player generals is exactly the case's. Those go to 10 and up, clear of
        // Enemy at 7.
        for (int g = 0; g < UnitCount; ++g) GeneralTable[g] = Idle("", CountryStray, 0);
        for (int g = 0; g < c.livePlayerGenerals; ++g) GeneralTable[10 + g] = Idle("味方", CountryPlayer, 10);
        GeneralTable[Enemy] = Idle("敵", c.owner, c.hp);
        Countries.country[CountryKingdom].tax = c.kingdomTax;
        BattleScene.battleOver = 0;
        headless::ClearRecord();

        const bool answered = BattleScene.JudgeRecruit(Enemy);

        EXPECT_EQ(BattleScene.battleOver, 1);
        // JudgeRecruit returns true when nothing is left to wait for, which covers the cases
        // without an offer. It marks the battle as over either way.
        EXPECT_EQ(answered, !c.offered) << "without a press an offer stays open";
        EXPECT_EQ(Named("DrawImageRotated").empty(), !c.offered) << "the buttons are drawn only for an offer";
    }
}

TEST_F(BattleTest, TheHudShowsTruncatedMoneyTheGaugeAndBothCounts) {
    BattleHud.Init();
    Countries.country[CountryPlayer].money = 2999.9;
    Countries.country[CountryPlayer].specialGauge = 40;
    PlayerArmy.Reset();
    EnemyArmy.Reset();
    // Hp without a fighting state is enough for the soldier count. The loops start at 1 because
    // slot 0, the general's, is not counted.
    for (int i = 1; i <= 45; ++i) PlayerArmy.slots[i].unit.hp = 1;
    for (int i = 1; i <= 7; ++i) EnemyArmy.slots[i].unit.hp = 1;
    headless::ClearRecord();

    BattleHud.Draw();

    const auto texts = Named("DrawTextFormat");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, " 2999");
    // Just x and y are compared; later arguments are ignored.
    EXPECT_EQ(std::vector<double>(texts[0].args.begin(), texts[0].args.begin() + 2), (std::vector<double>{690, 110}));
    EXPECT_EQ(texts[1].text, "   40");
    EXPECT_EQ(std::vector<double>(texts[1].args.begin(), texts[1].args.begin() + 2), (std::vector<double>{690, 75}));

    // Four pictures, then the player's 45 and the enemy's 7.
    std::vector<std::pair<int, int>> at;
    for (const auto& c : Named("DrawImageRotated")) at.push_back({int(c.args[0]), int(c.args[1])});
    // After the four pictures come the digits, from right to left and 24 apart, the width of a
    // digit tile: 452 and 428 for 45, then 360 for 7, with no leading zero.
    const std::vector<std::pair<int, int>> expected = {{520, 570}, {280, 570}, {660, 120}, {660, 85},
                                                       {452, 570}, {428, 570}, {360, 570}};
    EXPECT_EQ(at, expected);
}

}  // namespace
