#include "core/Game.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Float32.h"
#include "playfield/Level.h"

namespace {

void PlaceSprite(CBoard& board, int cell, SpriteCode code)
{
    const auto c = static_cast<std::int16_t>(cell % LevelSize);
    const auto r = static_cast<std::int16_t>(cell / LevelSize);
    switch (code) {
    case SpriteCode::Diamond:
        board.AddDiamond(c, r);
        break;
    case SpriteCode::Mushroom:
        board.AddMushroom(c, r);
        break;
    case SpriteCode::KeyRed:
    case SpriteCode::KeyBlue:
    case SpriteCode::KeyGreen:
    case SpriteCode::KeyYellow:
        board.AddKey(c, r, static_cast<std::uint8_t>(static_cast<std::uint8_t>(code) - 3));
        break;
    case SpriteCode::GoalFlag:
        board.AddGoalFlag(c, r);
        break;
    default:
        break;
    }
}

}  // namespace

void CLevel::ApplyToBoard(CBoard& board) const
{
    board.Clear();
    // The ground first, in a loop of its own that the compiler can widen; then the sprites, row
    // by row as the cells are stored.
    for (int i = 0; i < LevelCells; ++i)
        board.Ground[i] = GroundFromStored(Ground[i]);
    for (int i = 0; i < LevelCells; ++i)
        if (Sprites[i] != SpriteCode::None)
            PlaceSprite(board, i, Sprites[i]);

    const bool editing = Game && Game->Silent;
    for (const LevelObject& o : Objects) {
        switch (o.Kind) {
        case ObjectKind::BallStart:
            // A level that was not read from a file may still hold a start off the grid; the
            // collision check reads the cells around the ball, so it is pulled onto the grid.
            if (!editing && board.Ball)
                board.Ball->SetTilePos(static_cast<std::int16_t>(ClampToGrid(o.X)),
                                       static_cast<std::int16_t>(ClampToGrid(o.Y)));
            break;
        case ObjectKind::EnergyDrop:
            board.SetEnergyDropRate(Float32(o.X / 45.0));
            break;
        case ObjectKind::Magnet:
            board.AddMagnet(o.X, o.Y, Float32(o.Arg1), Float32(o.Arg2 / 10.0));
            break;
        case ObjectKind::Repeller:
            board.AddRepeller(o.X, o.Y, Float32(o.Arg1), Float32(o.Arg2 / 10.0));
            break;
        case ObjectKind::Battery:
            board.AddBattery(o.X, o.Y, o.Arg1);
            break;
        default:
            break;
        }
    }
    board.LevelLoaded = true;
}
