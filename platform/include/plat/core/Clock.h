#pragma once

#include <cstdint>

namespace plat {

// A time source that only moves when told to; the headless host and tests use it.
class VirtualClock {
public:
    explicit VirtualClock(double startSeconds) : now_(startSeconds) {}
    void advance(double seconds) { now_ += seconds; }
    void set(double seconds) { now_ = seconds; }
    double now() const { return now_; }

private:
    double now_;
};

// Wall-clock time as the game sees it: the real clock unless a virtual one is installed.
class Clock {
public:
    // Whole seconds since the epoch.
    static std::int64_t seconds();
    // Milliseconds since the epoch.
    static std::int64_t milliseconds();
    // Seconds since the epoch with sub-second precision.
    static double now();
    // Installs a virtual time source; null restores the real clock. Not owned.
    static void useVirtual(VirtualClock* clock);
};

}  // namespace plat
