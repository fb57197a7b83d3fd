// The shipped levels as files: each loads, holds what a playable level needs, and is exactly
// what its source compiles to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "LevelSource.h"
#include "levels/ShippedLevels.h"
#include "support/ScratchFolder.h"

namespace {

// True only when both coordinates are within 0..LevelSize-1.
bool OnGrid(int col, int row) { return col >= 0 && col < LevelSize && row >= 0 && row < LevelSize; }

GroundCode GroundOf(const CLevel& level, int col, int row)
{
    return GroundFromStored(level.Ground[CellIndex(col, row)]);
}

// The parameter is the level number. SetUp loads both the compiled file and its source, and a
// failing ASSERT there stops the test before its body runs.
class ShippedLevel : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(level.LoadFromFile(ShippedLevelFile(GetParam())));
        // LoadLevelSource reports failure by throwing SourceError. The parsed source is what later
        // tests use for its Title and Waypoints.
        ASSERT_NO_THROW(source = levelsrc::LoadLevelSource(ShippedLevelSource(GetParam())));
    }
    CLevel level;
    levelsrc::LevelSource source;
};

TEST_P(ShippedLevel, FileIsWhatItsSourceCompilesTo)
{
    const auto bytes = ReadAllBytes(ShippedLevelFile(GetParam()));
    // The file must have exactly the level file size before it is compared with what the source
    // compiles to now. The failure message names the command that rebuilds the files.
    ASSERT_EQ(bytes.size(), LevelFileSize);
    const CLevel::Image image = source.Level.ToBytes();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), bytes.begin()))
        << "run levelc --all Levels/src Levels";
}

TEST_P(ShippedLevel, OneBallStartOnPlainFloorAndOneEnergyDrop)
{
    int starts = 0, drops = 0;
    for (const LevelObject& o : level.Objects) {
        if (o.Kind == ObjectKind::BallStart) {
            ++starts;
            ASSERT_TRUE(OnGrid(o.X, o.Y));
            EXPECT_EQ(GroundOf(level, o.X, o.Y), GroundCode::Empty) << "start " << o.X << " " << o.Y;
            EXPECT_EQ(level.Sprites[CellIndex(o.X, o.Y)], SpriteCode::None);
        } else if (o.Kind == ObjectKind::EnergyDrop) {
            ++drops;
            // EnergyDrop's X is an amount that must be 1..100. The message gives the reason for
            // the upper bound.
            EXPECT_GT(o.X, 0);
            EXPECT_LE(o.X, 100) << "more than a tenth of the energy a second";
        }
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(drops, 1);
}

TEST_P(ShippedLevel, RecordsAreInOrderOnTheGridWithWorkingArguments)
{
    // Once a Free slot is seen, any later used record fails, so used records stay packed at the
    // front.
    bool freeSeen = false;
    for (int s = 0; s < MaxObjects; ++s) {
        const LevelObject& o = level.Objects[s];
        SCOPED_TRACE("record " + std::to_string(s));
        EXPECT_EQ(o.Reserved, 0);
        if (o.Kind == ObjectKind::Free) {
            EXPECT_EQ(o, LevelObject{});
            freeSeen = true;
            continue;
        }
        EXPECT_FALSE(freeSeen) << "a used record after a free slot";
        // ASSERT stops the test on a kind above Battery, so the checks that follow see only known
        // kinds.
        ASSERT_LE(static_cast<int>(o.Kind), static_cast<int>(ObjectKind::Battery));
        // EnergyDrop's X is an amount, not a position, so the grid check would not apply.
        if (o.Kind == ObjectKind::EnergyDrop)
            continue;
        EXPECT_TRUE(OnGrid(o.X, o.Y)) << o.X << " " << o.Y;
        switch (o.Kind) {
        case ObjectKind::Magnet:
        case ObjectKind::Repeller:
            EXPECT_GT(o.Arg1, 0) << "range";
            EXPECT_GT(o.Arg2, 0) << "power";
            break;
        case ObjectKind::Battery:
            EXPECT_GT(o.Arg1, 0) << "energy";
            EXPECT_NE(GroundOf(level, o.X, o.Y), GroundCode::Void) << "a battery in the stars";
            break;
        default:
            break;
        }
    }
}

TEST_P(ShippedLevel, CellsHoldOnlyWhatALevelCanHold)
{
    int flags = 0;
    std::set<int> keys, doors;
    for (int row = 0; row < LevelSize; ++row) {
        for (int col = 0; col < LevelSize; ++col) {
            const GroundCode g = GroundOf(level, col, row);
            const auto code = static_cast<int>(g);
            // Only codes up to FallingAPart or from WallAll to DoorYellowVertical are allowed. Any
            // code between the two ranges is refused.
            EXPECT_TRUE(code <= static_cast<int>(GroundCode::FallingAPart) ||
                        (code >= static_cast<int>(GroundCode::WallAll) &&
                         code <= static_cast<int>(GroundCode::DoorYellowVertical)))
                << "ground " << code << " at " << col << " " << row;
            if (g >= GroundCode::DoorRedHorizontal && g <= GroundCode::DoorYellowVertical)
                doors.insert((code - static_cast<int>(GroundCode::DoorRedHorizontal)) % 4);

            const SpriteCode s = level.Sprites[CellIndex(col, row)];
            if (s == SpriteCode::None)
                continue;
            EXPECT_LE(static_cast<int>(s), static_cast<int>(SpriteCode::GoalFlag));
            // A sprite must sit on ground. Void cells are the stars.
            EXPECT_NE(g, GroundCode::Void) << "a sprite in the stars at " << col << " " << row;
            if (s == SpriteCode::GoalFlag)
                ++flags;
            // Keys are numbered by their offset from KeyRed. Every door number collected above
            // must have a key with the same number.
            if (s >= SpriteCode::KeyRed && s <= SpriteCode::KeyYellow)
                keys.insert(static_cast<int>(s) - static_cast<int>(SpriteCode::KeyRed));
        }
    }
    EXPECT_EQ(flags, 1);
    for (int colour : doors)
        EXPECT_TRUE(keys.count(colour)) << "a door of colour " << colour << " with no key for it";
}

TEST_P(ShippedLevel, RouteEndsAtTheFlag)
{
    ASSERT_FALSE(source.Waypoints.empty());
    const levelsrc::Waypoint& last = source.Waypoints.back();
    // Pixel coordinates divided by 32 give the cell: Y 2032 is row 63.
    const int col = static_cast<int>(last.X) / 32, row = static_cast<int>(last.Y) / 32;
    ASSERT_TRUE(OnGrid(col, row));
    EXPECT_EQ(level.Sprites[CellIndex(col, row)], SpriteCode::GoalFlag);
}

TEST_P(ShippedLevel, SourceWrittenBackCompilesToTheSameBytes)
{
    // Writes the compiled file back as text with the source's title, then parses it, so both title
    // and bytes must survive the round trip.
    const std::string text = levelsrc::WriteLevelSource(level, source.Title);
    const levelsrc::LevelSource again = levelsrc::ParseLevelSource(text, "written");
    EXPECT_EQ(again.Title, source.Title);
    EXPECT_EQ(again.Level.ToBytes(), level.ToBytes());
}

// One test instance per shipped level number, each named levelN.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevel, testing::ValuesIn(ShippedLevelNumbers()),
                         [](const testing::TestParamInfo<int>& p) { return LevelCaseName(p.param); });

TEST(ShippedLevels, FifteenOrMoreNumberedFromOneEachWithItsSource)
{
    const std::vector<int> numbers = ShippedLevelNumbers();
    EXPECT_GE(numbers.size(), 15u);
    std::set<std::string> files, sources;
    for (const auto& e : std::filesystem::directory_iterator(ShippedLevelsDir()))
        if (e.path().extension() == ".lvl")
            files.insert(e.path().stem().string());
    for (int n : numbers)
        sources.insert(LevelCaseName(n));
    // The numbers run on from 1 without a gap, and every .lvl in the directory must match one of
    // them, so a stray file or one after a gap fails.
    EXPECT_EQ(files, sources);
}

// levelc's check is what the build runs; it must pass on the tree and catch a changed byte.
std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

TEST(ShippedLevels, CompilerCheckPassesOnTheTreeAndCatchesAChangedFile)
{
    const std::filesystem::path levelc =
        std::filesystem::path(QUORVIN_BINARY_DIR) / "tools" / "levelc" / "levelc";
    ASSERT_TRUE(std::filesystem::exists(levelc));
    const std::string check = Quote(levelc) + " --check ";
    // The check must exit 0 on the files as they are. Stderr is discarded.
    EXPECT_EQ(std::system((check + Quote(ShippedLevelsDir() / "src") + " " +
                           Quote(ShippedLevelsDir()) + " 2>/dev/null").c_str()),
              0);

    ScratchFolder scratch;
    const auto copy = scratch.Path() / "Levels";
    std::filesystem::create_directories(copy);
    for (int n : ShippedLevelNumbers())
        std::filesystem::copy_file(ShippedLevelFile(n), copy / ShippedLevelFile(n).filename());
    auto bytes = ReadAllBytes(copy / "level1.lvl");
    bytes[2 * LevelCells + 2] ^= 1;  // the first record's column: the ball starts a cell aside
    WriteAllBytes(copy / "level1.lvl", bytes);
    // After a single bit changes in one file, the check must exit nonzero.
    EXPECT_NE(std::system((check + Quote(ShippedLevelsDir() / "src") + " " + Quote(copy) +
                           " 2>/dev/null").c_str()),
              0);
}

}  // namespace
