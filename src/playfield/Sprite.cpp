#include "playfield/Sprite.h"

#include <cmath>

#include "core/Game.h"
#include "core/Screen.h"
#include "platform/Random.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Float32.h"

namespace {

// Pictures are placed by whole board pixels, ties to even.
std::int32_t Round(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

// Sprites far outside the view still animate but are neither touched nor drawn; the margin
// lets a picture that overhangs its centre slide in without popping.
bool NearView(const CBoard& board, double x, double y)
{
    constexpr std::int32_t Margin = 16;
    return board.ViewLeft - Margin <= x && x <= board.ViewRight + Margin && board.ViewTop - Margin <= y &&
           y <= board.ViewBottom + Margin;
}

}  // namespace

CSprite::CSprite() { SetRadius(0); }

void CSprite::SetPos(double x, double y)
{
    X = x;
    Y = y;
}

void CSprite::SetRadius(double r) { RadiusSq = (r + 11) * (r + 11); }

bool CSprite::Touches(CBall& ball) const
{
    if (!ball.IsNormal())
        return false;
    const double dx = ball.X + 11 - X;
    const double dy = ball.Y + 11 - Y;
    return dx * dx + dy * dy <= RadiusSq;
}

float CSprite::DistanceToBall() const
{
    if (!Game || !Game->Board || !Game->Board->Ball)
        return 0;
    const CBall& ball = *Game->Board->Ball;
    const double dx = ball.X + 11 - X;
    const double dy = ball.Y + 11 - Y;
    return Float32(std::sqrt(dx * dx + dy * dy));
}

void CSprite::Tick()
{
    CTicker::Tick();
    Animate();
    CBoard* board = Game ? Game->Board : nullptr;
    if (!board || !NearView(*board, X, Y))
        return;
    if (!Game->Silent && board->Ball && Touches(*board->Ball))
        OnTouch(*board->Ball);
    // A pick-up that was just taken has left the board and must not be drawn.
    if (Alive)
        RequestDraw();
}

void CSprite::Draw()
{
    CTicker::Draw();
    Paint();
}

CSpriteLoopAnimated::CSpriteLoopAnimated(std::int8_t frameCount, double animSpeed, bool randomStart)
    : AnimSpeed(animSpeed), RandomStart(randomStart ? 1 : 0), FrameCount(frameCount)
{
    SetRadius(11);
    // Frame follows at the first Animate, which always comes before the first Paint.
    FramePos = RandomStart ? platform::Random(FrameCount) : 0;
}

void CSpriteLoopAnimated::Animate()
{
    FramePos += AnimSpeed * GameScreen->FrameFactor;
    // The overshoot is dropped, not carried: a long frame restarts the loop at its first frame.
    if (FramePos >= FrameCount)
        FramePos = 0;
    Frame = static_cast<std::uint8_t>(std::trunc(FramePos));
}

CSpriteDiamond::CSpriteDiamond() : CSpriteLoopAnimated(11, 0.4, true) { SetRadius(11); }

void CSpriteDiamond::Paint()
{
    // Row 1 of the picture is the diamond colour used on the board.
    GameScreen->DrawDiamond(Frame, 1, Round(X) - 12, Round(Y) - 13);
}

void CSpriteDiamond::OnTouch(CBall& ball)
{
    ball.AddScore(DiamondPoints);
    GameScreen->PlaySound("diamondgrab");
    Kill();
}

CSpriteMushroom::CSpriteMushroom() : CSpriteLoopAnimated(19, 0.4, true) { SetRadius(11); }

void CSpriteMushroom::Paint() { GameScreen->DrawMushroom(Frame, Round(X) - 12, Round(Y) - 13); }

void CSpriteMushroom::OnTouch(CBall& ball)
{
    ball.MakeDizzy(DizzyTime);
    GameScreen->PlaySound("mushroomeat");
    Kill();
}

CSpriteKey::CSpriteKey() : CSpriteLoopAnimated(13, 0.4, true) { SetRadius(11); }

void CSpriteKey::Paint() { GameScreen->DrawKey(Frame, Colour, Round(X) - 12, Round(Y) - 13); }

void CSpriteKey::OnTouch(CBall& ball)
{
    // The points come even when the ball cannot carry another key of this colour.
    ball.AddScore(KeyPoints);
    ball.AddKey(Colour);
    GameScreen->PlaySound("keygrab");
    Kill();
}

CSpriteGoalFlag::CSpriteGoalFlag() : CSpriteLoopAnimated(18, 0.5, true)
{
    SetRadius(12);
    DrawLayer = DrawLayerGoalFlag;
}

void CSpriteGoalFlag::Paint() { GameScreen->DrawGoalFlag(Frame, Round(X) - 35, Round(Y) - 22); }

void CSpriteGoalFlag::OnTouch(CBall& ball)
{
    if (Reached)
        return;
    Reached = 1;
    GameScreen->StopMagnetBuzz();
    GameScreen->PlaySound("jippie");
    ball.ReachGoal();
}

CSpriteBattery::CSpriteBattery() : CSpriteLoopAnimated(19, 0.5, true) { SetRadius(11); }

void CSpriteBattery::Paint() { GameScreen->DrawBattery(Frame, Round(X) - 15, Round(Y) - 14); }

void CSpriteBattery::OnTouch(CBall& ball)
{
    ball.AddEnergy(Float32(Energy));
    GameScreen->PlaySound("powerup");
    Kill();
}
