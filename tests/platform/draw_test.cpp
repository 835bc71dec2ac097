// What the kit's drawing leaves in the back buffer, pixel by pixel, for small
// pictures that the tests write themselves.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/kit_fixture.h"

using kit_test::Format;
using kit_test::KitTest;
using kit_test::Rgb;

namespace {

// Colours are 0xRRGGBB. Bg differs from all the others, so a pixel equal to it was not drawn on.
constexpr uint32_t A = 0xFF0000, B = 0x00FF00, C = 0x0000FF, D = 0xFFFF00, Key = 0x000000, Bg = 0x405060;
constexpr double Pi = 3.14159265358979323846;

class DrawTest : public KitTest {
protected:
    // [A B; C D]
    int Quad() { return Picture("quad.bmp", 2, 2, {A, B, C, D}); }
};

// Four different corners tell all turns and mirrorings apart. The mirror comes before the turn: [B
// A; D C] turned a quarter clockwise is [D B; C A], whereas turning first would give [A C; B D].
TEST_F(DrawTest, RotatedDrawsTurnClockwiseMirrorAndScale) {
    struct Case {
        const char* what;
        // The angle is in radians and runs clockwise on the screen, where y grows downwards.
        double angle, scale;
        int mirror;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    } const cases[] = {
        {"as it is", 0, 1, 0, A, B, C, D},
        {"a quarter turn clockwise", Pi / 2, 1, 0, C, A, D, B},
        {"a half turn", Pi, 1, 0, D, C, B, A},
        {"three quarters", 3 * Pi / 2, 1, 0, B, D, A, C},
        {"a full turn", 2 * Pi, 1, 0, A, B, C, D},
        {"mirrored left to right", 0, 1, 1, B, A, D, C},
        {"mirrored, then a quarter turn", Pi / 2, 1, 1, D, B, C, A},
        {"a negative scale turns it half round", 0, -1, 0, D, C, B, A},
        {"a negative scale and the mirror", 0, -1, 1, C, D, A, B},
    };
    const int quad = Quad();
    ASSERT_GT(quad, 0);
    for (const Case& c : cases) {
        // Repainting each time keeps a case that draws nothing from passing on the pixels of the
        // previous one.
        Fill(Bg);
        // A 2x2 picture centred on (10, 10) covers [9, 11) both ways.
        DrawImageRotated(10, 10, c.scale, c.angle, quad, 0, c.mirror);
        EXPECT_EQ(Rgb(9, 9), c.topLeft) << c.what;
        EXPECT_EQ(Rgb(10, 9), c.topRight) << c.what;
        EXPECT_EQ(Rgb(9, 10), c.bottomLeft) << c.what;
        EXPECT_EQ(Rgb(10, 10), c.bottomRight) << c.what;
        // The ring of pixels around the picture. The cosine of Pi / 2 is not exactly zero in
        // floating point, and such an error must not spill over the edge.
        for (int i = 8; i <= 11; ++i) {
            EXPECT_EQ(Rgb(i, 8), Bg) << c.what << ": above, column " << i;
            EXPECT_EQ(Rgb(i, 11), Bg) << c.what << ": below, column " << i;
            EXPECT_EQ(Rgb(8, i), Bg) << c.what << ": left, row " << i;
            EXPECT_EQ(Rgb(11, i), Bg) << c.what << ": right, row " << i;
        }
    }
}

// A scale of 2 turns each source pixel into a 2x2 block, and the centre stays at (10, 10).
TEST_F(DrawTest, RotatedScaleGrowsAroundTheCentreAndZeroDrawsNothing) {
    const int quad = Quad();
    Fill(Bg);
    DrawImageRotated(10, 10, 2.0, 0.0, quad, 0, 0);  // covers [8, 12)
    const uint32_t expected[4][4] = {{A, A, B, B}, {A, A, B, B}, {C, C, D, D}, {C, C, D, D}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Rgb(8 + x, 8 + y), expected[y][x]) << x << ", " << y;
    // Just outside on the left, on the right and below; 12 is the first column and row not
    // covered.
    EXPECT_EQ(Rgb(7, 8), Bg);
    EXPECT_EQ(Rgb(12, 11), Bg);
    EXPECT_EQ(Rgb(8, 12), Bg);

    // Three degenerate scales are drawn on the same background and checked together.
    Fill(Bg);
    DrawImageRotated(10, 10, 0.0, 0.0, quad, 0, 0);
    // Not zero, but the picture is then so small that no pixel centre falls within it.
    DrawImageRotated(10, 10, 1e-12, 0.0, quad, 0, 0);
    // NaN is unequal even to itself and fails every ordered comparison, so a plain test for zero
    // would let it through.
    DrawImageRotated(10, 10, NAN, 0.0, quad, 0, 0);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) ASSERT_EQ(Rgb(x, y), Bg) << x << ", " << y;
}

TEST_F(DrawTest, SamplesAtPixelCentresAndTiesGoRightAndDown) {
    // [A B C] on one row, centred on the corner (10, 10): its extent is
    // [8.5, 11.5) x [9.5, 10.5), so the centres 8.5..10.5 of row 9 are in.
    const int row = Picture("row.bmp", 3, 1, {A, B, C});
    Fill(Bg);
    DrawImageRotated(10, 10, 1.0, 0.0, row, 0, 0);
    EXPECT_EQ(Rgb(7, 9), Bg);
    EXPECT_EQ(Rgb(8, 9), A);
    EXPECT_EQ(Rgb(9, 9), B);
    EXPECT_EQ(Rgb(10, 9), C);
    // The centre of column 11 is 11.5, exactly the right end, which is excluded. In the same way
    // row 10, with its centre at 10.5, stays empty.
    EXPECT_EQ(Rgb(11, 9), Bg);
    EXPECT_EQ(Rgb(9, 10), Bg);

    // Two source pixels squeezed into one: the centre lies on their border.
    const int pair = Picture("pair.bmp", 2, 1, {A, B});
    Fill(Bg);
    // The single centre maps to (2 * 0 + 1) * 2 / 2 = 1, the border itself, and that belongs to
    // the pixel on its right.
    DrawImageStretched(20, 20, 21, 21, pair, 0);
    EXPECT_EQ(Rgb(20, 20), B);
}

// A 7x5 picture with key pixels at its edges, inside and on a whole row, so
// that the spans of non-key pixels differ from row to row.
std::vector<uint32_t> Patchy() {
    std::vector<uint32_t> px(7 * 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // Row 2 is all key. The others lack their first two pixels, their last one, their
            // middle one, or the first and the last two.
            const bool key = y == 2 || (y == 0 && x < 2) || (y == 1 && x == 6) || (y == 3 && x == 3) ||
                             (y == 4 && (x == 0 || x > 4));
            // A different grey for each pixel, so a sample taken one pixel off is noticed. The
            // factor runs from 1 to at most 35, and 35 * 7 = 245 still fits a byte: no carry
            // between channels, and no value equal to Key.
            px[static_cast<size_t>(y) * 7 + x] = key ? Key : 0x070707u * static_cast<uint32_t>(1 + x + 7 * y);
        }
    return px;
}

// Every pixel of scaled, turned and mirrored draws, keyed or not and cut by
// the frame's edges, against a plain per-pixel sampler of the pixel centres.
TEST_F(DrawTest, EveryDrawMatchesSamplingAtPixelCentres) {
    const std::vector<uint32_t> px = Patchy();
    const int image = Picture("patchy.bmp", 7, 5, px);
    struct Case {
        int x, y;
        double scale, angle;
        int mirror;
    } const cases[] = {
        {50, 50, 1.0, 0.0, 0},  {50, 50, 1.0, 0.0, 1},  {50, 50, 3.0, 0.0, 0},   {50, 50, 3.0, 0.0, 1},
        {50, 50, 0.6, 0.0, 0},  {50, 50, 1.3, 0.0, 1},  {50, 50, -2.2, 0.0, 0},  {50, 50, 1.0, 3.14159265358979, 1},
        {50, 50, 2.5, 0.3, 0},  {50, 50, 2.5, 0.3, 1},  {50, 50, 1.7, 2.1, 0},   {50, 50, -1.4, 4.0, 1},
        {50, 50, 4.0, 1.5707963267948966, 1}, {2, 3, 3.0, 0.0, 1}, {798, 597, 2.5, 0.8, 0}, {1, 598, -3.0, 0.0, 0},
    };
    for (const Case& c : cases)
        for (int transparent : {0, 1}) {
            // Key pixels either leave this background or overwrite it with black, so the two
            // passes must differ.
            Fill(Bg);
            DrawImageRotated(c.x, c.y, c.scale, c.angle, image, transparent, c.mirror);
            // Used to turn a screen offset back by the angle, the opposite way to the draw.
            const double co = std::cos(c.angle), si = std::sin(c.angle);
            int differing = 0;
            // At scale 4 the corners lie about 17 pixels from the centre, so 25 each way takes in
            // the whole picture and some background. The limits keep the reads inside the frame.
            for (int py = std::max(c.y - 25, 0); py < std::min(c.y + 25, 600); ++py)
                for (int qx = std::max(c.x - 25, 0); qx < std::min(c.x + 25, 800); ++qx) {
                    const double dx = qx + 0.5 - c.x, dy = py + 0.5 - c.y;
                    // Goes from the screen back to the picture: the offset is turned back, divided
                    // by the scale, mirrored across only, and measured from the middle (3.5, 2.5).
                    // At scale 3, pixel (53, 52) has offsets 3.5 and 2.5, so u = 4.67 and v =
                    // 3.33: column 4, row 3. Mirrored, u = 2.33 and the column is 2.
                    const double u = 3.5 + (c.mirror ? -1 : 1) * (dx * co + dy * si) / c.scale;
                    const double v = 2.5 + (-dx * si + dy * co) / c.scale;
                    // Samples within a hair of a pixel border may go either way.
                    if (std::fabs(u - std::round(u)) < 1e-6 || std::fabs(v - std::round(v)) < 1e-6) continue;
                    uint32_t expected = Bg;
                    // The upper limits are excluded, as 7 and 5 would index past the last column
                    // and row.
                    if (u >= 0 && u < 7 && v >= 0 && v < 5) {
                        const uint32_t p = px[static_cast<size_t>(std::floor(v)) * 7 + static_cast<size_t>(std::floor(u))];
                        if (!(transparent && p == Key)) expected = p;
                    }
                    // Counts every difference but reports the first three of each draw, so one
                    // wrong case neither floods the log nor stops the others.
                    if (Rgb(qx, py) != expected && ++differing <= 3)
                        ADD_FAILURE() << "scale " << c.scale << ", angle " << c.angle << ", mirror " << c.mirror
                                      << ", transparent " << transparent << ", at (" << c.x << ", " << c.y
                                      << "): pixel " << qx << ", " << py;
                }
        }

    // Respectively enlarged by uneven factors, shrunk to 3 x 2, the same size, cut by the top-left
    // corner and cut by the bottom-right corner.
    struct Stretch {
        int x1, y1, x2, y2;
    } const stretches[] = {{10, 10, 31, 26}, {10, 10, 13, 12}, {10, 10, 17, 15}, {-5, -3, 9, 11}, {790, 590, 830, 640}};
    for (const Stretch& r : stretches)
        for (int transparent : {0, 1}) {
            Fill(Bg);
            DrawImageStretched(r.x1, r.y1, r.x2, r.y2, image, transparent);
            // Two extra pixels on each side catch drawing outside the rectangle.
            for (int py = std::max(r.y1 - 2, 0); py < std::min(r.y2 + 2, 600); ++py)
                for (int qx = std::max(r.x1 - 2, 0); qx < std::min(r.x2 + 2, 800); ++qx) {
                    uint32_t expected = Bg;
                    if (qx >= r.x1 && qx < r.x2 && py >= r.y1 && py < r.y2) {
                        // The pixel centre's position in whole numbers, with both sides doubled to
                        // avoid the half. Over a width of 3 the columns are 7 / 6 = 1, 21 / 6 = 3
                        // and 35 / 6 = 5. Being exact, it settles ties too, so no pixel is passed
                        // over here as in the turned draws.
                        const int u = (2 * (qx - r.x1) + 1) * 7 / (2 * (r.x2 - r.x1));
                        const int v = (2 * (py - r.y1) + 1) * 5 / (2 * (r.y2 - r.y1));
                        const uint32_t p = px[static_cast<size_t>(v) * 7 + u];
                        if (!(transparent && p == Key)) expected = p;
                    }
                    ASSERT_EQ(Rgb(qx, py), expected) << "stretched over " << r.x1 << ", " << r.y1 << " - " << r.x2
                                                     << ", " << r.y2 << ", transparent " << transparent
                                                     << ": pixel " << qx << ", " << py;
                }
        }
}

// A rectangle cut by the frame keeps its scale: from -2 to 2, columns 0 and 1 both show the right
// half of the picture. A reversed rectangle draws nothing and does not mirror.
TEST_F(DrawTest, StretchedCoversItsHalfOpenRectangle) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        // Screen positions with the colour expected there: some inside, the rest just past an
        // edge.
        std::vector<std::pair<std::pair<int, int>, uint32_t>> pixels;
    } const cases[] = {
        {"doubled",
         10, 20, 14, 24,
         {{{10, 20}, A}, {{11, 21}, A}, {{12, 20}, B}, {{13, 21}, B}, {{10, 22}, C}, {{13, 23}, D},
          {{9, 20}, Bg}, {{14, 20}, Bg}, {{10, 19}, Bg}, {{10, 24}, Bg}}},
        {"squeezed to one pixel a side", 10, 20, 11, 21, {{{10, 20}, D}, {{11, 20}, Bg}, {{10, 21}, Bg}}},
        // One row from two: its centre lies on their border and takes the lower.
        {"wide and flat", 0, 0, 6, 1, {{{0, 0}, C}, {{2, 0}, C}, {{3, 0}, D}, {{5, 0}, D}, {{0, 1}, Bg}}},
        {"cut by the left edge of the frame", -2, 0, 2, 2, {{{0, 0}, B}, {{1, 1}, D}, {{2, 0}, Bg}}},
        {"cut by the bottom-right corner", 798, 598, 802, 602, {{{798, 598}, A}, {{799, 599}, A}}},
        {"zero width", 10, 20, 10, 24, {{{10, 20}, Bg}, {{9, 20}, Bg}}},
        {"zero height", 10, 20, 14, 20, {{{10, 20}, Bg}, {{10, 19}, Bg}}},
        {"reversed", 14, 24, 10, 20, {{{10, 20}, Bg}, {{12, 22}, Bg}}},
    };
    const int quad = Quad();
    for (const Case& c : cases) {
        Fill(Bg);
        DrawImageStretched(c.x1, c.y1, c.x2, c.y2, quad, 0);
        // Probes only the listed points, which sit where an error of one pixel would show.
        for (const auto& [at, colour] : c.pixels)
            EXPECT_EQ(Rgb(at.first, at.second), colour) << c.what << " at " << at.first << ", " << at.second;
    }
}

TEST_F(DrawTest, TransparencyFlagDecidesPerDrawWhetherKeyPixelsShow) {
    // The kit starts with black as the key.
    const int blackKeyed = Picture("keyed.bmp", 2, 1, {Key, A});
    // Changed after the first load, so keyed.bmp has black as its key and the next two have
    // magenta.
    SetTransparentColor(255, 0, 255);
    const int magentaKeyed = Picture("magenta.bmp", 2, 1, {0xFF00FF, A});
    const int blackUnderMagenta = Picture("black.bmp", 2, 1, {Key, A});
    struct Case {
        const char* what;
        int image;
        uint32_t keyColour;
        int transparent;
        bool rotated;
        uint32_t expected;
    } const cases[] = {
        {"stretched, key left out", blackKeyed, Key, 1, false, Bg},
        {"stretched, key drawn", blackKeyed, Key, 0, false, Key},
        {"rotated, key left out", blackKeyed, Key, 1, true, Bg},
        {"rotated, key drawn", blackKeyed, Key, 0, true, Key},
        {"the key in force at the load", magentaKeyed, 0xFF00FF, 1, false, Bg},
        {"a later key does not change a loaded picture", blackUnderMagenta, Key, 1, false, Key},
    };
    for (const Case& c : cases) {
        Fill(Bg);
        // Both ways put the two pixels at (30, 29) and (31, 29), so the checks are shared. Turned,
        // the single row reaches from 29.5 to 30.5 down, and only row 29 has its centre in that
        // span.
        if (c.rotated)
            DrawImageRotated(31, 30, 1.0, 0.0, c.image, c.transparent, 0);  // covers [30, 32) x [29, 31)
        else
            DrawImageStretched(30, 29, 32, 30, c.image, c.transparent);
        EXPECT_EQ(Rgb(30, 29), c.expected) << c.what;
        // The second pixel is never the key. It proves that the picture was drawn, so background
        // at the first means a pixel left out and not a lost draw.
        EXPECT_EQ(Rgb(31, 29), A) << c.what;
    }
}

// Runs the same blends through five ways of drawing, which must agree exactly. Values outside 0 to
// 255 must act as the nearest limit.
TEST_F(DrawTest, BlendModesGiveTheirPixelValuesOnPicturesRectanglesAndText) {
    // Against Source, red has to rise, green to fall, and blue to fall to nothing. Added in full,
    // red and green both reach 300 and stop at 255, while blue stays 250.
    constexpr uint32_t Back = 0x64C8FA;  // (100, 200, 250)
    constexpr uint32_t Source = 0xC86400;  // (200, 100, 0)
    struct Case {
        const char* what;
        int mode, value;
        uint32_t expected;
    } const cases[] = {
        {"none", BlendNone, 255, Source},
        {"none ignores the value", BlendNone, 10, Source},
        // d + (s - d) * 128 / 255, rounded: 150.2, 149.8, 124.5
        {"alpha at 128", BlendAlpha, 128, 0x96967D},
        {"alpha at 255 is a copy", BlendAlpha, 255, Source},
        {"alpha above 255 acts as 255", BlendAlpha, 300, Source},
        {"alpha at 0 shows nothing", BlendAlpha, 0, Back},
        {"alpha below 0 acts as 0", BlendAlpha, -40, Back},
        // d + s, saturated
        {"additive at 255", BlendAdd, 255, 0xFFFFFA},
        // d + s * 128 / 255: 100 + 100, 200 + 50, 250 + 0
        {"additive at 128", BlendAdd, 128, 0xC8FAFA},
        {"additive above 255 acts as 255", BlendAdd, 999, 0xFFFFFA},
        {"additive below 0 adds nothing", BlendAdd, -1, Back},
    };
    const int dot = Picture("dot.bmp", 1, 1, {Source});
    // Wide enough for the loops that take several pixels at once, with key
    // pixels among them.
    const std::vector<uint32_t> stripe = {Source, Key, Source, Source, Key,    Source, Source,
                                          Source, Source, Key, Source, Source, Key, Source};
    // The keys split the row into runs of 1, 2, 4, 2 and 1 pixels, so both short and longer runs
    // are blended.
    const int striped = Picture("stripe.bmp", static_cast<int>(stripe.size()), 1, stripe);
    const int colour = MakeColor(200, 100, 0);
    SetTextSize(20);
    for (const Case& c : cases) {
        Fill(Back);
        SetBlendMode(c.mode, c.value);
        DrawImageStretched(10, 10, 11, 11, dot, 1);
        DrawImageRotated(20, 20, 1.0, 0.0, dot, 0, 0);  // a 1x1 picture centred on (20, 20) is pixel (19, 19)
        // 13 pixels across leaves a remainder for a loop that takes 4 or 8 at a time.
        DrawRect(30, 30, 43, 32, colour, 1);
        DrawImageStretched(50, 50, 50 + static_cast<int>(stripe.size()), 51, striped, 1);
        DrawTextFormat(100, 100, colour, "%s", "■■");
        SetBlendMode(BlendNone, 255);
        EXPECT_EQ(Rgb(10, 10), c.expected) << c.what << ": stretched picture";
        EXPECT_EQ(Rgb(19, 19), c.expected) << c.what << ": rotated picture";
        for (int x = 30; x < 43; ++x) EXPECT_EQ(Rgb(x, 31), c.expected) << c.what << ": rectangle at " << x;
        // Key pixels keep the background in every mode, even without blending.
        for (size_t i = 0; i < stripe.size(); ++i)
            EXPECT_EQ(Rgb(50 + static_cast<int>(i), 50), stripe[i] == Key ? Back : c.expected)
                << c.what << ": striped picture at " << i;
        // Some glyph pixel of the squares shows the same value; none shows another.
        int inked = 0;
        for (int y = 100; y < 130; ++y)
            for (int x = 100; x < 160; ++x) {
                const uint32_t p = Rgb(x, y);
                // A pixel still equal to the background counts as not inked.
                if (p == Back) continue;
                ++inked;
                // Exact equality also means that glyph edges are not smoothed, as a partly covered
                // pixel would have a colour in between.
                ASSERT_EQ(p, c.expected) << c.what << ": text at " << x << ", " << y;
            }
        // Where the blend changes nothing, ink cannot be told from background, so its absence
        // proves nothing.
        if (c.expected != Back) {
            EXPECT_GT(inked, 0) << c.what << ": text";
        }
    }
}

// The right and bottom coordinates are excluded: 10 to 14 and 10 to 13 cover four columns and
// three rows.
TEST_F(DrawTest, RectanglesAreHalfOpenFilledOrOutlined) {
    const int white = MakeColor(255, 255, 255);
    Fill(Bg);
    DrawRect(10, 10, 14, 13, white, 1);
    // Includes a border of one pixel all round, where nothing may be drawn.
    for (int y = 9; y <= 13; ++y)
        for (int x = 9; x <= 14; ++x) {
            const bool inside = x >= 10 && x < 14 && y >= 10 && y < 13;
            EXPECT_EQ(Rgb(x, y), inside ? 0xFFFFFFu : Bg) << "filled, " << x << ", " << y;
        }
    Fill(Bg);
    DrawRect(10, 10, 14, 13, white, 0);
    for (int y = 9; y <= 13; ++y)
        for (int x = 9; x <= 14; ++x) {
            const bool inside = x >= 10 && x < 14 && y >= 10 && y < 13;
            // The outline lies inside the rectangle, so its last column is 13 and its last row 12.
            const bool edge = inside && (x == 10 || x == 13 || y == 10 || y == 12);
            EXPECT_EQ(Rgb(x, y), edge ? 0xFFFFFFu : Bg) << "outlined, " << x << ", " << y;
        }
    // A translucent outline blends each edge pixel once, the corners too.
    Fill(0x000000);
    // White added at 100 over black gives 100, or 0x64, in each channel. A corner drawn by two
    // sides would come to 200, or 0xC8.
    SetBlendMode(BlendAdd, 100);
    DrawRect(10, 10, 14, 13, white, 0);
    SetBlendMode(BlendNone, 255);
    EXPECT_EQ(Rgb(10, 10), 0x646464u);
    EXPECT_EQ(Rgb(13, 12), 0x646464u);
    EXPECT_EQ(Rgb(11, 10), 0x646464u);
}

TEST_F(DrawTest, CutsShareTheSourcePixelsAndKey) {
    constexpr uint32_t M = 0xFF00FF;
    SetTransparentColor(255, 0, 255);
    // The rows are [M A B M] and [C M D M], loaded while magenta is the key.
    const int sheet = Picture("sheet.bmp", 4, 2, {M, A, B, M, C, M, D, M});
    SetTransparentColor(0, 0, 0);  // the cut keeps the sheet's key all the same
    const int cut = CutImage(1, 0, 2, 2, sheet);  // [A B; M D]
    ASSERT_GT(cut, 0);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(cut, &w, &h), 0);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    Fill(Bg);
    // The lower left pixel is magenta and must stay out although the current key is now black.
    DrawImageStretched(10, 10, 12, 12, cut, 1);
    EXPECT_EQ(Rgb(10, 10), A);
    EXPECT_EQ(Rgb(11, 10), B);
    EXPECT_EQ(Rgb(10, 11), Bg);
    EXPECT_EQ(Rgb(11, 11), D);
    // A cut of a cut is measured from the cut.
    const int inner = CutImage(1, 1, 1, 1, cut);
    // (1, 1) in the cut is (2, 1) in the sheet, which is D. Measured from the sheet it would be M,
    // and nothing would show.
    Fill(Bg);
    DrawImageStretched(0, 0, 1, 1, inner, 1);
    EXPECT_EQ(Rgb(0, 0), D);

    // A cut that does not fit is refused, not trimmed: from column 3 a width of 2 would need a
    // fifth column.
    struct Bad {
        const char* what;
        int x, y, w, h, source;
    } const bad[] = {
        {"no image", 0, 0, 1, 1, -1}, {"never loaded", 0, 0, 1, 1, 0}, {"unknown handle", 0, 0, 1, 1, 9999},
        {"past the right edge", 3, 0, 2, 1, sheet}, {"empty", 0, 0, 0, 1, sheet}, {"negative corner", -1, 0, 1, 1, sheet},
    };
    for (const Bad& b : bad) EXPECT_EQ(CutImage(b.x, b.y, b.w, b.h, b.source), -1) << b.what;
    // Asking for the size must report failure, and drawing must leave the frame alone. The draws
    // are placed so that a picture would cover the pixel checked.
    for (int handle : {-1, 0, 9999}) {
        EXPECT_EQ(GetImageSize(handle, &w, &h), -1) << handle;
        Fill(Bg);
        DrawImageStretched(0, 0, 800, 600, handle, 0);
        DrawImageRotated(400, 300, 1.0, 0.0, handle, 0, 0);
        EXPECT_EQ(Rgb(400, 300), Bg) << handle;
    }
}

// Handles are filled from left to right and then downwards: with three to a row, tile 4 starts at
// x = 2, y = 1.
TEST_F(DrawTest, TilesAreCutRowByRow) {
    const uint32_t t[6] = {0x110000, 0x220000, 0x330000, 0x440000, 0x550000, 0x660000};
    // Three tiles of 2x1 to a row, two rows.
    const std::vector<uint32_t> sheet = {t[0], t[0], t[1], t[1], t[2], t[2], t[3], t[3], t[4], t[4], t[5], t[5]};
    ASSERT_TRUE(kit_test::WritePicture(Path("tiles.bmp"), 6, 2, sheet, Format::Bmp));
    // The arguments after the path are the number of tiles, tiles per row, rows, and the width and
    // height of one tile.
    int handles[6] = {};
    ASSERT_EQ(LoadImageTiles(Path("tiles.bmp").c_str(), 6, 3, 2, 2, 1, handles, 0), 0);
    for (int i = 0; i < 6; ++i) {
        Fill(Bg);
        DrawImageStretched(0, 0, 2, 1, handles[i], 0);
        EXPECT_EQ(Rgb(0, 0), t[i]) << "tile " << i;
        EXPECT_EQ(Rgb(1, 0), t[i]) << "tile " << i;
    }
    // Fewer tiles than the grid holds take the first ones.
    int few[4] = {};
    // The row length still comes from the grid and not from the count, so the fourth tile is the
    // first one of the second row.
    EXPECT_EQ(LoadImageTiles(Path("tiles.bmp").c_str(), 4, 3, 2, 2, 1, few, 0), 0);
    Fill(Bg);
    DrawImageStretched(0, 0, 1, 1, few[3], 0);
    EXPECT_EQ(Rgb(0, 0), t[3]);

    // The grid is checked as a whole: 7 tiles exceed 3 x 2, four tiles of width 2 need 8 columns
    // of 6, and three rows need 3 of 2.
    struct Bad {
        const char* what;
        int count, perRow, rows, w, h;
    } const bad[] = {
        {"more tiles than the grid", 7, 3, 2, 2, 1},
        {"grid wider than the picture", 4, 4, 1, 2, 1},
        {"grid taller than the picture", 3, 1, 3, 2, 1},
        {"zero tile width", 2, 2, 1, 0, 1},
    };
    for (const Bad& b : bad) {
        // Filled with 7 beforehand, so the -1 found later must have been written by the failed
        // call.
        int out[8] = {7, 7, 7, 7, 7, 7, 7, 7};
        EXPECT_EQ(LoadImageTiles(Path("tiles.bmp").c_str(), b.count, b.perRow, b.rows, b.w, b.h, out, 0), -1)
            << b.what;
        EXPECT_EQ(out[0], -1) << b.what;
    }
    // A file that cannot be loaded gives the same result, here checked on the last handle.
    int none[2] = {};
    EXPECT_EQ(LoadImageTiles(Path("missing.bmp").c_str(), 2, 2, 1, 2, 1, none, 0), -1);
    EXPECT_EQ(none[1], -1);
}

TEST_F(DrawTest, TextIsMeasuredInBytesAndDrawnFromItsTopLeft) {
    const char* const text = "ポルテカＲＰＧ";
    // Seven characters of three bytes each in UTF-8, so 21.
    const int bytes = static_cast<int>(std::strlen(text));
    int previous = 0;
    for (int size : {14, 16, 21, 23, 40}) {
        SetTextSize(size);
        const int width = GetTextWidth(text, bytes, 0);
        // Since previous starts at 0, this also requires the first width to be positive.
        EXPECT_GT(width, previous) << "size " << size;
        previous = width;
    }
    SetTextSize(23);
    const int one = GetTextWidth(text, 3, 0);  // one katakana
    EXPECT_GT(one, 0);
    EXPECT_LT(one, GetTextWidth(text, bytes, 0));
    // Four bytes are one whole character and the first byte of the next, which adds no width.
    EXPECT_EQ(GetTextWidth(text, 4, 0), one) << "a cut-off character is not measured";
    EXPECT_EQ(GetTextWidth(text, 0, 0), 0);

    Fill(Bg);
    const int white = MakeColor(255, 255, 255);
    DrawTextFormat(100, 200, white, "%s", text);
    const int width = GetTextWidth(text, bytes, 0);
    int inked = 0;
    // The area scanned goes beyond the text on each side, so ink outside its box is found and
    // fails the checks below.
    for (int y = 190; y < 250; ++y)
        for (int x = 90; x < 100 + width + 10; ++x) {
            if (Rgb(x, y) == Bg) continue;
            ++inked;
            EXPECT_GE(x, 100);
            EXPECT_LT(x, 100 + width);
            EXPECT_GE(y, 200);
            // Loose on purpose: up to twice the text size, since a glyph's line may be taller than
            // the size asked for.
            EXPECT_LT(y, 200 + 23 * 2);
        }
    // Keeps the test from passing when no text is drawn at all, as the loop would then check
    // nothing.
    EXPECT_GT(inked, 20);

    // The format is printf's.
    std::vector<uint32_t> formatted(headless::BackBuffer(), headless::BackBuffer() + 800 * 600);
    Fill(Bg);
    // Two arguments that join to the same text must give the very same frame.
    DrawTextFormat(100, 200, white, "%s%s", "ポルテカ", "ＲＰＧ");
    EXPECT_TRUE(std::equal(formatted.begin(), formatted.end(), headless::BackBuffer()));
    Fill(Bg);
    // Gives 42%, compared below with the same text passed as an argument, whose percent sign must
    // be drawn as it is and not read as a format.
    DrawTextFormat(100, 200, white, "%d%%", 42);
    std::vector<uint32_t> number(headless::BackBuffer(), headless::BackBuffer() + 800 * 600);
    Fill(Bg);
    DrawTextFormat(100, 200, white, "%s", "42%");
    EXPECT_TRUE(std::equal(number.begin(), number.end(), headless::BackBuffer()));
}

// Presenting copies the back buffer without emptying it, so later draws add to the same picture.
TEST_F(DrawTest, PresentKeepsTheBackBufferAndShowsItWhole) {
    Fill(Bg);
    DrawRect(0, 0, 10, 10, MakeColor(255, 0, 0), 1);
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(Rgb(5, 5), A);
    // A frame is one array of rows 800 wide, so pixel (x, y) is at y * 800 + x. The mask leaves
    // out the top byte, which holds no colour.
    EXPECT_EQ(headless::PresentedFrame()[5 * 800 + 5] & 0xFFFFFF, A);
    // Drawn but not shown, then shown by a later present.
    DrawRect(20, 20, 30, 30, MakeColor(0, 255, 0), 1);
    // The frame shown is separate from the back buffer and does not change until the next present.
    EXPECT_EQ(headless::PresentedFrame()[25 * 800 + 25] & 0xFFFFFF, Bg);
    PresentFrame();
    EXPECT_TRUE(std::equal(headless::BackBuffer(), headless::BackBuffer() + 800 * 600, headless::PresentedFrame()));
    EXPECT_EQ(headless::Presented(), 2);
    // No draw follows, so reading the pixels must itself see the cleared frame, at both a drawn
    // and an undrawn place.
    ClearFrame();
    EXPECT_EQ(Rgb(5, 5), 0u);
    EXPECT_EQ(Rgb(799, 599), 0u);
}

// Saves a frame, loads it as a picture and draws it at its own size, which must change no pixel.
TEST_F(DrawTest, SavedFrameLoadsBackPixelForPixel) {
    const int quad = Quad();
    Fill(Bg);
    SetBlendMode(BlendAlpha, 100);
    // Scaled to 75 pixels a side, turned, and blended at 100, so the file has to keep mixed
    // colours and slanted edges.
    DrawImageRotated(400, 300, 37.5, 0.7, quad, 0, 1);
    SetBlendMode(BlendNone, 255);
    // Copied, since the clear and the draw below replace the back buffer.
    const std::vector<uint32_t> drawn(headless::BackBuffer(), headless::BackBuffer() + 800 * 600);
    ASSERT_TRUE(headless::SaveBackBufferPng(Path("frame.png").c_str()));
    const int saved = LoadImage(Path("frame.png").c_str(), 0);
    ASSERT_GT(saved, 0);
    // Without this the old drawing would still be there, and the comparison would pass even if the
    // saved picture were not drawn.
    ClearFrame();
    // The flag 0 draws every pixel, including any that equal the key.
    DrawImageStretched(0, 0, 800, 600, saved, 0);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), headless::BackBuffer()));
}

}  // namespace
