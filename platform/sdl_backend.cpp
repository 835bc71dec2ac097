// The window backend: an 800x600 SDL window whose own buffer is the back
// buffer, keyboard and mouse polling, the clock and SDL2_mixer music.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/frame_pacing.h"
#include "platform/music_file.h"
#include "platform/sdl_desktop.h"
#include "platform/sdl_display.h"
#include "platform/sdl_input.h"
#include "platform/sdl_music.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

uint64_t MonotonicNanoseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

class SdlWindow final : public KitBackend {
public:
    // Each way of failing says why in one line; the game then ends.
    bool Open(bool, const std::string& title) override {
        // The game always asks for a window; full screen is not offered.
        QuietDisplayProbe();
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        EndQuietDisplayProbe();
        if (!started) {
            const char* asked = SDL_getenv("SDL_VIDEODRIVER");
            kit::Log("cannot open the game window: %s%s%s%s", SDL_GetError(), asked ? " (SDL_VIDEODRIVER=\"" : "",
                     asked ? asked : "", asked ? "\")" : "");
            return false;
        }
        if (!RealDisplay()) {
            kit::Log("cannot open the game window: no display (%s)", DisplaysLookedAt().c_str());
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return false;
        }
        // The frame is drawn in software and shown 1:1 through the window's
        // own buffer: on X11 memory shared with the server, not a texture of
        // a GPU renderer, which would start driver threads and copy twice.
        // Where the display has no such buffer (Wayland, KMS) SDL makes one
        // on a renderer. No vsync: the game paces its own frames.
        const std::string driver = SDL_GetCurrentVideoDriver();
        if (driver == "x11" || driver == "offscreen" || driver == "dummy")
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                  SDL_WINDOW_HIDDEN);
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        if (!surface) {
            kit::Log("cannot open the game window: %s%s", window ? "no buffer to draw in: " : "", SDL_GetError());
            Close();
            return false;
        }
        canvas = Fits(surface) ? static_cast<uint32_t*>(surface->pixels) : nullptr;
        WriteLegacyTitle(window, title);  // before it is shown: window managers read it then
        SDL_ShowWindow(window);
        input = SdlInput();
        closed = false;
        minimised = hidden = false;
        focused = true;  // until told otherwise: without a window manager no focus event ever comes
        OpenAudio();
        return true;
    }

    void Close() override {
        if (audio) {
            player.Close();
            Mix_CloseAudio();
            Mix_Quit();
        }
        if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio = audioStarted = false;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        canvas = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void SetTitle(const std::string& title) override {
        if (!window) return;
        SDL_SetWindowTitle(window, title.c_str());
        WriteLegacyTitle(window, title);
    }

    // Handles what is queued; while the window is minimised or in the
    // background, waits here until it is active again or closed.
    bool Pump() override {
        if (!window) return false;
        SDL_Event e;
        input.BeginPump();
        while (SDL_PollEvent(&e)) Handle(e);
        while (!closed && (minimised || hidden || !focused))
            if (SDL_WaitEventTimeout(&e, 100)) Handle(e);
        input.EndPump();
        return !closed;
    }

    // The frame is the window's buffer itself when that has the frame's
    // layout; otherwise its bytes are copied in as they stand (the alpha byte
    // is not looked at), into the buffer SDL hands anew after any resize.
    void Present(const uint32_t* frame) override {
        if (!window || closed) return;
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        if (frame != surface->pixels) {
            if (SDL_LockSurface(surface) != 0) return;
            const int w = surface->w < kWidth ? surface->w : kWidth, h = surface->h < kHeight ? surface->h : kHeight;
            SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, frame, kWidth * 4, surface->format->format,
                              surface->pixels, surface->pitch);
            SDL_UnlockSurface(surface);
        }
        SDL_UpdateWindowSurface(window);
    }

    uint32_t* Canvas() override { return canvas; }

    // A ProcessMessage call ends the last frame's wait.
    void Count() override { pacing.FrameBegins(); }

    // The game waits for its frames by polling the clock; the pacing sleeps
    // inside the readings.
    uint32_t Milliseconds() override { return pacing.Read() - epoch; }

    bool Keys(unsigned char* keys) override { return input.Keys(keys); }

    // Inside the window SDL's own state; outside it the desktop cursor
    // relative to the window, so that it lies outside the frame.
    void Mouse(int* x, int* y) override {
        if (window && SDL_GetMouseFocus() != window) {
            int gx = 0, gy = 0, wx = 0, wy = 0;
            SDL_GetGlobalMouseState(&gx, &gy);
            SDL_GetWindowPosition(window, &wx, &wy);
            *x = gx - wx;
            *y = gy - wy;
            return;
        }
        SDL_GetMouseState(x, y);
    }

    int Buttons() override { return input.Buttons(window); }

    bool PlayMusic(const std::string& path, bool loop, std::string& why) override {
        if (audio) return player.Play(path, loop, why);
        // No sound device: silent, and said once at start.
        return CheckMusicFile(path, why) != MusicFormat::None;
    }

    void StopMusic() override {
        if (audio) player.Stop();
    }

    uint32_t Seed() override {
        const uint64_t t = SDL_GetPerformanceCounter();
        return static_cast<uint32_t>(t ^ (t >> 32)) ^ static_cast<uint32_t>(getpid()) * 2654435761u;
    }

private:
    // A window buffer the kit can draw in: the frame's size, pixels of four
    // bytes with the colour where the frame has it, rows without padding.
    static bool Fits(const SDL_Surface* s) {
        const Uint32 f = s->format->format;
        return s->w == kWidth && s->h == kHeight && s->pitch == kWidth * 4 && !SDL_MUSTLOCK(s) &&
               (f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888);
    }

    // SDL keeps the old buffer until the next SDL_GetWindowSurface, so the
    // frame can still be carried out of it; from then on it is copied in.
    void Resized() {
        if (!canvas || canvas == spare.data()) return;
        spare.assign(canvas, canvas + kWidth * kHeight);
        canvas = spare.data();
    }

    // SDL falls back to a display in memory when there is none; that is no
    // window to play in, unless someone asked for it by name.
    static bool RealDisplay() {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver) return false;
        const std::string name = driver;
        if (name != "offscreen" && name != "dummy") return true;
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        return asked && SDL_strcasecmp(asked, driver) == 0;
    }

    void OpenAudio() {
        audio = false;
        QuietSoundLibrary();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            kit::Log("no audio device (%s): the game is silent", SDL_GetError());
            return;
        }
        audioStarted = true;
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_FLAC);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            kit::Log("no audio device (%s): the game is silent", Mix_GetError());
            Mix_Quit();
            return;
        }
        audio = true;
        player.Open();
    }

    void Handle(const SDL_Event& e) {
        input.Handle(e);
        if (e.type == SDL_QUIT) {
            Closed();
            return;
        }
        if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window)) return;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Closed(); break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
        case SDL_WINDOWEVENT_HIDDEN: hidden = true; break;
        case SDL_WINDOWEVENT_SHOWN: hidden = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: Resized(); break;
        default: break;
        }
    }

    // The window goes away at once; the game still runs to its end.
    void Closed() {
        closed = true;
        if (window) SDL_HideWindow(window);
    }

    SDL_Window* window = nullptr;
    uint32_t* canvas = nullptr;       // where the kit draws the frame, or null
    std::vector<uint32_t> spare;      // the frame's place after a resize
    SdlMusic player;
    SdlInput input;
    bool audio = false, audioStarted = false;
    bool closed = false, minimised = false, hidden = false, focused = true;
    FramePacing pacing{MonotonicNanoseconds, SleepUntilMonotonic};
    const uint32_t epoch = static_cast<uint32_t>(MonotonicNanoseconds() / 1000000u);
};

}  // namespace

KitBackend* SdlBackend() {
    static SdlWindow window;
    return &window;
}
