// Music files told by their content, not their name, and the one line each
// file that cannot be played gets: the same words from the test bed and from
// the window backend, and nothing of the decoder's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/music_file.h"
#include "tests/platform/kit_fixture.h"

namespace {

// A second of a quiet 440 Hz square wave as 16-bit stereo WAV at 44.1 kHz.
std::string Wav() {
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    constexpr uint32_t frames = 44100, dataBytes = frames * 4;
    std::string wav = "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(44100, 4) +
                      le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(dataBytes, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        const uint32_t v = (i / 50) % 2 ? 3000u : static_cast<uint16_t>(-3000);
        wav += le(v, 2) + le(v, 2);
    }
    return wav;
}

TEST(MusicFormatTest, TheFirstBytesTellTheFormat) {
    struct Case {
        const char* what;
        std::string bytes;
        MusicFormat format;
    } const cases[] = {
        {"an ID3 tag", "ID3\x04", MusicFormat::Mp3},
        {"an MPEG-1 layer III frame", std::string("\xFF\xFB\x90\x64", 4), MusicFormat::Mp3},
        {"an MPEG-2 layer III frame", std::string("\xFF\xF3\x48\xC4", 4), MusicFormat::Mp3},
        {"an Ogg page", std::string("OggS\0\2", 6), MusicFormat::Ogg},
        {"a RIFF WAVE", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), MusicFormat::Wav},
        {"FLAC", std::string("fLaC\0\0\0\x22", 8), MusicFormat::Flac},
        {"a RIFF that is no WAVE", std::string("RIFF\x24\0\0\0AVI LIST", 16), MusicFormat::None},
        {"the sync bits with a reserved bitrate", std::string("\xFF\xFB\xF0\x00", 4), MusicFormat::None},
        {"the sync bits with a reserved layer", std::string("\xFF\xF9\x90\x00", 4), MusicFormat::None},
        {"the sync bits with a reserved sample rate", std::string("\xFF\xFB\x9C\x00", 4), MusicFormat::None},
        {"a lone 0xFF", "\xFF", MusicFormat::None},
        {"a cut-off tag", "Og", MusicFormat::None},
        {"text", "ID = 3, OggS later", MusicFormat::None},
    };
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_EQ(MusicFormatOf(bytes, c.bytes.size()), c.format) << c.what;
    }
}

// The kit on either backend, in a fresh folder; the window one on SDL's
// dummy display and sound device, so that its music is really decoded.
class MusicFileTest : public kit_test::KitTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        KitTest::SetUp();
        if (!Window()) return;
        KitEnd();
        ASSERT_TRUE(kit_test::StartDummyWindowKit());
    }
    void TearDown() override {
        if (Window()) kit_test::EndDummyWindowKit();
        KitTest::TearDown();
    }
    static bool Window() { return GetParam(); }
};

TEST_P(MusicFileTest, EachFileThatCannotPlayGetsOneLineInTheSameWords) {
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;  // "-" for no file; "/" for a folder
        const char* why;    // null: it plays
        const char* windowWhy;  // the window's words where they differ: it decodes
    } const cases[] = {
        {"an empty file", "empty.mp3", "", "empty file", nullptr},
        {"text named .mp3", "notes.mp3", "this is not music at all\n", "not MP3, Ogg, WAV or FLAC music", nullptr},
        {"bytes that only look like a frame", "stray.mp3", "\xFF\xFF\xFF\xFF and then text",
         "not MP3, Ogg, WAV or FLAC music", nullptr},
        {"a missing file", "none.mp3", "-", "No such file or directory", nullptr},
        {"a folder", "folder.mp3", "/", "is a folder", nullptr},
        {"WAV named .mp3", "tone.mp3", Wav(), nullptr, nullptr},
        // The MP3 decoder would add lines of its own about this one.
        {"a frame header and then text", "frame.mp3", std::string("\xFF\xFB\x90\x00", 4) + "not really MPEG audio",
         nullptr, "no MP3 audio in it"},
    };
    for (const Case& c : cases) {
        const std::string path = Path(c.name);
        if (c.bytes == "/") {
            std::filesystem::create_directory(path);
        } else if (c.bytes != "-") {
            ASSERT_TRUE(kit_test::WriteBytes(path, c.bytes));
        }
        const char* why = Window() && c.windowWhy ? c.windowWhy : c.why;
        headless::SetQuiet(false);
        testing::internal::CaptureStderr();
        const int played = PlayMusicFile(path.c_str(), 3);
        const std::string said = testing::internal::GetCapturedStderr();
        headless::SetQuiet(true);
        if (why) {
            EXPECT_EQ(played, -1) << c.what;
            EXPECT_EQ(said, "porteca: cannot read music \"" + path + "\": " + why + "\n") << c.what;
            EXPECT_EQ(headless::MusicPlaying(), "") << c.what;
        } else {
            EXPECT_EQ(played, 0) << c.what;
            EXPECT_EQ(said, "") << c.what;
            EXPECT_EQ(headless::MusicPlaying(), path) << c.what;
        }
        EXPECT_EQ(StopMusicFile(), 0) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, MusicFileTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Window" : "Headless";
                         });

}  // namespace
