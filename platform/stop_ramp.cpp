/*
 * Fades out a level added to the mixed sound: each buffer leaves its last frame behind, a start
 * freezes that as the level, and later buffers carry the fade on where the previous one left it.
 */
#include "platform/stop_ramp.h"

#include <algorithm>
#include <cmath>

void StopRamp::Configure(int channels, int lengthFrames) {
    channels_ = channels > 0 && channels <= kMaxChannels ? channels : 0;
    length_ = std::max(lengthFrames, 1);
    position_ = -1;
    std::fill(last_, last_ + kMaxChannels, 0.0f);
}

void StopRamp::Start() {
    // A start during a running ramp is smooth too, since last_ already includes what that ramp
    // added.
    std::copy(last_, last_ + kMaxChannels, from_);
    position_ = 0;
}

void StopRamp::Add(int16_t* samples, int frames) {
    if (channels_ == 0 || frames <= 0) return;
    // A raised cosine from the last frame (1) to one frame past the ramp (0):
    // its steepest step is the level times pi / (2 * (length + 1)).
    constexpr double kPi = 3.14159265358979323846;
    for (int i = 0; i < frames && position_ >= 0; ++i, ++position_) {
        if (position_ >= length_) {
            position_ = -1;
            break;
        }
        // For a length of 3 the gains are about 0.85, 0.5 and 0.15.
        const float gain = static_cast<float>(0.5 + 0.5 * std::cos(kPi * (position_ + 1) / (length_ + 1)));
        int16_t* frame = samples + static_cast<long>(i) * channels_;
        for (int c = 0; c < channels_; ++c) {
            const long v = std::lround(frame[c] + from_[c] * gain);
            // 30000 + 10000 would wrap to a negative sample; it becomes 32767.
            frame[c] = static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
        }
    }
    const int16_t* tail = samples + static_cast<long>(frames - 1) * channels_;
    for (int c = 0; c < channels_; ++c) last_[c] = tail[c];
}
