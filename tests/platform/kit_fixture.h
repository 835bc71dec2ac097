// A started headless kit in a fresh temporary folder, and fixture pictures
// written there by the tests themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/kit.h"

// Under AddressSanitizer an address-space limit does not hold, so the tests
// that rely on one skip it there.
#if defined(__SANITIZE_ADDRESS__)
#define PORTECA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PORTECA_ASAN 1
#endif
#endif
#ifndef PORTECA_ASAN
#define PORTECA_ASAN 0
#endif

namespace kit_test {

enum class Format { Bmp, Png, Jpeg };

// Writes w x h pixels, 0xRRGGBB row by row, as a picture file.
bool WritePicture(const std::string& path, int w, int h, const std::vector<uint32_t>& rgb, Format format);
bool WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// The back buffer's colour at (x, y) without its alpha byte.
inline uint32_t Rgb(int x, int y) { return headless::PixelAt(x, y) & 0xFFFFFFu; }

// Starts the kit on the window backend, on SDL's dummy display and sound
// device, so that pictures are shown and music really decoded; the end goes
// back to the headless kit.
bool StartDummyWindowKit();
void EndDummyWindowKit();

class KitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // A picture in the folder, loaded under the colour key in force.
    int Picture(const std::string& name, int w, int h, const std::vector<uint32_t>& rgb,
                Format format = Format::Bmp);
    // Fills the whole back buffer with one colour, blending off.
    void Fill(uint32_t rgb);

    std::filesystem::path dir;
};

// The same, working in the temporary folder, for relative paths.
class KitFolderTest : public KitTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path previous;
};

}  // namespace kit_test
