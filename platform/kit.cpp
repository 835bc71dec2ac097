// The kit operations the game calls, on one software back buffer shared by
// both backends, so a test sees the very pixels the window shows.
#include "platform/kit.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>

#include "platform/backend.h"
#include "platform/images.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr int kDefaultTextSize = 16;

// Ended is reached through KitEnd alone, and Reset goes back to Stopped. Neither lets anything be
// drawn, and KitInit can start the kit from both.
enum class Phase { Stopped, Running, Ended };

// Everything the kit remembers between calls, in the one instance that S() returns. kit::Reset
// puts the fields back one by one, so a new field needs its line there too; only the chosen
// backend is kept across a Reset.
struct KitState {
    KitBackend* backend = nullptr;
    Phase phase = Phase::Stopped;
    bool windowed = true;
    std::string title;
    bool closed = false;
    int blendMode = BlendNone, blendValue = 255;
    uint32_t key = 0;
    int textSize = kDefaultTextSize;
    // Pixels per byte for GetTextWidth; 0 means measuring with the font.
    int fixedTextWidth = 0;
    // 480,000 opaque black pixels, row after row without padding. They stay allocated so that
    // Pixels() has a frame to give before KitInit, after KitEnd and whenever the backend offers no
    // canvas.
    std::vector<uint32_t> back = std::vector<uint32_t>(static_cast<size_t>(kWidth) * kHeight, kBlack);
    bool clearPending = false;  // ClearFrame's fill, not done yet
    ImageStore images;
    KitText text;
    KitRandom random{1};
    std::string music;
    bool quiet = false;
    std::set<std::string> logged;
    std::vector<headless::KitCall> record;
};

// Built at the first call rather than at program start, so the order in which globals are
// constructed does not matter to it.
KitState& S() {
    static KitState state;
    return state;
}

// Falls back to the SDL backend when nothing has been selected by the first need. Code that has
// seen Running() may use s.backend directly, since KitInit has been through here.
KitBackend* Backend() {
    KitState& s = S();
    if (!s.backend) s.backend = SdlBackend();
    return s.backend;
}

bool Running() { return S().phase == Phase::Running; }

// One entry of the call record; only the test bed keeps one.
void Rec(const char* op, std::initializer_list<double> args, const char* text, int result) {
    KitBackend* b = Backend();
    // Leaves before anything is built, so calls cost no allocation here when no record is kept.
    if (!b->Recording()) return;
    headless::KitCall call;
    call.call = b->CallNumber();
    call.op = op;
    call.args.assign(args.begin(), args.end());
    if (text) call.text = text;
    call.result = result;
    S().record.push_back(std::move(call));
}

// Where the frame lives: in the window's own buffer when the window can show
// that memory as it stands; else the kit's own.
uint32_t* Pixels() {
    KitState& s = S();
    // Asked anew each time: the frame moves between the canvas and s.back at KitInit and KitEnd,
    // so a pointer from here must not be kept across them.
    uint32_t* canvas = s.phase == Phase::Running ? s.backend->Canvas() : nullptr;
    return canvas ? canvas : s.back.data();
}

// ClearFrame only notes its fill; the first draw or look at the frame does
// it, unless a full-frame opaque fill that covers every pixel comes first.
void SettleClear() {
    KitState& s = S();
    if (!s.clearPending) return;
    s.clearPending = false;
    // Opaque black whatever blend mode is set. The target is put together by hand because Target()
    // calls this function.
    RasterFill(RasterTarget{Pixels(), kWidth, kHeight}, 0, 0, kWidth, kHeight, kBlack, RasterOp::Copy, 255);
}

// Forgets a pending clear when the rectangle hides the whole frame. Correct only for an opaque
// fill, and useful only before Target(), which carries the clear out. (0, 0, 800, 600) drops it;
// (0, 0, 799, 600) leaves column 799 in need of black, so the clear stays.
void DropClearUnder(int x1, int y1, int x2, int y2) {
    if (x1 <= 0 && y1 <= 0 && x2 >= kWidth && y2 >= kHeight) S().clearPending = false;
}

// The draws take their target here, so they land on a cleared frame. They ask for it after
// CurrentOp has agreed, so a draw that the blend mode cancels leaves the clear pending.
RasterTarget Target() {
    SettleClear();
    return RasterTarget{Pixels(), kWidth, kHeight};
}

// The blend mode in force as a raster operation; false when nothing would change.
bool CurrentOp(bool keyed, RasterOp& op, int& alpha) {
    const KitState& s = S();
    alpha = s.blendValue;
    switch (s.blendMode) {
    // A keyed draw at 128 becomes AlphaKeyed with 128, and at 0 it is dropped. At 255 it breaks
    // out to the copy at the end, which also lets an opaque DrawRect replace a pending clear.
    case BlendAlpha:
        if (alpha == 0) return false;
        if (alpha < 255) {
            op = keyed ? RasterOp::AlphaKeyed : RasterOp::Alpha;
            return true;
        }
        break;
    case BlendAdd:
        if (alpha == 0) return false;
        // One operation serves both cases: the keyed source holds 0 at its key pixels, and adding
        // 0 changes nothing.
        op = RasterOp::Add;
        return true;
    default: break;
    }
    op = keyed ? RasterOp::CopyKeyed : RasterOp::Copy;
    // A value set along with BlendNone has no effect: 100 still copies at 255.
    alpha = 255;
    return true;
}

// Short texts are finished in one pass on the stack. vsnprintf uses up the list it is given, so
// the first pass works on a copy and args stays fresh for a second. A text of 511 bytes fits small
// with its closing zero; one of 512 takes the second pass. A formatting error gives an empty
// string.
std::string Format(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[512];
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    // One byte more than the text, for the zero that vsnprintf writes; the resize below takes it
    // off again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

// The one line an allocation failure gets, even when a formatted line cannot be made.
void LogOutOfMemory(const char* what) {
    try {
        kit::Log("out of memory: %s", what);
    } catch (const std::bad_alloc&) {
        if (!S().quiet) std::fputs("porteca: out of memory\n", stderr);
    }
}

// A text that does not fit in memory is left out, measured 0 wide; said once,
// since the same text is tried again every frame.
void TextOutOfMemory() {
    // Kept outside KitState, so the message comes once per process, even across kit::Reset.
    static bool told = false;
    if (!told) LogOutOfMemory("a text is left out");
    told = true;
}

}  // namespace

namespace kit {

// Works from any phase, without a KitEnd first. The backend has to be closed while phase still
// says Running. The seed 1 holds until KitInit replaces it with the backend's own.
void Reset() {
    KitState& s = S();
    if (s.phase == Phase::Running) {
        s.backend->StopMusic();
        s.backend->Close();
    }
    s.phase = Phase::Stopped;
    s.windowed = true;
    s.title.clear();
    s.closed = false;
    s.blendMode = BlendNone;
    s.blendValue = 255;
    s.key = 0;
    s.textSize = kDefaultTextSize;
    s.fixedTextWidth = 0;
    std::fill(s.back.begin(), s.back.end(), kBlack);
    s.clearPending = false;
    s.images.Reset();
    s.text.Close();
    s.random.Seed(1);
    s.music.clear();
    s.quiet = false;
    s.logged.clear();
    s.record.clear();
}

void Select(KitBackend* backend) { S().backend = backend; }
void SetQuiet(bool quiet) { S().quiet = quiet; }

void Log(const char* format, ...) {
    if (S().quiet) return;
    va_list args;
    va_start(args, format);
    std::string line = Format(format, args);
    va_end(args);
    std::fprintf(stderr, "porteca: %s\n", line.c_str());
}

void LogOncePerPath(const char* what, const std::string& path, const std::string& why) {
    // The path alone is the key: a second failure of the same file stays silent even when the
    // reason differs. A game that retries a missing image every frame gets one line, until
    // kit::Reset empties the set.
    if (!S().logged.insert(path).second) return;
    Log("cannot read %s \"%s\": %s", what, path.c_str(), why.c_str());
}

std::vector<headless::KitCall>& RecordStore() { return S().record; }
bool Ended() { return S().phase == Phase::Ended; }
int TextSize() { return S().textSize; }
int BlendMode() { return S().blendMode; }
int BlendValue() { return S().blendValue; }
uint32_t TransparentColor() { return S().key; }
const std::string& MusicPlaying() { return S().music; }
// Looking at the frame counts as using it, so a pending clear is done first; without that the
// caller would see the previous picture.
const uint32_t* BackBuffer() {
    SettleClear();
    return Pixels();
}
void UseFixedTextWidth(int pixelsPerByte) { S().fixedTextWidth = std::max(pixelsPerByte, 0); }

bool SavePng(const uint32_t* frame, const char* path) {
    // The surface borrows the caller's pixels instead of copying them, so frame must stay alive
    // until the surface is freed, which leaves the pixels alone. It must hold 800x600 pixels in
    // rows of 3200 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame), kWidth, kHeight, 32,
                                                              kWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    const bool ok = IMG_SavePNG(surface, path) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace kit

// ---- start and end ----

int ChangeWindowMode(int windowed) {
    // Only stored here; KitInit hands it to Open, so a change while running waits for the next
    // start.
    S().windowed = windowed != 0;
    Rec("ChangeWindowMode", {double(windowed)}, nullptr, 0);
    return 0;
}

int SetScreenMode(int width, int height, int depth, int refreshRate) {
    // The back buffer is always 800x600 in 32 bits; the refresh rate is the game's own pacing.
    const int r = width == kWidth && height == kHeight && depth == 32 ? 0 : -1;
    Rec("SetScreenMode", {double(width), double(height), double(depth), double(refreshRate)}, nullptr, r);
    return r;
}

// While running, a call changes nothing and returns 0. Otherwise blending, key and frame start
// afresh, but loaded images and the text size carry over. The phase turns to Running only after
// Open succeeds, so a failed start can simply be tried again.
int KitInit() {
    KitState& s = S();
    int r = 0;
    if (s.phase != Phase::Running) {
        KitBackend* b = Backend();
        s.blendMode = BlendNone;
        s.blendValue = 255;
        s.key = 0;
        s.closed = false;
        std::fill(s.back.begin(), s.back.end(), kBlack);
        if (!b->Open(s.windowed, s.title)) {
            r = -1;
        } else {
            s.phase = Phase::Running;
            // From here on Pixels() returns the canvas if there is one, so it must start as black
            // as s.back.
            if (uint32_t* canvas = b->Canvas()) std::copy(s.back.begin(), s.back.end(), canvas);
            s.random.Seed(b->Seed());
            // Missing fonts do not fail the start: KitInit still returns 0.
            if (!s.text.Open()) kit::Log("%s: text will not be drawn", s.text.Problem().c_str());
        }
    }
    Rec("KitInit", {}, nullptr, r);
    return r;
}

int KitEnd() {
    KitState& s = S();
    if (s.phase == Phase::Running) {
        s.backend->StopMusic();
        s.music.clear();
        // The last picture is saved before the window closes, because Pixels() turns to s.back
        // once the phase leaves Running. A clear still pending is not lost: the next
        // kit::BackBuffer carries it out there.
        if (uint32_t* canvas = s.backend->Canvas()) std::copy(canvas, canvas + s.back.size(), s.back.begin());
        s.backend->Close();
    }
    // The fonts too, even when KitInit failed: GetTextWidth may have opened them.
    s.text.Close();
    s.phase = Phase::Ended;
    Rec("KitEnd", {}, nullptr, 0);
    return 0;
}

int SetWindowTitle(const char* title) {
    KitState& s = S();
    // Null counts as an empty title. It is kept when the kit is not running too, since KitInit
    // passes it to Open.
    s.title = title ? title : "";
    if (Running()) s.backend->SetTitle(s.title);
    Rec("SetWindowTitle", {}, s.title.c_str(), 0);
    return 0;
}

// ---- frames ----

int ProcessMessage() {
    KitState& s = S();
    KitBackend* b = Backend();
    b->Count();
    // The entry goes in before Pump, so it stands ahead of anything recorded meanwhile, and gets
    // its result afterwards. It is found by index because a growing vector may move its elements.
    // With recording off nothing was added, and the size check below skips the update.
    const size_t entry = s.record.size();
    Rec("ProcessMessage", {}, nullptr, 0);
    // Once set, closed stays until a fresh start or a Reset, so later calls go on returning -1
    // even if Pump succeeds.
    if (!b->Pump()) s.closed = true;
    const int r = s.closed || s.phase != Phase::Running ? -1 : 0;
    if (entry < s.record.size()) s.record[entry].result = r;
    return r;
}

int SetDrawTarget(int target) {
    const int r = target == -2 ? 0 : -1;
    Rec("SetDrawTarget", {double(target)}, nullptr, r);
    return r;
}

int ClearFrame() {
    if (Running()) S().clearPending = true;
    Rec("ClearFrame", {}, nullptr, 0);
    return 0;
}

int PresentFrame() {
    const int r = Running() ? 0 : -1;
    // kit::BackBuffer settles a pending clear, so a frame without draws is shown black.
    if (r == 0) S().backend->Present(kit::BackBuffer());
    Rec("PresentFrame", {}, nullptr, r);
    return r;
}

// ---- clock and random numbers ----

// Left out of the record: the frame loop polls it thousands of times a frame.
int GetMilliseconds(int) { return static_cast<int>(Backend()->Milliseconds()); }

int RandomUpTo(int n) {
    // For n of 0 or less the generator is not asked, so such calls do not move its sequence on.
    const int r = n <= 0 ? 0 : static_cast<int>(S().random.UpTo(static_cast<uint32_t>(n)));
    Rec("RandomUpTo", {double(n)}, nullptr, r);
    return r;
}

// ---- input ----

int GetKeyStates(unsigned char* keys) {
    int r = -1;
    if (keys && Running()) {
        // Zeroed first, so a key that the backend does not set reads as 0. When the kit is not
        // running the buffer is left as it was.
        std::fill(keys, keys + 256, 0);
        r = S().backend->Keys(keys) ? 0 : -1;
    }
    Rec("GetKeyStates", {}, nullptr, r);
    return r;
}

int GetMousePosition(int* x, int* y) {
    int mx = 0, my = 0;
    Backend()->Mouse(&mx, &my);
    if (x) *x = mx;
    if (y) *y = my;
    Rec("GetMousePosition", {double(mx), double(my)}, nullptr, 0);
    return 0;
}

int GetMouseButtons() {
    const int r = Backend()->Buttons();
    Rec("GetMouseButtons", {}, nullptr, r);
    return r;
}

// ---- colours and images ----

int MakeColor(int red, int green, int blue) { return ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF); }

int SetTransparentColor(int red, int green, int blue) {
    S().key = static_cast<uint32_t>(MakeColor(red, green, blue));
    Rec("SetTransparentColor", {double(red), double(green), double(blue)}, nullptr, 0);
    return 0;
}

// The loading step behind LoadImage and LoadImageTiles. It makes no record of its own, so each
// load appears once, under the name the game called. A kit that is not running, a null path, a
// refused file and a lack of memory all give -1.
static int LoadOne(const char* path) {
    if (!Running() || !path) return -1;
    try {
        const std::string resolved = ResolveKitPath(path);
        std::string why;
        const int h = S().images.Load(resolved, S().key, why);
        if (h < 0) kit::LogOncePerPath("image", resolved, why);
        return h;
    } catch (const std::bad_alloc&) {
        LogOutOfMemory(path);
        return -1;
    }
}

int LoadImage(const char* path, int unused) {
    const int r = LoadOne(path);
    Rec("LoadImage", {double(unused)}, path, r);
    return r;
}

int LoadImageTiles(const char* path, int count, int perRow, int rows, int tileWidth, int tileHeight, int* handles,
                   int unused) {
    int r = -1;
    const int source = LoadOne(path);
    // Null after a failed load, which the test below turns into -1. Not used once cutting starts,
    // since new handles can make the store's vector grow and move its images.
    const KitImage* image = S().images.Get(source);
    // In 64 bits and by division, so no count or size overflows.
    if (image && handles && count > 0 && perRow > 0 && rows > 0 &&
        count <= static_cast<long long>(perRow) * rows && tileWidth > 0 && tileHeight > 0 &&
        perRow <= image->width / tileWidth && rows <= image->height / tileHeight) {
        const char* why = "";
        // Taken after the load, so DropAfter removes new tiles only and the source image keeps its
        // handle.
        const int before = S().images.Count();
        r = 0;
        for (int i = 0; i < count && r == 0; ++i) {
            // Tiles run left to right, then down. With 10 per row at 64x48, tile 23 is column 3 of
            // row 2, cut at (192, 96).
            handles[i] = S().images.Cut((i % perRow) * tileWidth, (i / perRow) * tileHeight, tileWidth, tileHeight,
                                        source, why);
            if (handles[i] < 0) r = -1;
        }
        if (r < 0) {
            S().images.DropAfter(before);  // all the tiles or none
            if (std::strcmp(why, "out of memory") == 0) LogOutOfMemory(path);
            else kit::Log("cannot cut \"%s\" into %d tiles: %s", path, count, why);
        }
    }
    if (r < 0 && handles && count > 0) {
        // Reached for a failed load or bad sizes as well, so the array holds neither old values
        // nor handles that DropAfter has just removed.
        for (int i = 0; i < count; ++i) handles[i] = -1;
    }
    Rec("LoadImageTiles",
        {double(count), double(perRow), double(rows), double(tileWidth), double(tileHeight), double(unused)}, path, r);
    return r;
}

int CutImage(int x, int y, int width, int height, int source) {
    const char* why = "";
    const int r = S().images.Cut(x, y, width, height, source, why);
    if (r < 0 && std::strcmp(why, "out of memory") == 0) LogOutOfMemory("cutting an image");
    Rec("CutImage", {double(x), double(y), double(width), double(height), double(source)}, nullptr, r);
    return r;
}

int GetImageSize(int handle, int* width, int* height) {
    // Running is not required: KitEnd keeps the images, so sizes can still be asked for after it.
    const KitImage* image = S().images.Get(handle);
    int r = -1;
    if (image) {
        if (width) *width = image->width;
        if (height) *height = image->height;
        r = 0;
    }
    Rec("GetImageSize", {double(handle)}, nullptr, r);
    return r;
}

// ---- drawing ----

int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    Rec("DrawImageStretched", {double(x1), double(y1), double(x2), double(y2), double(handle), double(transparent)},
        nullptr, 0);
    RasterSource src;
    RasterOp op;
    int alpha;
    // A kit that is not running or an unknown handle gives -1, while a draw that the blend mode
    // makes invisible counts as done and gives 0.
    if (!Running() || !S().images.Source(handle, transparent != 0, src)) return -1;
    if (CurrentOp(transparent != 0, op, alpha)) RasterStretch(Target(), src, x1, y1, x2, y2, op, alpha);
    return 0;
}

int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent, int mirror) {
    Rec("DrawImageRotated",
        {double(x), double(y), scale, angle, double(handle), double(transparent), double(mirror)}, nullptr, 0);
    RasterSource src;
    RasterOp op;
    int alpha;
    if (!Running() || !S().images.Source(handle, transparent != 0, src)) return -1;
    if (CurrentOp(transparent != 0, op, alpha))
        RasterRotate(Target(), src, x, y, scale, angle, mirror != 0, op, alpha);
    return 0;
}

int DrawRect(int x1, int y1, int x2, int y2, int colour, int fill) {
    Rec("DrawRect", {double(x1), double(y1), double(x2), double(y2), double(colour), double(fill)}, nullptr, 0);
    RasterOp op;
    int alpha;
    if (!Running() || !CurrentOp(false, op, alpha) || x2 <= x1 || y2 <= y1) return 0;
    // Corners past the frame move to just outside it: the edges that were
    // out of sight stay so, and the arithmetic below cannot overflow.
    x1 = std::clamp(x1, -1, kWidth + 1);
    x2 = std::clamp(x2, -1, kWidth + 1);
    y1 = std::clamp(y1, -1, kHeight + 1);
    y2 = std::clamp(y2, -1, kHeight + 1);
    const uint32_t c = static_cast<uint32_t>(colour);
    // Has to come before Target(), which would carry the clear out. An outline does not qualify,
    // since it leaves its inside untouched.
    if (fill && op == RasterOp::Copy) DropClearUnder(x1, y1, x2, y2);
    const RasterTarget t = Target();
    if (fill) {
        RasterFill(t, x1, y1, x2, y2, c, op, alpha);
    } else {
        // Each edge pixel once, so a translucent outline has even corners.
        RasterFill(t, x1, y1, x2, y1 + 1, c, op, alpha);
        // The tests keep thin rectangles from being drawn twice: at height 1 the bottom row is the
        // top row, at height 2 no rows are left for the sides, and at width 1 the right side is
        // the left one.
        if (y2 - 1 > y1) RasterFill(t, x1, y2 - 1, x2, y2, c, op, alpha);
        if (y2 - 2 > y1) {
            RasterFill(t, x1, y1 + 1, x1 + 1, y2 - 1, c, op, alpha);
            if (x2 - 1 > x1) RasterFill(t, x2 - 1, y1 + 1, x2, y2 - 1, c, op, alpha);
        }
    }
    return 0;
}

int SetBlendMode(int mode, int value) {
    KitState& s = S();
    // An unknown mode becomes BlendNone, and a value such as 300 becomes 255, so CurrentOp can
    // count on an alpha of 0 to 255.
    s.blendMode = mode == BlendAlpha || mode == BlendAdd ? mode : BlendNone;
    s.blendValue = std::clamp(value, 0, 255);
    Rec("SetBlendMode", {double(mode), double(value)}, nullptr, 0);
    return 0;
}

// ---- text ----

int SetTextSize(int pixels) {
    S().textSize = pixels;
    Rec("SetTextSize", {double(pixels)}, nullptr, 0);
    return 0;
}

int GetTextWidth(const char* text, int byteLength, int unused) {
    KitState& s = S();
    int r = 0;
    try {
        if (text && byteLength > 0) {
            if (s.fixedTextWidth > 0) {
                // Counts bytes up to a zero or byteLength, whichever comes first. "abc" with
                // length 10 at 8 pixels per byte gives 24. The product is formed in 64 bits and
                // capped, so a long text cannot overflow.
                int n = 0;
                while (n < byteLength && text[n]) ++n;
                r = static_cast<int>(std::min<int64_t>(int64_t{n} * s.fixedTextWidth, INT_MAX));
            } else {
                // Lets the game measure text before KitInit has opened the fonts, or after KitEnd
                // has closed them.
                if (!s.text.HasFont()) s.text.Open();
                r = s.text.Width(text, byteLength, s.textSize);
            }
        }
        Rec("GetTextWidth", {double(byteLength), double(unused)}, text, r);
    } catch (const std::bad_alloc&) {
        TextOutOfMemory();
        r = 0;
    }
    return r;
}

int DrawTextFormat(int x, int y, int colour, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The handler sits between va_start and va_end, so running out of memory still reaches va_end.
    // A null format is recorded as an empty text and draws nothing.
    try {
        std::string text;
        if (format) text = Format(format, args);
        Rec("DrawTextFormat", {double(x), double(y), double(colour)}, text.c_str(), 0);
        RasterOp op;
        int alpha;
        // Uncovered pixels of a rendered line are its key.
        if (Running() && !text.empty() && CurrentOp(true, op, alpha))
            S().text.Draw(Target(), x, y, S().textSize, text.c_str(), static_cast<uint32_t>(colour), op, alpha);
    } catch (const std::bad_alloc&) {
        TextOutOfMemory();
    }
    va_end(args);
    return 0;
}

// ---- music ----

int PlayMusicFile(const char* path, int playType) {
    KitState& s = S();
    int r = -1;
    if (Running() && path) {
        // The old music ends first, so a file that cannot be played leaves silence and not the
        // former tune.
        s.backend->StopMusic();
        s.music.clear();
        try {
            const std::string resolved = ResolveKitPath(path);
            std::string why;
            if (s.backend->PlayMusic(resolved, playType == 3, why)) {
                // The path as the game wrote it, not the resolved one; kit::MusicPlaying returns
                // this. The copy may itself run out of memory with the music already playing,
                // which is why the handler stops the backend again.
                s.music = path;
                r = 0;
            } else {
                kit::LogOncePerPath("music", resolved, why);
            }
        } catch (const std::bad_alloc&) {
            s.backend->StopMusic();  // silence, as for a file that cannot be played
            s.music.clear();
            r = -1;
            LogOutOfMemory(path);
        }
    }
    Rec("PlayMusicFile", {double(playType)}, path, r);
    return r;
}

int StopMusicFile() {
    KitState& s = S();
    if (Running()) s.backend->StopMusic();
    s.music.clear();
    Rec("StopMusicFile", {}, nullptr, 0);
    return 0;
}
