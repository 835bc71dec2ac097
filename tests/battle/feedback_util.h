// Shared set-up of the feedback tests: both pools emptied, and readers of the
// image draws and loads in the kit's call record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/damage_numbers.h"
#include "battle/effects.h"
#include "tests/shell/record_util.h"
#include "tests/support/game_fixture.h"

namespace feedback_test {

// One DrawImageRotated call, with the blend mode set last before it.
struct Drawing {
    int x;
    int y;
    double scale;
    int handle;
    int blendMode;
    int blendValue;
};

// The image draws since position `from` of the record. Every one must be
// centred, unrotated, keyed and unmirrored.
inline std::vector<Drawing> Drawings(size_t from = 0) {
    std::vector<Drawing> out;
    int mode = -1;
    int value = -1;
    const auto& record = headless::Record();
    for (size_t i = from; i < record.size(); ++i) {
        const headless::KitCall& call = record[i];
        if (call.op == "SetBlendMode") {
            mode = static_cast<int>(call.args[0]);
            value = static_cast<int>(call.args[1]);
        } else if (call.op == "DrawImageRotated") {
            EXPECT_EQ(call.args[3], 0.0) << "angle";
            EXPECT_EQ(call.args[5], 1.0) << "transparency flag";
            EXPECT_EQ(call.args[6], 0.0) << "mirror flag";
            out.push_back({static_cast<int>(call.args[0]), static_cast<int>(call.args[1]), call.args[2],
                           static_cast<int>(call.args[4]), mode, value});
        }
    }
    return out;
}

// One LoadImageTiles call with the colour key in force when it was made.
struct Load {
    std::string path;
    std::vector<int> args;  // count, per row, rows, cell width, cell height, last argument
    uint32_t key;
};

// The sheet loads since position `from`; `key` is the colour key in force there.
inline std::vector<Load> Loads(uint32_t key, size_t from = 0) {
    std::vector<Load> out;
    const auto& record = headless::Record();
    for (size_t i = from; i < record.size(); ++i) {
        const headless::KitCall& call = record[i];
        if (call.op == "SetTransparentColor") {
            key = static_cast<uint32_t>(MakeColor(static_cast<int>(call.args[0]), static_cast<int>(call.args[1]),
                                                  static_cast<int>(call.args[2])));
        } else if (call.op == "LoadImageTiles") {
            out.push_back({call.text, shell_test::IntArgs(call), key});
        }
    }
    return out;
}

inline int ActiveCount(const CEffects& pool) {
    int n = 0;
    for (const EffectInstance& entry : pool.entries) n += entry.active;
    return n;
}

inline int ActiveCount(const CDamageNumbers& pool) {
    int n = 0;
    for (const DamageNumber& entry : pool.entries) n += entry.active;
    return n;
}

class FeedbackTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (DamageNumber& entry : DamageNumbers.entries) entry = DamageNumber{};
        for (EffectInstance& entry : Effects.entries) entry = EffectInstance{};
        // Handles that tell the digit and the table apart in the record.
        for (int d = 0; d < 10; ++d) {
            DamageDigits[d] = 100 + d;
            HudDigits[d] = 200 + d;
        }
        headless::ClearRecord();
    }
};

}  // namespace feedback_test
