#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view CannotOpenFileText = "Cannot open file %s";
inline constexpr std::string_view CannotCreateFileText = "Cannot create file %s";
inline constexpr std::string_view CannotReadFileText = "Cannot read file %s";
inline constexpr std::string_view CannotOpenFolderText = "Cannot open folder %s";

// A file opened for raw block reads or writes. Closing happens with the object.
class FileStream {
public:
    // Only regular files open; anything else (a folder, a pipe) raises "Cannot open file %s".
    static FileStream OpenRead(const std::filesystem::path& path);
    // The same, but none where FileExists finds no file (nothing there, a folder, a pipe), and
    // with one look at the path fewer than asking FileExists first.
    static std::optional<FileStream> OpenReadIfExists(const std::filesystem::path& path);
    // Creates the file, or empties it when it exists; failure raises "Cannot create file %s".
    static FileStream Create(const std::filesystem::path& path);

    FileStream(FileStream&& other) noexcept;
    FileStream& operator=(FileStream&& other) noexcept;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    ~FileStream();

    // Reads up to count bytes, continuing where the last read stopped. A file that ends first
    // gives fewer bytes; a device error raises "Cannot read file %s".
    std::size_t Read(void* buffer, std::size_t count);
    // Writes up to count bytes and returns how many were stored (fewer on a full disk).
    std::size_t Write(const void* buffer, std::size_t count);
    void Close();

    const std::filesystem::path& Path() const { return path_; }

private:
    FileStream(int fd, std::filesystem::path path);
    int fd_ = -1;
    std::filesystem::path path_;
};

// True when a regular file (not a folder) exists at the path.
bool FileExists(const std::filesystem::path& path);

// The names of the regular, non-hidden files in the folder whose names match the mask ('*' any
// run, '?' any one character, letters ignoring case), sorted by name ignoring case. A folder
// that cannot be read raises "Cannot open folder %s".
std::vector<std::string> ListFiles(const std::filesystem::path& folder, std::string_view mask);

bool MatchesMask(std::string_view name, std::string_view mask);

// Replaces the file's contents with data so that the old file stays whole unless the new one
// was written completely: the data goes to a new temporary file in the same folder, locked
// while it is written, which takes the old file's mode (and its owner and group, where the
// process may give a file away), is flushed to the disk and renamed over the old file. When no
// temporary file can be made there (a folder without write rights, a full disk), data of at
// most one page (a profile, not a level) is written in place instead, into a writable regular
// file that the path names itself and no other name shares, not through a link. Any failure
// removes the temporary file and raises "Cannot create file %s" with the path. A read-only file
// is not replaced.
void SaveFileSafely(const std::filesystem::path& path, std::span<const std::uint8_t> data);

// The temporary file's name for a file of this name, in the same folder: short whatever the
// file's name, starting with a dot and without the file's extension, so no listing takes it for
// a real file. Besides the process id it holds a random part, new at each call, since programs
// in two pid namespaces (two containers on one home folder) can have one id.
std::string TemporaryNameFor(std::string_view fileName);
std::string TemporaryNameFor(std::string_view fileName, int processId, std::uint32_t randomPart);
inline constexpr std::string_view TemporaryPrefix = ".quorvin-";
inline constexpr std::string_view TemporarySuffix = ".tmp";
// 16 hex digits that stand for a file's name in the short names of files made beside it.
std::string FileNameHash(std::string_view fileName);
// Saves put this id into their temporary names instead of the process's own (0 gives that back),
// so that tests can make two savers look like two programs of one id.
void SetSaveProcessIdForTests(int processId);
// True for a name of a temporary file a save of this program makes.
bool IsTemporaryName(std::string_view name);
// True for a plain file of a temporary name that a cut-off save left: no save holds its lock
// (a save locks its temporary file from just after making it until it is renamed) and it has
// not changed for LeftoverAgeSeconds. These are what the sweep removes.
inline constexpr int LeftoverAgeSeconds = 60;
bool IsLeftoverTemporaryFile(const std::filesystem::path& path);
// Removes the leftover temporary files of the folder that saves cut off (by a kill or a power
// cut) left.
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);
// Makes files unchanged for this many seconds old enough to be leftovers (LeftoverAgeSeconds
// gives the real age back), so that tests can sweep while saves run.
void SetLeftoverAgeForTests(int seconds);

// True when a file of this name can stand in a folder: not empty, not "." or "..", no longer
// than the system allows, no separator '/' and no NUL.
bool IsUsableFileName(std::string_view name);

}  // namespace platform
