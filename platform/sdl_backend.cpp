// The window backend: an 800x600 SDL window showing the back buffer through a
// streaming texture, keyboard and mouse polling, the clock and SDL2_mixer music.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "platform/backend.h"
#include "platform/paths.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// SDL's USB-style scan codes to the classic PC set the game indexes its key
// buffer by (extended keys take the E0 prefix as the top bit).
struct ScanPair {
    SDL_Scancode sdl;
    unsigned char pc;
};
constexpr ScanPair kScanCodes[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D}, {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25}, {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D}, {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_INTERNATIONAL2, 0x70},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73}, {SDL_SCANCODE_INTERNATIONAL4, 0x79},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B}, {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
};

uint64_t MonotonicNanoseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

class SdlWindow final : public KitBackend {
public:
    bool Open(bool, const std::string& title) override {
        // The game always asks for a window; full screen is not offered.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        if (!RealDisplay()) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return false;
        }
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                  SDL_WINDOW_SHOWN);
        if (window) {
            // The frame is already drawn and is shown 1:1, so the software
            // renderer costs one copy and starts no driver threads. No vsync:
            // the game paces its own frames.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
        }
        if (renderer)
            // The back buffer's bytes as they stand; the alpha byte is not looked at.
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth,
                                        kHeight);
        if (!texture) {
            Close();
            return false;
        }
        closed = false;
        minimised = hidden = false;
        focused = true;  // until told otherwise: without a window manager no focus event ever comes
        OpenAudio();
        return true;
    }

    void Close() override {
        StopMusic();
        if (audio) {
            Mix_CloseAudio();
            Mix_Quit();
        }
        if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio = audioStarted = false;
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        texture = nullptr;
        renderer = nullptr;
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void SetTitle(const std::string& title) override {
        if (window) SDL_SetWindowTitle(window, title.c_str());
    }

    // Handles what is queued; while the window is minimised or in the
    // background, waits here until it is active again or closed.
    bool Pump() override {
        if (!window) return false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        while (!closed && (minimised || hidden || !focused))
            if (SDL_WaitEventTimeout(&e, 100)) Handle(e);
        return !closed;
    }

    void Present(const uint32_t* frame) override {
        if (!texture || closed) return;
        if (SDL_UpdateTexture(texture, nullptr, frame, kWidth * 4) != 0) return;
        // The texture covers the whole window: no clear first.
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }

    // The game waits for its frames by polling the clock. A third reading in
    // the same millisecond first gives the processor away until just past the
    // next millisecond, at most half of one, so the wait holds no core and
    // still ends within a few microseconds of its time. The first repeat
    // answers at once: that is the frame's start reading right after a wait.
    uint32_t Milliseconds() override {
        uint64_t ns = MonotonicNanoseconds();
        uint32_t now = static_cast<uint32_t>(ns / 1000000u);
        if (now == lastReading && ++repeats >= 2) {
            const long left = static_cast<long>(1000000u - ns % 1000000u) + 20000;
            const timespec nap{0, left < 500000 ? left : 500000};
            nanosleep(&nap, nullptr);
            ns = MonotonicNanoseconds();
            now = static_cast<uint32_t>(ns / 1000000u);
        }
        if (now != lastReading) repeats = 0;
        lastReading = now;
        return now - epoch;
    }

    bool Keys(unsigned char* keys) override {
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        if (!state) return false;
        for (const ScanPair& p : kScanCodes)
            if (p.sdl < count && state[p.sdl]) keys[p.pc] = 1;
        return true;
    }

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

    int Buttons() override {
        const Uint32 held = window && SDL_GetMouseFocus() != window ? SDL_GetGlobalMouseState(nullptr, nullptr)
                                                                     : SDL_GetMouseState(nullptr, nullptr);
        return ((held & SDL_BUTTON_LMASK) ? 1 : 0) | ((held & SDL_BUTTON_RMASK) ? 2 : 0);
    }

    bool PlayMusic(const std::string& path, bool loop, std::string& why) override {
        StopMusic();
        if (!IsReadableFile(path, why)) return false;
        if (!audio) return true;  // no sound device: silent, and said once at start
        music = Mix_LoadMUS(path.c_str());
        if (!music) {
            why = Mix_GetError();
            return false;
        }
        if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
            why = Mix_GetError();
            StopMusic();
            return false;
        }
        return true;
    }

    void StopMusic() override {
        if (!music) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }

    uint32_t Seed() override {
        const uint64_t t = SDL_GetPerformanceCounter();
        return static_cast<uint32_t>(t ^ (t >> 32)) ^ static_cast<uint32_t>(getpid()) * 2654435761u;
    }

private:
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
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            kit::Log("no audio device (%s): the game is silent", SDL_GetError());
            return;
        }
        audioStarted = true;
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            kit::Log("no audio device (%s): the game is silent", Mix_GetError());
            Mix_Quit();
            return;
        }
        audio = true;
    }

    void Handle(const SDL_Event& e) {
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
        default: break;
        }
    }

    // The window goes away at once; the game still runs to its end.
    void Closed() {
        closed = true;
        if (window) SDL_HideWindow(window);
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Mix_Music* music = nullptr;
    bool audio = false, audioStarted = false;
    bool closed = false, minimised = false, hidden = false, focused = true;
    uint32_t lastReading = 0;
    int repeats = 0;
    const uint32_t epoch = static_cast<uint32_t>(MonotonicNanoseconds() / 1000000u);
};

}  // namespace

int PcScanCode(int sdlScancode) {
    for (const ScanPair& p : kScanCodes)
        if (p.sdl == sdlScancode) return p.pc;
    return 0;
}

KitBackend* SdlBackend() {
    static SdlWindow window;
    return &window;
}
