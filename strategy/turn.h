// Turn sequencing and the enemy countries' decision.
#pragma once

enum EnemyAction { ActionAttack = 0, ActionRecruit = 1, ActionRest = 2 };

class CTurn {
public:
    unsigned char actionDecided;
    int turnImage;
    int turnCount;
    int currentCountry;

    void Init();
    void DrawInfo();
    void Process();
    void EnemyTurn();
    void EnableAllUnits();
    void EndPlayerTurn();
    void Advance();  // currentCountry + 1, ending the round on reaching 7
};

extern CTurn Turn;
extern int EnemyChoice;
extern unsigned char EmpireSpawned;
extern unsigned char KingdomSpawned;
