// The strategy screen: the game's main loop and its timed message.
#pragma once

#include "shell/message_window.h"

class CStrategy : public CMessageWindow {
public:
    int mapImage;
    int goalImage;
    unsigned char keys[256];

    void Run();
    void Load();
    void Draw();
    void ShowMessage(const char* text);
};

extern CStrategy Strategy;
extern int SelectedCountry;          // enemy country selected on the map, or -1
extern unsigned char FinalStage;     // 1 once the ancient country decides the game
