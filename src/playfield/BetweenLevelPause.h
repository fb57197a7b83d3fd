#pragma once
#include <cstdint>

#include "core/Ticker.h"

// The wait between a finished level and the between-levels menu. It lives only as the target of
// its one timed event: no parent, never ticked or drawn. Create with NewTicker.
class CBetweenLevelPause : public CTicker {
public:
    explicit CBetweenLevelPause(std::int32_t delayMs);
    void OnTimer(CPayload* payload) override;
};
