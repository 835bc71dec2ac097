// What a music file holds, told by its first bytes rather than its name: the
// sound library picks its decoder by the extension, so an Ogg or WAV named
// .mp3 would be fed to the MP3 decoder and refused in its puzzling words.
#pragma once

#include <cstddef>
#include <string>

enum class MusicFormat { None, Mp3, Ogg, Wav, Flac };

// The format that a file starting with these bytes holds (the first 12 are
// enough); None when they start no music the kit plays.
MusicFormat MusicFormatOf(const unsigned char* bytes, size_t n);

// The format of the music file at path; None, with why set, when it is no
// readable file or holds no music the kit plays. Both backends check a file
// through this, so a file gets the same words on each.
MusicFormat CheckMusicFile(const std::string& path, std::string& why);
