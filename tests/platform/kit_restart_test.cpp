// KitEnd lets the fonts and the font library go; the text is measured and
// drawn as before once the kit is started again.
#include <cstring>
#include <vector>

#include "tests/platform/kit_fixture.h"

namespace {

using kit_test::KitTest;

const char* const kText = "ポルテカＲＰＧ";

std::vector<uint32_t> DrawnText() {
    SetBlendMode(BlendNone, 255);
    DrawRect(0, 0, 800, 600, MakeColor(0, 0, 0), 1);
    SetTextSize(23);
    DrawTextFormat(100, 200, MakeColor(255, 255, 255), "%s", kText);
    return std::vector<uint32_t>(headless::BackBuffer(), headless::BackBuffer() + 800 * 600);
}

int Width() {
    SetTextSize(23);
    return GetTextWidth(kText, static_cast<int>(std::strlen(kText)), 0);
}

TEST_F(KitTest, TextIsTheSameAfterKitEndAndAStartAgain) {
    const int width = Width();
    ASSERT_GT(width, 0);
    const std::vector<uint32_t> first = DrawnText();
    ASSERT_NE(first, std::vector<uint32_t>(800 * 600, 0xFF000000u)) << "the text was drawn";

    KitEnd();
    EXPECT_EQ(Width(), width) << "measured after the end";
    KitEnd();
    ASSERT_EQ(KitInit(), 0);
    EXPECT_EQ(Width(), width) << "measured after a new start";
    EXPECT_EQ(DrawnText(), first) << "drawn after a new start";

    // The test bed's own restart, as between two tests.
    headless::Install();
    headless::SetQuiet(true);
    ASSERT_EQ(KitInit(), 0);
    ASSERT_EQ(SetDrawTarget(-2), 0);
    EXPECT_EQ(Width(), width) << "measured after a reset";
    EXPECT_EQ(DrawnText(), first) << "drawn after a reset";
}

}  // namespace
