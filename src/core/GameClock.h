#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/SortedList.h"
#include "core/Ticker.h"

constexpr std::int32_t MsPerDay = 86400000;

// Game time in ms, timed events on tickers and groups of tickers.
class CTickerEventHandler {
public:
    CTickerEventHandler();

    // Catches game time up with the time of day and fires every due event in due order.
    void Advance();
    // Due at GameTime + delay; fires at the first Advance that reaches it.
    void AddTimedEvent(CTicker* ticker, std::int32_t delay, std::unique_ptr<CPayload> payload = nullptr);
    void CancelEvents(CTicker* ticker);
    void JoinGroup(std::int32_t groupId, CTicker* ticker);
    void SendToGroup(std::int32_t groupId, std::int32_t argument);

    std::int32_t GameTime = 0;
    std::int32_t LastMsOfDay = 0;
    CSortedList TimedEvents;  // key: due time; data: the ticker
    CSortedList Groups;       // key: group id; data: its CMemberList
    CTicker* Firing = nullptr;

private:
    std::vector<std::unique_ptr<CMemberList>> memberLists_;
};

extern CTickerEventHandler* GameClock;

// Builds GameClock and unregisters the master; part of the program's start-up.
void InitTickerUnit();

std::int32_t MsOfDay(std::int32_t hour, std::int32_t minute, std::int32_t second, std::int32_t millisecond);
// The current local time of day, from the platform clock.
std::int32_t MsOfDay();
