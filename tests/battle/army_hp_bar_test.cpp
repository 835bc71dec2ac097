// The HP bars under the battle units.
#include <string>
#include <vector>

#include "shell/hp_bar.h"
#include "tests/battle/army_test_util.h"

using army_test::ArmyTest;
using army_test::Unit;
using shell_test::IntArgs;
using shell_test::Named;

namespace {

// Arbitrary image handles for the back and fill pictures. They differ from the 51 and 52 given to
// the soldier bar, so a bar drawn with the wrong kind's pictures fails the comparison.
constexpr int Back = 41;
constexpr int Fill = 42;

TEST_F(ArmyTest, DrawArmyBarArithmetic) {
    struct Case {
        const char* what;
        double x, y, hp, maxHp;
        int height;
        std::vector<int> back;  // x1, y1, x2, y2; empty when no bar
        // Right edge of the fill, whose left edge is the back's; not read for cases without a bar.
        int fillEnd;
    };
    // The bar spans the truncated x plus and minus 16, starts height below the truncated y and is
    // 4 high. The fill ends at left + 32 * hp / maxHp, cut toward zero last: half full gives 84 +
    // 16 = 100, while -21 + 32 / 300 = -20.89 gives -20. Whole points are divided, so 1.9 of 2.9
    // counts as 1 of 2 and ends at 184 + 16 = 200.
    const std::vector<Case> cases = {
        {"half full", 100.9, 50.2, 150, 300, 40, {84, 90, 116, 94}, 100},
        {"x -5.5 gives bx -5", -5.5, 300, 1, 300, 0, {-21, 300, 11, 304}, -20},
        {"both truncated before dividing", 200, 100, 1.9, 2.9, 10, {184, 110, 216, 114}, 200},
        {"full", 200, 100, 300, 300, 10, {184, 110, 216, 114}, 216},
        {"above the maximum is not limited", 200, 100, 600, 300, 10, {184, 110, 216, 114}, 248},
        {"a maximum below one point fills nothing", 200, 100, 10, 0.5, 10, {184, 110, 216, 114}, 184},
        {"hp between 0 and 1: no bar", 200, 100, 0.9, 300, 10, {}, 0},
        {"dead: no bar", 200, 100, -40, 300, 10, {}, 0},
    };
    HpBar.back[BarHp] = Back;
    HpBar.fill[BarHp] = Fill;
    HpBar.back[BarSoldiers] = 51;
    HpBar.fill[BarSoldiers] = 52;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        army_test::ClearArmy(PlayerArmy);
        BattleSlot& slot = PlayerArmy.slots[17];
        slot = Unit(c.x, c.y, c.hp);
        slot.unit.maxHp = c.maxHp;
        slot.unit.height = c.height;
        slot.unit.scale = 3.0;  // the bar ignores the draw scale
        // A leftover blend mode, set before the record is cleared, so the single recorded
        // SetBlendMode must come from DrawArmy itself. It is expected even when no bar follows.
        SetBlendMode(BlendAdd, 9);
        headless::ClearRecord();
        HpBar.DrawArmy(&PlayerArmy);

        const auto blends = Named("SetBlendMode");
        ASSERT_EQ(blends.size(), 1u);
        EXPECT_EQ(IntArgs(blends[0]), (std::vector<int>{BlendNone, 255}));
        const auto bars = Named("DrawImageStretched");
        if (c.back.empty()) {
            EXPECT_TRUE(bars.empty());
            continue;
        }
        // The back comes first and the fill second, so the fill lies on top.
        ASSERT_EQ(bars.size(), 2u);
        const std::vector<int> back = IntArgs(bars[0]);
        const std::vector<int> fill = IntArgs(bars[1]);
        EXPECT_EQ(back, (std::vector<int>{c.back[0], c.back[1], c.back[2], c.back[3], Back, 1}));
        EXPECT_EQ(fill, (std::vector<int>{c.back[0], c.back[1], c.fillEnd, c.back[3], Fill, 1}));
    }
}

TEST_F(ArmyTest, DrawArmyCoversEveryLivingSlotInOrder) {
    HpBar.back[BarHp] = Back;
    HpBar.fill[BarHp] = Fill;
    EnemyArmy.slots[0] = Unit(320, 420, 50);
    // Zero hp while still in the fighting state: hp decides whether a bar is drawn, so this slot
    // adds nothing to the six calls.
    EnemyArmy.slots[1] = Unit(100, 300, 0);
    EnemyArmy.slots[50] = Unit(150, 310, 50);
    EnemyArmy.slots[99] = Unit(200, 320, 50);
    headless::ClearRecord();
    HpBar.DrawArmy(&EnemyArmy);
    const auto bars = Named("DrawImageStretched");
    ASSERT_EQ(bars.size(), 6u);
    const int xs[] = {320, 150, 200};
    for (int k = 0; k < 3; ++k) {
        // Even entries are backs, odd ones fills. Unit sets maxHp to hp, so each fill reaches the
        // back's right edge: 304 to 336 for x 320.
        EXPECT_EQ(static_cast<int>(bars[2 * k].args[0]), xs[k] - 16);
        EXPECT_EQ(static_cast<int>(bars[2 * k + 1].args[2]), xs[k] + 16) << "full bar";
    }
}

}  // namespace
