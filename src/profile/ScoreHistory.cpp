/*
 * Keeps one player's best score and running total for each level and mirrors them as a fixed
 * 1604-byte image: a 32-bit levels-done count, then a score and a total per level, each low byte
 * first. Load reads the file over the profile's current bytes, and Save writes the image through a
 * safe file replace. Both record the bytes in inFile_, so SaveIfChanged can skip a profile this
 * game never touched. StoreScore keeps each total equal to the previous level's total plus this
 * level's score, and rebuilds later totals when an earlier level changes.
 */
#include "profile/ScoreHistory.h"

#include <algorithm>
#include <utility>

#include "platform/DataFolders.h"
#include "platform/FileStream.h"
#include "platform/GameError.h"

namespace {

// Writes the low byte first, so 258 is stored as the bytes 2, 1, 0, 0.
void Put32(std::uint8_t* at, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The reverse of Put32; a fourth byte with its top bit set gives a negative value.
std::int32_t Get32(const std::uint8_t* at)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

// Totals wrap like the file's 32-bit fields, so the unchecked numbers of a file cannot overflow.
std::int32_t AddWrapping(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

CScoreHistory::CScoreHistory(std::string name)
    : CScoreHistory(name, name + std::string(PlayerFileExtension))
{
}

CScoreHistory::CScoreHistory(std::string name, std::string fileName)
    : Name(std::move(name)), FileName(std::move(fileName))
{
    Load();
}

bool CScoreHistory::FileNameIsUsable() const { return platform::IsUsableFileName(FileName); }

std::filesystem::path CScoreHistory::FilePath() const
{
    return platform::GetDataFolders().players / FileName;
}

CScoreHistory::Image CScoreHistory::ToBytes() const
{
    Image image{};
    Put32(image.data(), LevelsDone);
    // Level i+1 has its score at offset 4 + 8i and its total 4 bytes later, so level 200 ends
    // exactly at byte 1604.
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        Put32(image.data() + 4 + 8 * i, Entries[i].Score);
        Put32(image.data() + 8 + 8 * i, Entries[i].Total);
    }
    return image;
}

void CScoreHistory::FromBytes(const Image& image)
{
    LevelsDone = Get32(image.data());
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        Entries[i].Score = Get32(image.data() + 4 + 8 * i);
        Entries[i].Total = Get32(image.data() + 8 + 8 * i);
    }
}

void CScoreHistory::Load()
{
    if (!FileNameIsUsable() || !platform::FileExists(FilePath()))
        return;
    // A short file overwrites only the leading bytes it holds.
    Image image = ToBytes();
    platform::FileStream::OpenRead(FilePath()).Read(image.data(), image.size());
    FromBytes(image);
    // The merged image, with any unread tail included, counts as the file's content, so an
    // untouched profile is not rewritten.
    inFile_ = image;
}

void CScoreHistory::Save() const
{
    if (!FileNameIsUsable()) {
        throw EGameError(FormatMessage(platform::CannotCreateFileText,
                                       platform::GetDataFolders().players.string() + "/" + FileName));
    }
    const Image image = ToBytes();
    platform::SaveFileSafely(FilePath(), image);
    // Only a write that succeeds updates inFile_; a throw leaves the previous record in place.
    inFile_ = image;
}

void CScoreHistory::SaveIfChanged() const
{
    if (ToBytes() != inFile_)
        Save();
}

void CScoreHistory::SaveUnlessUnchanged() const
{
    if (FileNameIsUsable() && platform::FileExists(FilePath())) {
        // One byte more than the image shows a file that is too long.
        std::array<std::uint8_t, PlayerFileSize + 1> onDisk{};
        const std::size_t got =
            platform::FileStream::OpenRead(FilePath()).Read(onDisk.data(), onDisk.size());
        const Image image = ToBytes();
        // A 1605-byte file reads 1605 bytes and fails the size test, so it is rewritten at 1604.
        if (got == image.size() && std::equal(image.begin(), image.end(), onDisk.begin())) {
            inFile_ = image;
            return;
        }
    }
    Save();
}

void CScoreHistory::StoreScore(std::int32_t score, std::int32_t level)
{
    if (!HasEntry(level))
        return;
    Entry(level).Score = score;
    // With a level 1 total of 300, storing 500 at level 2 gives a total of 800.
    Entry(level).Total = level == 1 ? score : AddWrapping(Entry(level - 1).Total, score);
    // A new highest level has no later totals to refresh; otherwise the levels after it, up to
    // LevelsDone, are rebuilt from it.
    if (level > LevelsDone) {
        LevelsDone = level;
        return;
    }
    RecomputeTotals(level + 1);
}

void CScoreHistory::RecordScore(std::int32_t score, std::int32_t level)
{
    // An equal score does not store, so repeating a best score never rewrites the totals.
    if (HasEntry(level) && score > Entry(level).Score)
        StoreScore(score, level);
}

void CScoreHistory::RecomputeTotals(std::int32_t first)
{
    // LevelsDone comes from the file unchecked, so the walk stays within the entries.
    const std::int32_t last = std::min(LevelsDone, MaxLevels);
    // A first value below 1 starts at level 1, and a negative LevelsDone from a file walks
    // nothing.
    for (std::int32_t k = std::max(first, 1); k <= last; ++k) {
        Entry(k).Total = k == 1 ? Entry(k).Score : AddWrapping(Entry(k - 1).Total, Entry(k).Score);
    }
}

std::int32_t CScoreHistory::GetScore(std::int32_t level) const
{
    // Levels are counted from 1, so level 1 reads Entries[0].
    return HasEntry(level) ? Entries[level - 1].Score : 0;
}

std::int32_t CScoreHistory::GetTotal(std::int32_t level) const
{
    return HasEntry(level) ? Entries[level - 1].Total : 0;
}
