// The kit's images: decoded pixels shared between an image and its cuts, a
// copy with key pixels zeroed for transparent draws, and the load cache.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster.h"

struct ImagePixels {
    int width = 0, height = 0;
    uint32_t key = 0;                 // 0xRRGGBB
    std::vector<uint32_t> plain;      // opaque 0xFFRRGGBB
    std::vector<uint32_t> keyed;      // the same, key pixels 0
};

struct KitImage {
    std::shared_ptr<const ImagePixels> pixels;
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<int16_t> first, last;  // per row: first and last non-key column
};

// Decodes a BMP, PNG or JPEG file completely into opaque pixels; false with a
// reason for anything else (missing, folder, empty, truncated, corrupt, other
// format, zero size).
bool DecodeImageFile(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels,
                     std::string& why);

class ImageStore {
public:
    void Reset();
    // A handle for the file under the colour key, or -1 with a reason.
    int Load(const std::string& resolvedPath, uint32_t key, std::string& why);
    // A handle for a rectangle of an image (the same one for the same cut), or -1 with a reason.
    int Cut(int x, int y, int width, int height, int source, const char*& why);
    const KitImage* Get(int handle) const;
    // The number of handles, and dropping every handle made after that number
    // was taken, so that a call failing halfway leaves nothing behind.
    int Count() const { return static_cast<int>(images.size()); }
    void DropAfter(int count);
    // The source for a draw: keyed when key pixels are to be left out.
    bool Source(int handle, bool keyed, RasterSource& out) const;

private:
    struct CacheEntry {
        std::string path;
        uint32_t key;
        long long size, mtime;
        unsigned long long inode;
        int handle;
    };
    // Far past what the game holds; bounds what a run of strange calls can take.
    static constexpr size_t kMaxImages = 1 << 16;
    static constexpr long long kMaxSpanRows = 1LL << 24;  // rows of span tables, 4 bytes each

    int Add(KitImage image, const char*& why);
    std::vector<KitImage> images;           // handle h is images[h - 1]
    std::vector<CacheEntry> cache;
    using CutKey = std::array<int, 5>;      // source, x, y, width, height
    std::map<CutKey, int> cuts;
    long long spanRows = 0;
};
