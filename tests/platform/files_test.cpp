// Reading the game's files: picture formats, bad files, repeated loads,
// Windows-style paths and music.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "tests/platform/kit_fixture.h"

using kit_test::Format;
using kit_test::KitFolderTest;
using kit_test::KitTest;
using kit_test::Rgb;

namespace {

class FilesTest : public KitTest {
protected:
    // A 16x8 picture: a red left half and a blue right half, one white pixel.
    std::vector<uint32_t> Halves() const {
        std::vector<uint32_t> px(16 * 8);
        // The remainder is the column and the colours are 0xRRGGBB: index 20 is column 4 of row 1,
        // so red; index 28 is column 12, so blue.
        for (int i = 0; i < 16 * 8; ++i) px[i] = i % 16 < 8 ? 0xFF0000 : 0x0000FF;
        // Row 1, column 1. Being off centre it shows orientation too: a picture read upside down
        // would have it in row 6.
        px[16 + 1] = 0xFFFFFF;
        return px;
    }
    // Compares red, green and blue one by one, since a difference between whole colour values
    // would mostly reflect red. With tolerance 40, 0xE00A05 is near 0xFF0000 (31, 10 and 5 apart),
    // but 0xD00000 is not (47 apart).
    bool Near(uint32_t a, uint32_t b, int tolerance) const {
        for (int shift : {0, 8, 16}) {
            // The casts come before the subtraction because an unsigned difference below zero
            // would wrap to a huge value.
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (std::abs(d) > tolerance) return false;
        }
        return true;
    }
};

// Loads the same picture in each format and checks its size and one point in each half.
TEST_F(FilesTest, ReadsBmpPngAndJpeg) {
    struct Case {
        const char* name;
        Format format;
        int tolerance;  // JPEG is lossy
    } const cases[] = {{"p.bmp", Format::Bmp, 0}, {"p.png", Format::Png, 0}, {"p.jpg", Format::Jpeg, 40}};
    for (const Case& c : cases) {
        const int image = Picture(c.name, 16, 8, Halves(), c.format);
        ASSERT_GT(image, 0) << c.name;
        int w = 0, h = 0;
        EXPECT_EQ(GetImageSize(image, &w, &h), 0);
        EXPECT_EQ(w, 16) << c.name;
        EXPECT_EQ(h, 8) << c.name;
        Fill(0x000000);
        DrawImageStretched(0, 0, 16, 8, image, 0);
        // Columns 4 and 12 lie in the middle of the halves, away from the colour edge at column 8
        // and from the white pixel, where JPEG blurs most. The white pixel itself is checked only
        // for the lossless formats.
        EXPECT_TRUE(Near(Rgb(4, 5), 0xFF0000, c.tolerance)) << c.name << ": " << std::hex << Rgb(4, 5);
        EXPECT_TRUE(Near(Rgb(12, 5), 0x0000FF, c.tolerance)) << c.name << ": " << std::hex << Rgb(12, 5);
        if (c.tolerance == 0) {
            EXPECT_EQ(Rgb(1, 1), 0xFFFFFFu) << c.name;
        }
    }
}

// Damaged files are made by cutting or altering good ones. Each must fail in both loaders, and a
// good picture must still load and draw after it.
TEST_F(FilesTest, EveryKindOfBadFileGivesMinusOneAndTheNextLoadWorks) {
    ASSERT_TRUE(kit_test::WritePicture(Path("good.bmp"), 16, 8, Halves(), Format::Bmp));
    // Noise, so that a cut in the middle falls inside the compressed pixels.
    std::vector<uint32_t> noise(64 * 64);
    uint32_t seed = 99;
    // The fixed seed gives the same noise on each run. Unsigned overflow wraps by definition, and
    // the shift leaves the upper 24 bits, just enough for one 0xRRGGBB colour.
    for (uint32_t& p : noise) p = (seed = seed * 1103515245u + 12345u) >> 8;
    ASSERT_TRUE(kit_test::WritePicture(Path("good.png"), 64, 64, noise, Format::Png));
    ASSERT_TRUE(kit_test::WritePicture(Path("good.jpg"), 64, 64, noise, Format::Jpeg));
    const std::string bmp = kit_test::ReadBytes(Path("good.bmp"));
    const std::string png = kit_test::ReadBytes(Path("good.png"));
    const std::string jpg = kit_test::ReadBytes(Path("good.jpg"));
    std::string badCrc = png;
    // An exclusive or with a nonzero value is sure to change the byte, whatever it was.
    badCrc[png.size() / 2] = static_cast<char>(badCrc[png.size() / 2] ^ 0x5A);
    std::string zeroWide = bmp;  // the width field of the header
    // The width is four bytes long and starts at 18, after the 14-byte file header and the 4-byte
    // size of the info header.
    for (int i = 18; i < 22; ++i) zeroWide[static_cast<size_t>(i)] = 0;
    std::filesystem::create_directory(dir / "folder.bmp");
    // Some cuts are exact: the last 12 bytes of a PNG are its end chunk (length, type and
    // checksum, 4 bytes each), and the last 2 of a JPEG are its end marker. In both cases the
    // pixel data is whole, and the load must still fail.
    struct Case {
        const char* name;
        const char* what;
        std::string bytes;
        // False where the path must stay missing or is already a folder, so there is nothing to
        // write.
        bool write;
    } const cases[] = {
        {"missing.bmp", "a missing file", "", false},
        {"folder.bmp", "a folder", "", false},
        {"empty.bmp", "an empty file", "", true},
        {"cut.bmp", "a truncated BMP", bmp.substr(0, bmp.size() - 10), true},
        {"header.bmp", "a BMP header alone", bmp.substr(0, 30), true},
        {"cut.png", "a truncated PNG", png.substr(0, png.size() / 2), true},
        {"end.png", "a PNG without its end", png.substr(0, png.size() - 12), true},
        {"crc.png", "a corrupt PNG", badCrc, true},
        {"cut.jpg", "a truncated JPEG", jpg.substr(0, jpg.size() * 2 / 3), true},
        {"end.jpg", "a JPEG without its end marker", jpg.substr(0, jpg.size() - 2), true},
        {"head.jpg", "a JPEG cut in its header", jpg.substr(0, 40), true},
        {"text.bmp", "a file of another format", "just some words, not a picture\n", true},
        {"zero.bmp", "a picture of zero size", zeroWide, true},
    };
    for (const Case& c : cases) {
        if (c.write) {
            ASSERT_TRUE(kit_test::WriteBytes(Path(c.name), c.bytes)) << c.name;
        }
        EXPECT_EQ(LoadImage(Path(c.name).c_str(), 0), -1) << c.what;
        int tiles[2] = {};
        EXPECT_EQ(LoadImageTiles(Path(c.name).c_str(), 2, 2, 1, 1, 1, tiles, 0), -1) << c.what;
        const int next = LoadImage(Path("good.bmp").c_str(), 0);
        EXPECT_GT(next, 0) << "after " << c.what;
        // Clearing to black makes sure that the blue checked below comes from this round's draw,
        // not from the round before.
        Fill(0x000000);
        DrawImageStretched(0, 0, 16, 8, next, 0);
        EXPECT_EQ(Rgb(12, 0), 0x0000FFu) << "after " << c.what;
    }
}

// A handle is shared only while the file and the transparent colour are both unchanged; this
// changes first the colour, then the file.
TEST_F(FilesTest, RepeatedLoadsReuseTheDecodedPicture) {
    ASSERT_TRUE(kit_test::WritePicture(Path("p.bmp"), 16, 8, Halves(), Format::Bmp));
    const int first = LoadImage(Path("p.bmp").c_str(), 0);
    ASSERT_GT(first, 0);
    EXPECT_EQ(LoadImage(Path("p.bmp").c_str(), 0), first) << "same file, same key";
    // Another key is another picture: red is now left out.
    SetTransparentColor(255, 0, 0);
    const int redKeyed = LoadImage(Path("p.bmp").c_str(), 0);
    EXPECT_GT(redKeyed, 0);
    EXPECT_NE(redKeyed, first);
    Fill(0x00FF00);
    DrawImageStretched(0, 0, 16, 8, redKeyed, 1);
    EXPECT_EQ(Rgb(0, 0), 0x00FF00u);
    // The first handle keeps the colour key it was loaded with: its red corner is still drawn,
    // though red is the transparent colour now.
    DrawImageStretched(0, 0, 16, 8, first, 1);
    EXPECT_EQ(Rgb(0, 0), 0xFF0000u);
    // A file written anew is read anew.
    SetTransparentColor(0, 0, 0);
    std::vector<uint32_t> green(16 * 8, 0x00FF00);
    // The new picture has the same name, size and format as the old, so none of these can tell
    // that the file changed. A stale copy would show red in the corner instead of green.
    std::filesystem::remove(Path("p.bmp"));
    ASSERT_TRUE(kit_test::WritePicture(Path("p.bmp"), 16, 8, green, Format::Bmp));
    const int again = LoadImage(Path("p.bmp").c_str(), 0);
    Fill(0x000000);
    DrawImageStretched(0, 0, 16, 8, again, 0);
    EXPECT_EQ(Rgb(0, 0), 0x00FF00u);
}

// Four failing calls on two files must leave two lines in all.
TEST_F(FilesTest, EachUnreadableFileIsReportedOnce) {
    headless::SetQuiet(false);
    testing::internal::CaptureStderr();
    LoadImage(Path("missing.bmp").c_str(), 0);
    LoadImage(Path("missing.bmp").c_str(), 0);
    PlayMusicFile(Path("missing.mp3").c_str(), 3);
    PlayMusicFile(Path("missing.mp3").c_str(), 3);
    const std::string log = testing::internal::GetCapturedStderr();
    headless::SetQuiet(true);
    auto count = [&](const std::string& what) {
        size_t n = 0;
        // Each search starts one character after the last match, or it would find the same place
        // for ever.
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("missing.bmp"), 1u) << log;
    EXPECT_EQ(count("missing.mp3"), 1u) << log;
    // Counting line ends as well catches a report that names neither file.
    EXPECT_EQ(count("\n"), 2u) << log;
}

// Covers paths that fail in different ways, and compares the whole log so that an extra line or
// another wording fails too.
TEST_F(FilesTest, AnUnreadablePathIsReportedWithTheSystemsReason) {
    ASSERT_TRUE(kit_test::WritePicture(Path("good.bmp"), 16, 8, Halves(), Format::Bmp));
    std::filesystem::create_symlink("loop.bmp", dir / "loop.bmp");
    // These two links point at each other, so following either never reaches a file; loop.bmp does
    // the same with itself alone.
    std::filesystem::create_symlink("ping.bmp", dir / "pong.bmp");
    std::filesystem::create_symlink("pong.bmp", dir / "ping.bmp");
    std::filesystem::create_symlink("missing.bmp", dir / "dangling.bmp");
    std::filesystem::create_directory(dir / "folder.bmp");
    // Opening a pipe for reading normally waits for a writer, and none comes here. A loader that
    // simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(Path("fifo.bmp").c_str(), 0600), 0);
    struct Case {
        const char* name;
        // The first five are the C library's texts for failed lookups. A folder and a pipe can be
        // looked up without error, so their reasons are the kit's own words.
        const char* reason;
    } const cases[] = {
        {"missing.bmp", "No such file or directory"},
        {"dangling.bmp", "No such file or directory"},
        {"loop.bmp", "Too many levels of symbolic links"},
        {"ping.bmp", "Too many levels of symbolic links"},
        {"good.bmp/inner.bmp", "Not a directory"},
        {"folder.bmp", "is a folder"},
        {"fifo.bmp", "not a regular file"},
    };
    headless::SetQuiet(false);
    // Each case has a path of its own, because a second failure on the same path would not be
    // reported.
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadImage(Path(c.name).c_str(), 0), -1) << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log, "porteca: cannot read image \"" + Path(c.name) + "\": " + c.reason + "\n");
    }
    headless::SetQuiet(true);
}

// Follows the playing file through start, replacement, failure and stop. The files hold just a tag
// and filler, so no step here depends on real sound data.
TEST_F(FilesTest, MusicLoopsUntilStoppedAndMissingFilesStaySilent) {
    ASSERT_TRUE(kit_test::WriteBytes(Path("a.mp3"), "ID3" + std::string(64, 'a')));
    ASSERT_TRUE(kit_test::WriteBytes(Path("b.mp3"), "ID3" + std::string(64, 'b')));
    EXPECT_EQ(StopMusicFile(), 0) << "stopping nothing is no error";
    EXPECT_EQ(PlayMusicFile(Path("a.mp3").c_str(), 3), 0);
    EXPECT_EQ(headless::MusicPlaying(), Path("a.mp3"));
    EXPECT_EQ(PlayMusicFile(Path("b.mp3").c_str(), 3), 0);
    EXPECT_EQ(headless::MusicPlaying(), Path("b.mp3")) << "a new file replaces the old";
    // A failed start is not a no-op: b.mp3 was playing before this call and must be silent after
    // it.
    EXPECT_EQ(PlayMusicFile(Path("none.mp3").c_str(), 3), -1);
    EXPECT_EQ(headless::MusicPlaying(), "") << "a missing file stops the music and plays nothing";
    EXPECT_EQ(PlayMusicFile(Path("b.mp3").c_str(), 3), 0);
    EXPECT_EQ(StopMusicFile(), 0);
    EXPECT_EQ(headless::MusicPlaying(), "");
    EXPECT_EQ(StopMusicFile(), 0);
}

// These tests create folders under dir but name files relative to the current folder, so they need
// the fixture to run them inside dir.
class PathTest : public KitFolderTest {};

TEST_F(PathTest, WindowsPathsFindTheirFiles) {
    std::filesystem::create_directories(dir / "cg");
    std::filesystem::create_directories(dir / "Music");
    ASSERT_TRUE(kit_test::WritePicture("cg/unit3.bmp", 1, 1, {0x123456}, Format::Bmp));
    ASSERT_TRUE(kit_test::WritePicture("cg/Title.BMP", 1, 1, {0x654321}, Format::Bmp));
    ASSERT_TRUE(kit_test::WriteBytes("Music/D2.mp3", "ID3"));
    // The expected path has single forward slashes and the spelling found on disk. CG\UNIT3.BMP
    // thus becomes cg/unit3.bmp, while a name with no match keeps its spelling and only has its
    // separators changed.
    struct Case {
        const char* what;
        const char* asked;
        const char* found;
    } const cases[] = {
        {"backslash", "cg\\unit3.bmp", "cg/unit3.bmp"},
        {"doubled slash", "cg//unit3.bmp", "cg/unit3.bmp"},
        {"doubled backslash", "cg\\\\unit3.bmp", "cg/unit3.bmp"},
        {"mixed and doubled", "cg\\/unit3.bmp", "cg/unit3.bmp"},
        {"name in another case", "cg//title.bmp", "cg/Title.BMP"},
        {"folder and name in another case", "CG\\UNIT3.BMP", "cg/unit3.bmp"},
        {"music folder", "music\\d2.mp3", "Music/D2.mp3"},
        {"missing stays as asked", "cg\\none.bmp", "cg/none.bmp"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveKitPath(c.asked), c.found) << c.what;

    const int unit = LoadImage("cg\\unit3.bmp", 0);
    EXPECT_GT(unit, 0);
    // Reuse of a loaded picture must go by the file found, not by the text asked for, or each
    // spelling would load its own copy.
    EXPECT_EQ(LoadImage("cg//UNIT3.bmp", 0), unit) << "one file, however it is written";
    const int title = LoadImage("cg//title.bmp", 0);
    Fill(0);
    DrawImageStretched(0, 0, 1, 1, title, 0);
    EXPECT_EQ(Rgb(0, 0), 0x654321u);
    EXPECT_EQ(PlayMusicFile("music\\d2.mp3", 3), 0);
}

// Needs a file system that tells case apart; elsewhere the second write would replace the first
// file. The two colours show which file was really opened.
TEST_F(PathTest, TheExactNameWinsOverAnotherCase) {
    ASSERT_TRUE(kit_test::WritePicture("a.bmp", 1, 1, {0x111111}, Format::Bmp));
    ASSERT_TRUE(kit_test::WritePicture("A.bmp", 1, 1, {0x222222}, Format::Bmp));
    EXPECT_EQ(ResolveKitPath("A.bmp"), "A.bmp");
    EXPECT_EQ(ResolveKitPath("a.bmp"), "a.bmp");
    Fill(0);
    DrawImageStretched(0, 0, 1, 1, LoadImage("A.bmp", 0), 0);
    EXPECT_EQ(Rgb(0, 0), 0x222222u);
}

}  // namespace
