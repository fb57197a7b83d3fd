#include "playfield/Magnet.h"

#include <cmath>

#include "core/Game.h"
#include "core/Screen.h"
#include "playfield/Angle.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"

// The magnet and the repeller share every step; they differ only in the sign of the pull and
// the picture.

namespace {

std::int32_t Round(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

void Pull(const CSprite& sprite, std::uint8_t& pulling, float range, float power)
{
    CBoard* board = Game ? Game->Board : nullptr;
    CBall* ball = board ? board->Ball : nullptr;
    const bool inRange = ball && sprite.DistanceToBall() <= range && !ball->PushImmune && !board->Paused;
    if (inRange) {
        // Aimed at the ball's top-left corner, so the ball's centre settles one pixel below ours.
        // Once per tick, not scaled by the frame's length.
        ball->PullTowards(static_cast<float>(sprite.X - 11), static_cast<float>(sprite.Y - 10), power);
        if (!pulling)
            GameScreen->MagnetBuzz(true);
        pulling = 1;
    } else {
        if (pulling)
            GameScreen->MagnetBuzz(false);
        pulling = 0;
    }
}

// Shifts the ball along the line through both centres by its distance less 22 (outwards at the
// rim of the 24 px reach, inwards when it got closer than 22), then throws it off along that line.
void Contact(const CSprite& sprite, CBall& ball)
{
    const float d = sprite.DistanceToBall();
    const std::int32_t dx = Round(ball.X + 11 - sprite.X);
    const std::int32_t dy = Round(ball.Y + 11 - sprite.Y);
    ball.ShiftAlongVector(dx, dy, d - 22);
    // Bounce normals count y upwards.
    const std::int32_t nx = Round(ball.X + 11 - sprite.X);
    const std::int32_t ny = Round(sprite.Y - ball.Y - 11);
    ball.Bounce(VectorAngle(nx, ny), MagnetBounceSpeedFactor, MagnetBounceEnergyCost);
    GameScreen->PlaySound("magnetimpact");
}

// A sprite that ends while pulling gives back its share of the buzz, so that a looped buzz
// cannot outlive the board it came from.
void ReleaseBuzz(std::uint8_t& pulling)
{
    if (pulling && GameScreen)
        GameScreen->MagnetBuzz(false);
    pulling = 0;
}

}  // namespace

CSpriteRoundMagnet::CSpriteRoundMagnet() { SetRadius(13); }

void CSpriteRoundMagnet::Animate() { Pull(*this, Pulling, Range, Power); }

void CSpriteRoundMagnet::Paint() { GameScreen->DrawRoundMagnet(Round(X) - 13, Round(Y) - 12); }

void CSpriteRoundMagnet::OnTouch(CBall& ball) { Contact(*this, ball); }

void CSpriteRoundMagnet::OnKill()
{
    ReleaseBuzz(Pulling);
    CSprite::OnKill();
}

CSpriteRoundRepeller::CSpriteRoundRepeller() { SetRadius(13); }

void CSpriteRoundRepeller::Animate() { Pull(*this, Pulling, Range, -Power); }

void CSpriteRoundRepeller::Paint()
{
    GameScreen->DrawRoundRepeller(Round(X) - 13, Round(Y) - 12);
}

void CSpriteRoundRepeller::OnTouch(CBall& ball) { Contact(*this, ball); }

void CSpriteRoundRepeller::OnKill()
{
    ReleaseBuzz(Pulling);
    CSprite::OnKill();
}
