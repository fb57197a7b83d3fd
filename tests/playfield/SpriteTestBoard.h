#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "platform/Picture.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Magnet.h"
#include "playfield/Sprite.h"
#include "support/FloorBoardTest.h"
#include "support/TestWorld.h"

enum class Kind { Diamond, Mushroom, Key, GoalFlag, Battery, Magnet, Repeller };

// A started program with a play board of plain floor made by hand, its view at the board's
// top-left, a ball at rest and a time factor of 1. Sprites are added with Add and ticked one by
// one or through the board's own walk of its children.
class SpriteTestBoard : public FloorBoardTest {
protected:
    void SetUp() override
    {
        FloorBoardTest::SetUp();
        SetView(0, 0);
    }

    void SetView(std::int32_t left, std::int32_t top)
    {
        board->ViewLeft = left;
        board->ViewTop = top;
        board->ViewRight = left + board->ViewWidth;
        board->ViewBottom = top + board->ViewHeight;
    }

    template <class T>
    T* Add(double x, double y)
    {
        T* sprite = NewTicker<T>();
        sprite->SetPos(x, y);
        board->AddChild(sprite);
        return sprite;
    }

    CSprite* Build(Kind kind, double x, double y)
    {
        switch (kind) {
        case Kind::Diamond: return Add<CSpriteDiamond>(x, y);
        case Kind::Mushroom: return Add<CSpriteMushroom>(x, y);
        case Kind::Key: return Add<CSpriteKey>(x, y);
        case Kind::GoalFlag: return Add<CSpriteGoalFlag>(x, y);
        case Kind::Battery: return Add<CSpriteBattery>(x, y);
        case Kind::Magnet: return Add<CSpriteRoundMagnet>(x, y);
        case Kind::Repeller: return Add<CSpriteRoundRepeller>(x, y);
        }
        return nullptr;
    }

    bool OnBoard(const CTicker* t) const
    {
        return std::find(board->Children.begin(), board->Children.end(), t) != board->Children.end();
    }

    // Puts the ball's touch centre (X + 11, Y + 11) at (cx, cy).
    void PlaceBallCentre(double cx, double cy)
    {
        ball->X = cx - 11;
        ball->Y = cy - 11;
    }

    platform::RecordingMixer& Mixer() { return *world.backend.mixer; }
    int Plays(const std::string& sound) { return Mixer().CountPlays(sound); }

};
