// The picture decoders behind DecodeImageFile. Each is handed the open file
// (at its start) and its size, checks the header against the limits below
// before it allocates a pixel, and gives opaque 0xFFRRGGBB pixels.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct SDL_Surface;

namespace image_limits {
// The game's largest picture is 800 x 600; these leave room for any honest one.
constexpr long long kMaxFileBytes = 64LL << 20;
constexpr long long kMaxSide = 32767;
constexpr long long kMaxPixels = 1LL << 24;
}  // namespace image_limits

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// False with a reason for a side of zero or less or a size past the limits.
bool ImageSizeAllowed(long long width, long long height, std::string& why);

// The rest of the file from where it stands, up to size bytes in all.
bool ReadRest(FILE* file, long long size, std::vector<uint8_t>& data, std::string& why);

// Converts a decoded surface to opaque pixels and frees it.
bool TakeSurface(SDL_Surface* surface, DecodedImage& out, std::string& why);

bool DecodeBmp(FILE* file, long long size, DecodedImage& out, std::string& why);
bool DecodePng(FILE* file, long long size, DecodedImage& out, std::string& why);
bool DecodeJpeg(FILE* file, long long size, DecodedImage& out, std::string& why);
