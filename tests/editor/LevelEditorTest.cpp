/*
 * Tests CLevelEditor: the text-to-integer helpers, painting and picking cells on a level without a
 * board, the rules for object records, filling, clearing and the help border, and loading and
 * saving files through the EditorTest fixture, whose board is rebuilt on every load. The Painter
 * helper turns cell columns and rows into board pixels at 32 per cell, calls PaintCell or
 * PickCell, and reads the level arrays back directly. Object records are written straight into
 * Level.Objects to set up each case, and whole levels are compared through ToBytes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "editor/LevelEditor.h"
#include "platform/GameError.h"
#include "support/ScratchFolder.h"

namespace {

// Outside a game there is no board: positions are board pixels and nothing is rebuilt.
struct Painter {
    CLevelEditor ed;

    // Points at (col * 32 + 5, row * 32 + 31). 31 is the last pixel row of a 32-pixel cell, so any
    // pixel inside the cell must resolve to it. For example, column 2, row 1 gives (69, 63). The
    // third argument is always empty.
    void Paint(int col, int row, const std::string& ground, const std::string& sprite, const std::string& arg1 = "",
               const std::string& arg2 = "")
    {
        ed.PaintCell(col * 32 + 5, row * 32 + 31, ground, sprite, arg1, arg2, "");
    }
    struct Picked {
        std::int32_t ground, sprite;
        std::string arg1, arg2, arg3;
    };
    // The outputs start as -5 and "x", so a field that PickCell fails to write shows in the
    // checks.
    Picked Pick(int col, int row) const
    {
        Picked p{-5, -5, "x", "x", "x"};
        ed.PickCell(col * 32, row * 32, p.ground, p.sprite, p.arg1, p.arg2, p.arg3);
        return p;
    }
    LevelObject& Rec(int number) { return ed.Level.Objects[number - 1]; }
    // The raw stored byte, not the ground code it stands for.
    std::uint8_t StoredGround(int col, int row) const { return ed.Level.Ground[CellIndex(col, row)]; }
    SpriteCode Sprite(int col, int row) const { return ed.Level.Sprites[CellIndex(col, row)]; }
};

// Builds a record with reserved byte 0 and every value narrowed to 16 bits.
LevelObject Obj(ObjectKind kind, int x, int y, int arg1 = 0, int arg2 = 0)
{
    return {kind, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(arg1),
            static_cast<std::int16_t>(arg2)};
}

}  // namespace

TEST(LevelEditorText, StrToIntTakesDecimal32BitIntegersOnly)
{
    struct Case {
        std::string text;
        std::int32_t value;
    };
    // Leading spaces, leading zeros and a sign are accepted, and so are both ends of the 32-bit
    // range.
    for (const Case& c : std::vector<Case>{{"0", 0}, {"12", 12}, {"007", 7}, {"  7", 7}, {"-5", -5}, {"+3", 3},
                                           {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}})
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;

    // Empty text, trailing space, letters and values just past either 32-bit limit all throw. The
    // message quotes the text as given.
    for (const std::string bad : {"", " ", "-", "abc", "1a", "1 ", "2147483648", "-2147483649", "99999999999999999999"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const EGameError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + bad + "' is not a valid integer value");
        }
    }
}

TEST(LevelEditorText, DigitsOnlyKeepsTheDigitsInOrder)
{
    struct Case {
        std::string text, digits;
    };
    // Every non-digit is dropped and leading zeros are kept, but a result with no digits becomes
    // "0".
    for (const Case& c : std::vector<Case>{{"1a2", "12"}, {"", "0"}, {"abc", "0"}, {"-40", "40"}, {"0070", "0070"},
                                           {" 3 4 ", "34"}})
        EXPECT_EQ(DigitsOnly(c.text), c.digits) << c.text;
}

TEST(LevelEditorOps, AFreshEditorLevelIsEmpty)
{
    CLevelEditor ed;
    EXPECT_EQ(ed.Level.ToBytes(), CLevel().ToBytes());
    // A fresh level holds no energy-drop record, yet 10 is reported. With no ball start, (-100,
    // -100) is reported.
    EXPECT_EQ(ed.GetEnergyDrop(), 10);
    std::int32_t x = 0, y = 0;
    ed.GetBallStart(x, y);
    EXPECT_EQ(x, -100);
    EXPECT_EQ(y, -100);
    EXPECT_EQ(ed.GetGround(5, 5), GroundCode::Void);
}

TEST(LevelEditorOps, EveryListNameComesBackFromAPick)
{
    Painter p;
    // Index 0 is skipped. Each other ground name is painted in its own column and must come back
    // from a pick as its list index.
    for (int i = 1; i < static_cast<int>(GroundList.size()); ++i) {
        p.Paint(i, 3, std::string(GroundList[i].Name), "Ignore");
        EXPECT_EQ(p.StoredGround(i, 3), StoredFromGround(*GroundList[i].Code)) << GroundList[i].Name;
        EXPECT_EQ(p.Pick(i, 3).ground, i) << GroundList[i].Name;
    }
    struct Case {
        std::string sprite, arg1, arg2, shown1, shown2;
    };
    const std::vector<Case> sprites{
        {"Void", "", "", "", ""},          {"Diamond", "", "", "", ""},   {"Mushroom", "", "", "", ""},
        {"KeyRed", "", "", "", ""},        {"KeyBlue", "", "", "", ""},   {"KeyGreen", "", "", "", ""},
        {"KeyYellow", "", "", "", ""},     {"BallStart", "", "", "", ""}, {"GoalFlag", "", "", "", ""},
        {"Magnet", "150", "30", "150", "30"}, {"Repeller", "90", "-7", "90", "-7"}, {"Battery", "250", "x", "250", ""},
    };
    // Sprite i is painted in column i + 1 and picks back as that number. "Empty" ground picks as
    // 2. A Battery shows its first value only, so its "x" second box comes back empty.
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Case& c = sprites[i];
        const int col = static_cast<int>(i) + 1;
        p.Paint(col, 7, "Empty", c.sprite, c.arg1, c.arg2);
        const Painter::Picked got = p.Pick(col, 7);
        EXPECT_EQ(got.sprite, col) << c.sprite;
        EXPECT_EQ(got.ground, 2) << c.sprite;
        EXPECT_EQ(got.arg1, c.shown1) << c.sprite;
        EXPECT_EQ(got.arg2, c.shown2) << c.sprite;
        EXPECT_EQ(got.arg3, "") << c.sprite;
    }
}

TEST(LevelEditorOps, PickShowsUnknownCodesAsVoid)
{
    Painter p;
    // Each stored value is written to both layers of cell (2, 2). None of them may pick as
    // anything but index 1.
    for (std::uint8_t stored : {std::uint8_t(15), std::uint8_t(16), std::uint8_t(26), std::uint8_t(200)}) {
        p.ed.Level.Ground[CellIndex(2, 2)] = stored;  // Crumbling1, Crumbling2, beyond the list
        p.ed.Level.Sprites[CellIndex(2, 2)] = static_cast<SpriteCode>(stored);
        const Painter::Picked got = p.Pick(2, 2);
        EXPECT_EQ(got.ground, 1) << int(stored);
        EXPECT_EQ(got.sprite, 1) << int(stored);
    }
}

TEST(LevelEditorOps, PaintingOverObjectsAndSprites)
{
    struct Case {
        const char* what;
        std::vector<LevelObject> records;  // records 1, 2, ... before the paint
        SpriteCode spriteBefore;
        std::string sprite, arg1, arg2;
        std::vector<LevelObject> expected;  // the same records after it
        SpriteCode spriteAfter;
    };
    const std::vector<Case> cases{
        {"a sprite erases the ball start", {Obj(ObjectKind::BallStart, 4, 4)}, SpriteCode::None, "Diamond", "", "",
         {LevelObject{}}, SpriteCode::Diamond},
        {"void erases the ball start", {Obj(ObjectKind::BallStart, 4, 4)}, SpriteCode::Mushroom, "Void", "", "",
         {LevelObject{}}, SpriteCode::None},
        {"the ball start keeps the diamond", {}, SpriteCode::Diamond, "BallStart", "", "",
         {Obj(ObjectKind::BallStart, 4, 4)}, SpriteCode::Diamond},
        {"the ball start moves", {Obj(ObjectKind::Battery, 1, 1, 5), Obj(ObjectKind::BallStart, 9, 9)},
         SpriteCode::None, "BallStart", "", "",
         {Obj(ObjectKind::Battery, 1, 1, 5), Obj(ObjectKind::BallStart, 4, 4)}, SpriteCode::None},
        {"a magnet takes the ball start's record", {Obj(ObjectKind::BallStart, 4, 4)}, SpriteCode::None, "Magnet",
         "150", "30", {Obj(ObjectKind::Magnet, 4, 4, 150, 30)}, SpriteCode::None},
        {"a magnet takes the repeller's record", {Obj(ObjectKind::Repeller, 4, 4, 80, 20)}, SpriteCode::None,
         "Magnet", "100", "50", {Obj(ObjectKind::Magnet, 4, 4, 100, 50)}, SpriteCode::None},
        {"a battery keeps the magnet's power", {Obj(ObjectKind::Magnet, 4, 4, 200, 40)}, SpriteCode::None,
         "Battery", "77", "", {Obj(ObjectKind::Battery, 4, 4, 77, 40)}, SpriteCode::None},
        {"values wrap at 16 bits", {}, SpriteCode::None, "Repeller", "40000", "-40000",
         {Obj(ObjectKind::Repeller, 4, 4, -25536, 25536)}, SpriteCode::None},
        {"the energy drop is not on any cell", {Obj(ObjectKind::EnergyDrop, 4, 4)}, SpriteCode::None, "Battery",
         "9", "", {Obj(ObjectKind::EnergyDrop, 4, 4), Obj(ObjectKind::Battery, 4, 4, 9)}, SpriteCode::None},
        {"only the first record on the cell is erased",
         {Obj(ObjectKind::Magnet, 4, 4, 1, 2), Obj(ObjectKind::Battery, 4, 4, 3)}, SpriteCode::None, "KeyRed", "",
         "", {LevelObject{}, Obj(ObjectKind::Battery, 4, 4, 3)}, SpriteCode::KeyRed},
        {"names are exact", {Obj(ObjectKind::BallStart, 4, 4)}, SpriteCode::None, "diamond", "", "",
         {Obj(ObjectKind::BallStart, 4, 4)}, SpriteCode::None},
    };
    // Each case starts from a fresh Painter and puts records 1, 2, ... into Objects from index 0.
    for (const Case& c : cases) {
        Painter p;
        for (std::size_t i = 0; i < c.records.size(); ++i)
            p.ed.Level.Objects[i] = c.records[i];
        p.ed.Level.Sprites[CellIndex(4, 4)] = c.spriteBefore;
        p.Paint(4, 4, "Ignore", c.sprite, c.arg1, c.arg2);
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(p.ed.Level.Objects[i], c.expected[i]) << c.what << ", record " << i + 1;
        EXPECT_EQ(p.Sprite(4, 4), c.spriteAfter) << c.what;
        // With ground "Ignore", the cell keeps the fresh level's ground byte, 255.
        EXPECT_EQ(p.StoredGround(4, 4), 255) << c.what;
    }
}

TEST(LevelEditorOps, ABadArgumentChangesNothing)
{
    struct Case {
        std::string sprite, arg1, arg2, shown;
    };
    // Each case fails on exactly one box, and the message quotes that box's text. An empty first
    // box is reported as ''.
    for (const Case& c : std::vector<Case>{{"Magnet", "", "40", ""},
                                           {"Magnet", "200", "4x", "4x"},
                                           {"Repeller", "99999999999", "1", "99999999999"},
                                           {"Battery", "abc", "", "abc"}}) {
        Painter p;
        p.ed.Level.Objects[0] = Obj(ObjectKind::BallStart, 4, 4);
        p.ed.Level.Sprites[CellIndex(4, 4)] = SpriteCode::Diamond;
        const CLevel::Image before = p.ed.Level.ToBytes();
        try {
            p.Paint(4, 4, "WallAll", c.sprite, c.arg1, c.arg2);
            ADD_FAILURE() << c.sprite << " painted";
        } catch (const EGameError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + c.shown + "' is not a valid integer value");
        }
        // The throw comes before anything is written, so ground, sprite and records are all as
        // before.
        EXPECT_EQ(p.ed.Level.ToBytes(), before) << c.sprite << " " << c.arg1 << " " << c.arg2;
    }
    // A battery never reads the second box.
    Painter p;
    EXPECT_NO_THROW(p.Paint(1, 1, "Ignore", "Battery", "5", "not a number"));
}

TEST(LevelEditorOps, TheLastRecordIsNeverSearched)
{
    Painter p;
    // The record at MaxObjects - 1 is never searched, so a magnet there is not found at (5, 5) and
    // is not erased by painting over it.
    p.ed.Level.Objects[MaxObjects - 1] = Obj(ObjectKind::Magnet, 5, 5, 10, 20);
    EXPECT_EQ(p.ed.FindObjectAt(5, 5), -1);
    p.Paint(5, 5, "Ignore", "Diamond");
    EXPECT_EQ(p.ed.Level.Objects[MaxObjects - 1], Obj(ObjectKind::Magnet, 5, 5, 10, 20));

    // With records 1 .. 499 taken, new records have no room and nothing else is written.
    for (int s = 0; s < MaxObjects - 1; ++s)
        p.ed.Level.Objects[s] = Obj(ObjectKind::Battery, 30, 30, s);
    // The last record is free, but since it is never searched, FindObjectByKind finds no free
    // record.
    p.ed.Level.Objects[MaxObjects - 1] = LevelObject{};
    EXPECT_EQ(p.ed.FindObjectByKind(ObjectKind::Free), -1);
    const CLevel::Image before = p.ed.Level.ToBytes();
    p.Paint(6, 6, "Ignore", "Magnet", "1", "2");
    p.Paint(6, 6, "Ignore", "Repeller", "1", "2");
    p.Paint(6, 6, "Ignore", "Battery", "1");
    p.Paint(6, 6, "Ignore", "BallStart");
    p.ed.SetEnergyDrop(50);
    EXPECT_EQ(p.ed.Level.ToBytes(), before);
    // SetEnergyDrop also needs a free record, so the value stays at the default 10.
    EXPECT_EQ(p.ed.GetEnergyDrop(), 10);

    // Only clearing resets the last record.
    p.ed.Level.Objects[MaxObjects - 1] = Obj(ObjectKind::Magnet, 5, 5, 10, 20);
    p.ed.ClearLevel();
    EXPECT_EQ(p.ed.Level.Objects[MaxObjects - 1], LevelObject{});
}

TEST(LevelEditorOps, AFreeRecordCountsAsTheRecordOfCellZero)
{
    Painter p;
    // Record 1 free, record 2 a magnet on (0, 0).
    p.ed.Level.Objects[1] = Obj(ObjectKind::Magnet, 0, 0, 100, 20);
    p.ed.Level.Sprites[CellIndex(0, 0)] = SpriteCode::KeyBlue;
    // The search stops at record 1, the free one, before reaching the magnet, so the magnet in
    // record 2 is neither erased nor reused below.
    EXPECT_EQ(p.ed.FindObjectAt(0, 0), 1);
    EXPECT_EQ(p.Pick(0, 0).sprite, 5);  // the sprite layer, not the magnet
    p.Paint(0, 0, "Ignore", "Diamond");
    EXPECT_EQ(p.ed.Level.Objects[1], Obj(ObjectKind::Magnet, 0, 0, 100, 20));
    p.Paint(0, 0, "Ignore", "Repeller", "7", "8");
    // The repeller takes record 1, which the search found at this cell.
    EXPECT_EQ(p.ed.Level.Objects[0], Obj(ObjectKind::Repeller, 0, 0, 7, 8));
    EXPECT_EQ(p.ed.Level.Objects[1], Obj(ObjectKind::Magnet, 0, 0, 100, 20));
}

TEST(LevelEditorOps, ErasingKeepsTheReservedByte)
{
    Painter p;
    p.ed.Level.Objects[0] = {ObjectKind::Battery, 0xAB, 3, 3, 50, 60};
    p.Paint(3, 3, "Ignore", "Void");
    // Erasing zeroes the kind and all values but keeps the reserved byte 0xAB.
    EXPECT_EQ(p.ed.Level.Objects[0], (LevelObject{ObjectKind::Free, 0xAB, 0, 0, 0, 0}));
}

TEST(LevelEditorOps, OneBallStartAndOneEnergyDrop)
{
    Painter p;
    p.Paint(1, 2, "Ignore", "BallStart");
    // A second ball start moves the one record rather than adding another, as the position (7, 8)
    // read back shows.
    p.Paint(7, 8, "Ignore", "BallStart");
    p.ed.SetEnergyDrop(30);
    p.ed.SetEnergyDrop(45);
    int starts = 0, drops = 0;
    for (const LevelObject& o : p.ed.Level.Objects) {
        starts += o.Kind == ObjectKind::BallStart;
        drops += o.Kind == ObjectKind::EnergyDrop;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(drops, 1);
    std::int32_t x = 0, y = 0;
    p.ed.GetBallStart(x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(p.ed.GetEnergyDrop(), 45);
    // A new energy drop record leaves the other fields of the free record it takes.
    Painter q;
    q.ed.Level.Objects[0] = {ObjectKind::Free, 9, 1, 2, 3, 4};
    q.ed.SetEnergyDrop(12);
    // The energy value goes in the x field, and the reserved byte, y and both arguments of the
    // reused record stay.
    EXPECT_EQ(q.ed.Level.Objects[0], (LevelObject{ObjectKind::EnergyDrop, 9, 12, 2, 3, 4}));
}

TEST(LevelEditorOps, TheEnergyDropIsClampedBeforeItIsNarrowed)
{
    struct Case {
        std::int32_t value, stored;
    };
    // Values are clamped to 0 .. 25000 before narrowing. 40000 narrowed first would wrap to
    // -25536, but here it becomes 25000.
    for (const Case& c : std::vector<Case>{{0, 0}, {10, 10}, {25000, 25000}, {25001, 25000}, {30000, 25000},
                                           {40000, 25000}, {2147483647, 25000}, {-1, 0},
                                           {-100000, 0}, {-2147483647 - 1, 0}}) {
        CLevelEditor ed;
        ed.SetEnergyDrop(c.value);
        EXPECT_EQ(ed.GetEnergyDrop(), c.stored) << c.value;
    }
}

TEST(LevelEditorOps, ClearFillAndHelpBorder)
{
    Painter p;
    p.ed.Level.Objects[0] = {ObjectKind::Battery, 0xAB, 3, 3, 50, 60};
    p.ed.Level.Objects[1] = Obj(ObjectKind::BallStart, 4, 4);
    p.ed.Level.Sprites[CellIndex(8, 9)] = SpriteCode::GoalFlag;

    for (bool solid : {true, false}) {
        // A solid fill writes 17 to every ground byte and an empty fill writes 0. Sprites and
        // records are not touched.
        p.ed.FillGround(solid);
        for (std::uint8_t g : p.ed.Level.Ground)
            ASSERT_EQ(g, solid ? 17 : 0);
        EXPECT_EQ(p.Sprite(8, 9), SpriteCode::GoalFlag);
        EXPECT_EQ(p.ed.Level.Objects[1], Obj(ObjectKind::BallStart, 4, 4));
    }

    p.ed.FillGround(true);
    p.ed.AddHelpBorder();
    int empty = 0;
    for (int r = 0; r < LevelSize; ++r)
        for (int c = 0; c < LevelSize; ++c)
            empty += p.StoredGround(c, r) == 0;
    // On the samples, the top row and the left column are empty at even positions, and the bottom
    // row and the right column at odd positions. That is 32 + 31 = 63 cells for each pair of
    // edges, 126 in all.
    EXPECT_EQ(empty, 126);
    struct Cell {
        int col, row;
        bool empty;
    };
    for (const Cell& c : std::vector<Cell>{{0, 0, true}, {63, 63, true}, {63, 0, false}, {0, 63, false},
                                           {2, 0, true}, {1, 0, false}, {0, 2, true}, {0, 1, false},
                                           {1, 63, true}, {2, 63, false}, {63, 1, true}, {63, 2, false},
                                           {5, 5, false}})
        EXPECT_EQ(p.StoredGround(c.col, c.row) == 0, c.empty) << c.col << "," << c.row;
    EXPECT_EQ(p.Sprite(8, 9), SpriteCode::GoalFlag);

    p.ed.ClearLevel();
    CLevel expected;
    expected.Objects[0] = Obj(ObjectKind::EnergyDrop, 10, 0);
    // Clearing leaves only a fresh level with an energy-drop record of 10 in record 1. Unlike
    // erasing, it also drops the battery's reserved byte 0xAB.
    EXPECT_EQ(p.ed.Level.ToBytes(), expected.ToBytes());
}

TEST(LevelEditorOps, CellsOffTheLevelAreLeftAlone)
{
    Painter p;
    p.ed.Level.Objects[0] = Obj(ObjectKind::Magnet, 0, 0, 5, 5);
    const CLevel::Image before = p.ed.Level.ToBytes();
    // 64 * 32 = 2048 is the first pixel past the last cell. Every sprite painted at these
    // positions changes nothing, and every pick reports index 1 with empty values.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{64 * 32, 0}, {0, 64 * 32}, {-33, 5}, {5, -100}, {2100, 2100}}) {
        for (const char* sprite : {"Diamond", "BallStart", "Magnet", "Battery", "Void"})
            p.ed.PaintCell(x, y, "WallAll", sprite, "1", "2", "");
        std::int32_t g = 0, s = 0;
        std::string a1 = "x", a2 = "x", a3 = "x";
        p.ed.PickCell(x, y, g, s, a1, a2, a3);
        EXPECT_EQ(g, 1);
        EXPECT_EQ(s, 1);
        EXPECT_EQ(a1 + a2 + a3, "");
    }
    EXPECT_EQ(p.ed.Level.ToBytes(), before);
    // A sum from -31 to -1 is still column and row 0.
    p.ed.PaintCell(-31, -1, "Empty", "Ignore", "", "", "");
    // -31 lands on column 0, while -33 above is off the level.
    EXPECT_EQ(p.StoredGround(0, 0), 0);
}

TEST(LevelEditorFiles, FirstFreeLevelNumberTakesTheFirstGap)
{
    ScratchFolder folder;
    ScopedWorkingDirectory cwd(folder.Path());
    std::filesystem::create_directory("Levels");
    CLevelEditor ed;
    // Counts from 1, so an empty folder gives 1.
    EXPECT_EQ(ed.FirstFreeLevelNumber(), 1);
    for (int n : {1, 2, 4})
        ed.SaveLevel(LevelPath(std::to_string(n)));
    EXPECT_EQ(ed.FirstFreeLevelNumber(), 3);
    // A folder of that name is no level file.
    std::filesystem::create_directory(LevelPath("3"));
    // A folder named level3.lvl does not fill the gap, so 3 is still free.
    EXPECT_EQ(ed.FirstFreeLevelNumber(), 3);
}

// Loading and saving need the editor state, whose board every load rebuilds.
using LevelEditorLoadTest = EditorTest;

TEST_F(LevelEditorLoadTest, SaveAndLoadRoundTripAndRebuildTheBoard)
{
    Level().Ground[CellIndex(3, 4)] = StoredFromGround(GroundCode::SpeedUp);
    Level().Objects[0] = {ObjectKind::Magnet, 0x5A, 2, 2, 300, -20};
    // The last record, never searched when painting, is still saved and loaded with the rest.
    Level().Objects[MaxObjects - 1] = Obj(ObjectKind::Battery, 9, 9, 70);
    LevelEditor->SaveLevel(LevelPath("12"));
    const CLevel::Image saved = Level().ToBytes();

    LevelEditor->ClearLevel();
    // Clearing the level also clears the board.
    EXPECT_EQ(BoardGround(3, 4), GroundCode::Void);
    LevelEditor->LoadLevel(LevelPath("12"));
    EXPECT_EQ(Level().ToBytes(), saved);
    EXPECT_EQ(BoardGround(3, 4), GroundCode::SpeedUp);
    EXPECT_TRUE(Board().LevelLoaded);
}

TEST_F(LevelEditorLoadTest, AShortFileOverwritesOnlyWhatItHolds)
{
    Level().Sprites[CellIndex(1, 1)] = SpriteCode::Mushroom;
    Level().Objects[3] = Obj(ObjectKind::Battery, 9, 9, 70);
    {
        // Only 100 bytes, all 17, so the file ends within the ground layer.
        std::ofstream out(w.Dir() / "Levels" / "level5.lvl", std::ios::binary);
        const std::string walls(100, char(17));
        out << walls;
    }
    LevelEditor->LoadLevel(LevelPath("5"));
    EXPECT_EQ(Level().Ground[99], 17);
    // Ground from byte 100 on, the sprites and the records keep what they held before the load.
    EXPECT_EQ(Level().Ground[100], 255);
    EXPECT_EQ(Level().Sprites[CellIndex(1, 1)], SpriteCode::Mushroom);
    EXPECT_EQ(Level().Objects[3], Obj(ObjectKind::Battery, 9, 9, 70));
}

TEST_F(LevelEditorLoadTest, AMissingFileGivesAClearedLevel)
{
    Level().Ground.fill(0);
    Level().Objects[MaxObjects - 1] = Obj(ObjectKind::Battery, 9, 9, 70);
    // A missing file is no error: the level becomes the cleared level, with the energy-drop record
    // of 10. Even the last record is reset.
    LevelEditor->LoadLevel(LevelPath("77"));
    CLevel cleared;
    cleared.Objects[0] = Obj(ObjectKind::EnergyDrop, 10, 0);
    EXPECT_EQ(Level().ToBytes(), cleared.ToBytes());
    EXPECT_EQ(BoardGround(0, 0), GroundCode::Void);
}

TEST_F(LevelEditorLoadTest, AFolderOrAPipeUnderALevelsNameCannotBeOpened)
{
    std::filesystem::create_directory(w.Dir() / "Levels" / "level3.lvl");
    // level4.lvl is a named pipe, and level5.lvl is a symbolic link to the folder named
    // level3.lvl.
    ASSERT_EQ(::mkfifo((w.Dir() / "Levels" / "level4.lvl").c_str(), 0600), 0);
    std::filesystem::create_directory_symlink(w.Dir() / "Levels" / "level3.lvl", w.Dir() / "Levels" / "level5.lvl");
    Level().Ground[CellIndex(2, 2)] = StoredFromGround(GroundCode::WallAll);
    Level().Objects[4] = Obj(ObjectKind::Battery, 9, 9, 70);
    const CLevel::Image before = Level().ToBytes();
    for (const char* name : {"3", "4", "5"}) {
        try {
            LevelEditor->LoadLevel(LevelPath(name));
            ADD_FAILURE() << "level" << name << ".lvl opened";
        } catch (const EGameError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file Levels/level" + std::string(name) + ".lvl");
        }
        // A failed open leaves the level as it was.
        EXPECT_EQ(Level().ToBytes(), before) << name;
    }
}

TEST_F(LevelEditorLoadTest, SavingWithoutTheLevelsFolderFails)
{
    std::filesystem::remove_all(w.Dir() / "Levels");
    try {
        LevelEditor->SaveLevel(LevelPath("1"));
        ADD_FAILURE() << "saved";
    } catch (const EGameError& e) {
        // Only the prefix is checked, so the rest of the message is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Cannot create file ", 0), 0u) << e.what();
    }
}

TEST_F(LevelEditorLoadTest, PositionsGoThroughTheBoardsView)
{
    Board().ViewLeft = -8;
    Board().ViewTop = 40;
    // With the view at (-8, 40), pixel (0, 0) is (-8, 40) on the level, which is column 0, row 1.
    LevelEditor->PaintCell(0, 0, "WallUp", "Ignore", "", "", "");
    EXPECT_EQ(Level().Ground[CellIndex(0, 1)], StoredFromGround(GroundCode::WallUp));
    EXPECT_EQ(BoardGround(0, 1), GroundCode::WallUp);
    // "Ignore" in both lists still shows what the level holds.
    Level().Ground[CellIndex(9, 9)] = StoredFromGround(GroundCode::WallAll);
    LevelEditor->PaintCell(100, 100, "Ignore", "Ignore", "", "", "");
    EXPECT_EQ(BoardGround(9, 9), GroundCode::WallAll);
}
