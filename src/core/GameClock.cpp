#include "core/GameClock.h"

#include <cstddef>

#include "platform/Clock.h"

CTickerEventHandler* GameClock = nullptr;

namespace {

std::unique_ptr<CTickerEventHandler> gameClockStorage;

// Game time is 32-bit; past about 24.8 days it wraps instead of overflowing.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

std::int32_t MsOfDay(std::int32_t hour, std::int32_t minute, std::int32_t second, std::int32_t millisecond)
{
    return ((hour * 60 + minute) * 60 + second) * 1000 + millisecond;
}

std::int32_t MsOfDay() { return platform::GetClock().MsOfDay(); }

void InitTickerUnit()
{
    GameClock = nullptr;
    gameClockStorage = std::make_unique<CTickerEventHandler>();
    GameClock = gameClockStorage.get();
    RegisteredMaster = nullptr;
}

CTickerEventHandler::CTickerEventHandler() : LastMsOfDay(MsOfDay()) {}

void CTickerEventHandler::Advance()
{
    const std::int32_t now = MsOfDay();
    // A smaller reading means midnight passed (or the clock was set back).
    const std::int32_t step = now < LastMsOfDay ? MsPerDay - LastMsOfDay + now : now - LastMsOfDay;
    GameTime = WrappingAdd(GameTime, step);
    LastMsOfDay = now;

    while (!TimedEvents.Items.empty() && TimedEvents.Items.front().Key <= GameTime) {
        // Off the list before the call: an event scheduled with a negative delay may land in
        // front of it, and a ticker that kills itself here must lose every other event.
        CSortedListElement event = TimedEvents.TakeFirst();
        CTicker* ticker = static_cast<CTicker*>(event.Data);
        Firing = ticker;
        ticker->OnTimer(event.Owned.get());
    }
    Firing = nullptr;
}

void CTickerEventHandler::AddTimedEvent(CTicker* ticker, std::int32_t delay, std::unique_ptr<CPayload> payload)
{
    // A dead ticker's storage goes at the next tick; an event for it would outlive it.
    if (!ticker->Alive)
        return;
    TimedEvents.Insert(WrappingAdd(GameTime, delay), ticker, std::move(payload));
}

void CTickerEventHandler::CancelEvents(CTicker* ticker) { TimedEvents.RemoveData(ticker); }

void CTickerEventHandler::JoinGroup(std::int32_t groupId, CTicker* ticker)
{
    if (!ticker->Alive)
        return;
    auto* members = static_cast<CMemberList*>(Groups.Find(groupId));
    if (!members) {
        memberLists_.push_back(std::make_unique<CMemberList>(1, ticker));
        members = memberLists_.back().get();
        ticker->RememberList(members);
        Groups.Insert(groupId, members);
        return;
    }
    for (CTicker* member : *members)
        if (member == ticker)
            return;
    members->push_back(ticker);
    ticker->RememberList(members);
}

void CTickerEventHandler::SendToGroup(std::int32_t groupId, std::int32_t argument)
{
    auto* members = static_cast<CMemberList*>(Groups.Find(groupId));
    if (!members)
        return;
    // A member that leaves during the walk lets the next one slip into its place unmessaged.
    for (std::size_t i = 0; i < members->size(); ++i)
        (*members)[i]->OnGroupMessage(groupId, argument);
}
