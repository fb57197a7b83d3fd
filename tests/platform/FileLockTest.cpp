#include "platform/FileLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/FileStream.h"
#include "support/ScratchFolder.h"
#include "support/WithoutRights.h"

namespace fs = std::filesystem;
using platform::FileLock;
using platform::LockNameFor;
using State = platform::FileLock::State;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> FolderContents(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Two holds of one process conflict as two programs' do, which the game's own tests stand on.
TEST(FileLock, OneHoldOfAFileAtATimeAndItsLockFileGoesWithIt)
{
    ScratchFolder dir;
    const fs::path anna = dir / "Anna.sco";
    const std::string lockName = LockNameFor("Anna.sco");
    {
        FileLock first(anna);  // a new player: no file yet
        EXPECT_EQ(first.GetState(), State::Held);
        EXPECT_EQ(FileLock(anna).GetState(), State::HeldElsewhere);
        EXPECT_EQ(FileLock(dir / "anna.sco").GetState(), State::Held);  // another file
        EXPECT_THAT(FolderContents(dir.Path()), ElementsAre(lockName));
        first.Release();
        EXPECT_EQ(first.GetState(), State::Free);
        EXPECT_THAT(FolderContents(dir.Path()), IsEmpty());

        WriteAllBytes(anna, {1});
        FileLock again(anna);
        FileLock moved = std::move(again);
        EXPECT_TRUE(moved.Held());
        EXPECT_EQ(again.GetState(), State::Free);
        EXPECT_EQ(FileLock(anna).GetState(), State::HeldElsewhere);
    }
    EXPECT_THAT(FolderContents(dir.Path()), ElementsAre("Anna.sco"));
    EXPECT_THAT(ReadAllBytes(anna), ElementsAre(1));

    // No listing takes the lock file for a player or a level, and no sweep for a leftover.
    const std::string longest(255, 'n');
    for (const std::string& name : {lockName, LockNameFor(longest)}) {
        EXPECT_LE(name.size(), 40u) << name;
        EXPECT_FALSE(platform::MatchesMask(name, "*.sco")) << name;
        EXPECT_FALSE(platform::MatchesMask(name, "*.lvl")) << name;
        EXPECT_FALSE(platform::IsTemporaryName(name)) << name;
    }
    EXPECT_NE(LockNameFor("Anna.sco"), LockNameFor("anna.sco"));
}

TEST(FileLock, AHoldEndsWithItsProcessEvenWhenItIsKilled)
{
    ScratchFolder dir;
    const fs::path anna = dir / "Anna.sco";
    int ready[2] = {-1, -1};
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        FileLock hold(anna);
        const char said = hold.Held() ? 'y' : 'n';
        // A child that cannot say so ends, and the parent reads no answer instead of waiting.
        if (::write(ready[1], &said, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char said = 0;
    while (::read(ready[0], &said, 1) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    EXPECT_EQ(said, 'y');
    EXPECT_EQ(FileLock(anna).GetState(), State::HeldElsewhere);

    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
    }
    // Its lock file stays, free: the next hold takes it over and removes it.
    EXPECT_THAT(FolderContents(dir.Path()), ElementsAre(LockNameFor("Anna.sco")));
    {
        FileLock after(anna);
        EXPECT_TRUE(after.Held());
    }
    EXPECT_THAT(FolderContents(dir.Path()), IsEmpty());
}

// Without write rights in the folder no lock file can be made; saves there write the file in
// place, so the file itself is locked, and a lock file that a crash left still serves.
TEST(FileLock, AFolderWithoutWriteRightsLocksWhatItCan)
{
    const struct {
        const char* what;
        bool file;
        bool leftLockFile;
        State state;
    } cases[] = {
        {"the file itself", true, false, State::Held},
        {"the lock file a crash left", false, true, State::Held},
        {"nothing there to lock", false, false, State::Unlockable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const fs::path anna = dir / "Anna.sco";
        if (c.file)
            WriteAllBytes(anna, {1});
        if (c.leftLockFile)
            WriteAllBytes(dir / LockNameFor("Anna.sco"), {});
        const std::vector<std::string> before = FolderContents(dir.Path());
        fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        WithoutRights(dir.Path(), [&] {
            FileLock hold(anna);
            EXPECT_EQ(hold.GetState(), c.state);
            EXPECT_EQ(FileLock(anna).GetState(), c.state == State::Held ? State::HeldElsewhere : c.state);
        });
        fs::permissions(dir.Path(), fs::perms::owner_all);
        EXPECT_EQ(FolderContents(dir.Path()), before);
    }
}

TEST(FileLock, NothingIsMadeOrFollowedThroughWhatStandsUnderTheLockFilesName)
{
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a folder");
        ScratchFolder dir;
        const fs::path anna = dir / "Anna.sco";
        const fs::path lockFile = dir / LockNameFor("Anna.sco");
        WriteAllBytes(anna, {1});
        if (link)
            fs::create_symlink(dir / "elsewhere", lockFile);
        else
            fs::create_directory(lockFile);
        {
            FileLock hold(anna);
            EXPECT_TRUE(hold.Held());
            EXPECT_EQ(FileLock(anna).GetState(), State::HeldElsewhere);
        }
        EXPECT_FALSE(fs::exists(dir / "elsewhere"));
        EXPECT_TRUE(fs::is_symlink(lockFile) || fs::is_directory(lockFile));
    }
}

}  // namespace
