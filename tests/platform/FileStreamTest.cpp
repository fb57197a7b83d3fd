#include "platform/FileStream.h"

#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <sys/resource.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/GameError.h"
#include "support/ScratchFolder.h"
#include "support/WithoutRights.h"

namespace fs = std::filesystem;
using platform::FileStream;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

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

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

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

    EXPECT_EQ(ErrorOf([&] { FileStream::OpenRead(missing); }), "Cannot open file " + missing.string());
    EXPECT_EQ(ErrorOf([&] { FileStream::OpenRead(dir / "sub"); }),
              "Cannot open file " + (dir / "sub").string());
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
    EXPECT_EQ(file.Read(buffer, 2), 2u);
    EXPECT_EQ(file.Read(buffer + 2, 10 - 2), 3u);
    EXPECT_EQ(file.Read(buffer + 5, 5), 0u);
    EXPECT_THAT(std::vector<std::uint8_t>(buffer, buffer + 6), ElementsAre(1, 2, 3, 4, 5, 0));
}

TEST(FileStream, CreateEmptiesAnOldFileAndWritesRawBytes)
{
    ScratchFolder dir;
    WriteAllBytes(dir / "f", std::vector<std::uint8_t>(100, 7));
    {
        FileStream file = FileStream::Create(dir / "f");
        const std::uint8_t data[] = {0, 255, 128};
        EXPECT_EQ(file.Write(data, 3), 3u);
    }
    EXPECT_THAT(ReadAllBytes(dir / "f"), ElementsAre(0, 255, 128));
}

TEST(FileStream, FileExistsOnlyForFiles)
{
    ScratchFolder dir;
    WriteAllBytes(dir / "f", {});
    fs::create_directory(dir / "d");
    EXPECT_TRUE(platform::FileExists(dir / "f"));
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
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "shut");
    WriteAllBytes(dir / "shut" / "g", Bytes({4}));
    WriteAllBytes(dir / "unreadable", Bytes({5}));
    fs::permissions(dir / "unreadable", fs::perms::none);
    fs::permissions(dir / "shut", fs::perms::none);

    WithoutRights(dir.Path(), [&] {
        struct Case {
            const char* name;
            bool found;
            bool refused;
        };
        const Case cases[] = {
            {"f", true, false},           {"link", true, false},     {"none", false, false},
            {"f/x", false, false},        {"dangling", false, false}, {"d", false, false},
            {"pipe", false, false},       {"shut/g", false, false},  {"unreadable", false, true},
        };
        for (const Case& c : cases) {
            const fs::path path = dir / c.name;
            EXPECT_EQ(platform::FileExists(path), c.found || c.refused) << c.name;
            if (c.refused) {
                EXPECT_EQ(ErrorOf([&] { FileStream::OpenReadIfExists(path); }), "Cannot open file " + path.string());
                continue;
            }
            std::optional<FileStream> file = FileStream::OpenReadIfExists(path);
            ASSERT_EQ(file.has_value(), c.found) << c.name;
            if (!file)
                continue;
            std::uint8_t buffer[4] = {};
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
    for (const char* name : {"bob.sco", "Carl.SCO", "Anna.sco", "anna.sco", "notes.txt", ".sco"})
        WriteAllBytes(dir / name, {});
    fs::create_directory(dir / "folder.sco");

    EXPECT_THAT(platform::ListFiles(dir.Path(), "*.sco"),
                ElementsAre(".sco", "Anna.sco", "anna.sco", "bob.sco", "Carl.SCO"));
    EXPECT_THAT(platform::ListFiles(dir.Path(), "*.lvl"), IsEmpty());
    EXPECT_EQ(ErrorOf([&] { platform::ListFiles(dir / "Players", "*.sco"); }),
              "Cannot open folder " + (dir / "Players").string());
}

TEST(SaveFileSafely, WritesANewFileOrReplacesTheOldOneWhole)
{
    ScratchFolder dir;
    platform::SaveFileSafely(dir / "f", Bytes({1, 2, 3}));
    EXPECT_THAT(ReadAllBytes(dir / "f"), ElementsAre(1, 2, 3));

    WriteAllBytes(dir / "g", std::vector<std::uint8_t>(50, 9));
    platform::SaveFileSafely(dir / "g", Bytes({4}));
    EXPECT_THAT(ReadAllBytes(dir / "g"), ElementsAre(4));
    EXPECT_THAT(FolderContents(dir.Path()), ElementsAre("f", "g"));  // no temporary file left
}

TEST(SaveFileSafely, MissingFolderOrAFolderInTheWayRaisesWithTheFileName)
{
    ScratchFolder dir;
    const fs::path noFolder = dir / "Levels" / "level1.lvl";
    EXPECT_EQ(ErrorOf([&] { platform::SaveFileSafely(noFolder, Bytes({1})); }),
              "Cannot create file " + noFolder.string());

    fs::create_directories(dir / "busy" / "inside");
    EXPECT_EQ(ErrorOf([&] { platform::SaveFileSafely(dir / "busy", Bytes({1})); }),
              "Cannot create file " + (dir / "busy").string());
    EXPECT_TRUE(fs::is_directory(dir / "busy" / "inside"));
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
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1000;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error =
        ErrorOf([&] { platform::SaveFileSafely(target, std::vector<std::uint8_t>(5000, 1)); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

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
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(readOnlyFile, fs::perms::owner_read);

    // The in-place write and the two errors, as a player without the superuser's rights.
    WithoutRights(dir.Path(), [&] {
        platform::SaveFileSafely(inReadOnlyFolder, Bytes({9, 8}));
        EXPECT_THAT(ReadAllBytes(inReadOnlyFolder), ElementsAre(9, 8));
        EXPECT_EQ(ErrorOf([&] { platform::SaveFileSafely(newInReadOnlyFolder, Bytes({9})); }),
                  "Cannot create file " + newInReadOnlyFolder.string());
        EXPECT_EQ(ErrorOf([&] { platform::SaveFileSafely(readOnlyFile, Bytes({9})); }),
                  "Cannot create file " + readOnlyFile.string());
    });
    EXPECT_THAT(ReadAllBytes(readOnlyFile), ElementsAre(3, 4));
    EXPECT_THAT(FolderContents(dir / "ro"), ElementsAre("a.sco"));
}

TEST(SaveFileSafely, TemporaryNamesAreShortFixedAndOnePerFile)
{
    const std::string longName(255, 'n');
    const std::string a = platform::TemporaryNameFor("Anna.sco");
    EXPECT_EQ(a, platform::TemporaryNameFor("Anna.sco"));
    EXPECT_NE(a, platform::TemporaryNameFor("anna.sco"));
    EXPECT_EQ(platform::TemporaryNameFor(longName).size(), a.size());
    EXPECT_LT(a.size(), 40u);
    EXPECT_FALSE(platform::MatchesMask(a, "*.sco"));
    EXPECT_FALSE(platform::MatchesMask(a, "*.lvl"));

    // A file name of the longest legal length saves, and a leftover of a cut-off save is
    // replaced by the next one, whatever it had become.
    ScratchFolder dir;
    platform::SaveFileSafely(dir / longName, Bytes({1}));
    EXPECT_THAT(ReadAllBytes(dir / longName), ElementsAre(1));
    WriteAllBytes(dir / a, std::vector<std::uint8_t>(3000, 5));
    fs::create_symlink(dir / "elsewhere", dir / platform::TemporaryNameFor("link.sco"));
    platform::SaveFileSafely(dir / "Anna.sco", Bytes({2}));
    platform::SaveFileSafely(dir / "link.sco", Bytes({3}));
    EXPECT_THAT(FolderContents(dir.Path()), ElementsAre("Anna.sco", "link.sco", longName));
    EXPECT_THAT(ReadAllBytes(dir / "link.sco"), ElementsAre(3));
}

TEST(SaveFileSafely, ListingRemovesOnlyLeftoversOfOurOwnNaming)
{
    ScratchFolder dir;
    const std::string ours = platform::TemporaryNameFor("Anna.sco");
    for (const std::string& name : {ours, std::string(".Anna.sco.tmp4711-3"), std::string("..sco.tmp1-0"),
                                   std::string(".notes.tmp"), std::string("keep.tmp1-2"),
                                   std::string(".a.tmpx-1"), std::string("Anna.sco")})
        WriteAllBytes(dir / name, {1});
    fs::create_directory(dir / ".dir.tmp1-1");
    platform::RemoveLeftoverTemporaryFiles(dir.Path());
    EXPECT_THAT(FolderContents(dir.Path()),
                ElementsAre(".a.tmpx-1", ".dir.tmp1-1", ".notes.tmp", "Anna.sco", "keep.tmp1-2"));
    platform::RemoveLeftoverTemporaryFiles(dir / "missing");  // nothing to do, nothing raised
}

TEST(FileStream, OnlyTheSeparatorAndNulMakeAFileNameUnusable)
{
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
