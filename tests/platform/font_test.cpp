// A font that fontconfig still lists from its cache but that has since been
// damaged: one line naming the file and why at the start, then the game goes
// on without text, as with no font at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/font_lookup.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "tests/platform/kit_fixture.h"

namespace fs = std::filesystem;

namespace {

// Fontconfig made to know one folder with a copy of the installed Japanese
// font, its cache in a folder of its own.
class FontFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string installed = FindJapaneseFont();
        if (installed.empty()) GTEST_SKIP() << "no Japanese font installed";
        char name[] = "/tmp/porteca-font-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        fs::create_directories(dir / "fonts");
        font = (dir / "fonts" / fs::path(installed).filename()).string();
        fs::copy_file(installed, font);
        std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "fonts").string()
                                          << "</dir><cachedir>" << (dir / "cache").string()
                                          << "</cachedir></fontconfig>\n";
        const char* previous = std::getenv("FONTCONFIG_FILE");
        if (previous) saved = previous;
        hadConfig = previous != nullptr;
        setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
        ASSERT_EQ(FindJapaneseFont(), font) << "fontconfig lists the copy and caches it";
    }
    void TearDown() override {
        KitEnd();
        headless::Install();
        if (dir.empty()) return;
        if (hadConfig) setenv("FONTCONFIG_FILE", saved.c_str(), 1);
        else unsetenv("FONTCONFIG_FILE");
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // The file changed in place: its folder, and so the cache, stay as they were.
    void Overwrite(const std::string& bytes, bool truncate) {
        std::ofstream out(font, std::ios::binary | std::ios::in | std::ios::out |
                                    (truncate ? std::ios::trunc : std::ios::openmode{}));
        out << bytes;
    }

    // What KitInit says, and whether a text then changes any pixel.
    void Start(std::string& said, bool& drawn) {
        headless::Install();
        headless::SetQuiet(false);
        testing::internal::CaptureStderr();
        ASSERT_EQ(KitInit(), 0);
        said = testing::internal::GetCapturedStderr();
        headless::SetQuiet(true);
        EXPECT_EQ(ProcessMessage(), 0);
        DrawTextFormat(10, 10, MakeColor(255, 255, 255), "%s", "ポルテカ");
        drawn = false;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x) drawn = drawn || kit_test::Rgb(x, y) != 0;
        EXPECT_EQ(GetTextWidth("ポルテカ", 12, 0) > 0, drawn);
    }

    fs::path dir;
    std::string font, saved;
    bool hadConfig = false;
};

TEST_F(FontFileTest, TheFontAsInstalledDrawsAndSaysNothing) {
    std::string said;
    bool drawn = false;
    Start(said, drawn);
    EXPECT_EQ(said, "");
    EXPECT_TRUE(drawn);
}

TEST_F(FontFileTest, ADamagedFontIsNamedOnceAndTheGameGoesOnWithoutText) {
    struct Case {
        const char* what;
        std::string bytes;
        bool truncate;
        const char* why;  // how the reason starts
    } const cases[] = {
        {"its start overwritten", std::string(4096, '\x5A'), false, "damaged, or no font ("},
        {"emptied", "", true, "empty file"},
    };
    for (const Case& c : cases) {
        Overwrite(c.bytes, c.truncate);
        std::string said;
        bool drawn = true;
        Start(said, drawn);
        const std::string start = "porteca: cannot open the font \"" + font + "\": " + c.why;
        EXPECT_EQ(said.compare(0, start.size(), start), 0) << c.what << ": " << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << c.what << ": one line: " << said;
        EXPECT_NE(said.find(": text will not be drawn\n"), std::string::npos) << c.what << ": " << said;
        EXPECT_FALSE(drawn) << c.what;
        KitEnd();
    }
}

}  // namespace
