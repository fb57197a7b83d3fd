#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "editor/EditorPanel.h"
#include "platform/Clock.h"
#include "platform/Panel.h"
#include "platform/sdl/ImGuiPanel.h"
#include "platform/SdlTestEvents.h"

using namespace sdltest;

namespace {

// The real panel layer in a dummy-driver window, drawn with the software renderer, with a few
// controls at the editor's places; every event goes in the way the SDL backend hands it over.
class ImGuiPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseDummyDrivers();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = SDL_CreateWindow("panel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 792, 573, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        ui = std::make_unique<platform::ImGuiPanel>(window);

        for (platform::Control* c : std::initializer_list<platform::Control*>{
                 &level, &load, &disabledButton, &sprite, &arg1, &arg2, &energy})
            panel.Add(*c);
        disabledButton.enabled = false;
        arg1.enabled = false;
        level.onChange = [this] { changes.push_back("level " + level.Text()); };
        energy.onChange = [this] { changes.push_back("energy " + energy.Text()); };
        arg2.onChange = [this] { changes.push_back("arg2 " + arg2.Text()); };
        load.onClick = [this] { changes.push_back("load"); };
        disabledButton.onClick = [this] { changes.push_back("disabled"); };
        sprite.onChange = [this] { changes.push_back("sprite " + sprite.Text()); };
        sprite.SetItemIndex(1);
        Frames(2);
    }
    void TearDown() override
    {
        ui.reset();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // One pass of the program's loop: the actions of the frames so far, the events, a frame.
    bool Send(const SDL_Event& e) { return ui->ProcessEvent(e); }
    void Frame()
    {
        ui->RunPending();
        ui->Draw(*drawn, renderer);
        SDL_RenderPresent(renderer);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
        ui->RunPending();
    }
    // Window coordinates of a point inside a control.
    int X(const platform::Control& c, int dx = 8) { return drawn->left + c.left + dx; }
    int Y(const platform::Control& c, int dy = 8) { return drawn->top + c.top + dy; }
    // A press and a release between two frames; true when the panel kept both to itself.
    bool QuickClick(int x, int y)
    {
        Send(Motion(x, y));
        const bool down = Send(Button(x, y, true));
        const bool up = Send(Button(x, y, false));
        EXPECT_EQ(down, up);
        return down && up;
    }
    // Clicks at the right end of a box, which puts the caret behind its text.
    void ClickInto(const platform::EditBox& box)
    {
        QuickClick(X(box, box.width - 6), Y(box));
        Frames(3);
    }
    void Type(const std::string& chars)
    {
        for (char c : chars)
            TapCharacter([this](const SDL_Event& e) { Send(e); }, c);
    }
    void Tap(SDL_Scancode code) { TapKey([this](const SDL_Event& e) { Send(e); }, code); }
    void ShiftTab()
    {
        Send(Key(SDL_SCANCODE_LSHIFT, true));
        Tap(SDL_SCANCODE_TAB);
        Send(Key(SDL_SCANCODE_LSHIFT, false));
    }
    void CtrlA()
    {
        Send(Key(SDL_SCANCODE_LCTRL, true));
        Tap(SDL_SCANCODE_A);
        Send(Key(SDL_SCANCODE_LCTRL, false));
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<platform::ImGuiPanel> ui;

    platform::Panel panel{577, 0, 214, 573};
    platform::EditBox level{"level", "1", 42, 7, 167, 21, 0};
    platform::Button load{"load", "Load", 7, 32, 62, 25, 1};
    platform::Button disabledButton{"off", "Save", 76, 32, 64, 25, 2};
    platform::ComboBox sprite{"sprite", {"Ignore", "Void", "Diamond", "Mushroom", "KeyRed"}, 51, 123, 159, 21, 5, 16};
    platform::EditBox arg1{"arg1", "", 66, 187, 143, 21, 6};
    platform::EditBox arg2{"arg2", "40", 66, 211, 143, 21, 7};
    platform::EditBox energy{"energy", "10", 100, 270, 109, 21, 9};
    platform::Panel* drawn = &panel;
    std::vector<std::string> changes;
};

// The editor's own controls, at their places and tab positions, drawn instead; each handler
// notes the control that ran it.
class EditorPanelKeysTest : public ImGuiPanelTest {
protected:
    void SetUp() override
    {
        ImGuiPanelTest::SetUp();
        drawn = &editor.oPnlEditor;
        for (platform::Control* c : editor.oPnlEditor.controls) {
            const std::string name = c->name;
            if (auto* button = dynamic_cast<platform::Button*>(c))
                button->onClick = [this, name] { changes.push_back(name); };
            if (auto* list = dynamic_cast<platform::ComboBox*>(c))
                list->onChange = [this, name, list] { changes.push_back(name + " " + list->Text()); };
            if (auto* box = dynamic_cast<platform::EditBox*>(c))
                box->onChange = [this, name, box] { changes.push_back(name + " " + box->Text()); };
        }
        editor.oCboGround.SetItemIndex(1);
        editor.oCboSprite.SetItemIndex(1);
        editor.oTxtEnergyDrop.SetText("10");
        Frames(2);
        changes.clear();
    }
    // The pixels of a control's face as the last frame drew them.
    std::vector<Uint32> Face(const platform::Control& c)
    {
        ui->RunPending();
        ui->Draw(*drawn, renderer);
        const SDL_Rect r{X(c, 0), Y(c, 0), c.width, c.height};
        std::vector<Uint32> pixels(static_cast<std::size_t>(r.w * r.h));
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, pixels.data(), r.w * 4), 0)
            << SDL_GetError();
        SDL_RenderPresent(renderer);
        return pixels;
    }

    TEditorControls editor;
};

}  // namespace

TEST_F(ImGuiPanelTest, QuickTapsAllReachTheBoxInOrder)
{
    ClickInto(level);
    // Every tap below starts and ends between two frames.
    Type("2345678");
    for (int i = 0; i < 6; ++i)
        Tap(SDL_SCANCODE_BACKSPACE);
    Frames(60);
    EXPECT_EQ(level.Text(), "12");

    Type("34");
    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_DELETE);
    Frames(30);
    EXPECT_EQ(level.Text(), "124");

    CtrlA();
    Type("7");
    Frames(20);
    EXPECT_EQ(level.Text(), "7");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front(), "level 12");
    EXPECT_EQ(changes.back(), "level 7");
}

TEST_F(ImGuiPanelTest, AKeyKeepsTheModifiersHeldAtItsPress)
{
    // A quick chord with the modifier let go before the key, all in one pass of the loop, or
    // with the modifier's press already handed over in the frame before.
    for (const bool modifierFrameBefore : {false, true}) {
        const auto chord = [&](SDL_Scancode modifier, SDL_Scancode key) {
            Send(Key(modifier, true));
            if (modifierFrameBefore)
                Frame();
            Send(Key(key, true));
            Send(Key(modifier, false));
            Send(Key(key, false));
        };
        level.SetText("1");
        energy.SetText("10");
        arg2.SetText("40");
        Frames(2);
        ClickInto(level);
        Type("23");
        Frames(5);
        chord(SDL_SCANCODE_LCTRL, SDL_SCANCODE_A);
        Type("7");
        Frames(10);
        EXPECT_EQ(level.Text(), "7") << "Ctrl+A selects everything; modifier a frame before: " << modifierFrameBefore;

        ClickInto(energy);
        chord(SDL_SCANCODE_RSHIFT, SDL_SCANCODE_TAB);
        Frames(5);
        Type("5");
        Frames(5);
        EXPECT_EQ(arg2.Text(), "5") << "Shift+Tab goes back one box; modifier a frame before: " << modifierFrameBefore;
        EXPECT_EQ(energy.Text(), "10");
    }
}

TEST_F(ImGuiPanelTest, AProgramSetTextShowsInABoxThatIsNotBeingEdited)
{
    energy.SetText("25");
    changes.clear();
    Frames(2);
    ClickInto(energy);
    Type("0");
    Frames(10);
    EXPECT_EQ(energy.Text(), "250");
    EXPECT_EQ(changes, std::vector<std::string>{"energy 250"});
}

TEST_F(ImGuiPanelTest, AProgramSetTextReplacesTheTextOfTheBoxBeingEdited)
{
    // As the editor's boxes do: the handler rewrites what was typed.
    energy.onChange = [this] {
        changes.push_back("energy " + energy.Text());
        if (energy.Text().size() > 3)
            energy.SetText("999");
    };
    ClickInto(energy);
    Type("5");
    Frames(5);
    EXPECT_EQ(energy.Text(), "105");
    Type("5");
    Frames(5);
    EXPECT_EQ(energy.Text(), "999");
    // The box goes on from the program's text, not from what the user had typed.
    Type("1");
    Frames(5);
    EXPECT_EQ(energy.Text(), "999");
    EXPECT_EQ(changes, (std::vector<std::string>{"energy 105", "energy 1055", "energy 999", "energy 9991", "energy 999"}));
    Tap(SDL_SCANCODE_BACKSPACE);
    Frames(5);
    EXPECT_EQ(energy.Text(), "99");
}

TEST_F(ImGuiPanelTest, AButtonClickRunsItsHandlerOnceBetweenFrames)
{
    EXPECT_TRUE(QuickClick(X(load), Y(load)));
    EXPECT_TRUE(changes.empty()) << "the handler waits for the loop, outside the frame";
    Frames(3);
    EXPECT_EQ(changes, std::vector<std::string>{"load"});

    // Held over several frames, released on the button: one click.
    Send(Motion(X(load), Y(load)));
    EXPECT_TRUE(Send(Button(X(load), Y(load), true)));
    Frames(5);
    EXPECT_TRUE(Send(Button(X(load), Y(load), false)));
    Frames(3);
    EXPECT_EQ(changes, (std::vector<std::string>{"load", "load"}));
}

TEST_F(ImGuiPanelTest, AListChoiceRunsTheChangeHandler)
{
    QuickClick(X(sprite), Y(sprite));
    Frames(3);
    // The open list hangs below the box, one row per item.
    const int rowHeight = 17, firstRow = panel.top + sprite.top + sprite.height + 1;
    EXPECT_TRUE(QuickClick(X(sprite, 20), firstRow + 3 * rowHeight + rowHeight / 2));
    Frames(3);
    EXPECT_EQ(sprite.ItemIndex(), 3);
    EXPECT_EQ(changes, std::vector<std::string>{"sprite Mushroom"});

    // A click beside the open list only closes it: nothing chosen, and the panel keeps the click.
    QuickClick(X(sprite), Y(sprite));
    Frames(3);
    EXPECT_TRUE(QuickClick(200, 300));
    Frames(3);
    EXPECT_EQ(sprite.ItemIndex(), 3);
    EXPECT_EQ(changes.size(), 1u);
    // Closed, the list lets the next click on the window through.
    EXPECT_FALSE(QuickClick(200, 300));
}

TEST_F(ImGuiPanelTest, DisabledControlsIgnoreClicks)
{
    EXPECT_TRUE(QuickClick(X(disabledButton), Y(disabledButton)));
    ClickInto(arg1);
    Type("12");
    Frames(10);
    EXPECT_EQ(arg1.Text(), "");
    sprite.enabled = false;
    QuickClick(X(sprite), Y(sprite));
    Frames(3);
    // No list opened: a click on the window is not taken.
    EXPECT_FALSE(QuickClick(200, 300));
    Frames(3);
    EXPECT_TRUE(changes.empty());
}

TEST_F(ImGuiPanelTest, ClicksOutsideThePanelPassWhenNoListIsOpen)
{
    EXPECT_FALSE(QuickClick(100, 100));
    EXPECT_TRUE(QuickClick(panel.left + 100, 400));
    // A press made on the panel holds the mouse: another button pressed on the window
    // meanwhile is the panel's too, and so are the releases.
    Send(Motion(X(load), Y(load)));
    EXPECT_TRUE(Send(Button(X(load), Y(load), true)));
    Frames(2);
    EXPECT_TRUE(Send(Button(100, 100, true, SDL_BUTTON_RIGHT)));
    EXPECT_TRUE(Send(Button(100, 100, false, SDL_BUTTON_RIGHT)));
    EXPECT_TRUE(Send(Button(100, 100, false)));
    Frames(2);
    EXPECT_TRUE(changes.empty()) << "released beside the button: no click";
    EXPECT_FALSE(QuickClick(100, 100));
}

TEST_F(EditorPanelKeysTest, TabAndShiftTabVisitTheEnabledControlsInTabOrder)
{
    // Each stop is tried by its own key: a button runs its click, a list steps its choice, an
    // edit box takes typing over its selected text. The keys stay the window's too.
    struct Stop {
        const platform::Control& control;
        SDL_Scancode key;  // for a button or a list
    };
    TEditorControls& e = editor;
    struct Case {
        std::string what;
        bool saveAndArgumentsEnabled;
        std::vector<Stop> order;  // from the level box, back to it
    };
    const std::vector<Case> cases{
        {"as the editor starts: Save and the argument boxes disabled",
         false,
         {{e.oCmdLoad, SDL_SCANCODE_RETURN}, {e.oCmdQuit, SDL_SCANCODE_SPACE}, {e.oCboGround, SDL_SCANCODE_DOWN},
          {e.oCboSprite, SDL_SCANCODE_UP}, {e.oTxtEnergyDrop, {}}, {e.oCmdClear, SDL_SCANCODE_SPACE},
          {e.oCmdBorder, SDL_SCANCODE_RETURN}, {e.oCmdPick, SDL_SCANCODE_SPACE}, {e.oCmdTestPlay, SDL_SCANCODE_RETURN},
          {e.oCmdNext, SDL_SCANCODE_SPACE}, {e.oCmdFillLevel, SDL_SCANCODE_RETURN}, {e.Button1, SDL_SCANCODE_SPACE},
          {e.oCmdNextEmpty, SDL_SCANCODE_RETURN}, {e.oTxtLevel, {}}}},
        {"with Save and the first two argument boxes enabled",
         true,
         {{e.oCmdLoad, SDL_SCANCODE_SPACE}, {e.oCmdSave, SDL_SCANCODE_RETURN}, {e.oCmdQuit, SDL_SCANCODE_KP_ENTER},
          {e.oCboGround, SDL_SCANCODE_UP}, {e.oCboSprite, SDL_SCANCODE_DOWN}, {e.oTxtArg1, {}}, {e.oTxtArg2, {}},
          {e.oTxtEnergyDrop, {}}, {e.oCmdClear, SDL_SCANCODE_SPACE}, {e.oCmdBorder, SDL_SCANCODE_SPACE},
          {e.oCmdPick, SDL_SCANCODE_SPACE}, {e.oCmdTestPlay, SDL_SCANCODE_SPACE}, {e.oCmdNext, SDL_SCANCODE_SPACE},
          {e.oCmdFillLevel, SDL_SCANCODE_SPACE}, {e.Button1, SDL_SCANCODE_SPACE},
          {e.oCmdNextEmpty, SDL_SCANCODE_SPACE}, {e.oTxtLevel, {}}}},
    };
    const auto tryStop = [this](const Stop& stop, char typed, int listStep) {
        changes.clear();
        std::string ran = stop.control.name;
        if (auto* list = dynamic_cast<const platform::ComboBox*>(&stop.control)) {
            const int step = stop.key == SDL_SCANCODE_DOWN ? listStep : -listStep;
            ran += " " + list->items[static_cast<std::size_t>(list->ItemIndex() + step)];
            const SDL_Scancode key = step > 0 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP;
            EXPECT_FALSE(Send(Key(key, true)));
            EXPECT_FALSE(Send(Key(key, false)));
        } else if (stop.control.kind == platform::Control::Kind::EditBox) {
            ran += std::string(" ") + typed;
            Type(std::string(1, typed));
        } else {
            EXPECT_FALSE(Send(Key(stop.key, true)));
            EXPECT_FALSE(Send(Key(stop.key, false)));
        }
        Frames(5);
        EXPECT_EQ(changes, std::vector<std::string>{ran});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor.oCmdSave.enabled = editor.oTxtArg1.enabled = editor.oTxtArg2.enabled = c.saveAndArgumentsEnabled;
        ClickInto(editor.oTxtLevel);
        for (const Stop& stop : c.order) {
            SCOPED_TRACE("Tab to " + stop.control.name);
            EXPECT_FALSE(Send(Key(SDL_SCANCODE_TAB, true)));
            EXPECT_FALSE(Send(Key(SDL_SCANCODE_TAB, false)));
            Frames(3);
            tryStop(stop, '7', 1);
        }
        // Back the same way: a list steps back where it was, a box takes other typing.
        for (std::size_t i = c.order.size() - 1; i-- > 0;) {
            SCOPED_TRACE("Shift+Tab to " + c.order[i].control.name);
            ShiftTab();
            Frames(3);
            tryStop(c.order[i], '8', -1);
        }
        ShiftTab();
        Frames(3);
        tryStop(c.order.back(), '9', 1);
    }
}

TEST_F(EditorPanelKeysTest, TheFocusedButtonOrListShowsAFocusFrame)
{
    const std::vector<Uint32> load = Face(editor.oCmdLoad), ground = Face(editor.oCboGround);
    ClickInto(editor.oTxtLevel);
    Tap(SDL_SCANCODE_TAB);
    Frames(3);
    EXPECT_NE(Face(editor.oCmdLoad), load);
    EXPECT_EQ(Face(editor.oCboGround), ground);
    Tap(SDL_SCANCODE_TAB);
    Tap(SDL_SCANCODE_TAB);
    Frames(3);
    EXPECT_EQ(Face(editor.oCmdLoad), load);
    EXPECT_NE(Face(editor.oCboGround), ground);
}

// A held Tab goes on at the toolkit's repeat rate, after its delay, by the program's clock.
TEST_F(EditorPanelKeysTest, AHeldTabRepeats)
{
    platform::FakeClock clock;
    platform::SetClock(&clock);
    ClickInto(editor.oTxtLevel);
    changes.clear();
    EXPECT_FALSE(Send(Key(SDL_SCANCODE_TAB, true)));
    // The first frame moves on to Load; 0.3 s later the first repeat has moved on to Quit.
    for (int i = 0; i < 16; ++i) {
        clock.Advance(20);
        Frame();
    }
    EXPECT_FALSE(Send(Key(SDL_SCANCODE_TAB, false)));
    Frames(3);
    EXPECT_FALSE(Send(Key(SDL_SCANCODE_SPACE, true)));
    EXPECT_FALSE(Send(Key(SDL_SCANCODE_SPACE, false)));
    Frames(5);
    EXPECT_EQ(changes, std::vector<std::string>{editor.oCmdQuit.name});
    platform::SetClock(nullptr);
}

TEST_F(EditorPanelKeysTest, TabGoesOnFromTheControlClickedOrDisabledMeanwhile)
{
    // A click gives a button the focus.
    EXPECT_TRUE(QuickClick(X(editor.oCmdPick), Y(editor.oCmdPick)));
    Frames(3);
    Tap(SDL_SCANCODE_TAB);
    Frames(3);
    Tap(SDL_SCANCODE_SPACE);
    Frames(3);
    EXPECT_EQ(changes, (std::vector<std::string>{"oCmdPick", "oCmdTestPlay"}));

    // Save disables itself: its keys do nothing more, and Tab goes on from it.
    changes.clear();
    editor.oCmdSave.enabled = true;
    editor.oCmdSave.onClick = [this] {
        changes.push_back("oCmdSave");
        editor.oCmdSave.enabled = false;
    };
    ClickInto(editor.oTxtLevel);
    Tap(SDL_SCANCODE_TAB);
    Tap(SDL_SCANCODE_TAB);
    Frames(3);
    Tap(SDL_SCANCODE_RETURN);
    Frames(3);
    Tap(SDL_SCANCODE_RETURN);
    Frames(3);
    Tap(SDL_SCANCODE_TAB);
    Frames(3);
    Tap(SDL_SCANCODE_RETURN);
    Frames(3);
    EXPECT_EQ(changes, (std::vector<std::string>{"oCmdSave", "oCmdQuit"}));

    // A list opened with the mouse has the focus; Tab closes it on the way on.
    changes.clear();
    QuickClick(X(editor.oCboGround), Y(editor.oCboGround));
    Frames(3);
    Tap(SDL_SCANCODE_DOWN);
    Frames(3);
    Tap(SDL_SCANCODE_TAB);
    Frames(3);
    EXPECT_FALSE(QuickClick(200, 300)) << "the list is closed: the click is the window's";
    Tap(SDL_SCANCODE_DOWN);
    Frames(3);
    Tap(SDL_SCANCODE_TAB);
    Frames(3);
    Type("5");
    Frames(5);
    EXPECT_EQ(changes, (std::vector<std::string>{"oCboGround Empty", "oCboSprite Diamond", "oTxtEnergyDrop 5"}));
}
