// Opening a picture file: a regular file of a sane size whose first bytes name
// a format we read; the decoder of that format does the rest.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/image_decode.h"
#include "platform/images.h"
#include "platform/paths.h"

// Shared by the decoders, both on header fields before any allocation and on the finished surface
// in TakeSurface.
bool ImageSizeAllowed(long long width, long long height, std::string& why) {
    if (width <= 0 || height <= 0) {
        why = "image of zero size";
        return false;
    }
    // The sides are tested first, so the product is formed only for values up to 32767 and stays
    // near 2^30. 4096 x 4096 is exactly kMaxPixels and passes; 4097 x 4096 is refused.
    if (width > image_limits::kMaxSide || height > image_limits::kMaxSide ||
        width * height > image_limits::kMaxPixels) {
        why = "image too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    return true;
}

bool ReadRest(FILE* file, long long size, std::vector<uint8_t>& data, std::string& why) {
    // The callers have already read a header from the stream, so going back makes data hold the
    // file from byte 0. It also clears the error flag, so the ferror below speaks for this read
    // alone.
    std::rewind(file);
    data.resize(static_cast<size_t>(size));
    const size_t n = std::fread(data.data(), 1, data.size(), file);
    if (std::ferror(file)) {
        why = "read error";
        return false;
    }
    data.resize(n);  // the file shrank under us: the decoder sees what is there
    return true;
}

// Owns surface from the call on and frees it on every path, so a caller must not touch it
// afterwards.
bool TakeSurface(SDL_Surface* surface, DecodedImage& out, std::string& why) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) {
        why = std::string("cannot convert: ") + SDL_GetError();
        return false;
    }
    bool ok = ImageSizeAllowed(argb->w, argb->h, why);
    if (ok) {
        // Caught here rather than in DecodeImageFile because argb would leak if the exception left
        // this function.
        try {
            out.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
        } catch (const std::bad_alloc&) {
            why = "out of memory";
            ok = false;
        }
    }
    if (ok) {
        out.width = argb->w;
        out.height = argb->h;
        SDL_LockSurface(argb);
        for (int y = 0; y < out.height; ++y) {
            // The pitch counts bytes and may exceed width * 4, so the row address is worked out in
            // bytes before the cast.
            const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                    static_cast<size_t>(y) * argb->pitch);
            uint32_t* to = out.pixels.data() + static_cast<size_t>(y) * out.width;
            for (int x = 0; x < out.width; ++x) to[x] = row[x] | 0xFF000000u;
        }
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    return ok;
}

namespace {

// Opens without blocking on a FIFO and checks the thing opened, not the name.
FILE* OpenRegular(const std::string& path, long long& size, std::string& why) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = fstat(fd, &st) != 0 ? std::strerror(errno) : S_ISDIR(st.st_mode) ? "is a folder" : "not a regular file";
        close(fd);
        return nullptr;
    }
    size = static_cast<long long>(st.st_size);
    // An empty why is the sign that all is well so far, so the caller must pass it in empty.
    if (size == 0) why = "empty file";
    if (size > image_limits::kMaxFileBytes)
        why = "file too large (" + std::to_string(size) + " bytes, at most " +
              std::to_string(image_limits::kMaxFileBytes) + ")";
    // Once fdopen succeeds the stream owns fd and fclose closes both; until then each failure has
    // to close fd here.
    FILE* f = why.empty() ? fdopen(fd, "rb") : nullptr;
    if (!f) {
        if (why.empty()) why = std::strerror(errno);
        close(fd);
    }
    return f;
}

// Chooses by content, never by the file's extension. The count n guards each test, so a file of
// two bytes is not matched against zeros left in sig.
bool Decode(FILE* f, long long size, DecodedImage& out, std::string& why) {
    uint8_t sig[8] = {};
    const size_t n = std::fread(sig, 1, sizeof sig, f);
    std::rewind(f);
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n == 8 && std::memcmp(sig, pngSig, 8) == 0) return DecodePng(f, size, out, why);
    if (n >= 3 && sig[0] == 0xFF && sig[1] == 0xD8 && sig[2] == 0xFF) return DecodeJpeg(f, size, out, why);
    if (n >= 2 && sig[0] == 'B' && sig[1] == 'M') return DecodeBmp(f, size, out, why);
    why = "not a BMP, PNG or JPEG file";
    return false;
}

}  // namespace

bool DecodeImageFile(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels,
                     std::string& why) {
    if (!IsReadableFile(path, why)) return false;
    // Text left in why would make OpenRegular refuse a good file.
    why.clear();
    long long size = 0;
    FILE* f = OpenRegular(path, size, why);
    if (!f) return false;
    DecodedImage image;
    bool ok = false;
    // Buffers sized from the file can throw in the decoders; catching here lets the fclose below
    // run on every outcome.
    try {
        ok = Decode(f, size, image, why);
    } catch (const std::bad_alloc&) {
        why = "out of memory";
        ok = false;
    }
    std::fclose(f);
    if (!ok) return false;
    // The caller's width, height and pixels change only after a full success.
    width = image.width;
    height = image.height;
    pixels.swap(image.pixels);
    return true;
}
