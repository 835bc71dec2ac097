// Every file the game loads, as the game names it and as the generator writes
// it into the run folder, with what its use requires of it: the size, the
// colour key in force when it is loaded (painted as the transparent
// background where the game draws it with its key), and the cells a sheet is
// cut into. The generator paints from this table and the art tests check the
// run folder against it, so both read the same facts.
#pragma once

namespace artgen {

struct KeyColour {
    int r, g, b;
};

inline constexpr KeyColour KeyBlack{0, 0, 0};
inline constexpr KeyColour KeyWhite{255, 255, 255};
inline constexpr KeyColour KeySheet{0, 117, 117};
inline constexpr KeyColour KeyEndPicture{0, 0, 150};

enum class AssetKind {
    Picture,    // one image
    TileSheet,  // cut row by row into equal cells (LoadImageTiles)
    UnitSheet,  // 24x32 cells cut one by one (see UnitCuts)
    Music,      // an MP3 loop
};

struct Asset {
    const char* gamePath;  // exactly as the game writes it
    const char* file;      // the file in the run folder
    AssetKind kind;
    int width, height;     // the picture's size; 0 for music
    bool keyed;            // drawn with its colour key: the background is the key
    KeyColour key;         // the colour key in force when it is loaded
    int cellWidth, cellHeight, cellCount, cellsPerRow;  // tile sheets only
    bool fixedSize;        // a button whose size the game fixes (not read from the file)
};

inline constexpr Asset Assets[] = {
    // Title and end scenes.
    {"cg//title.bmp", "cg/title.bmp", AssetKind::Picture, 720, 132, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//GAME OVER.bmp", "cg/GAME OVER.bmp", AssetKind::Picture, 600, 400, true, KeyEndPicture, 0, 0, 0, 0, false},
    {"cg//Game Clear.bmp", "cg/Game Clear.bmp", AssetKind::Picture, 600, 400, true, KeyEndPicture, 0, 0, 0, 0, false},

    // Shared backgrounds, message frame and bars.
    {"cg//gradation1.JPG", "cg/gradation1.JPG", AssetKind::Picture, 256, 256, false, KeySheet, 0, 0, 0, 0, false},
    {"cg//gradation2.JPG", "cg/gradation2.JPG", AssetKind::Picture, 256, 256, false, KeySheet, 0, 0, 0, 0, false},
    {"cg//gradation3.JPG", "cg/gradation3.JPG", AssetKind::Picture, 256, 256, false, KeySheet, 0, 0, 0, 0, false},
    {"cg//gradation4.JPG", "cg/gradation4.JPG", AssetKind::Picture, 256, 256, false, KeySheet, 0, 0, 0, 0, false},
    {"cg//gradation5.JPG", "cg/gradation5.JPG", AssetKind::Picture, 256, 256, false, KeySheet, 0, 0, 0, 0, false},
    {"cg//gradation6.JPG", "cg/gradation6.JPG", AssetKind::Picture, 256, 256, false, KeySheet, 0, 0, 0, 0, false},
    {"cg//gradation7.JPG", "cg/gradation7.JPG", AssetKind::Picture, 256, 256, false, KeySheet, 0, 0, 0, 0, false},
    {"map.png", "map.png", AssetKind::TileSheet, 480, 256, false, KeySheet, 32, 32, 120, 15, false},
    {"cg//frame.bmp", "cg/frame.bmp", AssetKind::Picture, 128, 6, false, KeyBlack, 0, 0, 0, 0, false},
    {"cg//frame2.bmp", "cg/frame2.bmp", AssetKind::Picture, 5, 128, false, KeyBlack, 0, 0, 0, 0, false},
    {"cg//HP.bmp", "cg/HP.bmp", AssetKind::Picture, 32, 8, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//HP2.bmp", "cg/HP2.bmp", AssetKind::Picture, 32, 8, true, KeyBlack, 0, 0, 0, 0, false},

    // Unit sheets and monster bitmaps.
    {"cg\\unit0.bmp", "cg/unit0.bmp", AssetKind::UnitSheet, 288, 256, true, KeySheet, 24, 32, 0, 0, false},
    {"cg\\unit1.bmp", "cg/unit1.bmp", AssetKind::UnitSheet, 288, 256, true, KeySheet, 24, 32, 0, 0, false},
    {"cg\\unit2.bmp", "cg/unit2.bmp", AssetKind::UnitSheet, 288, 256, true, KeySheet, 24, 32, 0, 0, false},
    {"cg\\unit3.bmp", "cg/unit3.bmp", AssetKind::UnitSheet, 288, 256, true, KeySheet, 24, 32, 0, 0, false},
    {"cg\\unit4.bmp", "cg/unit4.bmp", AssetKind::UnitSheet, 288, 256, true, KeySheet, 24, 32, 0, 0, false},
    {"cg\\unit5.bmp", "cg/unit5.bmp", AssetKind::UnitSheet, 288, 256, true, KeySheet, 24, 32, 0, 0, false},
    {"cg\\unit6.bmp", "cg/unit6.bmp", AssetKind::UnitSheet, 288, 256, true, KeySheet, 24, 32, 0, 0, false},
    {"cg\\unit7.bmp", "cg/unit7.bmp", AssetKind::UnitSheet, 288, 256, true, KeySheet, 24, 32, 0, 0, false},
    {"cg\\unit8.bmp", "cg/unit8.bmp", AssetKind::UnitSheet, 288, 256, true, KeySheet, 24, 32, 0, 0, false},
    {"cg\\unit9.bmp", "cg/unit9.bmp", AssetKind::UnitSheet, 288, 256, true, KeySheet, 24, 32, 0, 0, false},
    {"cg\\unit10.bmp", "cg/unit10.bmp", AssetKind::UnitSheet, 288, 256, true, KeySheet, 24, 32, 0, 0, false},
    {"cg\\unit11.bmp", "cg/unit11.bmp", AssetKind::UnitSheet, 288, 256, true, KeySheet, 24, 32, 0, 0, false},
    {"cg\\unit12.bmp", "cg/unit12.bmp", AssetKind::UnitSheet, 288, 256, true, KeySheet, 24, 32, 0, 0, false},
    {"cg\\unit13.bmp", "cg/unit13.bmp", AssetKind::UnitSheet, 288, 256, true, KeySheet, 24, 32, 0, 0, false},
    {"cg//enemy3.bmp", "cg/enemy3.bmp", AssetKind::Picture, 64, 64, true, {166, 202, 240}, 0, 0, 0, 0, false},
    {"cg//UFO.bmp", "cg/UFO.bmp", AssetKind::Picture, 64, 64, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//mon_255.bmp", "cg/mon_255.bmp", AssetKind::Picture, 136, 88, true, {107, 140, 148}, 0, 0, 0, 0, false},
    {"cg//mon2.bmp", "cg/mon2.bmp", AssetKind::Picture, 128, 104, true, {129, 121, 125}, 0, 0, 0, 0, false},
    {"cg//mon1.bmp", "cg/mon1.bmp", AssetKind::Picture, 96, 64, true, {129, 121, 125}, 0, 0, 0, 0, false},
    {"cg//mon_076.bmp", "cg/mon_076.bmp", AssetKind::Picture, 64, 80, true, {105, 113, 137}, 0, 0, 0, 0, false},

    // Strategy screen.
    {"cg//map1.bmp", "cg/map1.bmp", AssetKind::Picture, 640, 480, false, KeyBlack, 0, 0, 0, 0, false},
    {"cg//goal.bmp", "cg/goal.bmp", AssetKind::Picture, 32, 64, true, KeyWhite, 0, 0, 0, 0, false},
    {"cg//turn.bmp", "cg/turn.bmp", AssetKind::Picture, 160, 48, false, KeySheet, 0, 0, 0, 0, false},

    // Command buttons.
    {"cg//employ.bmp", "cg/employ.bmp", AssetKind::Picture, 104, 68, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//training.bmp", "cg/training.bmp", AssetKind::Picture, 104, 68, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//inn.bmp", "cg/inn.bmp", AssetKind::Picture, 104, 68, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//armytraining.bmp", "cg/armytraining.bmp", AssetKind::Picture, 104, 68, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//turnend.bmp", "cg/turnend.bmp", AssetKind::Picture, 196, 64, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//tobattle.bmp", "cg/tobattle.bmp", AssetKind::Picture, 200, 56, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//sorry.bmp", "cg/sorry.bmp", AssetKind::Picture, 200, 56, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//11command1.bmp", "cg/11command1.bmp", AssetKind::Picture, 165, 85, true, KeyBlack, 0, 0, 0, 0, true},
    {"cg//command2.bmp", "cg/command2.bmp", AssetKind::Picture, 165, 85, true, KeyBlack, 0, 0, 0, 0, true},
    {"cg//command3.bmp", "cg/command3.bmp", AssetKind::Picture, 165, 85, true, KeyBlack, 0, 0, 0, 0, true},
    {"cg//moji1.bmp", "cg/moji1.bmp", AssetKind::Picture, 184, 73, true, KeyBlack, 0, 0, 0, 0, true},
    {"cg//ToNakama1.bmp", "cg/ToNakama1.bmp", AssetKind::Picture, 248, 60, true, KeyBlack, 0, 0, 0, 0, true},
    {"cg//ToNakama2.bmp", "cg/ToNakama2.bmp", AssetKind::Picture, 284, 64, true, KeyBlack, 0, 0, 0, 0, true},

    // Battle.
    {"cg//BattleMap1.jpg", "cg/BattleMap1.jpg", AssetKind::Picture, 800, 600, false, KeyWhite, 0, 0, 0, 0, false},
    {"cg//sun.bmp", "cg/sun.bmp", AssetKind::Picture, 32, 32, true, KeyWhite, 0, 0, 0, 0, false},
    {"cg//money.bmp", "cg/money.bmp", AssetKind::Picture, 144, 72, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//strategy.bmp", "cg/strategy.bmp", AssetKind::Picture, 144, 72, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//Num.bmp", "cg/Num.bmp", AssetKind::TileSheet, 240, 24, true, KeyBlack, 24, 24, 10, 10, false},
    {"cg//tama1.bmp", "cg/tama1.bmp", AssetKind::Picture, 20, 20, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//fire.bmp", "cg/fire.bmp", AssetKind::Picture, 32, 32, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//lazer.bmp", "cg/lazer.bmp", AssetKind::Picture, 32, 64, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//weapon.bmp", "cg/weapon.bmp", AssetKind::Picture, 16, 64, true, KeyBlack, 0, 0, 0, 0, false},
    {"cg//effect2.bmp", "cg/effect2.bmp", AssetKind::TileSheet, 768, 192, true, KeyBlack, 96, 96, 14, 8, false},
    {"cg//effect3.bmp", "cg/effect3.bmp", AssetKind::TileSheet, 768, 192, true, KeyBlack, 96, 96, 14, 8, false},
    {"cg//LEVELUP.bmp", "cg/LEVELUP.bmp", AssetKind::TileSheet, 144, 30, true, KeyBlack, 144, 30, 1, 1, false},
    {"cg//efe1.bmp", "cg/efe1.bmp", AssetKind::TileSheet, 768, 96, true, {72, 72, 72}, 96, 96, 8, 8, false},
    {"cg//effect4.bmp", "cg/effect4.bmp", AssetKind::TileSheet, 256, 256, true, KeyBlack, 256, 256, 1, 1, false},
    {"cg//BLOCK.bmp", "cg/BLOCK.bmp", AssetKind::TileSheet, 143, 46, true, KeyBlack, 143, 46, 1, 1, false},
    {"cg//efe_than.bmp", "cg/efe_than.bmp", AssetKind::TileSheet, 512, 240, true, KeyWhite, 64, 240, 8, 8, false},

    // Music: the strategy theme and one battle theme per enemy country.
    {"music//bgm0018 guitar minor.mp3", "music/bgm0018 guitar minor.mp3", AssetKind::Music, 0, 0, false, KeyBlack, 0, 0, 0, 0, false},
    {"music\\d1.mp3", "music/d1.mp3", AssetKind::Music, 0, 0, false, KeyBlack, 0, 0, 0, 0, false},
    {"music\\d2.mp3", "music/d2.mp3", AssetKind::Music, 0, 0, false, KeyBlack, 0, 0, 0, 0, false},
    {"music\\d3.mp3", "music/d3.mp3", AssetKind::Music, 0, 0, false, KeyBlack, 0, 0, 0, 0, false},
    {"music\\d4.mp3", "music/d4.mp3", AssetKind::Music, 0, 0, false, KeyBlack, 0, 0, 0, 0, false},
    {"music\\d5.mp3", "music/d5.mp3", AssetKind::Music, 0, 0, false, KeyBlack, 0, 0, 0, 0, false},
    {"music\\d6.mp3", "music/d6.mp3", AssetKind::Music, 0, 0, false, KeyBlack, 0, 0, 0, 0, false},
};

inline constexpr int AssetCount = sizeof(Assets) / sizeof(Assets[0]);

// One 24x32 cell that the unit tables cut from a sheet.
struct UnitCut {
    int sheet;         // k of "cg\unit%d.bmp"
    int x, y;          // top-left corner of the cell
    const char* who;   // the general, or the soldiers it leads
};

inline constexpr UnitCut UnitCuts[] = {
    {0, 48, 96, "マスター"},
    {0, 192, 96, "マスターの兵"},
    {0, 264, 224, "ディラ"},
    {0, 48, 224, "ディラの兵"},
    {1, 192, 96, "魔導師"},
    {1, 264, 224, "賢者"},
    {1, 216, 96, "皇帝"},
    {2, 264, 96, "魔女っ子"},
    {3, 144, 96, "女軍人"},
    {3, 120, 224, "男軍人"},
    {3, 48, 96, "女軍人の兵"},
    {3, 192, 224, "男軍人の兵"},
    {4, 0, 224, "魔女っ子の兵"},
    {5, 120, 96, "心"},
    {5, 144, 224, "心の兵"},
    {6, 72, 96, "シャチ"},
    {6, 144, 96, "シャチの兵"},
    {7, 120, 224, "ケンドウ"},
    {7, 48, 224, "ケンドウの兵"},
    {8, 216, 224, "魔導師の兵"},
    {8, 144, 224, "賢者の兵"},
    {8, 120, 224, "皇帝の兵"},
    {10, 144, 224, "エルフ男"},
    {10, 72, 224, "エルフ男の兵"},
    {12, 48, 96, "エルフ女"},
    {12, 192, 96, "エルフ黒"},
    {12, 0, 224, "エルフ女の兵"},
    {12, 216, 224, "エルフ黒の兵"},
    {13, 72, 96, "国王"},
    {13, 216, 224, "騎士"},
    {13, 144, 96, "国王の兵"},
    {13, 144, 224, "騎士の兵"},
};

inline constexpr int UnitCutCount = sizeof(UnitCuts) / sizeof(UnitCuts[0]);

// A command button as the game places it: the file, its centre and scale, and
// the screen it is shown on. Buttons of one screen must not overlap.
enum class ButtonScreen { Strategy, Battle, Recruit, Never };

struct ButtonPlace {
    const char* file;
    int x, y;
    double scale;
    ButtonScreen screen;
    bool rightPanel;  // must lie within x 640..800
};

inline constexpr ButtonPlace ButtonPlaces[] = {
    {"cg/employ.bmp", 685, 360, 0.7, ButtonScreen::Strategy, true},
    {"cg/training.bmp", 760, 360, 0.7, ButtonScreen::Strategy, true},
    {"cg/inn.bmp", 760, 413, 0.7, ButtonScreen::Strategy, true},
    {"cg/armytraining.bmp", 685, 413, 0.7, ButtonScreen::Strategy, true},
    {"cg/tobattle.bmp", 720, 230, 0.7, ButtonScreen::Strategy, true},
    {"cg/sorry.bmp", 718, 275, 0.7, ButtonScreen::Strategy, true},
    {"cg/turnend.bmp", 750, 580, 0.5, ButtonScreen::Strategy, false},
    {"cg/turnend.bmp", 720, 530, 0.7, ButtonScreen::Never, false},
    {"cg/11command1.bmp", 555, 150, 0.4, ButtonScreen::Battle, false},
    {"cg/command2.bmp", 500, 200, 0.4, ButtonScreen::Battle, false},
    {"cg/command3.bmp", 600, 200, 0.4, ButtonScreen::Battle, false},
    {"cg/moji1.bmp", 520, 570, 0.4, ButtonScreen::Battle, false},
    {"cg/moji1.bmp", 280, 570, 0.4, ButtonScreen::Battle, false},
    {"cg/money.bmp", 660, 120, 0.4, ButtonScreen::Battle, false},
    {"cg/strategy.bmp", 660, 85, 0.4, ButtonScreen::Battle, false},
    {"cg/ToNakama1.bmp", 250, 300, 0.8, ButtonScreen::Recruit, false},
    {"cg/ToNakama2.bmp", 550, 300, 0.8, ButtonScreen::Recruit, false},
};

inline constexpr int ButtonPlaceCount = sizeof(ButtonPlaces) / sizeof(ButtonPlaces[0]);

// The country markers' centres on the 640x480 map, by country index 1..6.
struct MarkerPlace {
    const char* country;
    int x, y;
};

inline constexpr MarkerPlace MarkerPlaces[] = {
    {"帝国", 537, 354}, {"野良", 414, 212}, {"警察", 114, 258},
    {"エルフ", 410, 419}, {"古代", 128, 60}, {"王国", 268, 337},
};

}  // namespace artgen
