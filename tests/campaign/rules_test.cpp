// The strategy rules as (before, command, after) cases. Each case names only the
// fields its command changes; every other field of every record must stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "campaign/countries.h"
#include "campaign/units.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "strategy/strategy.h"
#include "tests/campaign/campaign_state.h"
#include "tests/support/game_fixture.h"

namespace {

// Runs the campaign commands on the real global tables and checks the outcome as a difference from
// the state before. A case fills the tables, applies its own set-up, takes a copy, edits the copy
// to what the command should leave, runs the command and compares the whole campaign with the
// copy. A case that expects no change therefore also proves that a refused command took no money
// and used up no general. The attack cases pass through a real battle, which a hook on the kit
// ends in its first frame.
UnitRecord& G(int i) { return GeneralTable[i]; }
// Returns a reference, so the set-up lambdas can write straight into the table.
CountryRecord& C(int c) { return Countries.country[c]; }

// The description is a plain pointer, so text built at run time has to outlive the run of the
// cases.
struct RuleCase {
    const char* what;
    std::function<void()> before;
    std::function<void()> command;
    std::function<void(CampaignState&)> after;  // the changes from the state before the command
};

class RulesTest : public GameTest {
protected:
    static void StartTables() {
        Countries.Init();
        InitSoldierTable();
        InitGeneralTable();
        // The table set-up is not relied on to clear the selected country, so a value left by an
        // earlier test cannot leak in.
        SelectedCountry = -1;
        // An attack's battle ends by time in its first frame, with the mouse
        // away from its buttons: these cases are about the rules around it.
        headless::SetMouse(-100, -100, 0);
        headless::OnCall([](int) { BattleScene.sun.x = -1000.0; });
    }
    void TearDown() override {
        // The hook belongs to the kit and not to this object, so it would go on moving the sun in
        // later tests if it were left in place.
        headless::OnCall(nullptr);
        GameTest::TearDown();
    }
    // The copy is taken after the case's set-up, so those changes count as the starting state and
    // need no mention in the expected ones. Editing it before the command runs is harmless,
    // because it shares no record with the tables.
    void Run(const std::vector<RuleCase>& cases) {
        for (const RuleCase& c : cases) {
            SCOPED_TRACE(c.what);
            StartTables();
            c.before();
            CampaignState want = CampaignState::Take();
            c.after(want);
            c.command();
            ExpectSameState(want, CampaignState::Take());
        }
    }
};

auto Nothing = [] {};
// Leaves the copy as it was taken, which turns the comparison into a check that no compared field
// moved.
auto NoChange = [](CampaignState&) {};

// Two purchases share one command. A troop at its maximum below 50 buys one more place, with the
// soldier to fill it, at a price that grows with the maximum. A troop below its maximum buys up to
// ten soldiers for a flat 500. Either one uses up the general's action.
TEST_F(RulesTest, Employ) {
    Run({
        {"general 0 at the start, 8 of 8 with 3000: 500 buys one place", Nothing, [] { Countries.Employ(0); },
         [](CampaignState& s) {
             // A maximum of 8 is still in the lowest price band: 3000 - 500 = 2500.
             s.country[0].money = 2500;
             s.general[0].maxSoldiers = 9;
             s.general[0].soldiers = 9;
             s.general[0].canAct = 0;
         }},
        {"45 of 50: 500 for ten soldiers, up to the maximum",
         [] {
             G(0).maxSoldiers = 50;
             G(0).soldiers = 45;
         },
         [] { Countries.Employ(0); },
         [](CampaignState& s) {
             // 45 + 10 would be 55 and is cut to the maximum of 50, yet the full 500 is paid. The
             // price is 500 even at this maximum, because no place is bought.
             s.country[0].money = 2500;
             s.general[0].soldiers = 50;
             s.general[0].canAct = 0;
         }},
        {"30 of 50: ten more soldiers",
         [] {
             G(0).maxSoldiers = 50;
             G(0).soldiers = 30;
         },
         [] { Countries.Employ(0); },
         [](CampaignState& s) {
             s.country[0].money = 2500;
             s.general[0].soldiers = 40;
             s.general[0].canAct = 0;
         }},
        {"49 of 49: 1500 for the fiftieth place",
         [] {
             G(0).maxSoldiers = 49;
             G(0).soldiers = 49;
         },
         [] { Countries.Employ(0); },
         [](CampaignState& s) {
             // 49 is the largest maximum that can still grow, and it pays the top price: 3000 -
             // 1500 = 1500.
             s.country[0].money = 1500;
             s.general[0].maxSoldiers = 50;
             s.general[0].soldiers = 50;
             s.general[0].canAct = 0;
         }},
        {"50 of 50: nothing, nothing paid",
         [] {
             G(0).maxSoldiers = 50;
             G(0).soldiers = 50;
         },
         [] { Countries.Employ(0); }, NoChange},
        {"60 of 60: nothing",
         [] {
             // The limit is tested as a range and not as equality, so a maximum already above 50
             // buys nothing either.
             G(0).maxSoldiers = 60;
             G(0).soldiers = 60;
         },
         [] { Countries.Employ(0); }, NoChange},
        {"money exactly 500 at 8 of 8 pays", [] { C(0).money = 500; }, [] { Countries.Employ(0); },
         [](CampaignState& s) {
             // Having exactly the price is enough, and the money may reach zero.
             s.country[0].money = 0;
             s.general[0].maxSoldiers = 9;
             s.general[0].soldiers = 9;
             s.general[0].canAct = 0;
         }},
        {"money 499 at 8 of 8: nothing at all", [] { C(0).money = 499; }, [] { Countries.Employ(0); }, NoChange},
        {"money 499.9 truncates to 499: nothing", [] { C(0).money = 499.9; }, [] { Countries.Employ(0); },
         NoChange},
        {"money 500.5 pays and keeps the fraction", [] { C(0).money = 500.5; }, [] { Countries.Employ(0); },
         [](CampaignState& s) {
             // The money is truncated for the comparison only. The price comes off the stored
             // value, 500.5 - 500 = 0.5, so the fraction is not lost.
             s.country[0].money = 0.5;
             s.general[0].maxSoldiers = 9;
             s.general[0].soldiers = 9;
             s.general[0].canAct = 0;
         }},
        {"below strength with 499: nothing",
         [] {
             // The general is short of soldiers, so this shows that the cheaper purchase tests the
             // money as well.
             C(0).money = 499;
             G(0).soldiers = 2;
         },
         [] { Countries.Employ(0); }, NoChange},
        {"an enemy general is paid by its own country", [] { G(4).soldiers = 10; }, [] { Countries.Employ(4); },
         [](CampaignState& s) {
             // The payer is found through the general's owner, here country 2, and the player's
             // money stays as it was.
             s.country[2].money = 200000 - 500;
             s.general[4].soldiers = 20;
             s.general[4].canAct = 0;
         }},
        {"general -1: nothing", Nothing, [] { Countries.Employ(-1); }, NoChange},
        {"a dead general: nothing", [] { G(1).hp = 0; }, [] { Countries.Employ(1); }, NoChange},
        {"record 20: nothing", Nothing, [] { Countries.Employ(20); }, NoChange},
        {"UFO of no country: nothing", Nothing, [] { Countries.Employ(2); }, NoChange},
    });
}

TEST_F(RulesTest, EmployCostGrowsWithTheMaximum) {
    struct Step {
        int maximum;
        int cost;
    };
    // The price is 500 plus 250 for each full ten in the maximum: 9 gives 500, 10 gives 750 and 49
    // gives 500 + 4 x 250 = 1500. The values stand on both sides of each step in the price, so a
    // shift by one would show.
    const Step steps[] = {{0, 500}, {9, 500}, {10, 750}, {19, 750}, {20, 1000},
                          {29, 1000}, {30, 1250}, {39, 1250}, {40, 1500}, {49, 1500}};
    std::vector<RuleCase> cases;
    std::vector<std::string> names;
    // The names are finished before a case takes a pointer to one, since a growing vector moves
    // its strings and would leave earlier pointers dangling.
    for (const Step& step : steps) names.push_back("full at " + std::to_string(step.maximum) + " costs " +
                                                   std::to_string(step.cost));
    for (size_t n = 0; n < std::size(steps); ++n) {
        // A copy for the lambdas to capture by value; they run later, inside Run, when this loop
        // variable is gone.
        const Step step = steps[n];
        cases.push_back({names[n].c_str(),
                         [step] {
                             G(0).maxSoldiers = step.maximum;
                             G(0).soldiers = step.maximum;
                             // 10000 covers the dearest price, so the money does not decide the
                             // outcome here.
                             C(0).money = 10000;
                         },
                         [] { Countries.Employ(0); },
                         [step](CampaignState& s) {
                             s.country[0].money = 10000 - step.cost;
                             s.general[0].maxSoldiers = step.maximum + 1;
                             s.general[0].soldiers = step.maximum + 1;
                             s.general[0].canAct = 0;
                         }});
        // One less than the cost buys nothing.
        cases.push_back({names[n].c_str(),
                         [step] {
                             G(0).maxSoldiers = step.maximum;
                             G(0).soldiers = step.maximum;
                             C(0).money = step.cost - 1;
                         },
                         [] { Countries.Employ(0); }, NoChange});
    }
    Run(cases);
}

// Training raises hp and maximum hp by the same 100, so damage taken before stays as it was and a
// general at full hp stays full.
TEST_F(RulesTest, Train) {
    Run({
        {"hp 1 of 4000: hp 101 of 4100, attack +10, speed +0.5, 200 paid", [] { G(0).hp = 1; },
         [] { Countries.Train(0); },
         [](CampaignState& s) {
             // 1 + 100 = 101 and 4000 + 100 = 4100, for 3000 - 200 = 2800. The training is not a
             // heal: the gap of 3999 remains.
             s.country[0].money = 2800;
             s.general[0].canAct = 0;
             s.general[0].maxHp = 4100;
             s.general[0].hp = 101;
             s.general[0].attack = 80;
             s.general[0].speed = 100.5;
         }},
        {"at full hp, nothing is capped", Nothing, [] { Countries.Train(1); },
         [](CampaignState& s) {
             s.country[0].money = 2800;
             s.general[1].canAct = 0;
             // Old and new hp both equal the maximum. If hp were capped against the old maximum of
             // 7000, the gain would be lost.
             s.general[1].maxHp = 7100;
             s.general[1].hp = 7100;
             s.general[1].attack = 160;
             s.general[1].speed = 30.5;
         }},
        {"money exactly 200 pays", [] { C(0).money = 200; }, [] { Countries.Train(0); },
         [](CampaignState& s) {
             // The price of 200 may take the last of the money. The two cases below it show that
             // 199.99 is treated as 199.
             s.country[0].money = 0;
             s.general[0].canAct = 0;
             s.general[0].maxHp = 4100;
             s.general[0].hp = 4100;
             s.general[0].attack = 80;
             s.general[0].speed = 100.5;
         }},
        {"money 199: nothing", [] { C(0).money = 199; }, [] { Countries.Train(0); }, NoChange},
        {"money 199.99: nothing", [] { C(0).money = 199.99; }, [] { Countries.Train(0); }, NoChange},
        {"general -1: nothing", Nothing, [] { Countries.Train(-1); }, NoChange},
        {"a dead general: nothing", [] { G(0).hp = 0; }, [] { Countries.Train(0); }, NoChange},
    });
}

// Resting adds half of the maximum hp, stops at the maximum and costs 300, for whichever country
// owns the general.
TEST_F(RulesTest, Rest) {
    Run({
        {"hp 3000 of 4000 heals to 4000, not 5000", [] { G(0).hp = 3000; }, [] { Countries.Rest(0); },
         [](CampaignState& s) {
             // 3000 + 2000 = 5000 is cut to 4000.
             s.country[0].money = 2700;
             s.general[0].hp = 4000;
             s.general[0].canAct = 0;
         }},
        {"hp 1000 of 4000 heals half the maximum", [] { G(0).hp = 1000; }, [] { Countries.Rest(0); },
         [](CampaignState& s) {
             // 1000 + 2000 = 3000: the heal is half of the maximum and not half of what is
             // missing, which would give 2500.
             s.country[0].money = 2700;
             s.general[0].hp = 3000;
             s.general[0].canAct = 0;
         }},
        {"at full hp still costs 300", Nothing, [] { Countries.Rest(0); },
         [](CampaignState& s) {
             // A rest with nothing to heal is not refused, so the money and the action are spent
             // while hp stays.
             s.country[0].money = 2700;
             s.general[0].canAct = 0;
         }},
        {"money exactly 300 pays",
         [] {
             C(0).money = 300;
             G(1).hp = 10;
         },
         [] { Countries.Rest(1); },
         [](CampaignState& s) {
             s.country[0].money = 0;
             // Half of the maximum of 7000 is added to 10.
             s.general[1].hp = 3510;
             s.general[1].canAct = 0;
         }},
        {"money 299: nothing",
         [] {
             C(0).money = 299;
             G(0).hp = 10;
         },
         [] { Countries.Rest(0); }, NoChange},
        {"an enemy general rests on its own country's money", [] { G(10).hp = 100; }, [] { Countries.Rest(10); },
         [](CampaignState& s) {
             // General 10 belongs to country 3, which pays; its hp goes from 100 to 100 + 3500 =
             // 3600.
             s.country[3].money = 150000 - 300;
             s.general[10].hp = 3600;
             s.general[10].canAct = 0;
         }},
        {"general -1: nothing", Nothing, [] { Countries.Rest(-1); }, NoChange},
        {"a dead general: nothing", [] { G(0).hp = 0; }, [] { Countries.Rest(0); }, NoChange},
    });
}

// What one army training adds to a soldier type.
void Trained(UnitRecord& s) {
    // Applied to the copied records in the expected state, so it states the gains apart from the
    // code that grants them.
    s.hp += 100;
    s.maxHp += 100;
    s.attack += 10;
    s.blockRate += 1;
    s.speed += 1.0;
}

// One army training trains the soldier types that share an index with the country's live generals,
// for one use and 2000. Generals take part only by being alive; their own records stay unchanged.
TEST_F(RulesTest, ArmyTrain) {
    Run({
        {"1 use and 2000: both player soldier types trained, 0 uses, money 0", [] { C(0).money = 2000; },
         [] { Countries.ArmyTrain(0); },
         [](CampaignState& s) {
             Trained(s.soldier[0]);
             Trained(s.soldier[1]);
             s.country[0].armyTrainingUses = 0;
             // Exactly 2000 is enough.
             s.country[0].money = 0;
         }},
        {"0 uses: nothing, however rich",
         [] {
             // A million shows that the missing use alone stops the command.
             C(0).armyTrainingUses = 0;
             C(0).money = 1000000;
         },
         [] { Countries.ArmyTrain(0); }, NoChange},
        {"money 1999: nothing", [] { C(0).money = 1999; }, [] { Countries.ArmyTrain(0); }, NoChange},
        {"money 1999.5: nothing", [] { C(0).money = 1999.5; }, [] { Countries.ArmyTrain(0); }, NoChange},
        {"a dead general's soldier type is left out; no general is marked used", [] { G(1).hp = 0; },
         [] { Countries.ArmyTrain(0); },
         [](CampaignState& s) {
             // Soldier type 1 is skipped because the general of the same index is dead, though its
             // own record was not touched. The price stays 2000 with one type trained: 3000 - 2000
             // = 1000.
             Trained(s.soldier[0]);
             s.country[0].armyTrainingUses = 0;
             s.country[0].money = 1000;
         }},
        {"a recruited general's soldier type is trained too",
         [] {
             // Both tables get the new owner, so the general and the soldier type with the same
             // index stay in one country.
             G(9).owner = 0;
             SoldierTable[9].owner = 0;
         },
         [] { Countries.ArmyTrain(0); },
         [](CampaignState& s) {
             Trained(s.soldier[0]);
             Trained(s.soldier[1]);
             Trained(s.soldier[9]);
             s.country[0].armyTrainingUses = 0;
             s.country[0].money = 1000;
         }},
        {"two uses leave one", [] { C(0).armyTrainingUses = 2; }, [] { Countries.ArmyTrain(0); },
         [](CampaignState& s) {
             Trained(s.soldier[0]);
             Trained(s.soldier[1]);
             s.country[0].armyTrainingUses = 1;
             s.country[0].money = 1000;
         }},
        {"the country passed pays and trains its own", Nothing, [] { Countries.ArmyTrain(2); },
         [](CampaignState& s) {
             // The generals of country 2 are 3, 4 and 5, and so are the soldier types trained.
             Trained(s.soldier[3]);
             Trained(s.soldier[4]);
             Trained(s.soldier[5]);
             s.country[2].armyTrainingUses = 0;
             s.country[2].money = 200000 - 2000;
         }},
        {"country -1: nothing", Nothing, [] { Countries.ArmyTrain(-1); }, NoChange},
    });
}

// Four calls meet three uses, so the fourth changes nothing: 10000 - 3 x 2000 = 4000. The block
// rate goes from 98 to 101, which shows that the gain is not cut at 100.
TEST_F(RulesTest, ArmyTrainingGainsAddUpWithoutCap) {
    StartTables();
    C(0).armyTrainingUses = 3;
    C(0).money = 10000;
    SoldierTable[0].blockRate = 98;
    for (int n = 0; n < 4; ++n) Countries.ArmyTrain(0);
    EXPECT_EQ(SoldierTable[0].blockRate, 101);
    EXPECT_EQ(SoldierTable[0].hp, 600);
    EXPECT_EQ(SoldierTable[0].maxHp, 600);
    EXPECT_EQ(SoldierTable[0].attack, 70);
    EXPECT_EQ(SoldierTable[0].speed, 43);
    EXPECT_EQ(C(0).armyTrainingUses, 0);
    EXPECT_EQ(C(0).money, 4000);
}

// Appeasing costs the player 300, uses up the general and lowers the country's hostility by 10,
// but not below 0. Countries 1 and 5 cannot be appeased at all, and then nothing is paid.
TEST_F(RulesTest, Appease) {
    Run({
        {"警察 at hostility 4: hostility 0, 300 paid, the general used", [] { C(3).hostility = 4; },
         [] { Countries.Appease(0, 3); },
         [](CampaignState& s) {
             s.country[0].money = 2700;
             // 4 - 10 would be -6 and becomes 0.
             s.country[3].hostility = 0;
             s.general[0].canAct = 0;
         }},
        {"王国 at hostility 25 drops by 10", [] { C(6).hostility = 25; }, [] { Countries.Appease(1, 6); },
         [](CampaignState& s) {
             s.country[0].money = 2700;
             s.country[6].hostility = 15;
             s.general[1].canAct = 0;
         }},
        {"hostility 0 stays 0 and is still paid for", Nothing, [] { Countries.Appease(0, 2); },
         [](CampaignState& s) {
             s.country[0].money = 2700;
             s.general[0].canAct = 0;
         }},
        {"帝国: nothing, even with money", [] { C(0).money = 100000; }, [] { Countries.Appease(0, 1); },
         NoChange},
        {"古代: nothing, even with money", [] { C(5).hostility = 50; }, [] { Countries.Appease(0, 5); },
         NoChange},
        {"299 money: nothing, the general can still act", [] {
             // The hostility is set to 40 so that a drop granted without payment would show.
             C(0).money = 299;
             C(3).hostility = 40;
         },
         [] { Countries.Appease(0, 3); }, NoChange},
        {"exactly 300 pays",
         [] {
             C(0).money = 300;
             C(3).hostility = 40;
         },
         [] { Countries.Appease(0, 3); },
         [](CampaignState& s) {
             s.country[0].money = 0;
             s.country[3].hostility = 30;
             s.general[0].canAct = 0;
         }},
        {"an enemy's general is paid for by the player",
         [] {
             C(4).hostility = 12;
         },
         [] { Countries.Appease(1, 4); },
         [](CampaignState& s) {
             s.country[0].money = 2700;
             // 12 - 10 = 2, just above the floor, so the full 10 comes off.
             s.country[4].hostility = 2;
             s.general[1].canAct = 0;
         }},
        {"general -1: nothing", [] { C(3).hostility = 40; }, [] { Countries.Appease(-1, 3); }, NoChange},
        {"country -1: nothing", Nothing, [] { Countries.Appease(0, -1); }, NoChange},
    });
}

// The end of a round does three separate things: some active countries grow more hostile, the
// player receives its tax, and a live troop below its maximum gains one soldier. The first cases
// leave the troops full, so no soldier count moves in them.
TEST_F(RulesTest, EndRound) {
    Run({
        {"at the start: 警察 +2, the player's tax; inactive 帝国 and 古代 unchanged", Nothing,
         [] { Countries.EndRound(); },
         [](CampaignState& s) {
             // The rise depends on the country: 2 for country 3, while the active countries 2 and
             // 4 get none.
             s.country[3].hostility = 2;
             s.country[0].money = 3500;
         }},
        {"active 帝国 +3 and 古代 +10",
         [] {
             C(1).active = 1;
             C(5).active = 1;
         },
         [] { Countries.EndRound(); },
         [](CampaignState& s) {
             // 30 + 3 = 33 and 0 + 10 = 10, next to the usual 2 of country 3. Country 6 stays
             // inactive and keeps its 10.
             s.country[1].hostility = 33;
             s.country[5].hostility = 10;
             s.country[3].hostility = 2;
             s.country[0].money = 3500;
         }},
        {"inactive 警察 unchanged", [] { C(3).active = 0; }, [] { Countries.EndRound(); },
         [](CampaignState& s) { s.country[0].money = 3500; }},
        {"hostility grows past 99", [] { C(3).hostility = 99; }, [] { Countries.EndRound(); },
         [](CampaignState& s) {
             // 99 + 2 = 101, so hostility has no upper limit here.
             s.country[3].hostility = 101;
             s.country[0].money = 3500;
         }},
        {"only the player's tax is paid; enemy money and taxes stay", [] { C(0).tax = 1234; },
         [] { Countries.EndRound(); },
         [](CampaignState& s) {
             s.country[3].hostility = 2;
             // The amount comes from the player's tax field and is not a fixed 500.
             s.country[0].money = 3000 + 1234;
         }},
        {"a short troop gains one soldier, whatever its country; full and dead ones stay",
         [] {
             G(3).soldiers = 2;         // 野良, live
             G(6).soldiers = 1;         // inactive 帝国, live
             G(1).soldiers = 0;         // the player's, live
             // Short of its maximum as well, so being dead is the one reason why this troop does
             // not grow.
             G(9).soldiers = 5;         // dead: stays
             G(9).hp = 0;
             G(2).soldiers = 30;        // UFO belongs to no country, still grows
         },
         [] { Countries.EndRound(); },
         [](CampaignState& s) {
             // General 6 grows although its country is inactive, and general 2 although its owner
             // is no country: for troops the rule looks at the general alone.
             s.general[3].soldiers = 3;
             s.general[6].soldiers = 2;
             s.general[1].soldiers = 1;
             s.general[2].soldiers = 31;
             s.country[3].hostility = 2;
             s.country[0].money = 3500;
         }},
    });
}

// 5 grows to 8 in three rounds and then holds for seven more. Tax and hostility do not stop with
// it: 3000 + 10 x 500 = 8000, and 10 x 2 = 20.
TEST_F(RulesTest, SoldiersStopGrowingAtTheirMaximum) {
    StartTables();
    G(0).soldiers = 5;
    for (int n = 0; n < 10; ++n) Countries.EndRound();
    EXPECT_EQ(G(0).soldiers, 8);
    EXPECT_EQ(C(0).money, 3000 + 10 * 500);
    EXPECT_EQ(C(3).hostility, 20);
}

// These conditions have to be tested before anything is written: a refused attack uses up no
// general, raises no hostility and keeps the selection.
TEST_F(RulesTest, AttackThatCannotStartChangesNothing) {
    Run({
        {"country -1", Nothing, [] { Countries.Attack(-1); }, NoChange},
        {"inactive 帝国", Nothing, [] { Countries.Attack(1); }, NoChange},
        {"active 野良 without a live general",
         [] {
             for (int i : {3, 4, 5}) G(i).hp = 0;
         },
         [] { Countries.Attack(2); }, NoChange},
        {"no general selected", [] { SelectedGeneral = -1; }, [] { Countries.Attack(2); }, NoChange},
        {"the selected general is dead",
         [] {
             // Selected and dead at once: a selection is not proof that the general can fight, so
             // the attack has to look at its hp too.
             SelectedGeneral = 1;
             G(1).hp = 0;
         },
         [] { Countries.Attack(2); }, NoChange},
    });
}

// The campaign copy cannot show a battle or a change of music, so the kit's record is read
// instead. The absence of draws means that no defender was picked either.
TEST_F(RulesTest, AttackThatCannotStartStartsNoBattleNorMusic) {
    for (int country : {-1, 1}) {
        StartTables();
        headless::ClearRecord();
        Countries.Attack(country);
        EXPECT_TRUE(headless::CallsNamed("RandomUpTo").empty()) << country;
        EXPECT_TRUE(headless::CallsNamed("StopMusicFile").empty()) << country;
        EXPECT_TRUE(headless::CallsNamed("PlayMusicFile").empty()) << country;
    }
}

// A started attack raises the target's hostility by 5 and uses up the selected general, whatever
// the battle brings.
TEST_F(RulesTest, AttackOnAnActiveCountry) {
    Run({
        {"野良 with マスター: used, hostility +5, selection and defender cleared", [] { SelectedGeneral = 0; },
         [] { Countries.Attack(2); },
         [](CampaignState& s) {
             s.general[0].canAct = 0;
             s.country[2].hostility = 5;
             // The selection is stored in the player's record, so clearing it appears here as an
             // acting general of -1.
             s.country[0].actingGeneral = -1;
             s.country[0].specialGauge = 2;  // the battle's one frame
         }},
        {"警察 with カニ", [] {
             SelectedGeneral = 1;
             C(3).hostility = 7;
         },
         [] { Countries.Attack(3); },
         [](CampaignState& s) {
             s.general[1].canAct = 0;
             // 7 + 5 = 12: the rise is added to what the country already felt.
             s.country[3].hostility = 12;
             s.country[0].actingGeneral = -1;
             s.country[0].specialGauge = 2;
         }},
    });
}

// In a folder where both music files exist, so that the kit really plays them.
TEST_F(RulesTest, AttackRestartsTheStrategyMusicAfterTheBattle) {
    // The working folder belongs to the whole process, so it has to be put back for the tests that
    // follow.
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("porteca-attack-music-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // A folder of the same name left by an interrupted run would otherwise bring its old files
    // along.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "music");
    std::ofstream(folder / "music" / "d2.mp3") << "ID3";
    std::ofstream(folder / "music" / "bgm0018 guitar minor.mp3") << "ID3";
    std::filesystem::current_path(folder);

    // Runs after the change of folder, so that the files it looks for are sought in the new one.
    StartTables();
    PlayMusicFile("music\\d2.mp3", 3);
    // Checks the ground for the rest: the placeholder file counts as playable, so the music read
    // after the attack means something.
    EXPECT_EQ(headless::MusicPlaying(), "music\\d2.mp3");
    // Drops the play call just made, which would otherwise be the first step in the list.
    headless::ClearRecord();
    // The player's general 0 is still selected from Init, so the attack can start without further
    // set-up.
    Countries.Attack(2);
    std::vector<std::string> steps;
    for (const headless::KitCall& call : headless::Record()) {
        if (call.op == "RandomUpTo" || call.op == "StopMusicFile" || call.op == "PlayMusicFile") {
            // A play step carries its path and its mode, because the last check has to tell which
            // music started and how.
            steps.push_back(call.op == "PlayMusicFile" ? call.op + " " + call.text + " " +
                                                             std::to_string(int(call.args.at(0)))
                                                       : call.op);
        }
    }
    // Read while the folder still exists and before the checks, since a failed ASSERT would skip
    // the clean-up if it came first.
    const std::string playing = headless::MusicPlaying();
    // The process leaves the folder before deleting it, because some systems refuse to remove the
    // current folder.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);

    // The defender is picked first; the music comes last, stopped then started looping.
    ASSERT_GE(steps.size(), 3u);
    // The draw standing first shows that the defender is chosen before the music is touched.
    EXPECT_EQ(steps.front(), "RandomUpTo");
    // The size was checked above, since an unsigned size below 2 would wrap around here.
    EXPECT_EQ(steps[steps.size() - 2], "StopMusicFile");
    EXPECT_EQ(steps.back(), "PlayMusicFile music//bgm0018 guitar minor.mp3 3");
    EXPECT_EQ(playing, "music//bgm0018 guitar minor.mp3");
}

}  // namespace
