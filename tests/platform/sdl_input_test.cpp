// The window backend's input on SDL's dummy display: presses that go down and
// up between two ProcessMessage calls are seen for one whole frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/headless.h"
#include "platform/kit.h"

namespace {

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        headless::Install();
        headless::SetQuiet(true);
        headless::Uninstall();
        ASSERT_EQ(KitInit(), 0);
    }
    void TearDown() override {
        KitEnd();
        headless::Install();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
    }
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

TEST_F(SdlInputTest, PressesBetweenTwoFramesAreHeldForTheFrameAfter) {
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

}  // namespace
