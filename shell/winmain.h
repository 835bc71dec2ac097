// The program entry: start-up, the title, the strategy screen and the end.
#pragma once

// The start-up steps that fill the game's objects, in their order; the kit
// must be running.
void LoadGameObjects();

// Returns the exit code: 0, or -1 when the kit cannot start.
int WinMain();
