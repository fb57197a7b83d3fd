/*
 * Checks the ticker tree under a CMasterTicker. The draw pass paints requested tickers by layer,
 * then by request order. The tick walk ticks children before their parent's own work. A kill
 * unlinks a whole subtree at once, but tickers are freed only at the next master tick or
 * ReleaseKilled. Probe records each tick, draw, kill, timer and free in Log, so most tests compare
 * Log with an expected sequence. Each test runs on a fake clock with a freshly registered master.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/Ticker.h"
#include "platform/Clock.h"

namespace {

// Shared by every Probe; SetUp, TearDown and the tests clear it before the step being checked.
std::vector<std::string> Log;

// A ticker that writes what happens to it into Log and runs a test's hooks.
class Probe : public CChildrenTicker {
public:
    explicit Probe(std::string name, std::int32_t layer = DrawLayerDefault) : Name(std::move(name))
    {
        DrawLayer = layer;
    }
    ~Probe() override
    {
        // Logged from the destructor, so "free" marks the moment the ticker is actually released.
        Log.push_back("free " + Name);
        if (OnFreeHook)
            OnFreeHook();
    }

    void Tick() override
    {
        Log.push_back("tick " + Name);
        if (OnTickHook)
            OnTickHook();
        // Logging before the base call puts a parent's tick entry ahead of its children's.
        CChildrenTicker::Tick();
    }
    void Draw() override
    {
        CChildrenTicker::Draw();
        Log.push_back("draw " + Name);
        if (OnDrawHook)
            OnDrawHook();
    }
    // Logs each timed event fired for this ticker.
    void OnTimer(CPayload*) override { Log.push_back("timer " + Name); }

    std::string Name;
    std::function<void()> OnTickHook;
    std::function<void()> OnDrawHook;
    std::function<void()> OnFreeHook;
    // Written after a kill to show that the killed ticker's memory is still usable.
    int Scratch = 0;

protected:
    void OnKill() override
    {
        Log.push_back("kill " + Name);
        CChildrenTicker::OnKill();
    }
};

class TickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClock(&clock);
        // The reset comes before registering, so the new master becomes the registered one; only
        // the first master registered counts.
        ResetTickerUnitForTests();
        Log.clear();
        master = std::make_unique<CMasterTicker>();
        RegisterMaster(master.get());
    }
    void TearDown() override
    {
        // Unregisters the master before it is destroyed, as the reset does in SetUp.
        ResetTickerUnitForTests();
        master.reset();
        platform::SetClock(nullptr);
        Log.clear();
    }

    Probe* Child(const std::string& name, CChildrenTicker* parent, std::int32_t layer = DrawLayerDefault)
    {
        // NewTicker creates it with no parent; AddChild then links it under parent.
        Probe* p = NewTicker<Probe>(name, layer);
        parent->AddChild(p);
        return p;
    }

    // One frame as the frame loop runs it.
    void Frame()
    {
        // Tick runs before Draw, so draws requested during the tick are painted in the same frame.
        master->Tick();
        master->Draw();
    }

    platform::FakeClock clock;
    std::unique_ptr<CMasterTicker> master;
};

TEST_F(TickerTest, DrawPassPaintsByLayerThenByRequestOrderOncePerRequestingFrame)
{
    Probe* ball = Child("ball", master.get(), DrawLayerBall);
    Probe* spriteA = Child("spriteA", master.get());
    Probe* board = Child("board", master.get(), DrawLayerBoard);
    Probe* spriteB = Child("spriteB", master.get());
    Probe* menu = Child("menu", master.get(), DrawLayerMenu);

    // spriteB and ball each ask twice but are painted once. The order puts the board layer lowest,
    // then default, ball and menu, and within default spriteB before spriteA, as requested.
    for (Probe* p : {ball, spriteB, menu, board, spriteA, spriteB, ball})
        p->RequestDraw();
    Log.clear();
    master->Draw();
    EXPECT_EQ(Log, (std::vector<std::string>{"draw board", "draw spriteB", "draw spriteA", "draw ball", "draw menu"}));
    EXPECT_TRUE(master->DrawQueue.Empty());
    // The flag is cleared once the ticker is painted, so it can be queued again.
    EXPECT_FALSE(ball->DrawQueued);

    // Painted last frame, silent this one: not painted.
    spriteA->RequestDraw();
    Log.clear();
    master->Draw();
    EXPECT_EQ(Log, (std::vector<std::string>{"draw spriteA"}));
}

// Requests made while the pass paints: a lower layer is painted next, before the rest of the
// layer being painted; the same or a higher layer waits behind what is already queued there.
TEST_F(TickerTest, RequestsDuringTheDrawPassKeepTheLayerThenRequestOrder)
{
    Probe* board = Child("board", master.get(), DrawLayerBoard);
    Probe* a = Child("a", master.get());
    Probe* b = Child("b", master.get());
    Probe* late = Child("late", master.get());
    Probe* under = Child("under", master.get(), DrawLayerBoard);
    Probe* menu = Child("menu", master.get(), DrawLayerMenu);
    Probe* top = Child("top", master.get(), DrawLayerMenu);
    bool asked = false;
    a->OnDrawHook = [&] {
        if (asked)
            return;
        asked = true;
        late->RequestDraw();
        under->RequestDraw();
        top->RequestDraw();
        a->RequestDraw();  // painted already this pass, so it may ask again
    };
    for (Probe* p : {menu, b, a, board})
        p->RequestDraw();
    Log.clear();
    master->Draw();
    // under sits below the default layer being painted, so it comes next. late and the second a
    // join the end of the default layer, and top waits behind menu.
    EXPECT_EQ(Log, (std::vector<std::string>{"draw board", "draw b", "draw a", "draw under", "draw late", "draw a",
                                             "draw menu", "draw top"}));
    EXPECT_TRUE(master->DrawQueue.Empty());
}

// Many tickers on a few layers, some unlinked while they wait: the pass paints the rest by
// layer, then request order, as the sorted list of earlier versions did.
TEST_F(TickerTest, ManyQueuedTickersPaintInLayerThenRequestOrder)
{
    std::vector<Probe*> probes;
    std::vector<std::pair<int, std::string>> expected;
    for (int i = 0; i < 300; ++i) {
        // Layers run from -1 to 3, so several probes share each layer.
        const int layer = (i * 7) % 5 - 1;
        probes.push_back(Child("p" + std::to_string(i), master.get(), layer));
    }
    for (int i = 0; i < 300; ++i)
        probes[static_cast<std::size_t>((i * 37) % 300)]->RequestDraw();
    for (int i = 0; i < 300; i += 11)
        probes[static_cast<std::size_t>(i)]->Kill();
    for (int i = 0; i < 300; ++i) {
        const int k = (i * 37) % 300;
        if (k % 11 != 0)
            expected.emplace_back(probes[static_cast<std::size_t>(k)]->DrawLayer, "draw p" + std::to_string(k));
    }
    // A stable sort by layer keeps request order within each layer, which is the order the pass
    // must produce.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> order;
    for (const auto& e : expected)
        order.push_back(e.second);
    Log.clear();
    master->Draw();
    EXPECT_EQ(Log, order);
}

TEST_F(TickerTest, KilledOrDeadTickerIsNotPainted)
{
    Probe* a = Child("a", master.get());
    Probe* b = Child("b", master.get());
    a->RequestDraw();
    b->RequestDraw();
    a->Kill();
    // A request made after the kill is ignored too.
    a->RequestDraw();
    Log.clear();
    master->Draw();
    EXPECT_EQ(Log, (std::vector<std::string>{"draw b"}));
}

TEST_F(TickerTest, TickerThatKillsItselfWhilePaintingLeavesTheOthersQueued)
{
    Probe* a = Child("a", master.get());
    Probe* b = Child("b", master.get());
    Probe* c = Child("c", master.get());
    // While its own draw runs, a kills c, still queued behind b, and then itself.
    a->OnDrawHook = [a, c] { c->Kill(); a->Kill(); };
    for (Probe* p : {a, b, c})
        p->RequestDraw();
    Log.clear();
    master->Draw();
    // c is never painted, while b is, even though the queue changed during the pass.
    EXPECT_EQ(Log, (std::vector<std::string>{"draw a", "kill c", "kill a", "draw b"}));

    // b was painted, so it can ask again.
    b->RequestDraw();
    Log.clear();
    master->Draw();
    EXPECT_EQ(Log, (std::vector<std::string>{"draw b"}));
}

TEST_F(TickerTest, RequestBeforeAnyMasterIsRegisteredDoesNotStickTheFlag)
{
    ResetTickerUnitForTests();  // unregisters the fixture's master
    Probe* early = NewTicker<Probe>("early");
    early->RequestDraw();
    // With no master the request is dropped and the flag stays clear, so the request after
    // registering is queued.
    EXPECT_FALSE(early->DrawQueued);

    RegisterMaster(master.get());
    early->RequestDraw();
    Log.clear();
    master->Draw();
    EXPECT_EQ(Log, (std::vector<std::string>{"draw early"}));
}

TEST_F(TickerTest, TickWalkSkipsTheChildBehindOneThatDiesAndReachesOnesAddedDuringIt)
{
    Probe* sound = Child("sound", master.get());
    Child("next", master.get());
    Probe* spawner = Child("spawner", master.get());
    // sound kills itself while the walk is on it, so next, right behind it, is skipped this tick.
    sound->OnTickHook = [sound] { sound->Kill(); };
    spawner->OnTickHook = [this, spawner] {
        // Added during the walk, after spawner among master's children, so the same walk reaches
        // it.
        Child("spawned", master.get());
        spawner->OnTickHook = nullptr;
    };

    Log.clear();
    master->Tick();
    EXPECT_EQ(Log, (std::vector<std::string>{"tick sound", "kill sound", "tick spawner", "tick spawned"}));

    Log.clear();
    master->Tick();
    // The second tick frees sound first, then walks every child, next included.
    EXPECT_EQ(Log, (std::vector<std::string>{"free sound", "tick next", "tick spawner", "tick spawned"}));
}

TEST_F(TickerTest, ChildrenTickBeforeTheirParentsOwnWorkAfterwards)
{
    // The board's pattern: call the base Tick first, then do its own work.
    struct Board : CChildrenTicker {
        void Tick() override
        {
            CChildrenTicker::Tick();
            Log.push_back("board");
        }
    };
    Board* board = NewTicker<Board>();
    master->AddChild(board);
    Child("ball", board);
    Child("sprite", board);
    Log.clear();
    master->Tick();
    // The children tick inside the base Tick, ahead of the board's own entry.
    EXPECT_EQ(Log, (std::vector<std::string>{"tick ball", "tick sprite", "board"}));
}

TEST_F(TickerTest, KillingASubtreeUnlinksEveryTickerAtOnceMostDerivedFirstChildFirst)
{
    Probe* root = Child("root", master.get());
    Probe* left = Child("left", root);
    Probe* leaf = Child("leaf", left);
    Probe* right = Child("right", root);
    Probe* sibling = Child("sibling", master.get());
    const std::vector<Probe*> doomed{root, left, leaf, right};
    for (Probe* p : doomed) {
        // Each doomed ticker gets a group membership, a timed event and a draw request, so the
        // kill is checked to undo all three.
        GameClock->JoinGroup(7, p);
        GameClock->AddTimedEvent(p, 100);
        p->RequestDraw();
    }
    GameClock->JoinGroup(7, sibling);

    Log.clear();
    root->Kill();
    // root is killed first, then its subtree depth first in child order.
    EXPECT_EQ(Log, (std::vector<std::string>{"kill root", "kill left", "kill leaf", "kill right"}));
    for (Probe* p : doomed) {
        EXPECT_FALSE(p->Alive) << p->Name;
        EXPECT_TRUE(p->Memberships.empty()) << p->Name;
    }
    EXPECT_TRUE(root->Children.empty());
    EXPECT_EQ(master->Children, (std::vector<CTicker*>{sibling}));
    // Group 7 keeps only sibling, which was never killed.
    EXPECT_EQ(*static_cast<CMemberList*>(GameClock->Groups.Find(7)), (CMemberList{sibling}));
    EXPECT_TRUE(GameClock->TimedEvents.Items.empty());
    EXPECT_TRUE(master->DrawQueue.Empty());

    // A second kill does nothing.
    Log.clear();
    root->Kill();
    EXPECT_TRUE(Log.empty());
}

TEST_F(TickerTest, KilledTickerStaysReadableUntilTheNextTickReleasesIt)
{
    Probe* victim = Child("victim", master.get());
    Probe* timer = NewTicker<Probe>("timer");
    // An event due at once shows where the clock runs within the master tick.
    GameClock->AddTimedEvent(timer, 0);
    victim->Kill();
    // The kill only queues the victim; nothing is freed yet.
    ASSERT_EQ(master->KilledTickers.size(), 1u);

    // Code still running this frame may touch it.
    victim->Scratch = 42;
    EXPECT_EQ(victim->Scratch, 42);
    EXPECT_FALSE(victim->Alive);

    Log.clear();
    master->Tick();
    // Released first, then the clock's events.
    EXPECT_EQ(Log, (std::vector<std::string>{"free victim", "timer timer"}));
    EXPECT_TRUE(master->KilledTickers.empty());
}

TEST_F(TickerTest, KillsInAnyOrderReleaseExactlyTheKilledOnes)
{
    // The first, a middle one, the last, and the one that took a killed one's place.
    std::vector<Probe*> probes;
    for (int i = 0; i < 6; ++i)
        probes.push_back(NewTicker<Probe>("p" + std::to_string(i)));
    // None of these probes has a parent, so only the killed list holds the ones killed here.
    for (int i : {0, 3, 5, 2})
        probes[static_cast<std::size_t>(i)]->Kill();
    probes[3]->Kill();  // a second kill changes nothing
    Log.clear();
    master->Tick();
    // Sorted, because the test fixes which tickers are freed, not the order of release.
    std::sort(Log.begin(), Log.end());
    EXPECT_EQ(Log, (std::vector<std::string>{"free p0", "free p2", "free p3", "free p5"}));

    // The survivors are still owned: killed later, they are released then.
    for (int i : {4, 1})
        probes[static_cast<std::size_t>(i)]->Kill();
    Log.clear();
    master->Tick();
    std::sort(Log.begin(), Log.end());
    EXPECT_EQ(Log, (std::vector<std::string>{"free p1", "free p4"}));
}

// The killed list is reused from release to release; what a release kills must still wait for
// the next one, and a load's worth of kills between two releases comes out whole.
TEST_F(TickerTest, TickerKilledWhileTheKilledAreReleasedWaitsForTheNextRelease)
{
    Probe* heir = NewTicker<Probe>("heir");
    // Kills 100 probes; the last one's destructor runs lastWords while the release is under way.
    auto killMany = [](const std::function<void()>& lastWords) {
        std::vector<Probe*> many;
        for (int i = 0; i < 100; ++i)
            many.push_back(NewTicker<Probe>("many"));
        many.back()->OnFreeHook = lastWords;
        for (Probe* p : many)
            p->Kill();
    };

    // heir is killed from inside the first release.
    killMany([heir] { heir->Kill(); });
    Log.clear();
    master->ReleaseKilled();
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "free many"), 100);
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "free heir"), 0);
    // heir waits in the reused killed list for the next release.
    EXPECT_EQ(master->KilledTickers.size(), 1u);

    killMany(nullptr);
    Log.clear();
    master->ReleaseKilled();
    // heir entered the list before the second hundred, so it is freed first.
    EXPECT_EQ(Log.front(), "free heir");
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "free many"), 100);
    EXPECT_TRUE(master->KilledTickers.empty());
}

TEST_F(TickerTest, TickerKilledBeforeAnyMasterIsReleasedByTheFirstMasterTick)
{
    ResetTickerUnitForTests();
    Probe* early = NewTicker<Probe>("early");
    early->Kill();
    // The killed ticker is held, not freed, until a master exists to release it.
    EXPECT_EQ(early->Name, "early");  // still there

    RegisterMaster(master.get());
    Log.clear();
    master->Tick();
    EXPECT_EQ(Log, (std::vector<std::string>{"free early"}));
}

TEST_F(TickerTest, AddChildKeepsATickerInOneTreeAndRefusesTheDead)
{
    Probe* first = Child("first", master.get());
    Probe* second = Child("second", master.get());
    Probe* moved = Child("moved", first);
    // Adding moved to second takes it out of first's children.
    second->AddChild(moved);
    EXPECT_TRUE(first->Children.empty());
    EXPECT_EQ(moved->Parent, second);

    Probe* dead = NewTicker<Probe>("dead");
    dead->Kill();
    // AddChild refuses a killed ticker: it gets no parent and first stays empty.
    first->AddChild(dead);
    EXPECT_TRUE(first->Children.empty());
    EXPECT_EQ(dead->Parent, nullptr);

    Log.clear();
    second->Kill();
    // Killing second reaches moved, which is now its child.
    EXPECT_EQ(Log, (std::vector<std::string>{"kill second", "kill moved"}));
}

TEST_F(TickerTest, OnlyTheFirstMasterIsRegistered)
{
    CMasterTicker other;
    // The second registration is ignored, and the first master stays registered.
    RegisterMaster(&other);
    EXPECT_EQ(RegisteredMaster, master.get());
}

}  // namespace
