// The window backend on SDL's dummy display: presses that go down and up
// between two ProcessMessage calls are seen for one whole frame, and the
// window shows the very pixels of the frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/headless.h"
#include "platform/kit.h"
#include "tests/platform/kit_fixture.h"

namespace {

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit_test::StartDummyWindowKit());
    }
    void TearDown() override { kit_test::EndDummyWindowKit(); }
};

// One pushed event: a mouse button or a key, going down or up.
struct Push {
    enum Kind { Button, Key, RepeatKey } kind;
    int code;  // SDL_BUTTON_* or SDL_SCANCODE_*
    bool down;
};

void PushEvent(const Push& p) {
    SDL_Event e{};
    if (p.kind == Push::Button) {
        e.type = p.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<Uint8>(p.code);
        e.button.state = p.down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
    } else {
        e.type = p.down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(p.code);
        e.key.state = p.down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = p.kind == Push::RepeatKey ? 1 : 0;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// SDL's own held state does not follow pushed events, so what these frames
// see is the latch alone.
struct Frame {
    std::vector<Push> before;  // pushed before the frame's ProcessMessage
    int buttons;               // GetMouseButtons in that frame
    int escape, space;         // those bytes of GetKeyStates
};

struct Case {
    const char* name;
    std::vector<Frame> frames;
};

TEST_F(SdlWindowTest, PressesBetweenTwoFramesAreHeldForTheFrameAfter) {
    constexpr int L = SDL_BUTTON_LEFT, R = SDL_BUTTON_RIGHT, M = SDL_BUTTON_MIDDLE;
    constexpr int Esc = SDL_SCANCODE_ESCAPE, Space = SDL_SCANCODE_SPACE;
    const Case cases[] = {
        {"left tap", {{{{Push::Button, L, true}, {Push::Button, L, false}}, 1, 0, 0}, {{}, 0, 0, 0}}},
        {"right tap", {{{{Push::Button, R, true}, {Push::Button, R, false}}, 2, 0, 0}, {{}, 0, 0, 0}}},
        {"both tapped, interleaved",
         {{{{Push::Button, L, true}, {Push::Button, R, true}, {Push::Button, L, false}, {Push::Button, R, false}},
           3, 0, 0},
          {{}, 0, 0, 0}}},
        {"two taps in a row", {{{{Push::Button, L, true}, {Push::Button, L, false}}, 1, 0, 0},
                               {{{Push::Button, L, true}, {Push::Button, L, false}}, 1, 0, 0},
                               {{}, 0, 0, 0}}},
        {"a press released a frame later is not stretched",
         {{{{Push::Button, L, true}}, 0, 0, 0}, {{{Push::Button, L, false}}, 0, 0, 0}}},
        {"tapped and pressed again: held by the press alone",
         {{{{Push::Button, L, true}, {Push::Button, L, false}, {Push::Button, L, true}}, 0, 0, 0},
          {{{Push::Button, L, false}}, 0, 0, 0}}},
        {"the middle button is no game button",
         {{{{Push::Button, M, true}, {Push::Button, M, false}}, 0, 0, 0}}},
        {"escape tap", {{{{Push::Key, Esc, true}, {Push::Key, Esc, false}}, 0, 1, 0}, {{}, 0, 0, 0}}},
        {"space tap beside a click",
         {{{{Push::Key, Space, true}, {Push::Button, L, true}, {Push::Key, Space, false}, {Push::Button, L, false}},
           1, 0, 1},
          {{}, 0, 0, 0}}},
        {"auto-repeat is no new press: a long press ends on its release",
         {{{{Push::Key, Esc, true}}, 0, 0, 0},
          {{{Push::RepeatKey, Esc, true}, {Push::Key, Esc, false}}, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ProcessMessage(), 0);  // nothing left over from the case before
        int frame = 0;
        for (const Frame& f : c.frames) {
            SCOPED_TRACE(testing::Message() << "frame " << ++frame);
            for (const Push& p : f.before) PushEvent(p);
            ASSERT_EQ(ProcessMessage(), 0);
            for (int read = 0; read < 2; ++read) {  // every read of the frame sees the same
                unsigned char keys[256];
                EXPECT_EQ(GetMouseButtons(), f.buttons);
                ASSERT_EQ(GetKeyStates(keys), 0);
                EXPECT_EQ(keys[KeyEscape], f.escape);
                EXPECT_EQ(keys[KeySpace], f.space);
            }
        }
    }
}

// The kit's one window.
SDL_Window* KitWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// The window buffer's top-left w x h pixels equal the frame's, colour bytes only.
bool WindowShowsFrame(SDL_Surface* surface, const uint32_t* frame, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < w; ++x)
            if ((row[x] ^ frame[static_cast<size_t>(y) * 800 + x]) & 0xFFFFFFu) return false;
    }
    return true;
}

TEST_F(SdlWindowTest, TheWindowShowsTheFrameAndKeepsItThroughAResize) {
    SDL_Window* window = KitWindow();
    ASSERT_NE(window, nullptr);
    auto draw = [](int shift) {
        for (int i = 0; i < 30; ++i)
            DrawRect(i * 20, i * 15, i * 20 + 37, i * 15 + 29, MakeColor(i * 6 + shift, 255 - i * 5, i * 3), 1);
    };
    ASSERT_EQ(ProcessMessage(), 0);
    ClearFrame();
    draw(0);
    ASSERT_EQ(PresentFrame(), 0);
    const std::vector<uint32_t> first(headless::BackBuffer(), headless::BackBuffer() + 800 * 600);
    EXPECT_EQ(first[0], 0xFF000000u + MakeColor(0, 255, 0));
    EXPECT_EQ(first[599 * 800 + 799], 0xFF000000u);  // what the clear left
    EXPECT_TRUE(WindowShowsFrame(SDL_GetWindowSurface(window), first.data(), 800, 600));

    // Someone resizes the window: the frame stays whole, the window shows its corner.
    SDL_SetWindowSize(window, 640, 480);
    ASSERT_EQ(ProcessMessage(), 0);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), headless::BackBuffer()));
    DrawRect(0, 0, 8, 8, MakeColor(1, 2, 3), 1);
    ASSERT_EQ(PresentFrame(), 0);
    SDL_Surface* small = SDL_GetWindowSurface(window);
    ASSERT_EQ(small->w, 640);
    EXPECT_TRUE(WindowShowsFrame(small, headless::BackBuffer(), 640, 480));
    EXPECT_EQ(headless::BackBuffer()[0] & 0xFFFFFFu, static_cast<uint32_t>(MakeColor(1, 2, 3)));
    EXPECT_EQ(headless::BackBuffer()[100], first[100]);

    // After the end the last frame is still there to read.
    ClearFrame();
    draw(9);
    const std::vector<uint32_t> last(headless::BackBuffer(), headless::BackBuffer() + 800 * 600);
    KitEnd();
    EXPECT_TRUE(std::equal(last.begin(), last.end(), headless::BackBuffer()));
}

}  // namespace
