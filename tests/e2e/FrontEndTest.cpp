// The front end through the real frame loop: from the splash to a player, a level, the in-game
// menus and back, the score screens, and the end of the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/GameClock.h"
#include "app/MainForm.h"
#include "core/Screen.h"
#include "frontend/GameMenus.h"
#include "frontend/HiscoreScreens.h"
#include "frontend/LevelChooser.h"
#include "frontend/MenuMain.h"
#include "frontend/MovingMenuLogo.h"
#include "frontend/PlayerScreens.h"
#include "profile/ScoreHandler.h"
#include "frontend/SplashScreen.h"
#include "platform/FileLock.h"
#include "platform/VirtualKeys.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "support/ScratchFolder.h"
#include "support/TestWorld.h"
#include "support/WithoutRights.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A patch of floor with the ball's start and, one cell to its right, the goal flag.
void WriteGoalLevel(const fs::path& file)
{
    CLevel level;
    for (int row = 3; row <= 7; ++row)
        for (int col = 2; col <= 10; ++col)
            level.Ground[CellIndex(col, row)] = StoredFromGround(GroundCode::Empty);
    level.Sprites[CellIndex(6, 5)] = SpriteCode::GoalFlag;
    level.Objects[0] = {ObjectKind::BallStart, 0, 5, 5, 0, 0};
    level.SaveToFile(file);
}

// Floor that drains the ball's energy in a few frames once it rolls.
void WriteDrainLevel(const fs::path& file)
{
    CLevel level;
    for (int row = 3; row <= 7; ++row)
        for (int col = 2; col <= 10; ++col)
            level.Ground[CellIndex(col, row)] = StoredFromGround(GroundCode::Empty);
    level.Objects[0] = {ObjectKind::BallStart, 0, 5, 5, 0, 0};
    level.Objects[1] = {ObjectKind::EnergyDrop, 0, 32000, 0, 0, 0};
    level.SaveToFile(file);
}

class FrontEnd : public ::testing::Test {
protected:
    // One frame; and, when it started the pause of a state change, the frames through it.
    void Frame()
    {
        w.Frame();
        while (MainForm->zoModeShift.Enabled())
            w.Frame();
    }
    void Press(int key)
    {
        w.backend.PushKey(key);
        Frame();
    }
    bool RunUntil(const std::function<bool()>& done, int limit = 1000)
    {
        for (int i = 0; i < limit && !done(); ++i) {
            if (Game->State == gsPlay && Game->Board && Game->Board->Ball && !Game->Board->Ball->GoalReached &&
                pushing)
                w.backend.PushMotion(3, 0);
            Frame();
        }
        return done();
    }

    CMenuHandler* OpenMenu() const
    {
        if (Game->State == gsMenu)
            return Game->Menu;
        return Game->Board ? Game->Board->Menu : nullptr;
    }
    std::string Highlighted() const
    {
        CMenuHandler* menu = OpenMenu();
        if (!menu || !menu->CurrentMenu)
            return "";
        return menu->CurrentMenu->Items[menu->CurrentMenu->Selected];
    }
    // Down until the item is bright, then Enter.
    void Choose(const std::string& item)
    {
        for (int i = 0; i < 8 && Highlighted() != item; ++i)
            Press(VK_DOWN);
        ASSERT_EQ(Highlighted(), item);
        Press(VK_RETURN);
    }

    // The next frame shown is the menu's alone: black, the logo, and the menu over it.
    void ExpectMenuFrame()
    {
        Frame();
        ASSERT_EQ(Game->State, gsMenu);
        Surface& back = MainForm->zoDxDraw.Back();
        GameScreen->Clear();
        ASSERT_EQ(Game->Menu->Children.size(), 1u);
        Game->Menu->Children[0]->Draw();
        Game->Menu->Draw();
        ASSERT_EQ(back.Width(), w.Screen().Width());
        EXPECT_EQ(std::memcmp(back.Data(), w.Screen().Data(), sizeof(Pixel) * back.Width() * back.Height()), 0);
    }

    void StartToTheStartMenu()
    {
        w.StartUp();
        w.Frames(5);
        ASSERT_EQ(Game->State, gsSplash);
        Press(VK_ESCAPE);
        ASSERT_EQ(Game->State, gsMenu);
    }

    // From the start menu to the main menu with a new player of that name.
    void NewPlayer(const std::string& name)
    {
        Choose("CHOOSE PLAYER");
        ASSERT_NE(dynamic_cast<CPlayerForm*>(Game->Menu->TextForm), nullptr);
        Press(VK_RETURN);  // NEW PLAYER
        ASSERT_NE(dynamic_cast<CNewPlayerForm*>(Game->Menu->TextForm), nullptr);
        for (char c : name)
            Press(c);
        Press(VK_RETURN);
    }

    // The main menu's "PLAY" and the level chooser's highlighted level.
    void PlayHighlightedLevel()
    {
        Choose("PLAY");
        ASSERT_NE(dynamic_cast<CLevelForm*>(Game->Menu->TextForm), nullptr);
        Press(VK_RETURN);
    }

    void ChooseALevelThatCannotBeRead(const std::string& error);

    TestWorld w;
    bool pushing = true;
};

TEST_F(FrontEnd, FromTheSplashThroughTwoLevelsAndTheScoresToTheEnd)
{
    WriteGoalLevel(w.Dir() / "Levels" / "level1.lvl");
    WriteGoalLevel(w.Dir() / "Levels" / "level2.lvl");
    StartToTheStartMenu();
    EXPECT_EQ(Game->Menu->CurrentMenu->Items, (std::vector<std::string>{"CHOOSE PLAYER", "QUIT"}));
    EXPECT_EQ(Highlighted(), "CHOOSE PLAYER");
    ExpectMenuFrame();
    ASSERT_EQ(Game->Menu->Children.size(), 1u);
    EXPECT_NE(dynamic_cast<CMovingMenuLogo*>(Game->Menu->Children[0]), nullptr);

    NewPlayer("ANNA");
    ASSERT_NE(Game->Player, nullptr);
    EXPECT_EQ(Game->Player->Name, "ANNA");
    EXPECT_EQ(Game->Menu->TextForm, nullptr);
    EXPECT_EQ(Game->Menu->CurrentMenu, static_cast<CMenuMain*>(Game->Menu)->MainMenu);
    EXPECT_EQ(ReadAllBytes(w.Dir() / "Players" / "ANNA.sco"), std::vector<std::uint8_t>(1604, 0));
    EXPECT_EQ(Highlighted(), "PLAY");
    ExpectMenuFrame();

    // Level 1: set up once by the chooser and once more by the restart the chooser asked for.
    const int stopsBefore = w.backend.mixer->CountStops("menuintro");
    PlayHighlightedLevel();
    ASSERT_EQ(Game->State, gsPlay);
    EXPECT_EQ(Game->Level, 1);
    EXPECT_EQ(Game->Menu, nullptr);
    EXPECT_EQ(w.backend.mixer->CountStops("menuintro"), stopsBefore + 1);
    CBoard* first = Game->Board;
    Frame();
    EXPECT_FALSE(first->Alive);
    ASSERT_NE(Game->Board, nullptr);
    EXPECT_NE(Game->Board, first);
    EXPECT_EQ(Game->State, gsPlay);

    ASSERT_TRUE(RunUntil([] { return Game->Board->Ball->GoalReached; }));
    ASSERT_TRUE(RunUntil([this] { return Highlighted() == "NEXT LEVEL"; }));
    const std::int32_t score = Game->Board->Ball->Score;
    EXPECT_GT(score, 0);
    EXPECT_EQ(Game->Player->GetScore(1), score);
    EXPECT_TRUE(GameScreen->HalfBrightOn);
    EXPECT_FALSE(Game->Board->Paused);
    EXPECT_EQ(Game->Board->Menu->CurrentMenu->Items,
              (std::vector<std::string>{"NEXT LEVEL", "REPLAY", "QUIT"}));

    // "NEXT LEVEL": the same board, the next file.
    CBoard* board = Game->Board;
    Press(VK_RETURN);
    EXPECT_EQ(Game->State, gsPlay);
    EXPECT_EQ(Game->Board, board);
    EXPECT_EQ(Game->Level, 2);
    EXPECT_EQ(Game->LevelFile, "level2.lvl");
    EXPECT_EQ(board->Menu, nullptr);
    EXPECT_FALSE(GameScreen->HalfBrightOn);
    EXPECT_FALSE(board->Ball->GoalReached);

    // Esc and "QUIT": back to the main menu, with the highlight on "PLAY".
    pushing = false;
    Frame();
    Press(VK_ESCAPE);
    ASSERT_NE(dynamic_cast<CMenuGameEsc*>(board->Menu), nullptr);
    EXPECT_TRUE(board->Paused);
    EXPECT_TRUE(GameScreen->HalfBrightOn);
    Press(VK_ESCAPE);  // nothing in an in-game menu
    EXPECT_EQ(Highlighted(), "CONTINUE");
    Choose("QUIT");
    ASSERT_EQ(Game->State, gsMenu);
    EXPECT_EQ(Game->Board, nullptr);
    EXPECT_FALSE(board->Alive);
    EXPECT_FALSE(GameScreen->HalfBrightOn);
    EXPECT_EQ(Game->Menu->CurrentMenu, static_cast<CMenuMain*>(Game->Menu)->MainMenu);
    EXPECT_EQ(Highlighted(), "PLAY");
    ExpectMenuFrame();

    // The recorded score on the score sheet and in the hiscores.
    Choose("SCORE SHEET");
    auto* sheet = dynamic_cast<CScoreSheet*>(Game->Menu->TextForm);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Page, 1);
    EXPECT_EQ(Game->Player->GetScore(1), score);
    EXPECT_EQ(Game->ScoreHandler->BestScore(1), score);
    Press(VK_ESCAPE);
    EXPECT_EQ(Highlighted(), "SCORE SHEET");
    Choose("HISCORE");
    auto* hiscore = dynamic_cast<CHiscoreForm*>(Game->Menu->TextForm);
    ASSERT_NE(hiscore, nullptr);
    EXPECT_EQ(hiscore->Level, 1);
    EXPECT_EQ((*hiscore->TopScoreList)[0], (CScoreListElement{"ANNA", score}));
    EXPECT_EQ((*hiscore->TopScoreList)[1], (CScoreListElement{"Nobody", 0}));
    EXPECT_EQ((*hiscore->TopTotalList)[0], (CScoreListElement{"ANNA", score}));
    Press(VK_ESCAPE);

    // "QUIT" ends the program after its frame.
    Choose("QUIT");
    EXPECT_TRUE(GetApplication().Closed());

    // The file: one level done, its score and its total, the rest zero.
    std::vector<std::uint8_t> expected(1604, 0);
    auto put = [&](std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            expected[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    };
    put(0, 1);
    put(4, score);
    put(8, score);
    EXPECT_EQ(ReadAllBytes(w.Dir() / "Players" / "ANNA.sco"), expected);
}

TEST_F(FrontEnd, AClickSpaceAndEnterTogetherStartTheLevelOnce)
{
    WriteGoalLevel(w.Dir() / "Levels" / "level1.lvl");
    StartToTheStartMenu();
    NewPlayer("FAY");
    Choose("PLAY");
    ASSERT_NE(dynamic_cast<CLevelForm*>(Game->Menu->TextForm), nullptr);
    const int stops = w.backend.mixer->CountStops("menuintro");
    w.backend.PushButton(0, true);
    w.backend.PushKeyDown(VK_SPACE);
    w.backend.PushKeyDown(VK_RETURN);
    w.Frame();
    ASSERT_EQ(Game->State, gsPlay);
    ASSERT_NE(Game->Board, nullptr);
    EXPECT_EQ(Game->Level, 1);
    // A second start would have made a second board and stopped the music once more.
    EXPECT_EQ(w.backend.mixer->CountStops("menuintro"), stops + 1);
    EXPECT_TRUE(Game->Board->RestartRequested);
    w.backend.PushButton(0, false);
    w.backend.PushKeyUp(VK_SPACE);
    w.backend.PushKeyUp(VK_RETURN);
    Frame();
    EXPECT_EQ(Game->State, gsPlay);
    EXPECT_FALSE(GetApplication().Closed());
}

TEST_F(FrontEnd, EscInTheFrameTheSplashEndsItselfLeavesTheStartMenu)
{
    w.StartUp();
    for (int guard = 0; !(Game->Splash && Game->Splash->Phase == 3) && guard < 2000; ++guard)
        w.Frame();
    ASSERT_EQ(Game->State, gsSplash);
    w.backend.PushKey(VK_ESCAPE);
    Frame();
    ASSERT_EQ(Game->State, gsMenu);
    // Entering the menu twice would have shown the main menu; the Esc must not quit it either.
    EXPECT_EQ(Game->Menu->CurrentMenu->Items, (std::vector<std::string>{"CHOOSE PLAYER", "QUIT"}));
    EXPECT_FALSE(Game->QuitRequested);
    EXPECT_EQ(w.backend.mixer->CountPlays("menuintro"), 1);
    Frame();
    EXPECT_FALSE(GetApplication().Closed());
}

TEST_F(FrontEnd, GameOverThenRestartAndQuit)
{
    WriteDrainLevel(w.Dir() / "Levels" / "level1.lvl");
    StartToTheStartMenu();
    NewPlayer("BO");
    PlayHighlightedLevel();
    ASSERT_EQ(Game->State, gsPlay);
    Frame();  // the restart the chooser asked for

    ASSERT_TRUE(RunUntil([this] { return Highlighted() == "RESTART"; }));
    CBoard* board = Game->Board;
    ASSERT_NE(dynamic_cast<CMenuGameOver*>(board->Menu), nullptr);
    EXPECT_EQ(board->Menu->CurrentMenu->Items, (std::vector<std::string>{"RESTART", "QUIT"}));
    EXPECT_TRUE(board->Paused);
    EXPECT_TRUE(GameScreen->HalfBrightOn);

    // "RESTART": the same level on a new board, with no pause.
    Press(VK_RETURN);
    EXPECT_EQ(Game->State, gsPlay);
    EXPECT_FALSE(board->Alive);
    ASSERT_NE(Game->Board, nullptr);
    EXPECT_NE(Game->Board, board);
    EXPECT_EQ(Game->Board->Menu, nullptr);
    EXPECT_FALSE(GameScreen->HalfBrightOn);
    EXPECT_EQ(Game->Level, 1);
    EXPECT_EQ(Game->Board->Ball->Energy, 1000);

    ASSERT_TRUE(RunUntil([this] { return Highlighted() == "RESTART"; }));
    Choose("QUIT");
    ASSERT_EQ(Game->State, gsMenu);
    EXPECT_EQ(Highlighted(), "PLAY");
    EXPECT_EQ(Game->Player->GetScore(1), 0);
    EXPECT_EQ(ReadAllBytes(w.Dir() / "Players" / "BO.sco"), std::vector<std::uint8_t>(1604, 0));
}

TEST_F(FrontEnd, EscInTheEscMenuChangesNothingAndContinueResumes)
{
    WriteGoalLevel(w.Dir() / "Levels" / "level1.lvl");
    StartToTheStartMenu();
    NewPlayer("CY");
    PlayHighlightedLevel();
    Frame();
    pushing = false;
    Press(VK_ESCAPE);
    CBoard* board = Game->Board;
    ASSERT_NE(board->Menu, nullptr);
    const double x = board->Ball->X;
    w.backend.PushMotion(40, 0);
    Frame();
    EXPECT_EQ(board->Ball->X, x) << "the ball stands while the menu is open";
    Press(VK_RETURN);  // "CONTINUE"
    EXPECT_EQ(board->Menu, nullptr);
    EXPECT_FALSE(board->Paused);
    EXPECT_FALSE(GameScreen->HalfBrightOn);
    EXPECT_EQ(Game->Board, board);
    for (int i = 0; i < 5; ++i) {
        w.backend.PushMotion(5, 0);
        Frame();
    }
    EXPECT_GT(board->Ball->X, x);
}

TEST_F(FrontEnd, ALevelWithoutAFileReturnsToTheMainMenuAtOnce)
{
    StartToTheStartMenu();
    NewPlayer("DI");
    const int plays = w.backend.mixer->CountPlays("menuintro");
    const int stops = w.backend.mixer->CountStops("menuintro");
    PlayHighlightedLevel();
    EXPECT_EQ(Game->State, gsMenu);
    EXPECT_EQ(Game->Board, nullptr);
    EXPECT_EQ(Game->Menu->TextForm, nullptr);
    EXPECT_EQ(Highlighted(), "PLAY");
    // No pause and no break in the music.
    const int presents = w.backend.presentCount;
    w.Frame();
    EXPECT_EQ(w.backend.presentCount, presents + 1);
    EXPECT_EQ(w.backend.mixer->CountPlays("menuintro"), plays);
    EXPECT_EQ(w.backend.mixer->CountStops("menuintro"), stops);
    ExpectMenuFrame();
}

// Level 1 is there but cannot be read: choosing it shows its one error and goes back to the
// main menu at once, as a missing level does, without a frame of play or a pause between.
void FrontEnd::ChooseALevelThatCannotBeRead(const std::string& error)
{
    StartToTheStartMenu();
    NewPlayer("UR");
    Choose("PLAY");
    ASSERT_NE(dynamic_cast<CLevelForm*>(Game->Menu->TextForm), nullptr);
    const int presents = w.backend.presentCount;
    ::testing::internal::CaptureStderr();
    w.backend.PushKey(VK_RETURN);
    w.Frame();
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(w.backend.errorBoxes.size(), 1u);
    EXPECT_EQ(w.backend.errorBoxes[0], error + ".");
    EXPECT_NE(said.find("Quorvin: " + error + ".\n"), std::string::npos) << said;
    ASSERT_EQ(Game->State, gsMenu);
    EXPECT_EQ(Game->Board, nullptr);
    EXPECT_EQ(Game->Menu->TextForm, nullptr);
    EXPECT_EQ(Highlighted(), "PLAY");
    EXPECT_EQ(w.backend.presentCount, presents);  // the frame the error ended is not shown
    ExpectMenuFrame();
    EXPECT_EQ(LastGameState, gsMenu);
    EXPECT_FALSE(MainForm->zoModeShift.Enabled());
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(w.backend.errorBoxes.size(), 1u);
    EXPECT_EQ(Game->State, gsMenu);
    EXPECT_EQ(Game->Menu->TextForm, nullptr);
}

TEST_F(FrontEnd, ALevelFileThatCannotBeOpenedShowsTheErrorThenTheMainMenu)
{
    WriteGoalLevel(w.Dir() / "Levels" / "level1.lvl");
    fs::permissions(w.Dir() / "Levels" / "level1.lvl", fs::perms::none);
    WithoutRights(w.Dir(), [&] { ChooseALevelThatCannotBeRead("Cannot open file Levels/level1.lvl"); });
}

TEST_F(FrontEnd, ALevelFileWhoseReadFailsShowsTheErrorThenTheMainMenu)
{
    // A regular file to the system whose first bytes cannot be read: a read error at any rights.
    fs::create_symlink("/proc/self/mem", w.Dir() / "Levels" / "level1.lvl");
    ChooseALevelThatCannotBeRead("Cannot read file Levels/level1.lvl");
}

TEST_F(FrontEnd, ANameThatCannotBeSavedShowsTheErrorAndKeepsTheScreen)
{
    StartToTheStartMenu();
    Choose("CHOOSE PLAYER");
    Press(VK_RETURN);
    for (char c : std::string("EVE"))
        Press(c);
    fs::remove_all(w.Dir() / "Players");
    ::testing::internal::CaptureStderr();
    Press(VK_RETURN);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(w.backend.errorBoxes.size(), 1u);
    EXPECT_EQ(w.backend.errorBoxes[0], "Cannot create file Players/EVE.sco.");
    EXPECT_EQ(said, "Quorvin: Cannot create file Players/EVE.sco.\n");
    auto* form = dynamic_cast<CNewPlayerForm*>(Game->Menu->TextForm);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PlayerName, "EVE");
    EXPECT_EQ(Game->Player, nullptr);
    EXPECT_TRUE(Game->ScoreHandler->GetPlayers().empty());
    // The game goes on: the screen still types, and Esc goes back to the start menu.
    const int presents = w.backend.presentCount;
    Press('N');
    EXPECT_EQ(form->PlayerName, "EVEN");
    EXPECT_GT(w.backend.presentCount, presents);
    Press(VK_ESCAPE);
    EXPECT_EQ(Game->Menu->TextForm, nullptr);
    EXPECT_EQ(Highlighted(), "CHOOSE PLAYER");
    EXPECT_FALSE(GetApplication().Closed());
}

TEST_F(FrontEnd, EscInTheStartMenuEndsTheProgram)
{
    StartToTheStartMenu();
    const int presents = w.backend.presentCount;
    Press(VK_ESCAPE);
    EXPECT_TRUE(GetApplication().Closed());
    EXPECT_EQ(w.backend.presentCount, presents + 1) << "the frame is shown before the window closes";
}

TEST_F(FrontEnd, AnExistingPlayerIsChosenFromTheList)
{
    {
        std::vector<std::uint8_t> bytes(1604, 0);
        bytes[0] = 4;
        WriteAllBytes(w.Dir() / "Players" / "Zed.sco", bytes);
    }
    StartToTheStartMenu();
    Choose("CHOOSE PLAYER");
    Press(VK_DOWN);
    Press(VK_RETURN);
    ASSERT_NE(Game->Player, nullptr);
    EXPECT_EQ(Game->Player->Name, "Zed");
    EXPECT_EQ(Highlighted(), "PLAY");
    Press(VK_RETURN);
    auto* levels = dynamic_cast<CLevelForm*>(Game->Menu->TextForm);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->SelectedLevel, 5);
}

// Another window's game is stood for by a hold of this process on the player's file.
TEST_F(FrontEnd, APlayerPlayingInAnotherWindowIsToldOfAndTheChooserComesBack)
{
    const fs::path zedFile = w.Dir() / "Players" / "Zed.sco";
    std::vector<std::uint8_t> bytes(1604, 0);
    bytes[0] = 4;
    WriteAllBytes(zedFile, bytes);
    auto otherWindow = std::make_unique<FileLock>(zedFile);
    auto eveWindow = std::make_unique<FileLock>(w.Dir() / "Players" / "EVE.sco");
    StartToTheStartMenu();

    // From the list: the box, and the list stays with Zed highlighted.
    Choose("CHOOSE PLAYER");
    Press(VK_DOWN);
    Press(VK_RETURN);
    ASSERT_EQ(w.backend.messageBoxes.size(), 1u);
    EXPECT_EQ(w.backend.messageBoxes[0], "Zed is playing in another window");
    auto* list = dynamic_cast<CPlayerForm*>(Game->Menu->TextForm);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Selected, 1);
    EXPECT_EQ(Game->Player, nullptr);

    // A new name that the other window has just taken: the box, then the list again.
    Press(VK_UP);
    Press(VK_RETURN);
    for (char c : std::string("EVE"))
        Press(c);
    Press(VK_RETURN);
    ASSERT_EQ(w.backend.messageBoxes.size(), 2u);
    EXPECT_EQ(w.backend.messageBoxes[1], "EVE is playing in another window");
    ASSERT_NE(dynamic_cast<CPlayerForm*>(Game->Menu->TextForm), nullptr);
    EXPECT_EQ(Game->Player, nullptr);
    EXPECT_FALSE(fs::exists(w.Dir() / "Players" / "EVE.sco"));
    Press(VK_ESCAPE);
    EXPECT_EQ(Highlighted(), "CHOOSE PLAYER");

    // The other window plays Zed on to level 6 and ends: Zed is chosen here with that.
    bytes[0] = 6;
    WriteAllBytes(zedFile, bytes);
    otherWindow.reset();
    Choose("CHOOSE PLAYER");
    Press(VK_DOWN);
    Press(VK_RETURN);
    ASSERT_NE(Game->Player, nullptr);
    EXPECT_EQ(Game->Player->Name, "Zed");
    EXPECT_EQ(w.backend.messageBoxes.size(), 2u);
    Press(VK_RETURN);  // PLAY
    auto* levels = dynamic_cast<CLevelForm*>(Game->Menu->TextForm);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->SelectedLevel, 7);
    EXPECT_EQ(FileLock(zedFile).GetState(), FileLock::State::HeldElsewhere);
}

}  // namespace
