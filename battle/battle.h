// The battle scene's entry.
#pragma once

class CBattle {
public:
    CBattle() {}
    ~CBattle() {}
    void Run(int playerGeneral, int playerCountry, int enemyGeneral, int enemyCountry);
};

extern CBattle BattleScene;
