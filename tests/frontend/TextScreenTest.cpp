/*
 * Tests the text screens that a CMenuMain shows over its menu: the player chooser, name entry,
 * level chooser, hiscore tables, score sheet and credits, plus the start and main menus. Every
 * test gets an owner built with FirstMenu off. Open makes a form for the owner and hands it over
 * with SetTextForm. Input runs one frame of the owner's HandleInput, which passes input to the
 * open form, and DrawScreen draws the owner, which paints the form instead of its menu. The tests
 * check the selection after input, the texts ExpectShown finds, and the effects on game->Player,
 * the score handler and the Players folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/Credits.h"
#include "frontend/HiscoreScreens.h"
#include "frontend/LevelChooser.h"
#include "frontend/MenuMain.h"
#include "frontend/MenuTestFixture.h"
#include "frontend/PlayerScreens.h"
#include "profile/ScoreHandler.h"
#include "platform/GameError.h"
#include "platform/VirtualKeys.h"
#include "support/ScratchFolder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Short names for the alignments used in every expected ShownText.
constexpr auto L = ShownText::Left;
constexpr auto R = ShownText::Right;
constexpr auto C = ShownText::Centre;

class TextScreenTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        MakeOwner(/*firstMenu=*/false);
    }

    // FirstMenu must be set before BuildMenus, which reads it to pick the start menu and then
    // turns it off, as the last test checks.
    void MakeOwner(bool firstMenu)
    {
        game->FirstMenu = firstMenu;
        owner = NewTicker<CMenuMain>();
        owner->BuildMenus();
    }

    // The player is added through the game's score handler, so it is listed and gets a file;
    // LevelsDone is set afterwards.
    CScoreHistory* AddPlayer(const std::string& name, std::int32_t levelsDone = 0)
    {
        CScoreHistory* p = game->ScoreHandler->AddPlayer(name);
        p->LevelsDone = levelsDone;
        return p;
    }

    // The owner takes the form; the raw pointer lets tests read its fields and compare it with
    // owner->TextForm.
    template <class TForm>
    TForm* Open()
    {
        auto form = std::make_unique<TForm>(*owner);
        TForm* shown = form.get();
        owner->SetTextForm(std::move(form));
        return shown;
    }

    void Input(std::initializer_list<int> keys = {}, int dy = 0, int ms = 20, bool hold = false)
    {
        InputFrame([&] { owner->HandleInput(); }, keys, dy, ms, hold);
    }
    // The press is polled in this frame; the release is seen only by the next Input.
    void Click()
    {
        ClickNextFrame();
        Input();
        ReleaseButton();
    }

    void DrawScreen()
    {
        screen->Clear();
        owner->Draw();
    }

    CMenuMain* owner = nullptr;
};

// --- CHOOSE PLAYER ---

TEST_F(TextScreenTest, PlayerChooserShowsAWindowOfTwentyRows)
{
    struct Case {
        int players;
        int selected;
        int firstRow;
    };
    // Row 0 is NEW PLAYER and rows 1 to n are the players, with twenty rows shown from FirstRow.
    // With 19 players all rows fit and the window stays at 0. From 20 players on, it starts ten
    // rows above the highlight: 25 players with row 15 selected show rows 5 to 24, and with row 25
    // selected only rows 15 to 25.
    for (const Case& c : {Case{0, 0, 0}, Case{19, 19, 0}, Case{20, 10, 0}, Case{20, 11, 1}, Case{25, 15, 5},
                          Case{25, 25, 15}}) {
        // Each case starts from fresh tickers, no players and a new owner, so earlier cases leave
        // no rows behind.
        ResetTickerUnitForTests();
        game->ScoreHandler->Players.clear();
        MakeOwner(false);
        for (int k = 1; k <= c.players; ++k)
            AddPlayer("P" + std::to_string(100 + k), k % 7);
        auto* form = Open<CPlayerForm>();
        form->Selected = c.selected;
        EXPECT_EQ(form->FirstRow(), c.firstRow);
        DrawScreen();
        std::vector<ShownText> expected = {{"CHOOSE PLAYER", 400, C, 25}};
        for (int k = c.firstRow; k < c.firstRow + 20 && k <= c.players; ++k) {
            // A player's row shows the name and LevelsDone + 1: P103 has 3 % 7 = 3 levels done and
            // shows "P103 4".
            const std::string text = k == 0 ? "NEW PLAYER" : "P" + std::to_string(100 + k) + " " + std::to_string(k % 7 + 1);
            // The title sits at y 25, rows start at y 75 in steps of 25, and the selected row is
            // bright.
            expected.push_back({text, 400, C, 75 + 25 * (k - c.firstRow), k == c.selected});
        }
        ExpectShown(expected, std::to_string(c.players) + " players, row " + std::to_string(c.selected));
    }
}

TEST_F(TextScreenTest, PlayerChooserMovesWithoutWrapping)
{
    struct Case {
        const char* what;
        int from;
        std::initializer_list<int> keys;
        int dy;
        int to;
    };
    // Neither keys nor the mouse wrap: Down on the last player and Up on NEW PLAYER stay put, and
    // 50 of motion is not yet a step.
    const Case cases[] = {
        {"Down", 0, {VK_DOWN}, 0, 1},        {"Down on the last player", 2, {VK_DOWN}, 0, 2},
        {"Up", 2, {VK_UP}, 0, 1},            {"Up on NEW PLAYER", 0, {VK_UP}, 0, 0},
        {"mouse down", 1, {}, 51, 2},        {"mouse down on the last", 2, {}, 51, 2},
        {"mouse up", 1, {}, -51, 0},         {"mouse up on NEW PLAYER", 0, {}, -51, 0},
        {"mouse short of a step", 1, {}, 50, 1}, {"Left, Right and Space do nothing", 1, {VK_LEFT, VK_RIGHT, VK_SPACE}, 0, 1},
    };
    AddPlayer("ANNA");
    AddPlayer("BOB");
    for (const Case& c : cases) {
        auto* form = Open<CPlayerForm>();
        form->Selected = c.from;
        Input(c.keys, c.dy);
        ASSERT_EQ(owner->TextForm, form) << c.what;
        EXPECT_EQ(form->Selected, c.to) << c.what;
    }
    // Held, Down steps once every 100 ms.
    for (int i = 0; i < 3; ++i)
        AddPlayer("P" + std::to_string(i));
    auto* form = Open<CPlayerForm>();
    // 11 frames of 20 ms span 200 ms, so Down steps at 0, 100 and 200 ms: three steps from row 0.
    for (int frame = 0; frame < 11; ++frame)
        Input({VK_DOWN}, 0, 20, /*hold=*/true);
    EXPECT_EQ(form->Selected, 3);
}

TEST_F(TextScreenTest, ChoosingInThePlayerChooser)
{
    CScoreHistory* bob = nullptr;
    const std::function<void()> choices[] = {[&] { Input({VK_RETURN}); }, [&] { Click(); }};
    for (const auto& choose : choices) {
        ResetTickerUnitForTests();
        game->ScoreHandler->Players.clear();
        game->Player = nullptr;
        MakeOwner(/*firstMenu=*/true);
        CMenu* startMenu = owner->CurrentMenu;
        AddPlayer("ANNA");
        bob = AddPlayer("BOB");

        // NEW PLAYER: the name screen takes the place of this one; the menu stays.
        Open<CPlayerForm>();
        // The chooser opens on row 0, NEW PLAYER, so the choice opens the name screen with an
        // empty name.
        choose();
        auto* names = dynamic_cast<CNewPlayerForm*>(owner->TextForm);
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(names->PlayerName, "");
        EXPECT_EQ(owner->CurrentMenu, startMenu);
        Input({VK_ESCAPE});
        EXPECT_EQ(owner->TextForm, nullptr);
        EXPECT_EQ(owner->CurrentMenu, startMenu);
        EXPECT_EQ(game->Player, nullptr);

        // A player: current, and the main menu shows.
        auto* form = Open<CPlayerForm>();
        // The rows are NEW PLAYER, ANNA and BOB, so row 2 makes BOB the player and replaces the
        // start menu with the main menu.
        form->Selected = 2;
        choose();
        EXPECT_EQ(owner->TextForm, nullptr);
        EXPECT_EQ(game->Player, bob);
        EXPECT_EQ(owner->CurrentMenu, owner->MainMenu);
    }
}

// --- ENTER PLAYER NAME ---

TEST_F(TextScreenTest, NameScreenTakesLettersAndDigitsOnly)
{
    struct Case {
        const char* what;
        std::vector<int> keys;  // one a frame
        std::string name;
    };
    // Names keep at most fifteen characters, and Backspace on an empty name does nothing. Only
    // letters, digits and the two keys shown giving small letters are typed.
    const Case cases[] = {
        {"letters and digits", {'A', 'B', '0', '9', 'Z'}, "AB09Z"},
        {"sixteen keys keep the first fifteen",
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'}, "ABCDEFGHIJKLMNO"},
        {"Backspace", {'A', 'B', VK_BACK}, "A"},
        {"Backspace on an empty name", {VK_BACK, 'A'}, "A"},
        {"the keypad's 1 and F11 give small letters", {97, 122}, "az"},
        {"other keys", {VK_SPACE, VK_LEFT, VK_NUMPAD0, 96, 123, 186, 191, VK_TAB, VK_SHIFT}, ""},
    };
    for (const Case& c : cases) {
        auto* form = Open<CNewPlayerForm>();
        for (int key : c.keys)
            Input({key});
        EXPECT_EQ(form->PlayerName, c.name) << c.what;
        EXPECT_EQ(owner->TextForm, form) << c.what;
    }
}

TEST_F(TextScreenTest, NameScreenReadsOneKeyAFrameAndDropsWhatCameBefore)
{
    // This Enter edge is left over from before the screen opened, and the first frame must drop it
    // rather than read it.
    screen->KeyDown(VK_RETURN);  // the Enter that opened the screen
    screen->KeyUp(VK_RETURN);
    auto* form = Open<CNewPlayerForm>();
    // Two keys arrive in one frame: A is typed now, and B is kept for the next frame even though
    // no key is pressed then.
    Input({'A', 'B'});
    EXPECT_EQ(form->PlayerName, "A");
    Input();
    EXPECT_EQ(form->PlayerName, "AB");
    // A held key types once.
    for (int frame = 0; frame < 20; ++frame)
        Input({'C'}, 0, 20, /*hold=*/true);
    EXPECT_EQ(form->PlayerName, "ABC");
    EXPECT_EQ(owner->TextForm, form);
}

TEST_F(TextScreenTest, NameScreenDrawsTheTitleBrightAndTheName)
{
    auto* form = Open<CNewPlayerForm>();
    form->PlayerName = "ANNA7";
    DrawScreen();
    // The title is bright at y 280, and the name is in the plain face at 302.
    ExpectShown({{"ENTER PLAYER NAME", 400, C, 280, true}, {"ANNA7", 400, C, 302}});
}

TEST_F(TextScreenTest, EnterMakesOrSelectsThePlayer)
{
    struct Case {
        const char* what;
        std::string typed;
        bool exists;
        const char* file;
    };
    // Enter with a new name adds a player with a 1604-byte file of zeros. Names are
    // case-sensitive, the empty name writes .sco, and an existing name only selects that player.
    const Case cases[] = {
        {"a new name", "CARL", false, "CARL.sco"},
        {"an existing name", "ANNA", true, nullptr},
        {"another case is another name", "anna", false, "anna.sco"},
        {"the empty name", "", false, ".sco"},
    };
    for (const Case& c : cases) {
        ResetTickerUnitForTests();
        game->ScoreHandler->Players.clear();
        game->Player = nullptr;
        // The folder is emptied so that each case's file check starts clean.
        for (const auto& entry : fs::directory_iterator("Players"))
            fs::remove(entry.path());
        MakeOwner(true);
        CScoreHistory* anna = AddPlayer("ANNA", 3);
        // ANNA's file is removed so that any rewrite of an existing player would show up as a file
        // again.
        fs::remove("Players/ANNA.sco");

        auto* form = Open<CNewPlayerForm>();
        form->PlayerName = c.typed;
        Input({VK_RETURN});
        EXPECT_EQ(owner->TextForm, nullptr) << c.what;
        EXPECT_EQ(owner->CurrentMenu, owner->MainMenu) << c.what;
        ASSERT_NE(game->Player, nullptr) << c.what;
        EXPECT_EQ(game->Player->Name, c.typed) << c.what;
        EXPECT_EQ(game->Player == anna, c.exists) << c.what;
        // There are two players when a new one is made and one when ANNA is selected.
        EXPECT_EQ(game->ScoreHandler->GetPlayers().size(), c.exists ? 1u : 2u) << c.what;
        EXPECT_FALSE(fs::exists("Players/ANNA.sco")) << c.what << ": an existing player is not written";
        if (c.file) {
            EXPECT_EQ(ReadAllBytes(fs::path("Players") / c.file), std::vector<std::uint8_t>(1604, 0)) << c.what;
        }
    }
}

TEST_F(TextScreenTest, ANameThatCannotBeWrittenLeavesTheScreenOpen)
{
    MakeOwner(true);
    CMenu* startMenu = owner->CurrentMenu;
    auto* form = Open<CNewPlayerForm>();
    form->PlayerName = "DORA";
    fs::remove_all("Players");
    std::string error;
    // The write error escapes Input as EGameError, and the screen, the typed name, the menu and
    // the empty player list are all left as they were.
    try {
        Input({VK_RETURN});
    } catch (const EGameError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("Cannot create file"), std::string::npos) << error;
    EXPECT_EQ(owner->TextForm, form);
    EXPECT_EQ(form->PlayerName, "DORA");
    EXPECT_EQ(game->Player, nullptr);
    EXPECT_EQ(owner->CurrentMenu, startMenu);
    EXPECT_TRUE(game->ScoreHandler->GetPlayers().empty());
}

// --- CHOOSE LEVEL ---

TEST_F(TextScreenTest, LevelChooserRows)
{
    struct Case {
        const char* what;
        std::int32_t levelsDone;
        std::int32_t selected;  // 0: as the screen opens
        std::int32_t expectSelected;
        std::int32_t firstRow, lastRow;
        std::int32_t top;
    };
    // Opening selects LevelsDone + 1, kept within 1 to 200, and TopLevel is that same bound. The
    // window starts ten rows above the selection but not before level 1, and shows up to twenty
    // rows ending no later than 200. So 12 done selects 13 and shows 3 to 22, while 200 or 250
    // done select 200 and show 190 to 200.
    const Case cases[] = {
        {"a new player", 0, 0, 1, 1, 20, 1},
        {"twelve levels done, on the next", 12, 0, 13, 3, 22, 13},
        {"twelve levels done, on level 5", 12, 5, 5, 1, 20, 13},
        {"every level done: the list ends at the last level", 200, 0, 200, 190, 200, 200},
        {"a count past the last level", 250, 0, 200, 190, 200, 200},
        {"a count below zero", -5, 0, 1, 1, 20, 1},
    };
    for (const Case& c : cases) {
        game->ScoreHandler->Players.clear();
        CScoreHistory* me = AddPlayer("ME");
        CScoreHistory* rival = AddPlayer("RIVAL");
        for (int n = 1; n <= 200; n += 2)
            rival->Entries[n - 1].Score = 1000 + n;
        for (int n = 1; n <= std::min(c.levelsDone, 200); ++n)
            me->Entries[n - 1].Score = 10 * n;
        me->LevelsDone = c.levelsDone;
        game->Player = me;
        auto* form = Open<CLevelForm>();
        if (c.selected)
            form->SelectedLevel = c.selected;
        EXPECT_EQ(form->SelectedLevel, c.expectSelected) << c.what;
        EXPECT_EQ(form->TopLevel(), c.top) << c.what;
        DrawScreen();
        std::vector<ShownText> expected = {
            {"CHOOSE LEVEL   ME", 400, C, 25}, {"LEVEL", 15, L, 65}, {"SCORE", 450, R, 65}, {"HISCORE", 785, R, 65}};
        for (int n = c.firstRow; n <= c.lastRow; ++n) {
            const int y = 90 + 22 * (n - c.firstRow);
            const bool bright = n == form->SelectedLevel;
            // Levels above TopLevel show NOT AVAILABLE in the score column, while their hiscore is
            // still shown.
            const std::string score = n > c.top ? "NOT AVAILABLE" : std::to_string(me->GetScore(n));
            const int best = std::max(me->GetScore(n), rival->GetScore(n));
            // Rows start at y 90 and stand 22 apart; every column of the selected row is bright.
            expected.push_back({std::to_string(n) + ".", 15, L, y, bright});
            expected.push_back({score, 450, R, y, bright});
            expected.push_back({std::to_string(best), 785, R, y, bright});
        }
        ExpectShown(expected, c.what);
    }
}

TEST_F(TextScreenTest, LevelChooserMoves)
{
    struct Case {
        const char* what;
        std::int32_t from;
        std::initializer_list<int> keys;
        int dy;
        std::int32_t to;
    };
    // Twelve levels done: levels 1 to 13 can be chosen.
    const Case cases[] = {
        {"Page Down stops at the next level", 5, {VK_NEXT}, 0, 13},
        {"Page Down", 1, {VK_NEXT}, 0, 11},
        {"Page Up stops at 1", 7, {VK_PRIOR}, 0, 1},
        {"Page Up", 13, {VK_PRIOR}, 0, 3},
        {"Down", 5, {VK_DOWN}, 0, 6},
        {"Down on the next level", 13, {VK_DOWN}, 0, 13},
        {"Up", 5, {VK_UP}, 0, 4},
        {"Up on level 1", 1, {VK_UP}, 0, 1},
        {"mouse down", 5, {}, 51, 6},
        {"mouse down on the next level", 13, {}, 51, 13},
        {"mouse up", 5, {}, -51, 4},
        {"mouse up on level 1", 1, {}, -200, 1},
        {"Left and Right do nothing", 5, {VK_LEFT, VK_RIGHT}, 0, 5},
    };
    // Page Up and Page Down move ten levels and stop at 1 and at TopLevel, 13 here. Up and Down
    // move one, mouse motion past 50 moves like them, and nothing wraps.
    game->Player = AddPlayer("ME", 12);
    for (const Case& c : cases) {
        auto* form = Open<CLevelForm>();
        form->SelectedLevel = c.from;
        Input(c.keys, c.dy);
        ASSERT_EQ(owner->TextForm, form) << c.what;
        EXPECT_EQ(form->SelectedLevel, c.to) << c.what;
    }
    // Held, Down steps every 100 ms and Page Down every 200 ms.
    auto* form = Open<CLevelForm>();
    form->SelectedLevel = 1;
    // 11 frames span 200 ms, so Down steps at 0, 100 and 200 ms and goes from 1 to 4.
    for (int frame = 0; frame < 11; ++frame)
        Input({VK_DOWN}, 0, 20, /*hold=*/true);
    EXPECT_EQ(form->SelectedLevel, 4);
    screen->KeyUp(VK_DOWN);
    // LevelsDone 100 lifts TopLevel to 101 so Page Down is not stopped. It steps at 0 and 200 ms,
    // from 1 to 11 to 21.
    game->Player->LevelsDone = 100;
    form->SelectedLevel = 1;
    for (int frame = 0; frame < 11; ++frame)
        Input({VK_NEXT}, 0, 20, /*hold=*/true);
    EXPECT_EQ(form->SelectedLevel, 21);
}

// --- HISCORE ---

TEST_F(TextScreenTest, HiscoreShowsBothTopTenTables)
{
    CScoreHistory* a = AddPlayer("ANNA");
    CScoreHistory* b = AddPlayer("BOB");
    // The total shown for a level adds up the scores so far. At level 2, BOB has 500 + 100 = 600
    // and ANNA 300 + 200 = 500, so the totals table orders them differently from the level-2
    // scores.
    a->StoreScore(300, 1);
    b->StoreScore(500, 1);
    a->StoreScore(200, 2);
    b->StoreScore(100, 2);
    struct Case {
        int level;
        std::vector<std::pair<std::string, int>> scores, totals;
    };
    const Case cases[] = {
        {1, {{"BOB", 500}, {"ANNA", 300}}, {{"BOB", 500}, {"ANNA", 300}}},
        {2, {{"ANNA", 200}, {"BOB", 100}}, {{"BOB", 600}, {"ANNA", 500}}},
        {3, {}, {}},
    };
    for (const Case& c : cases) {
        auto* form = Open<CHiscoreForm>();
        // The hiscore screen opens on level 1.
        EXPECT_EQ(form->Level, 1);
        form->SetLevel(c.level);
        DrawScreen();
        std::vector<ShownText> expected = {{"HISCORE . LEVEL " + std::to_string(c.level), 400, C, 25},
                                           {"LEVEL SCORE", 20, L, 65},
                                           {"TOTAL SCORE", 20, L, 340}};
        // Both tables always have ten rows, 20 apart: the rank at x 35, the name at 70 and the
        // number right-aligned at 780. Empty rows show Nobody and 0.
        auto table = [&](const std::vector<std::pair<std::string, int>>& rows, int y) {
            for (int i = 0; i < 10; ++i) {
                const bool filled = i < static_cast<int>(rows.size());
                expected.push_back({std::to_string(i + 1) + ".", 35, L, y + 20 * i});
                expected.push_back({filled ? rows[i].first : "Nobody", 70, L, y + 20 * i});
                expected.push_back({std::to_string(filled ? rows[i].second : 0), 780, R, y + 20 * i});
            }
        };
        table(c.scores, 90);
        table(c.totals, 365);
        ExpectShown(expected, "level " + std::to_string(c.level));
    }
}

TEST_F(TextScreenTest, HiscoreStepsThroughTheLevels)
{
    struct Case {
        const char* what;
        int from;
        std::initializer_list<int> keys;
        int dy;
        int to;
    };
    // Left and Right move one level and Up and Down move ten. A move that would leave 1 to 200 is
    // dropped, not clamped, so Down from 5 and Up from 195 stay while Up from 190 reaches 200.
    // Mouse down lowers the level and mouse up raises it.
    const Case cases[] = {
        {"Right", 1, {VK_RIGHT}, 0, 2},        {"Up", 1, {VK_UP}, 0, 11},
        {"Left on level 1", 1, {VK_LEFT}, 0, 1}, {"Down on level 1", 1, {VK_DOWN}, 0, 1},
        {"Down from 5 does not clamp", 5, {VK_DOWN}, 0, 5}, {"Down", 15, {VK_DOWN}, 0, 5},
        {"Up from 195 does not clamp", 195, {VK_UP}, 0, 195}, {"Right from 195", 195, {VK_RIGHT}, 0, 196},
        {"Right on the last level", 200, {VK_RIGHT}, 0, 200}, {"Up from 190", 190, {VK_UP}, 0, 200},
        {"mouse down lowers", 7, {}, 51, 6},   {"mouse up raises", 7, {}, -51, 8},
        {"Enter and Space do nothing", 7, {VK_RETURN, VK_SPACE}, 0, 7},
    };
    AddPlayer("ANNA")->StoreScore(42, 196);
    for (const Case& c : cases) {
        auto* form = Open<CHiscoreForm>();
        form->SetLevel(c.from);
        Input(c.keys, c.dy);
        ASSERT_EQ(owner->TextForm, form) << c.what;
        EXPECT_EQ(form->Level, c.to) << c.what;
        // SetLevel and each move refresh TopScoreList, and only level 196 holds ANNA's 42.
        EXPECT_EQ((*form->TopScoreList)[0].Score, c.to == 196 ? 42 : 0) << c.what;
    }
    auto* form = Open<CHiscoreForm>();
    Click();
    // A click neither closes nor changes the hiscore screen.
    EXPECT_EQ(owner->TextForm, form);
}

// --- SCORE SHEET ---

TEST_F(TextScreenTest, ScoreSheetShowsTwentyLevelsBrightWhereThePlayerIsBest)
{
    CScoreHistory* me = AddPlayer("ME");
    CScoreHistory* rival = AddPlayer("RIVAL");
    // Level 1 is the player's alone, and on level 2 the rival's 80 beats the player's 50. Level
    // 185 is the rival's and level 200 the player's. Rows where the player's score equals the
    // best, including 0 against 0, are bright.
    me->StoreScore(100, 1);
    me->StoreScore(50, 2);
    rival->StoreScore(80, 2);
    rival->StoreScore(70, 185);
    me->StoreScore(90, 200);
    game->Player = me;
    for (int page : {1, 10}) {
        auto* form = Open<CScoreSheet>();
        EXPECT_EQ(form->Page, 1);
        form->Page = page;
        DrawScreen();
        std::vector<ShownText> expected = {
            {"SCORE SHEET   ME", 400, C, 25}, {"LEVEL", 15, L, 65}, {"SCORE", 450, R, 65}, {"HISCORE", 785, R, 65}};
        for (int i = 1; i <= 20; ++i) {
            // Page p shows levels 20 * (p - 1) + 1 to 20 * p, so page 10 covers 181 to 200.
            const int n = 20 * (page - 1) + i;
            const int s = me->GetScore(n), b = std::max(s, rival->GetScore(n));
            const int y = 90 + 22 * (i - 1);
            expected.push_back({std::to_string(n) + ".", 15, L, y, s == b});
            expected.push_back({std::to_string(s), 450, R, y, s == b});
            expected.push_back({std::to_string(b), 785, R, y, s == b});
        }
        ExpectShown(expected, "page " + std::to_string(page));
    }
}

TEST_F(TextScreenTest, ScoreSheetTurnsItsTenPages)
{
    struct Case {
        const char* what;
        int from;
        std::initializer_list<int> keys;
        int dy;
        int to;
    };
    // There are ten pages. Left, Right and mouse motion past 50 turn one page and stop at 1 and
    // 10, and mouse down turns forward.
    const Case cases[] = {
        {"Right", 1, {VK_RIGHT}, 0, 2},     {"Right on the last page", 10, {VK_RIGHT}, 0, 10},
        {"Left", 5, {VK_LEFT}, 0, 4},       {"Left on page 1", 1, {VK_LEFT}, 0, 1},
        {"mouse down", 5, {}, 51, 6},       {"mouse down on the last page", 10, {}, 80, 10},
        {"mouse up", 5, {}, -51, 4},        {"mouse up on page 1", 1, {}, -80, 1},
        {"Up, Down, Enter and Space do nothing", 5, {VK_UP, VK_DOWN, VK_RETURN, VK_SPACE}, 0, 5},
    };
    game->Player = AddPlayer("ME");
    for (const Case& c : cases) {
        auto* form = Open<CScoreSheet>();
        form->Page = c.from;
        Input(c.keys, c.dy);
        ASSERT_EQ(owner->TextForm, form) << c.what;
        EXPECT_EQ(form->Page, c.to) << c.what;
    }
}

// --- CREDITS ---

TEST_F(TextScreenTest, CreditsListSixRoles)
{
    Open<CCreditForm>();
    DrawScreen();
    const char* team = "THE QUORVIN TEAM";
    ExpectShown({{"CREDITS", 400, C, 25, true},
                 {"PROGRAMMING", 15, L, 65, true},
                 {team, 785, R, 90},
                 {"GRAPHICS", 15, L, 135, true},
                 {team, 785, R, 160},
                 {"SOUND FX", 15, L, 205, true},
                 {team, 785, R, 230},
                 {"LEVEL DESIGN", 15, L, 275, true},
                 {team, 785, R, 300},
                 {"AND ITS CONTRIBUTORS", 785, R, 325},
                 {"BETA TESTING", 15, L, 370, true},
                 {team, 785, R, 395},
                 {"MUSIC", 15, L, 440, true},
                 {team, 785, R, 465}});
    // Enter, Space, the arrows, mouse motion and a click all leave the credits open.
    Input({VK_RETURN, VK_SPACE, VK_UP, VK_DOWN}, 200);
    Click();
    EXPECT_NE(owner->TextForm, nullptr);
}

// --- every screen ---

TEST_F(TextScreenTest, EscReturnsToTheMenuWithItsHighlightWhereItWas)
{
    // Three levels done gives the level chooser a player to show.
    game->Player = AddPlayer("ME", 3);
    const std::function<void()> opens[] = {
        [&] { Open<CPlayerForm>(); }, [&] { Open<CNewPlayerForm>(); }, [&] { Open<CLevelForm>(); },
        [&] { Open<CHiscoreForm>(); }, [&] { Open<CScoreSheet>(); }, [&] { Open<CCreditForm>(); },
    };
    owner->CurrentMenu = owner->MainMenu;
    owner->MainMenu->Selected = 3;
    // Every screen closes on Esc back to the main menu, with its highlight still on item 3 and no
    // quit request.
    for (const auto& open : opens) {
        open();
        Input({VK_ESCAPE});
        EXPECT_EQ(owner->TextForm, nullptr);
        EXPECT_EQ(owner->CurrentMenu, owner->MainMenu);
        EXPECT_EQ(owner->MainMenu->Selected, 3);
        EXPECT_FALSE(game->QuitRequested);
    }
}

TEST_F(TextScreenTest, MainMenuItemsOpenTheirScreens)
{
    game->Player = AddPlayer("ME");
    owner->CurrentMenu = owner->MainMenu;
    struct Case {
        int item;
        std::function<bool(CTextForm*)> is;
    };
    const Case cases[] = {
        {0, [](CTextForm* f) { return dynamic_cast<CLevelForm*>(f) != nullptr; }},
        {1, [](CTextForm* f) { return dynamic_cast<CScoreSheet*>(f) != nullptr; }},
        {2, [](CTextForm* f) { return dynamic_cast<CPlayerForm*>(f) != nullptr; }},
        {3, [](CTextForm* f) { return dynamic_cast<CHiscoreForm*>(f) != nullptr; }},
        {4, [](CTextForm* f) { return dynamic_cast<CCreditForm*>(f) != nullptr; }},
    };
    EXPECT_EQ(owner->MainMenu->Items,
              (std::vector<std::string>{"PLAY", "SCORE SHEET", "CHOOSE PLAYER", "HISCORE", "CREDITS", "QUIT"}));
    // Items 0 to 4 each open their own screen, and Esc closes it before the next item is tried.
    // Item 5, QUIT, requests a quit and opens no screen.
    for (const Case& c : cases) {
        owner->MainMenu->Selected = static_cast<std::int16_t>(c.item);
        Input({VK_RETURN});
        EXPECT_TRUE(c.is(owner->TextForm)) << c.item;
        Input({VK_ESCAPE});
        ASSERT_EQ(owner->TextForm, nullptr);
    }
    owner->MainMenu->Selected = 5;
    Input({VK_RETURN});
    EXPECT_TRUE(game->QuitRequested);
    EXPECT_EQ(owner->TextForm, nullptr);
}

TEST_F(TextScreenTest, TheStartMenuComesOnlyFirst)
{
    MakeOwner(/*firstMenu=*/true);
    // Building the start menu turns FirstMenu off, so a later owner shows the main menu.
    EXPECT_FALSE(game->FirstMenu);
    ASSERT_NE(owner->CurrentMenu, owner->MainMenu);
    EXPECT_EQ(owner->CurrentMenu->MenuId, StartMenuId);
    EXPECT_EQ(owner->CurrentMenu->Items, (std::vector<std::string>{"CHOOSE PLAYER", "QUIT"}));
    DrawScreen();
    // The two start items at 265 and 300, and the six main items from 195, follow the same
    // 35-apart centring as in the menu engine test.
    ExpectShown({{"CHOOSE PLAYER", 400, C, 265, true}, {"QUIT", 400, C, 300}});
    owner->CurrentMenu->Selected = 1;
    // Space on QUIT quits from the start menu, as Enter does from the main menu.
    Input({VK_SPACE});
    EXPECT_TRUE(game->QuitRequested);

    MakeOwner(/*firstMenu=*/false);
    EXPECT_EQ(owner->CurrentMenu, owner->MainMenu);
    EXPECT_EQ(owner->MainMenu->MenuId, MainMenuId);
    DrawScreen();
    std::vector<ShownText> expected;
    for (int i = 0; i < 6; ++i)
        expected.push_back({owner->MainMenu->Items[i], 400, C, 195 + 35 * i, i == 0});
    ExpectShown(expected);
}

}  // namespace
