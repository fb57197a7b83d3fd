#pragma once
#include <cstdint>

#include "core/Ticker.h"

class CBall;

inline constexpr std::int8_t DiamondPoints = 100;
inline constexpr std::int16_t KeyPoints = 250;
inline constexpr std::int32_t DizzyTime = 5000;

// Everything on the board but the ball: a child of the board at a fixed centre in board pixels,
// animated every tick, drawn and touched only while near the view.
class CSprite : public CTicker {
public:
    CSprite();

    void Tick() override;
    void Draw() override;

    virtual void Animate() {}
    virtual void Paint() {}
    virtual void OnTouch(CBall& ball) { (void)ball; }
    virtual bool Touches(CBall& ball) const;

    void SetPos(double x, double y);
    // r is the sprite's own radius; the ball's 11 is added here.
    void SetRadius(double r);
    // From the ball's touch centre (X + 11, Y + 11) of the game's board; 0 without a ball.
    float DistanceToBall() const;

    double X = 0;
    double Y = 0;
    double RadiusSq = 0;
    std::uint8_t Frame = 0;
};

// A sprite whose frames loop at a fixed rate per time unit.
class CSpriteLoopAnimated : public CSprite {
public:
    // The kinds pass their loop here because the random start needs the frame count.
    CSpriteLoopAnimated(std::int8_t frameCount, double animSpeed, bool randomStart);

    void Animate() override;

    double AnimSpeed = 0;
    double FramePos = 0;
    std::uint8_t RandomStart = 0;
    std::int8_t FrameCount = 0;
};

class CSpriteDiamond : public CSpriteLoopAnimated {
public:
    CSpriteDiamond();
    void Paint() override;
    void OnTouch(CBall& ball) override;
};

class CSpriteMushroom : public CSpriteLoopAnimated {
public:
    CSpriteMushroom();
    void Paint() override;
    void OnTouch(CBall& ball) override;
};

class CSpriteKey : public CSpriteLoopAnimated {
public:
    CSpriteKey();
    void Paint() override;
    void OnTouch(CBall& ball) override;

    std::uint8_t Colour = 0;  // KeyColour
};

class CSpriteGoalFlag : public CSpriteLoopAnimated {
public:
    CSpriteGoalFlag();
    void Paint() override;
    void OnTouch(CBall& ball) override;

    std::uint8_t Reached = 0;
};

class CSpriteBattery : public CSpriteLoopAnimated {
public:
    CSpriteBattery();
    void Paint() override;
    void OnTouch(CBall& ball) override;

    std::int32_t Energy = 0;
};
