// Finds the Japanese Gothic font that stands in for the kit's default font.
#pragma once

#include <string>

// The path of an installed Japanese Gothic (sans) font, found through
// fontconfig; empty when there is none.
std::string FindJapaneseFont();
