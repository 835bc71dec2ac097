// The countries' starting state, the counting operations, the markers and the
// random pick of a country's general.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "campaign/countries.h"
#include "campaign/units.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/random.h"
#include "strategy/strategy.h"
#include "tests/campaign/campaign_state.h"
#include "tests/support/game_fixture.h"

namespace {

// Checks the countries' starting table, the counts of live generals, the random pick of a general
// and the drawing of the map markers. The expected rows are written out here and compared with
// what Init leaves in the global Countries. The counting, picking and drawing tests start from
// freshly filled tables, change a few owners, hp values or flags, and then read either the
// returned value or the kit's record of calls. Clearing that record just before the call under
// test keeps the set-up's own calls out of it.
struct CountryRow {
    const char* name;
    int active;
    int markerX;
    int markerY;
    double money;
    int tax;
    int hostility;
    int armyTrainingUses;
    int actingGeneral;
};

// clang-format off
const CountryRow ExpectedCountries[CountryCount] = {
    {"自軍",   1, 98,  -415, 3000,   500,  0,  1, 0},
    {"帝国",   0, 537, 354,  500000, 0,    30, 1, -1},
    {"野良",   1, 414, 212,  200000, 500,  0,  1, -1},
    {"警察",   1, 114, 258,  150000, 500,  0,  1, -1},
    {"エルフ", 1, 410, 419,  124000, 400,  0,  1, -1},
    {"古代",   0, 128, 60,   999999, 9999, 0,  1, -1},
    {"王国",   0, 268, 337,  700000, 600,  10, 1, -1},
};
// clang-format on

class CountriesTest : public GameTest {};

TEST_F(CountriesTest, InitGivesEveryCountryItsStartingState) {
    Countries.Init();
    for (int c = 0; c < CountryCount; ++c) {
        const CountryRow& want = ExpectedCountries[c];
        const CountryRecord& got = Countries.country[c];
        SCOPED_TRACE("country " + std::to_string(c));
        ASSERT_NE(got.name, nullptr);
        EXPECT_STREQ(got.name, want.name);
        EXPECT_EQ(int(got.active), want.active);
        EXPECT_EQ(got.markerX, want.markerX);
        EXPECT_EQ(got.markerY, want.markerY);
        EXPECT_EQ(got.money, want.money);
        EXPECT_EQ(got.tax, want.tax);
        EXPECT_EQ(got.hostility, want.hostility);
        EXPECT_EQ(got.armyTrainingUses, want.armyTrainingUses);
        EXPECT_EQ(got.actingGeneral, want.actingGeneral);
        EXPECT_EQ(got.battleMode, int(ModeNormal));
        EXPECT_EQ(got.specialGauge, 0);
        EXPECT_EQ(int(got.specialActive), 0);
        EXPECT_EQ(got.markerImage, -1);  // no "cg//goal.bmp" in the test's folder
    }
    EXPECT_EQ(SelectedGeneral, 0);
    // The selected general is the player's acting general under another name, so a write to one is
    // seen in the other.
    EXPECT_EQ(&SelectedGeneral, &Countries.country[0].actingGeneral);
}

// The transparent colour has to be set before the first load. It is set once for the seven loads
// and not put back afterwards.
TEST_F(CountriesTest, InitLoadsSevenMarkersUnderWhiteAndLeavesWhite) {
    headless::ClearRecord();
    Countries.Init();
    // The two kinds of call go into one list in the order they were made, since separate counts
    // could not show that the colour came first.
    std::vector<std::string> steps;
    for (const headless::KitCall& call : headless::Record()) {
        if (call.op == "SetTransparentColor") {
            steps.push_back("key " + std::to_string(int(call.args.at(0))) + " " +
                            std::to_string(int(call.args.at(1))) + " " + std::to_string(int(call.args.at(2))));
        } else if (call.op == "LoadImage") {
            steps.push_back("load " + call.text);
        }
    }
    const std::vector<std::string> want = {"key 255 255 255",   "load cg//goal.bmp", "load cg//goal.bmp",
                                           "load cg//goal.bmp", "load cg//goal.bmp", "load cg//goal.bmp",
                                           "load cg//goal.bmp", "load cg//goal.bmp"};
    EXPECT_EQ(steps, want);
    EXPECT_EQ(headless::TransparentColor(), 0xffffffu);
}

// ---- Counting -------------------------------------------------------------------

class CountingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartTables();
    }
    // Static and separate from SetUp so that a loop can call it again and undo what the previous
    // case did to the tables.
    static void StartTables() {
        Countries.Init();
        InitSoldierTable();
        InitGeneralTable();
    }
};

// A general counts when its owner is the country asked for and its hp is above zero: 0.001 counts,
// 0 and -5 do not. The country's own active flag plays no part.
TEST_F(CountingTest, CountsTakeOnlyLiveGeneralsOfTheCountry) {
    struct Case {
        const char* what;
        void (*before)();
        int country;
        int sum;
        int live;
    };
    // The sums add the troops of the live generals: for country 2 that is 7 + 28 + 32 = 67, and 39
    // once general 4 with its 28 is dead. Country 10 lies outside the country table, so the number
    // may only be compared with owners and not used as an index.
    const Case cases[] = {
        {"player at start: マスター 8 and カニ 7", [] {}, 0, 15, 2},
        {"野良 at start", [] {}, 2, 7 + 28 + 32, 3},
        {"inactive 帝国 still counts its generals", [] {}, 1, 35 + 44 + 40, 3},
        {"a dead general is left out", [] { GeneralTable[4].hp = 0; }, 2, 7 + 32, 2},
        {"hp below zero is dead", [] { GeneralTable[1].hp = -5; }, 0, 8, 1},
        {"a general just alive counts", [] { GeneralTable[1].hp = 0.001; }, 0, 15, 2},
        {"a recruited general counts for the player",
         [] {
             // Ownership is read from the general's record at each call, so the player's sum
             // becomes 15 + 3 = 18 with no other update.
             GeneralTable[9].owner = 0;
             GeneralTable[9].soldiers = 3;
         },
         0, 18, 3},
        {"no live general", [] {
             for (int i : {3, 4, 5}) GeneralTable[i].hp = 0;
         }, 2, 0, 0},
        {"owner 10 is no country yet counts for itself", [] {}, 10, 31, 1},
    };
    for (const Case& c : cases) {
        // The cases write to the shared tables, so they are filled again before the next change.
        StartTables();
        c.before();
        EXPECT_EQ(Countries.SumSoldiers(c.country), c.sum) << c.what;
        EXPECT_EQ(Countries.CountLiveUnits(c.country), c.live) << c.what;
        EXPECT_EQ(Countries.HasLiveUnit(c.country), c.live > 0) << c.what;
    }
}

// ---- PickUnit ---------------------------------------------------------------------

TEST_F(CountingTest, PickUnitOfACountryWithoutLiveGeneralIsMinusOneAfterHundredDraws) {
    // With its three generals dead, the country offers neither a draw that can hit nor a general
    // for the search that follows the draws.
    for (int i : {3, 4, 5}) GeneralTable[i].hp = 0;
    headless::ClearRecord();
    EXPECT_EQ(CCountries::PickUnit(2), -1);
    const std::vector<headless::KitCall> draws = headless::CallsNamed("RandomUpTo");
    ASSERT_EQ(draws.size(), 100u);
    // The bound is inclusive: 20 gives the values 0 to 20, one for each of the 21 records.
    for (const headless::KitCall& d : draws) EXPECT_EQ(d.args.at(0), 20.0);
}

TEST_F(CountingTest, PickUnitDrawsOverAllTwentyOneRecords) {
    // Every draw is RandomUpTo(20), and the picks of 野良 spread evenly over its three generals.
    std::map<int, int> picks;
    headless::ClearRecord();
    // Each general should come up about 1000 times. The standard deviation is near 26, so a margin
    // of 150 leaves almost no room for a chance failure. A run of 100 misses has a chance of about
    // 1 in 5 million, so the fallback to the lowest general does not tilt the counts.
    const int rounds = 3000;
    for (int n = 0; n < rounds; ++n) picks[CCountries::PickUnit(2)]++;
    for (const headless::KitCall& d : headless::CallsNamed("RandomUpTo")) ASSERT_EQ(d.args.at(0), 20.0);
    ASSERT_EQ(picks.size(), 3u);
    for (int g : {3, 4, 5}) {
        EXPECT_GT(picks[g], rounds / 3 - 150) << g;
        EXPECT_LT(picks[g], rounds / 3 + 150) << g;
    }
}

TEST_F(CountingTest, PickUnitReturnsTheFirstDrawThatHits) {
    // The draws reach all 21 records: with 野良 owning every general, the pick is the first draw.
    for (int i = 0; i < UnitCount; ++i) {
        GeneralTable[i].owner = 2;
        GeneralTable[i].hp = 1;
    }
    // 4200 picks over 21 records are about 200 for each, so more than 100 at index 0 and at index
    // 20 shows that both ends of the range are reached.
    std::map<int, int> picks;
    for (int n = 0; n < 4200; ++n) {
        // Cleared inside the loop so that the count of draws belongs to this one pick.
        headless::ClearRecord();
        const int k = CCountries::PickUnit(2);
        const std::vector<headless::KitCall> draws = headless::CallsNamed("RandomUpTo");
        ASSERT_EQ(draws.size(), 1u);
        picks[k]++;
    }
    EXPECT_EQ(picks.size(), 21u);
    EXPECT_GT(picks[0], 100);
    EXPECT_GT(picks[20], 100);
}

// The first seed whose first hundred draws of RandomUpTo(20) all miss the given
// generals, found on the kit's own generator.
uint32_t SeedMissing(const std::set<int>& generals) {
    // The search ends soon enough: with one live general about 1 seed in 130 misses a hundred
    // times, with two about 1 in 22000.
    for (uint32_t seed = 1;; ++seed) {
        KitRandom random(seed);
        int n = 0;
        while (n < 100 && !generals.count(int(random.UpTo(20)))) ++n;
        // The count reaches 100 only when no draw hit; a hit ends the inner loop earlier and the
        // next seed is tried.
        if (n == 100) return seed;
    }
}

// The kit takes its seed when it starts.
void RestartKitWithSeed(uint32_t seed) {
    KitEnd();
    headless::SetSeed(seed);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(KitInit(), 0);
}

TEST_F(CountingTest, PickUnitFallsBackToTheLowestLiveGeneralAfterHundredMisses) {
    struct Case {
        const char* what;
        std::set<int> live;  // the live generals of 王国
        int want;
    };
    const Case cases[] = {
        {"only 魔女っ子 left", {19}, 19},
        {"騎士 and 魔女っ子 left: the lower index", {18, 19}, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartTables();
        // The other generals of the country are set to zero hp, so what is left alive is exactly
        // the set the seed was searched for.
        for (int g : {17, 18, 19}) GeneralTable[g].hp = c.live.count(g) ? 1.0 : 0.0;
        // Comes right before the pick, because the seed's misses are its first hundred draws and a
        // draw in between would shift them.
        RestartKitWithSeed(SeedMissing(c.live));
        headless::ClearRecord();
        EXPECT_EQ(CCountries::PickUnit(CountryKingdom), c.want);
        const std::vector<headless::KitCall> draws = headless::CallsNamed("RandomUpTo");
        ASSERT_EQ(draws.size(), 100u);
        // Shows that the returned general came from the fallback and not from a lucky last draw.
        for (const headless::KitCall& d : draws) ASSERT_EQ(c.live.count(d.result), 0u) << "a draw hit";
    }
}

// ---- DrawMarkers ------------------------------------------------------------------

struct DrawStep {
    // One recorded kit call, reduced to what a drawing check compares. The arguments are compared
    // exactly, which suits the whole-number positions used here.
    std::string op;
    std::vector<double> args;
    bool operator==(const DrawStep&) const = default;
};

// Lets GoogleTest print a differing step as a call with its arguments.
std::ostream& operator<<(std::ostream& out, const DrawStep& s) {
    out << s.op << "(";
    for (size_t i = 0; i < s.args.size(); ++i) out << (i ? ", " : "") << s.args[i];
    return out << ")";
}

// Blend changes and stretched images are collected although no case expects them, so one that
// crept into the marker drawing would make the lists differ.
std::vector<DrawStep> DrawSteps() {
    std::vector<DrawStep> steps;
    for (const headless::KitCall& call : headless::Record()) {
        if (call.op == "DrawRect" || call.op == "DrawImageRotated" || call.op == "SetBlendMode" ||
            call.op == "DrawImageStretched") {
            steps.push_back({call.op, call.args});
        }
    }
    return steps;
}

TEST_F(CountingTest, DrawMarkersDrawsTheSelectionAndTheActiveEnemyMarkers) {
    const int white = MakeColor(255, 255, 255);
    // Evaluated while the case list is built, from the tables that SetUp filled. The Init inside
    // the loop restores the same positions, and the image stays -1 because no marker file loads,
    // so the values still hold then.
    auto marker = [](int c) {
        const CountryRecord& r = Countries.country[c];
        return DrawStep{"DrawImageRotated", {double(r.markerX), double(r.markerY), 1.0, 0.0,
                                             double(r.markerImage), 1, 0}};
    };
    struct Case {
        const char* what;
        int selected;
        std::vector<int> active;  // enemy countries made active
        std::vector<DrawStep> want;
    };
    // The outline reaches 16 to each side of the marker and 31 up and down. Country 3 at 114, 258
    // gives 98 to 130 across and 227 to 289 down. It comes before the markers, which then lie on
    // top of it.
    const std::vector<Case> cases = {
        {"nothing selected: the three starting enemies", -1, {}, {marker(2), marker(3), marker(4)}},
        {"警察 selected: outline 32 by 64, in by one at top and bottom",
         3,
         {},
         {{"DrawRect", {98, 227, 130, 289, double(white), 0}}, marker(2), marker(3), marker(4)}},
        {"all six in index order", -1, {1, 5, 6},
         {marker(1), marker(2), marker(3), marker(4), marker(5), marker(6)}},
        {"帝国 selected", 1, {1},
         {{"DrawRect", {521, 323, 553, 385, double(white), 0}}, marker(1), marker(2), marker(3), marker(4)}},
    };
    for (const Case& c : cases) {
        Countries.Init();
        // Has to follow Init, which would set the flags back to their starting values.
        for (int a : c.active) Countries.country[a].active = 1;
        SelectedCountry = c.selected;
        headless::ClearRecord();
        Countries.DrawMarkers();
        EXPECT_EQ(DrawSteps(), c.want) << c.what;
    }
}

TEST_F(CountingTest, DrawMarkersLeavesOutInactiveEnemiesAndThePlayer) {
    SelectedCountry = -1;
    // With 2 and 4 switched off, country 3 is the one active enemy left. The player's country is
    // active too, so the single draw below shows that index 0 is passed over by rule.
    Countries.country[2].active = 0;
    Countries.country[4].active = 0;
    headless::ClearRecord();
    Countries.DrawMarkers();
    const std::vector<headless::KitCall> draws = headless::CallsNamed("DrawImageRotated");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args.at(0), 114);
    EXPECT_EQ(draws[0].args.at(1), 258);
    EXPECT_TRUE(headless::CallsNamed("DrawRect").empty());
}

}  // namespace
