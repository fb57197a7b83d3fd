#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The levels the game ships: Levels/levelN.lvl with their sources Levels/src/levelN.txt.
inline std::filesystem::path ShippedLevelsDir()
{
    return std::filesystem::path(QUORVIN_SOURCE_DIR) / "Levels";
}
inline std::filesystem::path ShippedLevelFile(int n)
{
    return ShippedLevelsDir() / ("level" + std::to_string(n) + ".lvl");
}
inline std::filesystem::path ShippedLevelSource(int n)
{
    return ShippedLevelsDir() / "src" / ("level" + std::to_string(n) + ".txt");
}

// 1, 2, ... for as long as sources follow on without a gap.
inline std::vector<int> ShippedLevelNumbers()
{
    std::vector<int> numbers;
    for (int n = 1; std::filesystem::exists(ShippedLevelSource(n)); ++n)
        numbers.push_back(n);
    return numbers;
}

inline std::string LevelCaseName(int n) { return "level" + std::to_string(n); }
