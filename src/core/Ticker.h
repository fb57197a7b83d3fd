#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/DrawQueue.h"
#include "core/Rect.h"
#include "core/SortedList.h"
#include "core/TickerPool.h"

class CTicker;
class CChildrenTicker;
class CMasterTicker;

// The members of one group, in order of joining; owned by the game clock.
using CMemberList = std::vector<CTicker*>;

constexpr std::int32_t DrawLayerBoard = 0;
constexpr std::int32_t DrawLayerDefault = 1;
constexpr std::int32_t DrawLayerMenuLogo = 10;
constexpr std::int32_t DrawLayerBall = 100;
constexpr std::int32_t DrawLayerGoalFlag = 101;
constexpr std::int32_t DrawLayerHalfBright = 500;
constexpr std::int32_t DrawLayerMenu = 1000;

// Anything that lives through frames. Create with NewTicker; end with Kill.
class CTicker {
public:
    CTicker() = default;
    CTicker(const CTicker&) = delete;
    CTicker& operator=(const CTicker&) = delete;
    // Unlinks nothing: Kill has done that before the storage goes.
    virtual ~CTicker() = default;

    // Every ticker's storage comes from the ticker pool; the virtual destructor hands back the
    // size of the most derived class.
    static void* operator new(std::size_t size) { return CTickerPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { CTickerPool::Release(block, size); }

    virtual void Tick() {}
    virtual void OnTimer(CPayload* payload) { (void)payload; }
    // Overrides call this first: it lets the ticker ask again next frame.
    virtual void Draw() { DrawQueued = false; }
    virtual void OnGroupMessage(std::int32_t groupId, std::int32_t argument)
    {
        (void)groupId;
        (void)argument;
    }

    // Queues the ticker for this frame's draw pass, once.
    void RequestDraw();
    void RememberList(CMemberList* list);
    // Unlinks the ticker from everything that could call it; its storage lasts until the
    // master's next tick.
    void Kill();

    bool DrawQueued = false;
    bool Alive = true;
    CChildrenTicker* Parent = nullptr;
    std::int32_t DrawLayer = DrawLayerDefault;
    std::vector<CMemberList*> Memberships;
    // Its place in the draw queue while it waits there.
    CDrawQueueSlot DrawSlot;
    // Its place in the ticker arena while the arena owns it; NoArenaSlot otherwise.
    static constexpr std::size_t NoArenaSlot = static_cast<std::size_t>(-1);
    std::size_t ArenaSlot = NoArenaSlot;

protected:
    // End-of-life work, run by Kill once the ticker is unlinked. An override does its own
    // clean-up and then calls its base class's.
    virtual void OnKill();
};

class CChildrenTicker : public CTicker {
public:
    void AddChild(CTicker* child);
    void RemoveChild(CTicker* child);
    void TickChildren();
    // Children first; a subclass that calls this first does its own work after theirs.
    void Tick() override;

    std::vector<CTicker*> Children;  // owned through the ticker arena; killed with this one

protected:
    void OnKill() override;
};

class CMasterTicker : public CChildrenTicker {
public:
    ~CMasterTicker() override;

    // Releases last frame's dead, advances the game clock, ticks the tree.
    void Tick() override;
    // Paints the draw queue by layer, then request order.
    void Draw() override;
    void EnqueueDraw(CTicker* ticker);
    void Forget(CTicker* ticker);
    void RequestQuit() { QuitRequested = true; }
    // Frees the storage of every ticker killed since the last call.
    void ReleaseKilled();

    CDrawQueue DrawQueue;
    bool QuitRequested = false;
    std::vector<std::unique_ptr<CTicker>> KilledTickers;
};

extern CMasterTicker* RegisteredMaster;

// Registers the one master; later calls change nothing.
void RegisterMaster(CMasterTicker* master);
TRect MakeRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

// Hands a new ticker to the process-wide arena, which keeps it until it is killed and released.
void AdoptTicker(std::unique_ptr<CTicker> ticker);

template <class T, class... Args>
T* NewTicker(Args&&... args)
{
    static_assert(alignof(T) <= CTickerPool::Granule, "the ticker pool's blocks are not aligned for this ticker");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* ticker = owned.get();
    AdoptTicker(std::move(owned));
    return ticker;
}

// Frees every ticker, live or killed, unregisters the master and builds a fresh GameClock.
void ResetTickerUnitForTests();
