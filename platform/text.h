// Text in the Japanese Gothic font: each distinct line, size and colour is
// rendered once by SDL2_ttf into a keyed picture, then drawn by the same
// loops as the images; widths are measured once per text and size.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/raster.h"

class KitText {
public:
    // Opens the font library; false (and a log line by the caller) without a font.
    bool Open();
    // Why there is no font, once Open has said false.
    const std::string& Problem() const { return problem; }
    void Close();
    void ClearCache();
    bool HasFont() const { return ttfStarted && !fontPath.empty(); }  // open, with a font

    // The width of the first byteLength bytes (up to a NUL). Bytes that
    // start no UTF-8 character are measured and drawn alike, as U+FFFD; a
    // character cut off at the end is left out.
    int Width(const char* text, int byteLength, int size);
    // Draws UTF-8 text, line by line, with its top-left corner at (x, y).
    void Draw(const RasterTarget& target, int x, int y, int size, const char* text, uint32_t colour,
              RasterOp op, int alpha);

private:
    struct Line {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;      // the colour where a glyph covers, 0 elsewhere
        std::vector<int16_t> first, last;  // per row, the first and last covered column
    };
    void* Font(int size);
    // Width of valid UTF-8 text, as the font gives it.
    int MeasureValid(const std::string& text, int size);
    const Line* Render(int size, uint32_t colour, const std::string& text);
    static void Blit(const RasterTarget& target, const Line* line, int x, int y, RasterOp op, int alpha);
    // One line of valid UTF-8 text with its top-left corner at (x, y).
    void DrawLine(const RasterTarget& target, int x, int y, int size, const std::string& text, uint32_t colour,
                  RasterOp op, int alpha);

    std::string fontPath;
    std::string problem;
    bool ttfStarted = false;
    bool looked = false;
    std::vector<std::pair<int, void*>> fonts;
    // Keyed by size, colour and text; started over when they grow too big.
    std::unordered_map<std::string, Line> lines;
    std::unordered_map<std::string, int> widths;
    size_t lineBytes = 0;
};
