// Shared set-up and record readers for the strategy screen's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle.h"
#include "campaign/countries.h"
#include "campaign/units.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "shell/helpers.h"
#include "shell/hp_bar.h"
#include "shell/message_window.h"
#include "shell/winmain.h"
#include "strategy/commands.h"
#include "strategy/country_panel.h"
#include "strategy/strategy.h"
#include "strategy/turn.h"
#include "strategy/unit_list.h"
#include "tests/support/game_fixture.h"

namespace strategy_test {

inline void StartUp() { LoadGameObjects(); }

// What the strategy screen sets when it starts, without its frame loop.
inline void EnterStrategy() {
    UnitList.Init();
    SelectedGeneral = 0;
    SelectedCountry = -1;
    FinalStage = 0;
    Strategy.Load();
}

// The pictures do not exist in the test's folder, so the buttons sized from
// their picture get fixed sizes here.
inline void SizeButtons() {
    for (int i = 0; i < 5; ++i) {
        MyCommand.buttons[i].width = 100;  // 70 x 42 on screen
        MyCommand.buttons[i].height = 60;
    }
    for (int i = 0; i < 2; ++i) {
        EnemyCommand.buttons[i].width = 200;  // 140 x 35
        EnemyCommand.buttons[i].height = 50;
    }
    TurnEndCommand.buttons[0].width = 160;  // 80 x 30
    TurnEndCommand.buttons[0].height = 60;
}

// A fresh game on the strategy screen, with the globals at program start.
inline void FreshGame() {
    ResetGameState();
    StartUp();
    EnterStrategy();
    SizeButtons();
}

inline void Press(int x, int y) { headless::SetMouse(x, y, MouseLeft); }
inline void Hover(int x, int y) { headless::SetMouse(x, y, 0); }
inline void MouseAway() { headless::SetMouse(-100, -100, 0); }

inline void PressButton(const Button& b) { Press(b.x, b.y); }

// The texts drawn with DrawTextFormat since the record was cleared.
inline std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const auto& c : headless::Record()) {
        if (c.op == "DrawTextFormat") out.push_back(c.text);
    }
    return out;
}

inline bool DrewText(const std::string& text) {
    for (const auto& t : Texts()) {
        if (t == text) return true;
    }
    return false;
}

inline int CountText(const std::string& text) {
    int n = 0;
    for (const auto& t : Texts()) n += t == text;
    return n;
}

// The DrawTextFormat call of a text, or nullptr.
inline const headless::KitCall* TextCall(const std::string& text) {
    for (const auto& c : headless::Record()) {
        if (c.op == "DrawTextFormat" && c.text == text) return &c;
    }
    return nullptr;
}

inline int Arg(const headless::KitCall& c, size_t i) { return static_cast<int>(c.args.at(i)); }

// The alpha each button picture was drawn at in the strategy frame made at
// ProcessMessage call `call`, in drawing order: the value of the blend mode set
// just before each DrawImageRotated at a button's centre.
inline std::vector<int> ButtonAlphas(int call, const CCommand& group, int n) {
    std::vector<int> out;
    const auto& record = headless::Record();
    int lastBlend = -1;
    int next = 0;
    for (const auto& c : record) {
        if (c.call != call) continue;
        if (c.op == "SetBlendMode") lastBlend = static_cast<int>(c.args.at(1));
        if (c.op == "DrawImageRotated" && next < n && Arg(c, 0) == group.buttons[next].x &&
            Arg(c, 1) == group.buttons[next].y) {
            out.push_back(lastBlend);
            ++next;
        }
    }
    return out;
}

}  // namespace strategy_test
