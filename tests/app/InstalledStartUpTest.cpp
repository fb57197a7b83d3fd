// An installed program started from any folder: its shipped levels beside its executable, the
// player's data in the user's data folder, and a start-up that stops when there is no place for it.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "app/ProgramMain.h"
#include "core/Game.h"
#include "editor/EditorPanel.h"
#include "editor/LevelEditor.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DataFolders.h"
#include "platform/headless/HeadlessBackend.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "profile/ScoreHandler.h"
#include "profile/ScoreHistory.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"
#include "support/TestWorld.h"
#include "support/WithoutRights.h"

namespace fs = std::filesystem;

namespace {

// A level whose cell (5, 5) is the given ground, with a ball start, so that a board shows which
// file it came from.
void WriteMarkedLevel(const fs::path& file, GroundCode mark)
{
    CLevel level;
    for (int row = 3; row <= 8; ++row)
        for (int col = 2; col <= 12; ++col)
            level.Ground[CellIndex(col, row)] = StoredFromGround(GroundCode::Empty);
    level.Ground[CellIndex(5, 5)] = StoredFromGround(mark);
    level.Objects[0] = {ObjectKind::BallStart, 0, 3, 4, 0, 0};
    level.SaveToFile(file);
}

// A program installed under <root>/prefix, started in an empty working directory, with the
// data home in <root>/data unless a test says otherwise.
class InstalledStartUp : public ::testing::Test {
protected:
    InstalledStartUp()
    {
        fs::create_directories(programFolder);
        fs::create_directories(shipped);
        fs::create_directories(root / "cwd");
    }
    ~InstalledStartUp() override
    {
        ShutdownGameObjects();
        platform::GetApplication().Reset();
        platform::SetBackend(nullptr);
        platform::SetClock(nullptr);
        platform::SetDataFolders({});
    }

    // The start-up the program runs before its message loop, on the headless backend.
    int Start()
    {
        platform::SetClock(&clock);
        platform::SetBackend(&backend);
        platform::GetApplication().Reset();
        ScopedWorkingDirectory cwd(root / "cwd");
        return StartProgram(programFolder);
    }

    ScratchFolder root;
    fs::path programFolder = root / "prefix/bin";
    fs::path shipped = root / "prefix/share/quorvin/Levels";
    fs::path data = root / "data";
    ScopedEnv xdg{"XDG_DATA_HOME", data.string()};
    platform::FakeClock clock;
    platform::HeadlessBackend backend;
};

}  // namespace

TEST_F(InstalledStartUp, MakesThePlayersFolderAndListsItFromAnyWorkingDirectory)
{
    ASSERT_EQ(Start(), 0);
    ASSERT_NE(MainForm, nullptr);
    const fs::path players = data / "quorvin/Players";
    EXPECT_TRUE(fs::is_directory(players));
    EXPECT_EQ(fs::status(players).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(data / "quorvin").permissions(), fs::perms::owner_all);

    // A player of an earlier run is listed by the start-up timer, from the data folder.
    CScoreHistory anna("Anna");
    anna.StoreScore(700, 1);
    anna.Save();
    ASSERT_TRUE(fs::exists(players / "Anna.sco"));
    ScopedWorkingDirectory cwd(root / "cwd");
    clock.Advance(100);
    platform::GetApplication().Step();
    EXPECT_TRUE(backend.errorBoxes.empty()) << backend.errorBoxes.front();
    ASSERT_NE(Game, nullptr);
    ASSERT_NE(Game->ScoreHandler->FindPlayer("Anna"), nullptr);
    EXPECT_EQ(Game->ScoreHandler->FindPlayer("Anna")->GetScore(1), 700);
    // Nothing lands in the working directory.
    EXPECT_TRUE(fs::is_empty(root / "cwd"));
}

TEST_F(InstalledStartUp, NoPlaceForThePlayersDataStopsWithOneLineAndTheErrorBox)
{
    WriteAllBytes(root / "file", {1});
    struct Case {
        const char* what;
        std::optional<std::string> xdg, home;  // none: unset
        std::string message;
    };
    const std::string underFile = (root / "file/sub").string();
    const std::string noFolder =
        "Cannot find a folder for the user's data: neither XDG_DATA_HOME nor HOME names an absolute folder.";
    const Case cases[] = {
        {"a data home under a file", underFile, "/nonexistent",
         "Cannot create folder " + underFile + "/quorvin/Players: Not a directory."},
        {"no HOME and no XDG_DATA_HOME", std::nullopt, std::nullopt, noFolder},
        {"a relative XDG_DATA_HOME and no HOME", "data", std::nullopt, noFolder},
    };
    for (const Case& c : cases) {
        ScopedEnv setXdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        ScopedEnv setHome("HOME", c.home ? c.home->c_str() : nullptr);
        backend.errorBoxes.clear();
        ::testing::internal::CaptureStderr();
        const int status = Start();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1) << c.what;
        EXPECT_EQ(err, "Quorvin: " + c.message + "\n") << c.what;
        ASSERT_EQ(backend.errorBoxes.size(), 1u) << c.what;
        EXPECT_NE(backend.errorBoxes[0].find(c.message), std::string::npos) << backend.errorBoxes[0];
        // The game never starts without a place to save.
        EXPECT_EQ(MainForm, nullptr) << c.what;
    }
}

TEST_F(InstalledStartUp, AReadOnlyDataHomeStopsTheStartUp)
{
    fs::create_directories(data);
    fs::permissions(data, fs::perms(0500));
    WithoutRights(root.Path(), [&] {
        ::testing::internal::CaptureStderr();
        const int status = Start();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err, "Quorvin: Cannot create folder " + (data / "quorvin").string() + ": Permission denied.\n");
        EXPECT_EQ(backend.errorBoxes.size(), 1u);
        EXPECT_EQ(MainForm, nullptr);
    });
}

// The game on the real frame loop with the installed folders: a level the editor saved in the
// user's folder is played instead of the shipped one, and the shipped one otherwise.
TEST(InstalledLevels, TheUsersLevelIsPlayedBeforeTheShippedOne)
{
    TestWorld w;
    ScratchFolder root;
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "prefix/share/quorvin/Levels");
    ScopedEnv xdg("XDG_DATA_HOME", (root / "data").string());
    platform::SetDataFolders(platform::FindDataFolders(root / "prefix/bin", false));
    struct Restore {
        ~Restore() { platform::SetDataFolders({}); }
    } restore;
    const fs::path userLevels = root / "data/quorvin/Levels";
    fs::create_directories(userLevels);
    WriteMarkedLevel(root / "prefix/share/quorvin/Levels/level1.lvl", GroundCode::WallAll);
    WriteMarkedLevel(userLevels / "level2.lvl", GroundCode::SpeedUp);
    WriteMarkedLevel(root / "prefix/share/quorvin/Levels/level2.lvl", GroundCode::WallAll);
    // The working directory's own Levels is the build tree's, not the installed program's.
    WriteMarkedLevel(w.Dir() / "Levels" / "level3.lvl", GroundCode::WallAll);

    w.StartUpToMenu();
    ASSERT_EQ(Game->State, gsMenu);
    w.Frames(30);
    Game->Player = Game->ScoreHandler->AddPlayer("Tester");
    EXPECT_TRUE(fs::exists(root / "data/quorvin/Players/Tester.sco"));
    struct Case {
        int level;
        bool plays;
        GroundCode mark;
    };
    const Case cases[] = {{1, true, GroundCode::WallAll}, {2, true, GroundCode::SpeedUp}, {3, false, GroundCode::Void}};
    for (const Case& c : cases) {
        Game->SetLevel(c.level);
        Game->GoPlay();
        EXPECT_EQ(Game->State == gsPlay, c.plays) << "level " << c.level;
        if (c.plays) {
            EXPECT_EQ(Game->Board->GroundAt(5, 5), c.mark) << "level " << c.level;
        }
        w.Frames(30);
    }
}

// The installed editor loads the shipped level and saves its own copy in the user's folder, which
// it loads from then on; the shipped file stays as it came.
TEST(InstalledLevels, TheEditorSavesIntoTheUsersLevels)
{
    TestWorld w(true);
    ScratchFolder root;
    fs::create_directories(root / "prefix/bin");
    const fs::path shipped = root / "prefix/share/quorvin/Levels";
    fs::create_directories(shipped);
    WriteMarkedLevel(shipped / "level1.lvl", GroundCode::WallAll);
    const std::vector<std::uint8_t> shippedBytes = ReadAllBytes(shipped / "level1.lvl");
    ScopedEnv xdg("XDG_DATA_HOME", (root / "data").string());
    const platform::DataFolders folders = platform::FindDataFolders(root / "prefix/bin", true);
    ASSERT_TRUE(fs::is_directory(folders.levels));
    // The tests are built as the game, whose score service lists the players even in the editor.
    platform::MakeUserFolder(folders.players);
    platform::SetDataFolders(folders);
    struct Restore {
        ~Restore() { platform::SetDataFolders({}); }
    } restore;
    const fs::path user = root / "data/quorvin/Levels/level1.lvl";

    w.StartUp();
    w.Frames(26);
    ASSERT_EQ(Game->State, gsEditor);
    ASSERT_EQ(MainForm->oTxtLevel.Text(), "1");
    EXPECT_EQ(LevelEditor->GetGround(5, 5), GroundCode::WallAll);
    LevelEditor->SetGround(5, 5, GroundCode::SpeedUp);
    MainForm->oCmdSaveClick();
    EXPECT_TRUE(w.backend.errorBoxes.empty());
    ASSERT_TRUE(fs::exists(user));
    EXPECT_EQ(ReadAllBytes(shipped / "level1.lvl"), shippedBytes);
    EXPECT_TRUE(fs::is_empty(w.Dir() / "Levels"));

    LevelEditor->SetGround(5, 5, GroundCode::Empty);
    SkipSavePrompt = true;
    MainForm->oCmdLoadClick();
    EXPECT_EQ(LevelEditor->GetGround(5, 5), GroundCode::SpeedUp);
    // The next free number counts the shipped levels too.
    EXPECT_EQ(LevelEditor->FirstFreeLevelNumber(), 2);
}
