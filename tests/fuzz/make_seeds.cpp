// Writes the fuzzer's seed corpus into the folder given: small valid BMP, PNG
// and JPEG files of the kinds the kit reads, the odd ones it reads all the
// same, and the damaged kinds it must refuse (cut, oversized headers, huge
// sizes, pixels past the palette).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/jpeg_writer.h"
#include "tests/support/png_writer.h"

namespace {

// Set once by main before the first write; the helpers below build their paths from it, so none of
// them can run earlier.
std::string folder;

// Binary mode keeps the bytes untranslated, and an existing seed of the same name is replaced. A
// folder that doesn't exist shows up as false here.
bool Write(const std::string& name, const std::string& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

// A file that cannot be opened gives an empty string, not an error, so callers must check what
// they search for in the result.
std::string Read(const std::string& name) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Little-endian, lowest byte first: 1078 (0x436) over 4 bytes becomes 36 04 00 00. It overwrites
// in place, so the string must already reach at + bytes.
void Put(std::string& s, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// A BMP header of any size and depth over `pixelBytes` bytes of pixels.
std::string Bmp(int width, int height, int bpp, uint32_t compression, const std::string& pixels) {
    // 14 bytes of file header and 40 of info header; fields not set below stay zero.
    std::string s(54, '\0');
    s[0] = 'B';
    s[1] = 'M';
    // Four bytes for each of the 2^bpp entries: 1024 at 8 bits, 64 at 4 bits, none at deeper
    // formats.
    const uint32_t palette = bpp <= 8 ? 4u << bpp : 0;
    // The file size follows the bytes really present, while width and height are written as
    // claimed, so the two can disagree.
    Put(s, 2, static_cast<uint32_t>(54 + palette + pixels.size()), 4);
    Put(s, 10, 54 + palette, 4);
    Put(s, 14, 40, 4);
    Put(s, 18, static_cast<uint32_t>(width), 4);
    Put(s, 22, static_cast<uint32_t>(height), 4);
    Put(s, 26, 1, 2);
    Put(s, 28, static_cast<uint32_t>(bpp), 2);
    Put(s, 30, compression, 4);
    for (uint32_t i = 0; i < palette; ++i) s += static_cast<char>(i * 37);
    return s + pixels;
}

// A grey baseline JPEG with one-bit Huffman codes, 148 bytes, of any claimed size.
std::string TinyJpeg(int width, int height) {
    std::string s = "\xFF\xD8";
    // The explicit lengths matter: built from a bare literal, the string would end at its first
    // zero byte.
    s += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    s += std::string("\xFF\xC0\x00\x0B\x08", 5);
    // JPEG puts height before width, high byte first: 8000 is 1F 40.
    for (int v : {height, width}) {
        s += static_cast<char>(v >> 8);
        s += static_cast<char>(v);
    }
    s += std::string("\x01\x01\x11\x00", 4);
    // Table 0 for DC, then for AC. Each has a single one-bit code for symbol 0: the 16 zeros are
    // the other 15 code-length counts and the symbol itself.
    for (int table : {0x00, 0x10}) {
        s += std::string("\xFF\xC4\x00\x14", 4);
        s += static_cast<char>(table);
        s += std::string("\x01", 1) + std::string(16, '\0');
    }
    s += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    // Each 8 x 8 block takes two zero bits, so these 8 bytes hold 32 blocks, however many the
    // header claims.
    return s + std::string(8, '\0') + "\xFF\xD9";
}

// Channels are not clamped: at x = 7 red is 280, whose excess lands above bit 23, where the byte
// casts in Picture drop it.
uint32_t Pixel(int x, int y) { return static_cast<uint32_t>((x * 40) << 16 | (y * 30) << 8 | ((x ^ y) * 50 & 0xFF)); }

// The caller owns the surface and frees it.
SDL_Surface* Picture(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stepped by pitch, since SDL may pad them beyond w * 3 bytes.
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 3;
            const uint32_t c = Pixel(x, y);
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
        }
    return s;
}

bool WriteJpeg(const std::string& name, int w, int h, bool grey, bool progressive) {
    std::vector<uint32_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgb.push_back(Pixel(x, y));
    return test_pictures::WriteJpeg(folder + "/" + name, w, h, rgb, grey, progressive);
}

// An 8 x 4 palette PNG of `colours` entries whose pixels count up to `top`.
bool WritePalettePng(const std::string& name, int depth, bool interlaced, int colours, int top) {
    test_pictures::PngLayout layout;
    layout.width = 8;
    layout.height = 4;
    layout.colourType = PNG_COLOR_TYPE_PALETTE;
    layout.depth = depth;
    layout.interlaced = interlaced;
    for (int i = 0; i < colours; ++i) layout.palette.push_back(Pixel(i, i));
    // Alpha for the first two entries only; PNG treats later ones as opaque.
    layout.paletteAlpha = {0, 128};
    std::vector<int> indices;
    // Dividing by 31 makes the last of the 32 pixels reach `top` exactly. With 4 colours and top
    // 7, pixels from i = 18 on point past the palette.
    for (int i = 0; i < 32; ++i) indices.push_back(i * top / 31);
    const int perByte = 8 / depth;
    layout.rows.assign(test_pictures::PngRowBytes(layout) * 4, 0);
    // Packs from the high bits down: at depth 2, pixel 5 goes into byte 1, shifted left by 4. The
    // flat index works because 8 pixels fill whole bytes at these depths; the OR needs the rows
    // zeroed first.
    for (int i = 0; i < 32; ++i)
        layout.rows[static_cast<size_t>(i / perByte)] |=
            static_cast<uint8_t>(indices[static_cast<size_t>(i)] << (8 - depth - depth * (i % perByte)));
    return test_pictures::WritePng(folder + "/" + name, layout);
}

// A PNG of another colour type and depth, its bytes counting up.
bool WritePng(const std::string& name, int type, int depth) {
    test_pictures::PngLayout layout;
    layout.width = 6;
    layout.height = 3;
    layout.colourType = type;
    layout.depth = depth;
    layout.rows.resize(test_pictures::PngRowBytes(layout) * 3);
    for (size_t i = 0; i < layout.rows.size(); ++i) layout.rows[i] = static_cast<uint8_t>(i * 29);
    return test_pictures::WritePng(folder + "/" + name, layout);
}

// Inverted CMYK bands, as Photoshop writes them.
bool WriteCmyk(const std::string& name, bool ycck) {
    std::vector<uint32_t> cmyk;
    for (int i = 0; i < 16 * 8; ++i) cmyk.push_back(i % 16 < 8 ? 0xFF3333C8u : 0x2A55FFB4u);
    return test_pictures::WriteCmykJpeg(folder + "/" + name, 16, 8, cmyk, ycck);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    folder = argv[1];
    SDL_Surface* rgb = Picture(16, 8);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgb, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* pal = SDL_ConvertSurfaceFormat(rgb, SDL_PIXELFORMAT_INDEX8, 0);
    // From here the first failure makes `ok` false and short-circuits every later write.
    bool ok = rgb && argb && pal;
    ok = ok && SDL_SaveBMP(rgb, (folder + "/rgb24.bmp").c_str()) == 0;
    ok = ok && SDL_SaveBMP(argb, (folder + "/argb32.bmp").c_str()) == 0;
    ok = ok && SDL_SaveBMP(pal, (folder + "/palette8.bmp").c_str()) == 0;
    ok = ok && IMG_SavePNG(rgb, (folder + "/rgb.png").c_str()) == 0;
    ok = ok && IMG_SavePNG(argb, (folder + "/rgba.png").c_str()) == 0;
    ok = ok && IMG_SaveJPG(rgb, (folder + "/baseline.jpg").c_str(), 92) == 0;
    // 17 x 9 leaves partial blocks at the right and bottom edges.
    ok = ok && WriteJpeg("progressive.jpg", 24, 16, false, true) && WriteJpeg("grey.jpg", 17, 9, true, false);
    ok = ok && WriteCmyk("cmyk.jpg", false) && WriteCmyk("ycck.jpg", true);
    ok = ok && WritePalettePng("palette8.png", 8, false, 6, 5) && WritePalettePng("palette2.png", 2, true, 4, 3);
    ok = ok && WritePng("grey1.png", PNG_COLOR_TYPE_GRAY, 1) && WritePng("grey16.png", PNG_COLOR_TYPE_GRAY, 16);
    ok = ok && WritePng("grey-alpha.png", PNG_COLOR_TYPE_GRAY_ALPHA, 8);
    ok = ok && WritePng("rgba16.png", PNG_COLOR_TYPE_RGBA, 16);
    ok = ok && WritePalettePng("palette-past.png", 8, false, 4, 7);
    // Run-length BMPs: a run, literal pixels, a delta, end of line and end of bitmap.
    ok = ok && Write("rle8.bmp", Bmp(8, 4, 8, 1, std::string("\x04\x01\x00\x03\x02\x03\x04\x00\x00\x02\x01\x01"
                                                             "\x00\x00\x08\x05\x00\x01", 18)));
    // Eight pixels alternating 1 and 2, end of line, four alternating 3 and 4, then end of bitmap
    // with half the second row unset.
    ok = ok && Write("rle4.bmp", Bmp(8, 2, 4, 2, std::string("\x08\x12\x00\x00\x04\x34\x00\x01", 8)));
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(pal);

    // Read back only now because the damaged seeds below are made from files saved above.
    const std::string bmp = Read("rgb24.bmp"), png = Read("rgb.png"), jpg = Read("baseline.jpg");
    ok = ok && Write("cut.bmp", bmp.substr(0, bmp.size() - 7));
    // 16400 * 32767 * 4 is 2149515200 bytes, just past a signed 32-bit integer; the next one
    // passes it in pixels alone.
    ok = ok && Write("tall.bmp", Bmp(16400, 32767, 32, 0, std::string(16, '\x40')));
    ok = ok && Write("wide.bmp", Bmp(60000, 40000, 24, 0, std::string(16, '\x40')));
    ok = ok && Write("claim.jpg", TinyJpeg(40000, 8000));
    ok = ok && Write("flat.jpg", TinyJpeg(4096, 4096));
    const size_t sos = jpg.find("\xFF\xDA");
    if (sos != std::string::npos && sos + 4 < jpg.size()) {
        // The segment length counts its own two bytes, so this lands on the first byte of scan
        // data: a length of 12 gives sos + 14.
        const size_t scan =
            sos + 2 + (static_cast<unsigned char>(jpg[sos + 2]) << 8 | static_cast<unsigned char>(jpg[sos + 3]));
        // Keeps a quarter of the scan data and adds an end marker, so the file still looks
        // finished.
        ok = ok && Write("quarter.jpg", jpg.substr(0, scan + (jpg.size() - 2 - scan) / 4) + "\xFF\xD9");
    }
    // Bytes before the end marker and a newer JFIF version: read all the same.
    ok = ok && Write("tail.jpg", jpg.substr(0, jpg.size() - 2) + "eighteen odd bytes" + "\xFF\xD9");
    const size_t jfif = jpg.find("JFIF");
    if (jfif != std::string::npos && jfif + 6 < jpg.size()) {
        std::string jfif2 = jpg;
        // The major version follows the zero that ends "JFIF", then the minor.
        jfif2[jfif + 5] = 2;
        jfif2[jfif + 6] = 1;
        ok = ok && Write("jfif2.jpg", jfif2);
    }
    ok = ok && Write("cut.png", png.substr(0, png.size() / 2));
    const size_t idat = png.find("IDAT");
    if (idat != std::string::npos && idat + 12 < png.size()) {
        std::string flipped = png;  // a byte of the compressed data flipped
        // Offset 6 skips the chunk type and the two-byte zlib header; the chunk's CRC is left as
        // it was.
        flipped[idat + 6] = static_cast<char>(flipped[idat + 6] ^ 0x5A);
        ok = ok && Write("flipped.png", flipped);
    }
    std::string pastBmp = Bmp(8, 4, 8, 0, std::string(32, '\x07'));
    // Offset 46 is the colours-used field, where 0 would mean all 256.
    Put(pastBmp, 46, 4, 4);  // four colours used, every pixel the eighth
    ok = ok && Write("palette-past.bmp", pastBmp);
    std::string bigPng = png;  // IHDR claims 4096 x 4096
    // Second-lowest bytes of the big-endian width and height; the low bytes 16 and 8 stay, giving
    // 4112 x 4104.
    bigPng[18] = 0x10;
    bigPng[22] = 0x10;
    ok = ok && Write("claim.png", bigPng);
    if (!ok) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write the seeds in %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
