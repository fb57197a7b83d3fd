#pragma once
#include <cstdint>

#include "frontend/Menu.h"

constexpr std::int16_t StartMenuId = 0;
constexpr std::int16_t MainMenuId = 1;

// The front end of the menu state: the start menu on the first visit, the main menu after,
// and the text screens they open.
class CMenuMain : public CMenuHandler {
public:
    void BuildMenus() override;
    void OnChoose(std::int16_t menuId, std::int16_t itemIndex) override;

    // Kept so that choosing a player can bring it up.
    CMenu* MainMenu = nullptr;
};
