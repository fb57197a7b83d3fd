/*
 * Tests one player's profile, a 1604-byte file Players/<name>.sco. It holds LevelsDone, then a
 * score and a running total for each level, all as little-endian 32-bit values. Short files read
 * with zeros after their bytes, long ones are cut at the next save, and a failed read or save
 * throws without changing the file or the profile in memory. The score tests trace how StoreScore
 * and RecordScore set a level's score, recompute the totals from there and raise LevelsDone. They
 * also check that any level or LevelsDone outside the profile is ignored.
 */
#include "profile/ScoreHistory.h"

#include <climits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "profile/PlayersFolder.h"
#include "support/WithoutRights.h"

namespace fs = std::filesystem;
using ::testing::Each;
using ::testing::ElementsAre;

namespace {

// Gives the bytes of v low first: 0x01020304 gives 04 03 02 01, as the check at offset 1600
// expects.
std::vector<std::uint8_t> Le32(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24)};
}

// Takes the four bytes starting at offset, so one 32-bit field can be compared.
std::vector<std::uint8_t> At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    return {bytes.begin() + offset, bytes.begin() + offset + 4};
}

// Levels 1..n with the given scores, stored in order as a player would finish them.
void Finish(CScoreHistory& p, std::initializer_list<std::int32_t> scores)
{
    // Levels count from 1, and level n lives in Entries[n - 1].
    std::int32_t level = 1;
    for (std::int32_t s : scores)
        p.StoreScore(s, level++);
}

using ScoreHistoryFile = PlayersFolder;

// A profile without a file reads 0 at every level, 0 included, and saves 1604 zero bytes.
TEST_F(ScoreHistoryFile, NewPlayerIsAllZeroAndSavesZeroBytes)
{
    CScoreHistory p("Anna");
    EXPECT_EQ(p.LevelsDone, 0);
    for (std::int32_t level = 0; level <= MaxLevels; ++level) {
        EXPECT_EQ(p.GetScore(level), 0);
        EXPECT_EQ(p.GetTotal(level), 0);
    }
    p.Save();
    const auto bytes = ReadAllBytes(PlayerFile("Anna.sco"));
    EXPECT_EQ(bytes.size(), 1604u);
    EXPECT_THAT(bytes, Each(0));
}

// LevelsDone sits at offset 0. Level n's score sits at 4 + 8(n - 1), with its total four bytes
// later. Entries[199] therefore lands at 4 + 8 × 199 = 1596 and at 1600, the last bytes. Reading
// the file back gives the same image.
TEST_F(ScoreHistoryFile, FileLayoutByteForByte)
{
    CScoreHistory p("Bo");
    p.LevelsDone = 3;
    p.Entries[0] = {100, 100};
    p.Entries[1] = {-2, 98};
    p.Entries[199] = {INT_MIN, 0x01020304};
    p.Save();

    const auto bytes = ReadAllBytes(PlayerFile("Bo.sco"));
    ASSERT_EQ(bytes.size(), 1604u);
    EXPECT_EQ(At(bytes, 0), Le32(3));
    EXPECT_EQ(At(bytes, 4), Le32(100));
    EXPECT_EQ(At(bytes, 8), Le32(100));
    EXPECT_EQ(At(bytes, 12), Le32(-2));
    EXPECT_EQ(At(bytes, 16), Le32(98));
    EXPECT_EQ(At(bytes, 1596), Le32(INT_MIN));
    EXPECT_THAT(At(bytes, 1600), ElementsAre(4, 3, 2, 1));

    CScoreHistory again("Bo");
    EXPECT_EQ(again.ToBytes(), p.ToBytes());
}

// Short files fill the leading bytes and leave zeros; bytes past 1604 are ignored and the next
// save cuts them off.
TEST_F(ScoreHistoryFile, ShortAndLongFiles)
{
    // Each size is filled with i * 13 + 1 so that offsets can be told apart. `expected` holds the
    // first min(size, 1604) bytes and zeros after them.
    for (std::size_t size : {0u, 2u, 3u, 1000u, 1603u, 1604u, 2000u}) {
        std::vector<std::uint8_t> file(size);
        for (std::size_t i = 0; i < size; ++i)
            file[i] = static_cast<std::uint8_t>(i * 13 + 1);
        WriteAllBytes(PlayerFile("p.sco"), file);

        CScoreHistory::Image expected{};
        std::copy_n(file.begin(), std::min<std::size_t>(size, expected.size()), expected.begin());
        CScoreHistory p("p");
        EXPECT_EQ(p.ToBytes(), expected) << size;
        p.Save();
        EXPECT_EQ(ReadAllBytes(PlayerFile("p.sco")).size(), 1604u);
    }
    WriteAllBytes(PlayerFile("two.sco"), {0x34, 0x12});
    // Read little-endian with zero upper bytes, 0x34 then 0x12 give LevelsDone 0x1234.
    EXPECT_EQ(CScoreHistory("two").LevelsDone, 0x1234);
}

// With Players removed, Save throws, and the profile in memory keeps its score and LevelsDone.
TEST_F(ScoreHistoryFile, SaveFailureRaisesAndKeepsTheProfile)
{
    CScoreHistory p("Anna");
    p.StoreScore(50, 1);
    fs::remove("Players");
    EXPECT_EQ(ErrorTextOf([&] { p.Save(); }), "Cannot create file Players/Anna.sco");
    EXPECT_EQ(p.GetScore(1), 50);
    EXPECT_EQ(p.LevelsDone, 1);
}

// A file without read permission makes the constructor throw "Cannot open file", and its bytes
// stay 1, 2, 3.
TEST_F(ScoreHistoryFile, UnreadableFileRaisesAndIsLeftAlone)
{
    WithoutRights(dir_.Path(), [] {
        WriteAllBytes(PlayerFile("Locked.sco"), {1, 2, 3});
        fs::permissions(PlayerFile("Locked.sco"), fs::perms::none);
        EXPECT_EQ(ErrorTextOf([] { CScoreHistory p("Locked"); }), "Cannot open file Players/Locked.sco");
        fs::permissions(PlayerFile("Locked.sco"), fs::perms::owner_read);
        EXPECT_THAT(ReadAllBytes(PlayerFile("Locked.sco")), ElementsAre(1, 2, 3));
    });
}

// A name that holds a separator never becomes a path out of the players' folder.
TEST_F(ScoreHistoryFile, NamesNeverEscapeThePlayersFolder)
{
    // Files outside Players and in a subfolder hold 77 and 66. Names holding separators must
    // neither read them (LevelsDone stays 0) nor overwrite them when saved.
    WriteAllBytes("evil.sco", Le32(77));
    fs::create_directory("Players/sub");
    WriteAllBytes(PlayerFile("sub/x.sco"), Le32(66));
    for (const std::string& name : {std::string("../evil"), std::string("sub/x"), std::string("/tmp/abs"), std::string("a\0b", 3)}) {
        CScoreHistory p(name);
        EXPECT_EQ(p.LevelsDone, 0) << name;
        // The message is C text, so a NUL ends it early.
        const std::string full = "Cannot create file Players/" + name + ".sco";
        EXPECT_EQ(ErrorTextOf([&] { p.Save(); }), full.substr(0, full.find('\0'))) << name;
    }
    EXPECT_EQ(ReadAllBytes("evil.sco"), Le32(77));
    EXPECT_EQ(ReadAllBytes(PlayerFile("sub/x.sco")), Le32(66));

    // A backslash is an ordinary character of a file name here.
    for (const char* name : {"", "..\\evil"}) {
        CScoreHistory p(name);
        p.Save();
        EXPECT_TRUE(fs::exists(PlayerFile(name + std::string(".sco")))) << name;
    }
}

TEST(ScoreHistory, StoreAndRecordScores)
{
    CScoreHistory p("nobody-on-disk/");  // never touches a file

    // Scores 300 and 400 give totals 300 and 700, so level 3's first finish with 500 totals 1200
    // and LevelsDone becomes 3.
    Finish(p, {300, 400});
    p.StoreScore(500, 3);  // first finish of level 3 after 700 points
    EXPECT_EQ(p.GetScore(3), 500);
    EXPECT_EQ(p.GetTotal(3), 1200);
    EXPECT_EQ(p.LevelsDone, 3);

    // StoreScore overwrites levels 1 to 5, giving totals 100, 400, 410, 430, 460. RecordScore(400,
    // 2) beats 300, so every total from level 2 on grows by 100.
    Finish(p, {100, 300, 10, 20, 30});  // LevelsDone 5, Total(5) 460
    p.RecordScore(400, 2);
    EXPECT_EQ(p.GetScore(2), 400);
    EXPECT_THAT(std::vector<std::int32_t>({p.GetTotal(1), p.GetTotal(2), p.GetTotal(3), p.GetTotal(4), p.GetTotal(5)}),
                ElementsAre(100, 500, 510, 530, 560));
    EXPECT_EQ(p.LevelsDone, 5);

    // RecordScore keeps only a higher score. An equal score, a lower one and a 0 on an unplayed
    // level change no byte, LevelsDone included.
    const auto before = p.ToBytes();
    p.RecordScore(400, 2);  // equal
    p.RecordScore(399, 2);  // lower
    p.RecordScore(0, 6);    // a first finish with nothing
    EXPECT_EQ(p.ToBytes(), before);

    p.RecordScore(70, 9);  // beyond LevelsDone + 1: the total of level 8 was never written
    EXPECT_EQ(p.LevelsDone, 9);
    EXPECT_EQ(p.GetTotal(9), 70);
    // Level 0 lies outside the profile and reads 0.
    EXPECT_EQ(p.GetTotal(0), 0);
}

TEST(ScoreHistory, LevelsOutsideTheProfileReadZeroAndStoreNothing)
{
    CScoreHistory p("nobody-on-disk/");
    Finish(p, {5, 6});
    p.Entries[199] = {9, 9};
    const auto before = p.ToBytes();
    // Levels below 1 or past the last read 0, and every write to them is dropped, leaving the
    // image unchanged.
    for (std::int32_t level : {INT_MIN, -1, 0, 201, 1000, INT_MAX}) {
        EXPECT_EQ(p.GetScore(level), 0) << level;
        EXPECT_EQ(p.GetTotal(level), 0) << level;
        p.RecordScore(1000, level);
        p.StoreScore(1000, level);
        p.RecomputeTotals(level);
        EXPECT_EQ(p.ToBytes(), before) << level;
    }
}

// A file's LevelsDone is taken as it is, so every walk over the levels must stay inside them.
TEST(ScoreHistory, AnyLevelsDoneFromAFileIsSafe)
{
    // Each level starts with score = level and total 0. A LevelsDone of 200 or more is kept, and
    // all 200 totals are summed: 1 + … + 200 = 20100, and putting 1000 in place of level 2's 2
    // gives 21098. A LevelsDone below 2 is raised to 2.
    for (std::int32_t done : {INT_MIN, -5, 0, 199, 200, 201, 1000, INT_MAX}) {
        CScoreHistory p("nobody-on-disk/");
        for (std::int32_t level = 1; level <= MaxLevels; ++level)
            p.Entries[level - 1] = {level, 0};
        p.LevelsDone = done;

        p.StoreScore(1000, 2);
        p.RecomputeTotals(INT_MIN);
        if (done >= MaxLevels) {
            EXPECT_EQ(p.LevelsDone, done);
            EXPECT_EQ(p.GetTotal(MaxLevels), 200 * 201 / 2 - 2 + 1000) << done;
        } else if (done < 2) {
            EXPECT_EQ(p.LevelsDone, 2) << done;
        }
    }
    CScoreHistory huge("nobody-on-disk/");
    huge.LevelsDone = MaxLevels;
    // Level 1's total is INT_MAX, and level 2 adds another INT_MAX: 2 × (2^31 − 1) = 2^32 − 2,
    // which wraps to −2.
    huge.Entries[0] = {INT_MAX, INT_MAX};
    huge.Entries[1] = {INT_MAX, 0};
    huge.RecomputeTotals(1);  // totals wrap like their 32-bit fields
    EXPECT_EQ(huge.GetTotal(2), -2);
}

}  // namespace
