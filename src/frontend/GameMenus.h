#pragma once
#include <cstdint>

#include "frontend/Menu.h"

// The menus the board opens over the dimmed play field. Esc does nothing in them, and every
// item ends the menu through the board, so nothing more is read after a choice.

// Esc during play: "CONTINUE", "RESTART", "QUIT".
class CMenuGameEsc : public CMenuHandler {
public:
    CMenuGameEsc();
    void BuildMenus() override;
    void OnChoose(std::int16_t menuId, std::int16_t itemIndex) override;
};

// The ball is lost: "RESTART", "QUIT".
class CMenuGameOver : public CMenuHandler {
public:
    CMenuGameOver();
    void BuildMenus() override;
    void OnChoose(std::int16_t menuId, std::int16_t itemIndex) override;
};

// A level is finished: "NEXT LEVEL", "REPLAY", "QUIT".
class CMenuBetweenLevel : public CMenuHandler {
public:
    CMenuBetweenLevel();
    void BuildMenus() override;
    void OnChoose(std::int16_t menuId, std::int16_t itemIndex) override;
};
