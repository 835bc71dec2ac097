// The game's music: loops synthesised here and encoded to MP3.
#pragma once

#include <string>

#include "asset_table.h"

namespace artgen {

bool WriteMusic(const Asset& a, const std::string& path);

}  // namespace artgen
