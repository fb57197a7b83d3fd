/*
 * Tests the headless platform controls. Edit boxes and combo boxes run their change handlers only
 * for a new value, and a handler may set the box again from inside itself. A handler's error from
 * a user action turns into an error box, while the same error from a program call is thrown on.
 * Disabled controls ignore user input, a hosted panel unhosts itself when destroyed, and the
 * window position can be set and read back. Each test gets the headless backend installed and the
 * application reset first, and the backend pointer is cleared afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/GameError.h"
#include "platform/Panel.h"
#include "platform/headless/HeadlessBackend.h"

using namespace platform;

namespace {

class PanelControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend is installed before Reset, so each test starts from a fresh application
        // state on the headless backend.
        SetBackend(&backend);
        GetApplication().Reset();
        GetApplication().title = "Quorvin";
    }
    // The backend is a fixture member and is destroyed with the fixture, so the global pointer to
    // it is cleared first.
    void TearDown() override { SetBackend(nullptr); }
    HeadlessBackend backend;
};

}  // namespace

TEST_F(PanelControlsTest, AnEditBoxRunsItsHandlerOnlyForANewText)
{
    EditBox box("box", "1", 0, 0, 50, 21, 0);
    std::vector<std::string> seen;
    // The handler keeps the digits, setting the box again from inside itself.
    box.onChange = [&] {
        seen.push_back(box.Text());
        std::string digits;
        for (char c : box.Text())
            if (c >= '0' && c <= '9')
                digits += c;
        box.SetText(digits);
    };
    // "1" equals the initial text, so the handler does not run.
    box.SetText("1");
    EXPECT_TRUE(seen.empty());
    // Trace: "2b" differs, so the handler sees "2b" and sets "2". That run sees "2", sets "2"
    // again, and stops because the text is unchanged.
    box.SetText("2b");
    EXPECT_EQ(seen, (std::vector<std::string>{"2b", "2"}));
    EXPECT_EQ(box.Text(), "2");

    seen.clear();
    // Each typed character makes a new text. "23" is kept as it is. "23x" makes the handler set
    // "23", which runs the handler once more.
    box.UserType("3x");
    EXPECT_EQ(seen, (std::vector<std::string>{"23", "23x", "23"}));
    EXPECT_EQ(box.Text(), "23");

    box.enabled = false;
    // A disabled box ignores the user's edit.
    box.UserEdit("9");
    EXPECT_EQ(box.Text(), "23");
}

TEST_F(PanelControlsTest, UserActionsReportTheirErrorsAndProgramOnesPassThemOn)
{
    EditBox box("box", "", 0, 0, 50, 21, 0);
    box.onChange = [] { throw EGameError("'x' is not a valid integer value"); };
    // The user's edit is kept even though the handler throws. The error text is shown with a full
    // stop added.
    box.UserEdit("x");
    EXPECT_EQ(backend.errorBoxes, std::vector<std::string>{"'x' is not a valid integer value."});
    EXPECT_EQ(box.Text(), "x");
    // A program call does not catch the handler's error.
    EXPECT_THROW(box.SetText("y"), EGameError);

    Button button("b", "Go", 0, 0, 62, 25, 1);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    button.UserClick();
    button.enabled = false;
    // A disabled button ignores the click, so the count stays 1.
    button.UserClick();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PanelControlsTest, AListRunsItsHandlerOnlyForTheUsersNewChoice)
{
    ComboBox list("list", {"Ignore", "Void", "Empty"}, 0, 0, 159, 21, 4, 16);
    int changes = 0;
    list.onChange = [&] { ++changes; };
    // A new combo box has no selection and an empty text.
    EXPECT_EQ(list.Text(), "");
    list.SetItemIndex(1);
    EXPECT_EQ(list.Text(), "Void");
    // Choosing the current item or an index past the three items runs no handler. SetItemIndex
    // above runs none either.
    list.UserChoose(1);
    list.UserChoose(7);
    EXPECT_EQ(changes, 0);
    list.UserChoose(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.Text(), "Empty");
    list.SetItemIndex(-3);
    // A negative index leaves no selection, which reads back as -1.
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST_F(PanelControlsTest, AHostedPanelUnhostsItselfAndTheWindowKeepsItsPlace)
{
    {
        Panel panel(577, 0, 214, 573);
        SetHostedPanel(&panel);
        EXPECT_EQ(HostedPanel(), &panel);
    }
    // The panel's destructor cleared the hosted panel when the block ended.
    EXPECT_EQ(HostedPanel(), nullptr);
    SetWindowPosition(33, 44);
    int left = 0, top = 0;
    GetWindowPosition(left, top);
    EXPECT_EQ(left, 33);
    EXPECT_EQ(top, 44);
}
