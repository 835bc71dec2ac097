#include "platform/images.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/paths.h"

namespace {

bool ReadWhole(const std::string& path, std::vector<uint8_t>& data, std::string& why) {
    if (!IsReadableFile(path, why)) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = "cannot open";
        return false;
    }
    data.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        why = "read error";
        return false;
    }
    if (data.empty()) {
        why = "empty file";
        return false;
    }
    return true;
}

uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Every chunk lies inside the file and the image data ends with IEND.
bool PngComplete(const std::vector<uint8_t>& d) {
    size_t pos = 8;
    bool idat = false;
    while (pos + 12 <= d.size()) {
        const uint32_t len = Be32(&d[pos]);
        if (len > d.size() - pos - 12) return false;
        if (std::memcmp(&d[pos + 4], "IDAT", 4) == 0) idat = true;
        if (std::memcmp(&d[pos + 4], "IEND", 4) == 0) return idat;
        pos += 12 + len;
    }
    return false;
}

// The segments are intact and the entropy-coded data runs up to an EOI marker:
// the decoder would otherwise fill a cut-off file with grey and say nothing.
bool JpegComplete(const std::vector<uint8_t>& d) {
    size_t pos = 2;
    const size_t n = d.size();
    while (pos + 4 <= n) {
        if (d[pos] != 0xFF) return false;
        const uint8_t marker = d[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xD9) return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        const size_t len = (size_t{d[pos + 2]} << 8) | d[pos + 3];
        if (len < 2 || pos + 2 + len > n) return false;
        pos += 2 + len;
        if (marker == 0xDA) {
            // Scan data: stuffed FF00 and restart markers belong to it.
            while (pos + 1 < n) {
                if (d[pos] == 0xFF && d[pos + 1] != 0x00 && !(d[pos + 1] >= 0xD0 && d[pos + 1] <= 0xD7) &&
                    d[pos + 1] != 0xFF)
                    break;
                ++pos;
            }
            if (pos + 1 >= n) return false;
        }
    }
    return pos + 2 <= n && d[pos] == 0xFF && d[pos + 1] == 0xD9;
}

}  // namespace

bool DecodeImageFile(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels,
                     std::string& why) {
    std::vector<uint8_t> data;
    if (!ReadWhole(path, data, why)) return false;
    const char* type = nullptr;
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() >= 8 && std::memcmp(data.data(), pngSig, 8) == 0) {
        type = "PNG";
        if (!PngComplete(data)) {
            why = "truncated or corrupt PNG";
            return false;
        }
    } else if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        type = "JPG";
        if (!JpegComplete(data)) {
            why = "truncated or corrupt JPEG";
            return false;
        }
    } else if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
        type = "BMP";
    } else {
        why = "not a BMP, PNG or JPEG file";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* surface = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
    if (!surface) {
        why = std::string("cannot decode: ") + SDL_GetError();
        return false;
    }
    if (surface->w <= 0 || surface->h <= 0) {
        SDL_FreeSurface(surface);
        why = "image of zero size";
        return false;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) {
        why = std::string("cannot convert: ") + SDL_GetError();
        return false;
    }
    width = argb->w;
    height = argb->h;
    pixels.resize(static_cast<size_t>(width) * height);
    SDL_LockSurface(argb);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                 static_cast<size_t>(y) * argb->pitch);
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = row[x] | 0xFF000000u;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

void ImageStore::Reset() {
    images.clear();
    cache.clear();
    cuts.clear();
}

int ImageStore::Add(KitImage image) {
    // Per-row spans of the keyed pixels inside the image's rectangle.
    const ImagePixels& p = *image.pixels;
    image.first.assign(static_cast<size_t>(image.height), 0);
    image.last.assign(static_cast<size_t>(image.height), -1);
    for (int r = 0; r < image.height; ++r) {
        const uint32_t* row = p.keyed.data() + static_cast<size_t>(image.y + r) * p.width + image.x;
        int f = 0, l = image.width - 1;
        while (f < image.width && row[f] == 0) ++f;
        while (l >= f && row[l] == 0) --l;
        image.first[r] = static_cast<int16_t>(f);
        image.last[r] = static_cast<int16_t>(l);
    }
    images.push_back(std::move(image));
    return static_cast<int>(images.size());
}

int ImageStore::Load(const std::string& path, uint32_t key, std::string& why) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        for (const CacheEntry& e : cache) {
            if (e.key == key && e.path == path && e.size == st.st_size &&
                e.mtime == static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec &&
                e.inode == st.st_ino)
                return e.handle;
        }
    }
    auto pixels = std::make_shared<ImagePixels>();
    if (!DecodeImageFile(path, pixels->width, pixels->height, pixels->plain, why)) return -1;
    if (pixels->width > 32767 || pixels->height > 32767) {
        why = "image too large";
        return -1;
    }
    pixels->key = key & 0xFFFFFFu;
    pixels->keyed = pixels->plain;
    for (uint32_t& px : pixels->keyed)
        if ((px & 0xFFFFFFu) == pixels->key) px = 0;
    KitImage image;
    image.width = pixels->width;
    image.height = pixels->height;
    image.pixels = std::move(pixels);
    const int handle = Add(std::move(image));
    if (stat(path.c_str(), &st) == 0)
        cache.push_back({path, key, static_cast<long long>(st.st_size),
                         static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                         static_cast<unsigned long long>(st.st_ino), handle});
    return handle;
}

int ImageStore::Cut(int x, int y, int width, int height, int source) {
    const KitImage* src = Get(source);
    if (!src) return -1;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > src->width - width || y > src->height - height)
        return -1;
    for (const CutKey& c : cuts)
        if (c.source == source && c.x == x && c.y == y && c.w == width && c.h == height) return c.handle;
    KitImage image;
    image.pixels = src->pixels;
    image.x = src->x + x;
    image.y = src->y + y;
    image.width = width;
    image.height = height;
    const int handle = Add(std::move(image));
    cuts.push_back({source, x, y, width, height, handle});
    return handle;
}

const KitImage* ImageStore::Get(int handle) const {
    if (handle <= 0 || handle > static_cast<int>(images.size())) return nullptr;
    return &images[static_cast<size_t>(handle) - 1];
}

bool ImageStore::Source(int handle, bool keyed, RasterSource& out) const {
    const KitImage* image = Get(handle);
    if (!image) return false;
    const ImagePixels& p = *image->pixels;
    const std::vector<uint32_t>& px = keyed ? p.keyed : p.plain;
    out.pixels = px.data() + static_cast<size_t>(image->y) * p.width + image->x;
    out.stride = p.width;
    out.width = image->width;
    out.height = image->height;
    out.first = keyed ? image->first.data() : nullptr;
    out.last = keyed ? image->last.data() : nullptr;
    return true;
}
