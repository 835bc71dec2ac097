// ClearFrame leaves its fill to the first draw that needs it and skips it
// under a full-frame opaque fill: every frame must come out as if it had
// filled at once.
#include <functional>
#include <vector>

#include "tests/platform/kit_fixture.h"

namespace {

using kit_test::KitTest;

class ClearTest : public KitTest {};

struct Case {
    const char* name;
    std::function<void(int image)> draw;
};

// Each case is drawn twice, first over a frame really filled with black and then after ClearFrame
// over a coloured one. The two frames must agree in every pixel.
TEST_F(ClearTest, EveryDrawAfterAClearSeesABlackFrame) {
    std::vector<uint32_t> pattern(64 * 48);
    // The multiplier scatters the values so that neighbours differ and a shifted or missing part
    // of the picture shows up. The mask keeps 24 bits of colour.
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = (i * 2654435761u) & 0xFFFFFF;
    const int image = Picture("pattern.bmp", 64, 48, pattern);
    ASSERT_GT(image, 0);
    const int teal = MakeColor(20, 140, 160);
    // Sets the blend mode on every call, so a case does not depend on the mode left by the one
    // before.
    auto rect = [=](int mode, int value, int x1, int y1, int x2, int y2, int fill) {
        SetBlendMode(mode, value);
        DrawRect(x1, y1, x2, y2, teal, fill);
    };
    // Only an opaque fill that reaches all 800 x 600 pixels hides the clear completely. The near
    // misses, one column or row short, outlined, translucent or empty, must still show black.
    const Case cases[] = {
        {"nothing drawn", [](int) {}},
        {"an opaque fill of the frame", [&](int) { rect(BlendNone, 255, 0, 0, 800, 600, 1); }},
        {"an opaque fill past every edge", [&](int) { rect(BlendNone, 255, -9, -9, 809, 609, 1); }},
        {"a full alpha fill, opaque", [&](int) { rect(BlendAlpha, 255, 0, 0, 800, 600, 1); }},
        {"a translucent fill of the frame", [&](int) { rect(BlendAlpha, 128, 0, 0, 800, 600, 1); }},
        {"an invisible fill of the frame", [&](int) { rect(BlendAlpha, 0, 0, 0, 800, 600, 1); }},
        {"an additive fill of the frame", [&](int) { rect(BlendAdd, 255, 0, 0, 800, 600, 1); }},
        {"an outline of the frame", [&](int) { rect(BlendNone, 255, 0, 0, 800, 600, 0); }},
        {"a fill one column short", [&](int) { rect(BlendNone, 255, 0, 0, 799, 600, 1); }},
        {"a fill one row short", [&](int) { rect(BlendNone, 255, 0, 1, 800, 600, 1); }},
        {"an empty fill", [&](int) { rect(BlendNone, 255, 800, 0, 0, 600, 1); }},
        {"a picture stretched over the frame",
         [](int h) {
             SetBlendMode(BlendNone, 255);
             DrawImageStretched(0, 0, 800, 600, h, 0);
         }},
        {"a turned picture",
         [](int h) {
             SetBlendMode(BlendNone, 255);
             DrawImageRotated(400, 300, 2.0, 0.5, h, 1, 0);
         }},
        {"text", [](int) { DrawTextFormat(10, 10, MakeColor(255, 255, 255), "%s", "AB"); }},
        {"an opaque fill, a second clear and a small fill",
         [&](int) {
             // The first fill makes the first clear needless but not the second: the frame must
             // end black, with teal only from 10 to 19 both ways.
             rect(BlendNone, 255, 0, 0, 800, 600, 1);
             ClearFrame();
             rect(BlendNone, 255, 10, 10, 20, 20, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What an immediate clear gives.
        Fill(0);
        c.draw(image);
        // Copied, because the second pass draws over the same back buffer.
        const std::vector<uint32_t> expected(headless::BackBuffer(), headless::BackBuffer() + 800 * 600);

        // Any colour but black would do; it stays visible wherever the clear was wrongly skipped.
        Fill(0xC08040);
        ClearFrame();
        c.draw(image);
        // With nothing drawn, presenting is the last chance to carry out a postponed clear.
        ASSERT_EQ(PresentFrame(), 0);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), headless::PresentedFrame()));
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), headless::BackBuffer()));
    }
}

}  // namespace
