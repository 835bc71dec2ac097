#include "shell/message_window.h"

#include <cstring>

#include "platform/kit.h"

int FrameBarH;
int FrameBarV;
int BlinkAlpha = 255;
int BlinkFading = 1;

CMessageWindow MessageWindow;

namespace {

// One step of the blink shared by every blinking text.
void StepBlink() {
    if (BlinkFading == 1) {
        BlinkAlpha -= 5;
        if (BlinkAlpha <= 0) BlinkFading = 0;
    } else {
        BlinkAlpha += 5;
        if (BlinkAlpha >= 255) BlinkFading = 1;
    }
}

int TextWidth(const char* text) {
    return GetTextWidth(text, static_cast<int>(std::strlen(text)), 0);
}

}  // namespace

void CMessageWindow::Init() {
    // The bars are drawn without colour key, so the key in force does not matter.
    FrameBarH = LoadImage("cg//frame.bmp", 0);
    FrameBarV = LoadImage("cg//frame2.bmp", 0);
}

void CMessageWindow::DrawBlinkText(int x, int y, const char* text, int colour) {
    StepBlink();
    const int w = TextWidth(text);
    SetBlendMode(BlendAlpha, BlinkAlpha);
    DrawTextFormat(x - w / 2, y, colour, "%s", text);
    SetBlendMode(BlendNone, 255);
}

void CMessageWindow::DrawMessageBox(int x, int y, const char* text, int colour, int background,
                                    int lineHeight, int alpha) {
    const int w = TextWidth(text);
    const int half = w / 2;
    const int left = x - half - 10;
    const int top = y - 10;
    const int right = x + half + 10;
    const int bottom = y + 2 * lineHeight;

    SetBlendMode(BlendAlpha, alpha);
    DrawImageStretched(left, top, right, bottom, background, 0);
    SetBlendMode(BlendNone, 255);

    DrawImageStretched(left, top, x - half - 5, bottom, FrameBarV, 0);
    DrawImageStretched(x + half + 5, top, right, bottom, FrameBarV, 0);
    // The top and bottom bars lie over the ends of the side bars.
    DrawImageStretched(left, top, right, top + 6, FrameBarH, 0);
    DrawImageStretched(left, bottom - 6, right, bottom, FrameBarH, 0);

    DrawTextFormat(x - half, y, colour, "%s", text);
}

void CMessageWindow::DrawCenteredText(int x, int y, const char* text, int colour) {
    const int w = TextWidth(text);
    DrawTextFormat(x - w / 2, y, colour, "%s", text);
}
