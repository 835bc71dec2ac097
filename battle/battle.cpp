#include "battle/battle.h"

CBattle BattleScene;
CBattleHud BattleHud;

// The battle is fought here once the battle scene is built; until then an
// attack returns at once with the tables unchanged.
void CBattle::Run(int, int, int, int) {}
