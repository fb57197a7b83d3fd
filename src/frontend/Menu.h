#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Ticker.h"

class CMenuHandler;
class CTextForm;

// Mouse motion a menu or screen must gather, in one direction, before it steps.
constexpr std::int32_t MouseStepDistance = 50;

// Adds this frame's vertical mouse motion to accum: 1 for a step down, -1 for a step up, 0 for
// none. A step starts the sum again from 0, so fast motion makes one step and the rest is lost.
std::int32_t TakeMouseStep(std::int32_t& accum);

// One vertical list of items and its highlight.
class CMenu {
public:
    explicit CMenu(std::int16_t menuId);
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    void AddItem(const std::string& text, std::unique_ptr<CMenu> subMenu = nullptr);
    void SelectPrevious();
    void SelectNext();
    void Choose(CMenuHandler& handler);

    std::vector<std::string> Items;
    std::vector<std::unique_ptr<CMenu>> SubMenus;  // parallel to Items; empty entries for none
    CMenu* Parent = nullptr;
    std::int16_t MenuId;
    std::int16_t Selected = 0;
};

// Shows one menu (or an open text screen) on the top layer and feeds it the frame's input.
// The creator calls BuildMenus right after construction and adopts the handler as its child.
class CMenuHandler : public CChildrenTicker {
public:
    CMenuHandler();
    ~CMenuHandler() override;

    void Tick() override;
    void Draw() override;
    virtual void OnChoose(std::int16_t menuId, std::int16_t itemIndex);
    virtual void BuildMenus();

    // One frame of keys and mouse; at most one choice unless the choice only asks to quit.
    void HandleInput();
    void SelectPrevious();
    void SelectNext();
    void Choose();
    void Back();
    void DrawMenu();

    // Keeps the menu for the handler's whole life and returns it.
    CMenu* AddMenu(std::unique_ptr<CMenu> menu);
    // Shows the screen in place of the items (none: the current menu again). The screen shown
    // until now may be the caller, so it is kept until the handler's next tick.
    void SetTextForm(std::unique_ptr<CTextForm> form);

    CMenu* CurrentMenu = nullptr;
    CTextForm* TextForm = nullptr;
    bool EscapeQuits = true;
    std::int32_t MouseAccum = 0;

protected:
    void OnKill() override;

private:
    // True when a choice has opened a screen or ended this handler: the frame's input is done.
    bool ChoiceEndsInput() const;

    std::vector<std::unique_ptr<CMenu>> Menus;
    std::unique_ptr<CTextForm> OpenForm;
    std::vector<std::unique_ptr<CTextForm>> ClosedForms;
};
