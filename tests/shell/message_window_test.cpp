// The blinking text, the message box and the bars.
#include <string>
#include <vector>

#include "shell/hp_bar.h"
#include "shell/message_window.h"
#include "tests/shell/record_util.h"
#include "tests/support/game_fixture.h"

using shell_test::IntArgs;
using shell_test::Named;

namespace {

// Draws through the message window and the bars, then reads the recorded kit calls to check
// positions, images, blend modes and their order. Two things outlive a single call: the fixed text
// width, which makes a text's width its byte count times that number, and the pair BlinkAlpha and
// BlinkFading, which every blinking text moves on by one step. Tests that care about the blink
// therefore count all calls or set the pair themselves. The record is cleared after the set-up, so
// only the drawing under test is seen.
class MessageWindowTest : public GameTest {
protected:
    void TearDown() override {
        headless::UseFixedTextWidth(0);
        GameTest::TearDown();
    }
};

// The alphas of the blinking texts drawn since the record was cleared.
std::vector<int> BlinkAlphasDrawn() {
    // A blinking text also makes a second SetBlendMode call, which turns blending off. Keeping
    // only the BlendAlpha calls leaves one alpha for each text.
    std::vector<int> alphas;
    for (const auto& call : Named("SetBlendMode")) {
        if (static_cast<int>(call.args[0]) == BlendAlpha) alphas.push_back(static_cast<int>(call.args[1]));
    }
    return alphas;
}

TEST_F(MessageWindowTest, BlinkAlphasFromTheProgramStart) {
    // DrawBlinkText takes its step before it draws, so from 255 and fading the first text appears
    // at 250, not at 255.
    EXPECT_EQ(BlinkAlpha, 255);
    EXPECT_EQ(BlinkFading, 1);
    CMessageWindow window;
    headless::ClearRecord();
    for (int i = 0; i < 205; ++i) window.DrawBlinkText(400, 550, "x", 0);

    // 250, 245, ..., 0, then 5, 10, ..., 255, then falling again: a period of 102.
    std::vector<int> period;
    // 250 down to 0 is 51 values and 5 up to 255 is another 51. 0 and 255 each appear once in a
    // period, as neither end is held for a second call.
    for (int a = 250; a >= 0; a -= 5) period.push_back(a);
    for (int a = 5; a <= 255; a += 5) period.push_back(a);
    ASSERT_EQ(period.size(), 102u);
    const std::vector<int> alphas = BlinkAlphasDrawn();
    ASSERT_EQ(alphas.size(), 205u);
    // 205 calls are two whole periods and one call more, so the wrap from 255 back to 250 is
    // checked twice.
    for (size_t i = 0; i < alphas.size(); ++i) {
        ASSERT_EQ(alphas[i], period[i % 102]) << "call " << i + 1;
    }
    EXPECT_EQ(alphas[0], 250) << "the first text after the start";
    EXPECT_EQ(alphas[50], 0) << "the 51st call";
    EXPECT_EQ(alphas[101], 255) << "the 102nd call";
}

TEST_F(MessageWindowTest, BlinkTurnsAtZeroAndAt255) {
    struct Case {
        const char* what;
        int alpha;
        int fading;
        int drawn;
        int fadingAfter;
    } const cases[] = {
        {"falling to 0 turns to rising", 5, 1, 0, 0},
        {"falling past 0 turns to rising", 3, 1, -2, 0},
        {"rising to 255 turns to falling", 250, 0, 255, 1},
        {"rising past 255 turns to falling", 253, 0, 258, 1},
        {"falling in the middle", 100, 1, 95, 1},
        {"rising in the middle", 100, 0, 105, 0},
    };
    CMessageWindow window;
    // The direction is compared after the step, and the alpha is not limited: 3 falls to -2 and
    // stays there until the next call. Starting from 255 in steps of 5 the blink lands exactly on
    // 0 and 255, so the two overshooting cases need a value set by hand.
    for (const Case& c : cases) {
        BlinkAlpha = c.alpha;
        BlinkFading = c.fading;
        window.DrawBlinkText(0, 0, "x", 0);
        EXPECT_EQ(BlinkAlpha, c.drawn) << c.what;
        EXPECT_EQ(BlinkFading, c.fadingAfter) << c.what;
    }
}

// The state belongs to the program and not to a window. Two blinking texts in one frame therefore
// take two steps, and each blinks twice as fast as it would alone.
TEST_F(MessageWindowTest, BlinkIsSharedByEveryCaller) {
    CMessageWindow first, second;
    headless::ClearRecord();
    first.DrawBlinkText(100, 10, "a", 0);
    second.DrawBlinkText(300, 10, "b", 0);
    first.DrawBlinkText(100, 10, "a", 0);
    EXPECT_EQ(BlinkAlphasDrawn(), (std::vector<int>{250, 245, 240}));
}

TEST_F(MessageWindowTest, BlinkTextIsCentredAndLeavesBlendingOff) {
    headless::UseFixedTextWidth(1);
    const std::string text(151, 'w');  // 151 pixels wide: half is 75
    const int colour = MakeColor(1, 2, 3);
    headless::ClearRecord();
    MessageWindow.DrawBlinkText(400, 550, text.c_str(), colour);
    const auto texts = Named("DrawTextFormat");
    ASSERT_EQ(texts.size(), 1u);
    // Half of 151 is 75 in whole numbers, and 400 - 75 gives 325.
    EXPECT_EQ(IntArgs(texts[0]), (std::vector<int>{325, 550, colour}));
    EXPECT_EQ(texts[0].text, text);
    const auto blends = Named("SetBlendMode");
    ASSERT_EQ(blends.size(), 2u);
    // The first call set the alpha for the text; this second one must follow, or whatever is drawn
    // next would be translucent too.
    EXPECT_EQ(IntArgs(blends[1]), (std::vector<int>{0, 255}));
    EXPECT_EQ(headless::BlendMode(), 0);
}

TEST_F(MessageWindowTest, TextWithAPercentSignIsDrawnUnchanged) {
    headless::ClearRecord();
    // The kit call takes a format. If the caller's text were passed as that format, %d and %s
    // would look for arguments that nobody gave.
    MessageWindow.DrawCenteredText(100, 100, "100%d %s", 0);
    MessageWindow.DrawBlinkText(100, 100, "50%", 0);
    const auto texts = Named("DrawTextFormat");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "100%d %s");
    EXPECT_EQ(texts[1].text, "50%");
}

TEST_F(MessageWindowTest, CentredTextSetsNoBlendMode) {
    headless::UseFixedTextWidth(2);
    // A mode the helper would not choose itself, so that it can be seen to survive the call.
    // Unlike the blinking text, centred text is drawn in whatever mode the caller has set.
    SetBlendMode(BlendAlpha, 128);
    headless::ClearRecord();
    MessageWindow.DrawCenteredText(200, 40, "ポルテカ", 5);  // 12 bytes: 24 pixels
    EXPECT_TRUE(Named("SetBlendMode").empty());
    EXPECT_EQ(headless::BlendMode(), BlendAlpha);
    const auto texts = Named("DrawTextFormat");
    ASSERT_EQ(texts.size(), 1u);
    // Half of the 24 pixels is 12, so the text starts at 200 - 12 = 188.
    EXPECT_EQ(IntArgs(texts[0]), (std::vector<int>{188, 40, 5}));
}

// One DrawImageStretched call, reduced to where it drew and which image it used.
struct Stretch {
    std::vector<int> rect;  // x1, y1, x2, y2
    int image;
};

std::vector<Stretch> StretchesDrawn() {
    std::vector<Stretch> out;
    for (const auto& call : Named("DrawImageStretched")) {
        const std::vector<int> a = IntArgs(call);
        // Checked here once for every caller. It does not stop the test, so the rectangles are
        // still compared when the key is wrong.
        EXPECT_EQ(a[5], 0) << "neither the background nor the bars use a colour key";
        out.push_back({{a[0], a[1], a[2], a[3]}, a[4]});
    }
    return out;
}

TEST_F(MessageWindowTest, MessageBoxGeometry) {
    // Three different handles for the two bars and the background, so that an image used in the
    // wrong place shows up.
    FrameBarH = 31;
    FrameBarV = 32;
    const int background = 33;
    struct Case {
        const char* what;
        std::string text;
        int lineHeight;
        int left, right, top, bottom;
        int textX;
    } const cases[] = {
        {"a text of 101 pixels", std::string(101, 'm'), 16, 340, 460, 10, 52, 350},
        {"an empty text", "", 16, 390, 410, 10, 52, 400},
        {"a battle button's help", std::string(40, 'm'), 19, 370, 430, 10, 58, 380},
    };
    headless::UseFixedTextWidth(1);
    // The expected numbers come from half the text width and the line height. For 101 pixels the
    // half is 50: the text starts at 350, and the box reaches 10 further out on both sides, from
    // 340 to 460. The top is 10 above the text's y of 20, and the bottom lies two line heights
    // below it: 20 + 32 = 52, or 20 + 38 = 58 for a line height of 19.
    for (const Case& c : cases) {
        // Leaves an odd mode behind on purpose: the box must set its own and not build on what the
        // caller left.
        SetBlendMode(BlendAdd, 7);
        headless::ClearRecord();
        MessageWindow.DrawMessageBox(400, 20, c.text.c_str(), MakeColor(255, 255, 255), background,
                                     c.lineHeight, 200);
        const auto blends = Named("SetBlendMode");
        ASSERT_EQ(blends.size(), 2u) << c.what;
        // The box's last argument, 200, arrives here as the strength of the background's blending.
        EXPECT_EQ(IntArgs(blends[0]), (std::vector<int>{1, 200})) << c.what;
        EXPECT_EQ(IntArgs(blends[1]), (std::vector<int>{0, 255})) << c.what;

        const std::vector<Stretch> s = StretchesDrawn();
        // The order is fixed: background, left, right, top, bottom. The bars must follow the
        // background or be covered by it, and the top and bottom bars are drawn over the ends of
        // the side bars.
        ASSERT_EQ(s.size(), 5u) << c.what;
        EXPECT_EQ(s[0].rect, (std::vector<int>{c.left, c.top, c.right, c.bottom})) << c.what << ": background";
        EXPECT_EQ(s[0].image, background);
        // Side bars are 5 wide and run the full height, the other two are 6 high and run the full
        // width, all inside the box.
        EXPECT_EQ(s[1].rect, (std::vector<int>{c.left, c.top, c.left + 5, c.bottom})) << c.what << ": left bar";
        EXPECT_EQ(s[2].rect, (std::vector<int>{c.right - 5, c.top, c.right, c.bottom})) << c.what << ": right bar";
        EXPECT_EQ(s[3].rect, (std::vector<int>{c.left, c.top, c.right, c.top + 6})) << c.what << ": top bar";
        EXPECT_EQ(s[4].rect, (std::vector<int>{c.left, c.bottom - 6, c.right, c.bottom})) << c.what << ": bottom bar";
        EXPECT_EQ(s[1].image, FrameBarV);
        EXPECT_EQ(s[2].image, FrameBarV);
        EXPECT_EQ(s[3].image, FrameBarH);
        EXPECT_EQ(s[4].image, FrameBarH);

        const auto texts = Named("DrawTextFormat");
        ASSERT_EQ(texts.size(), 1u) << c.what;
        EXPECT_EQ(IntArgs(texts[0]), (std::vector<int>{c.textX, 20, MakeColor(255, 255, 255)})) << c.what;
        EXPECT_EQ(texts[0].text, c.text);

        // The background is the only translucent part: blending is off from the bars on.
        const auto& record = headless::Record();
        // Counts the images drawn before blending goes off. 0 would mean an opaque background, 2
        // or more a translucent bar.
        int stretches = 0;
        for (const auto& call : record) {
            if (call.op == "SetBlendMode" && call.args[0] == 0) {
                EXPECT_EQ(stretches, 1) << c.what << ": blending off right after the background";
            }
            if (call.op == "DrawImageStretched") ++stretches;
        }
        EXPECT_EQ(headless::BlendMode(), 0);
    }
}

TEST_F(MessageWindowTest, MessageBoxMeasuresUtf8TextInBytes) {
    headless::UseFixedTextWidth(2);
    headless::ClearRecord();
    MessageWindow.DrawMessageBox(400, 20, "ポルテカ", 0, 0, 16, 200);  // 12 bytes: 24 pixels, half 12
    const auto texts = Named("DrawTextFormat");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(static_cast<int>(texts[0].args[0]), 388);
    // The text begins at 388 and the box 10 before it. at() throws if nothing was drawn, where []
    // would read past the end.
    EXPECT_EQ(StretchesDrawn().at(0).rect, (std::vector<int>{378, 10, 422, 52}));
}

TEST_F(MessageWindowTest, InitLoadsBothFrameBars) {
    headless::ClearRecord();
    MessageWindow.Init();
    const auto loads = Named("LoadImage");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].text, "cg//frame.bmp");
    EXPECT_EQ(loads[1].text, "cg//frame2.bmp");
    EXPECT_TRUE(Named("SetTransparentColor").empty()) << "the key in force is left as it is";
}

// No test here sets a text width, so the plain fixture will do, without the tear-down above.
class HpBarTest : public GameTest {};

TEST_F(HpBarTest, InitCutsBackAndFillFromEachSheetUnderBlack) {
    // A key other than black, so that black at the end can only come from Init.
    SetTransparentColor(1, 2, 3);
    headless::ClearRecord();
    HpBar.Init();
    const auto& record = headless::Record();
    std::vector<std::string> ops;
    // Joins each call with its file name, so one comparison covers which calls are made, for which
    // sheet and in what order, with the key set before the first load.
    for (const auto& call : record) ops.push_back(call.op + (call.text.empty() ? "" : " " + call.text));
    EXPECT_EQ(ops, (std::vector<std::string>{"SetTransparentColor", "LoadImage cg//HP.bmp", "CutImage", "CutImage",
                                             "LoadImage cg//HP2.bmp", "CutImage", "CutImage"}));
    EXPECT_EQ(IntArgs(record[0]), (std::vector<int>{0, 0, 0}));
    const auto cuts = Named("CutImage");
    ASSERT_EQ(cuts.size(), 4u);
    // Each sheet holds two strips of 32 by 4 pixels: the back at y 0 and the fill right below it
    // at y 4.
    EXPECT_EQ(IntArgs(cuts[0]), (std::vector<int>{0, 0, 32, 4, HpBar.sheet[BarHp]}));
    EXPECT_EQ(IntArgs(cuts[1]), (std::vector<int>{0, 4, 32, 4, HpBar.sheet[BarHp]}));
    EXPECT_EQ(IntArgs(cuts[2]), (std::vector<int>{0, 0, 32, 4, HpBar.sheet[BarSoldiers]}));
    EXPECT_EQ(IntArgs(cuts[3]), (std::vector<int>{0, 4, 32, 4, HpBar.sheet[BarSoldiers]}));
    EXPECT_EQ(headless::TransparentColor(), 0u) << "black stays in force";
}

TEST_F(HpBarTest, BarArithmetic) {
    // The handles are set by hand, so the arithmetic is tested without Init, and all four differ
    // so that a mix-up of kind or part is seen.
    HpBar.back[BarHp] = 11;
    HpBar.fill[BarHp] = 12;
    HpBar.back[BarSoldiers] = 21;
    HpBar.fill[BarSoldiers] = 22;
    struct Case {
        const char* what;
        int value, max, kind, x, y;
        int fillRight;
    } const cases[] = {
        {"half", 50, 100, BarHp, 251, 400, 251},
        {"empty: the fill is 0 pixels wide", 0, 100, BarHp, 251, 400, 235},
        {"negative is drawn as 0", -30, 100, BarHp, 251, 400, 235},
        {"full", 100, 100, BarHp, 251, 400, 267},
        {"above the maximum is not limited", 150, 100, BarHp, 251, 400, 283},
        {"a third truncates: 84 + 10.67", 1, 3, BarSoldiers, 100, 7, 94},
        {"left of the screen: -21 + 32/300 truncates up", 1, 300, BarHp, -5, 0, -20},
        {"a maximum of 0 has nothing to fill", 0, 0, BarSoldiers, 100, 7, 84},
        {"soldiers over a maximum of 0: still no fill", 3, 0, BarSoldiers, 100, 7, 84},
    };
    // x is the middle of a bar 32 wide, so the left edge is x - 16, and the fill's right edge is
    // left + 32 * value / max, truncated toward zero. Half of 100 at x 251 gives 235 + 16 = 251,
    // and 150 of 100 gives 235 + 48 = 283, beyond the back's own edge at 267. With a maximum of 0
    // the fill ends at its left edge, as there is nothing to divide by.
    for (const Case& c : cases) {
        SetBlendMode(BlendAlpha, 9);
        headless::ClearRecord();
        HpBar.DrawBar(c.value, c.max, c.kind, c.x, c.y);
        const auto blends = Named("SetBlendMode");
        ASSERT_EQ(blends.size(), 1u) << c.what;
        // Blending is turned off even though the caller left it on, and nothing is put back
        // afterwards.
        EXPECT_EQ(IntArgs(blends[0]), (std::vector<int>{0, 255})) << c.what;
        const auto draws = Named("DrawImageStretched");
        ASSERT_EQ(draws.size(), 2u) << c.what;
        EXPECT_EQ(IntArgs(draws[0]),
                  (std::vector<int>{c.x - 16, c.y, c.x + 16, c.y + 4, HpBar.back[c.kind], 1}))
            << c.what << ": back";
        // The fill comes second so that it lies over the back. An empty bar still makes this call,
        // with equal left and right edges.
        EXPECT_EQ(IntArgs(draws[1]),
                  (std::vector<int>{c.x - 16, c.y, c.fillRight, c.y + 4, HpBar.fill[c.kind], 1}))
            << c.what << ": fill";
    }
}

}  // namespace
