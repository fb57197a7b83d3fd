/*
 * Chooses and prepares the folders for levels and players. FindDataFolders looks for shared data
 * beside the executable; only when it finds it does it build the installed folders under the
 * user's data home and create the one folder the program writes to. Otherwise the build-tree
 * defaults stand. The process-wide DataFolders then steers LevelFileToRead and LevelFileToWrite.
 */
#include "platform/DataFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/GameError.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

DataFolders& Current()
{
    static DataFolders folders;
    return folders;
}

[[noreturn]] void Fail(std::string_view what, const fs::path& folder, int error)
{
    throw EGameError(std::string(what) + " " + folder.string() + ": " + std::strerror(error));
}

// Anything at all at the path, a broken link included: the user's entry hides the shipped one
// even when it cannot be read, so that the error names the user's file.
bool SomethingAt(const fs::path& path)
{
    std::error_code ec;
    // The error-code overload gives a status that does not exist on failure, so an unreadable path
    // counts as nothing there instead of throwing.
    return fs::exists(fs::symlink_status(path, ec));
}

std::optional<fs::path> AbsoluteFolder(const char* value)
{
    // Unset, empty and relative values all count as no folder, so DataHome falls through to its
    // next choice.
    if (!value || !*value)
        return std::nullopt;
    fs::path path(value);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

void MakeFolder(const fs::path& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            Fail("Cannot create folder", folder, ENOTDIR);
        return;
    }
    // Only a missing folder is made; any other stat failure, such as EACCES, is reported as it is.
    if (errno != ENOENT)
        Fail("Cannot create folder", folder, errno);
    const fs::path parent = folder.parent_path();
    // Parents are made first, from the top down; the empty and self checks stop at a relative
    // first component or at the root.
    if (!parent.empty() && parent != folder)
        MakeFolder(parent);
    if (::mkdir(folder.c_str(), 0700) != 0) {
        const int error = errno;
        if (error == EEXIST && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return;  // made by someone else meanwhile
        Fail("Cannot create folder", folder, error == EEXIST ? ENOTDIR : error);
    }
    // The umask could only take rights away from the user; nobody else gets any.
    ::chmod(folder.c_str(), 0700);
}

}  // namespace

const DataFolders& GetDataFolders() { return Current(); }

void SetDataFolders(const DataFolders& folders) { Current() = folders; }

fs::path LevelFileToRead(std::string_view fileName)
{
    const DataFolders& folders = Current();
    fs::path user = folders.levels / fileName;
    // In the build tree levels and shippedLevels are the same folder, so the user's path is the
    // answer.
    if (!folders.installed || SomethingAt(user))
        return user;
    fs::path shipped = folders.shippedLevels / fileName;
    return SomethingAt(shipped) ? shipped : user;
}

fs::path LevelFileToWrite(std::string_view fileName) { return Current().levels / fileName; }

std::optional<fs::path> InstalledShareFolder(const fs::path& programFolder)
{
    if (programFolder.empty())
        return std::nullopt;
    // For /usr/bin this gives /usr/share/quorvin.
    const fs::path share = (programFolder / ".." / "share" / DataFolderName).lexically_normal();
    std::error_code ec;
    // The error-code overload means an unreadable parent just counts as not installed.
    if (!fs::is_directory(share / LevelsDir, ec))
        return std::nullopt;
    return share;
}

std::optional<fs::path> DataHome(const char* xdgDataHome, const char* home)
{
    if (auto xdg = AbsoluteFolder(xdgDataHome))
        return xdg;
    if (auto h = AbsoluteFolder(home))
        return *h / ".local" / "share";
    return std::nullopt;
}

DataFolders InstalledDataFolders(const fs::path& shareFolder, const fs::path& dataHome)
{
    const fs::path data = dataHome / DataFolderName;
    DataFolders folders;
    folders.installed = true;
    folders.players = data / PlayersDir;
    folders.levels = data / LevelsDir;
    folders.shippedLevels = shareFolder / LevelsDir;
    return folders;
}

void MakeUserFolder(const fs::path& folder)
{
    MakeFolder(folder);
    // Files can be created only with write and search rights on the folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        Fail("Cannot write to folder", folder, errno);
}

DataFolders FindDataFolders(const fs::path& programFolder, bool editor)
{
    const std::optional<fs::path> share = InstalledShareFolder(programFolder);
    if (!share)
        return DataFolders{};
    const std::optional<fs::path> home = DataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!home) {
        throw EGameError(
            "Cannot find a folder for the user's data: neither XDG_DATA_HOME nor HOME names an absolute folder");
    }
    DataFolders folders = InstalledDataFolders(*share, *home);
    // The game creates only Players, and the editor only Levels.
    MakeUserFolder(editor ? folders.levels : folders.players);
    return folders;
}

}  // namespace platform
