#pragma once
#include "Image.h"

// The board and the frame around it: floor tiles, star background, the heads-up display's
// borders and energy bar, and the half-bright checkerboard.
Image DrawBlockset();
Image DrawBackStars();
Image DrawBackRedGas();
Image DrawHalfBright();
Image DrawRightBorder();
Image DrawLowerBorder();
Image DrawEnergyOutline();
Image DrawEnergy();
