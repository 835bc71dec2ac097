// Turn sequencing: skips, the wrap with the end of a round, the enemy
// decision, the player's turn end and the late entries.
#include <gtest/gtest.h>

#include "strategy_support.h"

using namespace strategy_test;

namespace {

// Every test starts from a new game on the freshly reset kit. The base set-up comes first because
// it resets the globals and starts the kit that the two later calls build on.
class TurnTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        FreshGame();
        MouseAway();
    }
    // EndRound adds the player's tax; counting it counts the rounds ended.
    int RoundsSince(double money) const {
        // Holds only while tax is the sole change to the player's money and is not zero. With a
        // tax of 500, a gain of 1000 gives 2.
        return static_cast<int>((Countries.country[0].money - money) / Countries.country[0].tax);
    }
};

TEST_F(TurnTest, ProcessSkipsInactiveCountriesAndWrapsWithTheEndOfARound) {
    struct Case {
        const char* what;
        unsigned char active[7];
        int start;
        int countryAfter;
        int rounds;
    };
    // From country 5, the turn passes 5 and 6, both inactive, and wraps to 0, which counts one
    // round. With all seven inactive, a start at 3 passes 4, 5, 6, 0, 1, 2 and comes back to 3,
    // crossing the wrap once.
    const Case cases[] = {
        {"an inactive 帝国 is skipped", {1, 0, 1, 1, 1, 0, 0}, 1, 2, 0},
        {"the countries after the last active one wrap to the player", {1, 0, 1, 1, 1, 0, 0}, 5, 0, 1},
        {"an inactive player's country is skipped too", {0, 0, 1, 1, 1, 0, 0}, 0, 2, 0},
        {"an active country is not skipped", {1, 0, 1, 1, 1, 0, 0}, 3, 3, 0},
        {"all inactive: seven advances end one round and stay", {0, 0, 0, 0, 0, 0, 0}, 3, 3, 1},
        {"all inactive on the player's turn", {0, 0, 0, 0, 0, 0, 0}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshGame();
        for (int k = 0; k < 7; ++k) {
            Countries.country[k].active = c.active[k];
            // A pending attack keeps the turn on its country, so currentCountry shows where the
            // skipping stopped. A rest or recruit would move it on within the same call.
            Countries.country[k].hostility = 99;  // an enemy turn waits for a defender
        }
        Turn.currentCountry = c.start;
        // Read after FreshGame, so that only what Process adds is counted.
        const double money = Countries.country[0].money;
        Turn.Process();
        EXPECT_EQ(Turn.currentCountry, c.countryAfter);
        EXPECT_EQ(RoundsSince(money), c.rounds);
    }
}

TEST_F(TurnTest, AllCountriesInactiveEndsOneRoundPerCall) {
    for (auto& country : Countries.country) country.active = 0;
    const double money = Countries.country[0].money;
    // Each call makes seven advances from 0 back to 0, so three calls tax the player three times.
    for (int i = 0; i < 3; ++i) Turn.Process();
    EXPECT_EQ(RoundsSince(money), 3);
    EXPECT_EQ(Turn.currentCountry, 0);
}

TEST_F(TurnTest, HostilityDecidesTheAttackAndAPendingAttackIsNotRolledAgain) {
    // Hostility 99 or more always attacks.
    Turn.currentCountry = CountryPolice;
    Countries.country[CountryPolice].hostility = 99;
    // Any value but -1 will do here: the check below then proves that EnemyTurn cleared the
    // selection.
    SelectedGeneral = 0;
    Turn.EnemyTurn();
    EXPECT_EQ(EnemyChoice, ActionAttack);
    EXPECT_EQ(Turn.actionDecided, 1);
    EXPECT_EQ(Turn.currentCountry, CountryPolice) << "the attack waits for a defender";
    EXPECT_EQ(SelectedGeneral, -1);

    // A new roll at hostility 0 could not give an attack, so seeing ActionAttack again proves the
    // earlier decision was kept.
    Countries.country[CountryPolice].hostility = 0;
    Turn.EnemyTurn();
    EXPECT_EQ(EnemyChoice, ActionAttack) << "the decision stays until the attack is answered";
    EXPECT_EQ(Turn.actionDecided, 1);
}

TEST_F(TurnTest, HostilityZeroNeverAttacksAndRestsOrRecruitsInTheSameCall) {
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 12; ++i) {
        // A finished turn moves on to the next country, so each pass has to put the turn back.
        Turn.currentCountry = CountryStray;
        Turn.actionDecided = 0;
        Countries.country[CountryStray].hostility = 0;
        const int presented = headless::Presented();
        Turn.EnemyTurn();
        // These three are fatal assertions because EnemyChoice indexes seen just below.
        ASSERT_NE(EnemyChoice, ActionAttack);
        ASSERT_GE(EnemyChoice, ActionRecruit);
        ASSERT_LE(EnemyChoice, ActionRest);
        ++seen[EnemyChoice];
        EXPECT_EQ(Turn.actionDecided, 0);
        EXPECT_EQ(Turn.currentCountry, CountryPolice);
        EXPECT_EQ(headless::Presented() - presented, 60) << "its message ran inside the call";
    }
    // Both outcomes must turn up at least once in the twelve passes.
    EXPECT_GT(seen[ActionRecruit], 0);
    EXPECT_GT(seen[ActionRest], 0);
}

TEST_F(TurnTest, TheLastCountrysRestWrapsToThePlayerInTheSameCall) {
    // If this country were inactive, Process would skip it and still wrap, and the test would pass
    // without any rest being taken.
    Countries.country[CountryKingdom].active = 1;
    Countries.country[CountryKingdom].hostility = 0;
    Turn.currentCountry = CountryKingdom;
    const double money = Countries.country[0].money;
    Turn.Process();
    EXPECT_EQ(Turn.currentCountry, 0);
    EXPECT_EQ(RoundsSince(money), 1);
}

TEST_F(TurnTest, PlayerTurnEndAndTheLateEntries) {
    struct Case {
        const char* what;
        int turnCountBefore;
        unsigned char elfActive;
        unsigned char empireSpawned;
        unsigned char kingdomSpawned;
        unsigned char empireAfter;
        unsigned char kingdomAfter;
    };
    // The count is compared after it is raised: 49 becomes 50 and lets 帝国 in, while 48 and 50
    // become 49 and 51 and do not. A spawned flag already at 1 blocks the entry, so that country
    // stays inactive.
    const Case cases[] = {
        {"帝国 enters at the end of the 50th turn", 49, 1, 0, 0, 1, 0},
        {"not at the 49th", 48, 1, 0, 0, 0, 0},
        {"not after the 50th", 50, 1, 0, 0, 0, 0},
        {"帝国 enters only once", 49, 1, 1, 0, 0, 0},
        {"王国 enters once エルフ is gone", 3, 0, 0, 0, 0, 1},
        {"王国 enters only once", 3, 0, 0, 1, 0, 0},
        {"both in the same turn end", 49, 0, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshGame();
        Turn.turnCount = c.turnCountBefore;
        Countries.country[CountryElf].active = c.elfActive;
        EmpireSpawned = c.empireSpawned;
        KingdomSpawned = c.kingdomSpawned;
        // Cleared first, so the last check shows that ending the turn gave every general its
        // action back.
        for (auto& g : GeneralTable) g.canAct = 0;

        Turn.EndPlayerTurn();

        EXPECT_EQ(Turn.turnCount, c.turnCountBefore + 1);
        // The turn goes to country 1 even when that country is inactive; passing over it is left
        // to Process.
        EXPECT_EQ(Turn.currentCountry, 1);
        EXPECT_EQ(Countries.country[CountryEmpire].active, c.empireAfter);
        EXPECT_EQ(Countries.country[CountryKingdom].active, c.kingdomAfter);
        // The flag is set by an entry and never cleared: 0 | 1 for a new entry, 1 | 0 for one made
        // earlier.
        EXPECT_EQ(EmpireSpawned, c.empireSpawned | c.empireAfter);
        EXPECT_EQ(KingdomSpawned, c.kingdomSpawned | c.kingdomAfter);
        for (int g = 0; g < UnitCount; ++g) EXPECT_EQ(GeneralTable[g].canAct, 1) << "general " << g;
    }
}

TEST_F(TurnTest, EveryGeneralCanActAgainAfterEnableAllUnits) {
    // A general without hp is included to show that the reset does not look at who is alive.
    GeneralTable[3].hp = 0;
    for (auto& g : GeneralTable) g.canAct = 0;
    Turn.EnableAllUnits();
    for (int g = 0; g < UnitCount; ++g) EXPECT_EQ(GeneralTable[g].canAct, 1) << "dead, foreign and empty alike: " << g;
}

TEST_F(TurnTest, DrawInfoShowsThePlayersEconomyAndTheTurn) {
    // The fraction tells cutting from rounding: the screen must show 2999, not 3000.
    Countries.country[0].money = 2999.9;
    // Drops calls recorded earlier, so TextCall can find only what DrawInfo draws.
    headless::ClearRecord();
    Turn.DrawInfo();
    struct Line {
        const char* text;
        int y;
    };
    const Line lines[] = {
        {"税収  500", 490}, {"訓練回数 1回", 520}, {"所持金 2999", 550}, {"ターン数  0", 580}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        const headless::KitCall* call = TextCall(line.text);
        ASSERT_NE(call, nullptr);
        // The first three recorded arguments are x, y and colour: black lines at the left edge, 30
        // pixels apart.
        EXPECT_EQ(Arg(*call, 0), 0);
        EXPECT_EQ(Arg(*call, 1), line.y);
        EXPECT_EQ(Arg(*call, 2), MakeColor(0, 0, 0));
    }
}

}  // namespace
