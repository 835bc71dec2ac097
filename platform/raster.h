// Software drawing into a 32-bit frame: the blit loops every image, rectangle
// and text draw ends in. Pixels are 0xAARRGGBB; the frame stays opaque.
#pragma once

#include <cstdint>

struct RasterTarget {
    uint32_t* pixels;
    int width, height;   // the stride is the width
};

// A rectangle of pixels. first/last give, per row, the first and last column
// that is not a key pixel (first > last for an empty row); null when unknown.
struct RasterSource {
    const uint32_t* pixels;
    int stride;
    int width, height;
    const int16_t* first = nullptr;
    const int16_t* last = nullptr;
};

// How source pixels meet the frame. The keyed kinds expect a source whose key
// pixels are 0 and whose other pixels have alpha 0xFF; additive needs no key
// test because a zeroed pixel adds nothing.
enum class RasterOp { Copy, CopyKeyed, Alpha, AlphaKeyed, Add };

void RasterStretch(const RasterTarget& t, const RasterSource& s, int x1, int y1, int x2, int y2,
                   RasterOp op, int alpha);
void RasterRotate(const RasterTarget& t, const RasterSource& s, double cx, double cy, double scale,
                  double angle, bool mirror, RasterOp op, int alpha);
void RasterFill(const RasterTarget& t, int x1, int y1, int x2, int y2, uint32_t colour, RasterOp op,
                int alpha);
// One row of n pixels from s onto d.
void RasterRow(uint32_t* d, const uint32_t* s, int n, RasterOp op, int alpha);
// n samples of a turned row into row: pixel i is the source pixel at the
// whole parts of the 32.32 positions u + i*du, v + i*dv, all inside the source.
void RasterSample(uint32_t* row, const uint32_t* pixels, int stride, int64_t u, int64_t v, int64_t du, int64_t dv,
                  int n);
