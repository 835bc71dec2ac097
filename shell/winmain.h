// The program entry: start-up, the title, the strategy screen and the end.
#pragma once

// Returns the exit code: 0, or -1 when the kit cannot start.
int WinMain();
