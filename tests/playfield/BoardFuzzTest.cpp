// Arbitrary level files played with random mouse motion and keys through the real frame loop.
// The sanitizer build runs the same cases: nothing may crash or touch memory outside the level,
// the grid or the ball's bounds, whatever the file holds.
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/Screen.h"
#include "profile/ScoreHandler.h"
#include "platform/VirtualKeys.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "support/TestWorld.h"

namespace {

// Mostly bytes that mean something to a level, so that the board fills with tiles, sprites and
// records, salted with anything at all; the length anywhere from empty to past a whole level.
std::vector<char> RandomLevelBytes(std::mt19937& rng)
{
    std::uniform_int_distribution<int> byte(0, 255), pick(0, 9);
    const int lengths[] = {0, 1, 4095, 5000, 8192, 9000, static_cast<int>(LevelFileSize), 14000};
    std::vector<char> bytes(lengths[std::uniform_int_distribution<int>(0, 7)(rng)]);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        int b = byte(rng);
        if (pick(rng) < 8) {
            if (i < 4096)
                b = pick(rng) < 3 ? 255 : b % 27;  // ground: holes and every known code
            else if (i < 8192)
                b = pick(rng) < 8 ? 0 : b % 9;  // sprites, sparse
            else if ((i - 8192) % 10 == 0)
                b = b % 7;  // record kinds, one past the last
            else if ((i - 8192) % 2 == 1)
                b = pick(rng) < 2 ? 255 : 0;  // high bytes: some negative, most small
            else
                b = b % 80;
        }
        bytes[i] = static_cast<char>(b);
    }
    return bytes;
}

}  // namespace

TEST(BoardFuzz, ArbitraryLevelsSurviveRandomPlay)
{
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        TestWorld w;
        {
            const std::vector<char> bytes = RandomLevelBytes(rng);
            std::ofstream out(w.Dir() / "Levels" / "level1.lvl", std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        w.StartUpToMenu();
        ASSERT_EQ(Game->State, gsMenu);
        Game->Player = Game->ScoreHandler->AddPlayer("Fuzz");

        std::uniform_int_distribution<int> motion(-120, 120), chance(0, 99), ms(1, 60);
        const int keys[] = {platform::VK_ESCAPE, platform::VK_UP, platform::VK_DOWN, platform::VK_RETURN};
        for (int frame = 0; frame < 400; ++frame) {
            if (Game->State == gsMenu) {
                Game->SetLevel(1);
                Game->GoPlay();
            }
            // Drawn one after the other: the arguments of one call are drawn in whatever order
            // the compiler picks, and every compiler must play the same moves.
            const int dx = motion(rng);
            const int dy = motion(rng);
            w.backend.PushMotion(dx, dy);
            if (chance(rng) < 3)
                w.backend.PushKey(keys[chance(rng) % 4]);
            w.Frame(ms(rng));

            ASSERT_TRUE(Game->State == gsPlay || Game->State == gsMenu);
            if (Game->State != gsPlay || !Game->Board)
                continue;
            const CBoard& board = *Game->Board;
            const CBall& ball = *board.Ball;
            EXPECT_GE(ball.Energy, 0);
            EXPECT_LE(ball.Energy, 1000);
            if (board.ViewLeft != -1000) {
                EXPECT_GE(board.ViewLeft, 0);
                EXPECT_LE(board.ViewLeft, BoardSize - board.ViewWidth);
                EXPECT_GE(board.ViewTop, 0);
                EXPECT_LE(board.ViewTop, BoardSize - board.ViewHeight);
            }
        }
    }
}
