// Pick-ups and a magnet placed by a level file, played through the real frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game.h"
#include "core/Screen.h"
#include "profile/ScoreHandler.h"
#include "platform/VirtualKeys.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "playfield/Magnet.h"
#include "playfield/Sprite.h"
#include "support/TestWorld.h"

namespace {

// A strip of floor along row 5: the ball starts on a diamond, a magnet further right draws it
// over a red key and onto the goal flag that stands before the magnet.
void WriteMagnetStrip(const std::filesystem::path& file)
{
    CLevel level;
    for (int row = 3; row <= 7; ++row)
        for (int col = 1; col <= 14; ++col)
            level.Ground[CellIndex(col, row)] = StoredFromGround(GroundCode::Empty);
    level.Sprites[CellIndex(5, 5)] = SpriteCode::Diamond;
    level.Sprites[CellIndex(6, 5)] = SpriteCode::KeyRed;
    level.Sprites[CellIndex(8, 5)] = SpriteCode::GoalFlag;
    level.Objects[0] = {ObjectKind::BallStart, 0, 5, 5, 0, 0};
    level.Objects[1] = {ObjectKind::Magnet, 0, 9, 5, 150, 10};
    level.SaveToFile(file);
}

// The sounds played, in order, leaving out those of the menus.
std::vector<std::string> PlaySounds(const platform::RecordingMixer& mixer, std::size_t from)
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < mixer.log.size(); ++i)
        out.push_back(mixer.log[i].action + " " + mixer.log[i].sound);
    return out;
}

}  // namespace

TEST(SpritePlay, AMagnetDrawsTheBallOverItsPickUpsToTheFlag)
{
    TestWorld w;
    WriteMagnetStrip(w.Dir() / "Levels" / "level1.lvl");
    w.StartUpToMenu();
    ASSERT_EQ(Game->State, gsMenu);
    Game->Player = Game->ScoreHandler->AddPlayer("Tester");
    Game->SetLevel(1);
    Game->GoPlay();
    ASSERT_EQ(Game->State, gsPlay);
    const std::size_t before = w.backend.mixer->log.size();
    CBall* ball = Game->Board->Ball;

    for (int i = 0; i < 1500 && !ball->GoalReached; ++i)
        w.Frame(20);
    ASSERT_TRUE(ball->GoalReached);

    EXPECT_EQ(ball->Score, DiamondPoints + KeyPoints);
    EXPECT_EQ(ball->Keys[0], 1);
    // The pull acts from the first tick on, while the diamond under the ball waits for the first
    // drawn frame to put it in view.
    const std::vector<std::string> expected{"play magnetbuzz", "play diamondgrab", "play keygrab",
                                            "stop magnetbuzz", "play jippie"};
    EXPECT_EQ(PlaySounds(*w.backend.mixer, before), expected);
    EXPECT_EQ(GameScreen->MagnetBuzzCount, 0);

    // The board now holds the ball, the flag that stays and the magnet that still reaches the ball.
    ASSERT_EQ(Game->Board->Children.size(), 3u);
    auto* flag = dynamic_cast<CSpriteGoalFlag*>(Game->Board->Children[1]);
    auto* magnet = dynamic_cast<CSpriteRoundMagnet*>(Game->Board->Children[2]);
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(flag->Reached, 1);
    EXPECT_EQ(magnet->Pulling, 1);
}
