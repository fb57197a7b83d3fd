/*
 * Keeps the panel the window shows and the main window's position, and turns user actions on
 * controls into their handlers. Handlers started by a User* call run through the application's
 * Guard, while SetText runs the change handler directly inside the call. The window position goes
 * through the installed hooks, falling back to a kept pair.
 */
#include "platform/Panel.h"

#include "platform/Application.h"

namespace platform {

namespace {

Panel* hostedPanel = nullptr;
WindowPositionHooks positionHooks;
int keptLeft = 0, keptTop = 0;

}  // namespace

Control::Control(Kind kind, std::string name, int left, int top, int width, int height, int tabOrder)
    : kind(kind), name(std::move(name)), left(left), top(top), width(width), height(height), tabOrder(tabOrder)
{
}

void EditBox::SetText(const std::string& text)
{
    if (text == text_)
        return;
    text_ = text;
    if (onChange)
        onChange();
}

void EditBox::UserEdit(const std::string& text)
{
    // A disabled box ignores the edit.
    if (enabled)
        GetApplication().Guard([&] { SetText(text); });
}

void EditBox::UserType(const std::string& chars)
{
    // Each character is its own edit: typing "ab" into "x" runs the change handler with "xa", then
    // "xab".
    for (char c : chars)
        UserEdit(text_ + c);
}

std::string ComboBox::Text() const
{
    return index_ >= 0 && index_ < static_cast<int>(items.size()) ? items[index_] : std::string();
}

// An index outside the items clears the selection to -1.
void ComboBox::SetItemIndex(int index) { index_ = index >= 0 && index < static_cast<int>(items.size()) ? index : -1; }

void ComboBox::UserChoose(int index)
{
    if (!enabled || index < 0 || index >= static_cast<int>(items.size()) || index == index_)
        return;
    index_ = index;
    if (onChange)
        GetApplication().Guard(onChange);
}

void Button::UserClick()
{
    if (enabled && onClick)
        GetApplication().Guard(onClick);
}

Panel::~Panel()
{
    // A panel destroyed while hosted leaves no dangling hosted pointer behind.
    if (hostedPanel == this)
        hostedPanel = nullptr;
}

Control* Panel::Find(const std::string& name) const
{
    for (Control* c : controls)
        if (c->name == name)
            return c;
    return nullptr;
}

void SetHostedPanel(Panel* panel) { hostedPanel = panel; }

Panel* HostedPanel() { return hostedPanel; }

void SetWindowPositionHooks(WindowPositionHooks hooks) { positionHooks = std::move(hooks); }

void GetWindowPosition(int& left, int& top)
{
    if (positionHooks.get) {
        positionHooks.get(left, top);
        return;
    }
    left = keptLeft;
    top = keptTop;
}

void SetWindowPosition(int left, int top)
{
    if (positionHooks.set)
        positionHooks.set(left, top);
    // Kept even with a set hook, so the kept pair follows the last request.
    keptLeft = left;
    keptTop = top;
}

}  // namespace platform
