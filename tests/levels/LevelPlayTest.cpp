// Every shipped level is played to its flag through the real frame loop and physics, by a
// pilot that moves the mouse the way a steady player would, along the route kept with the
// level's source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "LevelSource.h"
#include "core/Game.h"
#include "core/GameClock.h"
#include "profile/ScoreHandler.h"
#include "profile/ScoreHistory.h"
#include "levels/ShippedLevels.h"
#include "playfield/Ball.h"
#include "platform/VirtualKeys.h"
#include "playfield/Board.h"
#include "support/TestWorld.h"

namespace {

constexpr int FrameMs = 22;
constexpr double PushGain = 0.07;    // velocity per pixel of mouse motion (0.7 push, / 10)
constexpr double MaxMotion = 60;     // pixels of mouse motion in one frame
constexpr double CruiseSpeed = 6.0;  // px per time unit where the route sets no cap
constexpr double Braking = 0.45;     // px per time unit per time unit the pilot plans with
constexpr double DefaultNear = 12;   // px from a waypoint that count as there
constexpr int StuckMs = 20000;       // no waypoint reached for this long: the route is broken
constexpr int GoalCountMs = 8000;    // the count-down and the record after the flag

struct Vec {
    double x = 0, y = 0;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double Length(Vec a) { return std::hypot(a.x, a.y); }

// Turns the route into one frame of mouse motion at a time.
class Pilot {
public:
    explicit Pilot(std::vector<levelsrc::Waypoint> route) : route_(std::move(route)) {}

    std::size_t Next() const { return next_; }
    bool OnLastLeg() const { return next_ + 1 >= route_.size(); }

    // The motion for the coming frame, from the ball as the last tick left it. Moves on to
    // the next waypoint when the ball's middle is near enough to this one.
    Vec Steer(const CBall& ball)
    {
        const Vec at{ball.X + 12, ball.Y + 12};
        while (!OnLastLeg() && Length(Point(next_) - at) <= Near(next_))
            ++next_;

        const Vec to = Point(next_) - at;
        const double dist = Length(to);
        const Vec now = Vec{std::cos(ball.Direction), std::sin(ball.Direction)} * ball.Speed +
                        Vec{ball.AccX, ball.AccY} * 0.1;
        Vec want{0, 0};
        if (dist > 0.5) {
            const double exit = ExitSpeed(next_);
            const double room = std::max(0.0, dist - Near(next_));
            const double speed =
                std::min({Cap(next_), std::sqrt(exit * exit + 2 * Braking * room), dist / 2});
            want = to * (speed / dist);
        }
        Vec motion = (want - now) * (1 / PushGain);
        const double size = Length(motion);
        if (size > MaxMotion)
            motion = motion * (MaxMotion / size);
        if (ball.Dizzy)  // the stars are showing: the mouse works the other way round
            motion = motion * -1;
        return {std::round(motion.x), std::round(motion.y)};
    }

private:
    Vec Point(std::size_t i) const { return {route_[i].X, route_[i].Y}; }
    double Near(std::size_t i) const { return route_[i].Near > 0 ? route_[i].Near : DefaultNear; }
    double Cap(std::size_t i) const { return route_[i].Speed > 0 ? route_[i].Speed : CruiseSpeed; }

    // How fast the ball may pass waypoint i: slower the sharper the turn onto the next leg.
    double ExitSpeed(std::size_t i) const
    {
        if (i + 1 >= route_.size() || i == 0)
            return i + 1 >= route_.size() ? 0 : Cap(i);
        const Vec in = Point(i) - Point(i - 1), out = Point(i + 1) - Point(i);
        const double li = Length(in), lo = Length(out);
        if (li == 0 || lo == 0)
            return 0;
        const double cosTurn = (in.x * out.x + in.y * out.y) / (li * lo);
        return std::min(Cap(i), Cap(i + 1)) * std::clamp(cosTurn, 0.0, 1.0);
    }

    std::vector<levelsrc::Waypoint> route_;
    std::size_t next_ = 0;
};

struct PlayResult {
    bool reached = false;
    double energyAtFlag = 0;
    std::int32_t finalScore = 0;
    std::int32_t recorded = 0;
    std::int32_t saved = 0;
    int falls = 0;
    double lowestEnergy = 1000;
    int msToFlag = 0;
    std::string story;  // where the pilot was when it gave up
};

PlayResult PlayLevel(int n)
{
    const levelsrc::LevelSource source = levelsrc::LoadLevelSource(ShippedLevelSource(n));
    PlayResult run;
    if (source.Waypoints.empty()) {
        run.story = "the source has no route";
        return run;
    }

    TestWorld w;
    std::filesystem::copy_file(ShippedLevelFile(n),
                               w.Dir() / "Levels" / ShippedLevelFile(n).filename());
    w.StartUp();
    // Past the splash to the menu, as a player comes to a level.
    w.backend.PushKey(platform::VK_ESCAPE);
    for (int t = 0; t < 5000 && Game->State != gsMenu; t += FrameMs)
        w.Frame(FrameMs);
    if (Game->State != gsMenu) {
        run.story = "the splash did not give way to the menu";
        return run;
    }
    Game->Player = Game->ScoreHandler->AddPlayer("Pilot");
    Game->SetLevel(n);
    Game->GoPlay();

    Pilot pilot(source.Waypoints);
    const bool trace = std::getenv("QUORVIN_LEVEL_TRACE") != nullptr;
    std::size_t lastNext = 0;
    int sinceProgress = 0, played = 0;
    bool wasFalling = false;
    const CBall* ball = nullptr;
    while (true) {
        CBoard* board = Game->State == gsPlay ? Game->Board : nullptr;
        ball = board ? board->Ball : nullptr;
        if (!ball)
            break;
        if (ball->GoalReached) {
            run.reached = true;
            break;
        }
        if (ball->RespawnPending && ball->RespawnAt == -1)
            break;  // game over
        if (ball->Falling && !wasFalling) {
            ++run.falls;
            if (trace)
                std::cout << "  level" << n << " fell at (" << ball->X + 12 << ", " << ball->Y + 12
                          << ") on the way to line " << source.Waypoints[pilot.Next()].Line << "\n";
        }
        wasFalling = ball->Falling;
        run.lowestEnergy = std::min(run.lowestEnergy, ball->Energy);

        const Vec m = pilot.Steer(*ball);
        if (m.x != 0 || m.y != 0)
            w.backend.PushMotion(static_cast<int>(m.x), static_cast<int>(m.y));
        w.Frame(FrameMs);
        played += FrameMs;
        if (pilot.Next() != lastNext) {
            if (trace)
                std::cout << "  level" << n << " waypoint line " << source.Waypoints[lastNext].Line
                          << " at " << played << " ms, energy " << ball->Energy << "\n";
            lastNext = pilot.Next();
            sinceProgress = 0;
        } else if ((sinceProgress += FrameMs) > StuckMs) {
            break;
        }
    }

    std::ostringstream story;
    if (ball) {
        story << "ball at (" << ball->X + 12 << ", " << ball->Y + 12 << "), energy " << ball->Energy
              << ", heading for the waypoint of line " << source.Waypoints[pilot.Next()].Line
              << ", " << run.falls << " falls, " << played << " ms";
    } else {
        story << "the play ended without the flag (state " << int(Game->State) << ")";
    }
    run.story = story.str();
    if (!run.reached)
        return run;

    run.msToFlag = played;
    run.energyAtFlag = ball->Energy;
    run.finalScore = ball->FinalScore;
    for (int t = 0; t < GoalCountMs && Game->Player->GetScore(n) == 0; t += FrameMs)
        w.Frame(FrameMs);
    run.recorded = Game->Player->GetScore(n);
    run.saved = CScoreHistory(Game->Player->Name).GetScore(n);  // read back from the player file
    if (trace)
        std::cout << "  level" << n << " \"" << source.Title << "\": flag after " << run.msToFlag
                  << " ms with energy " << run.energyAtFlag << " (lowest " << run.lowestEnergy
                  << "), score " << run.finalScore << ", falls " << run.falls << "\n";
    return run;
}

class LevelPlay : public testing::TestWithParam<int> {};

TEST_P(LevelPlay, PilotReachesTheFlagWithEnergyLeftAndTheScoreIsRecorded)
{
    const int n = GetParam();
    const PlayResult run = PlayLevel(n);
    ASSERT_TRUE(run.reached) << run.story;
    EXPECT_GT(run.energyAtFlag, 0.0);
    EXPECT_GT(run.finalScore, 0);
    EXPECT_EQ(run.recorded, run.finalScore) << "the profile holds another score for level " << n;
    EXPECT_EQ(run.saved, run.finalScore) << "the player file holds another score for level " << n;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelPlay, testing::ValuesIn(ShippedLevelNumbers()),
                         [](const testing::TestParamInfo<int>& p) { return LevelCaseName(p.param); });

}  // namespace
