// Writes every picture and music file the game loads into the run folder
// named on the command line.
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "mp3.h"
#include "painters.h"
#include "text.h"

namespace artgen {

const char* BaseName(const char* file) {
    const char* slash = std::strrchr(file, '/');
    return slash ? slash + 1 : file;
}

namespace {

struct PainterFor {
    const char* prefix;  // the file name starts with this
    Canvas (*paint)(const Asset&);
};

// Matched in order, first prefix wins.
constexpr PainterFor Painters[] = {
    {"title.", PaintTitle},
    {"GAME OVER.", PaintGameOver},
    {"Game Clear.", PaintGameClear},
    {"gradation", PaintGradation},
    {"frame", PaintFrameBar},
    {"HP", PaintBar},
    {"turn.", PaintTurnLabel},
    {"unit", PaintUnitSheet},
    {"enemy3.", PaintMonster},
    {"UFO.", PaintMonster},
    {"mon_", PaintMonster},
    {"mon1.", PaintMonster},
    {"mon2.", PaintMonster},
    {"map1.", PaintStrategyMap},
    {"map.", PaintMapTiles},
    {"goal.", PaintGoal},
    {"BattleMap1.", PaintBattlefield},
    {"sun.", PaintSun},
    {"Num.", PaintDigits},
    {"LEVELUP.", PaintWordLabel},
    {"BLOCK.", PaintWordLabel},
    {"tama1.", PaintShot},
    {"fire.", PaintShot},
    {"lazer.", PaintShot},
    {"weapon.", PaintShot},
    {"effect", PaintEffectSheet},
    {"efe", PaintEffectSheet},
};

// The prefix is compared with the name after the last slash, case and all. The dot in a prefix
// ends the stem, so "map." does not catch a "map1." name and the two can stand in either order.
Canvas (*FindPainter(const char* file))(const Asset&) {
    const char* name = BaseName(file);
    for (const PainterFor& p : Painters)
        if (std::strncmp(name, p.prefix, std::strlen(p.prefix)) == 0) return p.paint;
    return PaintButton;  // every other picture is a labelled button
}

// A folder that is already there counts as made, so a second run into it works. mkdir makes one
// level only, so main asks for the root before cg and music.
bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

bool WritePicture(const Asset& a, const std::string& path) {
    Canvas c = FindPainter(a.file)(a);
    // A painter that strays from the table's size is caught before anything is saved; main then
    // adds its own line for the same file.
    if (c.W() != a.width || c.H() != a.height) {
        std::fprintf(stderr, "porteca-artgen: %s painted at %dx%d, wants %dx%d\n", a.file, c.W(), c.H(), a.width,
                     a.height);
        return false;
    }
    if (a.keyed) c.ApplyKey(a.key);
    else c.Flatten(Colour{0, 0, 0, 255});
    return SaveCanvas(c, path.c_str());
}

}  // namespace
}  // namespace artgen

int main(int argc, char** argv) {
    using namespace artgen;
    // Status 2 means wrong usage, 1 that something could not be made.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RUN_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    if (!MakeFolder(root) || !MakeFolder(root + "/cg") || !MakeFolder(root + "/music")) {
        std::fprintf(stderr, "porteca-artgen: cannot make the folders under %s\n", root.c_str());
        return 1;
    }
    if (!OpenFonts()) {
        std::fprintf(stderr, "porteca-artgen: no Japanese font found\n");
        return 1;
    }
    // The loops are composed on threads of their own while the pictures are
    // painted; the font is used by this thread only.
    std::atomic<int> failures = 0;
    // Runs on several threads at once, which is why failures is atomic. A failed file is counted
    // and the rest still get their turn.
    auto write = [&](const Asset& a) {
        const std::string path = root + "/" + a.file;
        const bool ok = a.kind == AssetKind::Music ? WriteMusic(a, path) : WritePicture(a, path);
        if (!ok) {
            std::fprintf(stderr, "porteca-artgen: cannot write %s\n", path.c_str());
            ++failures;
        }
    };
    std::vector<std::thread> composers;
    // std::thread copies its arguments, so std::cref is needed to hand over the table entry
    // itself.
    for (const Asset& a : Assets)
        if (a.kind == AssetKind::Music) composers.emplace_back(write, std::cref(a));
    for (const Asset& a : Assets)
        if (a.kind != AssetKind::Music) write(a);
    // Each thread has to be joined before failures is read and before the vector goes, since
    // destroying a std::thread that is still joinable ends the program. The locals the lambda
    // captures must outlive the threads too.
    for (std::thread& t : composers) t.join();
    CloseFonts();
    return failures ? 1 : 0;
}
