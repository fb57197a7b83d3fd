/*
 * Supplies the system clock that GetClock returns until SetClock installs another. TickCount is
 * the steady clock in milliseconds, cut to 32 bits. MsOfDay is the local wall time since midnight.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace platform {
namespace {

class SystemClock : public Clock {
public:
    std::uint32_t TickCount() override
    {
        using namespace std::chrono;
        auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        return static_cast<std::uint32_t>(ms);
    }
    std::int32_t MsOfDay() override
    {
        using namespace std::chrono;
        auto now = system_clock::now();
        std::time_t t = system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&t, &local);
        auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
        // For example, 13:05:07.250 gives ((13*60+5)*60+7)*1000+250 = 47107250.
        return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + static_cast<std::int32_t>(ms);
    }
};

SystemClock systemClock;
Clock* current = &systemClock;

}  // namespace

Clock& GetClock() { return *current; }
// Passing nullptr goes back to the system clock.
void SetClock(Clock* clock) { current = clock ? clock : &systemClock; }

}  // namespace platform
