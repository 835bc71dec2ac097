// The command buttons: what each button does when held, how it stops
// repeating, the opacity of the groups and the hit rectangles.
#include <gtest/gtest.h>

#include <functional>

#include "battle/effects.h"
#include "strategy_support.h"

using namespace strategy_test;

namespace {

// Every test starts from a fresh game: the player has 3000 money, general 0 is selected and can
// act, and country 0 has the turn. Tests that loop over cases and change the tables restore what
// they need in each pass.
class CommandTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        FreshGame();
    }
};

// ---- unit commands

struct UnitCommandCase {
    const char* what;
    // Index into MyCommand.buttons.
    int button;
    double money;
    // Unpaid cases have to leave the money, the general and the soldiers as they were; paid ones
    // spend the money down to 0.
    bool paid;
};

// Each command is tried with exactly its cost and with 1 less, which pins the limit from both
// sides. The money is a double but is compared as a whole number: 1999.99 counts as 1999 and does
// not reach 2000.
TEST_F(CommandTest, UnitCommandsPayWhenMoneyReachesTheCostAndAlwaysClearTheSelection) {
    const UnitCommandCase cases[] = {
        {"employ at full strength costs 500", 0, 500, true},
        {"employ with one less does nothing", 0, 499, false},
        {"training costs 200", 1, 200, true},
        {"training with one less does nothing", 1, 199, false},
        {"the inn costs 300", 2, 300, true},
        {"the inn with one less does nothing", 2, 299, false},
        {"army training costs 2000", 3, 2000, true},
        {"army training with one less does nothing", 3, 1999, false},
        {"the money is truncated before the test", 3, 1999.99, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A paid case changes the tables and uses up the army training, so each case needs a new
        // game. The case's own values have to be set after it.
        FreshGame();
        Countries.country[0].money = c.money;
        // At full hp the inn would have nothing to heal. Starting from 1000 of 4000 also shows
        // that training adds its 100 to both hp and maxHp.
        GeneralTable[0].hp = 1000;  // room for the inn
        // These are copies, since Update changes the tables in place.
        const UnitRecord before = GeneralTable[0];
        const UnitRecord soldierBefore = SoldierTable[0];
        const UnitRecord kaniSoldierBefore = SoldierTable[1];
        SelectedGeneral = 0;
        PressButton(MyCommand.buttons[c.button]);

        // The 4 is the number of buttons polled, indices 0 to 3.
        MyCommand.Update(4);

        EXPECT_EQ(SelectedGeneral, -1) << "the selection is cleared either way";
        // A reference to the live row, so it shows the state after the command.
        const UnitRecord& after = GeneralTable[0];
        if (!c.paid) {
            EXPECT_DOUBLE_EQ(Countries.country[0].money, c.money);
            EXPECT_EQ(after.canAct, 1);
            EXPECT_EQ(after.maxSoldiers, before.maxSoldiers);
            EXPECT_DOUBLE_EQ(after.hp, before.hp);
            EXPECT_DOUBLE_EQ(after.maxHp, before.maxHp);
            EXPECT_DOUBLE_EQ(SoldierTable[0].attack, soldierBefore.attack);
            EXPECT_EQ(Countries.country[0].armyTrainingUses, 1);
            continue;
        }
        // The money was exactly the cost, so any other price would leave a rest or a debt.
        EXPECT_DOUBLE_EQ(Countries.country[0].money, 0);
        switch (c.button) {
            case 0:
                // The general had its full number of soldiers, so employing raises the capacity
                // along with the count.
                EXPECT_EQ(after.maxSoldiers, 9);
                EXPECT_EQ(after.soldiers, 9);
                EXPECT_EQ(after.canAct, 0);
                break;
            case 1:
                // Training adds 100 to both values: 4000 becomes 4100 and 1000 becomes 1100. The
                // general is not healed to the new maximum.
                EXPECT_DOUBLE_EQ(after.maxHp, 4100);
                EXPECT_DOUBLE_EQ(after.hp, 1100);
                EXPECT_EQ(after.canAct, 0);
                break;
            case 2:
                // The inn gives back 2000 hp, from 1000 to 3000, which is still below the maximum
                // of 4000.
                EXPECT_DOUBLE_EQ(after.hp, 3000);
                EXPECT_EQ(after.canAct, 0);
                break;
            case 3:
                EXPECT_DOUBLE_EQ(SoldierTable[0].attack, soldierBefore.attack + 10);
                EXPECT_DOUBLE_EQ(SoldierTable[1].attack, kaniSoldierBefore.attack + 10)
                    << "every live general of the player's soldiers";
                // A fresh game allows one army training, and this one used it. The unpaid cases
                // above check that the 1 stays.
                EXPECT_EQ(Countries.country[0].armyTrainingUses, 0);
                EXPECT_EQ(after.canAct, 1) << "army training marks no general as used";
                break;
        }
    }
}

// With general 1 selected, both soldier rows still gain 10, to 50 and 70, and country 0 pays: 3000
// - 2000 = 1000.
TEST_F(CommandTest, ArmyTrainingActsOnThePlayersCountryWhicheverGeneralIsSelected) {
    SelectedGeneral = 1;
    PressButton(MyCommand.buttons[3]);
    MyCommand.Update(4);
    EXPECT_DOUBLE_EQ(Countries.country[0].money, 1000);
    EXPECT_DOUBLE_EQ(SoldierTable[0].attack, 50);
    EXPECT_DOUBLE_EQ(SoldierTable[1].attack, 70);
    EXPECT_EQ(SelectedGeneral, -1);
}

// Update(4) ends at index 3. Each of the polled commands clears the selection, so a general that
// is still selected shows that no button answered.
TEST_F(CommandTest, ButtonFourOfTheUnitGroupIsNeverPolled) {
    PressButton(MyCommand.buttons[4]);
    MyCommand.Update(4);
    EXPECT_EQ(SelectedGeneral, 0);
    EXPECT_EQ(Turn.currentCountry, 0);
}

// ---- attack and appease

struct EnemyCommandCase {
    const char* what;
    int country;
    int button;  // 0 attack, 1 appease
    int hostilityBefore;
    int hostilityAfter;
    double moneyAfter;
    // 0 when the command used up the general's action, 1 when it was refused.
    unsigned char canActAfter;
    // -1 after an attack; after an appease the country stays selected, even where the command did
    // nothing.
    int selectedCountryAfter;
};

// An appease costs 300 and takes 10 off the hostility, down to 0 at the lowest: 14 becomes 4, and
// 4 becomes 0. The two countries that cannot be appeased cost neither money nor the general's
// action, but the general is deselected all the same. An attack adds 5 and is free.
TEST_F(CommandTest, AttackAndAppeaseAgainstEachKindOfCountry) {
    const EnemyCommandCase cases[] = {
        {"appease 警察: -10 hostility for 300", CountryPolice, 1, 14, 4, 2700, 0, CountryPolice},
        {"appease floors hostility at 0", CountryPolice, 1, 4, 0, 2700, 0, CountryPolice},
        {"appease 帝国 does nothing at all", CountryEmpire, 1, 30, 30, 3000, 1, CountryEmpire},
        {"appease 古代 does nothing at all", CountryAncient, 1, 30, 30, 3000, 1, CountryAncient},
        {"attack 警察: +5 hostility, free", CountryPolice, 0, 14, 19, 3000, 0, -1},
        {"attack 帝国 like any country", CountryEmpire, 0, 30, 35, 3000, 0, -1},
        {"attack 古代 like any country", CountryAncient, 0, 0, 5, 3000, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshGame();
        // Both are made active so that a refused appease cannot be put down to an inactive
        // country.
        Countries.country[CountryEmpire].active = 1;
        Countries.country[CountryAncient].active = 1;
        // Set after FreshGame, which would otherwise put its own value back.
        Countries.country[c.country].hostility = c.hostilityBefore;
        SelectedGeneral = 0;
        SelectedCountry = c.country;
        PressButton(EnemyCommand.buttons[c.button]);

        EnemyCommand.Update(2);

        EXPECT_EQ(Countries.country[c.country].hostility, c.hostilityAfter);
        EXPECT_DOUBLE_EQ(Countries.country[0].money, c.moneyAfter);
        EXPECT_EQ(GeneralTable[0].canAct, c.canActAfter);
        EXPECT_EQ(SelectedGeneral, -1) << "both commands leave no general selected";
        EXPECT_EQ(SelectedCountry, c.selectedCountryAfter) << "only the attack clears the country";
    }
}

TEST_F(CommandTest, AppeaseWithTooLittleMoneyClearsTheGeneralAndChangesNothingElse) {
    // One below the price of 300.
    Countries.country[0].money = 299;
    Countries.country[CountryPolice].hostility = 14;
    SelectedCountry = CountryPolice;
    PressButton(EnemyCommand.buttons[1]);
    EnemyCommand.Update(2);
    EXPECT_EQ(Countries.country[CountryPolice].hostility, 14);
    EXPECT_DOUBLE_EQ(Countries.country[0].money, 299);
    EXPECT_EQ(GeneralTable[0].canAct, 1);
    EXPECT_EQ(SelectedGeneral, -1);
}

// One check after both presses is enough: from 14, an attack alone would give 19, an appease alone
// 4, and the two together 9.
TEST_F(CommandTest, EnemyCommandsDoNothingWithoutASelectedGeneral) {
    Countries.country[CountryPolice].hostility = 14;
    SelectedGeneral = -1;
    SelectedCountry = CountryPolice;
    PressButton(EnemyCommand.buttons[0]);
    EnemyCommand.Update(2);
    PressButton(EnemyCommand.buttons[1]);
    EnemyCommand.Update(2);
    EXPECT_EQ(Countries.country[CountryPolice].hostility, 14);
    EXPECT_EQ(SelectedCountry, CountryPolice);
}

// ---- the turn end

TEST_F(CommandTest, TurnEndButtonEndsThePlayersTurnAndKeepsTheSelections) {
    SelectedCountry = CountryStray;
    // General 1 has already acted, so a 1 afterwards shows that ending the turn gave the action
    // back.
    GeneralTable[1].canAct = 0;
    PressButton(TurnEndCommand.buttons[0]);
    TurnEndCommand.Update(1);
    EXPECT_EQ(Turn.currentCountry, 1);
    EXPECT_EQ(Turn.turnCount, 1);
    EXPECT_EQ(GeneralTable[1].canAct, 1);
    EXPECT_EQ(SelectedGeneral, 0);
    EXPECT_EQ(SelectedCountry, CountryStray);
}

// ---- hit rectangles

struct HitCase {
    // A point on the screen and whether a press there has to reach the button.
    const char* what;
    int x, y;
    bool inside;
};

// The charge button covers x 467 to 533 and y 183 to 217, which is 33 and 17 pixels to each side
// of its centre (500, 200). The guard button is the same size around (600, 200). Both edges belong
// to the button, so it is 67 by 35 pixels.
TEST_F(CommandTest, BattleButtonsReactInsideTheirInclusiveHitRectangles) {
    const HitCase charge[] = {
        {"top-left corner", 467, 183, true},   {"bottom-right corner", 533, 217, true},
        {"one right of it", 534, 217, false},  {"one below it", 533, 218, false},
        {"one left of it", 466, 183, false},   {"one above it", 467, 182, false},
    };
    for (const auto& c : charge) {
        SCOPED_TRACE(c.what);
        // A hit changes the mode and takes money, so the state is put back for every point. The
        // gauge is full and 1000 pays for either special, which leaves the position as the only
        // thing that decides.
        Countries.country[0].specialGauge = 1000;
        Countries.country[0].specialActive = 0;
        Countries.country[0].battleMode = ModeNormal;
        Countries.country[0].money = 1000;
        Press(c.x, c.y);
        BattleCommand.Update(3);
        EXPECT_EQ(Countries.country[0].battleMode, c.inside ? ModeCharge : ModeNormal);
    }
    const HitCase guard[] = {
        {"top-left corner", 567, 183, true},
        {"bottom-right corner", 633, 217, true},
        {"one right of it", 634, 217, false},
        {"one left of it", 566, 200, false},
    };
    for (const auto& c : guard) {
        SCOPED_TRACE(c.what);
        Countries.country[0].specialGauge = 1000;
        Countries.country[0].specialActive = 0;
        Countries.country[0].battleMode = ModeNormal;
        Countries.country[0].money = 1000;
        Press(c.x, c.y);
        BattleCommand.Update(3);
        EXPECT_EQ(Countries.country[0].battleMode, c.inside ? ModeGuard : ModeNormal);
    }
}

// The join button covers x 150 to 349 and y 276 to 324, the decline button x 436 to 663 and y 274
// to 325. Update returns true for either answer, so a hit on the wrong button would look the same
// here; the tests of the recruit offer tell the two apart.
TEST_F(CommandTest, RecruitButtonsAnswerInsideTheirInclusiveHitRectangles) {
    const HitCase join[] = {
        {"join top-left", 150, 276, true},   {"join left of it", 149, 276, false},
        {"join bottom-right", 349, 324, true}, {"join right of it", 350, 324, false},
        {"join below it", 349, 325, false},  {"decline top-left", 436, 274, true},
        {"decline left of it", 435, 274, false}, {"decline bottom-right", 663, 325, true},
        {"decline right of it", 664, 325, false}, {"decline below it", 663, 326, false},
    };
    for (const auto& c : join) {
        SCOPED_TRACE(c.what);
        Press(c.x, c.y);
        EXPECT_EQ(JudgeToNakama.Update(2, 12), c.inside);
    }
}

// Half of a size of 0 is 0, so the rectangle shrinks to the centre (750, 580). Its edges are
// inclusive, and that one pixel still counts.
TEST_F(CommandTest, ButtonWithAMissingPictureReactsOnlyOnItsCentrePixel) {
    // The picture is absent here, so the size read from it stays 0.
    TurnEndCommand.buttons[0].width = 0;
    TurnEndCommand.buttons[0].height = 0;
    // The hit has to stay last: it passes the turn to country 1, and the misses expect country 0
    // still to have it.
    const HitCase cases[] = {
        {"right of the centre", 751, 580, false},
        {"below the centre", 750, 581, false},
        {"left of the centre", 749, 580, false},
        {"on the centre", 750, 580, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Press(c.x, c.y);
        TurnEndCommand.Update(1);
        EXPECT_EQ(Turn.currentCountry, c.inside ? 1 : 0);
    }
}

TEST_F(CommandTest, AFailedLoadLeavesTheSizesAtZeroAndFixedSizesStay) {
    // No picture exists in the test's folder.
    ResetGameState();
    // The start-up runs again on the reset state, so the values below are those it leaves when its
    // loads fail.
    StartUp();
    EXPECT_EQ(MyCommand.buttons[0].image, -1);
    EXPECT_EQ(MyCommand.buttons[0].width, 0);
    EXPECT_EQ(TurnEndCommand.buttons[0].height, 0);
    // The battle and recruit buttons have their sizes set by the code, so they can be hit even
    // without a picture. The sizes of the two groups above come from the loaded picture.
    EXPECT_EQ(BattleCommand.buttons[1].width, 165);
    EXPECT_EQ(JudgeToNakama.buttons[1].height, 64);
    // The recruit buttons start at 255 and the unit commands at 0. The first recruit offer is
    // drawn before any update, so this starting value can be seen there.
    EXPECT_EQ(JudgeToNakama.buttons[0].alpha, 255);
    EXPECT_EQ(MyCommand.buttons[0].alpha, 0);
}

// ---- the specials

TEST_F(CommandTest, SpecialsBuyOnlyWithAFullGaugeAndTheMoney) {
    struct Case {
        const char* what;
        int gauge;
        double money;
        // Index into BattleCommand.buttons: 0 is the label, 1 the charge and 2 the guard.
        int button;
        int modeAfter;
        double moneyAfter;
    };
    const Case cases[] = {
        {"charge at 1000 with 300", 1000, 300, 1, ModeCharge, 0},
        {"charge with 299", 1000, 299, 1, ModeNormal, 299},
        {"charge at 998", 998, 1000, 1, ModeNormal, 1000},
        {"guard at 1000 with 500", 1000, 500, 2, ModeGuard, 0},
        {"guard with 499", 1000, 499, 2, ModeNormal, 499},
        {"the label does nothing", 1000, 1000, 0, ModeNormal, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Ends the special that the case before may have started. It also empties the gauge, so
        // the case's own gauge has to be set after it.
        Countries.ResetBattleState();
        Countries.country[0].specialGauge = c.gauge;
        Countries.country[0].money = c.money;
        PressButton(BattleCommand.buttons[c.button]);
        BattleCommand.Update(3);
        EXPECT_EQ(Countries.country[0].battleMode, c.modeAfter);
        EXPECT_DOUBLE_EQ(Countries.country[0].money, c.moneyAfter);
        EXPECT_EQ(Countries.country[0].specialGauge, c.gauge) << "buying leaves the gauge";
    }
}

// ---- the recruit offer

TEST_F(CommandTest, JoinMakesTheGeneralThePlayersWithOneHpAndFiveSoldiersLessCapacity) {
    // Joining takes 5 from the capacity but not below 0: 7 leaves 2, while 5 and 3 both leave 0.
    // The general comes with no soldiers and no action left this turn, and its row in the soldier
    // table changes owner too.
    struct Case {
        const char* what;
        int maxSoldiers;
        int maxSoldiersAfter;
    };
    const Case cases[] = {
        {"a capacity of 7 leaves 2", 7, 2},
        {"a capacity of 5 leaves none", 5, 0},
        {"a capacity of 3 (竜) does not go below none", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshGame();
        // The offer is made here for a general without hp, so the 1 found afterwards comes from
        // joining.
        GeneralTable[12].hp = 0;
        GeneralTable[12].maxSoldiers = c.maxSoldiers;
        const double attack = GeneralTable[12].attack;
        PressButton(JudgeToNakama.buttons[0]);
        EXPECT_TRUE(JudgeToNakama.Update(2, 12));
        // A reference into the table, so the last check of the loop sees what EndRound does to the
        // same general.
        const UnitRecord& g = GeneralTable[12];
        EXPECT_EQ(g.owner, 0);
        EXPECT_DOUBLE_EQ(g.hp, 1.0);
        EXPECT_EQ(g.soldiers, 0);
        EXPECT_EQ(g.maxSoldiers, c.maxSoldiersAfter);
        EXPECT_EQ(g.canAct, 0);
        EXPECT_DOUBLE_EQ(g.attack, attack);
        EXPECT_EQ(SoldierTable[12].owner, 0);
        // The round's refill stops at the capacity.
        Countries.EndRound();
        // The end of a round adds one soldier as long as there is room: a capacity of 2 goes from
        // 0 to 1, and a capacity of 0 stays empty.
        EXPECT_EQ(g.soldiers, c.maxSoldiersAfter > 0 ? 1 : 0);
    }
}

// Declining is an answer, so Update returns true as it does for joining, although nothing changes.
// The caller cannot tell the two apart by that result alone.
TEST_F(CommandTest, DeclineAnswersWithoutChangingTheTables) {
    const UnitRecord before = GeneralTable[12];
    PressButton(JudgeToNakama.buttons[1]);
    EXPECT_TRUE(JudgeToNakama.Update(2, 12));
    EXPECT_EQ(GeneralTable[12].owner, before.owner);
    EXPECT_EQ(GeneralTable[12].maxSoldiers, before.maxSoldiers);
    EXPECT_EQ(SoldierTable[12].owner, before.owner);
    EXPECT_FALSE(JudgeToNakama.Choose(2, 12));
    // The press still lies on the decline button and would answer again, so the mouse has to leave
    // first.
    MouseAway();
    EXPECT_FALSE(JudgeToNakama.Update(2, 12));
}

// ---- opacity

TEST_F(CommandTest, DrawAddsTheOpacityAndResetsIt) {
    // Draw adds 110 to the alpha it finds and then sets that alpha back to 0. A button left at 0
    // is drawn at 110, and one that Update raised to 255 at 365. Update therefore has to run
    // before each Draw, or the buttons fall back to 110.
    struct Case {
        const char* what;
        int gauge;
        std::vector<int> alphas;
    };
    const Case cases[] = {
        {"a full gauge opens charge and guard; the label stays at 110", 1000, {110, 365, 365}},
        {"a gauge of 998 leaves all three at 110", 998, {110, 110, 110}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Countries.country[0].specialGauge = c.gauge;
        // With the mouse away from the buttons, only the gauge can raise the opacity.
        MouseAway();
        headless::ClearRecord();
        BattleCommand.Update(3);
        BattleCommand.Draw(3);
        EXPECT_EQ(ButtonAlphas(headless::Calls(), BattleCommand, 3), c.alphas);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(BattleCommand.buttons[i].alpha, 0);
        // Drawing has to leave blending off and at full value, or whatever is drawn next would
        // take on the buttons' opacity.
        EXPECT_EQ(headless::BlendMode(), 0);
        EXPECT_EQ(headless::BlendValue(), 255);
    }
}

// The draw before any update shows 255 + 110 = 365 for both buttons and resets them to 0. The join
// then raises only its own button, so the next draw gives 365 and 110.
TEST_F(CommandTest, RecruitButtonsDrawBeforeTheyUpdate) {
    // First offer: the 255 of Init; after a join, the button it did not reach
    // is at 110 in the next offer's first frame.
    MouseAway();
    headless::ClearRecord();
    JudgeToNakama.Draw(2);
    EXPECT_EQ(ButtonAlphas(headless::Calls(), JudgeToNakama, 2), (std::vector<int>{365, 365}));
    PressButton(JudgeToNakama.buttons[0]);
    // The join has to succeed, as the opacities expected below are the ones it leaves behind.
    ASSERT_TRUE(JudgeToNakama.Update(2, 12));
    headless::ClearRecord();
    JudgeToNakama.Draw(2);
    EXPECT_EQ(ButtonAlphas(headless::Calls(), JudgeToNakama, 2), (std::vector<int>{365, 110}));
}

TEST_F(CommandTest, HelpBoxAndHoverBarOnlyWhileTheGroupIsPolled) {
    headless::UseFixedTextWidth(8);
    // The picture spans x 725 to 795 and y 339 to 381. The bar is therefore expected from 725 + 2
    // = 727 to 795 - 2 = 793, and from 381 + 2 = 383 to 381 + 4 = 385.
    const Button& train = MyCommand.buttons[1];  // 70 x 42 around (760, 360)
    Hover(train.x, train.y);
    headless::ClearRecord();
    MyCommand.Update(4);
    EXPECT_TRUE(DrewText(train.helpText));
    // The bar: from t(left + 2) to t(right - 2), 2 to 4 px below the picture.
    bool bar = false;
    for (const auto& c : headless::CallsNamed("DrawRect")) {
        if (Arg(c, 0) == 727 && Arg(c, 1) == 383 && Arg(c, 2) == 793 && Arg(c, 3) == 385 && Arg(c, 5) == 1)
            bar = true;
    }
    EXPECT_TRUE(bar);
    EXPECT_EQ(SelectedGeneral, 0) << "hovering is not pressing";

    // Update has already recorded the help text, so the record is emptied before Draw is judged on
    // its own.
    headless::ClearRecord();
    MyCommand.Draw(4);
    EXPECT_FALSE(DrewText(train.helpText)) << "drawing alone shows no help";
}

// Each group draws its bar and its help box in its own order; two of them turn
// blending off before anything else.
TEST_F(CommandTest, EachGroupDrawsBarAndHelpInItsOwnOrder) {
    struct Case {
        const char* what;
        const Button* button;
        // The groups take different arguments, so each case wraps its own call.
        std::function<void()> update;
        // Whether the very first call of the update is SetBlendMode(0, 255).
        bool blendFirst;
        bool help;
        // Has no meaning for a group without help, and is not compared there.
        bool helpBeforeBar;
    };
    const Case cases[] = {
        {"unit commands: help, then bar", &MyCommand.buttons[2], [] { MyCommand.Update(4); }, true, true, true},
        {"enemy commands: bar, then help", &EnemyCommand.buttons[1], [] { EnemyCommand.Update(2); }, false, true,
         false},
        {"turn end: bar, then help", &TurnEndCommand.buttons[0], [] { TurnEndCommand.Update(1); }, true, true,
         false},
        {"recruit offer: a bar and no help", &JudgeToNakama.buttons[1], [] { JudgeToNakama.Update(2, 12); }, false,
         false, false},
    };
    headless::UseFixedTextWidth(8);
    const int white = MakeColor(255, 255, 255);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hover(c.button->x, c.button->y);
        // Emptied after the hover is set, so that record[0] is the first call the update itself
        // makes.
        headless::ClearRecord();
        c.update();
        const auto& record = headless::Record();
        // record[0] is read next, so an empty record has to stop the test here.
        ASSERT_FALSE(record.empty());
        const bool blendOff = record[0].op == "SetBlendMode" && Arg(record[0], 0) == 0 && Arg(record[0], 1) == 255;
        EXPECT_EQ(blendOff, c.blendFirst);
        int bar = -1, help = -1;
        for (size_t i = 0; i < record.size(); ++i) {
            const auto& k = record[i];
            // Only the first match is kept. The colour and the last argument are what tell the bar
            // from other rectangles in the record.
            if (bar < 0 && k.op == "DrawRect" && Arg(k, 4) == white && Arg(k, 5) == 1) bar = static_cast<int>(i);
            if (help < 0 && k.op == "DrawTextFormat" && k.text == c.button->helpText) help = static_cast<int>(i);
        }
        ASSERT_GE(bar, 0) << "the hover bar";
        EXPECT_EQ(help >= 0, c.help);
        // Without help its index stays -1, which is below any bar and would pass for help drawn
        // first.
        if (c.help) {
            EXPECT_EQ(help < bar, c.helpBeforeBar);
        }
    }
}

// ---- the special gauge

struct Spawned {
    int kind;
    double x, y;
    // Compares kind and position, which lets whole lists of effects be compared in one
    // expectation.
    bool operator==(const Spawned&) const = default;
};

// Lists the running effects in the order of the pool's entries, not by age. The expected lists
// below have to follow that order.
std::vector<Spawned> ActiveEffects() {
    std::vector<Spawned> out;
    for (const EffectInstance& e : Effects.entries) {
        if (e.active) out.push_back({e.kind, e.x, e.y});
    }
    return out;
}

void UpdateGauge(int calls) {
    for (int i = 0; i < calls; ++i) Countries.UpdateSpecialGauge(CountryPlayer);
}

// The gauge gains 2 with each call, so 499 calls give 998 and the 500th fills it. During a special
// it loses 2 with each call and again needs 500 to reach 0, which ends the special.
TEST_F(CommandTest, TheGaugeFillsInFiveHundredCallsAndASpecialLastsWhileItDrains) {
    // A reference to the live record, so each check reads the state after the latest call.
    const CountryRecord& player = Countries.country[CountryPlayer];
    Countries.ResetBattleState();
    UpdateGauge(499);
    EXPECT_EQ(player.specialGauge, 998);
    EXPECT_TRUE(ActiveEffects().empty());
    UpdateGauge(1);
    EXPECT_EQ(player.specialGauge, 1000);
    const std::vector<Spawned> full{{EffectGaugeFull, 500, 200}, {EffectGaugeFull, 600, 200}};
    EXPECT_EQ(ActiveEffects(), full) << "at the charge and guard buttons";
    // The two effects belong to the moment the gauge becomes full. One more call at 1000 must
    // neither raise the gauge nor add a second pair.
    UpdateGauge(1);
    EXPECT_EQ(player.specialGauge, 1000);
    EXPECT_EQ(ActiveEffects(), full) << "a full gauge starts no more";

    // Neither value is the charge or the guard, so nothing starts even though the gauge is full.
    for (int mode : {0, 3}) {
        Countries.ActivateSpecial(CountryPlayer, mode);
        EXPECT_EQ(player.specialActive, 0) << "mode " << mode;
    }
    // Exactly the price of the charge, so 0 has to be left.
    Countries.country[CountryPlayer].money = 300;
    Countries.ActivateSpecial(CountryPlayer, ModeCharge);
    EXPECT_DOUBLE_EQ(player.money, 0);
    EXPECT_EQ(player.battleMode, ModeCharge);
    EXPECT_EQ(player.specialGauge, 1000) << "buying leaves the gauge";
    // The new effect takes an entry behind the two that are still running, which puts it last in
    // the list. It appears at the charge button's centre.
    EXPECT_EQ(ActiveEffects().back(), (Spawned{EffectSpecialOn, 500, 200}));

    // 1000 - 499 * 2 = 2, so the special is still on. The single call after it reaches 0, and that
    // same call puts the mode back to normal.
    UpdateGauge(499);
    EXPECT_EQ(player.specialGauge, 2);
    EXPECT_EQ(player.battleMode, ModeCharge);
    UpdateGauge(1);
    EXPECT_EQ(player.specialGauge, 0);
    EXPECT_EQ(player.battleMode, ModeNormal);
    EXPECT_EQ(player.specialActive, 0);
    // After a special the gauge fills from 0 at the same pace, so nothing of the old special slows
    // it or holds it back.
    UpdateGauge(499);
    EXPECT_EQ(player.specialGauge, 998);
    UpdateGauge(1);
    EXPECT_EQ(player.specialGauge, 1000);

    // A new battle starts empty, even in the middle of a special.
    Countries.country[CountryPlayer].money = 500;
    Countries.ActivateSpecial(CountryPlayer, ModeGuard);
    // The guard has to be running, or the reset below would have nothing to end.
    ASSERT_EQ(player.battleMode, ModeGuard);
    Countries.ResetBattleState();
    EXPECT_EQ(player.specialGauge, 0);
    EXPECT_EQ(player.battleMode, ModeNormal);
    EXPECT_EQ(player.specialActive, 0);
}

TEST_F(CommandTest, AFullEffectPoolDropsTheEffectButTheSpecialStarts) {
    // Marks every entry as in use, so a new effect finds no free one.
    for (EffectInstance& e : Effects.entries) e.active = 1;
    Countries.country[CountryPlayer].specialGauge = 1000;
    Countries.country[CountryPlayer].money = 500;
    Countries.ActivateSpecial(CountryPlayer, ModeGuard);
    // The mode is set and the 500 is taken as usual, so the special does not depend on its effect
    // being shown.
    EXPECT_EQ(Countries.country[CountryPlayer].battleMode, ModeGuard);
    EXPECT_DOUBLE_EQ(Countries.country[CountryPlayer].money, 0);
}

}  // namespace
