#pragma once
#include "Image.h"

// The game's name, Quorvin, as a title: on the splash screen, the moving menu logo and the
// small logo of the heads-up display.
Image DrawSplashScreen();
Image DrawMediumLogo();
Image DrawSmallLogo();
