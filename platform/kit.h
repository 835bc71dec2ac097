// The game kit: window, frame, images, text, input, clock, random numbers and
// music. This is the only header of the platform layer that the game includes.
//
// Conventions the game relies on:
// - Image handles are positive ints; -1 (failed load) and 0 (never loaded) draw nothing.
// - Colours come from MakeColor and are passed unchanged to the drawing calls.
// - Rectangles are half-open: [x1, x2) by [y1, y2).
// - Texts are UTF-8; lengths are in bytes.
// - Paths may use '\' or '/' as separators, doubled separators count once, and a
//   name that does not exist is looked up case-insensitively in its folder.
#pragma once

// Start and end.
int ChangeWindowMode(int windowed);                       // 1 window, 0 full screen; before KitInit
int SetScreenMode(int width, int height, int depth, int refreshRate);  // before KitInit
int KitInit();                                            // 0, or -1 when no window can be had
int KitEnd();                                             // may be called twice
int SetWindowTitle(const char* title);

// Frames.
int ProcessMessage();                                     // 0 to go on; non-zero once closed or ended
int SetDrawTarget(int target);                            // -2: the back buffer
int ClearFrame();                                         // fills the back buffer with black
int PresentFrame();                                       // shows the back buffer, keeps its contents

// Clock and random numbers.
int GetMilliseconds(int unused);                          // 32-bit clock; use the signed difference
int RandomUpTo(int n);                                    // uniform 0..n inclusive, n >= 0

// Input.
int GetKeyStates(unsigned char* keys);                    // 256 bytes by PC scan code; 0 when filled
int GetMousePosition(int* x, int* y);                     // frame pixels, not clamped
int GetMouseButtons();                                    // bit 1 left, bit 2 right

enum KitScanCode { KeyEscape = 1, KeyEnter = 28, KeySpace = 57 };
enum KitMouseButton { MouseLeft = 1, MouseRight = 2 };

// Colours and images.
int MakeColor(int red, int green, int blue);
int SetTransparentColor(int red, int green, int blue);   // the key of images loaded afterwards
int LoadImage(const char* path, int unused);             // handle, or -1
int LoadImageTiles(const char* path, int count, int perRow, int rows, int tileWidth, int tileHeight,
                   int* handles, int unused);           // 0, or -1
int CutImage(int x, int y, int width, int height, int source);  // handle sharing pixels and key, or -1
int GetImageSize(int handle, int* width, int* height);  // 0, or -1

// Drawing; every draw honours the blend mode set last.
int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent);
int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent, int mirror);
int DrawRect(int x1, int y1, int x2, int y2, int colour, int fill);
enum KitBlendMode { BlendNone = 0, BlendAlpha = 1, BlendAdd = 2 };
int SetBlendMode(int mode, int value);                   // value clamped to 0..255

// Text in the default Japanese Gothic font.
int SetTextSize(int pixels);
int GetTextWidth(const char* text, int byteLength, int unused);
int DrawTextFormat(int x, int y, int colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Music.
int PlayMusicFile(const char* path, int playType);      // 3: loop endlessly
int StopMusicFile();
