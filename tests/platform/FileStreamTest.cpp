#include "platform/FileStream.h"

#include <csignal>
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

TEST(SaveFileSafely, ReadOnlyFolderOrFileIsNotReplaced)
{
    ScratchFolder dir;
    WithoutRights(dir.Path(), [&] {
        fs::create_directory(dir / "ro");
        const fs::path inReadOnlyFolder = dir / "ro" / "a.sco";
        const fs::path readOnlyFile = dir / "b.sco";
        WriteAllBytes(inReadOnlyFolder, Bytes({1, 2}));
        WriteAllBytes(readOnlyFile, Bytes({3, 4}));
        fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(readOnlyFile, fs::perms::owner_read);

        EXPECT_EQ(ErrorOf([&] { platform::SaveFileSafely(inReadOnlyFolder, Bytes({9})); }),
                  "Cannot create file " + inReadOnlyFolder.string());
        EXPECT_EQ(ErrorOf([&] { platform::SaveFileSafely(readOnlyFile, Bytes({9})); }),
                  "Cannot create file " + readOnlyFile.string());
        EXPECT_THAT(ReadAllBytes(inReadOnlyFolder), ElementsAre(1, 2));
        EXPECT_THAT(ReadAllBytes(readOnlyFile), ElementsAre(3, 4));
    });
}
