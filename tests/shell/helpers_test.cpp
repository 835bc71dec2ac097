// The shared drawing, input, random and money helpers, through the headless kit.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/helpers.h"
#include "tests/shell/record_util.h"
#include "tests/support/game_fixture.h"

using shell_test::IntArgs;
using shell_test::Named;

namespace {

// Sets the headless mouse, blend mode or money, calls one helper, then checks its return value or
// the kit calls it left in the record. Where calls are checked, ClearRecord comes after the set-up
// and just before the helper, so that Named finds the helper's own calls and not those of the
// test. The mouse, the blend mode and the record are shared state, so a case sets what it depends
// on and does not lean on the case before. Most checks carry a phrase or value that names the
// failing case.
class HelpersTest : public GameTest {};

// One mouse position and whether it should count as inside. The rectangle is not part of the case:
// each test that uses this type fixes its own.
struct MouseCase {
    const char* what;
    int x;
    int y;
    bool inside;
};

// The cases step one pixel to either side of the edges. As x 10 and x 30 both count, the rectangle
// 10 to 30 covers 21 columns, not 20.
TEST_F(HelpersTest, IsMouseInCountsEveryBoundInclusive) {
    const MouseCase cases[] = {
        {"top-left corner", 10, 20, true},     {"bottom-right corner", 30, 40, true},
        {"middle", 20, 30, true},              {"one left of the left edge", 9, 30, false},
        {"one right of the right edge", 31, 30, false}, {"one above the top", 20, 19, false},
        {"one below the bottom", 20, 41, false}, {"far outside, negative", -100, -100, false},
    };
    for (const MouseCase& c : cases) {
        headless::SetMouse(c.x, c.y, 0);
        EXPECT_EQ(IsMouseIn(10, 20, 30, 40), c.inside) << c.what;
    }
    // Bounds below zero are compared signed.
    headless::SetMouse(-5, -5, 0);
    // Compared as unsigned, -5 would be a huge number beyond the right bound of 5, and this would
    // come out false.
    EXPECT_TRUE(IsMouseIn(-5, -5, 5, 5));
    headless::SetMouse(-6, 0, 0);
    EXPECT_FALSE(IsMouseIn(-5, -5, 5, 5));
}

// The case with both buttons held shows that the left button is tested as one bit of the mask;
// comparing the whole mask with MouseLeft would fail it.
TEST_F(HelpersTest, IsPressedInNeedsTheLeftButtonHeldInside) {
    struct Case {
        const char* what;
        int x;
        int y;
        int buttons;
        bool pressed;
    } const cases[] = {
        {"left held inside", 15, 25, MouseLeft, true},
        {"left held on the bottom-right corner", 30, 40, MouseLeft, true},
        {"left and right held inside", 15, 25, MouseLeft | MouseRight, true},
        {"no button inside", 15, 25, 0, false},
        {"right only inside", 15, 25, MouseRight, false},
        {"left held outside", 31, 25, MouseLeft, false},
    };
    for (const Case& c : cases) {
        headless::SetMouse(c.x, c.y, c.buttons);
        EXPECT_EQ(IsPressedIn(10, 20, 30, 40), c.pressed) << c.what;
    }
}

TEST_F(HelpersTest, IsPressedInIsTheButtonsLevelNotAClick) {
    // Pressed outside, then moved in while held: counts, and keeps counting.
    headless::SetMouse(0, 0, MouseLeft);
    EXPECT_FALSE(IsPressedIn(10, 20, 30, 40));
    headless::SetMouse(20, 30, MouseLeft);
    EXPECT_TRUE(IsPressedIn(10, 20, 30, 40));
    // Nothing changed since the call above and the answer is the same, so the helper does not use
    // up the press. A caller that wants one action per click must watch for the release itself.
    EXPECT_TRUE(IsPressedIn(10, 20, 30, 40));
}

TEST_F(HelpersTest, CentredRectanglesTruncateEachEdgeTowardZero) {
    // Centre -10.25, width 10 at scale 1: edges -15.25 and -5.25 become -15 and -5
    // (upward for negative values, unlike floor, which would give -16 and -6).
    const MouseCase negative[] = {
        {"-16 is left of the truncated left edge", -16, 0, false},
        {"-15 is on the left edge", -15, 0, true},
        {"-5 is on the truncated right edge", -5, 0, true},
        {"-4 is right of it", -4, 0, false},
    };
    // y stays at 0, the middle of a rectangle that spans -2 to 2, so x alone decides here. The
    // quarter in -10.25 is exact in binary, so no rounding error can shift an edge.
    for (const MouseCase& c : negative) {
        headless::SetMouse(c.x, c.y, 0);
        EXPECT_EQ(IsMouseInCentered(-10.25, 0.0, 10, 4, 1.0), c.inside) << c.what;
    }
    // Centre 100, width 10 at scale 1.5: edges 92.5 and 107.5 become 92 and 107.
    const MouseCase scaled[] = {
        {"91 is outside", 91, 100, false}, {"92 is on the left edge", 92, 100, true},
        {"107 is on the right edge", 107, 100, true}, {"108 is outside", 108, 100, false},
        // Height 4 at scale 1.5: 97 to 103.
        {"97 is on the top edge", 100, 97, true}, {"96 is above", 100, 96, false},
        {"103 is on the bottom edge", 100, 103, true}, {"104 is below", 100, 104, false},
    };
    // The halves tell truncation from rounding: 107.5 rounded up would make 108 an inside pixel,
    // and 92.5 rounded up would push 92 out. Rows that test one axis keep the other at the centre,
    // 100.
    for (const MouseCase& c : scaled) {
        headless::SetMouse(c.x, c.y, 0);
        EXPECT_EQ(IsMouseInCentered(100.0, 100.0, 10, 4, 1.5), c.inside) << c.what;
    }
}

TEST_F(HelpersTest, CheckCenteredRectModes) {
    struct Case {
        const char* what;
        unsigned char mode;
        int buttons;
        bool result;
    } const cases[] = {
        {"mode 0 is hover: no button needed", 0, 0, true},
        {"mode 1 is press: no button, no press", 1, 0, false},
        {"mode 1 with the left button held", 1, MouseLeft, true},
        {"mode 2 is always false", 2, MouseLeft, false},
        {"mode 255 is always false", 255, MouseLeft, false},
    };
    for (const Case& c : cases) {
        // The mouse sits at the very centre, so only the mode and the buttons can change the
        // result.
        headless::SetMouse(100, 100, c.buttons);
        EXPECT_EQ(CheckCenteredRect(100.0, 100.0, 32, 64, 1.0, c.mode), c.result) << c.what;
    }
    // Outside the rectangle neither mode holds.
    headless::SetMouse(117, 100, MouseLeft);
    // 117 is one pixel too far: width 32 around 100 spans 84 to 116. The left button is held, so
    // mode 1 fails here because of the position and not for want of a press.
    EXPECT_FALSE(CheckCenteredRect(100.0, 100.0, 32, 64, 1.0, 0));
    EXPECT_FALSE(CheckCenteredRect(100.0, 100.0, 32, 64, 1.0, 1));
}

TEST_F(HelpersTest, CheckCenteredRectWithAnUnknownModeReadsNoMouse) {
    headless::ClearRecord();
    EXPECT_FALSE(CheckCenteredRect(100.0, 100.0, 32, 64, 1.0, 2));
    // False alone would not show this, as it is also the answer for a mouse outside. The empty
    // record proves that the mode is settled before any input is read.
    EXPECT_TRUE(Named("GetMousePosition").empty());
    EXPECT_TRUE(Named("GetMouseButtons").empty());
}

// The expected rectangle is the scaled one with its top moved down 1 and its bottom moved up 1.
// For the country marker, 200 - 32 + 1 gives 169 and 200 + 32 - 1 gives 231, while the sides stay
// at 84 and 116. The scaled case has a half height of 2.5, so 48.5 and 51.5 become 48 and 51.
TEST_F(HelpersTest, DrawCenteredFrameMovesInOnePixelAtTopAndBottomOnly) {
    struct Case {
        const char* what;
        double cx, cy;
        int w, h;
        double scale;
        std::vector<int> rect;
    } const cases[] = {
        {"a country marker", 100, 200, 32, 64, 1.0, {84, 169, 116, 231}},
        // left 8.2, top -5.3 + 1, right 13.2, bottom -1.3 - 1: each truncated toward zero.
        {"fractional and negative edges", 10.7, -3.3, 5, 4, 1.0, {8, -4, 13, -2}},
        {"scaled", 50, 50, 20, 10, 0.5, {45, 48, 55, 51}},
    };
    const int colour = MakeColor(255, 255, 255);
    for (const Case& c : cases) {
        headless::ClearRecord();
        DrawCenteredFrame(c.cx, c.cy, c.w, c.h, c.scale, colour);
        const auto rects = Named("DrawRect");
        // A fatal check, because rects[0] is read further down and must exist.
        ASSERT_EQ(rects.size(), 1u) << c.what;
        std::vector<int> expected = c.rect;
        expected.push_back(colour);
        expected.push_back(0);  // an outline
        EXPECT_EQ(IntArgs(rects[0]), expected) << c.what;
        EXPECT_TRUE(Named("SetBlendMode").empty()) << c.what << ": sets no blend mode";
    }
}

TEST_F(HelpersTest, DrawHoverUnderlineOnlyWhileTheMouseIsOver) {
    // Rectangle 90..110 by 95..105; the bar lies 2 below it and 2 in from each side.
    const int colour = MakeColor(255, 255, 255);
    // The last case puts the mouse on the bar itself. The hover test uses the rectangle, which
    // ends at 105, so the bar from 107 to 109 does not keep itself visible.
    const MouseCase cases[] = {
        {"on the bottom-right corner", 110, 105, true},
        {"on the top-left corner", 90, 95, true},
        {"just right of the rectangle", 111, 100, false},
        {"over where the bar is drawn", 100, 107, false},
    };
    for (const MouseCase& c : cases) {
        headless::SetMouse(c.x, c.y, 0);
        headless::ClearRecord();
        DrawHoverUnderline(100.0, 100.0, 20, 10, 1.0, colour);
        const auto rects = Named("DrawRect");
        if (!c.inside) {
            EXPECT_TRUE(rects.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(rects.size(), 1u) << c.what;
        // From the rectangle 90 to 110 and its bottom at 105: x runs from 90 + 2 to 110 - 2, and y
        // starts at 105 + 2 and is 2 high. The last 1 asks for a filled bar, where the frame above
        // passes 0.
        EXPECT_EQ(IntArgs(rects[0]), (std::vector<int>{92, 107, 108, 109, colour, 1})) << c.what;
    }
}

TEST_F(HelpersTest, DrawSpritesDrawsCentredUnrotatedWithKeyAndBlendingOff) {
    // Blending is switched on before the record is cleared, so the single SetBlendMode found later
    // must come from DrawSprites and must come even though nothing was drawn with it yet.
    SetBlendMode(BlendAlpha, 100);
    const Sprite sprites[2] = {{7, 400, 70, 1.0}, {9, -3, 12, 0.4}};
    headless::ClearRecord();
    DrawSprites(sprites, 2);
    const auto blends = Named("SetBlendMode");
    ASSERT_EQ(blends.size(), 1u);
    EXPECT_EQ(IntArgs(blends[0]), (std::vector<int>{0, 255}));
    const auto draws = Named("DrawImageRotated");
    ASSERT_EQ(draws.size(), 2u);
    // The order changes on the way: a Sprite starts with its image, while the call takes x, y,
    // scale and angle first and the image fifth. Doubles can be compared exactly because the
    // values are handed on without arithmetic.
    EXPECT_EQ(draws[0].args, (std::vector<double>{400, 70, 1.0, 0.0, 7, 1, 0}));
    EXPECT_EQ(draws[1].args, (std::vector<double>{-3, 12, 0.4, 0.0, 9, 1, 0}));
    EXPECT_EQ(headless::BlendMode(), 0);
}

TEST_F(HelpersTest, DrawSpritesWithNoSpritesStillTurnsBlendingOff) {
    const Sprite sprite = {7, 1, 2, 1.0};
    // -1 checks that the count is treated as signed; taken as unsigned it would run far past the
    // single sprite given.
    for (int count : {0, -1}) {
        SetBlendMode(BlendAdd, 50);
        headless::ClearRecord();
        DrawSprites(&sprite, count);
        EXPECT_TRUE(Named("DrawImageRotated").empty()) << count;
        EXPECT_EQ(headless::BlendMode(), 0) << count;
    }
}

TEST_F(HelpersTest, RollPercentComparesWithADrawFromOneTo99) {
    // One draw of 0..98 on every call, whatever the percent; the roll holds when
    // percent >= draw + 1.
    const int percents[] = {-5, 0, 1, 2, 50, 98, 99, 150};
    int hitsOf1 = 0;
    for (int i = 0; i < 4000; ++i) {
        // The index cycles through the eight percents, so 4000 calls give each of them 500 tries.
        const int percent = percents[i % 8];
        headless::ClearRecord();
        const bool hit = RollPercent(percent);
        const auto draws = Named("RandomUpTo");
        ASSERT_EQ(draws.size(), 1u) << percent;
        ASSERT_EQ(IntArgs(draws[0]), std::vector<int>{98}) << percent;
        // The record keeps the number that the kit returned, so the test knows the exact roll and
        // needs no fixed seed. A draw of 49 is a roll of 50: 50 percent holds, 2 percent does not.
        const int roll = draws[0].result + 1;
        ASSERT_GE(roll, 1);
        ASSERT_LE(roll, 99);
        ASSERT_EQ(hit, percent >= roll) << "call " << i << ", percent " << percent << ", roll " << roll;
        if (percent <= 0) {
            ASSERT_FALSE(hit) << "never at " << percent;
        }
        if (percent >= 99) {
            ASSERT_TRUE(hit) << "always at " << percent;
        }
        if (percent == 1 && hit) ++hitsOf1;
    }
    // 500 tries at 1 in 99: about 5, rare but not never.
    EXPECT_GT(hitsOf1, 0);
    EXPECT_LT(hitsOf1, 20);
}

TEST_F(HelpersTest, RandRangeCoversBothEnds) {
    headless::ClearRecord();
    RandRange(560, 720);
    const auto draws = Named("RandomUpTo");
    ASSERT_EQ(draws.size(), 1u);
    // The kit draws from 0 up to and including its argument, so the range asks for 720 - 560 = 160
    // and adds 560. Asking for 161 could return 721.
    EXPECT_EQ(IntArgs(draws[0]), std::vector<int>{160});

    std::vector<int> seen(161, 0);
    for (int i = 0; i < 20000; ++i) {
        const int v = RandRange(560, 720);
        ASSERT_GE(v, 560);
        ASSERT_LE(v, 720);
        ++seen[v - 560];
    }
    // 20000 draws over 161 values are about 124 for each, so a value never seen points to a wrong
    // range and not to bad luck.
    for (int k = 0; k < 161; ++k) EXPECT_GT(seen[k], 0) << "value " << 560 + k << " never drawn";
    // Equal ends leave a draw from 0 to 0, so the one value must come back, below zero too.
    EXPECT_EQ(RandRange(5, 5), 5);
    EXPECT_EQ(RandRange(-3, -3), -3);
}

TEST_F(HelpersTest, CanAffordOnTheTruncatedMoney) {
    struct Case {
        const char* what;
        double money;
        int cost;
        bool affordable;
    } const cases[] = {
        {"exactly the cost", 500, 500, true},
        {"499.9 truncates to 499", 499.9, 500, false},
        {"500.9 truncates to 500", 500.9, 500, true},
        {"one short", 499, 500, false},
        {"nothing for nothing", 0, 0, true},
        {"debt cannot pay 0", -1, 0, false},
        {"-0.5 truncates to 0", -0.5, 0, true},
        {"signed comparison", -10, -20, true},
    };
    for (const Case& c : cases) {
        // The cast does the truncation, toward zero, and CanAfford only compares whole numbers.
        // That is why -0.5 arrives as 0 and can pay a cost of 0, while -1 cannot.
        EXPECT_EQ(CanAfford(static_cast<int>(c.money), c.cost), c.affordable) << c.what;
    }
}

// A 3 by 2 pixel, 24-bit BMP.
void WriteSmallBmp(const std::string& path) {
    // BMP rows are padded to a multiple of 4 bytes: 3 pixels of 3 bytes are 9, stored as 12.
    const int w = 3, h = 2, rowBytes = 12, dataBytes = rowBytes * h;
    std::vector<unsigned char> b(54 + dataBytes, 0);
    auto put32 = [&](int at, unsigned v) {
        // BMP header fields are little-endian, so the lowest byte goes first whatever the
        // machine's own order.
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<unsigned>(b.size()));
    // The pixels start at byte 54, after a file header of 14 bytes and an info header of 40.
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    put32(34, dataBytes);
    for (int i = 54; i < static_cast<int>(b.size()); ++i) b[i] = 0x80;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before anything loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

TEST_F(HelpersTest, LoadImageWithSize) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "porteca_shell_helpers";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "small.bmp").string();
    WriteSmallBmp(file);

    // Start values that differ from the real size of 3 by 2, so a size that was never written is
    // noticed.
    int width = 77, height = 88;
    const int image = LoadImageWithSize(file.c_str(), &width, &height);
    EXPECT_GT(image, 0);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);

    width = 77;
    height = 88;
    EXPECT_EQ(LoadImageWithSize((dir / "missing.bmp").string().c_str(), &width, &height), -1);
    EXPECT_EQ(width, 77) << "a failed load leaves the size untouched";
    EXPECT_EQ(height, 88);
    std::filesystem::remove_all(dir);
}

TEST_F(HelpersTest, StartUpLoadsOfGradationsAndMapTiles) {
    headless::ClearRecord();
    LoadGradations();
    const auto loads = Named("LoadImage");
    ASSERT_EQ(loads.size(), 7u);
    for (int k = 0; k < 7; ++k) {
        char path[64];
        std::snprintf(path, sizeof path, "cg//gradation%d.JPG", k + 1);
        // File numbers start at 1 and entries at 0: entry 0 belongs to gradation1. The doubled
        // slash is part of the compared path.
        EXPECT_EQ(loads[k].text, path);
        EXPECT_EQ(Gradations[k], -1) << "no such file here: the entry holds the failed handle";
    }

    headless::ClearRecord();
    LoadMapTiles();
    const auto tiles = Named("LoadImageTiles");
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].text, "map.png");
    // The 120 tiles are 15 across by 8 down, each 32 by 32 pixels; the first three numbers must
    // stay in step.
    EXPECT_EQ(IntArgs(tiles[0]), (std::vector<int>{120, 15, 8, 32, 32, 0}));
}

}  // namespace
