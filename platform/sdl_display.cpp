/*
 * Swaps the Wayland client library's log handler around SDL's probe, finding the setter at run
 * time, and words the display variables for the failure line.
 */
#include "platform/sdl_display.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

namespace {

using WaylandLog = void (*)(const char* format, va_list args);

void Dropped(const char*, va_list) {}
void ToStandardError(const char* format, va_list args) { std::vfprintf(stderr, format, args); }

// SDL links libwayland-client where it was built with Wayland; elsewhere
// there is nothing to quiet.
void SetWaylandLog(WaylandLog log) {
    using Set = void (*)(WaylandLog);
    if (auto set = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "wl_log_set_handler_client"))) set(log);
}

// A variable set to an empty string counts as not set.
bool IsSet(const char* value) { return value && *value; }

}  // namespace

void QuietDisplayProbe() { SetWaylandLog(Dropped); }
// The setter hands back no earlier handler, so a printer to standard error is installed instead of
// restoring one.
void EndQuietDisplayProbe() { SetWaylandLog(ToStandardError); }

std::string DisplaysLookedAt() {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (!IsSet(x11) && !IsSet(wayland)) return "DISPLAY and WAYLAND_DISPLAY are not set";
    std::string at;
    if (IsSet(x11)) at = std::string("DISPLAY=\"") + x11 + "\"";
    // With both set: DISPLAY=":0", WAYLAND_DISPLAY="wayland-0".
    if (IsSet(wayland)) at += std::string(at.empty() ? "" : ", ") + "WAYLAND_DISPLAY=\"" + wayland + "\"";
    return "none answered at " + at;
}
