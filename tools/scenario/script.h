// A scenario script: one command a line, read before anything runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scenario {

struct Event {
    enum Kind { Mouse, Key, Close, KeyFail, Dump, Shot };
    Kind kind = Dump;
    int call = 0;         // the ProcessMessage call it belongs to, from 1
    int x = 0;            // Mouse
    int y = 0;
    int buttons = 0;      // Mouse: 1 left, 2 right
    int scanCode = 0;     // Key
    bool down = false;    // Key
    std::string file;     // Shot
};

struct Script {
    std::optional<uint32_t> seed;
    std::optional<uint32_t> clock;
    bool kitFails = false;
    int endCall = 200000;
    std::vector<Event> events;  // in the order of the file
};

struct ParseError {
    int line = 0;
    std::string message;
};

// Parses the whole text; on the first bad line returns false and fills error.
bool ParseScript(const std::string& text, Script* script, ParseError* error);

}  // namespace scenario
