// The effect pool: the kinds' lifetimes, movement, scale and blending, the
// image loads of the battle set-up, and how the pool fills and frees.
#include <vector>

#include "tests/battle/feedback_util.h"

using feedback_test::ActiveCount;
using feedback_test::Drawing;
using feedback_test::Drawings;
using feedback_test::FeedbackTest;
using feedback_test::Loads;

namespace {

// Handle of image i of kind k, set after the (failing) loads.
int ImageHandle(int kind, int image) { return 1000 * (kind + 1) + image; }

// Gives each test an initialised pool with known image handles, so a drawing can be traced to its
// kind and image by number alone.
class FeedbackEffectsTest : public FeedbackTest {
protected:
    void SetUp() override {
        FeedbackTest::SetUp();
        // What a previous battle might have left; Init must write every field.
        for (EffectKind& kind : Effects.kinds) {
            kind.dx = 3.0;
            kind.dy = 3.0;
            kind.fade = 1;
            kind.additive = 1;
            kind.scaleChange = 9.0;
        }
        Effects.Init();
        for (int k = 0; k < 8; ++k) {
            // Twenty covers the longest sheet of 14. Image 5 of kind 2 becomes 3005, and no two
            // pairs share a handle. This has to follow Init, whose loads write the same fields.
            for (int i = 0; i < 20; ++i) Effects.kinds[k].images[i] = ImageHandle(k, i);
        }
        headless::ClearRecord();
    }

    // Spawns one effect and runs frames until its entry is free; the drawings in order.
    std::vector<Drawing> RunToEnd(int kind, double x, double y, int& frames) {
        // Entry 0 must be free beforehand: Spawn takes the lowest free entry and the loop watches
        // entry 0.
        Effects.Spawn(x, y, kind);
        std::vector<Drawing> drawn;
        frames = 0;
        // The limit stops a kind that would not end; the longest lasts 150 frames.
        while (Effects.entries[0].active && frames < 1000) {
            const size_t from = headless::Record().size();
            Effects.UpdateDraw();
            ++frames;
            const std::vector<Drawing> now = Drawings(from);
            // One drawing in every frame, including the one in which the entry is freed.
            EXPECT_EQ(now.size(), 1u) << "frame " << frames;
            drawn.insert(drawn.end(), now.begin(), now.end());
        }
        return drawn;
    }
};

// Expected behaviour of one kind: its length in frames, its number of images, and the change of y
// and of scale from one frame to the next.
struct KindCase {
    int kind;
    int lasts;
    int images;
    double dy;
    bool fades;
    bool additive;
    double startScale;
    double scaleChange;
};

const KindCase KindCases[] = {
    {EffectBurst, 14, 14, 0.0, false, true, 1.0, 0.0},
    {EffectBlockFlash, 14, 14, 0.0, false, true, 1.0, 0.0},
    {EffectLevelUp, 100, 1, -1.0, false, false, 1.0, 0.0},
    {EffectHit, 8, 8, 0.0, false, false, 0.65, 0.0},
    {EffectGaugeFull, 150, 1, 0.0, true, false, 0.0, 0.03},
    {EffectSpecialOn, 150, 1, 0.0, true, false, 2.0, -0.045},
    {EffectBlockLabel, 120, 1, -0.7, true, false, 0.6, 0.0},
    {EffectPillar, 8, 8, 0.0, false, true, 1.0, 0.0},
};

// The k-th drawing shows the spawn values moved k - 1 times; every image once,
// in order, for an equal share of the effect's frames.
TEST_F(FeedbackEffectsTest, EveryKindRunsItsFramesAndIsFreedInItsLast) {
    for (const KindCase& c : KindCases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        int frames = 0;
        // Fractions of .25 keep the truncated positions clear of whole numbers.
        const std::vector<Drawing> drawn = RunToEnd(c.kind, 200.25, 300.25, frames);
        EXPECT_EQ(frames, c.lasts);
        ASSERT_EQ(static_cast<int>(drawn.size()), c.lasts);
        // Frames per image: 14 / 14 = 1 for the burst, 100 / 1 = 100 for the level-up sign. The
        // lengths in the table divide evenly, so the index below stays within the sheet.
        const int perImage = c.lasts / c.images;
        for (int k = 1; k <= c.lasts; ++k) {
            SCOPED_TRACE(k);
            const Drawing& d = drawn[k - 1];
            EXPECT_EQ(d.handle, ImageHandle(c.kind, (k - 1) / perImage));
            EXPECT_EQ(d.x, 200);
            // The drawing comes before the move, so frame 1 shows the spawn point. The level-up
            // sign's 100th drawing is at 300.25 - 99 = 201.25, cut to 201.
            EXPECT_EQ(d.y, static_cast<int>(300.25 + c.dy * (k - 1)));
            EXPECT_NEAR(d.scale, c.startScale + c.scaleChange * (k - 1), 1e-9);
            if (c.additive) {
                EXPECT_EQ(d.blendMode, 2);
                EXPECT_EQ(d.blendValue, 255);
            } else {
                EXPECT_EQ(d.blendMode, 1);
                // The fade is not held at zero: the 52nd frame has 255 - 255 = 0 and the 53rd -5,
                // and the effect runs on until its frames are used up.
                EXPECT_EQ(d.blendValue, c.fades ? 255 - 5 * (k - 1) : 255);
            }
        }
    }
}

// The moments the fading kinds are known by.
TEST_F(FeedbackEffectsTest, FadingKindsAtTheirTellingFrames) {
    struct Checkpoint {
        int kind;
        int k;
        double scale;
        int alpha;
        int y;  // spawned at 300.25
    };
    // Values on either side of a turning point. The gauge effect has 255 - 250 = 5 left in frame
    // 51 and 0 in frame 52. The special effect's scale crosses zero between 2 - 0.045 * 44 = 0.02
    // and -0.025. The block label ends at 300.25 - 0.7 * 119 = 216.95, cut to 216, with alpha 255
    // - 595 = -340.
    const Checkpoint checkpoints[] = {
        {EffectGaugeFull, 1, 0.0, 255, 300},   {EffectGaugeFull, 51, 1.5, 5, 300},
        {EffectGaugeFull, 52, 1.53, 0, 300},   {EffectSpecialOn, 1, 2.0, 255, 300},
        {EffectSpecialOn, 45, 0.02, 35, 300},  {EffectSpecialOn, 46, -0.025, 30, 300},
        {EffectBlockLabel, 1, 0.6, 255, 300},  {EffectBlockLabel, 51, 0.6, 5, 265},
        {EffectBlockLabel, 120, 0.6, -340, 216},
    };
    for (const Checkpoint& c : checkpoints) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " frame " << c.k);
        Effects.Clear();
        int frames = 0;
        const std::vector<Drawing> drawn = RunToEnd(c.kind, 500.25, 300.25, frames);
        // Stops the test before the indexing below could run past a shorter list.
        ASSERT_GE(static_cast<int>(drawn.size()), c.k);
        EXPECT_NEAR(drawn[c.k - 1].scale, c.scale, 1e-9);
        EXPECT_EQ(drawn[c.k - 1].blendValue, c.alpha);
        EXPECT_EQ(drawn[c.k - 1].y, c.y);
        EXPECT_EQ(drawn[c.k - 1].x, 500);
    }
}

TEST_F(FeedbackEffectsTest, SpawnStartsAnEntryWithItsKindsScale) {
    // Marked by hand as taken, so Spawn has to pass over entry 0 and use entry 1.
    Effects.entries[0].active = 1;
    Effects.Spawn(600.0, 200.0, EffectSpecialOn);
    const EffectInstance& entry = Effects.entries[1];
    EXPECT_EQ(entry.active, 1);
    EXPECT_EQ(entry.kind, EffectSpecialOn);
    EXPECT_EQ(entry.x, 600.0);
    EXPECT_EQ(entry.y, 200.0);
    EXPECT_EQ(entry.frame, 0);
    EXPECT_EQ(entry.timer, 0);
    EXPECT_EQ(entry.alpha, 255);
    EXPECT_EQ(entry.scale, 2.0);
}

// A kind outside the table would index past it: such a spawn is dropped.
TEST_F(FeedbackEffectsTest, SpawnOfAnUnknownKindIsDropped) {
    // The nearest values outside the table's range of 0 to 7, one on each side.
    for (int kind : {-1, 8}) Effects.Spawn(1.0, 1.0, kind);
    EXPECT_EQ(ActiveCount(Effects), 0);
}

TEST_F(FeedbackEffectsTest, FullPoolDropsTheEffectAndReusesEntryZeroFirst) {
    // Entries 0 and 1 end after 8 frames, the rest much later.
    Effects.Spawn(0.0, 0.0, EffectHit);
    Effects.Spawn(1.0, 0.0, EffectHit);
    // Each effect's x equals its index, so the loop below can tell that no entry was replaced.
    // These last 150 frames and outlive the two hits.
    for (int i = 2; i < EffectPoolSize; ++i) Effects.Spawn(i, 0.0, EffectGaugeFull);
    ASSERT_EQ(ActiveCount(Effects), EffectPoolSize);
    // With no entry free the new effect is lost; it does not push out an older one.
    Effects.Spawn(777.0, 777.0, EffectBurst);
    for (int i = 0; i < EffectPoolSize; ++i) {
        EXPECT_EQ(Effects.entries[i].x, i);
        EXPECT_NE(Effects.entries[i].kind, EffectBurst);
    }

    // Exactly the length of a hit: both hits are freed in the eighth update and the others go on.
    for (int frame = 0; frame < 8; ++frame) Effects.UpdateDraw();
    EXPECT_EQ(Effects.entries[0].active, 0);
    EXPECT_EQ(Effects.entries[1].active, 0);
    EXPECT_EQ(ActiveCount(Effects), EffectPoolSize - 2);
    Effects.Spawn(777.0, 777.0, EffectBurst);
    EXPECT_EQ(Effects.entries[0].active, 1);
    EXPECT_EQ(Effects.entries[0].kind, EffectBurst);
    // One spawn fills one entry, the lowest free one; the second freed entry stays empty.
    EXPECT_EQ(Effects.entries[1].active, 0);
}

TEST_F(FeedbackEffectsTest, ClearFreesEveryEffect) {
    for (int i = 0; i < 5; ++i) Effects.Spawn(10.0, 10.0, EffectGaugeFull);
    Effects.Clear();
    EXPECT_EQ(ActiveCount(Effects), 0);
    // An update after Clear proves that freed entries are no longer drawn.
    Effects.UpdateDraw();
    EXPECT_TRUE(Drawings().empty());
}

// A higher index lies over a lower one; each entry sets its own blending.
TEST_F(FeedbackEffectsTest, EffectsDrawInIndexOrderEachUnderItsOwnBlending) {
    Effects.Spawn(10.0, 20.0, EffectHit);
    Effects.Spawn(30.0, 40.0, EffectBurst);
    Effects.Spawn(50.0, 60.0, EffectBlockLabel);
    // Changed after the spawn, so the 17 expected below shows that the blend value comes from the
    // entry and not from the kind.
    Effects.entries[2].alpha = 17;
    Effects.UpdateDraw();
    const std::vector<Drawing> drawn = Drawings();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].handle, ImageHandle(EffectHit, 0));
    EXPECT_EQ(drawn[0].blendMode, 1);
    EXPECT_EQ(drawn[0].scale, 0.65);
    EXPECT_EQ(drawn[1].handle, ImageHandle(EffectBurst, 0));
    EXPECT_EQ(drawn[1].blendMode, 2);
    EXPECT_EQ(drawn[2].handle, ImageHandle(EffectBlockLabel, 0));
    EXPECT_EQ(drawn[2].blendMode, 1);
    EXPECT_EQ(drawn[2].blendValue, 17);
}

TEST_F(FeedbackEffectsTest, BothPoolsLeaveBlendingOffWithOrWithoutEntries) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to plain function pointers; these can do without
        // captures because both pools are globals.
        void (*spawn)();
        void (*update)();
        size_t drawings;
    };
    // The number 42 makes two drawings, one per digit, while an effect makes one.
    const Case cases[] = {
        {"no effects", [] {}, [] { Effects.UpdateDraw(); }, 0},
        {"additive effect", [] { Effects.Spawn(5.0, 5.0, EffectBurst); }, [] { Effects.UpdateDraw(); }, 1},
        {"fading effect", [] { Effects.Spawn(5.0, 5.0, EffectGaugeFull); }, [] { Effects.UpdateDraw(); }, 1},
        {"no numbers", [] {}, [] { DamageNumbers.UpdateDraw(); }, 0},
        {"a number", [] { DamageNumbers.Spawn(5.0, 5.0, 42); }, [] { DamageNumbers.UpdateDraw(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Effects.Clear();
        DamageNumbers.Clear();
        // A leftover mode that UpdateDraw must replace even when it has nothing to draw. It is
        // set, and the spawn made, before the record is cleared, so the calls counted are those of
        // the update.
        SetBlendMode(BlendAdd, 3);
        c.spawn();
        headless::ClearRecord();
        c.update();
        EXPECT_EQ(Drawings().size(), c.drawings);
        const auto modes = shell_test::Named("SetBlendMode");
        // One call sets the blending for the entry and one switches it off; the two digits of a
        // number share the first. An empty pool makes just the closing call.
        ASSERT_EQ(modes.size(), c.drawings ? 2u : 1u);
        EXPECT_EQ(shell_test::IntArgs(modes.back()), (std::vector<int>{0, 255}));
        // Nothing may follow the closing call, or that drawing would escape the check of the final
        // state.
        EXPECT_EQ(headless::Record().back().op, "SetBlendMode");
        EXPECT_EQ(headless::BlendMode(), BlendNone);
        EXPECT_EQ(headless::BlendValue(), 255);
    }
}

// The battle's set-up order: HUD digits, effects, damage digits.
TEST_F(FeedbackTest, BattleSetUpLoadsEverySheetUnderItsColourKey) {
    SetTransparentColor(255, 255, 255);  // as a previous battle left it
    headless::ClearRecord();
    LoadHudDigits();
    Effects.Clear();
    // Starts under the black left by LoadHudDigits, which its first three sheets depend on.
    // Running it first would load them under the white of the previous battle.
    Effects.Init();
    EXPECT_EQ(headless::TransparentColor(), 0xFFFFFFu) << "Init leaves white in force";
    DamageNumbers.LoadDigits();
    DamageNumbers.Clear();

    struct Expected {
        const char* path;
        std::vector<int> args;
        uint32_t key;
    };
    // The arguments are the number of tiles, columns, rows, tile width and height, and a closing
    // 0. A sheet may have spare cells: 8 by 2 gives 16, of which 14 are cut.
    const Expected expected[] = {
        {"cg//Num.bmp", {10, 10, 1, 24, 24, 0}, 0x000000},
        {"cg//effect2.bmp", {14, 8, 2, 96, 96, 0}, 0x000000},
        {"cg//effect3.bmp", {14, 8, 2, 96, 96, 0}, 0x000000},
        {"cg//LEVELUP.bmp", {1, 1, 1, 144, 30, 0}, 0x000000},
        {"cg//efe1.bmp", {8, 8, 1, 96, 96, 0}, 0x484848},
        {"cg//effect4.bmp", {1, 1, 1, 256, 256, 0}, 0x000000},
        {"cg//effect4.bmp", {1, 1, 1, 256, 256, 0}, 0x000000},
        {"cg//BLOCK.bmp", {1, 1, 1, 143, 46, 0}, 0x000000},
        {"cg//efe_than.bmp", {8, 8, 1, 64, 240, 0}, 0xFFFFFF},
        {"cg//Num.bmp", {10, 10, 1, 24, 24, 0}, 0x000000},
    };
    // White is passed as the starting key because the call that set it was cleared from the
    // record.
    const auto loads = Loads(0xFFFFFF);
    ASSERT_EQ(loads.size(), std::size(expected));
    for (size_t i = 0; i < loads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loads[i].path, expected[i].path);
        EXPECT_EQ(loads[i].args, expected[i].args);
        EXPECT_EQ(loads[i].key, expected[i].key);
    }
    // LoadDigits sets black again after the white Init left, and black stays in force.
    EXPECT_EQ(headless::TransparentColor(), 0x000000u);
    EXPECT_TRUE(Drawings().empty());
}

// The first three sheets take whatever key is in force when Init starts.
TEST_F(FeedbackTest, EffectInitKeepsTheKeyItFindsForItsFirstSheets) {
    // A key that none of the sheets asks for, so finding it at a load proves that Init did not set
    // one before.
    SetTransparentColor(9, 9, 9);
    headless::ClearRecord();
    Effects.Init();
    const auto loads = Loads(0x090909);
    // One load for each of the eight kinds. The fourth is the first to come after a key change
    // made by Init itself.
    ASSERT_EQ(loads.size(), 8u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(loads[i].key, 0x090909u) << loads[i].path;
    EXPECT_EQ(loads[3].key, 0x484848u);
    EXPECT_EQ(headless::TransparentColor(), 0xFFFFFFu);
}

// With the generated art every sheet cuts into valid handles.
class FeedbackArtTest : public RunDirGameTest {};

TEST_F(FeedbackArtTest, EverySheetLoadsFromTheRunFolder) {
    LoadHudDigits();
    Effects.Init();
    DamageNumbers.LoadDigits();
    // Zero means the sheet was cut successfully.
    for (const auto& call : shell_test::Named("LoadImageTiles")) EXPECT_EQ(call.result, 0) << call.text;
    for (int d = 0; d < 10; ++d) {
        EXPECT_GT(DamageDigits[d], 0);
        EXPECT_GT(HudDigits[d], 0);
    }
    for (int k = 0; k < 8; ++k) {
        // Stops at the kind's own image count, as the array has room for more than most sheets
        // fill.
        for (int i = 0; i < Effects.kinds[k].imageCount; ++i) EXPECT_GT(Effects.kinds[k].images[i], 0) << k;
    }
}

}  // namespace
