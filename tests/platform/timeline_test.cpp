// The headless input timeline: events given in any order play at their call,
// those of one call in the order given. That a call's cost does not depend on
// how many events lie ahead (past one sort after events given out of order)
// is measured by porteca-bench, not here.
#include <string>
#include <vector>

#include "tests/platform/kit_fixture.h"

using kit_test::KitTest;

namespace {

class TimelineTest : public KitTest {
protected:
    struct Seen {
        int x, y, buttons, escape;
        bool closed;
        bool operator==(const Seen&) const = default;
    };

    // What the game sees in each of the first `calls` frames.
    std::vector<Seen> Play(int calls) {
        std::vector<Seen> seen;
        unsigned char keys[256] = {};
        for (int i = 0; i < calls; ++i) {
            const bool closed = ProcessMessage() != 0;
            if (!closed) GetKeyStates(keys);
            int x = 0, y = 0;
            GetMousePosition(&x, &y);
            seen.push_back({x, y, GetMouseButtons(), closed ? -1 : keys[KeyEscape], closed});
        }
        return seen;
    }
};

TEST_F(TimelineTest, EventsOutOfCallOrderPlayAtTheirCall) {
    headless::MouseAt(6, 60, 61, MouseLeft);
    headless::MouseAt(2, 20, 21, 0);
    headless::MouseAt(4, 40, 41, MouseRight);
    headless::MouseAt(2, 22, 23, MouseLeft);  // the same call: the later one given wins
    headless::KeyAt(5, KeyEscape, false);
    headless::KeyAt(3, KeyEscape, true);
    headless::KeyAt(5, KeyEscape, true);
    headless::CloseAt(9);
    headless::CloseAt(7);  // the earliest close counts
    headless::CloseAt(8);
    const std::vector<Seen> want = {
        {0, 0, 0, 0, false},
        {22, 23, MouseLeft, 0, false},
        {22, 23, MouseLeft, 1, false},
        {40, 41, MouseRight, 1, false},
        {40, 41, MouseRight, 1, false},  // up then down at call 5: down
        {60, 61, MouseLeft, 1, false},
        {60, 61, MouseLeft, -1, true},
        {60, 61, MouseLeft, -1, true},
    };
    EXPECT_EQ(Play(8), want);
}

TEST_F(TimelineTest, EventsAddedDuringTheRunPlayOnlyIfTheirCallIsAhead) {
    headless::MouseAt(3, 30, 30, 0);
    headless::MouseAt(9, 90, 90, 0);
    headless::OnCall([](int call) {
        if (call != 4) return;
        headless::MouseAt(7, 70, 70, 0);  // ahead, before an event already given
        headless::MouseAt(4, 44, 44, 0);  // this call has begun: too late
        headless::MouseAt(2, 22, 22, 0);  // past
        headless::MouseAt(5, 50, 50, 0);
    });
    std::vector<int> xs;
    for (const Seen& s : Play(10)) xs.push_back(s.x);
    EXPECT_EQ(xs, (std::vector<int>{0, 0, 30, 30, 50, 50, 70, 70, 90, 90}));
}

TEST_F(TimelineTest, ALongScriptPlaysEveryEvent) {
    // One event every call for many calls, given last to first.
    constexpr int Calls = 20000;
    for (int c = Calls; c >= 1; --c) headless::MouseAt(c, c % 800, c / 800, c % 3);
    for (int c = 1; c <= Calls; ++c) {
        ASSERT_EQ(ProcessMessage(), 0);
        int x = -1, y = -1;
        GetMousePosition(&x, &y);
        ASSERT_EQ(x, c % 800) << "call " << c;
        ASSERT_EQ(y, c / 800) << "call " << c;
        ASSERT_EQ(GetMouseButtons(), c % 3) << "call " << c;
    }
}

}  // namespace
