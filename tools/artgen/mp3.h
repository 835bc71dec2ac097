// The loops encoded to MP3 for the music folder.
#pragma once

#include <string>

#include "asset_table.h"

namespace artgen {

bool WriteMusic(const Asset& a, const std::string& path);

}  // namespace artgen
