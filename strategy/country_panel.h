// The country panel: map markers, the selected country's lines, unit icons and
// the unit status panel.
#pragma once

#include "shell/message_window.h"

class CCountryPanel : public CMessageWindow {
public:
    int hoverColour;

    void Update();
    void DrawCountryInfo(int country);
    void DrawUnitIcons(int country);
    void DrawUnitStatus(int x, int y, int general);
};

extern CCountryPanel CountryPanel;
