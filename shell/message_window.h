// Text helpers shared by every screen: blinking text, the framed message box and
// centred text.
#pragma once

extern int FrameBarH;     // "cg//frame.bmp": top and bottom bars of a message box
extern int FrameBarV;     // "cg//frame2.bmp": left and right bars
extern int BlinkAlpha;    // shared by every blinking text, never reset
extern int BlinkFading;   // 1 while BlinkAlpha falls

class CMessageWindow {
public:
    void Init();
    void DrawBlinkText(int x, int y, const char* text, int colour);
    void DrawMessageBox(int x, int y, const char* text, int colour, int background, int lineHeight,
                        int alpha);
    void DrawCenteredText(int x, int y, const char* text, int colour);
};

extern CMessageWindow MessageWindow;
