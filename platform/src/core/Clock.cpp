/*
 * Gives wall-clock time in seconds since the Unix epoch, or the time of a VirtualClock set on the
 * current Runtime; the whole-second and millisecond readings round now() down.
 */
#include "plat/core/Clock.h"

#include <sys/time.h>
#include <cmath>

#include "plat/system/Runtime.h"
#include "system/RuntimeParts.h"

namespace plat {

double Clock::now() {
    if (VirtualClock* clock = Runtime::current().clock().virtualClock) return clock->now();
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

std::int64_t Clock::seconds() { return static_cast<std::int64_t>(std::floor(now())); }

std::int64_t Clock::milliseconds() { return static_cast<std::int64_t>(std::floor(now() * 1000.0)); }

// Passing null goes back to the system time.
void Clock::useVirtual(VirtualClock* clock) { Runtime::current().clock().virtualClock = clock; }

}  // namespace plat
