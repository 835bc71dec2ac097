/*
 * Starts the game's objects on the headless kit, copies the positions of their cells, buttons and
 * markers into plain integer rectangles, and shuts the kit down again. ReadTargets works from
 * inside the data folder and changes the process's working directory to get there, so relative
 * paths used by other code meanwhile would resolve differently.
 */
#include "tools/soak/targets.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "campaign/countries.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "shell/winmain.h"
#include "strategy/commands.h"
#include "strategy/unit_list.h"

namespace soak {
namespace {

// A button's rectangle truncated toward zero, as the commands test it.
Rect ButtonRect(CCommand& group, int i) {
    double left, top, right, bottom;
    group.GetButtonRect(&left, &top, &right, &bottom, i);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

// The markers are tested as a 32 x 64 rectangle centred on the country's
// marker point (the country panel's marker size).
constexpr int MarkerWidth = 32;
constexpr int MarkerHeight = 64;

}  // namespace

// The return value decides whether the result counts: targets is already filled when the last
// step, going back to the start folder, fails.
bool ReadTargets(const std::string& dataDir, Targets* targets, std::string* why) {
    char previous[4096];
    // The current folder is read first, so chdir is tried only once there is a path to return to.
    if (getcwd(previous, sizeof previous) == nullptr || chdir(dataDir.c_str()) != 0) {
        *why = "cannot enter " + dataDir + ": " + std::strerror(errno);
        return false;
    }
    headless::Install();
    headless::SetQuiet(true);
    headless::SetRecording(false);
    if (KitInit() != 0) {
        *why = "the headless kit did not start";
        return false;
    }
    LoadGameObjects();
    UnitList.Init();

    *targets = Targets{};
    // Order matters: the script generator picks cells by index.
    for (const ListCell& cell : UnitList.cells)
        targets->unitCells.push_back({cell.left, cell.top, cell.right, cell.bottom});
    for (int i = 0; i < 4; ++i) targets->commands.push_back(ButtonRect(MyCommand, i));
    for (int i = 0; i < 2; ++i) targets->enemyCommands.push_back(ButtonRect(EnemyCommand, i));
    // Country 0 is left out, so country c is found at markers[c - 1].
    for (int c = 1; c < CountryCount; ++c) {
        const CountryRecord& record = Countries.country[c];
        const double halfW = MarkerWidth * 0.5, halfH = MarkerHeight * 0.5;
        // A marker point of (100, 200) gives left 84, top 168, right 116 and bottom 232.
        targets->markers.push_back({static_cast<int>(record.markerX - halfW), static_cast<int>(record.markerY - halfH),
                                    static_cast<int>(record.markerX + halfW),
                                    static_cast<int>(record.markerY + halfH)});
    }
    targets->turnEnd = ButtonRect(TurnEndCommand, 0);
    // Button 0 is not taken, so specials[0] is button 1.
    for (int i = 1; i <= 2; ++i) targets->specials.push_back(ButtonRect(BattleCommand, i));
    for (int i = 0; i < 2; ++i) targets->offer.push_back(ButtonRect(JudgeToNakama, i));

    KitEnd();
    headless::Uninstall();
    if (chdir(previous) != 0) {
        *why = std::string("cannot go back to the start folder: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace soak
