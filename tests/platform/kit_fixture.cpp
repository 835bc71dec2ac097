/*
 * Writes and reads the files the tests use, and brings the kit up and down around them. KitTest
 * starts a headless kit and then makes a temporary folder that Picture writes into before loading.
 * KitFolderTest adds a change of working directory around that. The dummy window functions are a
 * matched pair: the start sets SDL's driver variables and leaves the headless backend, and the end
 * undoes both.
 */
#include "tests/platform/kit_fixture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kit_test {

bool WritePicture(const std::string& path, int w, int h, const std::vector<uint32_t>& rgb, Format format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, not by w * 3, because SDL may pad them: a row 3 pixels wide
        // holds 9 bytes but can take 12.
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            const uint32_t c = rgb[static_cast<size_t>(y) * w + x];
            row[x * 3 + 0] = static_cast<uint8_t>(c >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(c);
        }
    }
    int r = -1;
    switch (format) {
    case Format::Bmp: r = SDL_SaveBMP(s, path.c_str()); break;
    case Format::Png: r = IMG_SavePNG(s, path.c_str()); break;
    case Format::Jpeg: r = IMG_SaveJPG(s, path.c_str(), 100); break;
    }
    SDL_FreeSurface(s);
    return r == 0;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void KitTest::SetUp() {
    headless::Install();
    headless::SetQuiet(true);
    ASSERT_EQ(KitInit(), 0);
    ASSERT_EQ(SetDrawTarget(-2), 0);
    // A writable array, since mkdtemp puts the folder's real name over the X's in place.
    char name[] = "/tmp/porteca-kit-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
}

void KitTest::TearDown() {
    KitEnd();
    // With an error code remove_all reports failure there instead of throwing out of the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

int KitTest::Picture(const std::string& name, int w, int h, const std::vector<uint32_t>& rgb, Format format) {
    EXPECT_TRUE(WritePicture(Path(name), w, h, rgb, format)) << name;
    return LoadImage(Path(name).c_str(), 0);
}

void KitTest::Fill(uint32_t rgb) {
    SetBlendMode(BlendNone, 255);
    DrawRect(0, 0, 800, 600, MakeColor(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF), 1);
}

void KitFolderTest::SetUp() {
    KitTest::SetUp();
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
}

// Leaves the folder first, so that the base teardown does not delete the process's working
// directory.
void KitFolderTest::TearDown() {
    std::filesystem::current_path(previous);
    KitTest::TearDown();
}

bool StartDummyWindowKit() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    headless::Install();
    headless::SetQuiet(true);
    headless::Uninstall();
    return KitInit() == 0;
}

// The reverse of the start: the kit ends while the driver variables still stand, and they go last.
void EndDummyWindowKit() {
    KitEnd();
    headless::Install();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace kit_test
