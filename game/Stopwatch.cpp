// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Stopwatch.h"

#include "platform/Texts.h"

namespace quirindo {

void Stopwatch::Start()
{
    if (!runningSince_) {
        runningSince_ = clock_();
    }
    window_.SetEnabled(Timer(2), true);
}

void Stopwatch::Stop()
{
    if (runningSince_) {
        ranBefore_ = Elapsed();
        runningSince_.reset();
        Show(ranBefore_);
    }
    window_.SetEnabled(Timer(2), false);
}

void Stopwatch::Reset()
{
    ranBefore_ = std::chrono::nanoseconds{0};
    if (runningSince_) {
        runningSince_ = clock_();
    }
    Hundredths = 0;
    Tenths = 0;
    Seconds = 0;
    window_.SetText(StaticText(2), Reading());
}

void Stopwatch::Tick() { Show(Elapsed()); }

std::chrono::nanoseconds Stopwatch::Elapsed() const
{
    const std::optional<StopwatchRun> run = Running();
    return run ? run->Elapsed(clock_()) : ranBefore_;
}

std::optional<StopwatchRun> Stopwatch::Running() const
{
    if (!runningSince_) {
        return std::nullopt;
    }
    return StopwatchRun{ranBefore_, *runningSince_};
}

Stopwatch::Counters Stopwatch::CountersAfter(std::chrono::nanoseconds elapsed)
{
    const auto hundredths = static_cast<std::int64_t>(elapsed / std::chrono::milliseconds(10));
    return {static_cast<std::int32_t>(hundredths % 10), static_cast<std::int32_t>(hundredths / 10 % 10),
            static_cast<std::int32_t>(hundredths / 100)};
}

void Stopwatch::Show(std::chrono::nanoseconds elapsed)
{
    const Counters now = CountersAfter(elapsed);
    if (now.seconds == Seconds && now.tenths == Tenths && now.hundredths == Hundredths) {
        return;  // the display shows this reading already
    }
    Seconds = now.seconds;
    Tenths = now.tenths;
    Hundredths = now.hundredths;
    window_.SetText(StaticText(2), Reading());
}

std::string Stopwatch::Reading() const { return Texts::StopwatchReading(Seconds, Tenths, Hundredths); }

std::string Stopwatch::ReadingAfter(std::chrono::nanoseconds elapsed)
{
    const Counters after = CountersAfter(elapsed);
    return Texts::StopwatchReading(after.seconds, after.tenths, after.hundredths);
}

}  // namespace quirindo
