// Writes a JPEG through libjpeg, with the choices SDL_image's writer does not
// offer: grey, progressive, CMYK and YCCK files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace test_pictures {

struct JpegLayout {
    int components;
    J_COLOR_SPACE input, stored;
    int quality;
    bool progressive;
};

// w x h pixels, each a 32-bit value whose top `components` bytes below bit
// 8 * components are its channels, first channel highest.
inline bool WriteJpegPixels(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels,
                            const JpegLayout& layout) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = layout.components;
    c.in_color_space = layout.input;
    jpeg_set_defaults(&c);
    if (layout.stored != layout.input) jpeg_set_colorspace(&c, layout.stored);
    jpeg_set_quality(&c, layout.quality, TRUE);
    if (layout.progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    const int n = layout.components;
    std::vector<uint8_t> row(static_cast<size_t>(w) * n);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(c.next_scanline) * w + x];
            for (int k = 0; k < n; ++k)
                row[static_cast<size_t>(x) * n + k] = static_cast<uint8_t>(p >> (8 * (n - 1 - k)));
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(f) == 0;
}

// w x h pixels, 0xRRGGBB row by row; grey takes the red channel.
inline bool WriteJpeg(const std::string& path, int w, int h, const std::vector<uint32_t>& rgb, bool grey,
                      bool progressive) {
    if (!grey) return WriteJpegPixels(path, w, h, rgb, {3, JCS_RGB, JCS_RGB, 80, progressive});
    std::vector<uint32_t> red(rgb.size());
    for (size_t i = 0; i < rgb.size(); ++i) red[i] = rgb[i] >> 16 & 0xFF;
    return WriteJpegPixels(path, w, h, red, {1, JCS_GRAYSCALE, JCS_GRAYSCALE, 80, progressive});
}

// w x h pixels, 0xCCMMYYKK row by row, stored as given (so inverted values
// make a file as Photoshop writes it); in YCCK when asked. libjpeg adds the
// Adobe marker that names the transform.
inline bool WriteCmykJpeg(const std::string& path, int w, int h, const std::vector<uint32_t>& cmyk, bool ycck) {
    return WriteJpegPixels(path, w, h, cmyk, {4, JCS_CMYK, ycck ? JCS_YCCK : JCS_CMYK, 100, false});
}

}  // namespace test_pictures
