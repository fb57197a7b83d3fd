/*
 * Picks the drawing routine for a picture by its table name and returns that routine's art. "font"
 * and "fontbright" share one routine, which takes a brightness flag. Any other name throws, so
 * every table entry needs a branch here.
 */
#include "Pictures.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "FontArt.h"
#include "SpriteArt.h"
#include "TileArt.h"
#include "TitleArt.h"
#include "core/AssetTables.h"

Image DrawPicture(const PictureInfo& info)
{
    std::string_view n = info.name;
    if (n == "ballnormal") return DrawBallNormal();
    if (n == "fallingball") return DrawFallingBall();
    if (n == "back_redgas") return DrawBackRedGas();
    if (n == "blockset1") return DrawBlockset();
    if (n == "back_stars") return DrawBackStars();
    if (n == "rightborder") return DrawRightBorder();
    if (n == "lowerborder") return DrawLowerBorder();
    if (n == "smalllogo") return DrawSmallLogo();
    if (n == "mediumlogo") return DrawMediumLogo();
    if (n == "energyoutline") return DrawEnergyOutline();
    if (n == "energy") return DrawEnergy();
    if (n == "font") return DrawFont(false);
    if (n == "fontbright") return DrawFont(true);
    if (n == "diamond") return DrawDiamond();
    if (n == "battery") return DrawBattery();
    if (n == "mushroom") return DrawMushroom();
    if (n == "dizzy") return DrawDizzy();
    if (n == "keys") return DrawKeys();
    if (n == "scorekeys") return DrawScoreKeys();
    if (n == "goalflag") return DrawGoalFlag();
    if (n == "roundmagnet") return DrawRoundMagnet();
    if (n == "roundrepeller") return DrawRoundRepeller();
    if (n == "explosion") return DrawExplosion();
    if (n == "halfbright") return DrawHalfBright();
    if (n == "splashscreen") return DrawSplashScreen();
    // Reached only when no name above matched; main catches the exception, prints its message and
    // returns 1.
    throw std::runtime_error("no art for picture " + std::string(n));
}
