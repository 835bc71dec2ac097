// Labels in the Japanese font: filled, outlined and shadowed text rendered
// through SDL2_ttf into canvases.
#pragma once

#include <functional>

#include "canvas.h"

namespace artgen {

struct TextStyle {
    int size = 24;
    bool bold = false;
    int outline = 0;                  // outline thickness in pixels
    Colour outlineColour{20, 16, 12, 255};
    // Fill by the position inside the text's box, u and v from 0 to 1.
    std::function<Colour(double u, double v)> fill = [](double, double) { return Colour{255, 255, 255, 255}; };
    int shadow = 0;                   // drop-shadow offset, down and right
    Colour shadowColour{0, 0, 0, 160};
};

bool OpenFonts();   // finds the Japanese font; false when there is none
void CloseFonts();

Canvas RenderText(const char* utf8, const TextStyle& style);
// Draws the text centred on (cx, cy); returns its width.
int DrawTextCentred(Canvas& c, const char* utf8, double cx, double cy, const TextStyle& style);
// The size at which the text fits within maxWidth, at most style.size.
int FitTextSize(const char* utf8, TextStyle style, int maxWidth);

}  // namespace artgen
