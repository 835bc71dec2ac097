// The rectangles the player can press, taken from the game's own objects after
// its start-up has filled them from the generated art.
#pragma once

#include <string>
#include <vector>

namespace soak {

// Inclusive bounds, as the game's mouse tests take them.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct Targets {
    std::vector<Rect> unitCells;    // the unit list, left to right
    std::vector<Rect> commands;     // the selected general's four commands
    std::vector<Rect> enemyCommands;  // attack and appease the selected country
    std::vector<Rect> markers;      // the enemy countries' markers on the map
    Rect turnEnd;
    std::vector<Rect> specials;     // charge and guard in battle
    std::vector<Rect> offer;        // take the beaten general, or not
};

// Runs the game's start-up on the headless kit in dataDir; false with the
// reason when the kit cannot start.
bool ReadTargets(const std::string& dataDir, Targets* targets, std::string* why);

}  // namespace soak
