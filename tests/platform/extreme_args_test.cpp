// Drawing with arguments far outside the frame, reversed, huge or not numbers
// at all: the part that falls in the frame is drawn, nothing else changes, and
// (under the sanitizers) no int overflows and no double leaves an int's range.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/platform/kit_fixture.h"

using kit_test::KitTest;
using kit_test::Rgb;

namespace {

constexpr uint32_t A = 0xFF0000, B = 0x00FF00, C = 0x0000FF, D = 0xFFFF00, Bg = 0x405060, White = 0xFFFFFF;
constexpr double Pi = 3.14159265358979323846;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

class ExtremeArgsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        dot = Picture("dot.bmp", 1, 1, {White});
        quad = Picture("quad.bmp", 2, 2, {A, B, C, D});  // [A B; C D]
        SetTextSize(16);
    }
    // The pixels of the frame that differ from the background.
    static int Changed() {
        int n = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) n += Rgb(x, y) != Bg;
        return n;
    }
    // Whether the frame is split into four colours at (x, y), as a 2x2
    // picture larger than the frame and centred there leaves it.
    static bool Quarters(int x, int y, uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                         uint32_t bottomRight) {
        for (int py = 0; py < 600; ++py)
            for (int px = 0; px < 800; ++px) {
                const uint32_t want = py < y ? (px < x ? topLeft : topRight) : (px < x ? bottomLeft : bottomRight);
                if (Rgb(px, py) != want) return false;
            }
        return true;
    }
    int dot = -1, quad = -1;
};

TEST_F(ExtremeArgsTest, DrawsTheVisiblePartOrNothing) {
    const int white = MakeColor(255, 255, 255);
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::function<bool()> expect;  // given the frame after the draw
    };
    auto all = [](uint32_t colour) {
        return [colour] {
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 800; ++x)
                    if (Rgb(x, y) != colour) return false;
            return true;
        };
    };
    auto nothing = [] { return Changed() == 0; };
    const Case cases[] = {
        {"a rectangle over all ints fills the frame", [&] { DrawRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, white, 1); },
         all(White)},
        {"its outline lies outside the frame", [&] { DrawRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, white, 0); },
         nothing},
        {"a reversed rectangle draws nothing", [&] { DrawRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN, white, 1); },
         nothing},
        {"an outline one row high at the bottom of the ints", [&] { DrawRect(0, INT_MIN, 10, INT_MIN + 1, white, 0); },
         nothing},
        {"an outline running off to the far corner keeps its top and left edges",
         [&] { DrawRect(10, 20, INT_MAX, INT_MAX, white, 0); },
         [] {
             return Rgb(10, 20) == White && Rgb(799, 20) == White && Rgb(10, 599) == White && Rgb(11, 21) == Bg &&
                    Rgb(799, 599) == Bg && Changed() == (800 - 10) + (600 - 21);
         }},
        {"a picture stretched over all ints shows the pixel at the ints' middle",
         [&] { DrawImageStretched(INT_MIN, INT_MIN, INT_MAX, INT_MAX, quad, 0); }, all(D)},
        {"a picture stretched from the corner to the ints' end shows its top-left pixel",
         [&] { DrawImageStretched(0, 0, INT_MAX, INT_MAX, quad, 0); }, all(A)},
        {"a reversed stretch draws nothing", [&] { DrawImageStretched(INT_MAX, INT_MAX, INT_MIN, INT_MIN, quad, 0); },
         nothing},
        {"a dot at scale 1e5 fills the frame", [&] { DrawImageRotated(400, 300, 1e5, 0.0, dot, 0, 0); }, all(White)},
        {"so does a dot at scale 2e6", [&] { DrawImageRotated(400, 300, 2e6, 0.0, dot, 0, 0); }, all(White)},
        {"and one turned, at 1e12", [&] { DrawImageRotated(400, 300, 1e12, 0.3, dot, 1, 1); }, all(White)},
        {"and one centred at the far corner of the ints, at 1e10",
         [&] { DrawImageRotated(INT_MIN, INT_MIN, 1e10, 0.0, dot, 0, 0); }, all(White)},
        {"a huge picture splits the frame at its centre", [&] { DrawImageRotated(400, 300, 1e7, 0.0, quad, 0, 0); },
         [] { return Quarters(400, 300, A, B, C, D); }},
        {"turned a quarter and mirrored", [&] { DrawImageRotated(400, 300, 1e7, Pi / 2, quad, 0, 1); },
         [] { return Quarters(400, 300, D, B, C, A); }},
        {"at the largest scale there is", [&] { DrawImageRotated(10, 590, DBL_MAX, Pi, quad, 0, 0); },
         [] { return Quarters(10, 590, D, C, B, A); }},
        {"a dot far off the frame draws nothing", [&] { DrawImageRotated(INT_MAX, INT_MAX, 1e6, 0.0, dot, 0, 0); },
         nothing},
        {"nor does one at the edge of the ints", [&] { DrawImageRotated(INT_MIN, 0, 1.0, 0.0, dot, 0, 0); },
         nothing},
        {"a NaN scale draws nothing", [&] { DrawImageRotated(400, 300, NaN, 0.0, quad, 0, 0); }, nothing},
        {"an infinite scale draws nothing", [&] { DrawImageRotated(400, 300, Inf, 0.0, quad, 0, 0); }, nothing},
        {"a NaN angle draws nothing", [&] { DrawImageRotated(400, 300, 2.0, NaN, quad, 0, 0); }, nothing},
        {"an infinite angle draws nothing", [&] { DrawImageRotated(400, 300, 2.0, -Inf, quad, 0, 0); }, nothing},
        {"text at the ints' right end draws nothing", [&] { DrawTextFormat(INT_MAX - 5, 100, white, "■■■■"); },
         nothing},
        {"nor at their bottom end", [&] { DrawTextFormat(100, INT_MAX - 5, white, "■\n■\n■"); }, nothing},
        {"nor at their left end", [&] { DrawTextFormat(INT_MIN, 100, white, "■■■■"); }, nothing},
        {"lines from the ints' top end never reach the frame",
         [&] { DrawTextFormat(100, INT_MIN, white, "■\n■\n■"); }, nothing},
    };
    for (const Case& c : cases) {
        Fill(Bg);
        c.draw();
        EXPECT_TRUE(c.expect()) << c.what;
    }
}

// A text line wider than one rendered picture (over 32767 pixels) still shows
// the part that falls in the frame, the same as a short line shows it.
TEST_F(ExtremeArgsTest, TooWideLineShowsItsVisiblePart) {
    const int white = MakeColor(255, 255, 255);
    std::string wide, shorter;
    for (int i = 0; i < 3000; ++i) wide += "■";  // 16 pixels each: 48000 wide
    for (int i = 0; i < 60; ++i) shorter += "■";
    ASSERT_GT(GetTextWidth(wide.c_str(), static_cast<int>(wide.size()), 0), 32767);
    Fill(Bg);
    DrawTextFormat(0, 100, white, "%s", shorter.c_str());
    const std::vector<uint32_t> expected(headless::BackBuffer(), headless::BackBuffer() + 800 * 600);
    ASSERT_GT(Changed(), 0);
    Fill(Bg);
    DrawTextFormat(0, 100, white, "%s", wide.c_str());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), headless::BackBuffer()));
    // Started far left of the frame, its middle shows.
    Fill(Bg);
    DrawTextFormat(-30000, 100, white, "%s", wide.c_str());
    int left = 800, right = -1;
    for (int x = 0; x < 800; ++x)
        if (Rgb(x, 108) != Bg) {
            left = std::min(left, x);
            right = x;
        }
    EXPECT_LT(left, 16);
    EXPECT_GT(right, 800 - 16);
}

// Bytes that are not UTF-8 are measured as wide as they are drawn.
TEST_F(ExtremeArgsTest, InvalidUtf8IsMeasuredAsDrawn) {
    const int white = MakeColor(255, 255, 255);
    const char* const texts[] = {
        "\xff\xfe",          // bytes that never occur
        "a\xff" "b",         // among valid characters
        "\xc0\xaf",          // an overlong "/"
        "\xed\xa0\x80",      // a surrogate
        "\xf4\x90\x80\x80",  // past U+10FFFF
        "ab\x80\x80",        // lone continuation bytes
        "\xe3\x83" "a",      // a character cut off before another
    };
    for (const char* text : texts) {
        const int width = GetTextWidth(text, static_cast<int>(std::strlen(text)), 0);
        Fill(Bg);
        DrawTextFormat(100, 100, white, "%s", text);
        int right = -1;
        for (int y = 90; y < 140; ++y)
            for (int x = 90; x < 300; ++x)
                if (Rgb(x, y) != Bg) {
                    EXPECT_GE(x, 100);
                    right = std::max(right, x);
                }
        // The ink ends within the measured width, and its last glyph
        // (a replacement box or a letter) within a glyph of that width.
        EXPECT_GT(right, 0) << text;
        EXPECT_LT(right, 100 + width) << text;
        EXPECT_GE(right, 100 + width - 16) << text;
    }
    // A character cut off at the end of the text is left out of both.
    EXPECT_EQ(GetTextWidth("a\xe3\x83", 3, 0), GetTextWidth("a", 1, 0));
    Fill(Bg);
    DrawTextFormat(100, 100, white, "%s", "a\xe3\x83");
    std::vector<uint32_t> cut(headless::BackBuffer(), headless::BackBuffer() + 800 * 600);
    Fill(Bg);
    DrawTextFormat(100, 100, white, "a");
    EXPECT_TRUE(std::equal(cut.begin(), cut.end(), headless::BackBuffer()));
}


// A text too big for the memory there is: nothing drawn, width 0, one line
// on standard error, and the program goes on. Run in a child whose address
// space is capped a little above what it uses.
TEST_F(ExtremeArgsTest, TextBeyondMemoryIsLeftOut) {
#if PORTECA_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any cap leaves";
#else
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(err[0]);
        dup2(err[1], 2);
        headless::SetQuiet(false);
        Fill(Bg);
        const std::string text(size_t{64} << 20, 'a');
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        const rlim_t cap = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (rlim_t{32} << 20);
        const rlimit limit{cap, cap};
        if (pages <= 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        try {
            const int width = GetTextWidth(text.c_str(), static_cast<int>(text.size()), 0);
            const int drawn = DrawTextFormat(0, 0, MakeColor(255, 255, 255), "%s", text.c_str());
            _exit(drawn == 0 && width == 0 && Changed() == 0 ? 0 : 4);
        } catch (...) {
            _exit(5);  // an allocation failure got out of the kit
        }
    }
    close(err[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status) << "; it said: " << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    EXPECT_EQ(said, "porteca: out of memory: a text is left out\n");
#endif
}

}  // namespace
