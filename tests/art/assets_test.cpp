// The generated run folder against the game: every file the game loads is
// there, decodes, has the size its use needs and its colour key where the game
// draws it with one.
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "shell/winmain.h"
#include "strategy/commands.h"
#include "tests/support/game_fixture.h"
#include "tools/artgen/asset_table.h"

namespace {

namespace fs = std::filesystem;
using artgen::Asset;
using artgen::AssetKind;

// Takes the path on disk, with forward slashes, as in the table's file field. The path the game
// itself asks for is gamePath, which FindAsset looks up.
std::string RunPath(const char* file) { return std::string(PORTECA_RUN_DIR) + "/" + file; }

// Compares the whole spelling without normalising it, so "cg//map1.bmp" and "cg/map1.bmp" are
// different names. Returns null when the table has no such path; the result points into the table
// and is not to be freed.
const Asset* FindAsset(const std::string& gamePath) {
    for (const Asset& a : artgen::Assets)
        if (gamePath == a.gamePath) return &a;
    return nullptr;
}

// A decoded picture as 0xRRGGBB pixels.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    // Pixels lie row after row: in a picture 24 wide, (3, 2) is at 2 * 24 + 3 = 51. There is no
    // range check, so the coordinates must lie inside the picture.
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// Returns false if the file cannot be loaded or converted, and then leaves out as it was.
bool Decode(const char* file, Picture* out) {
    SDL_Surface* s = IMG_Load(RunPath(file).c_str());
    if (!s) return false;
    // Converting to one 32-bit format lets the loop below read every picture the same way,
    // whatever format its file uses.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out->w = c->w;
    out->h = c->h;
    out->px.resize(static_cast<size_t>(c->w) * c->h);
    for (int y = 0; y < c->h; ++y) {
        // pitch is the length of a row in bytes and can be more than 4 * w, so the row start is
        // found in bytes before the cast. The mask drops alpha, which lets pixels compare equal to
        // a key that has none.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(c->pixels) + y * c->pitch);
        for (int x = 0; x < c->w; ++x) out->px[static_cast<size_t>(y) * c->w + x] = row[x] & 0xFFFFFFu;
    }
    SDL_FreeSurface(c);
    return true;
}

// Packs the key in the same 0xRRGGBB layout as Picture: red 1, green 2, blue 3 gives 0x010203.
uint32_t KeyOf(const Asset& a) { return static_cast<uint32_t>(a.key.r << 16 | a.key.g << 8 | a.key.b); }

// Counts key and painted pixels in a rectangle of the picture.
void CountKeyed(const Picture& p, uint32_t key, int x0, int y0, int w, int h, int* keyed, int* painted) {
    *keyed = *painted = 0;
    // Every pixel goes to exactly one of the two counters, so together they add up to w * h.
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) (p.At(x, y) == key ? *keyed : *painted) += 1;
}

class ArtTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one.
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
};

// Size is checked for every picture. Tile sheets are then checked cell by cell and other keyed
// pictures as a whole. A picture that does not decode ends the test, as there are no pixels to
// look at.
TEST_F(ArtTest, EveryPictureDecodesAtItsSizeWithItsCells) {
    for (const Asset& a : artgen::Assets) {
        if (a.kind == AssetKind::Music) continue;
        SCOPED_TRACE(a.file);
        Picture p;
        ASSERT_TRUE(Decode(a.file, &p)) << "cannot decode " << RunPath(a.file) << ": " << IMG_GetError();
        EXPECT_EQ(p.w, a.width);
        EXPECT_EQ(p.h, a.height);
        if (a.kind == AssetKind::TileSheet) {
            // Rounds up, so a part-filled last row counts: 10 cells at 4 per row give (10 + 3) / 4
            // = 3 rows.
            const int rows = (a.cellCount + a.cellsPerRow - 1) / a.cellsPerRow;
            EXPECT_LE(a.cellsPerRow * a.cellWidth, p.w) << "the cells of a row lie inside the sheet";
            EXPECT_LE(rows * a.cellHeight, p.h) << "every row of cells lies inside the sheet";
            if (!a.keyed) continue;
            // Every cell the game cuts shows something and leaves its key around it.
            for (int i = 0; i < a.cellCount; ++i) {
                int keyed, painted;
                // Cells are numbered along the rows: with 4 per row, cell 5 is in column 1 of row
                // 1. The remainder or quotient is taken first and then multiplied by the cell
                // size.
                CountKeyed(p, KeyOf(a), i % a.cellsPerRow * a.cellWidth, i / a.cellsPerRow * a.cellHeight, a.cellWidth,
                           a.cellHeight, &keyed, &painted);
                EXPECT_GT(painted, 0) << "cell " << i << " is empty";
                EXPECT_GT(keyed, 0) << "cell " << i << " has no transparent background";
            }
        } else if (a.keyed) {
            int keyed, painted;
            CountKeyed(p, KeyOf(a), 0, 0, p.w, p.h, &keyed, &painted);
            // More than a fiftieth of the area must be painted: a 100 by 50 picture needs over 100
            // such pixels.
            EXPECT_GT(painted, p.w * p.h / 50) << "a keyed picture shows something";
            // The background shows through at the picture's edge.
            int borderKeyed = 0;
            // The four corners are counted twice, which does not matter because only a count above
            // zero is asked for.
            for (int x = 0; x < p.w; ++x) borderKeyed += (p.At(x, 0) == KeyOf(a)) + (p.At(x, p.h - 1) == KeyOf(a));
            for (int y = 0; y < p.h; ++y) borderKeyed += (p.At(0, y) == KeyOf(a)) + (p.At(p.w - 1, y) == KeyOf(a));
            EXPECT_GT(borderKeyed, 0) << "no colour key at the edge: the picture would be drawn as a box";
        }
    }
}

// Cuts each 24 by 32 figure out of its sheet and compares it with all those before it. The set
// outlives the loop, so a figure repeated on another sheet is found too.
TEST_F(ArtTest, UnitSheetsHoldADistinctFigureInEveryCellTheTablesCut) {
    std::set<std::vector<uint32_t>> seen;
    for (const artgen::UnitCut& cut : artgen::UnitCuts) {
        SCOPED_TRACE(cut.who);
        const std::string file = "cg/unit" + std::to_string(cut.sheet) + ".bmp";
        // The same sheet under two spellings: forward slashes open the file on disk, the backslash
        // is how the table records the game's path.
        const Asset* a = FindAsset("cg\\unit" + std::to_string(cut.sheet) + ".bmp");
        ASSERT_NE(a, nullptr);
        Picture p;
        ASSERT_TRUE(Decode(file.c_str(), &p));
        // These must stop the test, not just report, because the loops below read pixels without a
        // range check.
        ASSERT_LE(cut.x + 24, p.w);
        ASSERT_LE(cut.y + 32, p.h);
        std::vector<uint32_t> cell;
        int painted = 0;
        for (int y = cut.y; y < cut.y + 32; ++y)
            for (int x = cut.x; x < cut.x + 24; ++x) {
                cell.push_back(p.At(x, y));
                painted += p.At(x, y) != KeyOf(*a);
            }
        // A cell has 768 pixels, so with integer division the painted count must be from 154 to
        // 575.
        EXPECT_GT(painted, 24 * 32 / 5) << "a figure fills a fair share of its cell";
        EXPECT_LT(painted, 24 * 32 * 3 / 4) << "a figure stands on a transparent background";
        // insert reports false in second when an identical run of pixels is already in the set.
        EXPECT_TRUE(seen.insert(cell).second) << "two cuts show the same figure";
    }
}

// Centred at their places and scales, the buttons of one screen never overlap,
// nor cover another's hover bar, and the right panel's stay inside it.
TEST_F(ArtTest, ButtonsFitTheirScreens) {
    struct Box {
        double l, t, r, b;
    };
    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. If
    // the picture fails to decode, p stays 0 by 0 and the box shrinks to the centre point plus the
    // hover bar.
    auto boxOf = [](const artgen::ButtonPlace& place) {
        Picture p;
        EXPECT_TRUE(Decode(place.file, &p)) << place.file;
        const double hw = p.w * place.scale / 2, hh = p.h * place.scale / 2;
        // The hover bar hangs up to 4 pixels below the picture.
        return Box{place.x - hw, place.y - hh, place.x + hw, place.y + hh + 4};
    };
    for (const artgen::ButtonPlace& a : artgen::ButtonPlaces) {
        if (a.screen == artgen::ButtonScreen::Never) continue;
        const Box ba = boxOf(a);
        // The right panel is the strip from x = 640 to 800 that CStrategy::Draw paints beside the
        // map.
        if (a.rightPanel) {
            EXPECT_GE(ba.l, 640) << a.file;
            EXPECT_LE(ba.r, 800) << a.file;
        }
        EXPECT_GE(ba.l, 0) << a.file;
        EXPECT_LE(ba.r, 800) << a.file;
        EXPECT_GE(ba.t, 0) << a.file;
        EXPECT_LE(ba.b, 600) << a.file;
        for (const artgen::ButtonPlace& b : artgen::ButtonPlaces) {
            // Comparing addresses keeps only places later in the table, so each pair is tested
            // once and no button against itself.
            if (&b <= &a || b.screen != a.screen) continue;
            const Box bb = boxOf(b);
            // Two boxes are apart if one ends before the other begins on either axis. Touching
            // edges are allowed.
            EXPECT_TRUE(ba.r <= bb.l || bb.r <= ba.l || ba.b <= bb.t || bb.b <= ba.t)
                << a.file << " overlaps " << b.file;
        }
    }
}

TEST_F(ArtTest, MusicLoopsDecodeAndLastHalfAMinuteToAMinute) {
    // The dummy driver needs no sound device. It has to be set before SDL_Init, which picks the
    // driver.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    std::set<std::string> contents;
    for (const Asset& a : artgen::Assets) {
        if (a.kind != AssetKind::Music) continue;
        SCOPED_TRACE(a.file);
        std::ifstream in(RunPath(a.file), std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_LE(bytes.size(), 1u << 20) << "at most 1 MB";
        // Compares whole file contents, so the same loop under two names is reported.
        EXPECT_TRUE(contents.insert(bytes).second) << "every loop is its own";
        Mix_Music* m = Mix_LoadMUS(RunPath(a.file).c_str());
        ASSERT_NE(m, nullptr) << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(m), MUS_MP3);
        // The duration is in seconds and negative on error, so an unknown length fails the lower
        // bound.
        const double seconds = Mix_MusicDuration(m);
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 60.0);
        Mix_FreeMusic(m);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The generator writes the same bytes on every run.
TEST_F(ArtTest, GeneratorIsDeterministic) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    // Clearing it first means files left from an earlier run cannot stand in for fresh output.
    const fs::path dir = fs::temp_directory_path() / ("porteca_artgen_again_" + std::to_string(getpid()));
    fs::remove_all(dir);
    // The generator is expected beside the run folder: for /build/run it is /build/porteca-artgen.
    const std::string generator = (fs::path(PORTECA_RUN_DIR).parent_path() / "porteca-artgen").string();
    ASSERT_EQ(std::system(("'" + generator + "' '" + dir.string() + "'").c_str()), 0);
    for (const Asset& a : artgen::Assets) {
        std::ifstream x(RunPath(a.file), std::ios::binary), y(dir / a.file, std::ios::binary);
        const std::string bx((std::istreambuf_iterator<char>(x)), std::istreambuf_iterator<char>());
        const std::string by((std::istreambuf_iterator<char>(y)), std::istreambuf_iterator<char>());
        // A file that cannot be opened reads as empty, so without this check two missing files
        // would count as equal.
        EXPECT_FALSE(bx.empty()) << a.file;
        // Comparing with == inside EXPECT_TRUE keeps the binary contents out of the failure
        // message, where EXPECT_EQ would print them.
        EXPECT_TRUE(bx == by) << a.file << " differs between two runs";
    }
    fs::remove_all(dir);
}

// The game through the title and into the strategy screen: every load it makes
// names a file of the table, succeeds, and is made under the colour key the
// table painted the file's background in.
class ArtGameTest : public RunDirGameTest {};

// The input is scheduled by frame before WinMain, because that call plays the whole run and
// returns only after the close at frame 12. The checks then work from the recorded kit calls and
// from the command groups' buttons.
TEST_F(ArtGameTest, GameLoadsEveryFileUnderTheTablesKey) {
    headless::MouseAt(3, 400, 300, 1);  // the title ends
    headless::MouseAt(5, 400, 300, 0);
    headless::CloseAt(12);
    EXPECT_EQ(WinMain(), 0);
    uint32_t key = 0;  // the kit starts with black
    int loads = 0;
    bool strategyMusic = false;
    for (const headless::KitCall& c : headless::Record()) {
        // A key stays in force for all later loads, so the record has to be replayed in order.
        // CStrategy::Load, for instance, sets white between its two images, and only the second is
        // loaded under it.
        if (c.op == "SetTransparentColor") {
            key = static_cast<uint32_t>(int(c.args[0]) << 16 | int(c.args[1]) << 8 | int(c.args[2]));
            continue;
        }
        if (c.op != "LoadImage" && c.op != "LoadImageTiles" && c.op != "PlayMusicFile") continue;
        SCOPED_TRACE(c.op + " " + c.text);
        const Asset* a = FindAsset(c.text);
        ASSERT_NE(a, nullptr) << "the table lacks a file the game loads";
        ++loads;
        EXPECT_NE(c.result, -1) << "the load failed";
        if (a->keyed) {
            EXPECT_EQ(key, KeyOf(*a)) << "loaded under another colour key than its background";
        }
        if (c.op == "PlayMusicFile" && c.text == "music//bgm0018 guitar minor.mp3") strategyMusic = true;
    }
    // Guards against an empty or short record, with which the loop above would pass without
    // checking much.
    EXPECT_GT(loads, 40);
    EXPECT_TRUE(strategyMusic) << "the strategy screen started";

    // Every button the commands set up has its picture's size and stands
    // where the table that checks the layout places it.
    struct Placed {
        const Button* button;
        const char* file;
    };
    // The command groups are globals, so their buttons can still be read after WinMain has
    // returned.
    const Placed placed[] = {
        {&MyCommand.buttons[0], "cg/employ.bmp"},        {&MyCommand.buttons[1], "cg/training.bmp"},
        {&MyCommand.buttons[2], "cg/inn.bmp"},           {&MyCommand.buttons[3], "cg/armytraining.bmp"},
        {&MyCommand.buttons[4], "cg/turnend.bmp"},       {&EnemyCommand.buttons[0], "cg/tobattle.bmp"},
        {&EnemyCommand.buttons[1], "cg/sorry.bmp"},      {&BattleCommand.buttons[0], "cg/11command1.bmp"},
        {&BattleCommand.buttons[1], "cg/command2.bmp"},  {&BattleCommand.buttons[2], "cg/command3.bmp"},
        {&BattleCommand.buttons[3], "cg/moji1.bmp"},     {&BattleCommand.buttons[4], "cg/moji1.bmp"},
        {&JudgeToNakama.buttons[0], "cg/ToNakama1.bmp"}, {&JudgeToNakama.buttons[1], "cg/ToNakama2.bmp"},
        {&TurnEndCommand.buttons[0], "cg/turnend.bmp"},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.file);
        Picture pic;
        ASSERT_TRUE(Decode(p.file, &pic));
        EXPECT_EQ(p.button->width, pic.w);
        EXPECT_EQ(p.button->height, pic.h);
        bool listed = false;
        // The file name alone is not enough, since one picture can serve several buttons, as
        // cg/moji1.bmp does here. Place and scale must match exactly too.
        for (const artgen::ButtonPlace& place : artgen::ButtonPlaces)
            listed |= std::string(place.file) == p.file && place.x == p.button->x && place.y == p.button->y &&
                      place.scale == p.button->scale;
        EXPECT_TRUE(listed) << "the layout table lacks the button at (" << p.button->x << ", " << p.button->y << ")";
    }
}

// The same run as a player starts it, with the kit's own log: the title, the
// strategy screen, and an attack on 野良 fought for some frames; no failed load.
TEST(ArtScenarioTest, TitleStrategyScreenAndBattleLogNoFailedLoad) {
    // Runs the scenario program as a separate process, so its log and exit status can be examined
    // from outside.
    const fs::path dir = fs::temp_directory_path() / ("porteca_art_scenario_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The order of the clicks matters: EnemyCommand is updated only once both a general and a
    // country are selected. The point 250, 540 lies in the first list cell, x 200 to 300, and 414,
    // 212 on a map marker. The temporary stream closes at the end of this statement, so the script
    // is complete before the program starts.
    std::ofstream(dir / "script.txt") << "seed 7\n"
                                         "at 3 mouse 400 300 left\nat 5 mouse -100 -100\n"
                                         "at 7 mouse 250 540 left\nat 8 mouse -100 -100\n"   // マスター
                                         "at 10 mouse 414 212 left\nat 11 mouse -100 -100\n"  // 野良
                                         "at 13 mouse 720 230 left\nat 14 mouse -100 -100\n"  // 攻め込む
                                         "at 60 dump\nend 70\n";
    const std::string command = std::string("'") + PORTECA_SCENARIO + "' '" + (dir / "script.txt").string() +
                                "' >'" + (dir / "stdout.txt").string() + "' 2>'" + (dir / "stderr.txt").string() +
                                "'";
    const int status = std::system(command.c_str());
    // system returns a wait status, not the exit code, so it has to be taken apart first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream err(dir / "stderr.txt");
    std::stringstream log;
    log << err.rdbuf();
    EXPECT_EQ(log.str().find("cannot read"), std::string::npos) << log.str();
    std::ifstream out(dir / "stdout.txt");
    std::string dump;
    // Only the first line of the output is read, so the dump has to be on one line.
    std::getline(out, dump);
    // In the raw string both backslashes are literal, matching a dump that writes the path's
    // single backslash escaped.
    EXPECT_NE(dump.find(R"("music": "music\\d2.mp3")"), std::string::npos) << "the battle runs: " << dump.substr(0, 400);
    EXPECT_NE(dump.find(R"("battleOver": 0)"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
