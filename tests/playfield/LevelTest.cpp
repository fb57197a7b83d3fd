/*
 * Checks how CLevel moves to and from its fixed 13192-byte file through SaveToFile, LoadFromFile,
 * ToBytes and FromBytes. The file holds 4096 ground bytes, 4096 sprite bytes and 500 ten-byte
 * object records. Loads go into a patterned level, so any byte a file does not reach shows up
 * unchanged. Other cases cover the missing-file hook, the clamping of ball starts onto the 64 by
 * 64 grid and save errors. The last ones check the mapping between stored ground bytes, GroundCode
 * and the editor lists.
 */
#include "playfield/Level.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/GameError.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using ::testing::Each;
using ::testing::ElementsAre;

namespace {

// The caller keeps from + count within bytes, since the iterators are used as given.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t count)
{
    return {bytes.begin() + from, bytes.begin() + from + count};
}

// A level whose every byte differs from a fresh one, so that what a load leaves alone shows.
CLevel PatternedLevel()
{
    CLevel level;
    CLevel::Image image;
    // Bytes cycle through 0xA0 to 0xA6, so none equals the 255 or 0 that a fresh level saves.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(0xA0 + i % 7);
    level.FromBytes(image);
    return level;
}

// Installs a missing-file rule for one test and takes it away again.
struct MissingFileRule {
    // OnMissingFile is a static hook shared by all levels, so the destructor clears it to keep the
    // rule from leaking into later tests.
    explicit MissingFileRule(std::function<bool(CLevel&)> rule) { CLevel::OnMissingFile = std::move(rule); }
    ~MissingFileRule() { CLevel::OnMissingFile = nullptr; }
};

TEST(Level, NewLevelSavesVoidNoSpritesAndFreeRecords)
{
    ScratchFolder dir;
    CLevel().SaveToFile(dir / "level1.lvl");
    const auto bytes = ReadAllBytes(dir / "level1.lvl");
    // 4096 ground bytes + 4096 sprite bytes + 500 records of 10 bytes = 13192.
    ASSERT_EQ(bytes.size(), 13192u);
    // A fresh ground layer is all 255, the stored byte for Void.
    EXPECT_THAT(Slice(bytes, 0, 4096), Each(255));
    // From byte 4096 to the end, 9096 bytes, the sprites and records are all zero.
    EXPECT_THAT(Slice(bytes, 4096, 9096), Each(0));
}

TEST(Level, FileLayoutByteForByte)
{
    ScratchFolder dir;
    CLevel level;
    level.Ground[CellIndex(3, 2)] = StoredFromGround(GroundCode::WallAll);
    level.Sprites[CellIndex(63, 63)] = SpriteCode::GoalFlag;
    level.Objects[1] = {ObjectKind::Magnet, 7, -2, 300, 100, -15};
    level.Objects[499] = {ObjectKind::EnergyDrop, 0, 45, 0, 0, 0};
    level.SaveToFile(dir / "l.lvl");

    const auto bytes = ReadAllBytes(dir / "l.lvl");
    ASSERT_EQ(bytes.size(), 13192u);
    // Ground is row-major, so cell (3, 2) lands at byte 2 * 64 + 3 = 131, and WallAll is stored as
    // 17.
    EXPECT_EQ(bytes[2 * 64 + 3], 17);
    EXPECT_EQ(bytes[4096 + 63 * 64 + 63], 7);
    // Record 1 starts at 8192 + 10 with kind byte 3 and the byte 7, then four little-endian signed
    // 16-bit fields: -2 as FE FF, 300 as 2C 01, 100 as 64 00 and -15 as F1 FF.
    EXPECT_THAT(Slice(bytes, 8192 + 10, 10), ElementsAre(3, 7, 0xFE, 0xFF, 0x2C, 0x01, 100, 0, 0xF1, 0xFF));
    // Record 499 ends exactly at byte 8192 + 4990 + 10 = 13192.
    EXPECT_THAT(Slice(bytes, 8192 + 4990, 10), ElementsAre(2, 0, 45, 0, 0, 0, 0, 0, 0, 0));

    // Loading a full-size file into the patterned level shows that every byte gets overwritten.
    CLevel loaded = PatternedLevel();
    ASSERT_TRUE(loaded.LoadFromFile(dir / "l.lvl"));
    EXPECT_EQ(loaded.ToBytes(), level.ToBytes());
    EXPECT_EQ(loaded.Objects[1], (LevelObject{ObjectKind::Magnet, 7, -2, 300, 100, -15}));
}

TEST(Level, EveryByteValueLoadsAndSavesUnchanged)
{
    ScratchFolder dir;
    std::vector<std::uint8_t> bytes(13192);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + i / 256);
    for (std::size_t s = 0; s < 500; ++s) {
        if (bytes[8192 + 10 * s] == 1)
            bytes[8192 + 10 * s] = 200;  // no ball starts here: their cells are pulled onto the grid
    }
    WriteAllBytes(dir / "in.lvl", bytes);

    CLevel level;
    ASSERT_TRUE(level.LoadFromFile(dir / "in.lvl"));
    level.SaveToFile(dir / "out.lvl");
    EXPECT_EQ(ReadAllBytes(dir / "out.lvl"), bytes);
}

// A short file fills the image from its start, down to half a field; the rest stays as it was.
TEST(Level, ShortAndLongFilesFillFromTheStart)
{
    ScratchFolder dir;
    // Sizes cover an empty file, one byte, a cut inside the sprite layer, a cut three bytes into
    // record 0, one byte short, exact, and 500 bytes too long.
    const std::size_t sizes[] = {0, 1, 5000, 8192 + 3, 13191, 13192, 13192 + 500};
    for (std::size_t size : sizes) {
        std::vector<std::uint8_t> file(size);
        for (std::size_t i = 0; i < size; ++i)
            file[i] = static_cast<std::uint8_t>(0x80 + i % 101);  // no kind byte reads BallStart
        WriteAllBytes(dir / "l.lvl", file);

        CLevel level = PatternedLevel();
        CLevel::Image expected = level.ToBytes();
        // The file's bytes are laid over the patterned image only up to the image size, so bytes
        // past 13192 are ignored.
        std::copy_n(file.begin(), std::min(size, expected.size()), expected.begin());

        ASSERT_TRUE(level.LoadFromFile(dir / "l.lvl")) << size;
        EXPECT_EQ(level.ToBytes(), expected) << size;
    }
}

TEST(Level, FiveThousandByteFileKeepsTheRestOfTheSpritesAndTheRecords)
{
    ScratchFolder dir;
    // 5000 bytes cover the 4096 ground bytes and sprite cells 0 to 903, so cell 904 onward and
    // every record keep their earlier values.
    WriteAllBytes(dir / "l.lvl", std::vector<std::uint8_t>(5000, 0));
    CLevel level = PatternedLevel();
    const CLevel before = level;
    ASSERT_TRUE(level.LoadFromFile(dir / "l.lvl"));

    EXPECT_THAT(level.Ground, Each(0));
    EXPECT_EQ(level.Sprites[903], SpriteCode::None);
    EXPECT_EQ(level.Sprites[904], before.Sprites[904]);
    EXPECT_EQ(level.Objects, before.Objects);
}

TEST(Level, MissingFileFailsAndChangesNothingUnlessTheEditorTakesOver)
{
    ScratchFolder dir;
    // A directory with a level's name cannot be read, so it fails just like an absent file.
    fs::create_directory(dir / "folder.lvl");
    CLevel level = PatternedLevel();
    const auto before = level.ToBytes();
    for (const fs::path& path : {dir / "none.lvl", dir / "folder.lvl"}) {
        EXPECT_FALSE(level.LoadFromFile(path)) << path;
        EXPECT_EQ(level.ToBytes(), before);
    }

    {
        // A hook that returns false leaves the load failing and the level untouched.
        MissingFileRule notEditing([](CLevel&) { return false; });
        EXPECT_FALSE(level.LoadFromFile(dir / "none.lvl"));
        EXPECT_EQ(level.ToBytes(), before);
    }
    {
        // A hook that resets the level and returns true turns a missing file into a successful
        // load of a fresh level.
        MissingFileRule editing([](CLevel& l) {
            l.Reset();
            return true;
        });
        EXPECT_TRUE(level.LoadFromFile(dir / "none.lvl"));
        EXPECT_EQ(level.ToBytes(), CLevel().ToBytes());
    }
}

TEST(Level, BallStartsOffTheGridArePulledOntoIt)
{
    ScratchFolder dir;
    CLevel level;
    // Ball starts are clamped per axis into 0..63, so (100, -5) becomes (63, 0) and (-32768,
    // 32767) becomes (0, 63). A ball start already on the grid keeps all its fields, and so does a
    // record of any other kind.
    level.Objects[0] = {ObjectKind::BallStart, 0, 100, -5, 0, 0};
    level.Objects[1] = {ObjectKind::BallStart, 0, -32768, 32767, 0, 0};
    level.Objects[2] = {ObjectKind::BallStart, 9, 63, 0, 11, 12};
    level.Objects[3] = {ObjectKind::Magnet, 0, 100, -5, 50, 10};
    level.SaveToFile(dir / "l.lvl");

    CLevel loaded;
    ASSERT_TRUE(loaded.LoadFromFile(dir / "l.lvl"));
    EXPECT_EQ(loaded.Objects[0], (LevelObject{ObjectKind::BallStart, 0, 63, 0, 0, 0}));
    EXPECT_EQ(loaded.Objects[1], (LevelObject{ObjectKind::BallStart, 0, 0, 63, 0, 0}));
    EXPECT_EQ(loaded.Objects[2], level.Objects[2]);
    EXPECT_EQ(loaded.Objects[3], level.Objects[3]);
}

TEST(Level, SaveFailureNamesTheFileAndKeepsTheOldOne)
{
    ScratchFolder dir;
    // The Levels subfolder does not exist, so creating the file fails, and the save must leave no
    // folder behind.
    const fs::path path = dir / "Levels" / "level1.lvl";
    try {
        CLevel().SaveToFile(path);
        // This line runs only if SaveToFile returned without throwing.
        ADD_FAILURE() << "no error";
    } catch (const EGameError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path.string());
    }
    EXPECT_FALSE(fs::exists(dir / "Levels"));
}

TEST(Level, StoredGroundBytes)
{
    const struct {
        int stored;
        GroundCode code;
    } cases[] = {{255, GroundCode::Void},       {0, GroundCode::Empty},
                 {15, GroundCode::Crumbling1},  {16, GroundCode::Crumbling2},
                 {17, GroundCode::WallAll},     {25, GroundCode::DoorYellowVertical}};
    for (const auto& c : cases) {
        EXPECT_EQ(GroundFromStored(static_cast<std::uint8_t>(c.stored)), c.code) << c.stored;
        EXPECT_EQ(StoredFromGround(c.code), c.stored);
    }
    // All 256 bytes survive GroundFromStored followed by StoredFromGround, which the byte-for-byte
    // round trip relies on.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(StoredFromGround(GroundFromStored(static_cast<std::uint8_t>(b))), b);
}

TEST(Level, EditorListsKeepTheirOrder)
{
    // The editor list order differs from the stored order: entry 0 has no code, entry 11 stores
    // 17, entry 17 stores 22 and entry 25 stores 14.
    EXPECT_EQ(GroundList[0].Name, "Ignore");
    EXPECT_FALSE(GroundList[0].Code.has_value());
    EXPECT_EQ(GroundList[11].Name, "WallAll");
    EXPECT_EQ(StoredFromGround(*GroundList[11].Code), 17);
    EXPECT_EQ(GroundList[17].Name, "DoorRedVertical");
    EXPECT_EQ(StoredFromGround(*GroundList[17].Code), 22);
    EXPECT_EQ(GroundList[25].Name, "FallingAPart");
    EXPECT_EQ(StoredFromGround(*GroundList[25].Code), 14);
    EXPECT_EQ(SpriteListNames[8], "BallStart");
    EXPECT_EQ(SpriteListNames[12], "Battery");
}

}  // namespace
