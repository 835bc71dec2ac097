// The damage numbers and the HUD digits: where each digit goes, how a number
// rises, fades and grows, and how the pool fills and frees.
#include <climits>
#include <cmath>
#include <vector>

#include "tests/battle/feedback_util.h"

using feedback_test::ActiveCount;
using feedback_test::Drawing;
using feedback_test::Drawings;
using feedback_test::FeedbackTest;
using feedback_test::Loads;

namespace {

// Checks damage numbers and HUD digits through the calls they leave in the headless record. The
// fixture gives the damage digits the handles 100 to 109 and the HUD digits 200 to 209, so a
// recorded handle tells both the digit and its table. One list of layouts serves both drawing
// functions, while the pool tests set and read the entries of the global DamageNumbers directly. A
// test that draws in several rounds clears the record or remembers its length first, or it would
// read earlier draws again.
struct Digit {
    int digit;
    int offset;  // from the anchor x
};

// The tests match these digits to the recorded draws by position, so the drawing order counts as
// well as the place.
struct LayoutCase {
    int value;
    double scale;
    std::vector<Digit> digits;  // units digit first
};

// Every step truncates toward zero, so a 14.4-pixel digit gives steps of 15
// above zero and 14 at zero or below.
const LayoutCase LayoutCases[] = {
    {0, 0.6, {{0, 7}}},
    {7, 0.6, {{7, 7}}},
    {10, 0.6, {{0, 14}, {1, 0}}},
    {99, 0.6, {{9, 14}, {9, 0}}},
    {123, 0.6, {{3, 21}, {2, 6}, {1, -8}}},
    {4567, 0.6, {{7, 28}, {6, 13}, {5, -1}, {4, -15}}},
    {10000, 0.6, {{0, 36}, {0, 21}, {0, 6}, {0, -8}, {1, -22}}},
    {7, 1.0, {{7, 12}}},
    {10, 1.0, {{0, 24}, {1, 0}}},
    {123, 1.0, {{3, 36}, {2, 12}, {1, -12}}},
    {4567, 1.0, {{7, 48}, {6, 24}, {5, 0}, {4, -24}}},
    {INT_MAX, 1.0, {{7, 120}, {4, 96}, {6, 72}, {3, 48}, {8, 24}, {4, 0}, {7, -24}, {4, -48}, {1, -72},
                    {2, -96}}},
};

// The base is the handle of digit 0 in the table under test, so 102 means a damage 2 and 202 a HUD
// 2. Offsets are truncated before the anchor is added, which is why one list holds for x = 300 and
// x = -40.
void ExpectLayout(const LayoutCase& c, const std::vector<Drawing>& drawn, int base, int x, int y) {
    // The sizes must match before the loop indexes c.digits. A failure here leaves only this
    // helper, so the caller still goes on to its next case.
    ASSERT_EQ(drawn.size(), c.digits.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].handle, base + c.digits[i].digit);
        // For 123 at 0.6 the units digit starts at 3 * 7.2 = 21.6, cut to 21; then 21 - 14.4 = 6.6
        // gives 6, and 6 - 14.4 = -8.4 gives -8.
        EXPECT_EQ(drawn[i].x, x + c.digits[i].offset);
        EXPECT_EQ(drawn[i].y, y);
        EXPECT_EQ(drawn[i].scale, c.scale);
    }
}

TEST_F(FeedbackTest, DamageNumberDigitsSitAtTruncatedSteps) {
    for (const LayoutCase& c : LayoutCases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.scale);
        headless::ClearRecord();
        DamageNumbers.DrawNumber(c.value, 300, 250, c.scale);
        ExpectLayout(c, Drawings(), 100, 300, 250);
        EXPECT_TRUE(shell_test::Named("SetBlendMode").empty()) << "draws under the mode in force";
    }
}

TEST_F(FeedbackTest, HudNumberUsesTheSameLayoutWithItsOwnDigits) {
    for (const LayoutCase& c : LayoutCases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.scale);
        headless::ClearRecord();
        DrawHudNumber(c.value, -40, 570, c.scale);
        ExpectLayout(c, Drawings(), 200, -40, 570);
        EXPECT_TRUE(shell_test::Named("SetBlendMode").empty());
    }
}

TEST_F(FeedbackTest, HudSoldierCountsAtBothArmiesPlaces) {
    struct Case {
        int count;
        int x;
        std::vector<Digit> digits;  // absolute x
    };
    const Case cases[] = {
        {7, 428, {{7, 440}}},
        {45, 428, {{5, 452}, {4, 428}}},
        {45, 348, {{5, 372}, {4, 348}}},
        {0, 348, {{0, 360}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " at " << c.x);
        headless::ClearRecord();
        DrawHudNumber(c.count, c.x, 570, 1.0);
        const std::vector<Drawing> drawn = Drawings();
        ASSERT_EQ(drawn.size(), c.digits.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].handle, 200 + c.digits[i].digit);
            EXPECT_EQ(drawn[i].x, c.digits[i].offset);
            EXPECT_EQ(drawn[i].y, 570);
            EXPECT_EQ(drawn[i].scale, 1.0);
        }
    }
}

// No caller passes one; drawing nothing keeps the digit index in range.
TEST_F(FeedbackTest, NegativeValuesDrawNothing) {
    DamageNumbers.DrawNumber(-5, 300, 250, 0.6);
    // INT_MIN has no positive counterpart in an int, so it covers the value for which changing the
    // sign would not help.
    DrawHudNumber(INT_MIN, 428, 570, 1.0);
    EXPECT_TRUE(Drawings().empty());
}

TEST_F(FeedbackTest, EachDigitTableIsCutFromTheSheetUnderBlack) {
    struct Case {
        const char* what;
        void (*load)();
        int* table;
        int* other;
    };
    const Case cases[] = {
        {"damage digits", [] { DamageNumbers.LoadDigits(); }, DamageDigits, HudDigits},
        {"HUD digits", LoadHudDigits, HudDigits, DamageDigits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // White is set first so that a change to black can only come from the loader. ClearRecord
        // then drops this call, which is why Loads is given 0xFFFFFF as its starting key.
        SetTransparentColor(255, 255, 255);
        headless::ClearRecord();
        for (int d = 0; d < 10; ++d) c.other[d] = 300 + d;
        c.load();
        const auto loads = Loads(0xFFFFFF);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].path, "cg//Num.bmp");
        EXPECT_EQ(loads[0].args, (std::vector<int>{10, 10, 1, 24, 24, 0}));
        EXPECT_EQ(loads[0].key, 0x000000u);
        EXPECT_EQ(headless::TransparentColor(), 0x000000u) << "black stays in force";
        // No sheet in this folder: every handle of the loaded table is invalid.
        for (int d = 0; d < 10; ++d) {
            EXPECT_EQ(c.table[d], -1);
            EXPECT_EQ(c.other[d], 300 + d);
        }
    }
}

TEST_F(FeedbackTest, SpawnTakesTheFirstFreeEntry) {
    // Entry 1 is a gap between two taken entries, so the number must land there and not after the
    // last taken one.
    DamageNumbers.entries[0].active = 1;
    DamageNumbers.entries[2].active = 1;
    DamageNumbers.Spawn(120.5, 340.25, 87);
    const DamageNumber& entry = DamageNumbers.entries[1];
    EXPECT_EQ(entry.active, 1);
    EXPECT_EQ(entry.value, 87);
    EXPECT_EQ(entry.x, 120.5);
    EXPECT_EQ(entry.y, 340.25);
    EXPECT_EQ(entry.life, 170);
    EXPECT_EQ(entry.alpha, 255);
    EXPECT_EQ(entry.scale, 0.6);
    EXPECT_EQ(entry.growth, 0.023);
    EXPECT_EQ(ActiveCount(DamageNumbers), 3);
}

TEST_F(FeedbackTest, FullNumberPoolDropsTheNumberAndReusesEntryZeroFirst) {
    for (int i = 0; i < DamageNumberPoolSize; ++i) DamageNumbers.Spawn(i, 2.0 * i, i);
    ASSERT_EQ(ActiveCount(DamageNumbers), DamageNumberPoolSize);
    DamageNumbers.entries[5].life = 42;
    DamageNumbers.Spawn(999.0, 999.0, 999);
    for (int i = 0; i < DamageNumberPoolSize; ++i) {
        EXPECT_EQ(DamageNumbers.entries[i].value, i);
        EXPECT_EQ(DamageNumbers.entries[i].x, i);
    }
    EXPECT_EQ(DamageNumbers.entries[5].life, 42);

    // Entry 7 is freed before entry 0, yet 0 is filled first: the search goes by index and not by
    // the order of freeing.
    DamageNumbers.entries[7].active = 0;
    DamageNumbers.entries[0].active = 0;
    DamageNumbers.Spawn(1.0, 1.0, 555);
    EXPECT_EQ(DamageNumbers.entries[0].value, 555);
    EXPECT_EQ(DamageNumbers.entries[7].active, 0);
    DamageNumbers.Spawn(1.0, 1.0, 556);
    EXPECT_EQ(DamageNumbers.entries[7].value, 556);
}

TEST_F(FeedbackTest, ClearFreesEveryNumberAndKeepsTheRest) {
    for (int i = 0; i < 3; ++i) DamageNumbers.Spawn(10.0, 20.0, 30 + i);
    DamageNumbers.Clear();
    EXPECT_EQ(ActiveCount(DamageNumbers), 0);
    // Clear leaves the value of a freed entry in place, so only active tells whether an entry is
    // in use.
    EXPECT_EQ(DamageNumbers.entries[2].value, 32);
    DamageNumbers.UpdateDraw();
    EXPECT_TRUE(Drawings().empty());
}

// One number through its whole life: rises 21 frames, rests 10, then fades
// while it grows, and is freed after its 171st drawing.
TEST_F(FeedbackTest, NumberRisesRestsThenFadesAndGrows) {
    DamageNumbers.Spawn(300.7, 400.0, 7);
    std::vector<Drawing> drawn;
    int freedAfter = 0;
    for (int frame = 1; frame <= 175; ++frame) {
        // The record grows through all frames, so each frame reads just its own part. Drawings
        // starts without a blend mode, so every frame has to set its own before it draws.
        const size_t from = headless::Record().size();
        DamageNumbers.UpdateDraw();
        const std::vector<Drawing> now = Drawings(from);
        drawn.insert(drawn.end(), now.begin(), now.end());
        // Zero means not yet freed. The loop runs four frames beyond the 171st to show that
        // nothing more is drawn.
        if (!freedAfter && !DamageNumbers.entries[0].active) freedAfter = frame;
    }
    ASSERT_EQ(drawn.size(), 171u);
    EXPECT_EQ(freedAfter, 171);

    // The anchor x never changes; the single digit sits half a (growing) digit width right of it.
    struct Checkpoint {
        int k;  // the drawing, from 1
        int x;
        int y;
        int alpha;
        double scale;
    };
    // From the 33rd drawing on the scale is 0.6 + 0.023 * (k - 32). At k = 95 it is 2.049, half a
    // digit is 24.588, and 300 + 24 = 324; the anchor 300.7 is cut to 300 first, since the uncut
    // sum would give 325.
    const Checkpoint checkpoints[] = {
        {1, 307, 400, 255, 0.6},     {2, 307, 397, 255, 0.6},    {21, 307, 340, 255, 0.6},
        {22, 307, 337, 255, 0.6},    {31, 307, 337, 255, 0.6},   {32, 307, 337, 255, 0.6},
        {33, 307, 337, 251, 0.623},  {95, 324, 337, 3, 2.049},   {96, 324, 337, -1, 2.072},
        {171, 345, 337, -301, 3.797},
    };
    for (const Checkpoint& c : checkpoints) {
        SCOPED_TRACE(c.k);
        const Drawing& d = drawn[c.k - 1];
        EXPECT_EQ(d.x, c.x);
        EXPECT_EQ(d.y, c.y);
        EXPECT_EQ(d.blendMode, 1);
        // Alpha has no floor at zero: drawing 96 passes 255 - 4 * 64 = -1, and the number keeps
        // drawing until its life ends.
        EXPECT_EQ(d.blendValue, c.alpha);
        EXPECT_NEAR(d.scale, c.scale, 1e-9);
    }
    // Between the checkpoints: opaque through the 32nd drawing, 4 less after each one from then on.
    for (int k = 1; k <= 171; ++k) {
        EXPECT_EQ(drawn[k - 1].blendValue, k <= 32 ? 255 : 255 - 4 * (k - 32)) << k;
        EXPECT_EQ(drawn[k - 1].y, 400 - 3 * std::min(k - 1, 21)) << k;
    }

    // The freed entry is taken again by the next number.
    DamageNumbers.Spawn(50.0, 60.0, 3);
    EXPECT_EQ(DamageNumbers.entries[0].active, 1);
    EXPECT_EQ(DamageNumbers.entries[0].life, 170);
    EXPECT_EQ(ActiveCount(DamageNumbers), 1);
}

// Each number sets its own alpha before its digits; a higher index draws later.
TEST_F(FeedbackTest, NumbersDrawInIndexOrderEachUnderItsOwnAlpha) {
    DamageNumbers.Spawn(100.0, 100.0, 12);
    DamageNumbers.Spawn(200.0, 100.0, 3);
    DamageNumbers.entries[0].alpha = 99;
    DamageNumbers.UpdateDraw();
    const std::vector<Drawing> drawn = Drawings();
    ASSERT_EQ(drawn.size(), 3u);
    // The number 12 draws its 2 before its 1, and both digits share the one alpha set for the
    // number.
    EXPECT_EQ(drawn[0].handle, 102);
    EXPECT_EQ(drawn[0].blendValue, 99);
    EXPECT_EQ(drawn[1].handle, 101);
    EXPECT_EQ(drawn[1].blendValue, 99);
    EXPECT_EQ(drawn[2].handle, 103);
    EXPECT_EQ(drawn[2].blendValue, 255);
    EXPECT_EQ(drawn[2].x, 207);
}

}  // namespace
