// The designers' text form of a level: what each line and map character becomes in the level
// file, what the compiler refuses, and writing a level file back as text.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "LevelSource.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using levelsrc::ParseLevelSource;
using levelsrc::SourceError;

namespace {

// Converts the stored ground byte at the cell through GroundFromStored, so tests compare
// GroundCode values rather than raw stored bytes.
GroundCode GroundAt(const CLevel& level, int col, int row)
{
    return GroundFromStored(level.Ground[CellIndex(col, row)]);
}
// Sprites are stored as SpriteCode directly, so no conversion is needed.
SpriteCode SpriteAt(const CLevel& level, int col, int row) { return level.Sprites[CellIndex(col, row)]; }

TEST(LevelSource, EveryMapCharacterGivesItsGroundAndSprite)
{
    struct Case {
        char c;
        GroundCode ground;
        SpriteCode sprite;
    };
    // Entry i is placed at column i of a single map row, so each case is checked at its own
    // column. All 32 cases fit within the 64-cell width.
    const Case cases[] = {
        {' ', GroundCode::Void, SpriteCode::None},
        {'.', GroundCode::Empty, SpriteCode::None},
        {'8', GroundCode::WallUp, SpriteCode::None},
        {'2', GroundCode::WallDown, SpriteCode::None},
        {'4', GroundCode::WallLeft, SpriteCode::None},
        {'6', GroundCode::WallRight, SpriteCode::None},
        {'7', GroundCode::WallUpLeft, SpriteCode::None},
        {'9', GroundCode::WallUpRight, SpriteCode::None},
        {'1', GroundCode::WallDownLeft, SpriteCode::None},
        {'3', GroundCode::WallDownRight, SpriteCode::None},
        {'#', GroundCode::WallAll, SpriteCode::None},
        {'>', GroundCode::SpeedRight, SpriteCode::None},
        {'<', GroundCode::SpeedLeft, SpriteCode::None},
        {'^', GroundCode::SpeedUp, SpriteCode::None},
        {'v', GroundCode::SpeedDown, SpriteCode::None},
        {'~', GroundCode::FallAPart, SpriteCode::None},
        {'=', GroundCode::FallingAPart, SpriteCode::None},
        {'R', GroundCode::DoorRedHorizontal, SpriteCode::None},
        {'S', GroundCode::DoorRedVertical, SpriteCode::None},
        {'B', GroundCode::DoorBlueHorizontal, SpriteCode::None},
        {'C', GroundCode::DoorBlueVertical, SpriteCode::None},
        {'G', GroundCode::DoorGreenHorizontal, SpriteCode::None},
        {'H', GroundCode::DoorGreenVertical, SpriteCode::None},
        {'Y', GroundCode::DoorYellowHorizontal, SpriteCode::None},
        {'Z', GroundCode::DoorYellowVertical, SpriteCode::None},
        {'*', GroundCode::Empty, SpriteCode::Diamond},
        {'m', GroundCode::Empty, SpriteCode::Mushroom},
        {'r', GroundCode::Empty, SpriteCode::KeyRed},
        {'b', GroundCode::Empty, SpriteCode::KeyBlue},
        {'g', GroundCode::Empty, SpriteCode::KeyGreen},
        {'y', GroundCode::Empty, SpriteCode::KeyYellow},
        {'!', GroundCode::Empty, SpriteCode::GoalFlag},
    };
    // A map row is the text between an opening '|' and a closing '|'. The closing bar and newline
    // are added when the row is parsed.
    std::string row = "|";
    for (const Case& c : cases)
        row += c.c;
    // The space case comes first, so the leading space must become a Void cell rather than be
    // trimmed.
    const CLevel level = ParseLevelSource("Title All\n" + row + "|\n", "all").Level;
    for (int col = 0; col < static_cast<int>(std::size(cases)); ++col) {
        // Labels any failure with the character being checked, since every case shares the same
        // two EXPECT lines.
        SCOPED_TRACE(std::string("character '") + cases[col].c + "'");
        EXPECT_EQ(GroundAt(level, col, 0), cases[col].ground);
        EXPECT_EQ(SpriteAt(level, col, 0), cases[col].sprite);
    }
}

TEST(LevelSource, MapRowsFillFromTheTopLeftAndLeaveTheRestAHole)
{
    // Mixes CRLF and LF endings, a '#' comment line, a blank line and text after a row's closing
    // bar. The title keeps its inner double space but loses the surrounding spaces and the CR,
    // giving "Two  Rows".
    const auto src = ParseLevelSource("# a comment\r\n"
                                      "Title  Two  Rows \r\n"
                                      "\n"
                                      "| ..|  a note after the row, 1 2 3\r\n"
                                      "|#.\n",
                                      "rows");
    EXPECT_EQ(src.Title, "Two  Rows");
    const CLevel& level = src.Level;
    // Column 0 of the first row is the space, so it is a hole, not floor.
    EXPECT_EQ(GroundAt(level, 0, 0), GroundCode::Void);
    EXPECT_EQ(GroundAt(level, 1, 0), GroundCode::Empty);
    EXPECT_EQ(GroundAt(level, 2, 0), GroundCode::Empty);
    EXPECT_EQ(GroundAt(level, 3, 0), GroundCode::Void);  // the note is not map
    // The second row has no closing bar, yet both of its characters are still read as cells.
    EXPECT_EQ(GroundAt(level, 0, 1), GroundCode::WallAll);
    EXPECT_EQ(GroundAt(level, 1, 1), GroundCode::Empty);
    // The far corner is never written, so it shows that unwritten cells default to Void.
    EXPECT_EQ(GroundAt(level, 63, 63), GroundCode::Void);
    // With no record lines, the first object slot stays a default LevelObject.
    EXPECT_EQ(level.Objects[0], LevelObject{});
}

TEST(LevelSource, RecordsTakeSlotsInLineOrderWithTheirFields)
{
    // Records follow the map rows. The Sprite line is not a record and takes no slot.
    const auto src = ParseLevelSource("Title Records\n"
                                      "|....|\n"
                                      "|....|\n"
                                      "Battery 3 1 250\n"
                                      "BallStart 1 0\n"
                                      "Magnet 63 62 200 40\n"
                                      "EnergyDrop 25\n"
                                      "Repeller 0 63 90 -5\n"
                                      "Sprite Mushroom 2 1\n",
                                      "records");
    const auto& o = src.Level.Objects;
    // Fields are kind, Reserved (0), X, Y, Arg1 and Arg2. Values not given are zero: "Battery 3 1
    // 250" gives X 3, Y 1, Arg1 250 and Arg2 0.
    EXPECT_EQ(o[0], (LevelObject{ObjectKind::Battery, 0, 3, 1, 250, 0}));
    EXPECT_EQ(o[1], (LevelObject{ObjectKind::BallStart, 0, 1, 0, 0, 0}));
    // 63 and 62 show that the grid edge is accepted.
    EXPECT_EQ(o[2], (LevelObject{ObjectKind::Magnet, 0, 63, 62, 200, 40}));
    EXPECT_EQ(o[3], (LevelObject{ObjectKind::EnergyDrop, 0, 25, 0, 0, 0}));
    // A negative Arg2 (-5) is accepted, because arguments are checked against -32768..32767, not
    // the grid range.
    EXPECT_EQ(o[4], (LevelObject{ObjectKind::Repeller, 0, 0, 63, 90, -5}));
    // Five record lines fill slots 0 to 4. The Sprite line leaves slot 5 empty.
    EXPECT_EQ(o[5], LevelObject{});
    // The Sprite line sets only the sprite, and the cell keeps its Empty floor from the map row.
    EXPECT_EQ(SpriteAt(src.Level, 2, 1), SpriteCode::Mushroom);
    EXPECT_EQ(GroundAt(src.Level, 2, 1), GroundCode::Empty);
}

TEST(LevelSource, SpriteLinesPutPickUpsOnSpecialGround)
{
    const auto src = ParseLevelSource("Title Lane\n"
                                      "Sprite Diamond 1 0\n"  // before its row: checked at the end
                                      "|>>~|\n"
                                      "Sprite GoalFlag 2 0\n",
                                      "lane");
    // Map characters for pick-ups always give Empty ground. A Sprite line keeps the special ground
    // underneath, here SpeedRight under a Diamond.
    EXPECT_EQ(GroundAt(src.Level, 1, 0), GroundCode::SpeedRight);
    EXPECT_EQ(SpriteAt(src.Level, 1, 0), SpriteCode::Diamond);
    EXPECT_EQ(GroundAt(src.Level, 2, 0), GroundCode::FallAPart);
    EXPECT_EQ(SpriteAt(src.Level, 2, 0), SpriteCode::GoalFlag);
}

TEST(LevelSource, WaypointsAimAtCellMiddlesInBoardPixels)
{
    const auto src = ParseLevelSource("Title Route\n"
                                      "|..|\n"
                                      "Waypoint 0 0\n"
                                      "Waypoint 1.5 63 speed 3 near 20\n",
                                      "route");
    ASSERT_EQ(src.Waypoints.size(), 2u);
    // A cell is 32 pixels, and a waypoint aims at its middle: column 0 gives 0*32+16 = 16.
    EXPECT_DOUBLE_EQ(src.Waypoints[0].X, 16);
    EXPECT_DOUBLE_EQ(src.Waypoints[0].Y, 16);
    // Speed is 0 when the line gives no speed option.
    EXPECT_EQ(src.Waypoints[0].Speed, 0);
    // Line records which source line the waypoint came from: "Waypoint 0 0" is the third line.
    EXPECT_EQ(src.Waypoints[0].Line, 3);
    // Columns may be fractional: 1.5*32+16 = 64. Row 63 gives 63*32+16 = 2032.
    EXPECT_DOUBLE_EQ(src.Waypoints[1].X, 64);
    EXPECT_DOUBLE_EQ(src.Waypoints[1].Y, 63 * 32 + 16);
    EXPECT_EQ(src.Waypoints[1].Speed, 3);
    EXPECT_EQ(src.Waypoints[1].Near, 20);
    // The route is the test's, not the level's.
    EXPECT_EQ(src.Level.Objects[0], LevelObject{});
}

TEST(LevelSource, MistakesAreReportedWithTheirLine)
{
    const std::string wide = "|" + std::string(65, '.') + "|";
    std::string tall;
    for (int i = 0; i < 65; ++i)
        tall += "|.\n";
    std::string many;
    for (int i = 0; i < 501; ++i)
        many += "EnergyDrop 1\n";
    struct Case {
        std::string text;
        // The message must start with this prefix, while says need only appear somewhere in it.
        std::string where;  // "name:line: "
        std::string says;
    };
    // "Title A\r\r\n" loses only one CR with its line ending, so the other CR stays in the title
    // and is refused. Strings with an embedded NUL are built with an explicit length so the byte
    // is kept.
    const Case cases[] = {
        {"|..|\n", "bad:1: ", "no Title"},
        {"Title A\nTitle B\n", "bad:2: ", "second Title"},
        {"Title\n", "bad:1: ", "empty Title"},
        {"Title A\n|.x.|\n", "bad:2: ", "unknown map character 'x'"},
        {"Title A\n" + wide + "\n", "bad:2: ", "wider than 64"},
        {"Title A\n" + tall, "bad:66: ", "more than 64 map rows"},
        {"Title A\nBallStart 1\n", "bad:2: ", "BallStart takes 2 values"},
        {"Title A\nBallStart 1 64\n", "bad:2: ", "64 is outside 0..63"},
        {"Title A\nBattery 1 -1 5\n", "bad:2: ", "-1 is outside 0..63"},
        {"Title A\nEnergyDrop 12a\n", "bad:2: ", "'12a' is not a whole number"},
        {"Title A\nMagnet 1 1 40000 4\n", "bad:2: ", "40000 is outside -32768..32767"},
        {"Title A\nMagnets 1 1 4 4\n", "bad:2: ", "unknown line 'Magnets'"},
        {"Title A\n|. |\nSprite Diamond 1 0\n", "bad:3: ", "a sprite over a hole at 1 0"},
        {"Title A\n|*|\nSprite KeyRed 0 0\n", "bad:3: ", "already has a sprite"},
        {"Title A\nSprite Flag 0 0\n", "bad:2: ", "unknown sprite 'Flag'"},
        {"Title A\n|.\t.|\n", "bad:2: ", "tab"},
        {"Title A\nWaypoint 1 1 fast 3\n", "bad:2: ", "unknown Waypoint option 'fast'"},
        {"Title A\nWaypoint 1 1 speed\n", "bad:2: ", "option pairs"},
        {"Title A\nWaypoint 64 1\n", "bad:2: ", "out of range"},
        {"Title A\n" + many, "bad:502: ", "more than 500 records"},
        {"# x\nTitle A\r\r\n", "bad:2: ", "control character in Title"},
        {"Title A\rB\n", "bad:1: ", "control character in Title"},
        {std::string("Title A\0B\n", 10), "bad:1: ", "control character in Title"},
        {"Title A\x1b[2J\n", "bad:1: ", "control character in Title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        try {
            ParseLevelSource(c.text, "bad");
            ADD_FAILURE() << "accepted";
        } catch (const SourceError& e) {
            const std::string what = e.what();
            // rfind with position 0 matches only at the start, so this checks that the message
            // begins with the name and line.
            EXPECT_EQ(what.rfind(c.where, 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

TEST(LevelSource, EchoedTextIsCutShort)
{
    // Five million characters in an echoed word must not make the message huge. The echo is cut
    // and marked with "...", keeping the message under 120 characters.
    const std::string huge(5'000'000, 'Q');
    // Each text reaches a different message that echoes source text: an unknown line word, a value
    // that is not a number, and an unknown sprite name.
    for (const std::string& text : {"Title A\n" + huge + " 1\n", "Title A\nEnergyDrop " + huge + "\n",
                                    "Title A\nSprite " + huge + " 1 1\n"}) {
        try {
            ParseLevelSource(text, "big");
            ADD_FAILURE() << "accepted";
        } catch (const SourceError& e) {
            const std::string what = e.what();
            EXPECT_LT(what.size(), 120u);
            EXPECT_NE(what.find("QQQQ..."), std::string::npos) << what;
        }
    }
    // Quoting makes four characters of a byte, and the cut holds for the quoted text.
    std::string tenQuoted;
    // Ten four-character escapes make 40 characters, so the limit counts characters after quoting,
    // not source bytes. 5000 bytes echo as only 10.
    for (int i = 0; i < 10; ++i)
        tenQuoted += "\\x1b";
    try {
        ParseLevelSource("Title A\nEnergyDrop " + std::string(5000, '\x1b') + "\n", "big");
        ADD_FAILURE() << "accepted";
    } catch (const SourceError& e) {
        // The whole message is checked: the name, the line, the quoted and cut text, then the
        // complaint.
        EXPECT_EQ(e.what(), "big:2: '" + tenQuoted + "...' is not a whole number");
    }
}

TEST(LevelSource, ControlBytesAndBytesThatAreNotUtf8AreQuotedInMessages)
{
    struct Case {
        std::string text;
        std::string name;
        std::string says;
    };
    // Control bytes and bytes that are not valid UTF-8 appear as \xNN, while the valid two-byte
    // UTF-8 sequence in the line word passes unchanged. The source name is quoted too, including
    // its trailing newline as \x0a. The explicit lengths keep the embedded NUL bytes.
    const Case cases[] = {
        {"Title A\nBallStart \x1b[2J 1\n", "bad", "bad:2: '\\x1b[2J' is not a whole number"},
        {std::string("Title A\nEnergyDrop 1\0\x07x\n", 24), "bad", "bad:2: '1\\x00\\x07x' is not a whole number"},
        {std::string("Title A\n|.\0.|\n", 14), "bad", "bad:2: unknown map character '\\x00'"},
        {"Title A\n|.\x1b|\n", "bad", "bad:2: unknown map character '\\x1b'"},
        {"Title A\nSprite \xff\xfe\x7f 1 1\n", "bad", "bad:2: unknown sprite '\\xff\\xfe\\x7f'"},
        {"Title A\nMagnet\xc3\xa9 1 1 4 4\n", "bad", "bad:2: unknown line 'Magnet\xc3\xa9'"},
        {"|..|\n", "b\x1b]0;x\x07\n", "b\\x1b]0;x\\x07\\x0a:1: no Title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        try {
            ParseLevelSource(c.text, c.name);
            ADD_FAILURE() << "accepted";
        } catch (const SourceError& e) {
            EXPECT_EQ(e.what(), c.says);
        }
    }
}

TEST(LevelSource, ASourceOverOneMegabyteIsRefusedUnread)
{
    // Temporary directory for the two files written below.
    ScratchFolder dir;
    // A valid source of exactly 1 MB: the title, then comment lines.
    constexpr std::size_t OneMegabyte = 1024 * 1024;
    // Builds exactly 1048576 bytes. The 10-byte title plus 16383 comment lines of 64 bytes reach
    // 1048522, since one more line would overshoot. A final padded comment line of 54 bytes fills
    // the rest.
    std::string text = "Title Big\n";
    const std::string comment = "#" + std::string(62, 'c') + "\n";
    while (text.size() + comment.size() <= OneMegabyte)
        text += comment;
    text += "#" + std::string(OneMegabyte - text.size() - 2, 'c') + "\n";
    ASSERT_EQ(text.size(), OneMegabyte);
    WriteAllBytes(dir / "level1.txt", {text.begin(), text.end()});
    // A source of exactly 1 MB is at the limit and is still loaded.
    EXPECT_EQ(levelsrc::LoadLevelSource(dir / "level1.txt").Title, "Big");

    // One byte over the limit is refused, and the message names the path instead of a line.
    text += "#";
    WriteAllBytes(dir / "level2.txt", {text.begin(), text.end()});
    try {
        levelsrc::LoadLevelSource(dir / "level2.txt");
        ADD_FAILURE() << "accepted";
    } catch (const SourceError& e) {
        EXPECT_EQ(e.what(), (dir / "level2.txt").string() + ": larger than 1 MB, too large for a level source");
    }
}

// levelc's --all compiles what it can and names every source it cannot.
TEST(LevelSource, CompilingAllReportsEveryFailureAndExitsNonZero)
{
    ScratchFolder dir;
    const fs::path src = dir / "src", out = dir / "out";
    fs::create_directories(src);
    fs::create_directories(out);
    auto put = [&](const char* file, const std::string& text) {
        WriteAllBytes(src / file, {text.begin(), text.end()});
    };
    // level1 holds a NUL map character and level3 a value that is not a number. level2 and level4
    // are valid, and the explicit length keeps the NUL.
    put("level1.txt", std::string("Title A\n|.\0.|\n", 14));
    put("level2.txt", "Title B\n|..|\n");
    put("level3.txt", "Title C\nBallStart \x1b[31m 0\n");
    put("level4.txt", "Title D\n|.|\n");
    const fs::path levelc = fs::path(QUORVIN_BINARY_DIR) / "tools" / "levelc" / "levelc";
    const fs::path said = dir / "said.txt";
    // Paths are single-quoted for the shell, and the compiler's stderr is captured into said.txt.
    const std::string command = "'" + levelc.string() + "' --all '" + src.string() + "' '" + out.string() +
                                "' 2>'" + said.string() + "'";
    const int status = std::system(command.c_str());
    // WIFEXITED confirms a normal exit rather than death by a signal before the exit code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const auto bytes = ReadAllBytes(said);
    const std::string text(bytes.begin(), bytes.end());
    // Both failures are reported, each prefixed "levelc: ", in file order and with their bytes
    // quoted. The valid files produce no output.
    EXPECT_EQ(text, "levelc: " + (src / "level1.txt").string() + ":2: unknown map character '\\x00'\n"
                    "levelc: " + (src / "level3.txt").string() + ":2: '\\x1b[31m' is not a whole number\n");
    // A failure does not stop the run: valid sources are still compiled, and failing ones leave no
    // .lvl behind.
    EXPECT_TRUE(fs::exists(out / "level2.lvl"));
    EXPECT_TRUE(fs::exists(out / "level4.lvl"));
    EXPECT_FALSE(fs::exists(out / "level1.lvl"));
    EXPECT_FALSE(fs::exists(out / "level3.lvl"));
}

TEST(LevelSource, OnlyRegularFilesAreRead)
{
    ScratchFolder dir;
    const fs::path fifo = dir / "level1.txt";
    // A named pipe, a directory and a missing path must each raise SourceError from
    // LoadLevelSource.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir / "level2.txt");
    for (const fs::path& p : {fifo, dir / "level2.txt", dir / "level3.txt"})
        EXPECT_THROW(levelsrc::LoadLevelSource(p), SourceError) << p;
    // A file without a trailing newline still parses.
    WriteAllBytes(dir / "level4.txt", {'T', 'i', 't', 'l', 'e', ' ', 'Z'});
    EXPECT_EQ(levelsrc::LoadLevelSource(dir / "level4.txt").Title, "Z");
}

TEST(LevelSource, ALevelFromTheEditorIsWrittenBackAsText)
{
    CLevel level;
    level.Ground[CellIndex(0, 0)] = StoredFromGround(GroundCode::Empty);
    level.Ground[CellIndex(5, 2)] = StoredFromGround(GroundCode::SpeedUp);
    level.Sprites[CellIndex(5, 2)] = SpriteCode::KeyGreen;
    level.Ground[CellIndex(1, 0)] = StoredFromGround(GroundCode::Empty);
    level.Sprites[CellIndex(1, 0)] = SpriteCode::GoalFlag;
    level.Objects[0] = {ObjectKind::EnergyDrop, 0, 10, 0, 0, 0};
    level.Objects[1] = {ObjectKind::BallStart, 0, 0, 0, 0, 0};
    level.Objects[2] = {ObjectKind::Magnet, 0, 30, 40, 200, 40};

    const std::string text = levelsrc::WriteLevelSource(level, "Edited");
    // Rows stop at the last row holding a non-Void cell, and each row ends after its last non-Void
    // cell, so row 1 is "||" and holes are spaces. GoalFlag on Empty has a map character, '!'.
    // KeyGreen on SpeedUp has none and becomes a Sprite line. Records follow in slot order.
    EXPECT_EQ(text, "Title Edited\n"
                    "|.!|\n"
                    "||\n"
                    "|     ^|\n"
                    "Sprite KeyGreen 5 2\n"
                    "EnergyDrop 10\n"
                    "BallStart 0 0\n"
                    "Magnet 30 40 200 40\n");
    // Parsing the written text must give back the same level bytes.
    EXPECT_EQ(ParseLevelSource(text, "edited").Level.ToBytes(), level.ToBytes());
}

TEST(LevelSource, WhatHasNoTextFormIsRefused)
{
    struct Case {
        const char* what;
        void (*spoil)(CLevel&);
    };
    // Index 7 is a raw cell index whose default ground is Void, so a Diamond there sits over a
    // hole. Objects[1] is used while slot 0 is free. A Battery text line takes three values, so a
    // nonzero Arg2 cannot be written.
    const Case cases[] = {
        {"a crumbling stage", [](CLevel& l) { l.Ground[7] = StoredFromGround(GroundCode::Crumbling1); }},
        {"an unknown ground code", [](CLevel& l) { l.Ground[7] = 40; }},
        {"an unknown sprite code",
         [](CLevel& l) {
             l.Ground[7] = StoredFromGround(GroundCode::Empty);
             l.Sprites[7] = static_cast<SpriteCode>(9);
         }},
        {"a sprite over a hole", [](CLevel& l) { l.Sprites[7] = SpriteCode::Diamond; }},
        {"a used Reserved byte", [](CLevel& l) { l.Objects[0] = {ObjectKind::EnergyDrop, 1, 5, 0, 0, 0}; }},
        {"a free slot before a used one",
         [](CLevel& l) { l.Objects[1] = {ObjectKind::EnergyDrop, 0, 5, 0, 0, 0}; }},
        {"an unknown kind", [](CLevel& l) { l.Objects[0].Kind = static_cast<ObjectKind>(6); }},
        {"a start off the grid", [](CLevel& l) { l.Objects[0] = {ObjectKind::BallStart, 0, 64, 0, 0, 0}; }},
        {"a battery with a second argument",
         [](CLevel& l) { l.Objects[0] = {ObjectKind::Battery, 0, 1, 1, 100, 3}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLevel level;
        c.spoil(level);
        EXPECT_THROW(levelsrc::WriteLevelSource(level, "x"), SourceError);
    }
    // None of these titles can be written: empty, containing CR or LF, or with a leading or
    // trailing space. A parsed title is trimmed, so they would not read back unchanged.
    for (const char* title : {"", "a\rb", "line\n", " lead", "trail "})
        EXPECT_THROW(levelsrc::WriteLevelSource(CLevel{}, title), SourceError) << title;
}

}  // namespace
