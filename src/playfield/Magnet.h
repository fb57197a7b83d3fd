#pragma once
#include <cstdint>

#include "playfield/Sprite.h"

inline constexpr double MagnetBounceSpeedFactor = 2.0;
inline constexpr float MagnetBounceEnergyCost = 10.0f;

// Pulls the ball towards its centre while the ball is within Range; a contact throws the ball
// off at double speed. The board's factory sets Range and Power after construction.
class CSpriteRoundMagnet : public CSprite {
public:
    CSpriteRoundMagnet();

    void Animate() override;
    void Paint() override;
    void OnTouch(CBall& ball) override;

    std::uint8_t Pulling = 0;
    float Range = 0;
    float Power = 0;

protected:
    void OnKill() override;
};

// The magnet's twin that pushes instead of pulling; deliberately not a kind of magnet.
class CSpriteRoundRepeller : public CSprite {
public:
    CSpriteRoundRepeller();

    void Animate() override;
    void Paint() override;
    void OnTouch(CBall& ball) override;

    std::uint8_t Pulling = 0;
    float Range = 0;
    float Power = 0;

protected:
    void OnKill() override;
};
