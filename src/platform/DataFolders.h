#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The names of the two folders the original keeps beside itself.
inline constexpr std::string_view LevelsDir = "Levels";
inline constexpr std::string_view PlayersDir = "Players";
// The folder of the programs' own data, under the shared data and under the user's data home.
inline constexpr std::string_view DataFolderName = "quorvin";

// Where the programs find their files. A program in the build tree reads and writes Levels and
// Players relative to the working directory, as the original does in its own folder, and makes
// no folders; that is also what tests, benchmarks and fuzzers run with. An installed program
// reads the levels it ships with beside its executable and keeps the user's players and levels in
// the user's data folder.
struct DataFolders {
    bool installed = false;
    std::filesystem::path players{PlayersDir};
    // The user's levels: read first and saved to.
    std::filesystem::path levels{LevelsDir};
    // The levels that came with the program, read where the user's folder has no such file; the
    // user's folder itself in the build tree.
    std::filesystem::path shippedLevels{LevelsDir};
};

// The folders in use: those of the build tree until SetDataFolders is called.
const DataFolders& GetDataFolders();
void SetDataFolders(const DataFolders& folders);

// The level file of this name to read: the user's where anything stands at its path, else the
// shipped one where that exists, else the user's path (where a new level of that name is saved).
std::filesystem::path LevelFileToRead(std::string_view fileName);
// The level file of this name to save: always in the user's levels.
std::filesystem::path LevelFileToWrite(std::string_view fileName);

// An installed program's shared data, "<program folder>/../share/quorvin", when it holds a
// Levels folder; none for a program anywhere else (in the build tree).
std::optional<std::filesystem::path> InstalledShareFolder(const std::filesystem::path& programFolder);

// The user's data home: XDG_DATA_HOME when it is an absolute path, else HOME/.local/share when
// HOME is one; none when neither is. The arguments are the variables' values, nullptr for unset.
std::optional<std::filesystem::path> DataHome(const char* xdgDataHome, const char* home);

// The folders of an installed program with the given shared data and data home.
DataFolders InstalledDataFolders(const std::filesystem::path& shareFolder, const std::filesystem::path& dataHome);

// Makes the folder and those above it that are missing, each readable and writable by the user
// alone (folders that exist are left as they are), and checks that files can be made in it.
// Raises EGameError naming the folder and the system's reason when it cannot be made or written.
void MakeUserFolder(const std::filesystem::path& folder);

// The start-up's choice: an installed program (with shared data beside it) gets the installed
// folders from the environment and makes the user's folder it writes to (Players for the game,
// Levels for the editor); any other program gets the build tree's. Raises EGameError when there
// is no place for the user's data.
DataFolders FindDataFolders(const std::filesystem::path& programFolder, bool editor);

}  // namespace platform
