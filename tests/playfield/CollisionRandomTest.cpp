#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "support/TestWorld.h"

// Boards of every byte value, moves of any speed and frame length, starting anywhere, even off
// the board: no read or write outside the grid (the sanitizer build watches), and every move
// ends on the board with a sane speed.
TEST(CollisionRandom, AnyBoardAndAnyMoveEndsOnTheBoard)
{
    TestWorld world;
    world.StartUp();
    Game->State = gsPlay;
    auto* board = NewTicker<CBoard>();
    Game->AddChild(board);
    Game->Board = board;
    board->Init();
    CBall* ball = board->Ball;

    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 40; ++round) {
        for (auto& cell : board->Ground)
            cell = static_cast<GroundCode>(byte(random) % 4 == 0 ? byte(random) : byte(random) % 27);
        for (auto& state : board->TileState)
            state = static_cast<std::uint8_t>(byte(random) % 3);
        // A fresh level, as a restart would start it: no menu, no explosion left over.
        board->CloseMenu();
        ball->Reset();
        ball->Dying = false;
        ball->X = unit(random) * 2400 - 200;
        ball->Y = unit(random) * 2400 - 200;
        ball->Keys = {1, 0, 2, 0};
        for (int move = 0; move < 200; ++move) {
            GameScreen->FrameFactor = unit(random) < 0.1 ? unit(random) * 40 : unit(random) * 2;
            GameClock->GameTime += 20;
            ball->Push(false, unit(random) * 200 - 100, unit(random) * 200 - 100);
            ball->Tick();
            ASSERT_GE(ball->X, 0);
            ASSERT_LE(ball->X, 2048 - 23);
            ASSERT_GE(ball->Y, 0);
            ASSERT_LE(ball->Y, 2048 - 22);
            ASSERT_TRUE(std::isfinite(ball->Direction));
            ASSERT_GE(ball->Speed, 0);
            ASSERT_LE(ball->Speed, MaxSpeed);
            ASSERT_GE(ball->Energy, 0);
            ASSERT_LE(ball->Energy, 1000);
        }
    }
}
