#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

inline constexpr std::int32_t MaxLevels = 200;
inline constexpr std::string_view PlayerFileExtension = ".sco";
inline constexpr std::size_t PlayerFileSize = 4 + 8 * MaxLevels;  // 1604

struct LevelScoreEntry {
    std::int32_t Score = 0;  // best score of the level; 0 = none stored
    std::int32_t Total = 0;  // running total up to and including this level
};

// One player's profile, mirrored in one file of the folder Players: <Name>.sco for a new
// player, the file it was listed from for the others. The profile covers levels
// 1 .. MaxLevels: any other level has score 0 and total 0, and storing a score there does
// nothing.
class CScoreHistory {
public:
    using Image = std::array<std::uint8_t, PlayerFileSize>;

    // A new profile with every number 0, then loaded from its file when there is one. A file
    // that cannot be read raises, and then no profile exists to be saved over it.
    explicit CScoreHistory(std::string name);
    // A profile kept in the given file of the players' folder.
    CScoreHistory(std::string name, std::string fileName);
    CScoreHistory(const CScoreHistory&) = delete;
    CScoreHistory& operator=(const CScoreHistory&) = delete;

    void Load();
    // Replaces the file with the profile's 1604 bytes; a failure leaves the old file whole and
    // raises "Cannot create file %s".
    void Save() const;
    // Saves only when the file does not hold exactly the profile's 1604 bytes already, so that
    // a file that is right needs neither free space nor write rights.
    void SaveUnlessUnchanged() const;
    // Saves only when the profile has changed since it was last read from or written to its
    // file. Another game may have written the file since: a profile this game has not changed
    // must not put its older numbers back over that.
    void SaveIfChanged() const;

    void StoreScore(std::int32_t score, std::int32_t level);
    // Stores the score only when it beats the level's best.
    void RecordScore(std::int32_t score, std::int32_t level);
    void RecomputeTotals(std::int32_t first);
    std::int32_t GetScore(std::int32_t level) const;
    std::int32_t GetTotal(std::int32_t level) const;  // 0 for level 0

    // A file name holding a path separator names no file of the folder, so it cannot reach
    // outside it: such a profile never loads, and saving it raises "Cannot create file %s".
    bool FileNameIsUsable() const;
    std::filesystem::path FilePath() const;

    Image ToBytes() const;
    void FromBytes(const Image& image);

    std::string Name;
    std::string FileName;  // in the players' folder; never changes
    std::int32_t LevelsDone = 0;  // highest level with a stored score; taken from a file as is
    std::array<LevelScoreEntry, MaxLevels> Entries{};  // level 1 first

private:
    mutable Image inFile_{};  // the bytes last read from or written to the file
    static bool HasEntry(std::int32_t level) { return level >= 1 && level <= MaxLevels; }
    LevelScoreEntry& Entry(std::int32_t level) { return Entries[level - 1]; }
};
