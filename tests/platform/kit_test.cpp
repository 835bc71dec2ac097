// The kit's start and end, frames, input, clock and random numbers.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/random.h"
#include "tests/platform/kit_fixture.h"

using kit_test::KitTest;
using kit_test::Rgb;

namespace {

class KitLifeTest : public KitTest {};

// The clock moves one millisecond per read here, so 40 reads after the first must differ by 40.
// From 0x7FFFFFF0 the last read is 0x80000018, negative as an int. Subtracting as unsigned still
// gives 40, where a signed subtraction would overflow.
TEST_F(KitLifeTest, ClockDifferencesSurviveTheWrap) {
    for (uint32_t start : {0u, 0x7FFFFFF0u, 0xFFFFFFF0u}) {
        headless::SetClockStart(start);
        const int first = GetMilliseconds(0);
        EXPECT_EQ(static_cast<uint32_t>(first), start);
        int last = first;
        for (int i = 0; i < 40; ++i) last = GetMilliseconds(0);
        EXPECT_EQ(static_cast<int>(static_cast<unsigned>(last) - static_cast<unsigned>(first)), 40)
            << "from " << start;
    }
}

TEST_F(KitLifeTest, RandomUpToStaysInRangeAndHitsEveryValue) {
    // The bound is inclusive, so 0 can only give 0, and for 2147483647 the count of values, n + 1,
    // no longer fits an int.
    for (int n : {0, 1, 6, 99, 1000000, 2147483647}) {
        for (int i = 0; i < 2000; ++i) {
            const int r = RandomUpTo(n);
            ASSERT_GE(r, 0) << n;
            ASSERT_LE(r, n) << n;
        }
    }
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(RandomUpTo(6));
    // 0 to 6 is seven values; with 2000 even draws the chance of missing one is negligible.
    EXPECT_EQ(seen.size(), 7u);
    int top = 0;  // the largest range reaches its upper half too
    // About half of all even draws over this range lie above 2^30, so 64 in a row below it would
    // mean the upper half is out of reach.
    for (int i = 0; i < 64; ++i) top = std::max(top, RandomUpTo(2147483647));
    EXPECT_GT(top, 1 << 30);
}

TEST_F(KitLifeTest, OneSeedGivesOneSequence) {
    // Each call restarts the kit, with the seed set between Install and KitInit, so both sequences
    // are read from their very beginning.
    auto sequence = [](uint32_t seed) {
        headless::Install();
        headless::SetQuiet(true);
        headless::SetSeed(seed);
        EXPECT_EQ(KitInit(), 0);
        std::vector<int> out;
        for (int i = 0; i < 50; ++i) out.push_back(RandomUpTo(1000));
        return out;
    };
    EXPECT_EQ(sequence(7), sequence(7));
    EXPECT_NE(sequence(7), sequence(8));
    // The generator is the published MT19937, so the sequence is the same
    // with every compiler and library.
    KitRandom mt(5489u);
    // Discards 9999 outputs, so that the next one is the 10000th, the check value the C++ standard
    // gives for mt19937 with its default seed 5489.
    for (int i = 1; i < 10000; ++i) mt.Next();
    EXPECT_EQ(mt.Next(), 4123659995u);
    KitRandom byOne(1u);
    EXPECT_EQ(byOne.Next(), 1791095845u);
}

TEST_F(KitLifeTest, ProcessMessageFollowsTheScript) {
    // The first argument is the number of the ProcessMessage call at which the event takes effect.
    // Row i of the table, counted from 0, is call i + 1, so the first row sees nothing yet and the
    // cursor appears in the second.
    headless::MouseAt(2, -15, 640, MouseLeft | MouseRight);
    headless::KeyAt(2, KeyEscape, true);
    headless::KeyAt(3, KeyEscape, false);
    headless::KeyFailAt(3);
    headless::CloseAt(4);
    unsigned char keys[256];
    struct Frame {
        int result, keyResult, escape, x, y, buttons;
    } const frames[] = {
        {0, 0, 0, 0, 0, 0},
        {0, 0, 1, -15, 640, MouseLeft | MouseRight},  // the cursor outside the frame is not clamped
        {0, -1, 0, -15, 640, MouseLeft | MouseRight},
        {-1, 0, 0, -15, 640, MouseLeft | MouseRight},
        {-1, 0, 0, -15, 640, MouseLeft | MouseRight},
    };
    for (const Frame& f : frames) {
        // Taken before ProcessMessage, so it names the call about to be made.
        const int call = headless::Calls() + 1;
        EXPECT_EQ(ProcessMessage() != 0, f.result != 0) << "call " << call;
        if (f.result == 0) {
            EXPECT_EQ(GetKeyStates(keys) != 0, f.keyResult != 0) << "call " << call;
            // The array is uninitialised, so its bytes are looked at only when the read is
            // expected to succeed.
            if (f.keyResult == 0) {
                EXPECT_EQ(keys[KeyEscape], f.escape) << "call " << call;
            }
        }
        // Starts from 1, which no row expects, so a call that left x and y alone would show.
        int x = 1, y = 1;
        GetMousePosition(&x, &y);
        EXPECT_EQ(x, f.x) << "call " << call;
        EXPECT_EQ(y, f.y) << "call " << call;
        EXPECT_EQ(GetMouseButtons(), f.buttons) << "call " << call;
    }
}

TEST_F(KitLifeTest, KitEndTwiceAndEverythingAfterItIsHarmless) {
    Fill(0x102030);
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(KitEnd(), 0);
    EXPECT_EQ(KitEnd(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_NE(ProcessMessage(), 0);
    unsigned char keys[256];
    EXPECT_NE(GetKeyStates(keys), 0);
    // The count before the drawing calls; PresentFrame on an ended kit must not raise it.
    const int presented = headless::Presented();
    ClearFrame();
    DrawRect(0, 0, 800, 600, MakeColor(255, 255, 255), 1);
    DrawImageStretched(0, 0, 800, 600, 1, 0);
    DrawTextFormat(0, 0, MakeColor(255, 255, 255), "%s", "後");
    PresentFrame();
    EXPECT_EQ(headless::Presented(), presented);
    // Still the colour filled in before KitEnd, so neither the clear nor the white rectangle
    // reached the back buffer.
    EXPECT_EQ(Rgb(400, 300), 0x102030u);
    ASSERT_TRUE(kit_test::WriteBytes(Path("tune.mp3"), "ID3 not really music"));
    EXPECT_EQ(PlayMusicFile(Path("tune.mp3").c_str(), 3), -1);
    EXPECT_EQ(headless::MusicPlaying(), "");
    EXPECT_EQ(StopMusicFile(), 0);
    EXPECT_EQ(LoadImage(Path("tune.mp3").c_str(), 0), -1);
}

// Sets an environment variable, or unsets it for null, until the end of the scope.
class ScopedEnv {
public:
    // The old value is copied because setenv may invalidate what getenv returned. The name is kept
    // as a bare pointer and must outlive the object, as the string literals used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // A variable that was unset before is unset again, not left as an empty string, which getenv
    // would tell apart.
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST_F(KitLifeTest, KitInitFailsWhenAskedOrWithoutDisplay) {
    headless::Install();
    headless::SetQuiet(true);
    // Set after Install and before KitInit, the call it makes fail.
    headless::SetKitInitFails(true);
    EXPECT_EQ(KitInit(), -1);
    EXPECT_NE(ProcessMessage(), 0);

    // The window backend with no display to open it on says why in one line,
    // and nothing of the display libraries' own (without XDG_RUNTIME_DIR the
    // Wayland one has a line of its own).
    struct Case {
        const char* what;
        const char* display;
        const char* driver;  // SDL_VIDEODRIVER
        const char* said;
    } const cases[] = {
        {"no display set", nullptr, nullptr, "no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
        {"a display that is not there", ":9731", nullptr, "no display (none answered at DISPLAY=\":9731\")"},
        {"X11 asked for by name", nullptr, "x11", "x11 not available (SDL_VIDEODRIVER=\"x11\")"},
    };
    for (const Case& c : cases) {
        // Both display variables are controlled in every case, so the result does not depend on
        // the desktop the tests run on. The old values come back at the end of each round.
        ScopedEnv display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", nullptr),
            runtime("XDG_RUNTIME_DIR", nullptr), driver("SDL_VIDEODRIVER", c.driver);
        headless::Install();
        // Leaves the headless backend, so that the next KitInit tries to open a real window.
        headless::Uninstall();
        testing::internal::CaptureStderr();
        EXPECT_EQ(KitInit(), -1) << c.what;
        // Compares the whole captured output, so an extra line from a display library fails the
        // case too.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("porteca: cannot open the game window: ") + c.said + "\n")
            << c.what;
        EXPECT_NE(ProcessMessage(), 0) << c.what;
    }

    // After either failure the kit starts as usual, blending off and the key black.
    headless::Install();
    headless::SetQuiet(true);
    // Values other than the defaults, set before the start, so that the checks below show KitInit
    // itself putting them back.
    SetBlendMode(BlendAlpha, 3);
    SetTransparentColor(1, 2, 3);
    EXPECT_EQ(KitInit(), 0);
    EXPECT_EQ(headless::BlendMode(), BlendNone);
    EXPECT_EQ(headless::TransparentColor(), 0u);
    EXPECT_EQ(ProcessMessage(), 0);
}

// Codes go by key position, not by letter: Q is 16 and P is 25, nine places along the same row.
// Keys of the extended set carry 128 on top, so keypad Enter is 28 + 128 = 156. A key without a
// code gives 0.
TEST_F(KitLifeTest, KeysFollowTheClassicPcScanCodes) {
    struct Case {
        SDL_Scancode sdl;
        int pc;
    } const cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},  {SDL_SCANCODE_1, 2},       {SDL_SCANCODE_0, 11},    {SDL_SCANCODE_Q, 16},
        {SDL_SCANCODE_P, 25},      {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_A, 30},    {SDL_SCANCODE_L, 38},
        {SDL_SCANCODE_Z, 44},      {SDL_SCANCODE_M, 50},      {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_F1, 59},
        {SDL_SCANCODE_F12, 88},    {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_UP, 200}, {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_LEFT, 203},  {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PcScanCode(c.sdl), c.pc) << SDL_GetScancodeName(c.sdl);
    // No two keys share a code.
    std::set<int> codes;
    int mapped = 0;
    // Keys that give 0 are left out. Two keys with one code would raise the count twice but the
    // set once, so the sizes would differ. Codes stay below 256 because they index the 256-byte
    // array GetKeyStates fills.
    for (int sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl)
        if (int pc = PcScanCode(sdl)) {
            ++mapped;
            codes.insert(pc);
            EXPECT_LT(pc, 256);
        }
    EXPECT_EQ(codes.size(), static_cast<size_t>(mapped));
}

}  // namespace
