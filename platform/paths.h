// Maps the game's Windows-style relative paths onto the file system.
#pragma once

#include <string>

// Backslashes become slashes and runs of separators count once.
std::string NormalizeKitPath(const char* path);

// The normalized path, with every component that does not exist as written
// replaced by a case-insensitive match in its folder when there is one.
std::string ResolveKitPath(const char* path);

// True for a readable regular file; otherwise says why not.
bool IsReadableFile(const std::string& path, std::string& why);
