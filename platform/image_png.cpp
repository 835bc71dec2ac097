// PNG through libpng itself: the size is read from IHDR and the chunks are
// walked before libpng sees the file, which it would otherwise trust for the
// size and fill with zeros where data lacks. Its messages are kept: the one
// that refuses the file becomes the reason, the warnings are dropped. Palette
// indices are read as they are, so that one past the palette refuses the
// file rather than turning black (the colour key of most pictures).
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "platform/image_decode.h"

namespace {

uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

constexpr int kPalette = 3;  // the IHDR colour type

// Bits per pixel for an IHDR colour type and depth, 0 for a combination PNG has not.
long long BitsPerPixel(int colourType, int depth) {
    const bool anyDepth = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    switch (colourType) {
    case 0: return anyDepth ? depth : 0;                       // grey
    case 2: return depth == 8 || depth == 16 ? 3 * depth : 0;  // RGB
    case kPalette: return anyDepth && depth <= 8 ? depth : 0;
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

// Everything the decode touches lives here, outside the frame that calls
// setjmp, so nothing it changes is lost by the jump back.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::vector<uint8_t>* data = nullptr;
    size_t at = 0;
    DecodedImage* out = nullptr;
    std::vector<uint8_t> indices;       // a palette picture's pixels before the palette
    std::vector<png_bytep> rows;
    std::string why;                    // a reason of ours
    char message[200] = {};             // libpng's, when it gave up
};

PngJob& JobOf(png_structp png) { return *static_cast<PngJob*>(png_get_error_ptr(png)); }

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    PngJob& job = JobOf(png);
    std::snprintf(job.message, sizeof job.message, "%s", message ? message : "");
    png_longjmp(png, 1);
}

// Ancillary chunks with a bad checksum, unknown profiles and the like.
void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep to, size_t n) {
    PngJob& job = *static_cast<PngJob*>(png_get_io_ptr(png));
    if (n > job.data->size() - job.at) png_error(png, "file ends early");
    std::memcpy(to, job.data->data() + job.at, n);
    job.at += n;
}

// Row pointers into `base`, rowBytes apart.
void PointRows(PngJob& job, uint8_t* base, size_t rowBytes, int height) {
    for (int y = 0; y < height; ++y) job.rows[static_cast<size_t>(y)] = base + static_cast<size_t>(y) * rowBytes;
}

// False with job.why set, or with job.message set after a jump.
bool Run(PngJob& job) {
    if (setjmp(png_jmpbuf(job.png))) return false;
    png_set_read_fn(job.png, &job, ReadBytes);
    png_set_user_limits(job.png, image_limits::kMaxSide, image_limits::kMaxSide);
    png_read_info(job.png, job.info);
    const int width = static_cast<int>(png_get_image_width(job.png, job.info));
    const int height = static_cast<int>(png_get_image_height(job.png, job.info));
    if (!ImageSizeAllowed(width, height, job.why)) return false;
    const bool palette = png_get_color_type(job.png, job.info) == kPalette;
    png_set_interlace_handling(job.png);
    if (palette) {
        png_set_packing(job.png);  // one index a byte
    } else {
        // Bytes B, G, R, A or filler: 0xAARRGGBB as a little-endian word.
        png_set_strip_16(job.png);
        png_set_expand_gray_1_2_4_to_8(job.png);
        png_set_gray_to_rgb(job.png);
        png_set_bgr(job.png);
        png_set_filler(job.png, 0xFF, PNG_FILLER_AFTER);
    }
    png_read_update_info(job.png, job.info);
    const size_t rowBytes = png_get_rowbytes(job.png, job.info);
    const size_t pixelBytes = palette ? 1 : 4;
    if (rowBytes != static_cast<size_t>(width) * pixelBytes) {
        job.why = "PNG of an unexpected layout";
        return false;
    }
    std::vector<uint32_t>& pixels = job.out->pixels;
    try {
        pixels.resize(static_cast<size_t>(width) * height);
        if (palette) job.indices.resize(static_cast<size_t>(width) * height);
        job.rows.resize(static_cast<size_t>(height));
    } catch (const std::bad_alloc&) {
        job.why = "out of memory";
        return false;
    }
    if (palette) PointRows(job, job.indices.data(), rowBytes, height);
    else PointRows(job, reinterpret_cast<uint8_t*>(pixels.data()), rowBytes, height);
    png_read_image(job.png, job.rows.data());
    // IEND and what follows the image are left unread, as SDL_image leaves them.
    if (palette) {
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(job.png, job.info, &colours, &count);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const int index = job.indices[i];
            if (index >= count) {
                job.why = "corrupt PNG: a pixel with a colour out of the palette (index " + std::to_string(index) +
                          " of " + std::to_string(count) + ")";
                return false;
            }
            const png_color& c = colours[index];
            pixels[i] = (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
        }
    }
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    job.out->width = width;
    job.out->height = height;
    return true;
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

    PngJob job;
    job.data = &data;
    job.out = &out;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
    job.info = job.png ? png_create_info_struct(job.png) : nullptr;
    if (!job.info) {
        png_destroy_read_struct(job.png ? &job.png : nullptr, nullptr, nullptr);
        why = "out of memory";
        return false;
    }
    const bool ok = Run(job);
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    if (ok) return true;
    out.pixels.clear();
    out.pixels.shrink_to_fit();
    why = !job.why.empty() ? job.why : std::string("cannot decode PNG: ") + job.message;
    return false;
}
