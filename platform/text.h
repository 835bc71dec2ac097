// Text in the Japanese Gothic font: each distinct line and size is rendered
// once by SDL2_ttf into a coverage mask, then drawn by the raster loops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster.h"

class KitText {
public:
    // Opens the font library; false (and a log line by the caller) without a font.
    bool Open();
    void Close();
    void ClearCache();
    bool HasFont() const { return !fontPath.empty(); }

    int Width(const char* text, int byteLength, int size);
    // Draws UTF-8 text, line by line, with its top-left corner at (x, y).
    void Draw(const RasterTarget& target, int x, int y, int size, const char* text, uint32_t colour,
              RasterOp op, int alpha);

private:
    struct Line {
        int size = 0;
        std::string text;
        int width = 0, height = 0;
        std::vector<uint8_t> mask;
    };
    void* Font(int size);
    const Line* Render(int size, const std::string& text);

    std::string fontPath;
    bool ttfStarted = false;
    bool looked = false;
    std::vector<std::pair<int, void*>> fonts;
    std::vector<Line> lines;   // looked up by a hash index
    std::vector<std::vector<int>> buckets;
};
