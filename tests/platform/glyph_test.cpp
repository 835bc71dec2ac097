// The shapes of drawn glyphs: text has no antialiasing, so a stroke that
// lands between two pixel columns doubles or slides, and a small "+" reads
// as a "t".
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/platform/kit_fixture.h"

using kit_test::KitTest;
using kit_test::Rgb;

namespace {

constexpr uint32_t Bg = 0x203060;

// The longest line of ink in one direction: which lines have it (a run of
// them is the stroke) and where the stroke starts and ends across them.
struct Stroke {
    int from = -1, to = -1;  // the lines that have it
    int start = 0, end = 0;  // its extent along the lines
    int Thickness() const { return to - from + 1; }
    double Middle() const { return (from + to) / 2.0; }
    double Centre() const { return (start + end) / 2.0; }
};

Stroke Longest(const std::vector<int>& counts) {
    Stroke s;
    const int most = *std::max_element(counts.begin(), counts.end());
    for (int i = 0; i < static_cast<int>(counts.size()); ++i)
        if (counts[i] == most) {
            if (s.from < 0) s.from = i;
            s.to = i;
        }
    return s;
}

class GlyphTest : public KitTest {};

TEST_F(GlyphTest, PlusHasEvenStrokesCrossingAtTheCentre) {
    for (int size : {14, 16}) {
        SetTextSize(size);
        Fill(Bg);
        DrawTextFormat(100, 100, MakeColor(255, 255, 255), "+");
        auto inked = [](int x, int y) { return Rgb(100 + x, 100 + y) != Bg; };
        const int w = size, h = 2 * size;
        std::vector<int> columns(w, 0), rows(h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (inked(x, y)) {
                    ++columns[x];
                    ++rows[y];
                }
        ASSERT_GT(*std::max_element(columns.begin(), columns.end()), 2) << "size " << size;
        Stroke vertical = Longest(columns), horizontal = Longest(rows);
        // Where each stroke runs: the first and last covered pixel along it.
        auto along = [&](Stroke& s, bool isVertical) {
            s.start = isVertical ? h : w;
            s.end = -1;
            for (int line = s.from; line <= s.to; ++line)
                for (int i = 0; i < (isVertical ? h : w); ++i)
                    if (isVertical ? inked(line, i) : inked(i, line)) {
                        s.start = std::min(s.start, i);
                        s.end = std::max(s.end, i);
                    }
        };
        along(vertical, true);
        along(horizontal, false);
        EXPECT_EQ(vertical.Thickness(), horizontal.Thickness()) << "size " << size << ": uneven strokes";
        EXPECT_LE(std::abs(horizontal.Middle() - vertical.Centre()), 1.0)
            << "size " << size << ": the bar is at row " << horizontal.Middle() << " of a stroke over rows "
            << vertical.start << " to " << vertical.end;
        EXPECT_LE(std::abs(vertical.Middle() - horizontal.Centre()), 0.5)
            << "size " << size << ": the stem is at column " << vertical.Middle() << " of a bar over columns "
            << horizontal.start << " to " << horizontal.end;
    }
}

}  // namespace
