// Where the game's files are when the game is started from another folder.
#pragma once

#include <string>

// The game loads its pictures and music by paths relative to the current
// folder. When that folder holds none of the entries of the data folder
// generated beside the executable (exeDir/game), the data folder is the one
// to run in; "" to stay where the game was started.
std::string DataFolderToEnter(const std::string& currentDir, const std::string& exeDir);

// Enters that folder for this process, saying on standard error when it cannot.
void EnterDataFolder();
