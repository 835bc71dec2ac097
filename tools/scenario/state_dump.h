// The game state as one line of JSON, for the scenario runner and for tests.
#pragma once

#include <string>

namespace scenario {

// A JSON string literal of the UTF-8 text, quotes included; "null" for nullptr.
std::string JsonString(const char* text);

// A JSON number of the double in its shortest exact form; null when not finite.
std::string JsonNumber(double value);

// The whole state at ProcessMessage call `call`, without a line end.
std::string DumpGameState(int call);

}  // namespace scenario
