// The unit record and the two master tables of generals and soldier types.
#pragma once

enum Formation { FormationFront = 0, FormationRear = 1 };
enum AttackKind { AttackMelee = 0, AttackRanged = 6 };

struct UnitRecord {
    const char* name;
    double hp;
    double maxHp;
    double attack;
    double defence;
    int blockRate;
    double speed;
    int soldiers;
    int maxSoldiers;
    int image;
    int width;
    int height;
    int owner;
    double scale;
    int attackKind;
    int formation;
    unsigned char canAct;
};

constexpr int UnitCount = 21;

extern UnitRecord GeneralTable[UnitCount];

inline bool IsGeneralIndex(int general) { return general >= 0 && general < UnitCount; }
// A general index that names a general with HP above 0.
inline bool IsLiveGeneral(int general) { return IsGeneralIndex(general) && GeneralTable[general].hp > 0; }
extern UnitRecord SoldierTable[UnitCount];

void InitSoldierTable();
void InitGeneralTable();
