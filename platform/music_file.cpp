/*
 * Tells MP3, Ogg, WAV and FLAC apart by the opening bytes of a file. CheckMusicFile makes sure the
 * path is a readable file, reads up to 12 bytes and hands them to MusicFormatOf, which compares
 * tags and, for an MP3 without one, a frame header. Each None from CheckMusicFile comes with a
 * reason in why.
 */
#include "platform/music_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/paths.h"

namespace {

// An MPEG audio frame header: the sync bits, then no reserved version,
// layer, bitrate or sample rate, so a stray 0xFF byte is not taken for one.
bool MpegFrame(const unsigned char* b, size_t n) {
    if (n < 4 || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return false;
    const int version = (b[1] >> 3) & 3, layer = (b[1] >> 1) & 3;
    const int bitrate = b[2] >> 4, rate = (b[2] >> 2) & 3;
    // FF FB 90 gives version 3, layer 1, bitrate 9 and rate 0, and passes.
    return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

bool Starts(const unsigned char* b, size_t n, size_t at, const char* tag) {
    const size_t length = std::strlen(tag);
    return n >= at + length && std::memcmp(b + at, tag, length) == 0;
}

}  // namespace

MusicFormat MusicFormatOf(const unsigned char* b, size_t n) {
    if (Starts(b, n, 0, "ID3") || MpegFrame(b, n)) return MusicFormat::Mp3;
    if (Starts(b, n, 0, "OggS")) return MusicFormat::Ogg;
    // RIFF also wraps other kinds of data, so the type at byte 8 must match too.
    if (Starts(b, n, 0, "RIFF") && Starts(b, n, 8, "WAVE")) return MusicFormat::Wav;
    if (Starts(b, n, 0, "fLaC")) return MusicFormat::Flac;
    return MusicFormat::None;
}

MusicFormat CheckMusicFile(const std::string& path, std::string& why) {
    if (!IsReadableFile(path, why)) return MusicFormat::None;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = std::strerror(errno);
        return MusicFormat::None;
    }
    unsigned char head[12];
    const size_t n = std::fread(head, 1, sizeof head, f);
    const bool failed = std::ferror(f) != 0;
    // Saved before fclose, which may change errno.
    const int error = errno;
    std::fclose(f);
    if (failed) {
        why = std::strerror(error);
        return MusicFormat::None;
    }
    if (n == 0) {
        why = "empty file";
        return MusicFormat::None;
    }
    const MusicFormat format = MusicFormatOf(head, n);
    if (format == MusicFormat::None) why = "not MP3, Ogg, WAV or FLAC music";
    return format;
}
