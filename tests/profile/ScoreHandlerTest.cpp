/*
 * Tests the handler that lists player profiles from the Players folder of the working directory,
 * using real files in a scratch folder. Built for start-up (argument true), it reads every listed
 * file and sorts players by name, ignoring case. It pads or cuts to 1604 bytes only the files of
 * another size. Built with false, it can start without the folder. The tests also check how names
 * come from file names, how files that cannot be read or rewritten are reported on standard error
 * instead of thrown, how file locks stand for another running game in ChoosePlayer and AddPlayer,
 * and how top-score tables are filled.
 */
#include "profile/ScoreHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "profile/PlayersFolder.h"
#include "platform/FileLock.h"
#include "platform/FileStream.h"
#include "support/SaveLeftovers.h"
#include "support/WithoutRights.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// Copies names in the handler's list order, so ElementsAre checks the order as well as who is
// listed.
std::vector<std::string> Names(const CScoreHandler& h)
{
    std::vector<std::string> names;
    for (const auto& p : h.GetPlayers())
        names.push_back(p->Name);
    return names;
}

// Builds a profile file of `size` zero bytes whose first byte is `done`. Read little-endian,
// LevelsDone comes out as `done`. The default of 4 bytes holds only the LevelsDone field, so
// start-up has to pad such a file to 1604.
std::vector<std::uint8_t> ProfileWithLevelsDone(std::uint8_t done, std::size_t size = 4)
{
    std::vector<std::uint8_t> bytes(size, 0);
    bytes[0] = done;
    return bytes;
}

using ScoreHandlerFiles = PlayersFolder;

// Carl.SCO (2000 bytes) must be cut and bob.sco (10) and Anna.sco (4) padded. notes.txt and the
// directory folder.sco are not players and are not listed.
TEST_F(ScoreHandlerFiles, ListsPlayersByNameIgnoringCaseAndEachKeepsItsOwnFile)
{
    WriteAllBytes(PlayerFile("Carl.SCO"), ProfileWithLevelsDone(3, 2000));
    WriteAllBytes(PlayerFile("bob.sco"), ProfileWithLevelsDone(2, 10));
    WriteAllBytes(PlayerFile("Anna.sco"), ProfileWithLevelsDone(1));
    WriteAllBytes(PlayerFile("notes.txt"), {1});
    fs::create_directory(PlayerFile("folder.sco"));

    CScoreHandler h(true);
    EXPECT_THAT(Names(h), ElementsAre("Anna", "bob", "Carl"));
    EXPECT_EQ(h.FindPlayer("bob")->LevelsDone, 2);
    EXPECT_EQ(h.FindPlayer("Carl")->LevelsDone, 3);
    // The listed file name keeps its case, and a later save writes back to that name, not to Name
    // + ".sco", so Carl.sco must never appear.
    EXPECT_EQ(h.FindPlayer("Carl")->FileName, "Carl.SCO");
    for (const char* file : {"Anna.sco", "bob.sco", "Carl.SCO"})
        EXPECT_EQ(ReadAllBytes(PlayerFile(file)).size(), 1604u) << file;  // made whole or cut
    EXPECT_FALSE(fs::exists(PlayerFile("Carl.sco")));
    EXPECT_EQ(ReadAllBytes(PlayerFile("bob.sco"))[0], 2);

    // Storing level 4 raises LevelsDone from 3 to 4, so the first byte of Carl.SCO must read 4
    // after the save.
    h.FindPlayer("Carl")->StoreScore(50, 4);
    h.FindPlayer("Carl")->Save();
    EXPECT_EQ(ReadAllBytes(PlayerFile("Carl.SCO"))[0], 4);
    EXPECT_FALSE(fs::exists(PlayerFile("Carl.sco")));
}

// Each ".sco" is removed from the name, case ignored, yet the profile is read from and padded in
// the file as listed: y.sco.sco gives "y", .sco.sco gives the empty name, a.scob.sco gives "ab".
TEST_F(ScoreHandlerFiles, ListedNamesLoseEveryScoExtensionButReadTheListedFile)
{
    const struct {
        const char* file;
        const char* name;
        std::uint8_t done;
    } cases[] = {{"y.sco.sco", "y", 9}, {".sco.sco", "", 8}, {"a.scob.sco", "ab", 7}, {"Dup.SCO", "Dup", 5}};
    for (const auto& c : cases)
        WriteAllBytes(PlayerFile(c.file), ProfileWithLevelsDone(c.done));
    WriteAllBytes(PlayerFile("Dup.sco"), ProfileWithLevelsDone(4));  // lists after Dup.SCO

    CScoreHandler h(true);
    // The empty name sorts first, then "ab", "Dup" and "y" in case-ignoring order.
    EXPECT_THAT(Names(h), ElementsAre("", "ab", "Dup", "y"));
    for (const auto& c : cases) {
        ASSERT_TRUE(h.PlayerExists(c.name)) << c.file;
        EXPECT_EQ(h.FindPlayer(c.name)->LevelsDone, c.done) << c.file;
        EXPECT_EQ(ReadAllBytes(PlayerFile(c.file)).size(), 1604u) << c.file;
    }
    // The second file of a name already taken is left out and left alone.
    EXPECT_EQ(ReadAllBytes(PlayerFile("Dup.sco")), ProfileWithLevelsDone(4));
    // Stripped names never turn into new files beside the listed ones.
    for (const char* file : {"y.sco", ".sco", "ab.sco"})
        EXPECT_FALSE(fs::exists(PlayerFile(file))) << file;
}

// Backslash, tab, DEL and a 255-byte name are all accepted. The leftovers carry the temporary
// names platform::TemporaryNameFor gives these profiles and are aged with MakeOlder. After
// start-up and one save they must be gone, leaving only the three profiles.
TEST_F(ScoreHandlerFiles, AnyLegalFileNameListsAndTheLeftoversOfCutOffSavesGo)
{
    // 251 letters plus the four of ".sco" make 255 bytes, the name length limit of common Linux
    // file systems.
    const std::string longest = std::string(251, 'L') + ".sco";  // 255 bytes
    for (const std::string& file : {std::string("a\\b.sco"), longest, std::string("t\tab\x7f.sco")})
        WriteAllBytes(PlayerFile(file), ProfileWithLevelsDone(6));
    const std::string leftovers[] = {platform::TemporaryNameFor("a\\b.sco"), platform::TemporaryNameFor(longest)};
    for (const std::string& leftover : leftovers) {
        WriteAllBytes(PlayerFile(leftover), {1});
        MakeOlder(PlayerFile(leftover), 90);
    }

    CScoreHandler h(true);
    EXPECT_THAT(Names(h), ElementsAre("a\\b", std::string(251, 'L'), "t\tab\x7f"));
    EXPECT_EQ(h.FindPlayer("a\\b")->LevelsDone, 6);
    h.FindPlayer(std::string(251, 'L'))->Save();
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator("Players"))
        files.push_back(entry.path().filename().string());
    // directory_iterator gives no set order, so the names are sorted. In bytes 'L' (0x4C) comes
    // before 'a' (0x61) and 't'.
    std::sort(files.begin(), files.end());
    EXPECT_THAT(files, ElementsAre(longest, "a\\b.sco", "t\tab\x7f.sco"));
}

// A file already 1604 bytes long must keep its inode, so it was neither rewritten through a new
// file nor replaced. Only the 3-byte file is padded with zeros.
TEST_F(ScoreHandlerFiles, StartUpRewritesOnlyFilesWhoseBytesAreNotRightAlready)
{
    std::vector<std::uint8_t> whole = ProfileWithLevelsDone(3, 1604);
    WriteAllBytes(PlayerFile("Right.sco"), whole);
    WriteAllBytes(PlayerFile("Short.sco"), ProfileWithLevelsDone(2, 3));
    struct stat before {};
    ASSERT_EQ(::stat(PlayerFile("Right.sco").c_str(), &before), 0);

    CScoreHandler h(true);
    struct stat after {};
    ASSERT_EQ(::stat(PlayerFile("Right.sco").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced by a saved copy
    EXPECT_EQ(ReadAllBytes(PlayerFile("Right.sco")), whole);
    EXPECT_EQ(ReadAllBytes(PlayerFile("Short.sco")), ProfileWithLevelsDone(2, 1604));
}

TEST_F(ScoreHandlerFiles, AReadOnlyPlayersFolderStillStartsAndMakesShortFilesWhole)
{
    WriteAllBytes(PlayerFile("Right.sco"), ProfileWithLevelsDone(3, 1604));
    WriteAllBytes(PlayerFile("Short.sco"), ProfileWithLevelsDone(2, 5));
    WriteAllBytes(PlayerFile(platform::TemporaryNameFor("Right.sco")), {1});  // cannot go, and need not
    fs::permissions("Players", fs::perms::owner_read | fs::perms::owner_exec);

    WithoutRights(fs::current_path(), [] {
        CScoreHandler h(true);
        ASSERT_EQ(h.GetPlayers().size(), 2u);
        EXPECT_EQ(h.FindPlayer("Right")->LevelsDone, 3);
        // A finished level is saved in place too.
        h.FindPlayer("Short")->StoreScore(10, 3);
        h.FindPlayer("Short")->Save();
    });
    const auto shortFile = ReadAllBytes(PlayerFile("Short.sco"));
    ASSERT_EQ(shortFile.size(), 1604u);
    EXPECT_EQ(shortFile[0], 3);
    EXPECT_EQ(ReadAllBytes(PlayerFile("Right.sco")), ProfileWithLevelsDone(3, 1604));
}

// Every ".sco" is cut, case ignored, in one left-to-right pass whose result is not searched again.
// "x.s.scoco" loses the ".sco" at offset 3 and keeps "x.s" + "co", giving "x.sco". "..sco" leaves
// ".".
TEST(ScoreHandler, NamesFromFileNames)
{
    const struct {
        const char* file;
        const char* name;
    } cases[] = {{"Anna.sco", "Anna"}, {"Carl.SCO", "Carl"},  {"x.sco.sco", "x"},  {".sco", ""},
                 {"a.ScOb", "ab"},     {"x.s.scoco", "x.sco"}, {"plain", "plain"}, {"..sco", "."}};
    for (const auto& c : cases)
        EXPECT_EQ(PlayerNameFromFileName(c.file), c.name) << c.file;
}

// The start-up handler throws when Players is missing. The editor's handler (false) starts with no
// players and a best score and total of 0.
TEST_F(ScoreHandlerFiles, MissingPlayersFolderStopsTheStartUpButNotTheEditor)
{
    fs::remove("Players");
    EXPECT_EQ(ErrorTextOf([] { CScoreHandler h(true); }), "Cannot open folder Players");

    CScoreHandler editor(false);
    EXPECT_THAT(editor.GetPlayers(), IsEmpty());
    EXPECT_EQ(editor.BestScore(1), 0);
    EXPECT_EQ(editor.BestTotal(1), 0);
}

// One player file that cannot be read or rewritten keeps no one from the game: the listing
// goes on past it, touches it not, and says on standard error what became of it.
TEST(ScoreHandlerBadFiles, AFileThatCannotBeReadIsLeftOutAndOneThatCannotBeRewrittenIsKept)
{
    // Each case builds one bad Bob.sco beside a whole Ann.sco. It states whether Bob stays listed
    // and which error text both the stderr line and any later save carry.
    struct Case {
        const char* what;
        // Makes Players/Bob.sco in the working directory; the paths it returns are another
        // user's. `outside` is a folder elsewhere that stays the superuser's.
        std::vector<fs::path> (*make)(const fs::path& outside);
        bool kept;
        const char* error;
    };
    const Case cases[] = {
        {"another user's file of mode 600",
         [](const fs::path&) -> std::vector<fs::path> {
             WriteAllBytes("Players/Bob.sco", ProfileWithLevelsDone(5, 1604));
             fs::permissions("Players/Bob.sco", fs::perms::owner_read | fs::perms::owner_write);
             return {"Players/Bob.sco"};
         },
         false, "Cannot open file Players/Bob.sco"},
        {"another user's short file of mode 644 in a writable folder",
         [](const fs::path&) -> std::vector<fs::path> {
             WriteAllBytes("Players/Bob.sco", ProfileWithLevelsDone(5, 10));
             // Mode 644 lets any user read the file but only its owner write it. Bob is read, yet
             // the file cannot be recreated even though the folder itself is writable.
             fs::permissions("Players/Bob.sco", fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
             return {"Players/Bob.sco"};
         },
         true, "Cannot create file Players/Bob.sco"},
        {"a link to a short file the player may not write",
         [](const fs::path& outside) -> std::vector<fs::path> {
             WriteAllBytes(outside / "bob.bin", ProfileWithLevelsDone(5, 10));
             fs::permissions(outside / "bob.bin", fs::perms::owner_read | fs::perms::owner_write |
                                                      fs::perms::group_read | fs::perms::others_read);
             // Players/Bob.sco becomes a link into `outside`, whose file stays the superuser's, so
             // no path is returned for handing to another user.
             fs::create_symlink(outside / "bob.bin", "Players/Bob.sco");
             return {};
         },
         true, "Cannot create file Players/Bob.sco"},
    };
    // Files of another user can be made here only as root, so the test is skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's files can be made only by the superuser";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets fresh folders. `outside` gets mode 755 so that the link's target can
        // still be read after rights are dropped.
        ScratchFolder dir, outside;
        ::chmod(outside.Path().c_str(), 0755);
        ScopedWorkingDirectory cwd(dir.Path());
        fs::create_directory("Players");
        WriteAllBytes("Players/Ann.sco", ProfileWithLevelsDone(2, 1604));
        std::vector<fs::path> others;
        for (const fs::path& p : c.make(outside.Path()))
            others.push_back(fs::absolute(p));
        // fs::canonical follows the link in the third case, so `before` holds the target file's
        // bytes.
        const auto before = ReadAllBytes(fs::canonical("Players/Bob.sco"));
        const auto ann = ReadAllBytes("Players/Ann.sco");

        WithoutRights(
            dir.Path(),
            [&] {
                ::testing::internal::CaptureStderr();
                std::unique_ptr<CScoreHandler> h;
                // The constructor must not throw, because one bad file never stops the start-up.
                EXPECT_NO_THROW(h = std::make_unique<CScoreHandler>(true));
                const std::string said = ::testing::internal::GetCapturedStderr();
                ASSERT_NE(h, nullptr);
                // The stderr line names the file, says whether it was kept or left out, and quotes
                // the error text in parentheses.
                EXPECT_EQ(said, std::string("Players/Bob.sco: ") +
                                    (c.kept ? "kept as read, it cannot be rewritten (" : "left out, it cannot be read (") +
                                    c.error + ")\n");
                if (c.kept) {
                    EXPECT_THAT(Names(*h), ElementsAre("Ann", "Bob"));
                    EXPECT_EQ(h->FindPlayer("Bob")->LevelsDone, 5);
                    // A later save fails as any save does.
                    h->FindPlayer("Bob")->StoreScore(10, 6);
                    EXPECT_EQ(ErrorTextOf([&] { h->FindPlayer("Bob")->Save(); }), c.error);
                } else {
                    EXPECT_THAT(Names(*h), ElementsAre("Ann"));
                }
                EXPECT_EQ(h->FindPlayer("Ann")->LevelsDone, 2);
            },
            others);
        // Afterwards Bob's file or link target and Ann's whole file are byte-for-byte unchanged,
        // and no temporary file is left in Players.
        EXPECT_EQ(ReadAllBytes(fs::canonical("Players/Bob.sco")), before);
        EXPECT_EQ(ReadAllBytes("Players/Ann.sco"), ann);
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator("Players"))
            files.push_back(entry.path().filename().string());
        EXPECT_THAT(files, UnorderedElementsAre("Ann.sco", "Bob.sco"));
    }
}

TEST(ScoreHandlerBadFiles, AnEmptyFileOnAFullDiskKeepsItsPlayerAndStaysEmpty)
{
    ScratchFolder dir;
    const fs::path disk = dir / "disk";
    fs::create_directory(disk);
    // Mounting needs rights the run may lack; if it fails, the test is skipped.
    if (::mount("quorvin-test", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "no small disk of its own can be mounted here";
    // The guard detaches the mount when the test ends, early ASSERT returns included. MNT_DETACH
    // lets the unmount go ahead even while something is still in use.
    struct Unmount {
        const fs::path& at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    {
        // The inner block ends the working-directory change before Unmount runs, so the test has
        // left the disk's folder before it is detached.
        ScopedWorkingDirectory cwd(disk);
        fs::create_directory("Players");
        WriteAllBytes("Players/Ann.sco", ProfileWithLevelsDone(2, 1604));
        WriteAllBytes("Players/Bob.sco", {});
        // Fills the disk to its last byte.
        std::vector<std::uint8_t> block(4096, 1);
        // Sixteen 4096-byte blocks make 64 KiB, four times the disk's 16 KiB, so the later writes
        // stop short once every free block is taken. Their failures are ignored.
        for (int i = 0; i < 16; ++i) {
            if (std::FILE* f = std::fopen(("filler" + std::to_string(i)).c_str(), "wb")) {
                std::fwrite(block.data(), 1, block.size(), f);
                std::fclose(f);
            }
        }
        struct statvfs vfs {};
        ASSERT_EQ(::statvfs(".", &vfs), 0);
        ASSERT_EQ(vfs.f_bavail, 0u) << "the disk is not full";

        ::testing::internal::CaptureStderr();
        std::unique_ptr<CScoreHandler> h;
        EXPECT_NO_THROW(h = std::make_unique<CScoreHandler>(true));
        const std::string said = ::testing::internal::GetCapturedStderr();
        // A throw has already been recorded by EXPECT_NO_THROW and would leave h null, so h is
        // checked before use.
        if (h) {
            EXPECT_THAT(Names(*h), ElementsAre("Ann", "Bob"));
            EXPECT_EQ(said, "Players/Bob.sco: kept as read, it cannot be rewritten (Cannot create file Players/Bob.sco)\n");
        }
        EXPECT_EQ(ReadAllBytes("Players/Bob.sco").size(), 0u);
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator("Players"))
            files.push_back(entry.path().filename().string());
        EXPECT_THAT(files, UnorderedElementsAre("Ann.sco", "Bob.sco"));
    }
}

// Anna is listed and then her file is removed. AddPlayer must refuse the name on the list alone
// and create no file.
TEST_F(ScoreHandlerFiles, AddAndFindPlayers)
{
    WriteAllBytes(PlayerFile("Anna.sco"), ProfileWithLevelsDone(6));
    CScoreHandler h(true);
    fs::remove(PlayerFile("Anna.sco"));

    EXPECT_EQ(h.AddPlayer("Anna"), nullptr);
    EXPECT_FALSE(fs::exists(PlayerFile("Anna.sco")));
    // Lookups match case exactly, though the listing sorts ignoring case, so "anna" is not "Anna".
    EXPECT_FALSE(h.PlayerExists("anna"));
    EXPECT_EQ(h.FindPlayer("anna"), nullptr);

    CScoreHistory* zed = h.AddPlayer("Zed");
    ASSERT_NE(zed, nullptr);
    EXPECT_EQ(h.FindPlayer("Zed"), zed);
    EXPECT_EQ(ReadAllBytes(PlayerFile("Zed.sco")).size(), 1604u);
    // Fifty more players go at the end of the list, after Zed, not in name order, and adding them
    // must not move Zed's profile.
    for (int i = 0; i < 50; ++i)
        h.AddPlayer("P" + std::to_string(i));
    EXPECT_EQ(h.FindPlayer("Zed"), zed);  // the current player's pointer stays good
    EXPECT_EQ(Names(h).back(), "P49");

    fs::remove_all("Players");
    // With the folder gone, AddPlayer throws the save error and the player is not added.
    EXPECT_EQ(ErrorTextOf([&] { h.AddPlayer("Eve"); }), "Cannot create file Players/Eve.sco");
    EXPECT_FALSE(h.PlayerExists("Eve"));
}

// The empty name is saved as ".sco", which lists again as "". The score is stored without an
// explicit Save, so releasing the handler has to write it.
TEST_F(ScoreHandlerFiles, APlayerWithAnEmptyNameComesBackAtTheNextStart)
{
    {
        CScoreHandler h(true);
        ASSERT_NE(h.AddPlayer(""), nullptr);
        h.FindPlayer("")->StoreScore(77, 1);
    }
    CScoreHandler again(true);
    ASSERT_TRUE(again.PlayerExists(""));
    EXPECT_EQ(again.FindPlayer("")->GetScore(1), 77);
}

TEST_F(ScoreHandlerFiles, ReleasingTheHandlerSavesEveryProfile)
{
    {
        CScoreHandler h(false);
        h.AddPlayer("Anna")->StoreScore(123, 1);
    }
    // A fresh CScoreHistory reads Anna.sco, so 123 there shows the handler's release saved the
    // profile.
    EXPECT_EQ(CScoreHistory("Anna").GetScore(1), 123);
}

// Another game is stood for by a hold of this process: two holds of one file conflict within
// one process as between two.
using platform::FileLock;
using HoldState = platform::FileLock::State;

TEST_F(ScoreHandlerFiles, APlayerAnotherGamePlaysIsRefusedUntilThatGameLetsGo)
{
    WriteAllBytes(PlayerFile("Anna.sco"), ProfileWithLevelsDone(2, 1604));
    {
        CScoreHandler h(true);
        CScoreHistory& anna = *h.FindPlayer("Anna");
        auto otherGame = std::make_unique<FileLock>(PlayerFile("Anna.sco"));
        ASSERT_TRUE(otherGame->Held());
        // While another hold on Anna.sco exists, choosing her fails.
        EXPECT_FALSE(h.ChoosePlayer(anna));
        otherGame.reset();

        EXPECT_TRUE(h.ChoosePlayer(anna));
        // Choosing the already chosen player again succeeds instead of clashing with this game's
        // own hold.
        EXPECT_TRUE(h.ChoosePlayer(anna));  // this game choosing it again
        // This FileLock is made only to read its state. HeldElsewhere shows this game now holds
        // Anna.sco.
        EXPECT_EQ(FileLock(PlayerFile("Anna.sco")).GetState(), HoldState::HeldElsewhere);

        // Another player chosen lets the first go: a new one, whose file is made before.
        CScoreHistory* zed = h.AddPlayer("Zed");
        ASSERT_NE(zed, nullptr);
        EXPECT_TRUE(h.ChoosePlayer(*zed));
        // Choosing Zed released Anna, so a new lock on Anna.sco can be held.
        EXPECT_TRUE(FileLock(PlayerFile("Anna.sco")).Held());
        EXPECT_EQ(FileLock(PlayerFile("Zed.sco")).GetState(), HoldState::HeldElsewhere);
        // Refused, the player chosen stays chosen.
        const FileLock annaElsewhere(PlayerFile("Anna.sco"));
        EXPECT_FALSE(h.ChoosePlayer(anna));
        EXPECT_EQ(FileLock(PlayerFile("Zed.sco")).GetState(), HoldState::HeldElsewhere);
    }
    // The game's end lets go of its player, and leaves no lock file behind.
    EXPECT_TRUE(FileLock(PlayerFile("Zed.sco")).Held());
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator("Players"))
        files.push_back(entry.path().filename().string());
    EXPECT_THAT(files, UnorderedElementsAre("Anna.sco", "Zed.sco"));
}

// The other game writes after start-up has listed Anna at 2 and Bob at 3. ChoosePlayer rereads
// Anna's file, so she resumes at 5, and finishing level 6 raises her to 6.
TEST_F(ScoreHandlerFiles, WhatAnotherGameSavedIsReadWhenChosenAndNeverPutBack)
{
    WriteAllBytes(PlayerFile("Anna.sco"), ProfileWithLevelsDone(2, 1604));
    WriteAllBytes(PlayerFile("Bob.sco"), ProfileWithLevelsDone(3, 1604));
    {
        CScoreHandler h(true);
        // Meanwhile another game, started with this one, plays both players on and ends.
        WriteAllBytes(PlayerFile("Anna.sco"), ProfileWithLevelsDone(5, 1604));
        WriteAllBytes(PlayerFile("Bob.sco"), ProfileWithLevelsDone(7, 1604));

        CScoreHistory& anna = *h.FindPlayer("Anna");
        ASSERT_TRUE(h.ChoosePlayer(anna));
        EXPECT_EQ(anna.LevelsDone, 5);
        anna.RecordScore(100, 6);
        anna.Save();
    }
    // Bob, never played here, is not saved back with the numbers listed at the start.
    EXPECT_EQ(ReadAllBytes(PlayerFile("Bob.sco")), ProfileWithLevelsDone(7, 1604));
    // Reading Anna back shows the save kept the other game's progress and added level 6 with score
    // 100.
    const CScoreHistory anna("Anna");
    EXPECT_EQ(anna.LevelsDone, 6);
    EXPECT_EQ(anna.GetScore(6), 100);
}

// Held.sco is locked when the handler starts, so it is read (LevelsDone 2) but left at 5 bytes,
// while Free.sco is padded to 1604.
TEST_F(ScoreHandlerFiles, TheFileOfAPlayerAnotherGamePlaysIsReadButNotRewritten)
{
    WriteAllBytes(PlayerFile("Held.sco"), ProfileWithLevelsDone(2, 5));
    WriteAllBytes(PlayerFile("Free.sco"), ProfileWithLevelsDone(3, 5));
    const FileLock otherGame(PlayerFile("Held.sco"));
    CScoreHandler h(true);
    EXPECT_THAT(Names(h), ElementsAre("Free", "Held"));
    EXPECT_EQ(h.FindPlayer("Held")->LevelsDone, 2);
    EXPECT_EQ(ReadAllBytes(PlayerFile("Held.sco")), ProfileWithLevelsDone(2, 5));
    EXPECT_EQ(ReadAllBytes(PlayerFile("Free.sco")), ProfileWithLevelsDone(3, 1604));

    // A name typed here that another game made since this one listed its players.
    WriteAllBytes(PlayerFile("New.sco"), ProfileWithLevelsDone(4, 5));
    const FileLock newElsewhere(PlayerFile("New.sco"));
    // For a name whose file already exists, AddPlayer reads that file instead of making a new one.
    // It leaves the file unrewritten while another hold exists, and choosing that player is then
    // refused.
    CScoreHistory* made = h.AddPlayer("New");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->LevelsDone, 4);
    EXPECT_EQ(ReadAllBytes(PlayerFile("New.sco")), ProfileWithLevelsDone(4, 5));
    EXPECT_FALSE(h.ChoosePlayer(*made));
}

// Players in list order with their level-1 scores; totals of level 1 follow the scores.
class ScoreTables : public PlayersFolder {
protected:
    // Gives a new player level 1's entry {score, 2 * score}, so totals rank like scores but
    // doubled.
    void Add(const std::string& name, std::int32_t score)
    {
        CScoreHistory* p = h.AddPlayer(name);
        p->Entries[0] = {score, score * 2};
    }
    // Built with false, the handler needs no player files at start.
    CScoreHandler h{false};
};

// B's 500 leads, and A and C tie at 300 and keep list order. D's 0 and E's -40 are not listed, so
// rows 4 to 10 are default "Nobody" rows.
TEST_F(ScoreTables, TopTenTakesEachPlayerOnceBestFirstAndFillsWithNobody)
{
    Add("A", 300);
    Add("B", 500);
    Add("C", 300);
    Add("D", 0);
    Add("E", -40);

    std::vector<CScoreListElement> expected = {{"B", 500}, {"A", 300}, {"C", 300}};
    expected.resize(10);
    EXPECT_EQ(h.TopScores(10, 1), expected);
    EXPECT_EQ(h.TopScores(2, 1), (std::vector<CScoreListElement>{{"B", 500}, {"A", 300}}));
    for (auto& row : expected)
        row.Score *= 2;
    EXPECT_EQ(h.TopTotals(10, 1), expected);

    // A count of zero or less gives an empty list. Level 2, where nobody scored, and level 201,
    // outside the profile, give only default rows.
    EXPECT_THAT(h.TopScores(0, 1), IsEmpty());
    EXPECT_THAT(h.TopScores(-3, 1), IsEmpty());
    EXPECT_EQ(h.TopScores(4, 2), std::vector<CScoreListElement>(4));  // nobody scored on level 2
    EXPECT_EQ(h.TopScores(3, 201), std::vector<CScoreListElement>(3));
    // TopScoreList keeps the rows of the latest call, here the three defaults of level 201.
    EXPECT_EQ(h.TopScoreList, std::vector<CScoreListElement>(3));  // the list of the last call

    // The best values come from the same entries: 500 and its doubled total 1000, and 0 for an
    // empty level.
    EXPECT_EQ(h.BestScore(1), 500);
    EXPECT_EQ(h.BestTotal(1), 1000);
    EXPECT_EQ(h.BestScore(2), 0);
}

// With no players, or only a negative score, every table row is a default and the best values are
// 0.
TEST_F(ScoreTables, NoPlayersOrOnlyNegativeScores)
{
    EXPECT_EQ(h.TopScores(10, 1), std::vector<CScoreListElement>(10));
    EXPECT_EQ(h.BestScore(1), 0);
    Add("Neg", -5);
    EXPECT_EQ(h.TopTotals(2, 1), std::vector<CScoreListElement>(2));
    EXPECT_EQ(h.BestScore(1), 0);
    EXPECT_EQ(h.BestTotal(1), 0);
    EXPECT_EQ(CScoreListElement{}.Name, "Nobody");
}

}  // namespace
