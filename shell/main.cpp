/*
 * Hands control to WinMain, whose result becomes the exit code.
 */
#include "shell/winmain.h"

int main() { return WinMain(); }
