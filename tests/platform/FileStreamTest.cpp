/*
 * Exercises the platform file layer: opening and creating files, short reads, mask matching and
 * sorted listings, the file-name rule, and above all SaveFileSafely, which writes a temporary file
 * and puts it in the target's place, or writes small files in place where no temporary file can be
 * made. ErrorOf turns a thrown EGameError into its message, so each failure is checked by its
 * exact text, path included. FolderContents gives a sorted listing, which is how the tests show
 * that no temporary file outlived a save. Permission cases run inside WithoutRights, and the
 * concurrency test forks two savers while this process sweeps leftovers and reads the target.
 */
#include "platform/FileStream.h"

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/resource.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/GameError.h"
#include "support/OtherProcesses.h"
#include "support/SaveLeftovers.h"
#include "support/ScratchFolder.h"
#include "support/WithoutRights.h"

namespace fs = std::filesystem;
using platform::FileStream;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Returns the EGameError message, or "(no error)" when the action returns normally; any other
// exception propagates and fails the test.
template <typename F>
std::string ErrorOf(F&& action)
{
    try {
        action();
    } catch (const EGameError& e) {
        return e.what();
    }
    return "(no error)";
}

// Lets byte lists be written as plain ints; each value is narrowed to uint8_t, so 256 would become
// 0.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Sorted so that expectations do not depend on directory order; hidden entries are listed too, so
// a leftover temporary file would show up.
std::vector<std::string> FolderContents(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(FileStream, OpenAndCreateFailuresNameThePath)
{
    ScratchFolder dir;
    fs::create_directory(dir / "sub");
    const fs::path missing = dir / "missing.lvl";
    const fs::path noFolder = dir / "nofolder" / "x.sco";

    // A folder cannot be opened for reading as a file, and it gives the same message as a missing
    // file.
    EXPECT_EQ(ErrorOf([&] { FileStream::OpenRead(missing); }), "Cannot open file " + missing.string());
    EXPECT_EQ(ErrorOf([&] { FileStream::OpenRead(dir / "sub"); }),
              "Cannot open file " + (dir / "sub").string());
    // Create makes no missing parent folders, and a folder in the way also counts as a failure.
    EXPECT_EQ(ErrorOf([&] { FileStream::Create(noFolder); }), "Cannot create file " + noFolder.string());
    EXPECT_EQ(ErrorOf([&] { FileStream::Create(dir / "sub"); }),
              "Cannot create file " + (dir / "sub").string());
}

TEST(FileStream, ReadsContinueAndComeUpShortAtTheEnd)
{
    ScratchFolder dir;
    WriteAllBytes(dir / "f", Bytes({1, 2, 3, 4, 5}));
    FileStream file = FileStream::OpenRead(dir / "f");

    std::uint8_t buffer[10] = {};
    // Read returns the count it really got: 2, then 3 of the 8 asked for because only 3 bytes
    // remain, then 0 at the end, with no error for a short read.
    EXPECT_EQ(file.Read(buffer, 2), 2u);
    EXPECT_EQ(file.Read(buffer + 2, 10 - 2), 3u);
    EXPECT_EQ(file.Read(buffer + 5, 5), 0u);
    // The sixth byte stays 0 because the read at the end wrote nothing.
    EXPECT_THAT(std::vector<std::uint8_t>(buffer, buffer + 6), ElementsAre(1, 2, 3, 4, 5, 0));
}

TEST(FileStream, CreateEmptiesAnOldFileAndWritesRawBytes)
{
    ScratchFolder dir;
    // The old file is longer than the new contents, so a tail of 7s would show if Create did not
    // truncate.
    WriteAllBytes(dir / "f", std::vector<std::uint8_t>(100, 7));
    {
        FileStream file = FileStream::Create(dir / "f");
        const std::uint8_t data[] = {0, 255, 128};
        EXPECT_EQ(file.Write(data, 3), 3u);
    }
    // 0, 255 and 128 come back unchanged, so no text conversion takes place.
    EXPECT_THAT(ReadAllBytes(dir / "f"), ElementsAre(0, 255, 128));
}

TEST(FileStream, FileExistsOnlyForFiles)
{
    ScratchFolder dir;
    WriteAllBytes(dir / "f", {});
    fs::create_directory(dir / "d");
    EXPECT_TRUE(platform::FileExists(dir / "f"));
    // A folder does not count as a file.
    EXPECT_FALSE(platform::FileExists(dir / "d"));
    EXPECT_FALSE(platform::FileExists(dir / "none"));
}

// Whatever stands at the path, the open finds a file exactly where FileExists does, and raises
// OpenRead's error only for a file that is there but refused.
TEST(FileStream, OpenReadIfExistsFindsAFileWhereFileExistsDoes)
{
    ScratchFolder dir;
    WriteAllBytes(dir / "f", Bytes({1, 2, 3}));
    fs::create_symlink(dir / "f", dir / "link");
    fs::create_symlink(dir / "none", dir / "dangling");
    fs::create_directory(dir / "d");
    // A named pipe is expected to be neither existing as a file nor opened.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "shut");
    WriteAllBytes(dir / "shut" / "g", Bytes({4}));
    WriteAllBytes(dir / "unreadable", Bytes({5}));
    // The unreadable file is expected to exist but be refused, while the file inside the
    // unsearchable folder "shut" is expected to be simply not found.
    fs::permissions(dir / "unreadable", fs::perms::none);
    fs::permissions(dir / "shut", fs::perms::none);

    WithoutRights(dir.Path(), [&] {
        struct Case {
            const char* name;
            bool found;
            bool refused;
        };
        // found means the open succeeds; refused means FileExists sees the file but the open
        // raises.
        const Case cases[] = {
            {"f", true, false},           {"link", true, false},     {"none", false, false},
            {"f/x", false, false},        {"dangling", false, false}, {"d", false, false},
            {"pipe", false, false},       {"shut/g", false, false},  {"unreadable", false, true},
        };
        for (const Case& c : cases) {
            const fs::path path = dir / c.name;
            // FileExists is true for the refused file as well, so that case is told apart only by
            // the open.
            EXPECT_EQ(platform::FileExists(path), c.found || c.refused) << c.name;
            if (c.refused) {
                // Only a refused file raises; every other case that is not found yields an empty
                // optional.
                EXPECT_EQ(ErrorOf([&] { FileStream::OpenReadIfExists(path); }), "Cannot open file " + path.string());
                continue;
            }
            std::optional<FileStream> file = FileStream::OpenReadIfExists(path);
            ASSERT_EQ(file.has_value(), c.found) << c.name;
            if (!file)
                continue;
            std::uint8_t buffer[4] = {};
            // The symlink reads the same three bytes as f, so links to files are followed.
            EXPECT_EQ(file->Read(buffer, 4), 3u) << c.name;
            EXPECT_THAT(std::vector<std::uint8_t>(buffer, buffer + 3), ElementsAre(1, 2, 3));
        }
    });
}

TEST(FileStream, MaskMatching)
{
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    // Matching ignores case ("Carl.SCO"), a star may match nothing (".sco", and "" against "*"),
    // and "?" takes exactly one character, so "a" fails "a?".
    const Case cases[] = {
        {"Anna.sco", "*.sco", true},  {"Carl.SCO", "*.sco", true},   {".sco", "*.sco", true},
        {"x.sco.sco", "*.sco", true}, {"x.scox", "*.sco", false},    {"x.sc", "*.sco", false},
        {"sco", "*.sco", false},      {"a.sco.txt", "*.sco", false}, {"ab", "a?", true},
        {"a", "a?", false},           {"abc", "*", true},            {"", "*", true},
        {"aXbXc", "a*b*c", true},     {"aXbXd", "a*b*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::MatchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

TEST(FileStream, ListingTakesMatchingFilesSortedIgnoringCase)
{
    ScratchFolder dir;
    // "Anna.sco" and "anna.sco" are equal ignoring case; the listing is expected to put the
    // uppercase one first.
    for (const char* name : {"bob.sco", "Carl.SCO", "Anna.sco", "anna.sco", "notes.txt", ".sco"})
        WriteAllBytes(dir / name, {});
    // A folder whose name matches the mask is left out of the listing.
    fs::create_directory(dir / "folder.sco");

    EXPECT_THAT(platform::ListFiles(dir.Path(), "*.sco"),
                ElementsAre(".sco", "Anna.sco", "anna.sco", "bob.sco", "Carl.SCO"));
    EXPECT_THAT(platform::ListFiles(dir.Path(), "*.lvl"), IsEmpty());
    // A missing folder raises with the folder's own path.
    EXPECT_EQ(ErrorOf([&] { platform::ListFiles(dir / "Players", "*.sco"); }),
              "Cannot open folder " + (dir / "Players").string());
}

TEST(SaveFileSafely, WritesANewFileOrReplacesTheOldOneWhole)
{
    ScratchFolder dir;
    platform::SaveFileSafely(dir / "f", Bytes({1, 2, 3}));
    EXPECT_THAT(ReadAllBytes(dir / "f"), ElementsAre(1, 2, 3));

    WriteAllBytes(dir / "g", std::vector<std::uint8_t>(50, 9));
    // The shorter new contents replace all 50 old bytes, so no old tail remains.
    platform::SaveFileSafely(dir / "g", Bytes({4}));
    EXPECT_THAT(ReadAllBytes(dir / "g"), ElementsAre(4));
    // No temporary file is left beside the saved files.
    EXPECT_THAT(FolderContents(dir.Path()), ElementsAre("f", "g"));  // no temporary file left
}

TEST(SaveFileSafely, MissingFolderOrAFolderInTheWayRaisesWithTheFileName)
{
    ScratchFolder dir;
    const fs::path noFolder = dir / "Levels" / "level1.lvl";
    // The error names the target file, not the temporary one.
    EXPECT_EQ(ErrorOf([&] { platform::SaveFileSafely(noFolder, Bytes({1})); }),
              "Cannot create file " + noFolder.string());

    fs::create_directories(dir / "busy" / "inside");
    // A non-empty folder standing at the target path is not replaced, and it keeps its contents.
    EXPECT_EQ(ErrorOf([&] { platform::SaveFileSafely(dir / "busy", Bytes({1})); }),
              "Cannot create file " + (dir / "busy").string());
    EXPECT_TRUE(fs::is_directory(dir / "busy" / "inside"));
    // The failed save leaves no temporary file behind.
    EXPECT_THAT(FolderContents(dir.Path()), ElementsAre("busy"));
}

TEST(SaveFileSafely, AWriteThatFailsHalfwayLeavesTheOldFileWhole)
{
    ScratchFolder dir;
    const fs::path target = dir / "Anna.sco";
    const std::vector<std::uint8_t> old(100, 42);
    WriteAllBytes(target, old);

    // A file size limit makes the disk "full" after 1000 bytes, even for the superuser.
    rlimit saved{};
    // RLIMIT_FSIZE caps the size of any file this process writes, and that cap applies to the
    // superuser too.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1000;
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the test
    // process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error =
        ErrorOf([&] { platform::SaveFileSafely(target, std::vector<std::uint8_t>(5000, 1)); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // 5000 bytes cannot pass the 1000-byte cap, so the save raises, and the old 100 bytes stay in
    // place with no temporary file left.
    EXPECT_EQ(error, "Cannot create file " + target.string());
    EXPECT_EQ(ReadAllBytes(target), old);
    EXPECT_THAT(FolderContents(dir.Path()), ElementsAre("Anna.sco"));
}

TEST(SaveFileSafely, InAReadOnlyFolderAWritableFileIsWrittenInPlaceAndAReadOnlyOneNotAtAll)
{
    ScratchFolder dir;
    fs::create_directory(dir / "ro");
    const fs::path inReadOnlyFolder = dir / "ro" / "a.sco";
    const fs::path newInReadOnlyFolder = dir / "ro" / "new.sco";
    const fs::path readOnlyFile = dir / "b.sco";
    WriteAllBytes(inReadOnlyFolder, std::vector<std::uint8_t>(40, 7));
    WriteAllBytes(readOnlyFile, Bytes({3, 4}));
    // The folder gets read and search rights but no write right, so no temporary file can be made
    // in it.
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(readOnlyFile, fs::perms::owner_read);

    // The in-place write and the two errors, as a player without the superuser's rights.
    WithoutRights(dir.Path(), [&] {
        // The file itself is writable, so the save goes in place and the 40 old bytes shrink to
        // exactly 2.
        platform::SaveFileSafely(inReadOnlyFolder, Bytes({9, 8}));
        EXPECT_THAT(ReadAllBytes(inReadOnlyFolder), ElementsAre(9, 8));
        // A new file needs a folder entry, which the read-only folder refuses.
        EXPECT_EQ(ErrorOf([&] { platform::SaveFileSafely(newInReadOnlyFolder, Bytes({9})); }),
                  "Cannot create file " + newInReadOnlyFolder.string());
        // The folder of b.sco is writable, yet a file without write rights for its owner is
        // expected not to be replaced.
        EXPECT_EQ(ErrorOf([&] { platform::SaveFileSafely(readOnlyFile, Bytes({9})); }),
                  "Cannot create file " + readOnlyFile.string());
    });
    EXPECT_THAT(ReadAllBytes(readOnlyFile), ElementsAre(3, 4));
    // The failed new file leaves nothing behind in ro.
    EXPECT_THAT(FolderContents(dir / "ro"), ElementsAre("a.sco"));
}

TEST(SaveFileSafely, TemporaryNamesAreShortAndNewAtEachSave)
{
    const std::string longName(255, 'n');
    // Two names for one file differ, but they share the prefix and 16 hash characters; the hash
    // depends on case, so "anna.sco" gets another one.
    const std::string a = platform::TemporaryNameFor("Anna.sco");
    const std::string b = platform::TemporaryNameFor("Anna.sco");
    const std::size_t hashEnd = platform::TemporaryPrefix.size() + 16;
    EXPECT_NE(a, b);
    EXPECT_EQ(a.substr(0, hashEnd), b.substr(0, hashEnd));
    EXPECT_NE(a.substr(0, hashEnd), platform::TemporaryNameFor("anna.sco").substr(0, hashEnd));
    // With the process id and counter given, the tail is the decimal id followed by the counter as
    // eight zero-padded hex digits: 4711 and 0xab give "-4711-000000ab.tmp".
    EXPECT_EQ(platform::TemporaryNameFor("Anna.sco", 4711, 0xab), a.substr(0, hashEnd) + "-4711-000000ab.tmp");
    EXPECT_NE(a.find("-" + std::to_string(::getpid()) + "-"), std::string::npos);
    // Even for a 255-character name, with a nine-digit id and the largest counter, the name stays
    // at 48 characters or fewer.
    EXPECT_LE(platform::TemporaryNameFor(longName, 999999999, 0xffffffff).size(), 48u);
    for (const std::string& name : {a, platform::TemporaryNameFor(longName)}) {
        // Temporary names match neither the players' nor the levels' mask, so listings never show
        // them.
        EXPECT_TRUE(platform::IsTemporaryName(name)) << name;
        EXPECT_FALSE(platform::MatchesMask(name, "*.sco")) << name;
        EXPECT_FALSE(platform::MatchesMask(name, "*.lvl")) << name;
    }
    // Overrides the id used in names, and the reset to 0 keeps 4242 out of later names.
    platform::SetSaveProcessIdForTests(4242);
    EXPECT_NE(platform::TemporaryNameFor("Anna.sco").find("-4242-"), std::string::npos);
    platform::SetSaveProcessIdForTests(0);

    // A file name of the longest legal length saves, and a save leaves an old leftover of this
    // process's id to the sweep.
    ScratchFolder dir;
    // A 255-character target saves because its temporary name is short.
    platform::SaveFileSafely(dir / longName, Bytes({1}));
    EXPECT_THAT(ReadAllBytes(dir / longName), ElementsAre(1));
    // A file under an earlier temporary name of this process, made just now and so young, is
    // expected to survive a later save of Anna.sco.
    WriteAllBytes(dir / a, std::vector<std::uint8_t>(3000, 5));
    platform::SaveFileSafely(dir / "Anna.sco", Bytes({2}));
    EXPECT_THAT(FolderContents(dir.Path()), ElementsAre(a, "Anna.sco", longName));
    EXPECT_THAT(ReadAllBytes(dir / "Anna.sco"), ElementsAre(2));
}

TEST(SaveFileSafely, TheSweepRemovesOnlyOldLeftoversOfOurNamingsThatNoSaveHolds)
{
    ScratchFolder dir;
    // The hash is the 16 characters after the prefix; the malformed names in the table are built
    // on this same prefix so that only their tails differ.
    const std::string ours = platform::TemporaryNameFor("Anna.sco");
    const std::string hash = ours.substr(platform::TemporaryPrefix.size(), 16);
    const std::string prefix = std::string(platform::TemporaryPrefix) + hash;
    const std::string ofEnded = platform::TemporaryNameFor("Anna.sco", IdOfAnEndedProcess(), 7);
    // 30 and 90 lie on either side of the leftover age, which the table's comment calls a minute.
    constexpr int Old = 90, Young = 30;
    // Rows: unlocked old files of the present naming go, whether their id is this process's or an
    // ended one's; a lock or youth keeps them; and any name off the exact pattern (no id, no
    // counter, id 0 or with a leading zero, a short or uppercase counter, another shape) stays
    // however old.
    const struct {
        std::string name;
        int age;
        bool locked;
        bool kept;
    } cases[] = {
        // The present naming: a lock keeps it whatever the id says, and so does a minute.
        {ours, Old, false, false},
        {ofEnded, Old, false, false},
        {platform::TemporaryNameFor("Bob.sco"), Old, true, true},
        {platform::TemporaryNameFor("Bob.sco", IdOfAnEndedProcess(), 8), Old, true, true},
        {platform::TemporaryNameFor("Carl.sco"), Young, false, true},
        {platform::TemporaryNameFor("Dora.sco"), 0, false, true},
        // Names that are not ours, however old: among them those of saves before the first
        // release, which no installed game can have left.
        {prefix + ".tmp", Old, false, true},
        {prefix + "-4711.tmp", Old, false, true},
        {".Anna.sco.tmp4711-3", Old, false, true},
        {"..sco.tmp1-0", Old, false, true},
        {prefix + "-0.tmp", Old, false, true},
        {prefix + "-01.tmp", Old, false, true},
        {prefix + "-12-abc.tmp", Old, false, true},
        {prefix + "-12-ABCDEF01.tmp", Old, false, true},
        {".notes.tmp", Old, false, true},
        {"keep.tmp1-2", Old, false, true},
        {".a.tmpx-1", Old, false, true},
        {"Anna.sco", Old, false, true},
    };
    // Each HeldLock stays alive through the first sweep and is dropped at 834.
    std::vector<std::unique_ptr<HeldLock>> locks;
    // A folder and a link named like old leftovers of an ended process, together with the file the
    // link leads to, must all survive.
    const std::string folderName = platform::TemporaryNameFor("dir.sco", IdOfAnEndedProcess(), 1);
    const std::string linkName = platform::TemporaryNameFor("link.sco", IdOfAnEndedProcess(), 1);
    std::vector<std::string> kept{folderName, linkName, "target"};
    for (const auto& c : cases) {
        WriteAllBytes(dir / c.name, {1});
        MakeOlder(dir / c.name, c.age);
        if (c.locked)
            locks.push_back(std::make_unique<HeldLock>(dir / c.name));
        // IsLeftoverTemporaryFile is checked per file before any sweep, so it is expected to agree
        // with the table.
        EXPECT_EQ(platform::IsLeftoverTemporaryFile(dir / c.name), !c.kept) << c.name;
        if (c.kept)
            kept.push_back(c.name);
    }
    // Only plain files: not a folder, nor a link (or the file it leads to).
    fs::create_directory(dir / folderName);
    WriteAllBytes(dir / "target", {1});
    fs::create_symlink("target", dir / linkName);
    for (const std::string& name : {folderName, linkName, std::string("target")})
        MakeOlder(dir / name, Old);

    // The first sweep keeps the young, the foreign, the locked and the special entries.
    platform::RemoveLeftoverTemporaryFiles(dir.Path());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FolderContents(dir.Path()), kept);
    locks.clear();  // their writers gone, the old ones go at the next sweep
    platform::RemoveLeftoverTemporaryFiles(dir.Path());
    // With the locks gone, only the rows that would have been kept without a lock remain.
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(dir / c.name), c.kept && !c.locked) << c.name;
    // A missing folder is expected to be swept without raising.
    platform::RemoveLeftoverTemporaryFiles(dir / "missing");  // nothing to do, nothing raised
}

TEST(SaveFileSafely, TwoProgramsSavingOneFileAtOnceBothSucceedAndTheFileIsAlwaysOneOfThemWhole)
{
    // Programs with ids of their own, and two of one id, as in two pid namespaces.
    for (const int sharedId : {0, 4242}) {
        SCOPED_TRACE(sharedId == 0 ? "ids of their own" : "one id");
        ScratchFolder dir;
        const fs::path target = dir / "level1.lvl";
        // Each save writes 13192 bytes, so a torn file would show a mix of fills or a wrong size.
        constexpr std::size_t Size = 13192;
        WriteAllBytes(target, std::vector<std::uint8_t>(Size, 'o'));

        // Both start at once, when the parent closes the pipe.
        int go[2] = {-1, -1};
        // Each child blocks on this pipe until every write end is closed, and then its read
        // returns end of file, which starts both children together.
        ASSERT_EQ(::pipe(go), 0);
        // Output still buffered before the fork would otherwise be printed once more by each
        // child.
        std::fflush(nullptr);
        std::vector<pid_t> savers;
        for (const std::uint8_t fill : {'a', 'b'}) {
            const pid_t child = ::fork();
            ASSERT_NE(child, -1);
            if (child == 0) {
                ::close(go[1]);
                // 0 gives each child its own id, while 4242 gives both the same id, so their
                // temporary names can differ only by the counter.
                platform::SetSaveProcessIdForTests(sharedId);
                char c = 0;
                while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
                }
                const std::vector<std::uint8_t> data(Size, fill);
                int failures = 0;
                // Each child saves 50 times and exits with 1 if any of those saves raised.
                for (int i = 0; i < 50; ++i) {
                    try {
                        platform::SaveFileSafely(target, data);
                    } catch (const EGameError&) {
                        ++failures;
                    }
                }
                ::_exit(failures == 0 ? 0 : 1);
            }
            savers.push_back(child);
        }
        ::close(go[0]);
        ::close(go[1]);

        // Meanwhile this process, as a third program starting up, sweeps the folder and reads
        // the file: neither may break a save, and no read may see a torn file. The sweep takes
        // every file that no save holds, however young, so only the locks keep the saves safe.
        platform::SetLeftoverAgeForTests(0);
        // A file is whole when all 13192 bytes equal its first byte and that byte is one of the
        // two fills or the original 'o'.
        auto whole = [&](const std::vector<std::uint8_t>& bytes) {
            return bytes.size() == Size && (bytes.front() == 'a' || bytes.front() == 'b' || bytes.front() == 'o') &&
                   std::all_of(bytes.begin(), bytes.end(), [&](std::uint8_t b) { return b == bytes.front(); });
        };
        std::size_t running = savers.size();
        std::vector<int> statuses;
        // WNOHANG lets the loop keep sweeping and reading while the children run; a reaped child's
        // slot is set to 0 so that it is not waited on again.
        while (running > 0) {
            platform::RemoveLeftoverTemporaryFiles(dir.Path());
            EXPECT_TRUE(whole(ReadAllBytes(target)));
            for (pid_t& saver : savers) {
                int status = 0;
                if (saver > 0 && ::waitpid(saver, &status, WNOHANG) == saver) {
                    statuses.push_back(status);
                    saver = 0;
                    --running;
                }
            }
        }
        // The leftover age goes back to its normal value so that later sweeps skip young files
        // again.
        platform::SetLeftoverAgeForTests(platform::LeftoverAgeSeconds);
        for (const int status : statuses)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
        const auto result = ReadAllBytes(target);
        // At least one save must have landed, so the file holds a child's fill and not the
        // original 'o'.
        EXPECT_TRUE(whole(result) && result.front() != 'o');
        // Neither the savers nor the sweeps left any temporary file.
        EXPECT_THAT(FolderContents(dir.Path()), ElementsAre("level1.lvl"));
    }
}

TEST(SaveFileSafely, WhereNoTemporaryFileCanBeMadeOnlyOnePageGoesInPlaceAndNeverThroughALink)
{
    ScratchFolder dir;
    fs::create_directory(dir / "ro");
    const std::vector<std::uint8_t> outside(10000, 3);
    WriteAllBytes(dir / "outside.bin", outside);
    // A relative symlink in ro leads to outside.bin, and a hard link in ro shares hard.bin's data;
    // a save through either would change a file outside ro.
    fs::create_symlink("../outside.bin", dir / "ro" / "Link.sco");
    WriteAllBytes(dir / "hard.bin", outside);
    fs::create_hard_link(dir / "hard.bin", dir / "ro" / "Hard.sco");
    // In-place writes are allowed up to 4096 bytes whatever the old size was: 1604 over 1604, 1604
    // over 3 and 4096 over 5000 go in place, while 4097 and 13192 are refused.
    const struct {
        const char* file;
        std::size_t oldSize;
        std::size_t newSize;
        bool inPlace;
    } cases[] = {{"Anna.sco", 1604, 1604, true},   {"Short.sco", 3, 1604, true},
                 {"page.bin", 5000, 4096, true},   {"more.bin", 10, 4097, false},
                 {"level1.lvl", 13192, 13192, false}, {"level2.lvl", 10, 13192, false}};
    for (const auto& c : cases)
        WriteAllBytes(dir / "ro" / c.file, std::vector<std::uint8_t>(c.oldSize, 7));
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);

    // The folder refuses the temporary file, as a player without the superuser's rights.
    WithoutRights(dir.Path(), [&] {
        for (const auto& c : cases) {
            const fs::path path = dir / "ro" / c.file;
            const std::vector<std::uint8_t> data(c.newSize, 9);
            const std::string error = ErrorOf([&] { platform::SaveFileSafely(path, data); });
            if (c.inPlace) {
                EXPECT_EQ(error, "(no error)") << c.file;
                EXPECT_EQ(ReadAllBytes(path), data) << c.file;
            } else {
                EXPECT_EQ(error, "Cannot create file " + path.string());
                // A refused save leaves the old bytes untouched.
                EXPECT_EQ(ReadAllBytes(path), std::vector<std::uint8_t>(c.oldSize, 7)) << c.file;
            }
        }
        for (const char* file : {"Link.sco", "Hard.sco"}) {
            const fs::path link = dir / "ro" / file;
            // Even at 1604 bytes, which is small enough to go in place, a symlink or a hard-linked
            // file is refused.
            EXPECT_EQ(ErrorOf([&] { platform::SaveFileSafely(link, std::vector<std::uint8_t>(1604, 9)); }),
                      "Cannot create file " + link.string());
        }
    });
    EXPECT_EQ(ReadAllBytes(dir / "outside.bin"), outside);
    EXPECT_EQ(ReadAllBytes(dir / "hard.bin"), outside);
    // The link itself is still a link and was not replaced by a plain file.
    EXPECT_TRUE(fs::is_symlink(dir / "ro" / "Link.sco"));
}

TEST(SaveFileSafely, TheNewFileKeepsTheOldOnesModeAndWhereAllowedItsOwner)
{
    const bool root = ::geteuid() == 0;
    ScratchFolder dir;
    // The modes are set through fs::permissions, so the umask does not apply, and each one, group
    // and other bits included, must survive the save.
    for (const fs::perms mode : {fs::perms(0640), fs::perms(0664), fs::perms(0600), fs::perms(0604)}) {
        const fs::path path = dir / "Anna.sco";
        WriteAllBytes(path, Bytes({1}));
        fs::permissions(path, mode);
        if (root) {
            // Only the superuser can hand the file to uid 1234 and gid 5678; the save must then
            // keep that owner and group.
            ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
        }
        platform::SaveFileSafely(path, Bytes({2}));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, static_cast<unsigned>(mode));
        if (root) {
            EXPECT_EQ(st.st_uid, 1234u);
            EXPECT_EQ(st.st_gid, 5678u);
        }
        EXPECT_THAT(ReadAllBytes(path), ElementsAre(2));
    }
    // The mode checks above have run; the rest needs the superuser.
    if (!root)
        GTEST_SKIP() << "the owner's part needs the superuser to make a file of another user";

    // Anyone else may not give a file away: another user's file in a folder open to all is
    // saved all the same, and becomes the saver's.
    fs::create_directory(dir / "shared");
    fs::create_directory(dir / "mine");
    // fs::perms::all is 0777, so anyone may make and replace entries in the shared folder.
    fs::permissions(dir / "shared", fs::perms::all);
    const fs::path theirs = dir / "shared" / "Bob.sco";
    WriteAllBytes(theirs, Bytes({1}));
    fs::permissions(theirs, fs::perms(0666));
    ASSERT_EQ(::chown(theirs.c_str(), 1234, 5678), 0);
    WithoutRights(dir / "mine", [&] { platform::SaveFileSafely(theirs, Bytes({3})); });
    EXPECT_THAT(ReadAllBytes(theirs), ElementsAre(3));
    struct stat st {};
    ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
    // The saved file belongs to the saver and is no longer uid 1234, but it keeps mode 0666.
    EXPECT_NE(st.st_uid, 1234u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
}

TEST(FileStream, OnlyTheSeparatorAndNulMakeAFileNameUnusable)
{
    // Backslashes, blanks, control characters and bytes that are not UTF-8 are allowed; a slash, a
    // NUL, more than 255 bytes, an empty name, "." and ".." are not.
    const struct {
        std::string name;
        bool usable;
    } cases[] = {{"a\\b.sco", true},  {".sco", true},         {std::string(255, 'x'), true},
                 {"a b\t\r.sco", true}, {"\xff\xfe.sco", true}, {"a/b.sco", false},
                 {std::string("a\0b", 3), false}, {std::string(256, 'x'), false},
                 {"", false},         {".", false},            {"..", false}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsUsableFileName(c.name), c.usable) << c.name;
}
