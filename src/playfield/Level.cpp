#include "playfield/Level.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/FileStream.h"

namespace {

constexpr std::size_t SpritesOffset = LevelCells;
constexpr std::size_t ObjectsOffset = 2 * LevelCells;
// The grid's two arrays are byte for byte the file's, so they travel in one copy each.
static_assert(sizeof(SpriteCode) == 1);

void Put16(std::uint8_t* at, std::int16_t value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    at[0] = static_cast<std::uint8_t>(bits & 0xFF);
    at[1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int16_t Get16(const std::uint8_t* at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

}  // namespace

void CLevel::Reset()
{
    Ground.fill(StoredFromGround(GroundCode::Void));
    Sprites.fill(SpriteCode::None);
    Objects.fill(LevelObject{});
}

CLevel::Image CLevel::ToBytes() const
{
    Image image{};
    std::memcpy(image.data(), Ground.data(), LevelCells);
    std::memcpy(image.data() + SpritesOffset, Sprites.data(), LevelCells);
    for (int s = 0; s < MaxObjects; ++s) {
        const LevelObject& o = Objects[s];
        std::uint8_t* at = image.data() + ObjectsOffset + s * LevelObjectSize;
        at[0] = static_cast<std::uint8_t>(o.Kind);
        at[1] = o.Reserved;
        Put16(at + 2, o.X);
        Put16(at + 4, o.Y);
        Put16(at + 6, o.Arg1);
        Put16(at + 8, o.Arg2);
    }
    return image;
}

void CLevel::FromBytes(const Image& image)
{
    std::memcpy(Ground.data(), image.data(), LevelCells);
    std::memcpy(Sprites.data(), image.data() + SpritesOffset, LevelCells);
    for (int s = 0; s < MaxObjects; ++s) {
        const std::uint8_t* at = image.data() + ObjectsOffset + s * LevelObjectSize;
        LevelObject& o = Objects[s];
        o.Kind = static_cast<ObjectKind>(at[0]);
        o.Reserved = at[1];
        o.X = Get16(at + 2);
        o.Y = Get16(at + 4);
        o.Arg1 = Get16(at + 6);
        o.Arg2 = Get16(at + 8);
    }
}

bool CLevel::LoadFromFile(const std::filesystem::path& path)
{
    std::optional<platform::FileStream> file = platform::FileStream::OpenReadIfExists(path);
    if (!file)
        return OnMissingFile && OnMissingFile(*this);

    Image image;
    const std::size_t read = file->Read(image.data(), image.size());
    file->Close();
    // A short file keeps, byte for byte, whatever of the level's own image it does not reach,
    // down to half a record field.
    if (read < image.size()) {
        const Image old = ToBytes();
        std::copy(old.begin() + static_cast<std::ptrdiff_t>(read), old.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(read));
    }
    FromBytes(image);

    // The ball is placed on the grid and the collision check reads the cells around it, so a
    // start cell off the grid is pulled onto its nearest edge cell. Other records off the grid
    // only place sprites that are never reached, and keep their cells.
    for (LevelObject& o : Objects) {
        if (o.Kind == ObjectKind::BallStart) {
            o.X = static_cast<std::int16_t>(ClampToGrid(o.X));
            o.Y = static_cast<std::int16_t>(ClampToGrid(o.Y));
        }
    }
    return true;
}

void CLevel::SaveToFile(const std::filesystem::path& path) const
{
    const Image image = ToBytes();
    platform::SaveFileSafely(path, image);
}
