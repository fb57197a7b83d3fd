// Where the programs find their files: the build tree's folders, or an installed program's shared
// levels and the user's data folder.
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/DataFolders.h"
#include "platform/GameError.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"
#include "support/WithoutRights.h"

namespace fs = std::filesystem;

namespace {

// Puts the build tree's folders back after a test that changed them.
struct RestoreDataFolders {
    // An empty DataFolders is the build-tree layout, so each test that installs another layout
    // hands back relative Players and Levels folders to the tests that follow.
    ~RestoreDataFolders() { platform::SetDataFolders({}); }
};

// Keeps only the permission bits, setuid, setgid and sticky included, so a comparison with 0700 is
// not disturbed by the file-type bits; a failed stat records a failure and returns 0.
unsigned ModeOf(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Returns the EGameError message, or "(no error)" if f returns normally; any other exception
// propagates and fails the test.
std::string ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EGameError& e) {
        return e.what();
    }
    return "(no error)";
}

// An installed tree: <root>/prefix/games is the program's folder, with the shipped levels in
// <root>/prefix/share/quorvin/Levels.
struct InstalledTree {
    // root must be declared first: members are built in declaration order, and the two paths below
    // are made from it.
    ScratchFolder root;
    fs::path programFolder = root / "prefix/games";
    fs::path shipped = root / "prefix/share/quorvin/Levels";
    InstalledTree()
    {
        // Both folders are made, so the program folder prefix/games has a share/quorvin with
        // Levels beside it.
        fs::create_directories(programFolder);
        fs::create_directories(shipped);
    }
};

}  // namespace

TEST(DataFolders, DataHomeFromTheEnvironment)
{
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<fs::path> expected;
    };
    // An absolute XDG_DATA_HOME is used as given, trailing separator and all; an unset, empty or
    // relative one falls back to HOME plus .local/share; with neither absolute, no data home is
    // found.
    const Case cases[] = {
        {"/data/u", "/home/u", fs::path("/data/u")},
        {"/data/u/", "/home/u", fs::path("/data/u/")},
        {nullptr, "/home/u", fs::path("/home/u/.local/share")},
        {"", "/home/u", fs::path("/home/u/.local/share")},
        {"data", "/home/u", fs::path("/home/u/.local/share")},   // relative: not a data home
        {"./data", "/home/u", fs::path("/home/u/.local/share")},
        {"/data/u", nullptr, fs::path("/data/u")},
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
        {"data", "home/u", std::nullopt},
    };
    for (const Case& c : cases) {
        // The message names both variables so a failing row can be told apart.
        EXPECT_EQ(platform::DataHome(c.xdg, c.home), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

TEST(DataFolders, InstalledOnlyWithTheSharedLevelsBesideTheProgram)
{
    InstalledTree tree;
    // prefix/games goes up to prefix and then into share/quorvin, which counts because its Levels
    // folder exists.
    EXPECT_EQ(platform::InstalledShareFolder(tree.programFolder), tree.root / "prefix/share/quorvin");
    // SDL gives the folder with a separator at its end.
    EXPECT_EQ(platform::InstalledShareFolder(tree.programFolder.string() + "/"), tree.root / "prefix/share/quorvin");

    // The build tree: build/quorvin has no build/../share/quorvin.
    EXPECT_EQ(platform::InstalledShareFolder(tree.root / "build"), std::nullopt);
    // An empty program folder yields no share folder.
    EXPECT_EQ(platform::InstalledShareFolder(fs::path()), std::nullopt);
    // A share/quorvin without its levels is not the program's.
    fs::create_directories(tree.root / "other/bin");
    fs::create_directories(tree.root / "other/share/quorvin");
    // other/share/quorvin exists but has no Levels folder, so it is refused.
    EXPECT_EQ(platform::InstalledShareFolder(tree.root / "other/bin"), std::nullopt);
}

TEST(DataFolders, TheInstalledLayout)
{
    // Players and Levels go under the data home plus quorvin, and the shipped levels under the
    // share folder's Levels.
    const platform::DataFolders f = platform::InstalledDataFolders("/usr/share/quorvin", "/home/u/.local/share");
    EXPECT_TRUE(f.installed);
    EXPECT_EQ(f.players, fs::path("/home/u/.local/share/quorvin/Players"));
    EXPECT_EQ(f.levels, fs::path("/home/u/.local/share/quorvin/Levels"));
    EXPECT_EQ(f.shippedLevels, fs::path("/usr/share/quorvin/Levels"));

    // The default is the build tree: both folders relative to the working directory.
    const platform::DataFolders b;
    EXPECT_FALSE(b.installed);
    EXPECT_EQ(b.players, fs::path("Players"));
    EXPECT_EQ(b.levels, fs::path("Levels"));
    EXPECT_EQ(b.shippedLevels, fs::path("Levels"));
}

TEST(DataFolders, MakesMissingFoldersForTheUserAloneAndLeavesExistingOnes)
{
    ScratchFolder root;
    fs::create_directories(root / "home");
    // The mode is set explicitly, so the check below shows that an existing parent keeps 0755
    // whatever the umask is.
    fs::permissions(root / "home", fs::perms(0755));
    const fs::path players = root / "home/.local/share/quorvin/Players";
    // Every missing folder on the way is expected to be made 0700, not only the last one.
    platform::MakeUserFolder(players);
    for (const fs::path& made : {root / "home/.local", root / "home/.local/share", root / "home/.local/share/quorvin", players})
        EXPECT_EQ(ModeOf(made), 0700u) << made;
    EXPECT_EQ(ModeOf(root / "home"), 0755u);

    // A folder of the user's that is there keeps its mode.
    fs::permissions(players, fs::perms(0750));
    // A second call on a folder that exists leaves its 0750 alone.
    platform::MakeUserFolder(players);
    EXPECT_EQ(ModeOf(players), 0750u);
}

TEST(DataFolders, NoFolderWhereAFileStandsOrNothingMayBeWritten)
{
    ScratchFolder root;
    // A plain file stands where a folder is needed, so the paths through it and the path at it
    // both fail with "Not a directory".
    WriteAllBytes(root / "file", {1, 2, 3});
    const fs::path underFile = root / "file/sub/quorvin/Players";
    EXPECT_EQ(ErrorOf([&] { platform::MakeUserFolder(underFile); }),
              "Cannot create folder " + underFile.string() + ": Not a directory");
    const fs::path isFile = root / "file";
    EXPECT_EQ(ErrorOf([&] { platform::MakeUserFolder(isFile); }),
              "Cannot create folder " + isFile.string() + ": Not a directory");

    fs::create_directories(root / "locked/existing");
    // 0500 gives read and search but no write, so nothing can be made inside, and the existing
    // folder cannot be written.
    fs::permissions(root / "locked", fs::perms(0500));
    fs::permissions(root / "locked/existing", fs::perms(0500));
    WithoutRights(root.Path(), [&] {
        const fs::path missing = root / "locked/quorvin/Players";
        EXPECT_EQ(ErrorOf([&] { platform::MakeUserFolder(missing); }),
                  "Cannot create folder " + (root / "locked/quorvin").string() + ": Permission denied");
        const fs::path existing = root / "locked/existing";
        // An existing folder without write rights gets the other message, "Cannot write to
        // folder".
        EXPECT_EQ(ErrorOf([&] { platform::MakeUserFolder(existing); }),
                  "Cannot write to folder " + existing.string() + ": Permission denied");
    });
}

TEST(DataFolders, TheUsersLevelBeforeTheShippedOne)
{
    RestoreDataFolders restore;
    InstalledTree tree;
    const fs::path data = tree.root / "data";
    // shipped.parent_path() is the share folder, so the user's levels land in data/quorvin/Levels.
    platform::SetDataFolders(platform::InstalledDataFolders(tree.shipped.parent_path(), data));
    const fs::path user = data / "quorvin/Levels";
    fs::create_directories(user);
    WriteAllBytes(tree.shipped / "level1.lvl", {1});
    WriteAllBytes(tree.shipped / "level2.lvl", {2});
    WriteAllBytes(user / "level2.lvl", {3});
    // A folder of the user's under a level's name still hides the shipped file of that name.
    fs::create_directory(user / "level4.lvl");  // anything of the user's hides the shipped file
    WriteAllBytes(tree.shipped / "level4.lvl", {4});

    struct Case {
        const char* file;
        fs::path read;
    };
    // A file that exists in neither place is read from where LevelFileToWrite would save it.
    const Case cases[] = {
        {"level1.lvl", tree.shipped / "level1.lvl"},  // only shipped
        {"level2.lvl", user / "level2.lvl"},          // both: the user's
        {"level3.lvl", user / "level3.lvl"},          // neither: where the editor saves it
        {"level4.lvl", user / "level4.lvl"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::LevelFileToRead(c.file), c.read) << c.file;
        // Writes always go to the user's Levels, whatever exists where.
        EXPECT_EQ(platform::LevelFileToWrite(c.file), user / c.file) << c.file;
    }

    // Without its Levels folder the user's data hides nothing.
    fs::remove_all(user);
    // With the user's Levels folder removed, reading falls back to the shipped copy.
    EXPECT_EQ(platform::LevelFileToRead("level2.lvl"), tree.shipped / "level2.lvl");
}

TEST(DataFolders, TheBuildTreeReadsAndWritesTheWorkingDirectorysLevels)
{
    RestoreDataFolders restore;
    // The build tree is set explicitly, so earlier tests cannot change what this one sees.
    platform::SetDataFolders({});
    EXPECT_EQ(platform::LevelFileToRead("level7.lvl"), fs::path("Levels/level7.lvl"));
    EXPECT_EQ(platform::LevelFileToWrite("level7.lvl"), fs::path("Levels/level7.lvl"));
}

TEST(DataFolders, StartUpMakesTheFolderEachProgramWritesTo)
{
    InstalledTree tree;
    const fs::path data = tree.root / "data";
    // The data home points into the scratch tree, so the folders are made there and not in the
    // real home.
    ScopedEnv xdg("XDG_DATA_HOME", data.string());
    {
        // The game (false) makes only Players; Levels is left for the editor.
        const platform::DataFolders game = platform::FindDataFolders(tree.programFolder, false);
        EXPECT_EQ(game.players, data / "quorvin/Players");
        EXPECT_EQ(game.shippedLevels, tree.shipped);
        EXPECT_TRUE(fs::is_directory(data / "quorvin/Players"));
        EXPECT_FALSE(fs::exists(data / "quorvin/Levels"));  // the game only reads levels
    }
    {
        // The editor (true) makes its Levels folder with mode 0700.
        const platform::DataFolders editor = platform::FindDataFolders(tree.programFolder, true);
        EXPECT_EQ(editor.levels, data / "quorvin/Levels");
        EXPECT_EQ(ModeOf(data / "quorvin/Levels"), 0700u);
    }

    // A program in the build tree makes nothing, whatever the environment says.
    ScratchFolder build;
    // The scratch folder has no ../share/quorvin/Levels beside it, so it counts as the build tree.
    const platform::DataFolders inTree = platform::FindDataFolders(build.Path(), false);
    EXPECT_FALSE(inTree.installed);
    EXPECT_EQ(inTree.players, fs::path("Players"));
    {
        ScopedEnv noHome("HOME", nullptr);
        ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
        // The build tree needs no data home, so it still starts with both variables unset.
        EXPECT_FALSE(platform::FindDataFolders(build.Path(), false).installed);
        // An installed program with no absolute data home raises instead of falling back to some
        // relative folder.
        EXPECT_EQ(ErrorOf([&] { platform::FindDataFolders(tree.programFolder, false); }),
                  "Cannot find a folder for the user's data: neither XDG_DATA_HOME nor HOME names an absolute folder");
    }
}
