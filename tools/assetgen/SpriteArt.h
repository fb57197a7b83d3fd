#pragma once
#include "Image.h"

// Everything that moves or can be picked up: the ball and its falling and dizzy frames, the
// pick-ups, the magnets, the explosion and the keys of the heads-up display.
Image DrawBallNormal();
Image DrawFallingBall();
Image DrawDizzy();
Image DrawDiamond();
Image DrawBattery();
Image DrawMushroom();
Image DrawKeys();
Image DrawScoreKeys();
Image DrawGoalFlag();
Image DrawRoundMagnet();
Image DrawRoundRepeller();
Image DrawExplosion();

// One sample of the game's ball, as it stands in its first rolling frame, drawn at any size
// (for the titles): transparent outside the ball.
Color BallPixel(double px, double py, double cx, double cy, double radius);
