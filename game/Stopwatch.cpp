// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Stopwatch.h"

#include "platform/Texts.h"

namespace quirindo {

// Run time is the stored ranBefore_ plus, while runningSince_ is set, the clock's advance since
// then. Start sets that moment only if there is none, and Stop folds the span into ranBefore_.
// Tick and Stop pass the sum to Show, which writes the display only on a change.
void Stopwatch::Start()
{
    if (!runningSince_) {
        runningSince_ = clock_();
    }
    window_.SetEnabled(StopwatchTimer, true);
}

void Stopwatch::Stop()
{
    if (runningSince_) {
        // Must come before the reset, since Elapsed() needs runningSince_ to include the current
        // span.
        ranBefore_ = Elapsed();
        runningSince_.reset();
        Show(ranBefore_);
    }
    window_.SetEnabled(StopwatchTimer, false);
}

void Stopwatch::Reset()
{
    ranBefore_ = std::chrono::nanoseconds{0};
    if (runningSince_) {
        // Without a new start moment the time before the reset would come back at the next tick.
        runningSince_ = clock_();
    }
    Hundredths = 0;
    Tenths = 0;
    Seconds = 0;
    window_.SetText(TimeDisplay, Reading());
}

void Stopwatch::Tick() { Show(Elapsed()); }

std::chrono::nanoseconds Stopwatch::Elapsed() const
{
    return runningSince_ ? ranBefore_ + (clock_() - *runningSince_) : ranBefore_;
}

void Stopwatch::Show(std::chrono::nanoseconds elapsed)
{
    // Division drops the started hundredth: 125047 ms gives 12504, so 125 s, 0 tenths and 4
    // hundredths.
    const auto hundredths = static_cast<std::int64_t>(elapsed / std::chrono::milliseconds(10));
    const auto seconds = static_cast<std::int32_t>(hundredths / 100);
    const auto tenths = static_cast<std::int32_t>(hundredths / 10 % 10);
    const auto rest = static_cast<std::int32_t>(hundredths % 10);
    if (seconds == Seconds && tenths == Tenths && rest == Hundredths) {
        return;  // the display shows this reading already
    }
    Seconds = seconds;
    Tenths = tenths;
    Hundredths = rest;
    window_.SetText(TimeDisplay, Reading());
}

std::string Stopwatch::Reading() const { return Texts::StopwatchReading(Seconds, Tenths, Hundredths); }

}  // namespace quirindo
