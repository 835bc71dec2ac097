// Reading a scenario script: a regular file or standard input, of bounded size.
#pragma once

#include <cstddef>
#include <string>

namespace scenario {

// The longest scripts are tens of kilobytes; anything near this is a wrong
// file, and reading on would only fill memory.
constexpr size_t MaxScriptBytes = size_t{16} << 20;
constexpr const char* MaxScriptSize = "16 MiB";

// The whole script at `path`, or standard input for "-"; false with the reason.
// Only regular files are taken: a pipe without a writer would block for ever
// and a device may never end.
bool ReadScript(const std::string& path, std::string* text, std::string* why);

}  // namespace scenario
