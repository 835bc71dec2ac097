// The title, game-over and game-clear scenes.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/message_window.h"
#include "shell/scene.h"
#include "tests/shell/record_util.h"
#include "tests/support/game_fixture.h"

using shell_test::IndexOf;
using shell_test::IntArgs;
using shell_test::Named;

namespace {

// Plays the title, game-over and game-clear scenes against the headless kit and checks the calls
// they make. Each row of Scenes pairs a CScene method with what it should load, draw and stop, so
// one test body covers all three. A test schedules input and the window's closing by call number,
// runs a scene until it returns, and then reads the kit's record and counters. The order is fixed:
// Install, then KitInit, then the schedule, then the scene.
struct SceneCase {
    const char* what;
    void (CScene::*run)();
    std::vector<int> key;
    const char* file;
    int pictureY;
    const char* text;
    std::vector<int> textColour;
    bool stopsMusic;
};

// Game over and game clear differ only in the method and the picture file; the title has its own
// colour key, height, text and text colour, and leaves the music alone.
const SceneCase Scenes[] = {
    {"title", &CScene::RunTitle, {0, 0, 0}, "cg//title.bmp", 70, "左クリックでスタート", {0, 0, 0}, false},
    {"game over", &CScene::RunGameOver, {0, 0, 150}, "cg//GAME OVER.bmp", 270, "左クリックでゲーム終了",
     {255, 255, 255}, true},
    {"game clear", &CScene::RunGameClear, {0, 0, 150}, "cg//Game Clear.bmp", 270, "左クリックでゲーム終了",
     {255, 255, 255}, true},
};

class SceneTest : public GameTest {
protected:
    // OneFrameOfEachScene sets a text width of 5, which is put back to 0 here so that it doesn't
    // carry over into later tests.
    void TearDown() override {
        headless::UseFixedTextWidth(0);
        GameTest::TearDown();
    }
};

TEST_F(SceneTest, OneFrameOfEachScene) {
    // Music from before the scene: only a file that can be read counts as playing.
    const std::filesystem::path music = std::filesystem::temp_directory_path() / "porteca_scene_music.mp3";
    std::ofstream(music, std::ios::binary) << "ID3 not really music";
    for (const SceneCase& c : Scenes) {
        // Each scene starts on a fresh kit, so Presented counts its frames alone.
        headless::Install();
        headless::SetQuiet(true);
        ResetGameState();
        ASSERT_EQ(KitInit(), 0);
        headless::UseFixedTextWidth(5);
        PlayMusicFile(music.c_str(), 3);
        // Without music playing now, the later check that a scene stopped it would pass for
        // nothing.
        ASSERT_FALSE(headless::MusicPlaying().empty());
        // Call 1 lets a frame through and call 2 reports the closed window.
        headless::CloseAt(2);  // one frame
        // Clears away the calls made by the preparation, so that position 0 is the scene's own
        // first call.
        headless::ClearRecord();
        CScene scene;
        (scene.*c.run)();

        EXPECT_EQ(headless::Presented(), 1) << c.what;
        EXPECT_EQ(headless::MusicPlaying().empty(), c.stopsMusic) << c.what;
        if (c.stopsMusic) {
            EXPECT_EQ(IndexOf("StopMusicFile"), 0) << c.what << ": the music stops first";
        } else {
            EXPECT_EQ(IndexOf("StopMusicFile"), -1) << c.what;
        }

        // Set-up: the colour key, then the picture.
        const int key = IndexOf("SetTransparentColor");
        const int load = IndexOf("LoadImage", c.file);
        ASSERT_GE(key, 0) << c.what;
        // IndexOf gives -1 for a call that wasn't made. As key is at least 0 here, this also fails
        // when the picture wasn't loaded.
        ASSERT_GT(load, key) << c.what;
        EXPECT_EQ(IntArgs(headless::Record()[key]), c.key) << c.what;
        EXPECT_EQ(scene.picture.x, 400) << c.what;
        EXPECT_EQ(scene.picture.y, c.pictureY) << c.what;
        EXPECT_EQ(scene.picture.scale, 1.0) << c.what;

        // The frame: the left button is read before anything is drawn.
        const int clear = IndexOf("ClearFrame");
        // If ClearFrame is missing, clear is -1 and turns into a huge start position; the search
        // then finds nothing, and the next check fails on -1 > -1.
        const int buttons = IndexOf("GetMouseButtons", {}, clear);
        const int background = IndexOf("DrawRect", {}, clear);
        ASSERT_GT(buttons, clear) << c.what;
        ASSERT_GT(background, buttons) << c.what;
        EXPECT_EQ(IntArgs(headless::Record()[background]),
                  (std::vector<int>{0, 0, 800, 600, MakeColor(115, 185, 210), 1}))
            << c.what;

        const auto pictures = Named("DrawImageRotated");
        ASSERT_EQ(pictures.size(), 1u) << c.what;
        EXPECT_EQ(pictures[0].args,
                  (std::vector<double>{400, static_cast<double>(c.pictureY), 1.0, 0.0,
                                       static_cast<double>(scene.picture.image), 1, 0}))
            << c.what;

        const auto texts = Named("DrawTextFormat");
        ASSERT_EQ(texts.size(), 1u) << c.what;
        EXPECT_EQ(texts[0].text, c.text) << c.what;
        // The fixed width counts bytes, not characters. The title's ten characters take 30 bytes
        // in UTF-8, so the width is 150 and the text starts at 400 - 75 = 325. The end scenes have
        // 33 bytes: 165 / 2 rounds down to 82, giving 318.
        const int width = 5 * static_cast<int>(std::string(c.text).size());
        const int colour = MakeColor(c.textColour[0], c.textColour[1], c.textColour[2]);
        EXPECT_EQ(IntArgs(texts[0]), (std::vector<int>{400 - width / 2, 550, colour})) << c.what;
        EXPECT_EQ(headless::BlendMode(), 0) << c.what << ": the frame ends with blending off";
        KitEnd();
    }
    std::filesystem::remove(music);
}

TEST_F(SceneTest, AHeldLeftButtonEndsTheSceneBeforeItsFrameIsShown) {
    // A press at call n lets n - 1 frames through: from call 3, two are shown and the third is
    // given up.
    struct Case {
        const char* what;
        int pressedFrom;    // call from which the left button is held
        int buttons;
        int presented;
    } const cases[] = {
        {"held from the start: nothing shown", 1, MouseLeft, 0},
        {"pressed on the third frame: two shown", 3, MouseLeft, 2},
        {"left and right together count", 2, MouseLeft | MouseRight, 1},
    };
    for (const SceneCase& s : Scenes) {
        for (const Case& c : cases) {
            headless::Install();
            headless::SetQuiet(true);
            ResetGameState();
            ASSERT_EQ(KitInit(), 0);
            headless::MouseAt(c.pressedFrom, 10, 10, c.buttons);
            // A limit for a scene that misses the button: it would end at call 50 and fail the
            // counts below instead of running on.
            headless::CloseAt(50);
            CScene scene;
            (scene.*s.run)();
            EXPECT_EQ(headless::Presented(), c.presented) << s.what << ", " << c.what;
            EXPECT_EQ(headless::Calls(), c.pressedFrom) << s.what << ", " << c.what << ": ended at once";
            EXPECT_GE(IndexOf("LoadImage", s.file), 0) << s.what << ": the picture is loaded all the same";
            // The last frame was cleared but nothing was drawn on it.
            const auto& record = headless::Record();
            // IndexOf finds the first match, so the last ClearFrame needs a loop of its own.
            int lastClear = -1;
            for (size_t i = 0; i < record.size(); ++i) {
                if (record[i].op == "ClearFrame") lastClear = static_cast<int>(i);
            }
            // A start of -1 would make both searches below come back empty and pass without
            // checking anything.
            ASSERT_GE(lastClear, 0);
            EXPECT_EQ(IndexOf("DrawRect", {}, lastClear), -1) << s.what << ", " << c.what;
            EXPECT_EQ(IndexOf("PresentFrame", {}, lastClear), -1) << s.what << ", " << c.what;
            KitEnd();
        }
    }
}

TEST_F(SceneTest, TheRightButtonDoesNotEndAScene) {
    // The button is down from the first call, so a scene that took it for the left one would show
    // no frame instead of five.
    headless::MouseAt(1, 10, 10, MouseRight);
    headless::CloseAt(6);
    CScene scene;
    scene.RunTitle();
    EXPECT_EQ(headless::Presented(), 5);
}

TEST_F(SceneTest, ClosedWindowOrFailedKeyReadEndsTheScene) {
    // The key read fails well before the window closes, so three frames and four calls show that
    // the failure alone ended the scene.
    headless::KeyFailAt(4);
    headless::CloseAt(50);
    CScene scene;
    scene.RunTitle();
    EXPECT_EQ(headless::Presented(), 3);
    EXPECT_EQ(headless::Calls(), 4);
}

TEST_F(SceneTest, EndScenesGoOnBlinkingFromWhereTheTitleLeft) {
    headless::CloseAt(4);  // three title frames: 250, 245, 240
    CScene title;
    title.RunTitle();
    // This restarts the kit's call count between the scenes. ResetGameState is not called here, as
    // what passes from one scene to the next is being measured.
    headless::Install();
    headless::SetQuiet(true);
    ASSERT_EQ(KitInit(), 0);
    headless::CloseAt(3);  // two game-over frames
    headless::ClearRecord();
    // A different CScene object from the title's, so the blink value has to live outside the
    // single object for the count to go on.
    GameOverScene.RunGameOver();
    std::vector<int> alphas;
    for (const auto& call : Named("SetBlendMode")) {
        // A frame also sets the blend mode to turn blending off; those calls are passed over,
        // leaving one alpha a frame.
        if (call.args[0] == static_cast<double>(BlendAlpha)) alphas.push_back(static_cast<int>(call.args[1]));
    }
    // The value falls by 5 a frame: the title stopped at 240, so the next two are 235 and 230. A
    // scene starting afresh would give 250 and 245.
    EXPECT_EQ(alphas, (std::vector<int>{235, 230}));
}

}  // namespace
