/*
 * Runs the full-screen picture scenes. Each Run method loads its picture, then repeats its draw
 * method until the left button is down or the frame loop ends by itself. The caller is not told
 * which happened.
 */
#include "shell/scene.h"

#include "platform/kit.h"
#include "shell/frame_loop.h"

CScene GameOverScene;
CScene GameClearScene;

namespace {

constexpr const char* TitleText = "左クリックでスタート";
constexpr const char* EndText = "左クリックでゲーム終了";

// A scene's frames: the left button ends it before anything is drawn.
template <class Draw>
void RunSceneFrames(Draw draw) {
    unsigned char keys[256];
    RunFrameLoop(keys, false, [&] {
        // The button's level is tested, not a click, so one still held from the screen before ends
        // the scene with no frame shown.
        if ((GetMouseButtons() & MouseLeft) != 0) return FrameStep::Leave;
        draw();
        return FrameStep::Show;
    });
}

}  // namespace

// Each scene's one picture, loaded under its own colour key.
static void LoadPicture(Sprite& picture, const char* path, int r, int g, int b, int y) {
    // Set before the load, which takes the key in force.
    SetTransparentColor(r, g, b);
    picture.image = LoadImage(path, 0);
    picture.scale = 1.0;
    picture.x = 400;
    picture.y = y;
}

void CScene::InitTitle() { LoadPicture(picture, "cg//title.bmp", 0, 0, 0, 70); }

void CScene::InitGameOver() { LoadPicture(picture, "cg//GAME OVER.bmp", 0, 0, 150, 270); }

void CScene::InitGameClear() { LoadPicture(picture, "cg//Game Clear.bmp", 0, 0, 150, 270); }

void CScene::DrawTitle() {
    DrawRect(0, 0, 800, 600, MakeColor(115, 185, 210), 1);
    DrawSprites(&picture, 1);
    // Each call moves the shared alpha by 5, so fading from 255 to 0 takes 51 frames.
    DrawBlinkText(400, 550, TitleText, MakeColor(0, 0, 0));
}

void CScene::DrawEnd() {
    DrawRect(0, 0, 800, 600, MakeColor(115, 185, 210), 1);
    DrawSprites(&picture, 1);
    DrawBlinkText(400, 550, EndText, MakeColor(255, 255, 255));
}

void CScene::RunTitle() {
    InitTitle();
    RunSceneFrames([this] { DrawTitle(); });
}

void CScene::RunGameOver() {
    StopMusicFile();
    InitGameOver();
    RunSceneFrames([this] { DrawEnd(); });
}

void CScene::RunGameClear() {
    StopMusicFile();
    InitGameClear();
    RunSceneFrames([this] { DrawEnd(); });
}
