// PNG: the size is read from IHDR and the chunks are walked before SDL_image
// decodes; it would otherwise allocate whatever IHDR says and fill what the
// file lacks.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "platform/image_decode.h"

namespace {

uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Bits per pixel for an IHDR colour type and depth, 0 for a combination PNG has not.
long long BitsPerPixel(int colourType, int depth) {
    const bool anyDepth = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    switch (colourType) {
    case 0: return anyDepth ? depth : 0;                       // grey
    case 2: return depth == 8 || depth == 16 ? 3 * depth : 0;  // RGB
    case 3: return anyDepth && depth <= 8 ? depth : 0;         // palette
    case 4: return depth == 8 || depth == 16 ? 2 * depth : 0;  // grey and alpha
    case 6: return depth == 8 || depth == 16 ? 4 * depth : 0;  // RGBA
    default: return 0;
    }
}

// Every chunk lies inside the file, the image data ends with IEND, and there
// is enough of it: deflate packs at most 1032 bytes into one.
bool PngComplete(const std::vector<uint8_t>& d, long long rawBytes, std::string& why) {
    size_t pos = 8;
    long long idat = 0;
    while (pos + 12 <= d.size()) {
        const uint32_t len = Be32(&d[pos]);
        if (len > d.size() - pos - 12) break;
        if (std::memcmp(&d[pos + 4], "IDAT", 4) == 0) idat += len;
        if (std::memcmp(&d[pos + 4], "IEND", 4) == 0) {
            if (idat * 1032 + 64 < rawBytes) {
                why = "corrupt PNG: too little image data for its size";
                return false;
            }
            if (idat == 0) {
                why = "PNG without image data";
                return false;
            }
            return true;
        }
        pos += 12 + len;
    }
    why = "truncated or corrupt PNG";
    return false;
}

}  // namespace

bool DecodePng(FILE* file, long long size, DecodedImage& out, std::string& why) {
    uint8_t h[33] = {};
    if (std::fread(h, 1, sizeof h, file) != sizeof h || Be32(h + 8) != 13 || std::memcmp(h + 12, "IHDR", 4) != 0) {
        why = "truncated or corrupt PNG header";
        return false;
    }
    const long long width = Be32(h + 16), height = Be32(h + 20);
    if (!ImageSizeAllowed(width, height, why)) return false;
    const long long bits = BitsPerPixel(h[25], h[24]);
    if (bits == 0) {
        why = "corrupt PNG header";
        return false;
    }
    std::vector<uint8_t> data;
    if (!ReadRest(file, size, data, why)) return false;
    if (!PngComplete(data, width * height * bits / 8, why)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* surface = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
    if (!surface) {
        why = std::string("cannot decode: ") + SDL_GetError();
        return false;
    }
    return TakeSurface(surface, out, why);
}
