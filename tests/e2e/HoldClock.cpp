// SPDX-License-Identifier: GPL-3.0-or-later
// HoldClock: the monotonic clock of a program under test, held still while a
// file exists. Preloaded into the program (LD_PRELOAD), it stands between the
// program and the C library's clock_gettime; QUIRINDO_HOLD_CLOCK names the
// file. While the file exists, every monotonic clock stands where it was
// when the file was first seen; once it is gone, the clocks go on from there:
// the time they stood is never made up. So a timer of three seconds (the
// picture over the board) fires after three seconds of time not held, and a
// test can read what the program shows for as long as it takes. The
// calendar clock is not touched (libfaketime freezes it).
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace {

using ClockGetTime = int (*)(clockid_t, timespec*);

constexpr std::int64_t kNanoseconds = 1000000000;

std::int64_t NanosecondsOf(const timespec& time) { return time.tv_sec * kNanoseconds + time.tv_nsec; }

timespec TimespecOf(std::int64_t nanoseconds)
{
    return timespec{static_cast<time_t>(nanoseconds / kNanoseconds), static_cast<long>(nanoseconds % kNanoseconds)};
}

bool IsMonotonic(clockid_t clock)
{
    return clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_RAW || clock == CLOCK_MONOTONIC_COARSE ||
           clock == CLOCK_BOOTTIME;
}

ClockGetTime Next()
{
    static const auto next = reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
    return next;
}

// Read once: the program may change its environment while threads run.
const char* HoldFile()
{
    static const char* const file = std::getenv("QUIRINDO_HOLD_CLOCK");
    return file;
}

std::mutex guard;
bool held = false;            // the file was there at the last reading
std::int64_t heldSince = 0;   // CLOCK_MONOTONIC when the hold began, in ns
std::int64_t heldBefore = 0;  // ns the clocks stood in the holds that ended

}  // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* time)
{
    const int result = Next()(clock, time);
    const char* const file = HoldFile();
    if (result != 0 || file == nullptr || !IsMonotonic(clock)) {
        return result;
    }
    timespec monotonic{};
    if (clock == CLOCK_MONOTONIC) {
        monotonic = *time;
    } else if (Next()(CLOCK_MONOTONIC, &monotonic) != 0) {
        return result;
    }
    const std::int64_t now = NanosecondsOf(monotonic);
    const bool holds = access(file, F_OK) == 0;
    const std::lock_guard<std::mutex> lock(guard);
    if (holds && !held) {
        heldSince = now;
    } else if (!holds && held) {
        heldBefore += now - heldSince;
    }
    held = holds;
    const std::int64_t stood = heldBefore + (held ? now - heldSince : 0);
    *time = TimespecOf(NanosecondsOf(*time) - stood);
    return result;
}
