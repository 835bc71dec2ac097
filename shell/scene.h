// The title, game-over and game-clear scenes.
#pragma once

#include "shell/helpers.h"
#include "shell/message_window.h"

// The constructor leaves picture unset, so an Init method must come before any draw; each Run
// method keeps that order.
class CScene : public CMessageWindow {
public:
    Sprite picture;

    CScene() {}
    ~CScene() {}
    void RunTitle();
    void RunGameOver();
    void RunGameClear();
    void InitTitle();
    void InitGameOver();
    void InitGameClear();
    void DrawTitle();
    void DrawEnd();
};

extern CScene GameOverScene;
extern CScene GameClearScene;
