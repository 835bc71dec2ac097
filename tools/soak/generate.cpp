// porteca-soak-script: prints a random but plausible scenario for the scenario
// runner, the same one for the same seed: presses inside the rectangles the
// game really tests, long holds, right-button holds, stray clicks, waits, a
// dump every few calls, and an end by the script's end, Escape, a close or a
// failed key read.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "campaign/countries.h"
#include "tools/soak/targets.h"

namespace {

using soak::Rect;

// Only the generator's raw output is used: the standard fixes it for every
// library, where its distributions are not.
class Random {
public:
    explicit Random(uint32_t seed) : mt_(seed) {}
    uint32_t Next() { return static_cast<uint32_t>(mt_()); }
    int Between(int low, int high) { return low + static_cast<int>(Next() % static_cast<uint32_t>(high - low + 1)); }
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(Between(0, static_cast<int>(items.size()) - 1))];
    }

private:
    std::mt19937 mt_;
};

class ScriptWriter {
public:
    ScriptWriter(const soak::Targets& targets, Random& random) : t_(targets), r_(random) {}

    void Write(uint32_t seed) {
        Line("# porteca-soak-script " + std::to_string(seed));
        Line("seed " + std::to_string(r_.Next()));
        if (r_.Chance(10)) Line("clock " + std::to_string(4294967295u - r_.Next() % 100000u));
        const int length = r_.Chance(20) ? r_.Between(1000, 8000) : r_.Between(8000, 50000);
        dumpEvery_ = r_.Between(5, 40);
        hurry_ = r_.Chance(30);  // ends many turns, to reach the empire's entry and later

        // The title ends at the first left press anywhere.
        call_ = r_.Between(1, 30);
        Press(Point(Rect{0, 0, 799, 599}), r_.Between(1, 5), 0);
        while (call_ < length) Act();
        End(length);
    }

private:
    struct Point2 {
        int x, y;
    };

    void Line(const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }

    // Dumps every few calls up to `call`, so that they come in call order.
    void DumpsUpTo(int call) {
        for (; nextDump_ <= call; nextDump_ += dumpEvery_) Line("at " + std::to_string(nextDump_) + " dump");
    }

    void Mouse(int call, Point2 p, const char* buttons) {
        DumpsUpTo(call);
        Line("at " + std::to_string(call) + " mouse " + std::to_string(p.x) + " " + std::to_string(p.y) + buttons);
    }

    // Anywhere in the rectangle's part inside the window, its edges included;
    // now and then on an edge.
    Point2 Point(Rect r) {
        r.left = std::clamp(r.left, 0, 799);
        r.right = std::clamp(r.right, r.left, 799);
        r.top = std::clamp(r.top, 0, 599);
        r.bottom = std::clamp(r.bottom, r.top, 599);
        Point2 p{r_.Between(r.left, r.right), r_.Between(r.top, r.bottom)};
        if (r_.Chance(10)) p.x = r_.Chance(50) ? r.left : r.right;
        if (r_.Chance(10)) p.y = r_.Chance(50) ? r.top : r.bottom;
        return p;
    }

    // Hover, press for `hold` calls, let go, then wait.
    void Press(Point2 p, int hold, int wait, const char* button = " left") {
        Mouse(call_, p, "");
        call_ += r_.Between(1, 20);
        Mouse(call_, p, button);
        call_ += hold;
        Mouse(call_, p, "");
        call_ += wait;
    }

    int Hold() {
        if (r_.Chance(5)) return r_.Between(100, 1000);  // a long hold repeats what the button does
        return r_.Chance(70) ? r_.Between(1, 4) : r_.Between(5, 40);
    }
    int Wait() { return r_.Chance(85) ? r_.Between(1, 60) : r_.Between(60, 400); }

    // Mostly the two cells of the player's first generals, then the rest of
    // the five a troop can fill; the sixth is the last one inside the window.
    const Rect& Cell() {
        const int k = r_.Chance(55) ? r_.Between(0, 1) : r_.Chance(85) ? r_.Between(2, 4) : 5;
        return t_.unitCells[static_cast<size_t>(k)];
    }

    // Mostly the three countries on the map from the start.
    const Rect& Marker() {
        const int c = r_.Chance(70) ? r_.Between(CountryStray, CountryElf) : r_.Between(1, CountryCount - 1);
        return t_.markers[static_cast<size_t>(c - 1)];
    }

    // What a player does in a battle: charge or guard now and then, and the
    // offer at its end.
    void Fight() {
        const int end = call_ + r_.Between(50, 600);
        while (call_ < end) {
            if (r_.Chance(60)) {
                Press(Point(r_.Pick(t_.specials)), Hold(), r_.Between(20, 400));
            } else {
                Mouse(call_, Point(Rect{0, 0, 799, 599}), "");
                call_ += r_.Between(50, 600);
            }
        }
        if (r_.Chance(70)) Press(Point(r_.Pick(t_.offer)), Hold(), Wait());
    }

    void Act() {
        if (hurry_ && r_.Chance(40)) {
            Press(Point(t_.turnEnd), r_.Between(1, 4), r_.Between(1, 30));
            return;
        }
        const int roll = r_.Between(1, 100);
        if (roll <= 14) {
            // A general, a country, and the attack.
            Press(Point(Cell()), Hold(), Wait());
            Press(Point(Marker()), Hold(), Wait());
            Press(Point(t_.enemyCommands[0]), Hold(), r_.Between(1, 10));
            Fight();
        } else if (roll <= 26) {
            // A general and one of its commands, or the appeasement of a country.
            Press(Point(Cell()), Hold(), Wait());
            if (r_.Chance(80)) {
                Press(Point(r_.Pick(t_.commands)), Hold(), Wait());
            } else {
                Press(Point(Marker()), Hold(), Wait());
                Press(Point(t_.enemyCommands[1]), Hold(), Wait());
            }
        } else if (roll <= 36) {
            // A defender for an enemy's attack, who then fights.
            Press(Point(Cell()), Hold(), r_.Between(1, 10));
            if (r_.Chance(30)) Fight();
        } else if (roll <= 46) {
            Press(Point(Cell()), Hold(), Wait());
        } else if (roll <= 52) {
            Press(Point(r_.Pick(t_.commands)), Hold(), Wait());
        } else if (roll <= 56) {
            Press(Point(r_.Pick(t_.enemyCommands)), Hold(), Wait());
        } else if (roll <= 62) {
            Press(Point(Marker()), Hold(), Wait());
        } else if (roll <= 74) {
            Press(Point(t_.turnEnd), Hold(), Wait());
        } else if (roll <= 78) {
            Press(Point(r_.Pick(t_.specials)), Hold(), Wait());
        } else if (roll <= 81) {
            Press(Point(r_.Pick(t_.offer)), Hold(), Wait());
        } else if (roll <= 86) {
            // A stray click.
            Press(Point(Rect{0, 0, 799, 599}), Hold(), Wait());
        } else if (roll <= 91) {
            Press(Point(Rect{0, 0, 799, 599}), r_.Between(1, 300), Wait(), " right");
        } else if (roll <= 92) {
            Press(Point(Rect{0, 0, 799, 599}), r_.Between(1, 20), Wait(), " left right");
        } else if (roll <= 93) {
            // Escape ends a battle or an enemy's message, and with a battle the game.
            DumpsUpTo(call_);
            Line("at " + std::to_string(call_) + " key escape down");
            call_ += r_.Between(1, 3);
            Line("at " + std::to_string(call_) + " key escape up");
            call_ += Wait();
        } else {
            Mouse(call_, Point(Rect{0, 0, 799, 599}), "");
            call_ += r_.Between(50, 800);
        }
    }

    void End(int planned) {
        // The last action may run past the planned length; ending within it
        // would cut a press before it is let go and leave lines never played.
        const int length = std::max(planned, call_);
        const int kind = r_.Between(1, 100);
        const int last = kind <= 55 ? length : length + 3000;  // room for the game to end by itself
        DumpsUpTo(length);
        if (kind > 55 && kind <= 70) {
            Line("at " + std::to_string(length) + " key escape down");
        } else if (kind > 70 && kind <= 85) {
            Line("at " + std::to_string(length) + " close");
        } else if (kind > 85) {
            Line("at " + std::to_string(length) + " keyfail");
        }
        DumpsUpTo(last);
        Line("end " + std::to_string(last));
    }

    const soak::Targets& t_;
    Random& r_;
    int call_ = 1;
    int dumpEvery_ = 10;
    bool hurry_ = false;
    int nextDump_ = 1;
};

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: porteca-soak-script [--data DIR] SEED\n"
                 "  prints the scenario of SEED (0 to 4294967295); DIR: the game's files (default %s)\n",
                 PORTECA_RUN_DIR);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = PORTECA_RUN_DIR;
    const char* seedText = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (seedText == nullptr && !arg.empty() && arg[0] != '-') {
            seedText = argv[i];
        } else {
            PrintUsage();
            return 2;
        }
    }
    uint32_t seed = 0;
    const std::string text = seedText ? seedText : "";
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        PrintUsage();
        return 2;
    }

    soak::Targets targets;
    std::string why;
    if (!soak::ReadTargets(dataDir, &targets, &why)) {
        std::fprintf(stderr, "porteca-soak-script: %s\n", why.c_str());
        return 1;
    }
    Random random(seed);
    ScriptWriter(targets, random).Write(seed);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
