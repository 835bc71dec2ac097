// The test bed's backend: no window and no audio, input from a script played
// at every ProcessMessage call, a virtual clock and a record of every call.
#include "platform/headless.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>

#include "platform/backend.h"
#include "platform/music_file.h"

namespace {

struct MouseEvent {
    int call, x, y, buttons;
};
// A key event changes one key and leaves the others held, while a mouse event replaces position
// and buttons together.
struct KeyEvent {
    int call, scanCode;
    bool down;
};

// Events of one kind in call order, played with a cursor so that a call costs
// the same however long the script. Events of one call keep the order they were
// added in; an event added for a call already past is never played.
template <class Event>
class Timeline {
public:
    void Clear() {
        events_.clear();
        next_ = 0;
        sorted_ = true;
    }

    void Add(const Event& e) {
        // Comparing with the last event is enough: a script added in call order never needs
        // sorting.
        if (!events_.empty() && e.call < events_.back().call) sorted_ = false;
        events_.push_back(e);
    }

    template <class Apply>
    void Play(int call, Apply apply) {
        // Only the unplayed tail is sorted, so next_ stays valid. With events at 5 and 9 and call
        // 5 played, adding one for 3 sorts the tail to 3, 9; call 6 then skips the 3 and leaves
        // the 9 waiting.
        if (!sorted_) {
            std::stable_sort(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(),
                             [](const Event& a, const Event& b) { return a.call < b.call; });
            sorted_ = true;
        }
        while (next_ < events_.size() && events_[next_].call < call) ++next_;
        while (next_ < events_.size() && events_[next_].call == call) apply(events_[next_++]);
    }

private:
    std::vector<Event> events_;
    size_t next_ = 0;  // the first event not yet played
    bool sorted_ = true;
};

// Time here is the call number. Count raises it and applies that call's scripted input; Pump then
// runs the hook and answers whether the window is still open. Input state persists between calls
// until something changes it.
class Headless final : public KitBackend {
public:
    // The single instance outlives each Install, so a member added to this class must be restored
    // here as well, or its value carries over into the next run.
    void Reset() {
        mice.Clear();
        keyEvents.Clear();
        closeFrom = std::numeric_limits<int>::max();
        keyFailCalls.clear();
        hook = nullptr;
        clockStart = 0;
        readings = 0;
        seed = 1;
        initFails = false;
        recording = true;
        calls = 0;
        presented = 0;
        mouseX = mouseY = mouseButtons = 0;
        std::memset(keys, 0, sizeof keys);
        presentedFrame.assign(800u * 600u, 0xFF000000u);
    }

    bool Open(bool, const std::string&) override { return !initFails; }
    void Close() override {}
    void SetTitle(const std::string&) override {}

    void Count() override {
        // The number rises before events are played, so the first call is 1 and an event scripted
        // for call 0 is never applied.
        ++calls;
        mice.Play(calls, [this](const MouseEvent& m) {
            mouseX = m.x;
            mouseY = m.y;
            mouseButtons = m.buttons;
        });
        keyEvents.Play(calls, [this](const KeyEvent& k) { keys[k.scanCode] = k.down ? 1 : 0; });
    }

    bool Pump() override {
        // The hook runs before closeFrom is read, so a CloseAt for the current call made inside it
        // takes effect at once.
        if (hook) hook(calls);
        return calls < closeFrom;
    }

    void Present(const uint32_t* frame) override {
        // The frame is copied, so later drawing does not alter what PresentedFrame returns.
        std::copy(frame, frame + 800 * 600, presentedFrame.begin());
        ++presented;
    }

    // Each reading moves the clock on by one millisecond: from a start of 1000 it gives 1000,
    // 1001, 1002. A loop that polls for a frame's end therefore finishes after a fixed number of
    // readings, without real waiting.
    uint32_t Milliseconds() override { return clockStart + readings++; }

    bool Keys(unsigned char* out) override {
        // Every read during a listed call fails and leaves the caller's buffer untouched.
        if (keyFailCalls.count(calls)) return false;
        std::memcpy(out, keys, sizeof keys);
        return true;
    }

    void Mouse(int* x, int* y) override {
        *x = mouseX;
        *y = mouseY;
    }
    int Buttons() override { return mouseButtons; }

    // Silent, but only a file that could be played counts as playing: one
    // that the window would refuse before decoding is refused in its words.
    bool PlayMusic(const std::string& path, bool, std::string& why) override {
        return CheckMusicFile(path, why) != MusicFormat::None;
    }
    void StopMusic() override {}
    uint32_t Seed() override { return seed; }
    bool Recording() const override { return recording; }
    int CallNumber() const override { return calls; }

    Timeline<MouseEvent> mice;
    Timeline<KeyEvent> keyEvents;
    int closeFrom = std::numeric_limits<int>::max();  // the earliest close call
    std::set<int> keyFailCalls;
    std::function<void(int)> hook;
    uint32_t clockStart = 0, readings = 0, seed = 1;
    bool initFails = false, recording = true;
    int calls = 0, presented = 0;
    int mouseX = 0, mouseY = 0, mouseButtons = 0;
    unsigned char keys[256] = {};
    std::vector<uint32_t> presentedFrame = std::vector<uint32_t>(800u * 600u, 0xFF000000u);
};

// Built on first use and shared by all the functions below.
Headless& H() {
    static Headless h;
    return h;
}

}  // namespace

KitBackend* HeadlessBackend() { return &H(); }

namespace headless {

void Install() {
    kit::Reset();
    H().Reset();
    kit::Select(&H());
}

// The script and counters stay as they are until the next Install clears them.
void Uninstall() { kit::Select(SdlBackend()); }

void SetSeed(uint32_t seed) { H().seed = seed; }
void SetClockStart(uint32_t firstReading) {
    H().clockStart = firstReading;
    // Readings restart too, so the next one is exactly firstReading.
    H().readings = 0;
}
void SetKitInitFails(bool fails) { H().initFails = fails; }
void SetQuiet(bool quiet) { kit::SetQuiet(quiet); }
void SetRecording(bool on) { H().recording = on; }

void MouseAt(int call, int x, int y, int buttons) { H().mice.Add({call, x, y, buttons}); }
void KeyAt(int call, int scanCode, bool down) {
    // Codes outside 0 to 255 are dropped here because Count indexes the key array without
    // checking.
    if (scanCode >= 0 && scanCode < 256) H().keyEvents.Add({call, scanCode, down});
}
// The earliest request wins: after CloseAt(9) and CloseAt(4), calls 1 to 3 stay open and
// everything from 4 on reports closed.
void CloseAt(int call) { H().closeFrom = std::min(H().closeFrom, call); }
void KeyFailAt(int call) { H().keyFailCalls.insert(call); }
void OnCall(std::function<void(int call)> hook) { H().hook = std::move(hook); }

// Applies immediately and holds until the next scripted mouse event or SetMouse.
void SetMouse(int x, int y, int buttons) {
    H().mouseX = x;
    H().mouseY = y;
    H().mouseButtons = buttons;
}
void SetKey(int scanCode, bool down) {
    if (scanCode >= 0 && scanCode < 256) H().keys[scanCode] = down ? 1 : 0;
}

void UseFixedTextWidth(int pixelsPerByte) { kit::UseFixedTextWidth(pixelsPerByte); }

int Calls() { return H().calls; }
int Presented() { return H().presented; }
// This is the live store, so a reference held across ClearRecord becomes empty; CallsNamed returns
// copies.
const std::vector<KitCall>& Record() { return kit::RecordStore(); }
void ClearRecord() { kit::RecordStore().clear(); }
std::vector<KitCall> CallsNamed(const std::string& op) {
    std::vector<KitCall> out;
    for (const KitCall& c : kit::RecordStore())
        if (c.op == op) out.push_back(c);
    return out;
}

int TextSize() { return kit::TextSize(); }
int BlendMode() { return kit::BlendMode(); }
int BlendValue() { return kit::BlendValue(); }
uint32_t TransparentColor() { return kit::TransparentColor(); }
std::string MusicPlaying() { return kit::MusicPlaying(); }
bool Ended() { return kit::Ended(); }

const uint32_t* BackBuffer() { return kit::BackBuffer(); }
const uint32_t* PresentedFrame() { return H().presentedFrame.data(); }
// Reads the back buffer, which may hold drawing not yet presented. Rows are 800 pixels with no
// padding, so (10, 2) is element 1610; a point outside the screen gives 0.
uint32_t PixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= 800 || y >= 600) return 0;
    return kit::BackBuffer()[static_cast<size_t>(y) * 800 + x];
}
bool SavePresentedPng(const char* path) { return kit::SavePng(H().presentedFrame.data(), path); }
bool SaveBackBufferPng(const char* path) { return kit::SavePng(kit::BackBuffer(), path); }

}  // namespace headless
