/*
 * Drives the ticker unit's game clock against a fake wall clock. GameTime grows by the
 * milliseconds of day that passed, timed events fire in due order once their time comes, and
 * tickers join numbered groups that can be messaged. Probe tickers record every callback, and
 * their own freeing, in the shared Log, so each test states the expected sequence of calls as a
 * list of strings. Before each test the fixture installs the fake clock, resets the unit and
 * registers a fresh master ticker, and TearDown undoes these steps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/Ticker.h"
#include "platform/Clock.h"

namespace {

// File-wide rather than a fixture member because Probe's destructor runs when the unit frees the
// ticker, where no fixture is in reach.
std::vector<std::string> Log;

class Probe : public CTicker {
public:
    explicit Probe(std::string name) : Name(std::move(name)) {}
    ~Probe() override { Log.push_back("free " + Name); }

    // Logs GameTime as read during the call, so a timer that fell due earlier but fires late shows
    // the time of the Advance that fired it.
    void OnTimer(CPayload* payload) override
    {
        Log.push_back("timer " + Name + " at " + std::to_string(GameClock->GameTime) +
                      (payload ? " with payload" : ""));
        // Hooks let a test act from inside the callback, such as killing a ticker or scheduling
        // more events while the clock is firing.
        if (OnTimerHook)
            OnTimerHook();
    }
    void OnGroupMessage(std::int32_t groupId, std::int32_t argument) override
    {
        Log.push_back("message " + Name + " " + std::to_string(groupId) + " " + std::to_string(argument));
        if (OnMessageHook)
            OnMessageHook();
    }

    std::string Name;
    std::function<void()> OnTimerHook;
    std::function<void()> OnMessageHook;
};

class GameClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClock(&clock);
        // Ordered after SetClock, so the reset unit and the new master are created while the fake
        // clock is in place.
        ResetTickerUnitForTests();
        Log.clear();
        master = std::make_unique<CMasterTicker>();
        RegisterMaster(master.get());
    }
    void TearDown() override
    {
        // The unit is reset while the master it registered still exists; the master is destroyed
        // only afterwards.
        ResetTickerUnitForTests();
        master.reset();
        platform::SetClock(nullptr);
        Log.clear();
    }

    // Tickers come from NewTicker and are never deleted by the tests; the unit frees them, which
    // Probe logs as "free <name>".
    Probe* Make(const std::string& name) { return NewTicker<Probe>(name); }

    platform::FakeClock clock;
    std::unique_ptr<CMasterTicker> master;
};

TEST(MsOfDayTest, CountsMillisecondsSinceMidnight)
{
    EXPECT_EQ(MsOfDay(0, 0, 0, 0), 0);
    // 12 h 34 min 56 s 789 ms is 43200000 + 2040000 + 56000 + 789 = 45296789.
    EXPECT_EQ(MsOfDay(12, 34, 56, 789), 45296789);
    // The last millisecond of a day, 86399999, is the largest value, since a day has 86400000.
    EXPECT_EQ(MsOfDay(23, 59, 59, 999), 86399999);
}

TEST_F(GameClockTest, StartsAtZeroFromTheTimeOfDayAndUnregistersTheMaster)
{
    clock.SetMsOfDay(MsOfDay(9, 0, 0, 0));
    InitTickerUnit();
    EXPECT_EQ(GameClock->GameTime, 0);
    EXPECT_EQ(GameClock->LastMsOfDay, MsOfDay(9, 0, 0, 0));
    // InitTickerUnit is expected to drop the master registered in SetUp.
    EXPECT_EQ(RegisteredMaster, nullptr);
}

// last is the time of day when the unit starts, now is the time of day at Advance, and step is the
// increase GameTime must show.
struct StepCase {
    const char* what;
    std::int32_t last;
    std::int32_t now;
    std::int32_t step;
};

class GameClockStep : public GameClockTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(GameClockStep, AdvanceAddsTheTimeOfDayThatPassed)
{
    SCOPED_TRACE(GetParam().what);
    clock.SetMsOfDay(GetParam().last);
    InitTickerUnit();
    GameClock->GameTime = 1000;
    clock.SetMsOfDay(GetParam().now);
    GameClock->Advance();
    EXPECT_EQ(GameClock->GameTime, 1000 + GetParam().step);
    EXPECT_EQ(GameClock->LastMsOfDay, GetParam().now);
}

// The step is now minus last, taken modulo a day: through midnight 500 - 86399000 + 86400000 =
// 1500, and a clock set back by 2000 ms counts as 86400000 - 2000 = 86398000 ms ahead.
INSTANTIATE_TEST_SUITE_P(Cases, GameClockStep, ::testing::Values(
    StepCase{"no time passed", 5000, 5000, 0},
    StepCase{"an ordinary frame", 5000, 5016, 16},
    StepCase{"through midnight", 86399000, 500, 1500},
    StepCase{"just before midnight to midnight", 86399999, 0, 1},
    StepCase{"clock set back jumps ahead", 5000, 3000, 86398000},
    StepCase{"from midnight to the last ms", 0, 86399999, 86399999}));

TEST_F(GameClockTest, GameTimeWrapsInsteadOfOverflowing)
{
    // INT_MAX - 10 plus 20 ms is INT_MAX + 10, which must wrap to INT_MIN + 9.
    GameClock->GameTime = INT_MAX - 10;
    clock.Advance(20);
    GameClock->Advance();
    EXPECT_EQ(GameClock->GameTime, INT_MIN + 9);
}

TEST_F(GameClockTest, EventsFireInDueOrderThenScheduleOrderWhenTheirTimeHasCome)
{
    // Delays count from GameTime 0; two events share due time 10 so that the order among equals is
    // visible.
    GameClock->AddTimedEvent(Make("late"), 30);
    GameClock->AddTimedEvent(Make("first10"), 10);
    GameClock->AddTimedEvent(Make("mid"), 20);
    GameClock->AddTimedEvent(Make("second10"), 10);
    GameClock->AddTimedEvent(Make("now"), 0);

    GameClock->Advance();  // no time passed: only the event due now
    EXPECT_EQ(Log, (std::vector<std::string>{"timer now at 0"}));

    Log.clear();
    // 19 ms reaches both events due at 10 but not mid at 20; the two fire in the order they were
    // scheduled.
    clock.Advance(19);
    GameClock->Advance();
    EXPECT_EQ(Log, (std::vector<std::string>{"timer first10 at 19", "timer second10 at 19"}));

    // A gap without frames: everything that fell due fires at the next Advance, in due order.
    Log.clear();
    clock.Advance(5000);
    GameClock->Advance();
    EXPECT_EQ(Log, (std::vector<std::string>{"timer mid at 5019", "timer late at 5019"}));
    // After the last event no queue entry remains and nothing is marked as firing.
    EXPECT_TRUE(GameClock->TimedEvents.Items.empty());
    EXPECT_EQ(GameClock->Firing, nullptr);
}

TEST_F(GameClockTest, EventScheduledFromOnTimerThatIsAlreadyDueFiresInTheSameAdvance)
{
    Probe* chain = Make("chain");
    Probe* early = Make("early");
    Probe* zero = Make("zero");
    int fired = 0;
    // Firing names the ticker whose OnTimer is running; the counter makes sure the two events are
    // added only once and that chain is not fired again.
    chain->OnTimerHook = [&] {
        EXPECT_EQ(GameClock->Firing, chain);
        if (++fired == 1) {
            GameClock->AddTimedEvent(zero, 0);
            GameClock->AddTimedEvent(early, -100);  // lands in front of everything
        }
    };
    GameClock->AddTimedEvent(chain, 10);
    GameClock->AddTimedEvent(Make("later"), 10);
    clock.Advance(10);
    GameClock->Advance();
    EXPECT_EQ(fired, 1);
    // early, due at -90, is sorted ahead of later, due at 10. zero, due at 10 like later but
    // scheduled after it, comes last. All four fire within this one Advance.
    EXPECT_EQ(Log, (std::vector<std::string>{"timer chain at 10", "timer early at 10", "timer later at 10",
                                             "timer zero at 10"}));
    EXPECT_TRUE(GameClock->TimedEvents.Items.empty());
}

TEST_F(GameClockTest, TickerThatKillsItselfInOnTimerLosesItsOtherEvents)
{
    Probe* tile = Make("tile");
    // Killing from inside its own OnTimer drops the tile's second event due at 5 and its event at
    // 500, while other's event still fires.
    tile->OnTimerHook = [tile] { tile->Kill(); };
    GameClock->AddTimedEvent(tile, 5);
    GameClock->AddTimedEvent(tile, 5);
    GameClock->AddTimedEvent(tile, 500);
    GameClock->AddTimedEvent(Make("other"), 5);
    clock.Advance(5);
    // Going through the master's Tick rather than Advance also covers the deferred freeing checked
    // below.
    master->Tick();
    EXPECT_EQ(Log, (std::vector<std::string>{"timer tile at 5", "timer other at 5"}));
    EXPECT_TRUE(GameClock->TimedEvents.Items.empty());

    // Its storage goes at the next tick; nothing is left to call it afterwards.
    Log.clear();
    clock.Advance(1000);
    master->Tick();
    // Only the destructor's entry appears: the freed tile had no events left to fire.
    EXPECT_EQ(Log, (std::vector<std::string>{"free tile"}));
}

TEST_F(GameClockTest, TickerKilledByAnotherOnTimerLosesItsEventsAtOnce)
{
    Probe* killer = Make("killer");
    Probe* victim = Make("victim");
    // killer is scheduled first, so it fires before the victim's event also due at 1 and kills the
    // victim; both of the victim's events are then dropped.
    killer->OnTimerHook = [victim] { victim->Kill(); };
    GameClock->AddTimedEvent(killer, 1);
    GameClock->AddTimedEvent(victim, 1);
    GameClock->AddTimedEvent(victim, 2);
    clock.Advance(2);
    GameClock->Advance();
    EXPECT_EQ(Log, (std::vector<std::string>{"timer killer at 2"}));

    // Scheduling for a dead ticker would outlive its storage.
    GameClock->AddTimedEvent(victim, 0);
    EXPECT_TRUE(GameClock->TimedEvents.Items.empty());
}

// Counts its own destruction through a reference, so the counter must outlive every payload handed
// to the clock.
class CountedPayload : public CPayload {
public:
    explicit CountedPayload(int& released) : released_(released) {}
    ~CountedPayload() override { ++released_; }

private:
    int& released_;
};

TEST_F(GameClockTest, PayloadReachesOnTimerAndIsReleasedAfterTheCallOrOnCancel)
{
    int released = 0;
    Probe* p = Make("p");
    // The payload must still be alive while OnTimer runs.
    p->OnTimerHook = [&] { EXPECT_EQ(released, 0); };
    GameClock->AddTimedEvent(p, 0, std::make_unique<CountedPayload>(released));
    GameClock->Advance();
    EXPECT_EQ(Log, (std::vector<std::string>{"timer p at 0 with payload"}));
    // Released right after the call returns.
    EXPECT_EQ(released, 1);

    GameClock->AddTimedEvent(p, 50, std::make_unique<CountedPayload>(released));
    GameClock->CancelEvents(p);
    // Cancelling releases the pending event's payload at once.
    EXPECT_EQ(released, 2);
    GameClock->CancelEvents(p);  // none left: nothing happens
}

TEST_F(GameClockTest, JoiningTwiceKeepsOneMembershipAndKillingLeavesTheGroup)
{
    Probe* a = Make("a");
    Probe* b = Make("b");
    GameClock->JoinGroup(11001, a);
    // A second join of the same group adds nothing; a ticker may still belong to several groups,
    // here 11001 and 5.
    GameClock->JoinGroup(11001, a);
    GameClock->JoinGroup(11001, b);
    GameClock->JoinGroup(5, a);
    auto* members = static_cast<CMemberList*>(GameClock->Groups.Find(11001));
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(*members, (CMemberList{a, b}));
    EXPECT_EQ(a->Memberships.size(), 2u);

    // Killing removes each ticker from every group it joined but leaves the group lists themselves
    // in place.
    a->Kill();
    b->Kill();
    // The group outlives its last member.
    EXPECT_EQ(GameClock->Groups.Find(11001), members);
    EXPECT_TRUE(members->empty());
    EXPECT_TRUE(static_cast<CMemberList*>(GameClock->Groups.Find(5))->empty());

    GameClock->JoinGroup(11001, b);  // dead: not taken back
    EXPECT_TRUE(members->empty());
}

TEST_F(GameClockTest, SendToGroupMessagesEachMemberAndSkipsTheOneBehindAMemberThatLeaves)
{
    GameClock->SendToGroup(3, 1);  // never joined: nothing
    EXPECT_TRUE(Log.empty());

    Probe* overlay = Make("overlay");
    Probe* skipped = Make("skipped");
    Probe* last = Make("last");
    // overlay kills itself while being messaged, so it leaves the list in the middle of the send.
    overlay->OnMessageHook = [overlay] { overlay->Kill(); };
    for (Probe* p : {overlay, skipped, last})
        GameClock->JoinGroup(3, p);
    GameClock->JoinGroup(4, skipped);

    GameClock->SendToGroup(3, 0);
    // Removing overlay during the send moves skipped into the position already visited, so the
    // send goes on with last; the test pins this behaviour down.
    EXPECT_EQ(Log, (std::vector<std::string>{"message overlay 3 0", "message last 3 0"}));

    Log.clear();
    GameClock->SendToGroup(3, -7);
    // With overlay gone, the next send reaches both remaining members.
    EXPECT_EQ(Log, (std::vector<std::string>{"message skipped 3 -7", "message last 3 -7"}));
}

}  // namespace
