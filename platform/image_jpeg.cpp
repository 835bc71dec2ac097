// JPEG through libjpeg itself: its size is checked between the header and the
// first pixel. libjpeg reports a file cut inside its scan, or damaged entropy
// data, only as a warning and fills the rest with grey: those warnings refuse
// the file; the others (stray bytes between segments, a newer JFIF version)
// leave every pixel as it would be and are let pass, as other viewers do.
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <cstring>
#include <new>

#include <jpeglib.h>
// After jpeglib.h: which warnings there are depends on its configuration.
#include <jerror.h>

#include "platform/image_decode.h"

namespace {

constexpr int kMaxScans = 500;                  // an honest progressive file has about ten
constexpr long kMaxDecoderMemory = 192L << 20;  // a progressive file at the pixel limit needs ~100 MB

struct JpegErrors {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool warned = false;
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void Fail(j_common_ptr c) {
    JpegErrors* e = reinterpret_cast<JpegErrors*>(c->err);
    if (!e->message[0]) c->err->format_message(c, e->message);
    std::longjmp(e->jump, 1);
}

void OnError(j_common_ptr c) { Fail(c); }

// The warnings after which pixels are missing or wrong.
bool DataDamaged(int code) {
    switch (code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC: return true;
    default: return false;
    }
}

// Level -1 is a warning, the rest are traces; nothing is printed.
void OnMessage(j_common_ptr c, int level) {
    if (level >= 0 || !DataDamaged(c->err->msg_code)) return;
    reinterpret_cast<JpegErrors*>(c->err)->warned = true;
    Fail(c);
}

// A small file of endless scans would keep the decoder busy for minutes.
void OnProgress(j_common_ptr c) {
    const j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number <= kMaxScans) return;
    JpegErrors* e = reinterpret_cast<JpegErrors*>(c->err);
    std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxScans);
    Fail(c);
}

// Everything the decode touches lives here, outside the frame that calls
// setjmp, so nothing it changes is lost by the jump back.
struct JpegJob {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress = {};
    FILE* file = nullptr;
    DecodedImage* out = nullptr;
    std::vector<uint8_t> row;
    std::string why;
};

// a * b / 255, rounded.
uint32_t Scale(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

void StoreRow(const uint8_t* in, bool cmyk, uint32_t* to, int width) {
    if (cmyk) {
        // Photoshop writes CMYK (and YCCK) inverted, 255 for no ink, and other
        // viewers read every CMYK file so: each colour is its channel times K.
        for (int x = 0; x < width; ++x, in += 4)
            to[x] = 0xFF000000u | (Scale(in[0], in[3]) << 16) | (Scale(in[1], in[3]) << 8) | Scale(in[2], in[3]);
    } else {
        for (int x = 0; x < width; ++x, in += 3)
            to[x] = 0xFF000000u | (uint32_t{in[0]} << 16) | (uint32_t{in[1]} << 8) | in[2];
    }
}

// False with job.why set, or with errors.message set after a jump.
bool Run(JpegJob& job) {
    jpeg_decompress_struct& c = job.cinfo;
    if (setjmp(job.errors.jump)) return false;
    jpeg_create_decompress(&c);
    c.mem->max_memory_to_use = kMaxDecoderMemory;
    c.progress = &job.progress;
    jpeg_stdio_src(&c, job.file);
    jpeg_read_header(&c, TRUE);
    if (!ImageSizeAllowed(c.image_width, c.image_height, job.why)) return false;
    const bool cmyk = c.num_components == 4;
    c.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    c.quantize_colors = FALSE;
    jpeg_start_decompress(&c);
    const int width = static_cast<int>(c.output_width), height = static_cast<int>(c.output_height);
    if (!ImageSizeAllowed(width, height, job.why)) return false;
    // Reserved, not filled: a file that claims a large size and holds little
    // fails at its first missing row without having touched the rest.
    std::vector<uint32_t>& pixels = job.out->pixels;
    try {
        job.row.resize(static_cast<size_t>(width) * c.output_components);
        pixels.reserve(static_cast<size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        job.why = "out of memory";
        return false;
    }
    while (c.output_scanline < c.output_height) {
        JSAMPROW rows[1] = {job.row.data()};
        if (jpeg_read_scanlines(&c, rows, 1) != 1) {
            job.why = "JPEG decoder stopped";
            return false;
        }
        pixels.resize(pixels.size() + static_cast<size_t>(width));  // within the reserve: never throws
        StoreRow(job.row.data(), cmyk, pixels.data() + pixels.size() - width, width);
    }
    jpeg_finish_decompress(&c);
    job.out->width = width;
    job.out->height = height;
    return true;
}

}  // namespace

bool DecodeJpeg(FILE* file, long long, DecodedImage& out, std::string& why) {
    JpegJob job;
    std::memset(&job.cinfo, 0, sizeof job.cinfo);
    job.cinfo.err = jpeg_std_error(&job.errors.mgr);
    job.errors.mgr.error_exit = OnError;
    job.errors.mgr.emit_message = OnMessage;
    job.progress.progress_monitor = OnProgress;
    job.file = file;
    job.out = &out;
    const bool ok = Run(job);
    jpeg_destroy_decompress(&job.cinfo);
    if (ok) return true;
    out.pixels.clear();
    out.pixels.shrink_to_fit();
    if (!job.why.empty())
        why = job.why;
    else
        why = std::string(job.errors.warned ? "corrupt or truncated JPEG: " : "cannot decode JPEG: ") +
              job.errors.message;
    return false;
}
