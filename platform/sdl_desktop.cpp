/*
 * Swaps libasound's error handler for an empty one, and sets the X11 title property directly
 * through the display and window handles SDL reports.
 */
#include "platform/sdl_desktop.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <alsa/asoundlib.h>

namespace {

void Silent(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// SDL opens the same libasound the game links, so the handler reaches its probe.
void QuietSoundLibrary() { snd_lib_error_set_handler(Silent); }

void WriteLegacyTitle(SDL_Window* window, const std::string& title) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling info, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    // Format 8 counts bytes, not characters: "é" has length 2.
    XChangeProperty(display, info.info.x11.window, XA_WM_NAME, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    // Xlib queues requests; this sends the change now.
    XFlush(display);
}
