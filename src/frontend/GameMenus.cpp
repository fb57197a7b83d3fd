/*
 * Builds the three in-game menus, each a single menu with id 0 whose item indexes are turned into
 * calls on the game's board. Every handler turns off Esc's going back in its constructor and makes
 * its one menu current in BuildMenus, so OnChoose only ever sees indexes into the item list built
 * there. A choice does nothing when the game has no board.
 */
#include "frontend/GameMenus.h"

#include <initializer_list>
#include <memory>

#include "core/Game.h"
#include "playfield/Board.h"

namespace {

constexpr std::int16_t GameMenuId = 0;

std::unique_ptr<CMenu> MenuOf(std::initializer_list<const char*> items)
{
    auto menu = std::make_unique<CMenu>(GameMenuId);
    for (const char* item : items)
        menu->AddItem(item);
    return menu;
}

}  // namespace

// Esc is still taken from the key state by the shared menu input code, so while the menu is open
// it reaches nothing else.
CMenuGameEsc::CMenuGameEsc() { EscapeQuits = false; }

void CMenuGameEsc::BuildMenus() { CurrentMenu = AddMenu(MenuOf({"CONTINUE", "RESTART", "QUIT"})); }

void CMenuGameEsc::OnChoose(std::int16_t menuId, std::int16_t itemIndex)
{
    if (menuId != GameMenuId || !Game->Board)
        return;
    switch (itemIndex) {
    case 0:
        Game->Board->CloseMenu();
        break;
    case 1:
        Game->Board->CloseMenuAndRestart();
        break;
    case 2:
        Game->Board->CloseMenuAndQuit();
        break;
    default:
        break;
    }
}

CMenuGameOver::CMenuGameOver() { EscapeQuits = false; }

void CMenuGameOver::BuildMenus() { CurrentMenu = AddMenu(MenuOf({"RESTART", "QUIT"})); }

void CMenuGameOver::OnChoose(std::int16_t menuId, std::int16_t itemIndex)
{
    if (menuId != GameMenuId || !Game->Board)
        return;
    switch (itemIndex) {
    case 0:
        Game->Board->CloseMenuAndRestart();
        break;
    case 1:
        Game->Board->CloseMenuAndQuit();
        break;
    default:
        break;
    }
}

CMenuBetweenLevel::CMenuBetweenLevel() { EscapeQuits = false; }

void CMenuBetweenLevel::BuildMenus() { CurrentMenu = AddMenu(MenuOf({"NEXT LEVEL", "REPLAY", "QUIT"})); }

void CMenuBetweenLevel::OnChoose(std::int16_t menuId, std::int16_t itemIndex)
{
    if (menuId != GameMenuId || !Game->Board)
        return;
    switch (itemIndex) {
    case 0:
        Game->Board->CloseMenu();
        // NEXT LEVEL closes the menu first and then asks the game, not the board, to load the
        // level.
        Game->LoadLevel(true);
        break;
    case 1:
        Game->Board->CloseMenuAndRestart();
        break;
    case 2:
        Game->Board->CloseMenuAndQuit();
        break;
    default:
        break;
    }
}
