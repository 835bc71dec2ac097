// The program's entry, as the system calls the game's: the kit finds the
// game's files first, then hands over to the game.
#include "platform/data_folder.h"
#include "shell/winmain.h"

int main() {
    EnterDataFolder();
    return WinMain();
}
