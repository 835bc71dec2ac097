// Writes a PNG through libpng from rows already packed as the file stores
// them, for the kinds SDL_image's writer does not make: every colour type and
// depth, interlaced files, and palette indices past the palette.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace test_pictures {

struct PngLayout {
    int width = 0, height = 0;
    int colourType = PNG_COLOR_TYPE_RGB, depth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;          // height rows of packed pixels, no filter byte
    std::vector<uint32_t> palette;      // 0xRRGGBB
    std::vector<uint8_t> paletteAlpha;  // tRNS of a palette picture
};

// The bytes of one row of layout.
inline size_t PngRowBytes(const PngLayout& layout) {
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    return (static_cast<size_t>(layout.width) * channels[layout.colourType] * layout.depth + 7) / 8;
}

// Everything libpng may jump out of, in a frame of its own.
inline bool WritePngTo(png_structp png, png_infop info, FILE* f, const PngLayout& layout,
                       const std::vector<png_color>& colours, const std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_set_check_for_invalid_index(png, 0);  // write indices past the palette as they are
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height), layout.depth,
                 layout.colourType, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!colours.empty()) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    if (!layout.paletteAlpha.empty())
        png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    return true;
}

inline bool WritePng(const std::string& path, const PngLayout& layout) {
    if (layout.rows.size() != PngRowBytes(layout) * layout.height) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_color> colours;
    for (uint32_t c : layout.palette)
        colours.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
    std::vector<png_bytep> rows;
    for (int y = 0; y < layout.height; ++y)
        rows.push_back(const_cast<png_bytep>(layout.rows.data()) + PngRowBytes(layout) * y);
    const bool ok = info && WritePngTo(png, info, f, layout, colours, rows);
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return std::fclose(f) == 0 && ok;
}

}  // namespace test_pictures
