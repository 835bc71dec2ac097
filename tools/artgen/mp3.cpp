/*
 * Turns a music entry of the table into an MP3 file: the name picks the theme, the score is played
 * to samples, and these are encoded in memory and then written in one go.
 */
#include "mp3.h"

#include <lame/lame.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "music.h"
#include "play.h"
#include "painters.h"

namespace artgen {

namespace {

bool Encode(const std::vector<int16_t>& pcm, const std::string& path) {
    lame_global_flags* gf = lame_init();
    if (!gf) return false;
    lame_set_in_samplerate(gf, SampleRate);
    lame_set_out_samplerate(gf, SampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 96);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 7);
    lame_set_bWriteVbrTag(gf, 1);  // the header frame carries the encoder's delay for gapless loops
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    // LAME's worst case is 1.25 bytes a sample plus 7200, and the rest is room for the flush:
    // 100000 samples reserve 148584 bytes.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 16384);
    int n = lame_encode_buffer(gf, pcm.data(), nullptr, static_cast<int>(pcm.size()), mp3.data(),
                               static_cast<int>(mp3.size()));
    if (n < 0) {
        lame_close(gf);
        return false;
    }
    int size = n;
    n = lame_encode_flush(gf, mp3.data() + size, static_cast<int>(mp3.size()) - size);
    if (n < 0) {
        lame_close(gf);
        return false;
    }
    size += n;
    // LAME keeps the first frame for this tag, whose figures are complete only after the flush, so
    // it is copied over the start of the stream.
    unsigned char tag[2880];
    const size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= static_cast<size_t>(size)) std::memcpy(mp3.data(), tag, tagSize);
    lame_close(gf);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(mp3.data(), 1, size, f) == static_cast<size_t>(size);
    // fclose can fail too while writing out buffered bytes, so it runs and counts whatever fwrite
    // returned.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool WriteMusic(const Asset& a, const std::string& path) {
    Score score;
    if (!ComposeLoop(BaseName(a.file), &score)) {
        std::fprintf(stderr, "porteca-artgen: no theme for %s\n", a.file);
        return false;
    }
    return Encode(Play(score), path);
}

}  // namespace artgen
