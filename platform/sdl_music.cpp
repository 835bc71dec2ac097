#include "platform/sdl_music.h"

#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>
#include <mpg123.h>

#include "platform/music_file.h"

namespace {

constexpr int kRampMilliseconds = 5;

Mix_MusicType MixType(MusicFormat format) {
    switch (format) {
    case MusicFormat::Mp3: return MUS_MP3;
    case MusicFormat::Ogg: return MUS_OGG;
    case MusicFormat::Wav: return MUS_WAV;
    case MusicFormat::Flac: return MUS_FLAC;
    case MusicFormat::None: break;
    }
    return MUS_NONE;
}

}  // namespace

void SdlMusic::Open() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ramped = Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_S16SYS && channels > 0 &&
             channels <= StopRamp::kMaxChannels;
    if (!ramped) return;
    ramp.Configure(channels, frequency * kRampMilliseconds / 1000);
    Mix_SetPostMix(Mixed, this);
}

void SdlMusic::Close() {
    Stop();
    if (ramped) Mix_SetPostMix(nullptr, nullptr);
    ramped = false;
}

bool SdlMusic::Play(const std::string& path, bool loop, std::string& why) {
    Stop();
    const MusicFormat format = CheckMusicFile(path, why);
    if (format == MusicFormat::None) return false;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    music = file ? Mix_LoadMUSType_RW(file, MixType(format), 1) : nullptr;
    if (!music) {
        why = Mix_GetError();
        // libmpg123's words for a file that starts like MP3 and holds no frame of it.
        if (format == MusicFormat::Mp3 && why.find("done with this track") != std::string::npos)
            why = "no MP3 audio in it";
        return false;
    }
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        why = Mix_GetError();
        Stop();
        return false;
    }
    return true;
}

// Neither the halt nor the ramp waits for the sound to end.
void SdlMusic::Stop() {
    if (!music) return;
    ++haltsAsked;
    Mix_HaltMusic();
    haltsDone.store(haltsAsked.load());
    Mix_FreeMusic(music);
    music = nullptr;
}

// After each buffer is mixed, on the audio thread with the device locked.
// The ramp starts on the first buffer mixed after a halt. SDL_mixer keeps its
// lock to itself, so that buffer is told by the counts: a halt that is done
// came before this buffer's mix (halting takes the lock the mix holds); one
// asked for but not yet counted done did too when no music plays, for new
// music starts only after the count.
void SdlMusic::Mixed(void* data, unsigned char* stream, int bytes) {
    auto* self = static_cast<SdlMusic*>(data);
    const unsigned asked = self->haltsAsked.load();
    if (asked != self->haltsRamped && (self->haltsDone.load() == asked || !Mix_PlayingMusic())) {
        self->ramp.Start();
        self->haltsRamped = asked;
    }
    const int frameBytes = self->ramp.Channels() * static_cast<int>(sizeof(int16_t));
    if (frameBytes > 0) self->ramp.Add(reinterpret_cast<int16_t*>(stream), bytes / frameBytes);
}

// libmpg123 writes its own "Note:" and "Warning:" lines to standard error,
// also on the audio thread while a damaged file plays, and SDL_mixer makes
// its decoders with the default parameters, which leave them on. Pointing
// standard error away around the calls would miss the later lines and hide
// everyone else's; so the program takes over the one call through which
// SDL_mixer makes a decoder: the library's own call makes it, then it is told
// to be quiet, and the kit says in its one line what failed. (Were SDL_mixer
// to load libmpg123 by hand, this would go uncalled and the lines come back.)
extern "C" mpg123_handle* mpg123_new(const char* decoder, int* error) {
    using New = mpg123_handle* (*)(const char*, int*);
    static const New real = reinterpret_cast<New>(dlsym(RTLD_NEXT, "mpg123_new"));
    if (!real) {
        if (error) *error = MPG123_ERR;
        return nullptr;
    }
    mpg123_handle* handle = real(decoder, error);
    if (handle) mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    return handle;
}
