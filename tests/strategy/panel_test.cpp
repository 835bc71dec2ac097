// The country panel and the unit list: selections by mouse, the texts and
// their places, the status panel, the red cover and the selection pulse.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "strategy_support.h"

using namespace strategy_test;

namespace {

// Drives CountryPanel and UnitList one call at a time on the headless kit and compares the
// recorded drawing calls with exact places and colours. A case sets up a fresh game, changes the
// global tables and the selection, places the mouse, clears the record, makes the call under test
// and then reads the globals and the record. That order matters: FreshGame resets the selections
// and tables, so changes come after it, and ClearRecord comes last so that set-up drawing is not
// counted. Outlines, Filled and IndexOf turn the record into values that can be compared.
class PanelTest : public GameTest {
protected:
    // The fixed width of 8 pixels a byte is what the centred text places below are worked out
    // from. The mouse starts outside the screen, so a test that does not place it sees no hover
    // and no press.
    void SetUp() override {
        GameTest::SetUp();
        FreshGame();
        headless::UseFixedTextWidth(8);
        MouseAway();
    }
};

// Holds the four corner values just as they were passed to the drawing call; right and bottom are
// coordinates, not a width and a height.
struct Rect {
    int left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Rect. It makes a failed comparison print the corners.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

// The outlines (unfilled DrawRect) of one colour since the record was cleared.
std::vector<Rect> Outlines(int colour) {
    std::vector<Rect> out;
    for (const auto& c : headless::CallsNamed("DrawRect")) {
        // A DrawRect record holds the corners in arguments 0 to 3, the colour in 4 and the fill
        // flag in 5. Arg truncates to int and throws if the argument is absent.
        if (Arg(c, 5) == 0 && Arg(c, 4) == colour) out.push_back({Arg(c, 0), Arg(c, 1), Arg(c, 2), Arg(c, 3)});
    }
    return out;
}

// The counterpart of Outlines for fill flag 1, in drawing order; the unit list's cover is checked
// with it.
std::vector<Rect> Filled(int colour) {
    std::vector<Rect> out;
    for (const auto& c : headless::CallsNamed("DrawRect")) {
        if (Arg(c, 5) == 1 && Arg(c, 4) == colour) out.push_back({Arg(c, 0), Arg(c, 1), Arg(c, 2), Arg(c, 3)});
    }
    return out;
}

// Index in the record of the first call matching, or -1.
int IndexOf(const std::string& op, const std::string& text = "", double firstArg = -1e9) {
    // An empty text or a firstArg of -1e9 leaves that test out. The result is a position in
    // drawing order, and -1 sorts before each real one, so a "drawn before" check needs a separate
    // check that the call exists.
    const auto& record = headless::Record();
    for (size_t i = 0; i < record.size(); ++i) {
        const auto& c = record[i];
        if (c.op != op) continue;
        if (!text.empty() && c.text != text) continue;
        if (firstArg != -1e9 && (c.args.empty() || c.args[0] != firstArg)) continue;
        return static_cast<int>(i);
    }
    return -1;
}

// ---- the markers

TEST_F(PanelTest, MarkersAreHoveredSelectedAndClearedByTheMouse) {
    // 野良's marker box: 32 x 64 around (414, 212), x 398-430, y 180-244.
    const Rect strayHover{398, 181, 430, 243};
    const int grey = MakeColor(140, 140, 140);
    struct Case {
        const char* what;
        int x, y, buttons;
        int selectedBefore;
        int selectedAfter;
        bool hoverFrame;
    };
    // Both edges of the marker box count as inside: x 430 selects, x 431 does not. A press on an
    // unselected marker still gives the grey outline in that frame, so the outline goes by the
    // selection as it was before the press.
    const Case cases[] = {
        {"hover draws the grey outline", 414, 212, 0, -1, -1, true},
        {"no grey outline on the selected country", 414, 212, 0, CountryStray, CountryStray, false},
        {"a press selects", 414, 212, MouseLeft, -1, CountryStray, true},
        {"the bottom-right corner is inside", 430, 244, MouseLeft, -1, CountryStray, true},
        {"one pixel right of it is not", 431, 244, MouseLeft, -1, -1, false},
        {"an inactive country's marker selects nothing", 537, 354, MouseLeft, -1, -1, false},
        {"the right button clears", -100, -100, MouseRight, CountryPolice, -1, false},
        {"the right button wins over a press", 414, 212, MouseLeft | MouseRight, -1, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshGame();
        // Has to follow FreshGame, which sets SelectedCountry to -1.
        SelectedCountry = c.selectedBefore;
        headless::SetMouse(c.x, c.y, c.buttons);
        headless::ClearRecord();
        CountryPanel.Update();
        EXPECT_EQ(SelectedCountry, c.selectedAfter);
        const std::vector<Rect> frames = Outlines(grey);
        EXPECT_EQ(frames == std::vector<Rect>{strayHover}, c.hoverFrame);
        // When no outline is expected, the comparison above would also pass with an outline in a
        // wrong place; the count rules that out.
        EXPECT_EQ(frames.size(), c.hoverFrame ? 1u : 0u);
    }
}

// ---- the right panel's lines

TEST_F(PanelTest, TheSelectedCountrysLinesAndNothingWithoutOne) {
    // The living generals' soldiers give 5 + 6 = 11, the number in the expected "兵士数11人"; counting
    // the fallen one would give 18.
    GeneralTable[3].soldiers = 5;
    GeneralTable[4].soldiers = 6;
    GeneralTable[5].soldiers = 7;
    GeneralTable[5].hp = 0;  // a fallen general's soldiers do not count
    Countries.country[CountryStray].hostility = 12;
    SelectedCountry = CountryStray;
    headless::ClearRecord();
    CountryPanel.DrawCountryInfo(SelectedCountry);
    struct Line {
        const char* text;
        int y;
    };
    const Line lines[] = {{"野良", 2}, {"兵士数11人", 30}, {"敵対度12", 60}, {"税収500", 90}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        const headless::KitCall* call = TextCall(line.text);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(Arg(*call, 0), 640);
        EXPECT_EQ(Arg(*call, 1), line.y);
        EXPECT_EQ(Arg(*call, 2), MakeColor(255, 255, 255));
    }
    headless::ClearRecord();
    // A country of -1 must make no kit call of any kind, not merely draw no text.
    CountryPanel.DrawCountryInfo(-1);
    EXPECT_TRUE(headless::Record().empty());
}

// ---- the icons and the status panel

TEST_F(PanelTest, OnlyTheFirstHoveredIconOpensTheStatusPanel) {
    const int yellow = MakeColor(255, 255, 0);
    struct Case {
        const char* what;
        int selected;
        int x, y;
        const char* statusName;  // nullptr: no panel
        Rect outline;
    };
    // Icons are 35 pixels wide and include both edges, so x 675 lies in 640-675 and in 675-710,
    // and the first one tested takes the hover. The country's icons touch, while the player's
    // start 100 pixels apart, which leaves a gap at x 300.
    const Case cases[] = {
        {"the shared edge of two icons goes to the earlier", CountryStray, 675, 130, "ディラ", {640, 120, 675, 155}},
        {"the second icon of the country", CountryStray, 680, 130, "シャチ", {675, 120, 710, 155}},
        {"the third icon", CountryStray, 710 + 1, 155, "ケンドウ", {710, 120, 745, 155}},
        {"the player's first icon", -1, 234, 550, "マスター", {234, 550, 269, 585}},
        {"the player's second icon, with a country selected", CountryStray, 369, 585, "カニ", {334, 550, 369, 585}},
        {"between the player's icons", -1, 300, 560, nullptr, {}},
        {"the country's icons are not drawn without a selection", -1, 650, 130, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshGame();
        SelectedCountry = c.selected;
        Hover(c.x, c.y);
        headless::ClearRecord();
        CountryPanel.DrawUnitIcons(SelectedCountry);
        const std::vector<Rect> outlines = Outlines(yellow);
        // "兵士" is a heading of the status panel, so its count tells whether the panel was drawn,
        // and a count of 1 that it was drawn once.
        EXPECT_EQ(CountText("兵士"), c.statusName ? 1 : 0);
        if (!c.statusName) {
            EXPECT_TRUE(outlines.empty());
            // The checks below need a name; a std::string must not be built from a null pointer.
            continue;
        }
        EXPECT_EQ(outlines, std::vector<Rect>{c.outline});
        EXPECT_EQ(CountText(c.statusName), 1);
    }
}

// The player's first icon spans x 234 to 269: its bars are centred on 251, the
// HP bar at the icon's bottom (585), the soldier bar 7 lower.
TEST_F(PanelTest, IconBarsFillByHpAndSoldiers) {
    struct Case {
        const char* what;
        double hp, maxHp;
        int soldiers, maxSoldiers;
        int hpFillRight, soldierFillRight;
    };
    // A bar is 32 pixels wide, from 235 to 267. Half the HP is 2000 of 4000, which fills 16 and
    // ends at 251; 2 of 8 soldiers fill 8 and end at 243. With 0 of 0 the fill has no width and
    // ends at 235, so the maximum must not be divided by when it is 0.
    const Case cases[] = {
        {"full", 4000, 4000, 8, 8, 267, 267},
        {"half the HP truncated, a quarter of the soldiers", 2000.9, 4000.5, 2, 8, 251, 243},
        {"no soldier places left: an empty bar", 4000, 4000, 0, 0, 267, 235},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshGame();
        UnitRecord& g = GeneralTable[0];
        g.hp = c.hp;
        g.maxHp = c.maxHp;
        g.soldiers = c.soldiers;
        g.maxSoldiers = c.maxSoldiers;
        headless::ClearRecord();
        CountryPanel.DrawUnitIcons(-1);
        std::vector<Rect> hpBar, soldierBar;
        for (const auto& k : headless::CallsNamed("DrawImageStretched")) {
            const Rect r{Arg(k, 0), Arg(k, 1), Arg(k, 2), Arg(k, 3)};
            // Left edge 235 belongs to the player's first icon; the bars of the other icons start
            // elsewhere. The top then tells the HP bar from the soldier bar.
            if (r.left != 235) continue;
            if (r.top == 585) hpBar.push_back(r);
            if (r.top == 592) soldierBar.push_back(r);
        }
        // The full-width background is drawn first and the fill over it, so a full bar gives the
        // same rectangle twice. The outer parentheses keep the commas in the braces from splitting
        // the macro's arguments.
        EXPECT_EQ(hpBar, (std::vector<Rect>{{235, 585, 267, 589}, {235, 585, c.hpFillRight, 589}}));
        EXPECT_EQ(soldierBar, (std::vector<Rect>{{235, 592, 267, 596}, {235, 592, c.soldierFillRight, 596}}));
    }
}

TEST_F(PanelTest, TheStatusPanelShowsTheGeneralAndItsSoldierType) {
    // The fractions show that values are cut, not rounded: 1234.9 must read "1234" and 12500.9
    // "12500". The values all differ, so a row that shows the wrong field is caught.
    UnitRecord& g = GeneralTable[3];
    g.maxHp = 12500.9;
    g.hp = 1234.9;
    g.attack = 680.5;
    g.defence = 35;
    g.speed = 400.7;
    g.blockRate = 21;
    g.maxSoldiers = 30;
    g.soldiers = 17;
    UnitRecord& s = SoldierTable[3];
    s.maxHp = 901.5;
    s.hp = 450.2;
    s.attack = 77.7;
    s.defence = 8;
    s.speed = 3.9;
    s.blockRate = 4;
    // Sets a size other than 14 before the record is cleared, so the only size change found later
    // is one made by the panel itself.
    SetTextSize(16);
    headless::ClearRecord();
    CountryPanel.DrawUnitStatus(300, 70, 3);

    struct Row {
        const char* value;
        int y;
    };
    // Places follow from the panel's corner (300, 70): values stand 120 to the right, the
    // general's first row 40 down and the soldier type's first row 250 down.
    const Row rows[] = {
        {"12500", 110}, {"1234", 130}, {"680", 150}, {"35", 170}, {"400", 190}, {"21", 210}, {"30", 240},
        {"17", 260},    {"901", 320},  {"450", 340}, {"77", 360}, {"8", 380},   {"3", 400},  {"4", 420},
    };
    const int grey = MakeColor(230, 230, 230);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        bool found = false;
        for (const auto& c : headless::CallsNamed("DrawTextFormat")) {
            // Text, place and colour must match in one call. TextCall would give just the first
            // call with the text, wherever it was drawn.
            if (c.text == row.value && Arg(c, 0) == 420 && Arg(c, 1) == row.y && Arg(c, 2) == grey) found = true;
        }
        EXPECT_TRUE(found);
    }
    // Labels are centred on x 345: "攻撃力" is 9 bytes, 72 px wide here.
    const headless::KitCall* attack = TextCall("攻撃力");
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(Arg(*attack, 0), 345 - 36);
    EXPECT_EQ(CountText("最大体力"), 2) << "one for the general, one for the soldiers";
    const headless::KitCall* name = TextCall("ディラ");
    ASSERT_NE(name, nullptr);
    // The panel is 190 wide, so its middle is 300 + 95 = 395; the name's 9 bytes take 72 pixels,
    // half of which is 36.
    EXPECT_EQ(Arg(*name, 0), 395 - 36);
    EXPECT_EQ(Arg(*name, 1), 77);
    const headless::KitCall* soldiers = TextCall("兵士");
    ASSERT_NE(soldiers, nullptr);
    EXPECT_EQ(Arg(*soldiers, 1), 290);
    // The name and "兵士" are drawn at the size in force, before the rows' 14.
    const int size14 = IndexOf("SetTextSize", "", 14);
    ASSERT_GE(size14, 0);
    EXPECT_LT(IndexOf("DrawTextFormat", "ディラ"), size14);
    EXPECT_LT(IndexOf("DrawTextFormat", "兵士"), size14);
    EXPECT_GT(IndexOf("DrawTextFormat", "最大体力"), size14);
    EXPECT_EQ(headless::TextSize(), 14);
    const auto stretches = headless::CallsNamed("DrawImageStretched");
    ASSERT_FALSE(stretches.empty());
    // The first stretched picture is the panel's background. Its later arguments are left out of
    // the comparison.
    EXPECT_EQ(std::vector<double>(stretches[0].args.begin(), stretches[0].args.begin() + 4),
              (std::vector<double>{300, 70, 490, 470}));
}

// ---- the unit list

TEST_F(PanelTest, TheListShowsThePlayersLivingGeneralsAndCoversThoseWhoCannotAct) {
    GeneralTable[1].canAct = 0;
    GeneralTable[1].hp = 6999.7;
    GeneralTable[1].soldiers = 3;
    headless::ClearRecord();
    UnitList.Draw();
    EXPECT_EQ(headless::TextSize(), 16);
    // Draw fills the cells as well as drawing them. A cell holds an index into GeneralTable, or -1
    // when it is empty.
    EXPECT_EQ(UnitList.cells[0].general, 0);
    EXPECT_EQ(UnitList.cells[1].general, 1);
    for (int k = 2; k < 10; ++k) EXPECT_EQ(UnitList.cells[k].general, -1) << "cell " << k;
    struct Line {
        const char* text;
        int x, y;
    };
    const Line lines[] = {
        {"名前", 110, 480},  {"HP/最大", 110, 500}, {"兵数/最大", 110, 520}, {"兵種", 110, 540},
        {"隊列", 110, 560},  {"マスター", 200, 480}, {"カニ", 300, 480},       {"6999/7000", 300, 500},
        {"3/7", 300, 520},   {"前衛", 200, 560},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        const headless::KitCall* call = TextCall(line.text);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(Arg(*call, 0), line.x);
        EXPECT_EQ(Arg(*call, 1), line.y);
        EXPECT_EQ(Arg(*call, 2), MakeColor(0, 0, 0));
    }
    EXPECT_EQ(Filled(MakeColor(150, 60, 60)), (std::vector<Rect>{{300, 480, 400, 600}}))
        << "only the general who cannot act is covered";

    // A fallen general leaves the list at the next refill.
    GeneralTable[0].hp = 0;
    UnitList.Draw();
    // The list closes up, so general 1 moves from cell 1 to cell 0. A cell's number is therefore
    // not its general's number.
    EXPECT_EQ(UnitList.cells[0].general, 1);
    EXPECT_EQ(UnitList.cells[1].general, -1);
}

TEST_F(PanelTest, ListInputHoversAndSelectsByHeldPress) {
    const int yellow = MakeColor(255, 255, 0);
    struct Case {
        const char* what;
        int x, y, buttons;
        unsigned char kaniCanAct;
        int selectedBefore;
        int selectedAfter;
        std::vector<Rect> outlines;
    };
    // The outlines lie one pixel inside the cells at top and bottom: 481-599 within 480-600.
    const Rect cell0{200, 481, 300, 599}, cell1{300, 481, 400, 599};
    // At x 300 both cells are hit. Cell 0 selects its general first and cell 1 then replaces it if
    // its own can act; the outline is that of cell 1 in either case.
    const Case cases[] = {
        {"hover outlines the cell and selects nothing", 250, 540, 0, 1, -1, -1, {cell0}},
        {"a press selects", 350, 540, MouseLeft, 1, -1, 1, {cell1}},
        {"on the shared edge the later cell wins", 300, 540, MouseLeft, 1, 0, 1, {cell1}},
        {"the earlier cell keeps the edge when the later cannot act", 300, 540, MouseLeft, 0, -1, 0, {cell1}},
        {"a general who cannot act is outlined but not selected", 350, 540, MouseLeft, 0, -1, -1, {cell1}},
        {"an empty cell draws and selects nothing", 450, 540, MouseLeft, 1, -1, -1, {}},
        {"the bottom edge is inside", 250, 600, MouseLeft, 1, -1, 0, {cell0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshGame();
        GeneralTable[1].canAct = c.kaniCanAct;
        // HandleInput works on the cells that Draw filled, so Draw must run after the table is
        // changed and before the input.
        UnitList.Draw();
        SelectedGeneral = c.selectedBefore;
        headless::SetMouse(c.x, c.y, c.buttons);
        headless::ClearRecord();
        UnitList.HandleInput();
        EXPECT_EQ(SelectedGeneral, c.selectedAfter);
        EXPECT_EQ(Outlines(yellow), c.outlines);
    }
}

// The cells still hold general 1 from before the fall, and the mouse is away, so HandleInput has
// to drop the selection by looking at the HP itself.
TEST_F(PanelTest, AFallenSelectedGeneralIsDropped) {
    UnitList.Draw();
    SelectedGeneral = 1;
    GeneralTable[1].hp = 0;
    UnitList.HandleInput();
    EXPECT_EQ(SelectedGeneral, -1);
}

TEST_F(PanelTest, TheSelectionPulsesBetween18And81AndTheRightButtonClears) {
    SelectedGeneral = -1;
    UnitList.Draw();  // fills the cells without a step of the pulse
    SelectedGeneral = 0;
    std::vector<int> alphas;
    // The alpha moves by 3 a step. It rises from 0 to 27 x 3 = 81 at index 26, falls 21 steps to
    // 18 at index 47 and is back at 81 at index 68.
    for (int frame = 0; frame < 120; ++frame) {
        UnitList.DrawSelection(0);
        alphas.push_back(SelectionPulseAlpha);
    }
    EXPECT_EQ(alphas[0], 3);
    EXPECT_EQ(alphas[26], 81);
    EXPECT_EQ(alphas[27], 78);
    EXPECT_EQ(alphas[47], 18);
    EXPECT_EQ(alphas[48], 21);
    EXPECT_EQ(alphas[68], 81);
    EXPECT_EQ(alphas[89], 18);
    // The first rise starts below 18, so the lower bound holds only from here on.
    for (size_t i = 27; i < alphas.size(); ++i) {
        EXPECT_GE(alphas[i], 18);
        EXPECT_LE(alphas[i], 81);
    }

    // Another general's cell does not step the pulse.
    const int before = SelectionPulseAlpha;
    UnitList.DrawSelection(1);
    EXPECT_EQ(SelectionPulseAlpha, before);
    // The highlight's blend mode must not carry over into whatever is drawn next.
    EXPECT_EQ(headless::BlendMode(), 0);

    // The highlight: gradation 6 over the selected cell at the pulse's alpha.
    headless::ClearRecord();
    UnitList.DrawSelection(0);
    const auto stretches = headless::CallsNamed("DrawImageStretched");
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_EQ(std::vector<double>(stretches[0].args.begin(), stretches[0].args.begin() + 4),
              (std::vector<double>{200, 480, 300, 600}));
    EXPECT_EQ(Arg(stretches[0], 4), Gradations[5]);

    headless::SetMouse(-100, -100, MouseRight);
    // The right button clears the selection even when the cell being drawn is not the selected
    // one, so DrawSelection handles input as well as drawing.
    UnitList.DrawSelection(1);
    EXPECT_EQ(SelectedGeneral, -1);
}

}  // namespace
