/*
 * Exercises the menu handler's input and drawing through MenuFixture. Each test makes a handler
 * with NewTicker, builds its menus, and feeds frames of keys, mouse motion and clicks through
 * HandleInput. It then checks the highlight, the recorded choices, quit requests and the glyphs
 * painted on the back surface. TestMenu records every OnChoose as a (menu id, item index) pair and
 * can Kill itself on a choice, so a test can see whether later input in the same frame was still
 * read. Input goes through InputFrame, which moves game time before the keys go down and clears
 * the key edges after the read, because the hold gates count in game time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/Menu.h"
#include "frontend/MenuMain.h"
#include "frontend/MenuTestFixture.h"
#include "frontend/PlayerScreens.h"
#include "frontend/TextForm.h"
#include "platform/VirtualKeys.h"

using namespace platform;

namespace {

// A menu of `items` items with id 7 that writes down every choice.
class TestMenu : public CMenuHandler {
public:
    // EscapeQuits belongs to CMenuHandler, so it is set in the body. Passing false stands for an
    // in-game menu, where Esc is taken but does nothing.
    explicit TestMenu(int items, bool escapeQuits = true) : count(items) { EscapeQuits = escapeQuits; }

    void BuildMenus() override
    {
        // Every choice from this menu carries id 7, which is how expectations such as {7, 2} tell
        // it apart from the submenu with id 9.
        auto menu = std::make_unique<CMenu>(7);
        for (int i = 0; i < count; ++i)
            menu->AddItem(std::string("ITEM ") + static_cast<char>('A' + i));
        // AddMenu takes the unique_ptr, so the handler owns the menu and the test reaches it only
        // through the returned pointer kept in CurrentMenu.
        CurrentMenu = AddMenu(std::move(menu));
    }
    void OnChoose(std::int16_t menuId, std::int16_t itemIndex) override
    {
        chosen.emplace_back(menuId, itemIndex);
        // Ending the handler here is what the test of a menu-ending choice relies on: once Alive
        // is false, the rest of that frame's input stays unread.
        if (endOnChoice)
            Kill();
    }

    int count;
    bool endOnChoice = false;
    std::vector<std::pair<int, int>> chosen;
};

class MenuEngineTest : public MenuFixture {
protected:
    // BuildMenus runs here because CurrentMenu is set only there; without it, HandleInput and Draw
    // would behave as in the no-menu test.
    TestMenu* MakeMenu(int items, bool escapeQuits = true)
    {
        auto* menu = NewTicker<TestMenu>(items, escapeQuits);
        menu->BuildMenus();
        return menu;
    }
    // One frame lasts 20 ms by default and dy is vertical mouse motion. With hold, the keys stay
    // down after the frame, so the next frame's key-down looks like the system's auto-repeat.
    void Frame(CMenuHandler* menu, std::initializer_list<int> keys = {}, int dy = 0, int ms = 20, bool hold = false)
    {
        InputFrame([&] { menu->HandleInput(); }, keys, dy, ms, hold);
    }
};

TEST_F(MenuEngineTest, UpAndDownWrapAroundTheItems)
{
    struct Case {
        int items, from, key, to;
    };
    // Up and Down wrap at both ends. With 3 items, Up from 0 gives 2 and Down from 2 gives 0; a
    // single item stays at 0 either way.
    const Case cases[] = {
        {3, 0, VK_UP, 2},   {3, 2, VK_DOWN, 0}, {3, 1, VK_UP, 0}, {3, 1, VK_DOWN, 2},
        {1, 0, VK_UP, 0},   {1, 0, VK_DOWN, 0}, {6, 5, VK_DOWN, 0}, {6, 0, VK_UP, 5},
    };
    for (const Case& c : cases) {
        TestMenu* menu = MakeMenu(c.items);
        menu->CurrentMenu->Selected = static_cast<std::int16_t>(c.from);
        Frame(menu, {c.key});
        EXPECT_EQ(menu->CurrentMenu->Selected, c.to) << c.items << " items, from " << c.from << " key " << c.key;
        // Moving the highlight never counts as a choice.
        EXPECT_TRUE(menu->chosen.empty());
    }
}

TEST_F(MenuEngineTest, HeldDownStepsAtOnceThenEvery200Ms)
{
    TestMenu* menu = MakeMenu(6);
    std::vector<std::int32_t> steppedAt;
    int last = 0;
    // 50 frames of 20 ms span 1000 ms of game time. Steps come at 0, 200, 400, 600 and 800 ms,
    // five in all, taking the highlight from 0 to 5; the step that would wrap back to 0 is never
    // reached.
    for (int frame = 0; frame < 50; ++frame) {
        // The system's auto-repeat sends a key-down every frame while the key is held.
        Frame(menu, {VK_DOWN}, 0, 20, /*hold=*/true);
        if (menu->CurrentMenu->Selected != last) {
            steppedAt.push_back(GameClock->GameTime);
            last = menu->CurrentMenu->Selected;
        }
    }
    ASSERT_EQ(steppedAt.size(), 5u);
    for (std::size_t i = 1; i < steppedAt.size(); ++i)
        EXPECT_EQ(steppedAt[i] - steppedAt[i - 1], 200);
    // Space and Enter have no gate: held, they choose once.
    screen->KeyUp(VK_DOWN);
    for (int frame = 0; frame < 20; ++frame)
        Frame(menu, {VK_RETURN}, 0, 20, /*hold=*/true);
    // 20 frames cover 400 ms, which under Down's 200 ms gate would give two steps; Enter still
    // yields a single choice.
    EXPECT_EQ(menu->chosen.size(), 1u);
}

TEST_F(MenuEngineTest, MouseStepsPastFiftyInEitherDirection)
{
    struct Case {
        const char* what;
        std::vector<int> motion;   // one entry a frame
        std::vector<int> selected;  // after each frame
        int accumAfter;
    };
    // A step needs more than 50 of accumulated motion; exactly 50 is kept. A step clears the
    // accumulator and moves at most one item per frame: 30 then 30 makes 60, steps once and leaves
    // 0, not 10, and 200 in one frame still moves one item. Upward motion from 0 wraps to the last
    // item, 5.
    const Case cases[] = {
        {"+30 then +30", {30, 30}, {0, 1}, 0},
        {"exactly +50", {50}, {0}, 50},
        {"+51", {51}, {1}, 0},
        {"+200 in one frame", {200}, {1}, 0},
        {"+50 then +1", {50, 1}, {0, 1}, 0},
        {"exactly -50", {-50}, {0}, -50},
        {"-51 wraps to the last", {-51}, {5}, 0},
        {"-200 in one frame", {-200}, {5}, 0},
        {"back and forth", {40, -40, 40}, {0, 0, 0}, 40},
    };
    for (const Case& c : cases) {
        TestMenu* menu = MakeMenu(6);
        for (std::size_t i = 0; i < c.motion.size(); ++i) {
            Frame(menu, {}, c.motion[i]);
            EXPECT_EQ(menu->CurrentMenu->Selected, c.selected[i]) << c.what << ", frame " << i;
        }
        // This is the accumulator left after the last frame: back and forth, 40 - 40 + 40 leaves
        // 40 without any step.
        EXPECT_EQ(menu->MouseAccum, c.accumAfter) << c.what;
    }
}

TEST_F(MenuEngineTest, SpaceEnterAndClickChooseTheHighlightedItem)
{
    for (int key : {VK_SPACE, VK_RETURN}) {
        TestMenu* menu = MakeMenu(3);
        menu->CurrentMenu->Selected = 2;
        Frame(menu, {key});
        EXPECT_EQ(menu->chosen, (std::vector<std::pair<int, int>>{{7, 2}})) << key;
    }
    // A click is a press polled in one frame (ClickNextFrame then Frame) and a release in the
    // next; the pair gives a single choice of the highlighted item 1.
    TestMenu* menu = MakeMenu(3);
    menu->CurrentMenu->Selected = 1;
    ClickNextFrame();
    Frame(menu);
    ReleaseButton();
    Frame(menu);
    EXPECT_EQ(menu->chosen, (std::vector<std::pair<int, int>>{{7, 1}}));
}

// Space, Enter, a click and 200 of mouse motion all arrive in one frame. Only Space is taken, and
// the handler dies on that choice. Enter and the click are still pending afterwards, and the
// untouched accumulator shows the motion was never read.
TEST_F(MenuEngineTest, AChoiceThatEndsTheMenuIsTheLastInputOfTheFrame)
{
    TestMenu* menu = MakeMenu(3, /*escapeQuits=*/false);
    menu->endOnChoice = true;
    bool enterLeft = false, clickLeft = false;
    ClickNextFrame();
    InputFrame(
        [&] {
            menu->HandleInput();
            enterLeft = screen->KeyPressed[VK_RETURN];
            clickLeft = screen->MouseClicked(0);
        },
        {VK_SPACE, VK_RETURN}, 200);
    EXPECT_EQ(menu->chosen.size(), 1u);
    EXPECT_FALSE(menu->Alive);
    EXPECT_TRUE(enterLeft);
    EXPECT_TRUE(clickLeft);
    EXPECT_EQ(menu->MouseAccum, 0) << "the mouse was not read";
}

TEST_F(MenuEngineTest, AChoiceThatOnlyQuitsLetsTheFrameGoOn)
{
    TestMenu* menu = MakeMenu(3);
    ClickNextFrame();
    Frame(menu, {VK_SPACE, VK_RETURN});
    // Without Kill, each of Space, Enter and the click chooses, so one frame gives three choices.
    EXPECT_EQ(menu->chosen.size(), 3u);
}

TEST_F(MenuEngineTest, SpaceAndEnterOnAFrontEndItemOpenOneScreen)
{
    // With FirstMenu set, BuildMenus gives the start menu, whose first item opens the player
    // chooser.
    game->FirstMenu = true;
    auto* menu = NewTicker<CMenuMain>();
    menu->BuildMenus();
    ASSERT_EQ(menu->CurrentMenu->Items[0], "CHOOSE PLAYER");
    bool enterLeft = false;
    InputFrame(
        [&] {
            menu->HandleInput();
            enterLeft = screen->KeyPressed[VK_RETURN];
        },
        {VK_SPACE, VK_RETURN});
    // Space opens the chooser, and Enter's edge is left standing rather than being read by the new
    // screen in the same frame.
    EXPECT_NE(dynamic_cast<CPlayerForm*>(menu->TextForm), nullptr);
    EXPECT_TRUE(enterLeft) << "Enter must not reach the screen in the frame that opened it";
}

TEST_F(MenuEngineTest, EscQuitsFromAFrontEndMenuAndDoesNothingInAnInGameMenu)
{
    // In a menu where Esc does nothing, its edge is still consumed, so KeyPressed no longer shows
    // it after HandleInput.
    TestMenu* inGame = MakeMenu(3, /*escapeQuits=*/false);
    bool escLeft = true;
    InputFrame(
        [&] {
            inGame->HandleInput();
            escLeft = screen->KeyPressed[VK_ESCAPE];
        },
        {VK_ESCAPE});
    EXPECT_FALSE(game->QuitRequested);
    EXPECT_FALSE(escLeft) << "the Esc edge is taken all the same";
    EXPECT_TRUE(inGame->chosen.empty());

    TestMenu* front = MakeMenu(3);
    Frame(front, {VK_ESCAPE});
    EXPECT_TRUE(game->QuitRequested);
}

TEST_F(MenuEngineTest, SubmenusOpenOnChoiceAndBackReturnsToTheParent)
{
    TestMenu* menu = MakeMenu(2);
    CMenu* top = menu->CurrentMenu;
    auto sub = std::make_unique<CMenu>(9);
    sub->AddItem("DEEPER");
    CMenu* subMenu = sub.get();
    // Adding an item with a submenu sets the submenu's Parent. The new item gets index 2, after
    // ITEM A and ITEM B.
    top->AddItem("MORE", std::move(sub));
    EXPECT_EQ(subMenu->Parent, top);
    top->Selected = 2;
    Frame(menu, {VK_RETURN});
    EXPECT_EQ(menu->CurrentMenu, subMenu);
    // The choice is reported for the menu that held the item.
    EXPECT_EQ(menu->chosen, (std::vector<std::pair<int, int>>{{7, 2}}));
    // Esc in a submenu goes back to the parent instead of quitting, even though this handler has
    // EscapeQuits on.
    Frame(menu, {VK_ESCAPE});
    EXPECT_EQ(menu->CurrentMenu, top);
    EXPECT_FALSE(game->QuitRequested);
}

TEST_F(MenuEngineTest, EndingAHandlerReopensEveryKeyGate)
{
    TestMenu* menu = MakeMenu(3);
    // Held Down steps once and starts its 200 ms gate. After Kill, a key-down only 20 ms later is
    // consumed at once instead of waiting out the gate.
    Frame(menu, {VK_DOWN}, 0, 20, /*hold=*/true);
    ASSERT_EQ(menu->CurrentMenu->Selected, 1);
    menu->Kill();
    // Still held: the next auto-repeated key-down counts at once.
    AdvanceGameTime(20);
    screen->KeyDown(VK_DOWN);
    EXPECT_TRUE(screen->ConsumeKey(VK_DOWN));
}

TEST_F(MenuEngineTest, NoMenuMeansNothingHappens)
{
    // A plain CMenuHandler builds no menu: input changes nothing, drawing paints nothing, and the
    // defaults are DrawLayerMenu with EscapeQuits on.
    auto* menu = NewTicker<CMenuHandler>();
    menu->BuildMenus();
    ClickNextFrame();
    Frame(menu, {VK_UP, VK_DOWN, VK_SPACE, VK_RETURN}, 80);
    screen->Clear();
    menu->DrawMenu();
    EXPECT_TRUE(screenfixture::PaintedBox(Back()).Empty());
    EXPECT_EQ(menu->DrawLayer, DrawLayerMenu);
    EXPECT_TRUE(menu->EscapeQuits);
}

TEST_F(MenuEngineTest, AnEmptyMenuReportsItsChoiceWithoutAnItem)
{
    // With no items, Up leaves the highlight at -1 and Down brings it back to 0. Choosing still
    // calls OnChoose with the index as it stands, giving {7, -1} and then {7, 0}.
    TestMenu* menu = MakeMenu(0);
    Frame(menu, {VK_UP});
    Frame(menu, {VK_RETURN});
    Frame(menu, {VK_DOWN});
    Frame(menu, {VK_SPACE});
    EXPECT_EQ(menu->chosen, (std::vector<std::pair<int, int>>{{7, -1}, {7, 0}}));
}

// Draws a menu as the draw pass would, on a cleared screen.
void DrawAlone(CScreen& screen, CMenuHandler& menu)
{
    // Clearing first leaves only this draw's glyphs for ExpectShown to find.
    screen.Clear();
    menu.Draw();
}

TEST_F(MenuEngineTest, ItemsStand35ApartAroundTheMiddleWithTheHighlightBright)
{
    struct Case {
        int items;
        int selected;
        int firstY;
    };
    // Items are centred on x 400 and stand 35 apart. The cases fit a first y of 282 - 35 * (items
    // - 1) / 2, rounded down: six items give 282 - 87 = 195, and two give 282 - 17 = 265. Only the
    // selected item is drawn in the bright face.
    for (const Case& c : {Case{1, 0, 282}, Case{2, 1, 265}, Case{3, 0, 247}, Case{6, 3, 195}}) {
        TestMenu* menu = MakeMenu(c.items);
        menu->CurrentMenu->Selected = static_cast<std::int16_t>(c.selected);
        DrawAlone(*screen, *menu);
        std::vector<ShownText> expected;
        for (int i = 0; i < c.items; ++i)
            expected.push_back({menu->CurrentMenu->Items[i], 400, ShownText::Centre, c.firstY + 35 * i, i == c.selected});
        ExpectShown(expected, std::to_string(c.items) + " items");
    }
}

TEST_F(MenuEngineTest, TheHandlerAsksToBeDrawnEveryTickAndAnOpenScreenReplacesTheItems)
{
    // This form only counts its draws and paints nothing, so any glyph found on the screen must
    // come from the menu items.
    struct CountingForm : CTextForm {
        using CTextForm::CTextForm;
        void Draw() override { ++draws; }
        int draws = 0;
    };
    game->FirstMenu = false;
    auto* menu = NewTicker<CMenuMain>();
    menu->BuildMenus();
    // The handler is made the game's child so that TickGame and game->Draw reach it. After a tick
    // and a draw, DrawQueued is false again, and the bright PLAY of the main menu shows as four
    // glyphs on row 195.
    game->AddChild(menu);
    TickGame(20);
    game->Draw();
    EXPECT_FALSE(menu->DrawQueued);
    EXPECT_EQ(screenfixture::GlyphsOnRow(Back(), 195, "fontbright").size(), 4u) << "PLAY";

    auto form = std::make_unique<CountingForm>(*menu);
    CountingForm* shown = form.get();
    menu->SetTextForm(std::move(form));
    screen->Clear();
    TickGame(20);
    game->Draw();
    // With a form set, the handler draws the form instead of its items: the form is drawn once and
    // the painted box stays empty.
    EXPECT_EQ(shown->draws, 1);
    EXPECT_TRUE(screenfixture::PaintedBox(Back()).Empty());
}

}  // namespace
