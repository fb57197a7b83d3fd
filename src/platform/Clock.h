#pragma once
#include <cstdint>

namespace platform {

// Where the game reads time. The real program reads the system; tests move a fake by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since some fixed start, wrapping at 2^32.
    virtual std::uint32_t TickCount() = 0;
    // Milliseconds since local midnight, 0 .. 86399999.
    virtual std::int32_t MsOfDay() = 0;
};

// The process-wide clock; the system clock unless a test installed another.
Clock& GetClock();
void SetClock(Clock* clock);  // nullptr restores the system clock

// A clock that only moves when told to. Both readings advance together.
class FakeClock : public Clock {
public:
    std::uint32_t TickCount() override { return tick_; }
    std::int32_t MsOfDay() override { return msOfDay_; }
    void Advance(std::int32_t ms)
    {
        tick_ += static_cast<std::uint32_t>(ms);
        msOfDay_ = static_cast<std::int32_t>((static_cast<std::int64_t>(msOfDay_) + ms) % 86400000);
    }
    void SetMsOfDay(std::int32_t ms) { msOfDay_ = ms; }
    void SetTickCount(std::uint32_t t) { tick_ = t; }

private:
    std::uint32_t tick_ = 1000;
    std::int32_t msOfDay_ = 12 * 3600 * 1000;
};

}  // namespace platform
