/*
 * Holds menus as item lists with optional submenus, owned by a handler that draws the current menu
 * and turns keys and mouse motion into moves through it. A choice first switches the handler to
 * the item's submenu, if it has one, and then reports the menu id and index to OnChoose, where
 * derived handlers act. While a text screen is open, the handler passes all input and drawing to
 * it. A replaced screen is kept until the next Tick, so the screen that called SetTextForm can
 * finish running.
 */
#include "frontend/Menu.h"

#include <cmath>

#include "core/Game.h"
#include "core/Screen.h"
#include "frontend/TextForm.h"
#include "platform/VirtualKeys.h"

using namespace platform;

namespace {

constexpr std::int32_t MenuKeyRepeat = 200;
constexpr std::int32_t MenuCentreX = 400;
constexpr std::int32_t MenuRowHeight = 35;

}  // namespace

std::int32_t TakeMouseStep(std::int32_t& accum)
{
    accum += GameScreen->MouseDeltaY();
    // Only motion beyond 50 counts: a sum of 30 plus 25 gives 55 and a step of 1, and the 5 past
    // the limit is lost.
    if (accum > MouseStepDistance) {
        accum = 0;
        return 1;
    }
    if (accum < -MouseStepDistance) {
        accum = 0;
        return -1;
    }
    return 0;
}

CMenu::CMenu(std::int16_t menuId) : MenuId(menuId) {}

void CMenu::AddItem(const std::string& text, std::unique_ptr<CMenu> subMenu)
{
    // The link lets Back return from the submenu to this menu.
    if (subMenu)
        subMenu->Parent = this;
    Items.push_back(text);
    SubMenus.push_back(std::move(subMenu));
}

void CMenu::SelectPrevious()
{
    // The highlight wraps: Up on the first item goes to the last, and Down on the last goes to the
    // first.
    if (Selected <= 0)
        Selected = static_cast<std::int16_t>(Items.size() - 1);
    else
        --Selected;
}

void CMenu::SelectNext()
{
    if (Selected < static_cast<std::int32_t>(Items.size()) - 1)
        ++Selected;
    else
        Selected = 0;
}

void CMenu::Choose(CMenuHandler& handler)
{
    // An empty menu has no item to hold a submenu; the choice is still reported.
    if (Selected >= 0 && Selected < static_cast<std::int32_t>(SubMenus.size()) && SubMenus[Selected])
        handler.CurrentMenu = SubMenus[Selected].get();
    // The submenu is already current when OnChoose runs, so a handler that sets CurrentMenu itself
    // overrides it.
    handler.OnChoose(MenuId, Selected);
}

CMenuHandler::CMenuHandler() { DrawLayer = DrawLayerMenu; }

CMenuHandler::~CMenuHandler() = default;

void CMenuHandler::OnKill()
{
    // A held Up or Down must not wait out this menu's repeat gate in whatever comes next.
    if (GameScreen)
        GameScreen->ResetKeyRepeat();
    CChildrenTicker::OnKill();
}

void CMenuHandler::Tick()
{
    CChildrenTicker::Tick();
    // No screen's code is running now, so the closed ones can go.
    ClosedForms.clear();
    RequestDraw();
}

void CMenuHandler::Draw()
{
    CTicker::Draw();
    if (TextForm)
        TextForm->Draw();
    else
        DrawMenu();
}

void CMenuHandler::OnChoose(std::int16_t, std::int16_t) {}

void CMenuHandler::BuildMenus() {}

CMenu* CMenuHandler::AddMenu(std::unique_ptr<CMenu> menu)
{
    Menus.push_back(std::move(menu));
    return Menus.back().get();
}

void CMenuHandler::SetTextForm(std::unique_ptr<CTextForm> form)
{
    if (OpenForm)
        ClosedForms.push_back(std::move(OpenForm));
    OpenForm = std::move(form);
    TextForm = OpenForm.get();
}

void CMenuHandler::SelectPrevious()
{
    if (CurrentMenu)
        CurrentMenu->SelectPrevious();
}

void CMenuHandler::SelectNext()
{
    if (CurrentMenu)
        CurrentMenu->SelectNext();
}

void CMenuHandler::Choose()
{
    if (CurrentMenu)
        CurrentMenu->Choose(*this);
}

void CMenuHandler::Back()
{
    if (CurrentMenu && CurrentMenu->Parent)
        CurrentMenu = CurrentMenu->Parent;
    else
        Game->RequestQuit();
}

bool CMenuHandler::ChoiceEndsInput() const { return TextForm != nullptr || !Alive; }

void CMenuHandler::HandleInput()
{
    if (TextForm) {
        TextForm->HandleInput();
        return;
    }
    // Esc is taken from the key state even when EscapeQuits is false, so in that case nothing
    // after the menu sees it.
    if (GameScreen->ConsumeKey(VK_ESCAPE) && EscapeQuits)
        Back();
    if (GameScreen->ConsumeKey(VK_UP)) {
        SelectPrevious();
        GameScreen->SetKeyRepeat(VK_UP, MenuKeyRepeat);
    }
    if (GameScreen->ConsumeKey(VK_DOWN)) {
        SelectNext();
        GameScreen->SetKeyRepeat(VK_DOWN, MenuKeyRepeat);
    }
    if (GameScreen->ConsumeKey(VK_SPACE)) {
        Choose();
        if (ChoiceEndsInput())
            return;
    }
    if (GameScreen->ConsumeKey(VK_RETURN)) {
        Choose();
        if (ChoiceEndsInput())
            return;
    }
    const std::int32_t step = TakeMouseStep(MouseAccum);
    if (step > 0)
        SelectNext();
    else if (step < 0)
        SelectPrevious();
    // The click comes last, so its choice needs no check afterwards.
    if (GameScreen->MouseClicked(0))
        Choose();
}

void CMenuHandler::DrawMenu()
{
    if (!CurrentMenu)
        return;
    const auto n = static_cast<double>(CurrentMenu->Items.size());
    // The list is centred on y 300: six items start at 195, and three start at 247 after 52.5 is
    // cut.
    auto y = static_cast<std::int32_t>(std::trunc(300 - n / 2 * MenuRowHeight));
    for (std::size_t i = 0; i < CurrentMenu->Items.size(); ++i) {
        const bool bright = static_cast<std::int32_t>(i) == CurrentMenu->Selected;
        if (bright)
            GameScreen->SetFontBright(true);
        GameScreen->DrawTextCentered(CurrentMenu->Items[i], MenuCentreX, y);
        if (bright)
            GameScreen->SetFontBright(false);
        y += MenuRowHeight;
    }
}
