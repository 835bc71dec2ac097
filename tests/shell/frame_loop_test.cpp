// The shape and pacing of the frame loop that every screen runs.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/frame_loop.h"
#include "tests/shell/record_util.h"
#include "tests/support/game_fixture.h"

using shell_test::Ops;

namespace {

class FrameLoopTest : public GameTest {};

// The headless clock moves one millisecond at every reading, so the readings a
// body makes tell how many the loop made in between.
struct LoopRun {
    LoopEnd end;
    int bodies = 0;
    std::vector<uint32_t> bodyReadings;  // one per body, the clock as the body saw it
    uint32_t after = 0;                  // the first reading after the loop
};

LoopRun RunLoop(bool escapeLeaves, int leaveInBody = 0, int bodyMilliseconds = 1) {
    unsigned char keys[256];
    LoopRun run;
    run.end = RunFrameLoop(keys, escapeLeaves, [&] {
        ++run.bodies;
        run.bodyReadings.push_back(static_cast<uint32_t>(GetMilliseconds(0)));
        for (int i = 1; i < bodyMilliseconds; ++i) GetMilliseconds(0);
        DrawRect(0, 0, 1, 1, 0, 1);
        return run.bodies == leaveInBody ? FrameStep::Leave : FrameStep::Show;
    });
    run.after = static_cast<uint32_t>(GetMilliseconds(0));
    return run;
}

TEST_F(FrameLoopTest, EachFrameInOrder) {
    headless::CloseAt(3);
    headless::ClearRecord();
    const LoopRun run = RunLoop(false);
    EXPECT_EQ(run.end, LoopEnd::Closed);
    EXPECT_EQ(run.bodies, 2);
    const std::vector<std::string> frame = {"ProcessMessage", "GetKeyStates", "ClearFrame", "DrawRect",
                                            "PresentFrame"};
    std::vector<std::string> expected = frame;
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.push_back("ProcessMessage");
    EXPECT_EQ(Ops(), expected);
}

TEST_F(FrameLoopTest, HowALoopEnds) {
    struct Case {
        const char* what;
        int closeAt;        // 0: never
        int keyFailAt;      // 0: never
        int escapeFrom;     // 0: never
        bool escapeLeaves;
        int leaveInBody;    // 0: never
        LoopEnd end;
        int bodies;
        int presented;
        int calls;
        bool waitsAfterLastBody;
    } const cases[] = {
        {"closed before the first frame: nothing at all", 1, 0, 0, false, 0, LoopEnd::Closed, 0, 0, 1, false},
        {"closed after two frames, each waited for", 3, 0, 0, false, 0, LoopEnd::Closed, 2, 2, 3, true},
        {"a failed key read leaves before the clock", 0, 2, 0, false, 0, LoopEnd::KeyFail, 1, 1, 2, true},
        {"a body exit is not shown and not waited for", 0, 0, 0, false, 3, LoopEnd::Body, 3, 2, 3, false},
        {"Escape after the frame is shown, no wait", 0, 0, 2, true, 0, LoopEnd::Escape, 2, 2, 2, false},
        {"Escape where the loop does not test it", 4, 0, 1, false, 0, LoopEnd::Closed, 3, 3, 4, true},
        {"a body exit comes before Escape", 0, 0, 1, true, 1, LoopEnd::Body, 1, 0, 1, false},
    };
    for (const Case& c : cases) {
        headless::Install();
        headless::SetQuiet(true);
        ASSERT_EQ(KitInit(), 0);
        headless::SetClockStart(1000);
        if (c.closeAt) headless::CloseAt(c.closeAt);
        if (c.keyFailAt) headless::KeyFailAt(c.keyFailAt);
        if (c.escapeFrom) headless::KeyAt(c.escapeFrom, KeyEscape, true);
        headless::CloseAt(50);
        const LoopRun run = RunLoop(c.escapeLeaves, c.leaveInBody);
        EXPECT_EQ(run.end, c.end) << c.what;
        EXPECT_EQ(run.bodies, c.bodies) << c.what;
        EXPECT_EQ(headless::Presented(), c.presented) << c.what;
        EXPECT_EQ(headless::Calls(), c.calls) << c.what;
        if (c.bodies == 0) {
            EXPECT_EQ(run.after, 1000u) << c.what << ": the clock was never read";
            continue;
        }
        // A frame's start reading is the one just before its body's; a waited
        // frame ends on the reading 17 after its start.
        const uint32_t lastStart = run.bodyReadings.back() - 1;
        EXPECT_EQ(run.after, c.waitsAfterLastBody ? lastStart + 18 : lastStart + 2) << c.what;
        KitEnd();
    }
}

TEST_F(FrameLoopTest, FramesLast17MillisecondsAcrossTheClocksWrap) {
    const uint32_t starts[] = {0, 1000, 0x7ffffff0u, 0xfffffff0u, 0xffffffffu, 0xffffffefu};
    for (uint32_t start : starts) {
        headless::Install();
        headless::SetQuiet(true);
        ASSERT_EQ(KitInit(), 0);
        headless::SetClockStart(start);
        headless::CloseAt(6);
        const LoopRun run = RunLoop(false);
        ASSERT_EQ(run.bodies, 5) << start;
        for (size_t i = 1; i < run.bodyReadings.size(); ++i) {
            // 17 from the start reading to the last reading of the wait, then the next start.
            EXPECT_EQ(run.bodyReadings[i] - run.bodyReadings[i - 1], 18u) << "clock from " << start << ", frame " << i;
        }
        KitEnd();
    }
}

TEST_F(FrameLoopTest, ASlowFrameIsNotWaitedForAndNothingIsCaughtUp) {
    headless::SetClockStart(0);
    headless::CloseAt(4);
    // Each body takes 17 ms: the wait reads the clock once and falls through.
    const LoopRun run = RunLoop(false, 0, 17);
    ASSERT_EQ(run.bodies, 3);
    EXPECT_EQ(run.bodyReadings, (std::vector<uint32_t>{1, 20, 39}));
}

}  // namespace
