// What a frame costs the kit: a worst-case battle frame and a typical strategy
// frame, drawn through the kit on the headless backend, beside the floor of
// plain loops over the same pixels; then, when there is a display, the share
// of one core that a game idling on its title screen takes, beside the share
// its necessary memory passes take, and how closely its frames keep time,
// alone and, if asked, beside busy processes on its core. And what a call
// costs the headless input timeline with few and with many events ahead.
//
//   porteca-bench [--busy N] [FRAMES] [IDLE_SECONDS]
#include <SDL2/SDL.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/kit.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// ---- fixture pictures, painted here and written as BMP files ----

struct Rgb {
    int r, g, b;
};

bool WriteBmp(const std::string& path, int w, int h, const std::function<Rgb(int, int)>& paint) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            const Rgb c = paint(x, y);
            row[x * 3 + 0] = static_cast<uint8_t>(c.b);
            row[x * 3 + 1] = static_cast<uint8_t>(c.g);
            row[x * 3 + 2] = static_cast<uint8_t>(c.r);
        }
    }
    const bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Inside an ellipse that fills the cell (w x h) at (x, y) of a sheet.
bool InEllipse(int x, int y, int w, int h, double fill) {
    const double dx = (x % w + 0.5 - w / 2.0) / (w / 2.0 * fill), dy = (y % h + 0.5 - h / 2.0) / (h / 2.0 * fill);
    return dx * dx + dy * dy <= 1.0;
}

bool PaintFixtures(const std::string& dir) {
    bool ok = true;
    ok &= WriteBmp(dir + "/field.bmp", 800, 600, [](int x, int y) {
        return Rgb{60 + (x * 7 + y * 3) % 90, 110 + (x ^ y) % 60, 40 + y % 50};
    });
    ok &= WriteBmp(dir + "/map.bmp", 640, 480, [](int x, int y) {
        return Rgb{30 + (x / 32 * 17) % 120, 90 + (y / 32 * 23) % 120, 60 + ((x + y) % 64)};
    });
    ok &= WriteBmp(dir + "/units.bmp", 288, 256, [](int x, int y) {
        return InEllipse(x, y, 24, 32, 0.9) ? Rgb{200 - x % 24 * 4, 80 + y % 32 * 4, 90 + (x / 24) * 10} : Rgb{0, 0, 0};
    });
    ok &= WriteBmp(dir + "/bar.bmp", 32, 8, [](int, int y) { return y < 4 ? Rgb{90, 20, 20} : Rgb{40, 220, 60}; });
    ok &= WriteBmp(dir + "/effects.bmp", 768, 192, [](int x, int y) {
        const double dx = x % 96 - 47.5, dy = y % 96 - 47.5, d = std::sqrt(dx * dx + dy * dy);
        const int v = d >= 46 ? 0 : static_cast<int>(255 * (1 - d / 46));
        return Rgb{v, v * 3 / 4, v / 3};
    });
    ok &= WriteBmp(dir + "/digits.bmp", 240, 24, [](int x, int y) {
        const bool stroke = (x % 24 > 4 && x % 24 < 19) && (y > 2 && y < 21) && ((x + y + x / 24) % 5 < 3);
        return stroke ? Rgb{255, 240, 90} : Rgb{0, 0, 0};
    });
    ok &= WriteBmp(dir + "/shot.bmp", 32, 64, [](int x, int y) {
        return InEllipse(x, y, 32, 64, 0.8) ? Rgb{255, 120 + y * 2, 60} : Rgb{0, 0, 0};
    });
    ok &= WriteBmp(dir + "/panel.bmp", 256, 256, [](int x, int y) { return Rgb{20 + y / 4, 30 + y / 3, 120 + x / 4}; });
    ok &= WriteBmp(dir + "/marker.bmp", 32, 64, [](int x, int y) {
        return InEllipse(x, y, 32, 64, 0.95) ? Rgb{180, 60 + y, 200} : Rgb{0, 0, 0};
    });
    ok &= WriteBmp(dir + "/button.bmp", 104, 64, [](int x, int y) {
        return InEllipse(x, y, 104, 64, 1.0) ? Rgb{230 - y, 200, 90 + x} : Rgb{0, 0, 0};
    });
    ok &= WriteBmp(dir + "/frame.bmp", 128, 6, [](int x, int) { return Rgb{200, 180 + x % 40, 120}; });
    ok &= WriteBmp(dir + "/title.bmp", 720, 132, [](int x, int y) {
        return InEllipse(x, y, 720, 132, 1.0) ? Rgb{240, 200 - y, 60 + x / 4} : Rgb{0, 0, 0};
    });
    return ok;
}

// ---- the draws of one frame, replayed through the kit or counted ----

// Destination pixels of one frame by what is done to them.
struct PixelWork {
    double copy = 0, alpha = 0, add = 0;
};

// Draws through the kit or, when counting, adds each draw's covered pixels.
class Frame {
public:
    explicit Frame(PixelWork* count) : count(count) {}

    void Blend(int mode, int value) {
        mode_ = mode;
        value_ = value;
        if (!count) SetBlendMode(mode, value);
    }
    void Rotated(int x, int y, double scale, double angle, int handle, int transparent, int mirror) {
        if (!count) {
            DrawImageRotated(x, y, scale, angle, handle, transparent, mirror);
            return;
        }
        int w = 0, h = 0;
        GetImageSize(handle, &w, &h);
        Add(std::round(w * std::fabs(scale)) * std::round(h * std::fabs(scale)));
    }
    void Stretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
        if (!count) {
            DrawImageStretched(x1, y1, x2, y2, handle, transparent);
            return;
        }
        Add(double(std::max(x2 - x1, 0)) * std::max(y2 - y1, 0));
    }
    void Rect(int x1, int y1, int x2, int y2, int colour, int fill) {
        if (!count) {
            DrawRect(x1, y1, x2, y2, colour, fill);
            return;
        }
        Add(fill ? double(x2 - x1) * (y2 - y1) : 2.0 * (x2 - x1 + y2 - y1));
    }
    // Centred on x, as the message box and the list centre theirs.
    void CentredText(int x, int y, int size, int colour, const char* text) {
        SetTextSize(size);
        Text(x - GetTextWidth(text, static_cast<int>(std::strlen(text)), 0) / 2, y, size, colour, text);
    }
    void Text(int x, int y, int size, int colour, const char* text) {
        if (!count) {
            SetTextSize(size);
            DrawTextFormat(x, y, colour, "%s", text);
            return;
        }
        SetTextSize(size);
        Add(double(GetTextWidth(text, static_cast<int>(std::strlen(text)), 0)) * size);
    }

private:
    void Add(double pixels) {
        if (mode_ == BlendAdd) count->add += pixels;
        else if (mode_ == BlendAlpha && value_ < 255) count->alpha += pixels;
        else count->copy += pixels;
    }
    PixelWork* count;
    int mode_ = BlendNone, value_ = 255;
};

struct Handles {
    int field = -1, map = -1, bar = -1, shot = -1, panel = -1, marker = -1, button = -1, frame = -1, title = -1;
    int units[96] = {}, effects[14] = {}, digits[10] = {}, barBack = -1, barFill = -1;
};

bool LoadFixtures(const std::string& dir, Handles& h) {
    SetTransparentColor(0, 0, 0);
    auto path = [&](const char* name) { return dir + "/" + name; };
    h.field = LoadImage(path("field.bmp").c_str(), 0);
    h.map = LoadImage(path("map.bmp").c_str(), 0);
    h.shot = LoadImage(path("shot.bmp").c_str(), 0);
    h.panel = LoadImage(path("panel.bmp").c_str(), 0);
    h.marker = LoadImage(path("marker.bmp").c_str(), 0);
    h.button = LoadImage(path("button.bmp").c_str(), 0);
    h.frame = LoadImage(path("frame.bmp").c_str(), 0);
    h.title = LoadImage(path("title.bmp").c_str(), 0);
    h.bar = LoadImage(path("bar.bmp").c_str(), 0);
    h.barBack = CutImage(0, 0, 32, 4, h.bar);
    h.barFill = CutImage(0, 4, 32, 4, h.bar);
    const int sheet = LoadImage(path("units.bmp").c_str(), 0);
    for (int i = 0; i < 96; ++i) h.units[i] = CutImage(i % 12 * 24, i / 12 * 32, 24, 32, sheet);
    const bool tiles = LoadImageTiles(path("effects.bmp").c_str(), 14, 8, 2, 96, 96, h.effects, 0) == 0 &&
                       LoadImageTiles(path("digits.bmp").c_str(), 10, 10, 1, 24, 24, h.digits, 0) == 0;
    return tiles && h.field > 0 && h.map > 0 && h.shot > 0 && h.panel > 0 && h.marker > 0 && h.button > 0 &&
           h.frame > 0 && h.title > 0 && h.barBack > 0 && h.barFill > 0 && h.units[95] > 0;
}

// A fixed scatter of positions, the same in every run.
struct Scatter {
    uint32_t s = 12345;
    int Next(int lo, int hi) {
        s = s * 1664525u + 1013904223u;
        return lo + static_cast<int>((s >> 8) % static_cast<uint32_t>(hi - lo + 1));
    }
};

// The battle at its busiest: every pool full.
void BattleFrame(Frame& f, const Handles& h) {
    Scatter r;
    f.Blend(BlendNone, 255);
    f.Stretched(0, 0, 800, 600, h.field, 0);
    for (int i = 0; i < 200; ++i) {  // units, translucent, half of them facing the other way
        f.Blend(BlendAlpha, 150 + i % 100);
        f.Rotated(r.Next(40, 760), r.Next(100, 520), 1.1 + 0.1 * (i % 4), 0.0, h.units[i % 96], 1, i % 2);
    }
    f.Blend(BlendNone, 255);
    for (int i = 0; i < 200; ++i)  // shots in flight
        f.Rotated(r.Next(40, 760), r.Next(80, 540), 1.0, r.Next(0, 628) / 100.0, h.shot, 1, 0);
    for (int i = 0; i < 200; ++i) {  // HP bars
        const int x = r.Next(20, 740), y = r.Next(100, 560);
        f.Stretched(x, y, x + 32, y + 4, h.barBack, 1);
        f.Stretched(x, y, x + r.Next(1, 32), y + 4, h.barFill, 1);
    }
    for (int i = 0; i < 200; ++i) {  // effects
        f.Blend(BlendAdd, i % 3 ? 255 : 180);
        f.Rotated(r.Next(60, 740), r.Next(60, 540), 1.0, 0.0, h.effects[i % 14], 1, 0);
    }
    for (int i = 0; i < 200; ++i) {  // three-digit damage numbers
        const double scale = 0.6 + 1.4 * (i % 50) / 49.0;
        const int x = r.Next(60, 740), y = r.Next(60, 540), w = static_cast<int>(24 * scale);
        f.Blend(BlendAlpha, 255 - i % 64 * 4);
        for (int d = 0; d < 3; ++d) f.Rotated(x + w - d * w, y, scale, 0.0, h.digits[(i + d * 3) % 10], 1, 0);
    }
    f.Blend(BlendNone, 255);
    static const char* const lines[] = {"残り時間", "兵士", "突撃", "防御", "資金", "戦略", "味方", "敵軍", "勝利",
                                        "撤退", "必殺", "ゲージ"};
    for (int i = 0; i < 12; ++i) f.Text(20 + i % 4 * 190, 10 + i / 4 * 28, 21, MakeColor(255, 255, 255), lines[i]);
}

// A strategy frame: the map, the panels, markers, icons, buttons, a message box.
void StrategyFrame(Frame& f, const Handles& h) {
    Scatter r;
    f.Blend(BlendNone, 255);
    f.Stretched(0, 0, 800, 600, h.map, 0);
    for (int i = 0; i < 6; ++i) f.Rotated(80 + i * 90, 200 + i % 3 * 60, 1.0, 0.0, h.marker, 1, 0);
    f.Rect(246, 228, 278, 292, MakeColor(255, 255, 255), 0);
    f.Blend(BlendAlpha, 225);
    f.Stretched(600, 100, 790, 500, h.panel, 0);
    f.Stretched(10, 440, 590, 590, h.panel, 0);
    f.Blend(BlendNone, 255);
    f.Rect(600, 100, 790, 500, MakeColor(255, 255, 255), 0);
    for (int i = 0; i < 12; ++i) {  // the unit list: icons with two bars each
        const int x = 20 + i % 6 * 95, y = 450 + i / 6 * 70;
        f.Stretched(x, y, x + 48, y + 64, h.units[i * 7 % 96], 1);
        f.Stretched(x + 50, y + 40, x + 82, y + 44, h.barBack, 1);
        f.Stretched(x + 50, y + 40, x + 50 + r.Next(4, 32), y + 44, h.barFill, 1);
        f.Stretched(x + 50, y + 50, x + 82, y + 54, h.barBack, 1);
        f.Stretched(x + 50, y + 50, x + 50 + r.Next(4, 32), y + 54, h.barFill, 1);
    }
    for (int i = 0; i < 7; ++i) {  // command buttons, the idle ones translucent
        f.Blend(BlendAlpha, i == 2 ? 255 : 140);
        f.Rotated(80 + i * 100, 40, 0.8, 0.0, h.button, 1, 0);
    }
    f.Blend(BlendAlpha, 200);  // the message box
    f.Stretched(200, 150, 600, 260, h.panel, 0);
    f.Blend(BlendNone, 255);
    f.Stretched(200, 146, 600, 152, h.frame, 0);
    f.Stretched(200, 258, 600, 264, h.frame, 0);
    static const char* const words[] = {"マスター", "兵士数", "攻撃力", "防御力", "素早さ", "帝国", "野良",
                                        "警察", "エルフ", "古代", "王国", "資金", "敵対度", "税収"};
    static const int sizes[] = {14, 16, 21, 23};
    char text[64];
    for (int i = 0; i < 60; ++i) {
        std::snprintf(text, sizeof text, "%s %d", words[i % 14], 100 + i * 37);
        if (i % 3)
            f.Text(20 + i % 5 * 150, 60 + i / 5 * 30, sizes[i % 4], MakeColor(255, 255, 255), text);
        else
            f.CentredText(80 + i % 5 * 150, 60 + i / 5 * 30, sizes[i % 4], MakeColor(255, 255, 255), text);
    }
}

// ---- the floor: plain loops over the same pixels ----

void PlainAlpha(uint8_t* d, const uint8_t* s, size_t n, unsigned a) {
    for (size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>((s[i] * a + d[i] * (255 - a) + 255) >> 8);
}
void PlainAdd(uint8_t* d, const uint8_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned v = d[i] + s[i];
        d[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Plain loops over the same pixels as a frame, on frame-sized buffers: the
// clear and the copies at memcpy speed, alpha and additive pixels each by
// the simplest loop that does their arithmetic.
class Floor {
public:
    explicit Floor(const PixelWork& w) : work(w), dst(kFrame, 0xFF203040u), src(kFrame, 0xFF605040u) {}
    double RunMs() {
        const auto t = Clock::now();
        Each(work.copy, [&](size_t n) { std::memcpy(dst.data(), src.data(), n * 4); });
        Each(work.alpha, [&](size_t n) { PlainAlpha(Bytes(dst), Bytes(src), n * 4, 160); });
        Each(work.add, [&](size_t n) { PlainAdd(Bytes(dst), Bytes(src), n * 4); });
        const double ms = MsSince(t);
        ++turn;
        src[turn % kFrame] ^= dst[kFrame - 1 - turn % kFrame];  // keep the work observable
        return ms;
    }

private:
    static constexpr size_t kFrame = 800 * 600;
    static uint8_t* Bytes(std::vector<uint32_t>& v) { return reinterpret_cast<uint8_t*>(v.data()); }
    void Each(double pixels, const std::function<void(size_t)>& op) {
        for (double left = pixels; left > 0; left -= kFrame) op(static_cast<size_t>(std::min<double>(left, kFrame)));
    }
    PixelWork work;
    std::vector<uint32_t> dst, src;
    size_t turn = 0;
};

double MemcpyMs() {
    std::vector<uint32_t> a(800 * 600, 1), b(800 * 600, 2);
    std::vector<double> times;
    for (int rep = 0; rep < 201; ++rep) {
        const auto t = Clock::now();
        std::memcpy(a.data(), b.data(), a.size() * 4);
        times.push_back(MsSince(t));
        b[rep] = a[rep + 1] + 1;
    }
    return Median(times);
}

// One opaque fill of a frame-sized buffer, as the title's background is.
double FillMs() {
    std::vector<uint32_t> a(800 * 600, 1);
    std::vector<double> times;
    volatile uint32_t seen = 0;
    for (int rep = 0; rep < 201; ++rep) {
        const auto t = Clock::now();
        std::fill(a.begin(), a.end(), 0xFF73B9D2u + static_cast<uint32_t>(rep & 1));
        times.push_back(MsSince(t));
        seen = seen + a[static_cast<size_t>(rep) * 2371 % a.size()];
    }
    return Median(times);
}

struct Timing {
    double median, worst, floor;
};

// Frames and their floor take turns in runs of 25, so that both see the
// machine in the same state; the first of each run is left out, since the
// other's buffers have just pushed everything out of the caches.
Timing TimeFrames(int frames, const PixelWork& work, const std::function<void()>& draw) {
    for (int i = 0; i < 20; ++i) {  // fill the caches of rendered text first
        ClearFrame();
        draw();
    }
    Floor floor(work);
    std::vector<double> times, floors;
    constexpr int kRun = 25;
    while (static_cast<int>(times.size()) < frames) {
        for (int i = 0; i < kRun && static_cast<int>(times.size()) < frames; ++i) {
            const auto t = Clock::now();
            ClearFrame();
            draw();
            if (i > 0) times.push_back(MsSince(t));
        }
        for (int i = 0; i < kRun; ++i) {
            const double ms = floor.RunMs();
            if (i > 0) floors.push_back(ms);
        }
    }
    return {Median(times), *std::max_element(times.begin(), times.end()), Median(floors)};
}

struct Idle {
    double share = 0, fps = 0;
    double lateMedian = 0, late99 = 0, lateWorst = 0;  // ms from a frame's 17 ms mark to the end of its wait
    int frames = 0, late = 0;                           // late: ending a millisecond or more past the mark
};

// The title scene's frame in the real window for some seconds, paced as the
// game paces it; the CPU time of the whole process over the wall time.
bool IdleShare(const Handles& h, double seconds, Idle& idle) {
    KitEnd();
    headless::Uninstall();
    if (KitInit() != 0) return false;
    SetWindowTitle("porteca-bench");
    SetTextSize(23);
    rusage before;
    getrusage(RUSAGE_SELF, &before);
    const auto t0 = Clock::now();
    unsigned char keys[256];
    int frames = 0;
    // Each frame's start reading, the monotonic millisecond it was made in,
    // and when the frame's wait ended, in nanoseconds of the monotonic clock.
    struct Mark {
        int start;
        int64_t startMs, endNs;
    };
    std::vector<Mark> marks;
    auto monotonicNs = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    };
    while (ProcessMessage() == 0 && MsSince(t0) < seconds * 1000) {
        if (GetKeyStates(keys) != 0) break;
        const int start = GetMilliseconds(0);
        const int64_t startMs = monotonicNs() / 1000000;
        ClearFrame();
        GetMouseButtons();
        SetBlendMode(BlendNone, 255);
        DrawRect(0, 0, 800, 600, MakeColor(115, 185, 210), 1);
        DrawImageRotated(400, 70, 1.0, 0.0, h.title, 1, 0);
        SetBlendMode(BlendAlpha, frames * 4 % 256);
        DrawTextFormat(290, 540, MakeColor(0, 0, 0), "%s", "左クリックでスタート");
        SetBlendMode(BlendNone, 255);
        PresentFrame();
        ++frames;
        while (static_cast<int>(static_cast<unsigned>(GetMilliseconds(0)) - static_cast<unsigned>(start)) < 17) {
        }
        marks.push_back({start, startMs, monotonicNs()});
    }
    const double wall = MsSince(t0);
    rusage after;
    getrusage(RUSAGE_SELF, &after);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    const double cpu = ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime);
    idle.share = 100.0 * cpu / wall;
    idle.fps = frames * 1000.0 / wall;
    // The kit's clock counts the monotonic clock's milliseconds from some
    // start: the offset most frames agree on.
    std::vector<double> offsets, late;
    for (const Mark& m : marks) offsets.push_back(static_cast<double>(m.startMs - m.start));
    if (!marks.empty()) {
        const double offset = Median(offsets);
        for (const Mark& m : marks) late.push_back(m.endNs / 1e6 - (m.start + 17 + offset));
        std::sort(late.begin(), late.end());
        idle.lateMedian = late[late.size() / 2];
        idle.late99 = late[late.size() * 99 / 100];
        idle.lateWorst = late.back();
        idle.frames = static_cast<int>(late.size());
        idle.late = static_cast<int>(late.end() - std::lower_bound(late.begin(), late.end(), 1.0));
    }
    KitEnd();
    return true;
}

// Processes that spin on the bench's own core, as a busy program beside the
// game would. The bench is held to the core it runs on, if it was not held
// to one already; the processes are stopped when this goes.
class BusyCore {
public:
    BusyCore(int count, int& core) {
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) != 0) return;
        core = sched_getcpu();
        if (CPU_COUNT(&set) != 1 || !CPU_ISSET(core, &set)) {
            CPU_ZERO(&set);
            CPU_SET(core, &set);
            if (sched_setaffinity(0, sizeof set, &set) != 0) return;
        }
        const pid_t parent = getpid();
        for (int i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);  // not a moment longer than the bench
                if (getppid() != parent) _exit(0);
                volatile unsigned spin = 0;
                for (;;) spin = spin + 1;
            }
            if (pid > 0) spinners.push_back(pid);
        }
    }
    ~BusyCore() {
        for (pid_t pid : spinners) kill(pid, SIGKILL);
        for (pid_t pid : spinners) waitpid(pid, nullptr, 0);
    }
    int Started() const { return static_cast<int>(spinners.size()); }

private:
    std::vector<pid_t> spinners;
};

// What one ProcessMessage call costs the headless input timeline, in
// nanoseconds, with a mouse event every hundred timed calls and `beyond` more
// events, given in scrambled order, at calls past them. The first call, which
// puts them in order, is timed apart.
struct TimelineCost {
    int ahead = 0;  // events ahead of the first timed call
    double perCallNs = 0, firstCallMs = 0;
};

TimelineCost TimeTimeline(int beyond) {
    constexpr int kCalls = 20000, kRuns = 15, kLast = kCalls * kRuns + 1;
    headless::Install();
    headless::SetRecording(false);
    TimelineCost cost;
    if (KitInit() != 0) return cost;
    for (int call = 2; call <= kLast; ++call)
        if (call % 100 == 0) {
            headless::MouseAt(call, call % 800, call % 600, 0);
            ++cost.ahead;
        }
    Scatter r;
    for (int i = 0; i < beyond; ++i) headless::MouseAt(kLast + 1 + r.Next(0, 1 << 24), 1, 2, MouseLeft);
    cost.ahead += beyond;
    auto t = Clock::now();
    ProcessMessage();
    cost.firstCallMs = MsSince(t);
    std::vector<double> runs;
    int x = 0, y = 0;
    long sum = 0;
    for (int run = 0; run < kRuns; ++run) {
        t = Clock::now();
        for (int i = 0; i < kCalls; ++i) {
            ProcessMessage();
            GetMousePosition(&x, &y);
            sum += x;
        }
        runs.push_back(MsSince(t) * 1e6 / kCalls);
    }
    cost.perCallNs = Median(runs) + static_cast<double>(sum & 1) * 1e-9;  // keep the reads observable
    KitEnd();
    return cost;
}

bool ParseCount(const char* text, long lo, long& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < lo || v > 1000000000L) return false;
    out = v;
    return true;
}

int Usage(const char* why) {
    std::fprintf(stderr, "porteca-bench: %s; usage: porteca-bench [--busy N] [FRAMES (1 or more)] [IDLE_SECONDS]\n",
                 why);
    return 2;
}

void PrintIdle(const char* what, const Idle& idle, double seconds) {
    std::printf("%s: %.1f %% of one core at %.1f frames a second over %.0f s; its frames end past their 17 ms "
                "mark by %.3f ms (median), %.3f ms (99th percentile), %.3f ms at worst; %d of %d frames 1 ms or "
                "more late\n",
                what, idle.share, idle.fps, seconds, idle.lateMedian, idle.late99, idle.lateWorst, idle.late,
                idle.frames);
}

}  // namespace

int main(int argc, char** argv) {
    long busy = 0, frameCount = 600;
    double idleSeconds = 8.0;
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "--busy") == 0) {
        if (arg + 1 >= argc || !ParseCount(argv[arg + 1], 1, busy) || busy > 64)
            return Usage("--busy wants a count of processes from 1 to 64");
        arg += 2;
    }
    if (arg < argc && !ParseCount(argv[arg++], 1, frameCount)) return Usage("FRAMES is not a whole number above 0");
    if (arg < argc) {
        char* end = nullptr;
        idleSeconds = std::strtod(argv[arg], &end);
        if (end == argv[arg] || *end != '\0' || !(idleSeconds <= 3600))
            return Usage("IDLE_SECONDS is not a number of seconds up to 3600");
        ++arg;
    }
    if (arg < argc) return Usage("too many arguments");
    const int frames = static_cast<int>(frameCount);

    const TimelineCost few = TimeTimeline(10), many = TimeTimeline(1000000);

    char dirTemplate[] = "/tmp/porteca-bench-XXXXXX";
    if (!mkdtemp(dirTemplate)) return 1;
    const std::string dir = dirTemplate;
    Handles h;
    headless::Install();
    headless::SetRecording(false);
    bool ready = PaintFixtures(dir) && KitInit() == 0 && SetDrawTarget(-2) == 0 && LoadFixtures(dir, h);
    if (!ready) {
        std::fprintf(stderr, "porteca-bench: could not set up the fixture pictures\n");
        std::filesystem::remove_all(dir);
        return 1;
    }

    PixelWork battleWork, strategyWork;
    Frame countBattle(&battleWork), countStrategy(&strategyWork), draw(nullptr);
    BattleFrame(countBattle, h);
    StrategyFrame(countStrategy, h);
    battleWork.copy += 800 * 600;  // the clear
    strategyWork.copy += 800 * 600;

    const double memcpyMs = MemcpyMs(), fillMs = FillMs();
    const Timing battle = TimeFrames(frames, battleWork, [&] { BattleFrame(draw, h); });
    const Timing strategy = TimeFrames(frames, strategyWork, [&] { StrategyFrame(draw, h); });
    const double battleFloor = battle.floor, strategyFloor = strategy.floor;

    std::printf("memcpy of one 800x600x4 buffer: %.3f ms\n", memcpyMs);
    std::printf("battle frame:   median %.2f ms, worst %.2f ms over %d frames; floor %.2f ms (%.2fx); "
                "%.2f M pixels copied, %.2f M alpha, %.2f M additive\n",
                battle.median, battle.worst, frames, battleFloor, battle.median / battleFloor,
                battleWork.copy / 1e6, battleWork.alpha / 1e6, battleWork.add / 1e6);
    std::printf("strategy frame: median %.2f ms, worst %.2f ms over %d frames; floor %.2f ms (%.2fx)\n",
                strategy.median, strategy.worst, frames, strategyFloor, strategy.median / strategyFloor);
    std::printf("targets: battle at most 4.25 ms and 2x its floor, strategy at most 1.70 ms: %s\n",
                battle.median <= 4.25 && battle.median <= 2 * battleFloor && strategy.median <= 1.7 ? "met"
                                                                                                    : "NOT met");

    std::printf("timeline: a call costs %.0f ns with %d events ahead, %.0f ns with %d (%.2fx); the first call "
                "after they were given out of order sorts them once, in %.3f ms and %.3f ms\n",
                few.perCallNs, few.ahead, many.perCallNs, many.ahead, many.perCallNs / few.perCallNs,
                few.firstCallMs, many.firstCallMs);

    Idle idle;
    if (idleSeconds <= 0) {
        std::printf("idle title: not measured\n");
    } else if (IdleShare(h, idleSeconds, idle)) {
        // What no way of showing the title avoids: its background's fill;
        // showing the frame costs one copy more where the window cannot take
        // the frame's own memory.
        const double fill = fillMs * idle.fps / 10, copy = memcpyMs * idle.fps / 10;
        PrintIdle("idle title", idle, idleSeconds);
        std::printf("idle title's targets: at most 5 %% of one core: %s; floor %.1f %% for the background's fill, "
                    "%.1f %% with one copy to show it\n",
                    idle.share <= 5 ? "met" : "NOT met", fill, fill + copy);
        if (busy > 0) {
            int core = -1;
            Idle beside;
            bool started = false, shown = false;
            {
                const BusyCore spinners(static_cast<int>(busy), core);
                started = spinners.Started() == busy;
                if (started) shown = IdleShare(h, idleSeconds, beside);
            }
            if (!started || !shown) {
                std::fprintf(stderr, "porteca-bench: %s\n",
                             started ? "the window could not be opened again beside the busy processes"
                                     : "could not start the busy processes");
                std::filesystem::remove_all(dir);
                return 1;
            }
            char what[96];
            std::snprintf(what, sizeof what, "idle title beside %ld busy process%s on its core %d", busy,
                          busy == 1 ? "" : "es", core);
            PrintIdle(what, beside, idleSeconds);
            std::printf("busy core's target: 99th percentile at most 1 ms: %s\n",
                        beside.late99 <= 1.0 ? "met" : "NOT met");
        }
    } else {
        std::printf("idle title: no display, not measured\n");
    }
    std::filesystem::remove_all(dir);
    return 0;
}
