/*
 * Builds the front end's main menu and, when the game reports its first menu visit, a two-item
 * start menu that is shown first. Choices in either menu open text screens or ask the game to
 * quit. Neither menu has a parent, so Back from either one asks the game to quit.
 */
#include "frontend/MenuMain.h"

#include <memory>

#include "core/Game.h"
#include "frontend/Credits.h"
#include "frontend/HiscoreScreens.h"
#include "frontend/LevelChooser.h"
#include "frontend/PlayerScreens.h"

void CMenuMain::BuildMenus()
{
    auto main = std::make_unique<CMenu>(MainMenuId);
    for (const char* item : {"PLAY", "SCORE SHEET", "CHOOSE PLAYER", "HISCORE", "CREDITS", "QUIT"})
        main->AddItem(item);
    MainMenu = AddMenu(std::move(main));
    CurrentMenu = MainMenu;
    // The main menu is built either way; the start menu becomes current only when TakeFirstMenu
    // returns true.
    if (Game->TakeFirstMenu()) {
        auto start = std::make_unique<CMenu>(StartMenuId);
        start->AddItem("CHOOSE PLAYER");
        start->AddItem("QUIT");
        CurrentMenu = AddMenu(std::move(start));
    }
}

void CMenuMain::OnChoose(std::int16_t menuId, std::int16_t itemIndex)
{
    if (menuId == StartMenuId) {
        switch (itemIndex) {
        case 0:
            SetTextForm(std::make_unique<CPlayerForm>(*this));
            break;
        case 1:
            Game->RequestQuit();
            break;
        default:
            break;
        }
        return;
    }
    if (menuId != MainMenuId)
        return;
    // The indexes follow the item order built above, so 0, "PLAY", opens the level chooser.
    switch (itemIndex) {
    case 0:
        SetTextForm(std::make_unique<CLevelForm>(*this));
        break;
    case 1:
        SetTextForm(std::make_unique<CScoreSheet>(*this));
        break;
    case 2:
        SetTextForm(std::make_unique<CPlayerForm>(*this));
        break;
    case 3:
        SetTextForm(std::make_unique<CHiscoreForm>(*this));
        break;
    case 4:
        SetTextForm(std::make_unique<CCreditForm>(*this));
        break;
    case 5:
        Game->RequestQuit();
        break;
    default:
        break;
    }
}
