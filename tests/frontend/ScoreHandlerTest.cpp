/*
 * Tests CScoreHandler over a Players folder set up by the PlayersFolder fixture. Built with true,
 * the handler lists the .sco files, names each player from the file name, reads the profile from
 * that name plus ".sco", and writes it back. Built with false, it starts empty when the folder is
 * missing. Further tests cover adding and finding players, saving on destruction, and the top-ten
 * and best tables, where each level's entry holds a score and a total.
 */
#include "frontend/ScoreHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frontend/PlayersFolder.h"
#include "support/WithoutRights.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> Names(const CScoreHandler& h)
{
    std::vector<std::string> names;
    for (const auto& p : h.GetPlayers())
        names.push_back(p->Name);
    return names;
}

// The first byte becomes LevelsDone. The size lets a test start from a file shorter or longer than
// the 1604 bytes the handler writes.
std::vector<std::uint8_t> ProfileWithLevelsDone(std::uint8_t done, std::size_t size = 4)
{
    std::vector<std::uint8_t> bytes(size, 0);
    bytes[0] = done;
    return bytes;
}

using ScoreHandlerFiles = PlayersFolder;

// notes.txt and the directory named folder.sco are not listed. Names sort without regard to case,
// so bob falls between Anna and Carl.
TEST_F(ScoreHandlerFiles, ListsPlayersByNameIgnoringCaseAndRewritesTheirFiles)
{
    WriteAllBytes(PlayerFile("Carl.SCO"), ProfileWithLevelsDone(3, 2000));
    WriteAllBytes(PlayerFile("bob.sco"), ProfileWithLevelsDone(2, 10));
    WriteAllBytes(PlayerFile("Anna.sco"), ProfileWithLevelsDone(1));
    WriteAllBytes(PlayerFile("notes.txt"), {1});
    fs::create_directory(PlayerFile("folder.sco"));

    CScoreHandler h(true);
    EXPECT_THAT(Names(h), ElementsAre("Anna", "bob", "Carl"));
    EXPECT_EQ(h.FindPlayer("bob")->LevelsDone, 2);
    // Carl's file is Carl.SCO, but his profile's file is Carl.sco.
    EXPECT_EQ(h.FindPlayer("Carl")->LevelsDone, 0);
    // Every listed profile is rewritten at 1604 bytes, from 2000, 10 and 4 bytes before, and bob's
    // first byte keeps his 2.
    for (const char* file : {"Anna.sco", "bob.sco", "Carl.sco"})
        EXPECT_EQ(ReadAllBytes(PlayerFile(file)).size(), 1604u) << file;
    EXPECT_EQ(ReadAllBytes(PlayerFile("bob.sco"))[0], 2);
}

TEST_F(ScoreHandlerFiles, ListedNamesLoseEveryScoExtensionAndRepeatsAreSkipped)
{
    WriteAllBytes(PlayerFile("x.sco.sco"), ProfileWithLevelsDone(9));
    // Dup reads Dup.sco whichever of the two files was listed, so its LevelsDone is 4; the second
    // listing of the same name is dropped.
    WriteAllBytes(PlayerFile("Dup.sco"), ProfileWithLevelsDone(4));
    WriteAllBytes(PlayerFile("Dup.SCO"), ProfileWithLevelsDone(5));

    CScoreHandler h(true);
    EXPECT_THAT(Names(h), ElementsAre("Dup", "x"));
    EXPECT_EQ(h.FindPlayer("Dup")->LevelsDone, 4);
    EXPECT_EQ(h.FindPlayer("x")->LevelsDone, 0);  // x reads x.sco, not the listed file
    // The listed file itself is left as written, while the profile for x goes to x.sco.
    EXPECT_EQ(ReadAllBytes(PlayerFile("x.sco.sco")), ProfileWithLevelsDone(9));
    EXPECT_TRUE(fs::exists(PlayerFile("x.sco")));
}

TEST(ScoreHandler, NamesFromFileNames)
{
    const struct {
        const char* file;
        const char* name;
    } cases[] = {{"Anna.sco", "Anna"}, {"Carl.SCO", "Carl"},  {"x.sco.sco", "x"},  {".sco", ""},
                 {"a.ScOb", "ab"},     {"x.s.scoco", "x.sco"}, {"plain", "plain"}, {"..sco", "."}};
    // Every ".sco" is removed in any case and anywhere in the name, in a single pass. a.ScOb loses
    // its middle to give ab. x.s.scoco loses the ".sco" starting at its fourth character, which
    // leaves x.sco, and that result is not searched again.
    for (const auto& c : cases)
        EXPECT_EQ(PlayerNameFromFileName(c.file), c.name) << c.file;
}

TEST_F(ScoreHandlerFiles, MissingPlayersFolderStopsTheStartUpButNotTheEditor)
{
    fs::remove("Players");
    // The start-up handler fails with this message. The editor handler instead starts empty and
    // reports a best score and total of 0.
    EXPECT_EQ(ErrorTextOf([] { CScoreHandler h(true); }), "Cannot open folder Players");

    CScoreHandler editor(false);
    EXPECT_THAT(editor.GetPlayers(), IsEmpty());
    EXPECT_EQ(editor.BestScore(1), 0);
    EXPECT_EQ(editor.BestTotal(1), 0);
}

TEST_F(ScoreHandlerFiles, UnreadablePlayerFileEndsTheListing)
{
    WithoutRights(dir_.Path(), [] {
        WriteAllBytes(PlayerFile("a.sco"), {});
        WriteAllBytes(PlayerFile("b.sco"), {7});
        WriteAllBytes(PlayerFile("c.sco"), {});
        fs::permissions(PlayerFile("b.sco"), fs::perms::none);
        // Opening b.sco fails, and the still empty c.sco shows that the listing stopped there
        // rather than skipping the file.
        EXPECT_EQ(ErrorTextOf([] { CScoreHandler h(true); }), "Cannot open file Players/b.sco");
        EXPECT_EQ(ReadAllBytes(PlayerFile("c.sco")).size(), 0u);  // never reached
    });
}

TEST_F(ScoreHandlerFiles, AddAndFindPlayers)
{
    WriteAllBytes(PlayerFile("Anna.sco"), ProfileWithLevelsDone(6));
    CScoreHandler h(true);
    fs::remove(PlayerFile("Anna.sco"));

    // A listed name is refused with nullptr and no file is written, even though its file was
    // removed. Lookups match case, so anna is not found.
    EXPECT_EQ(h.AddPlayer("Anna"), nullptr);
    EXPECT_FALSE(fs::exists(PlayerFile("Anna.sco")));
    EXPECT_FALSE(h.PlayerExists("anna"));
    EXPECT_EQ(h.FindPlayer("anna"), nullptr);

    CScoreHistory* zed = h.AddPlayer("Zed");
    ASSERT_NE(zed, nullptr);
    EXPECT_EQ(h.FindPlayer("Zed"), zed);
    // A new player's file is written at once, 1604 bytes long.
    EXPECT_EQ(ReadAllBytes(PlayerFile("Zed.sco")).size(), 1604u);
    for (int i = 0; i < 50; ++i)
        h.AddPlayer("P" + std::to_string(i));
    EXPECT_EQ(h.FindPlayer("Zed"), zed);  // the current player's pointer stays good
    EXPECT_EQ(Names(h).back(), "P49");

    fs::remove_all("Players");
    // With the folder gone, adding fails with this message and the name is not kept.
    EXPECT_EQ(ErrorTextOf([&] { h.AddPlayer("Eve"); }), "Cannot create file Players/Eve.sco");
    EXPECT_FALSE(h.PlayerExists("Eve"));
}

TEST_F(ScoreHandlerFiles, APlayerWithAnEmptyNameComesBackAtTheNextStart)
{
    {
        CScoreHandler h(true);
        // The empty name is stored as the file .sco and comes back as the empty name at the next
        // start.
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
        // Built with false, the handler does not list the folder. Its destruction writes Anna's
        // profile, which a fresh CScoreHistory then reads back.
        h.AddPlayer("Anna")->StoreScore(123, 1);
    }
    EXPECT_EQ(CScoreHistory("Anna").GetScore(1), 123);
}

// Players in list order with their level-1 scores; totals of level 1 follow the scores.
class ScoreTables : public PlayersFolder {
protected:
    // Sets level 1's entry to the score and twice that as the total, so the totals table keeps the
    // same order at double the values.
    void Add(const std::string& name, std::int32_t score)
    {
        CScoreHistory* p = h.AddPlayer(name);
        p->Entries[0] = {score, score * 2};
    }
    CScoreHandler h{false};
};

TEST_F(ScoreTables, TopTenTakesEachPlayerOnceBestFirstAndFillsWithNobody)
{
    Add("A", 300);
    Add("B", 500);
    Add("C", 300);
    Add("D", 0);
    Add("E", -40);

    // Only scores above 0 enter the table, so D with 0 and E with -40 stay out. Ties keep list
    // order, A before C, and the remaining rows of the ten are default elements.
    std::vector<CScoreListElement> expected = {{"B", 500}, {"A", 300}, {"C", 300}};
    expected.resize(10);
    EXPECT_EQ(h.TopScores(10, 1), expected);
    EXPECT_EQ(h.TopScores(2, 1), (std::vector<CScoreListElement>{{"B", 500}, {"A", 300}}));
    for (auto& row : expected)
        row.Score *= 2;
    EXPECT_EQ(h.TopTotals(10, 1), expected);

    // A count of zero or less gives an empty list. Level 2 with no scores and level 201 both give
    // rows of default elements, and TopScoreList holds the result of the last call.
    EXPECT_THAT(h.TopScores(0, 1), IsEmpty());
    EXPECT_THAT(h.TopScores(-3, 1), IsEmpty());
    EXPECT_EQ(h.TopScores(4, 2), std::vector<CScoreListElement>(4));  // nobody scored on level 2
    EXPECT_EQ(h.TopScores(3, 201), std::vector<CScoreListElement>(3));
    EXPECT_EQ(h.TopScoreList, std::vector<CScoreListElement>(3));  // the list of the last call

    EXPECT_EQ(h.BestScore(1), 500);
    EXPECT_EQ(h.BestTotal(1), 1000);
    EXPECT_EQ(h.BestScore(2), 0);
}

TEST_F(ScoreTables, NoPlayersOrOnlyNegativeScores)
{
    EXPECT_EQ(h.TopScores(10, 1), std::vector<CScoreListElement>(10));
    EXPECT_EQ(h.BestScore(1), 0);
    Add("Neg", -5);
    EXPECT_EQ(h.TopTotals(2, 1), std::vector<CScoreListElement>(2));
    EXPECT_EQ(h.BestScore(1), 0);
    EXPECT_EQ(h.BestTotal(1), 0);
    // A default element is named Nobody, and that is what fills every empty row above.
    EXPECT_EQ(CScoreListElement{}.Name, "Nobody");
}

}  // namespace
