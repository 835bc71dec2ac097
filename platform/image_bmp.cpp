// BMP: the header is checked here, the pixels are read by SDL's decoder. SDL
// computes rows x pitch in an int and, past 2^31, reads nothing and reports
// nothing; the limits and the check of the pixel data against the file size
// keep every file it sees far from that.
#include <SDL2/SDL.h>

#include "platform/image_decode.h"

namespace {

uint32_t Le16(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }

// The file and info headers; false with a reason for anything SDL should not see.
bool CheckHeader(const uint8_t* h, size_t n, long long size, std::string& why) {
    if (n < 26) {
        why = "truncated BMP header";
        return false;
    }
    const long long offset = Le32(h + 10);
    const uint32_t infoSize = Le32(h + 14);
    long long width, height;
    uint32_t bpp, compression = 0;
    if (infoSize == 12) {  // OS/2 core header
        width = Le16(h + 18);
        height = Le16(h + 20);
        bpp = Le16(h + 24);
    } else if (infoSize >= 40 && n >= 34) {
        width = static_cast<int32_t>(Le32(h + 18));
        height = static_cast<int32_t>(Le32(h + 22));
        if (height < 0) height = -height;  // top-down rows
        bpp = Le16(h + 28);
        compression = Le32(h + 30);
    } else {
        why = "unknown BMP header";
        return false;
    }
    if (14 + static_cast<long long>(infoSize) > size || offset > size) {
        why = "truncated BMP header";
        return false;
    }
    if (!ImageSizeAllowed(width, height, why)) return false;
    switch (compression) {
    case 0:    // uncompressed
    case 3: {  // bit fields
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
            why = "BMP of " + std::to_string(bpp) + " bits per pixel";
            return false;
        }
        // Rows are padded to 4 bytes; all of them must be in the file.
        const long long pitch = (width * bpp + 31) / 32 * 4;
        if (offset + pitch * height > size) {
            why = "truncated BMP: the header promises " + std::to_string(pitch * height) + " bytes of pixels";
            return false;
        }
        return true;
    }
    case 1:  // RLE8
    case 2:  // RLE4
        // A run-length picture may cover any area in a few bytes (end of
        // bitmap leaves the rest blank); the pixel limit bounds what it costs.
        if ((compression == 1 ? 8u : 4u) != bpp || offset + 2 > size) {
            why = "corrupt run-length BMP";
            return false;
        }
        return true;
    default: why = "BMP compression " + std::to_string(compression) + " is not read"; return false;
    }
}

}  // namespace

bool DecodeBmp(FILE* file, long long size, DecodedImage& out, std::string& why) {
    uint8_t header[34] = {};
    const size_t n = std::fread(header, 1, sizeof header, file);
    if (!CheckHeader(header, n, size, why)) return false;
    std::vector<uint8_t> data;
    if (!ReadRest(file, size, data, why)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* surface = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
    if (!surface) {
        why = std::string("cannot decode: ") + SDL_GetError();
        return false;
    }
    return TakeSurface(surface, out, why);
}
