#pragma once
#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "support/TestWorld.h"

// A started program in the play state with a board of plain floor made by hand, its ball at
// rest, a time factor of 1 and a game time later than any cool-down a fresh ball starts with.
class FloorBoardTest : public testing::Test {
protected:
    void SetUp() override
    {
        world.StartUp();
        Game->State = gsPlay;
        board = NewTicker<CBoard>();
        Game->AddChild(board);
        Game->Board = board;
        board->Init();
        board->Ground.fill(GroundCode::Empty);
        ball = board->Ball;
        GameScreen->FrameFactor = 1;
        GameClock->GameTime = 10000;
    }

    TestWorld world;
    CBoard* board = nullptr;
    CBall* ball = nullptr;
};
