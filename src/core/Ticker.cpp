#include "core/Ticker.h"

#include <algorithm>

#include "core/GameClock.h"

CMasterTicker* RegisteredMaster = nullptr;

namespace {

// Every ticker made by NewTicker, until Kill hands it on to be released. Each ticker knows its
// slot, so a kill takes it out at once, without a look-up; the last one fills the gap.
std::vector<std::unique_ptr<CTicker>>& Arena()
{
    static std::vector<std::unique_ptr<CTicker>> arena;
    return arena;
}

// Tickers killed while no master is registered; the first master tick releases them.
std::vector<std::unique_ptr<CTicker>>& PendingKilled()
{
    static std::vector<std::unique_ptr<CTicker>> pending;
    return pending;
}

void Erase(std::vector<CTicker*>& list, const CTicker* ticker)
{
    list.erase(std::remove(list.begin(), list.end(), ticker), list.end());
}

}  // namespace

void AdoptTicker(std::unique_ptr<CTicker> ticker)
{
    auto& arena = Arena();
    ticker->ArenaSlot = arena.size();
    arena.push_back(std::move(ticker));
}

void RegisterMaster(CMasterTicker* master)
{
    if (!RegisteredMaster)
        RegisteredMaster = master;
}

TRect MakeRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    return TRect{left, top, right, bottom};
}

void CTicker::RequestDraw()
{
    // Before a master is registered there is no queue; the ticker simply asks again later.
    if (!Alive || DrawQueued || !RegisteredMaster)
        return;
    DrawQueued = true;
    RegisteredMaster->EnqueueDraw(this);
}

void CTicker::RememberList(CMemberList* list) { Memberships.push_back(list); }

void CTicker::Kill()
{
    if (!Alive)
        return;
    Alive = false;
    if (Parent)
        Parent->RemoveChild(this);
    while (!Memberships.empty()) {
        Erase(*Memberships.front(), this);
        Memberships.erase(Memberships.begin());
    }
    if (GameClock)
        GameClock->CancelEvents(this);
    if (RegisteredMaster)
        RegisteredMaster->Forget(this);

    OnKill();

    // The storage moves on to be released at the next master tick; tickers that are not
    // in the arena (the master itself, a test's local) are owned elsewhere.
    if (ArenaSlot == NoArenaSlot)
        return;
    auto& arena = Arena();
    std::unique_ptr<CTicker> storage = std::move(arena[ArenaSlot]);
    if (ArenaSlot + 1 != arena.size()) {
        arena[ArenaSlot] = std::move(arena.back());
        arena[ArenaSlot]->ArenaSlot = ArenaSlot;
    }
    arena.pop_back();
    ArenaSlot = NoArenaSlot;
    if (RegisteredMaster)
        RegisteredMaster->KilledTickers.push_back(std::move(storage));
    else
        PendingKilled().push_back(std::move(storage));
}

void CTicker::OnKill()
{
    Memberships.clear();
    Memberships.shrink_to_fit();
}

void CChildrenTicker::AddChild(CTicker* child)
{
    // A dead ticker is on its way out, and a child lives in one list only: either would
    // leave a pointer behind once its storage is released.
    if (!child->Alive)
        return;
    if (child->Parent)
        child->Parent->RemoveChild(child);
    child->Parent = this;
    Children.push_back(child);
}

void CChildrenTicker::RemoveChild(CTicker* child)
{
    auto it = std::find(Children.begin(), Children.end(), child);
    if (it != Children.end())
        Children.erase(it);
}

void CChildrenTicker::TickChildren()
{
    // A child killed in its tick leaves the list, so the one behind it waits for next frame;
    // children added meanwhile are reached in this walk.
    for (std::size_t i = 0; i < Children.size(); ++i)
        Children[i]->Tick();
}

void CChildrenTicker::Tick()
{
    CTicker::Tick();
    TickChildren();
}

void CChildrenTicker::OnKill()
{
    // The children leave the list together and are killed first to last, so that a board of
    // thousands of sprites ends in one pass; children made meanwhile go the same way.
    while (!Children.empty()) {
        std::vector<CTicker*> doomed;
        doomed.swap(Children);
        for (CTicker* child : doomed)
            child->Kill();
    }
    CTicker::OnKill();
}

CMasterTicker::~CMasterTicker()
{
    if (RegisteredMaster == this)
        RegisteredMaster = nullptr;
}

void CMasterTicker::ReleaseKilled()
{
    // A destructor may kill or make tickers; they wait for the next release.
    std::vector<std::unique_ptr<CTicker>> released;
    released.swap(KilledTickers);
    std::vector<std::unique_ptr<CTicker>> pending;
    pending.swap(PendingKilled());
    released.clear();
    pending.clear();
    // The emptied list is kept, so that the thousands of kills of the next load do not grow
    // one again.
    if (KilledTickers.empty())
        KilledTickers.swap(released);
}

void CMasterTicker::Tick()
{
    ReleaseKilled();
    if (GameClock)
        GameClock->Advance();
    TickChildren();
}

void CMasterTicker::Draw()
{
    CTicker::Draw();
    // The entry leaves the queue before the ticker paints, so a ticker that kills itself or
    // another one while painting cannot make the queue drop somebody else's entry.
    while (CTicker* ticker = DrawQueue.TakeFirst())
        ticker->Draw();
}

void CMasterTicker::EnqueueDraw(CTicker* ticker) { DrawQueue.Insert(ticker->DrawLayer, ticker); }

void CMasterTicker::Forget(CTicker* ticker) { DrawQueue.Remove(ticker); }

void ResetTickerUnitForTests()
{
    if (RegisteredMaster)
        RegisteredMaster->KilledTickers.clear();
    PendingKilled().clear();
    // Destructors unlink nothing, so the order of release does not matter.
    auto arena = std::move(Arena());
    Arena().clear();
    arena.clear();
    InitTickerUnit();
}
