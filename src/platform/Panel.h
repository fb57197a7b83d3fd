#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Controls of a side panel, kept in plain C++ so that tests can click and type without any
// toolkit. A backend draws them and turns the user's actions into the User* calls; handlers
// started by the user run like every event handler of the message loop (an error shows the
// error box), handlers started by the program run inside the call that started them.
class Control {
public:
    enum class Kind { Label, EditBox, ComboBox, Button, Bevel };

    Control(Kind kind, std::string name, int left, int top, int width, int height, int tabOrder);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const Kind kind;
    const std::string name;
    int left, top, width, height;  // relative to the panel
    int tabOrder;                  // -1: not a tab stop
    bool enabled = true;
};

class Label : public Control {
public:
    // A width of 0 lets the caption take the room it needs.
    Label(std::string name, std::string caption, int left, int top, int width = 0)
        : Control(Kind::Label, std::move(name), left, top, width, 0, -1), caption(std::move(caption))
    {
    }
    std::string caption;
};

class EditBox : public Control {
public:
    EditBox(std::string name, std::string text, int left, int top, int width, int height, int tabOrder)
        : Control(Kind::EditBox, std::move(name), left, top, width, height, tabOrder), text_(std::move(text))
    {
    }
    const std::string& Text() const { return text_; }
    // From the program: a text other than the one shown runs the change handler before this
    // returns; the same text runs nothing.
    void SetText(const std::string& text);
    // The user edited the box so that it now holds `text` (typing, deleting, pasting).
    void UserEdit(const std::string& text);
    // The user typed these characters one by one at the end of the box.
    void UserType(const std::string& chars);

    std::function<void()> onChange;

private:
    std::string text_;
};

// A drop-down list to choose from, without typing.
class ComboBox : public Control {
public:
    ComboBox(std::string name, std::vector<std::string> items, int left, int top, int width, int height,
             int tabOrder, int dropDownCount)
        : Control(Kind::ComboBox, std::move(name), left, top, width, height, tabOrder),
          items(std::move(items)), dropDownCount(dropDownCount)
    {
    }
    int ItemIndex() const { return index_; }
    // The selected item's text, "" when none.
    std::string Text() const;
    // From the program: no change handler runs.
    void SetItemIndex(int index);
    // The user chose an item: the change handler runs when the selection changed.
    void UserChoose(int index);

    const std::vector<std::string> items;
    const int dropDownCount;  // rows shown when open
    std::function<void()> onChange;

private:
    int index_ = -1;
};

class Button : public Control {
public:
    Button(std::string name, std::string caption, int left, int top, int width, int height, int tabOrder)
        : Control(Kind::Button, std::move(name), left, top, width, height, tabOrder), caption(std::move(caption))
    {
    }
    // The user clicked it: a disabled button does nothing.
    void UserClick();

    std::string caption;
    bool bold = false;
    std::function<void()> onClick;
};

// A sunken line.
class Bevel : public Control {
public:
    Bevel(std::string name, int left, int top, int width, int height)
        : Control(Kind::Bevel, std::move(name), left, top, width, height, -1)
    {
    }
};

// The panel: its place in the window's client area and its controls, in creation order. It
// does not own them.
class Panel {
public:
    Panel(int left, int top, int width, int height) : left(left), top(top), width(width), height(height) {}
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    void Add(Control& control) { controls.push_back(&control); }
    Control* Find(const std::string& name) const;

    int left, top, width, height;
    bool visible = true;
    std::vector<Control*> controls;
};

// The panel that the window shows, if any; a backend that can draw panels shows this one.
void SetHostedPanel(Panel* panel);
Panel* HostedPanel();

// Where the main window sits on the screen. A backend with a real window installs the two
// functions; without them the position is only kept, which is all a headless run needs.
struct WindowPositionHooks {
    std::function<void(int& left, int& top)> get;
    std::function<void(int left, int top)> set;
};
void SetWindowPositionHooks(WindowPositionHooks hooks);
void GetWindowPosition(int& left, int& top);
void SetWindowPosition(int left, int top);

}  // namespace platform
