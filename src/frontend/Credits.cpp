/*
 * Draws the credits table, each role's heading bright at the left with its names dimmed and
 * right-aligned below it, and closes the screen on Esc.
 */
#include "frontend/Credits.h"

#include <initializer_list>

#include "core/Screen.h"
#include "platform/VirtualKeys.h"

namespace {

struct CreditBlock {
    const char* heading;
    std::initializer_list<const char*> names;
};

// The whole game is the work of one team, so every role credits it.
const CreditBlock Credits[] = {
    {"PROGRAMMING", {"THE QUORVIN TEAM"}},
    {"GRAPHICS", {"THE QUORVIN TEAM"}},
    {"SOUND FX", {"THE QUORVIN TEAM"}},
    {"LEVEL DESIGN", {"THE QUORVIN TEAM", "AND ITS CONTRIBUTORS"}},
    {"BETA TESTING", {"THE QUORVIN TEAM"}},
    {"MUSIC", {"THE QUORVIN TEAM"}},
};

}  // namespace

void CCreditForm::Draw()
{
    GameScreen->SetFontBright(true);
    GameScreen->DrawTextCentered("CREDITS", 400, 25);
    std::int32_t y = 65;
    for (const CreditBlock& block : Credits) {
        GameScreen->SetFontBright(true);
        GameScreen->DrawText(block.heading, 15, y);
        GameScreen->SetFontBright(false);
        for (const char* line : block.names) {
            // Each name sits 25 pixels below the line above it and the next heading 45 below the
            // last name: "PROGRAMMING" at 65, its name at 90, "GRAPHICS" at 135.
            y += 25;
            GameScreen->DrawTextRight(line, 785, y);
        }
        y += 45;
    }
}

void CCreditForm::HandleInput()
{
    if (GameScreen->ConsumeKey(platform::VK_ESCAPE))
        Close();
}
