// One level played end to end through the real frame loop: the mouse steers the ball over every
// kind of thing on a small board, to the goal, the count-down and the score in the player's file.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Game.h"
#include "app/MainForm.h"
#include "core/Screen.h"
#include "profile/ScoreHandler.h"
#include "profile/ScoreHistory.h"
#include "platform/Picture.h"
#include "platform/VirtualKeys.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "playfield/Magnet.h"
#include "support/TestWorld.h"

namespace {

using platform::Pixel;
using platform::Surface;

constexpr int Row = 5;  // the row the route runs along
constexpr int DoorCol = 8, SpeedCol = 10, HoleCol = 13, HoleRow = 6, MagnetCol = 18, MagnetRow = 3, FlagCol = 24;

int CellCentre(int cell) { return cell * 32 + 16; }

// A corridor three cells high along row 5, holes all around it: a diamond, a red key, the red
// door, a speed tile to the right, a hole below the route, a magnet above it and the goal flag.
// No time drain, so that the energy moves only by what the route does to the ball.
void WriteCourse(const std::filesystem::path& file)
{
    CLevel level;
    for (int row = Row - 1; row <= Row + 1; ++row)
        for (int col = 1; col <= 27; ++col)
            level.Ground[CellIndex(col, row)] = StoredFromGround(GroundCode::Empty);
    level.Ground[CellIndex(DoorCol, Row)] = StoredFromGround(GroundCode::DoorRedVertical);
    level.Ground[CellIndex(SpeedCol, Row)] = StoredFromGround(GroundCode::SpeedRight);
    level.Ground[CellIndex(HoleCol, HoleRow)] = StoredFromGround(GroundCode::Void);
    level.Sprites[CellIndex(4, Row)] = SpriteCode::Diamond;
    level.Sprites[CellIndex(6, Row)] = SpriteCode::KeyRed;
    level.Sprites[CellIndex(FlagCol, Row)] = SpriteCode::GoalFlag;
    level.Objects[0] = {ObjectKind::BallStart, 0, 2, Row, 0, 0};
    level.Objects[1] = {ObjectKind::EnergyDrop, 0, 0, 0, 0, 0};
    level.Objects[2] = {ObjectKind::Magnet, 0, MagnetCol, MagnetRow, 80, 3};
    level.SaveToFile(file);
}

// Does the screen show, with its top-left at (x, y), one of the patterns of a picture, every
// pixel that the picture draws in place (of its top `rows` rows, when given)?
bool ShowsPattern(const Surface& screen, const char* name, int first, int last, int x, int y, int rows = 0)
{
    const platform::Picture& p = MainForm->zoImageList.Find(name);
    for (int pattern = first; pattern <= last; ++pattern) {
        const platform::Rect r = p.PatternRect(pattern);
        bool all = true;
        for (int py = 0; py < (rows ? rows : r.Height()) && all; ++py)
            for (int px = 0; px < r.Width() && all; ++px) {
                const Pixel want = p.Pixels().GetPixel(r.left + px, r.top + py);
                if (p.Transparent() && want == p.ColourKey())
                    continue;
                all = screen.GetPixel(x + px, y + py) == want;
            }
        if (all)
            return true;
    }
    return false;
}

class Play : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteCourse(w.Dir() / "Levels" / "level1.lvl");
        w.StartUpToMenu();
        ASSERT_EQ(Game->State, gsMenu);
        w.Frames(30);
        player = Game->ScoreHandler->AddPlayer("Tester");
        ASSERT_NE(player, nullptr);
        Game->Player = player;
        Game->SetLevel(1);
        Game->GoPlay();
        ASSERT_EQ(Game->State, gsPlay);
        // Through the pause after the change; the first play frame follows it.
        const int presents = w.backend.presentCount;
        for (int i = 0; i < 40 && w.backend.presentCount == presents; ++i)
            w.Frame(20);
        ASSERT_GT(w.backend.presentCount, presents);
    }

    CBall& Ball() { return *Game->Board->Ball; }
    double CentreX() { return Ball().X + 11; }
    double CentreY() { return Ball().Y + 11; }

    // One frame in which the mouse moves so as to bring the ball's velocity towards a gentle
    // approach of the target point.
    void SteerFrame(double tx, double ty)
    {
        const double dx = tx - CentreX(), dy = ty - CentreY();
        const double dist = std::hypot(dx, dy);
        const double want = std::min(dist * 0.08, 3.0);
        const double wx = dist > 0 ? dx / dist * want : 0, wy = dist > 0 ? dy / dist * want : 0;
        const double vx = std::cos(Ball().Direction) * Ball().Speed;
        const double vy = std::sin(Ball().Direction) * Ball().Speed;
        // A mouse count adds 0.7 / 10 to the speed.
        auto count = [](double dv) { return static_cast<int>(std::clamp(std::lround(dv / 0.07), -80L, 80L)); };
        w.backend.PushMotion(count(wx - vx), count(wy - vy));
        w.Frame(20);
    }

    // Steers towards the point until done() holds; false when that takes too long.
    bool SteerUntil(double tx, double ty, const std::function<bool()>& done, int frames = 600)
    {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            SteerFrame(tx, ty);
        }
        return done();
    }

    std::string Where()
    {
        return "ball at (" + std::to_string(CentreX()) + ", " + std::to_string(CentreY()) + ")";
    }

    // Does the shown frame hold this text in the heads-up display, right-aligned at (790, y)?
    // The reference is painted into the back surface, compared and taken out again.
    bool ShowsTextRight(const std::string& text, int left, int top, int bottom)
    {
        Surface& back = MainForm->zoDxDraw.Back();
        const Surface saved = back;
        back.FillRect({left, top, 790, bottom}, 0);
        GameScreen->DrawTextRight(text, 790, top);
        bool same = true;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < 790; ++x)
                same = same && back.GetPixel(x, y) == w.Screen().GetPixel(x, y);
        back = saved;
        return same;
    }

    TestWorld w;
    CScoreHistory* player = nullptr;
};

}  // namespace

TEST_F(Play, TheMouseSteersTheBallThroughTheCourseToTheGoalAndTheScoreIsKept)
{
    CBoard& board = *Game->Board;
    const std::size_t sounds = w.backend.mixer->log.size();

    // The first frame: the ball in its start cell, the door still shut, the display in place.
    {
        const Surface& screen = w.Screen();
        EXPECT_TRUE(ShowsPattern(screen, "ballnormal", 0, 9, 2 * 32 + 4, Row * 32 + 5)) << Where();
        EXPECT_TRUE(ShowsPattern(screen, "blockset1", 22, 22, DoorCol * 32, Row * 32)) << "the red door";
        EXPECT_TRUE(ShowsPattern(screen, "blockset1", 9, 9, SpeedCol * 32, Row * 32)) << "the speed tile";
        // The lower border, drawn after it, covers the right border's bottom left corner.
        EXPECT_TRUE(ShowsPattern(screen, "rightborder", 0, 0, 600, 0, 500));
        EXPECT_TRUE(ShowsPattern(screen, "lowerborder", 0, 0, 1, 500));
        EXPECT_TRUE(ShowsPattern(screen, "smalllogo", 0, 0, 665, 8));
        EXPECT_TRUE(ShowsTextRight("1", 646, 96, 117)) << "the level";
    }

    ASSERT_TRUE(SteerUntil(CellCentre(4), CellCentre(Row), [&] { return Ball().Score == DiamondPoints; })) << Where();
    ASSERT_TRUE(SteerUntil(CellCentre(6), CellCentre(Row), [&] { return Ball().Keys[0] == 1; })) << Where();
    EXPECT_EQ(Ball().Score, DiamondPoints + KeyPoints);
    w.Frames(2);  // both buffers get the panels
    EXPECT_TRUE(ShowsTextRight("350", 646, 138, 159)) << "the level's score";
    EXPECT_TRUE(ShowsTextRight("350", 646, 159, 177)) << "the running total of level 1";
    EXPECT_TRUE(ShowsPattern(w.Screen(), "scorekeys", 0, 0, 646, 200)) << "the red key in the panel";

    // Through the door, which the key opens, and over the speed tile.
    ASSERT_TRUE(SteerUntil(CellCentre(SpeedCol + 1), CellCentre(Row), [&] { return CentreX() > CellCentre(SpeedCol + 1) - 4; }))
        << Where();
    EXPECT_EQ(board.GroundAt(DoorCol, Row), GroundCode::Empty);
    EXPECT_EQ(Ball().Keys[0], 0);
    w.Frames(2);
    EXPECT_EQ(w.Screen().GetPixel(656, 212), 0) << "the key is used up";
    EXPECT_DOUBLE_EQ(Ball().Energy, 1000) << "no bounce on the way";

    // Into the hole below the route: the fall costs 50 and the ball comes back on the last safe
    // cell it rolled over.
    ASSERT_TRUE(SteerUntil(CellCentre(HoleCol), CellCentre(HoleRow), [&] { return Ball().Falling; })) << Where();
    const int safeCol = Ball().SafeCol, safeRow = Ball().SafeRow;
    EXPECT_NE(board.GroundAt(static_cast<std::int16_t>(safeCol), static_cast<std::int16_t>(safeRow)), GroundCode::Void);
    EXPECT_LE(std::abs(safeCol - HoleCol) + std::abs(safeRow - HoleRow), 2);
    for (int i = 0; i < 300 && (Ball().Falling || Ball().RespawnPending); ++i)
        w.Frame(20);
    ASSERT_TRUE(Ball().IsNormal());
    EXPECT_EQ(Ball().X, safeCol * 32 + 4);
    EXPECT_EQ(Ball().Y, safeRow * 32 + 5);
    EXPECT_DOUBLE_EQ(Ball().Energy, 950);

    // Past the magnet, which pulls the ball once the immunity after the fall is over.
    for (int i = 0; i < 200 && Ball().PushImmune; ++i)
        SteerFrame(CentreX(), CellCentre(Row));
    auto* magnet = dynamic_cast<CSpriteRoundMagnet*>(board.Children.back());
    ASSERT_NE(magnet, nullptr);
    bool pulled = false;
    ASSERT_TRUE(SteerUntil(CellCentre(MagnetCol + 3), CellCentre(Row), [&] {
        pulled = pulled || magnet->Pulling;
        return CentreX() > CellCentre(MagnetCol + 2);
    })) << Where();
    EXPECT_TRUE(pulled);
    EXPECT_DOUBLE_EQ(Ball().Energy, 950) << "the magnet was passed without a contact";

    // A frame in mid-route: the ball where the camera puts it, the floor around it.
    {
        const Surface& screen = w.Screen();
        const int sx = static_cast<int>(std::nearbyint(Ball().X)) - board.ViewLeft;
        const int sy = static_cast<int>(std::nearbyint(Ball().Y)) - board.ViewTop;
        EXPECT_EQ(sx, 300) << "the camera holds the ball at the middle of the view";
        EXPECT_TRUE(ShowsPattern(screen, "ballnormal", 0, 9, sx, sy)) << Where();
        const int floorX = CellCentre(MagnetCol + 6) - 16 - board.ViewLeft, floorY = (Row + 1) * 32 - board.ViewTop;
        EXPECT_TRUE(ShowsPattern(screen, "blockset1", 0, 0, floorX, floorY));
    }

    ASSERT_TRUE(SteerUntil(CellCentre(FlagCol) + 3, CellCentre(Row), [&] { return Ball().GoalReached; })) << Where();
    EXPECT_EQ(Ball().FinalScore, 950 + DiamondPoints + KeyPoints);

    // The count-down moves the energy into the score; the between-levels menu follows.
    for (int i = 0; i < 1000 && !board.Menu; ++i)
        w.Frame(20);
    ASSERT_NE(board.Menu, nullptr);
    EXPECT_EQ(Ball().Energy, 0);
    EXPECT_EQ(Ball().Score, 1300);
    EXPECT_EQ(player->GetScore(1), 1300);
    std::ifstream file(w.Dir() / "Players" / "Tester.sco", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_EQ(bytes.size(), PlayerFileSize);
    std::int32_t levelsDone = 0, score = 0, total = 0;
    std::memcpy(&levelsDone, bytes.data(), 4);
    std::memcpy(&score, bytes.data() + 4, 4);
    std::memcpy(&total, bytes.data() + 8, 4);
    EXPECT_EQ(levelsDone, 1);
    EXPECT_EQ(score, 1300);
    EXPECT_EQ(total, 1300);

    // The sounds of the route, in order, with the count-down's steps folded into one.
    std::vector<std::string> heard;
    for (std::size_t i = sounds; i < w.backend.mixer->log.size(); ++i) {
        const std::string s = w.backend.mixer->log[i].action + " " + w.backend.mixer->log[i].sound;
        if (heard.empty() || heard.back() != s)
            heard.push_back(s);
    }
    const std::vector<std::string> expected{
        "play diamondgrab", "play keygrab",  "play dooropen",    "play ballfalling", "play magnetbuzz",
        "stop magnetbuzz",  "play jippie",   "play energybonus", "play hiscore",     "play totalhiscore",
    };
    EXPECT_EQ(heard, expected);
}
