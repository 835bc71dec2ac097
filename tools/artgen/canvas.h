// A small RGBA painting surface with the primitives the pictures are made of:
// hard pixel-art shapes for the sprites, anti-aliased shapes for the larger
// pictures, gradients, outlines, and the final step that turns transparency
// into the colour key the game loads the picture under.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "asset_table.h"

namespace artgen {

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

Colour Rgb(int r, int g, int b, int a = 255);
Colour Mix(Colour a, Colour b, double t);      // t 0 gives a, 1 gives b
Colour Scale(Colour c, double f);              // brightness, alpha kept
Colour Lighten(Colour c, double t);            // towards white

// Deterministic random numbers: the same seed gives the same pictures.
class Rng {
public:
    explicit Rng(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next();
    int Range(int lo, int hi);  // inclusive
    double Unit();              // [0, 1)
    double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    uint64_t state;
};

// Smooth value noise in [0, 1], tileable by nothing in particular.
double Noise2(double x, double y, uint32_t seed);
double Fractal(double x, double y, uint32_t seed, int octaves);

class Canvas {
public:
    Canvas(int width, int height, Colour fill = Colour{0, 0, 0, 0});

    int W() const { return w; }
    int H() const { return h; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Colour Get(int x, int y) const { return px[y * w + x]; }
    void Set(int x, int y, Colour c);              // replaces, clipped
    void Blend(int x, int y, Colour c, double coverage = 1.0);  // source over

    // Hard-edged shapes (pixel art): every pixel whose centre is inside.
    void Rect(int x0, int y0, int x1, int y1, Colour c);  // inclusive corners
    void Disc(double cx, double cy, double rx, double ry, Colour c);
    void Line(int x0, int y0, int x1, int y1, Colour c);

    // Anti-aliased shapes, 4x4 samples per pixel.
    void FillShape(double x0, double y0, double x1, double y1,
                   const std::function<bool(double, double)>& inside, Colour c);
    void FillShapeShaded(double x0, double y0, double x1, double y1,
                         const std::function<bool(double, double)>& inside,
                         const std::function<Colour(double, double)>& colour);
    void Ellipse(double cx, double cy, double rx, double ry, Colour c);
    void Polygon(const std::vector<double>& xy, Colour c);
    void Stroke(double x0, double y0, double x1, double y1, double width, Colour c);
    void RoundRect(double x0, double y0, double x1, double y1, double radius, Colour c);

    // Per-pixel painting: f gets the pixel and may change it.
    void Shade(const std::function<void(int, int, Colour&)>& f);

    void Draw(const Canvas& src, int dx, int dy);  // source over

    // Pixel-art outline: every empty pixel next to a painted one takes a dark
    // version of that neighbour's colour.
    void Outline(double darkness = 0.35, bool diagonal = false);

    // Final pixels for a picture loaded under a colour key: transparent areas
    // become the key and no painted pixel keeps the key's exact value.
    void ApplyKey(KeyColour key);
    // Final pixels for a picture drawn without a key: composited over a colour.
    void Flatten(Colour under);

    std::vector<Colour> px;

private:
    int w, h;
};

// Writes the canvas as BMP (24-bit), PNG or JPEG by the file's extension.
bool SaveCanvas(const Canvas& c, const char* path);

}  // namespace artgen
