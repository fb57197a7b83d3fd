#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A hold on one file against every other hold of the same file, in another program or in this
// one, taken at once or not at all. It is an flock on a small lock file beside the file: the
// file itself cannot carry it, since a save renames a new file over it and a lock on the old one
// would guard nothing. The system drops the lock when the process ends however it ends, so a
// crash leaves nothing to clear: its empty lock file stays until the next hold takes it over,
// and goes when that hold is let go.
//
// Where no lock file can be made (a folder without write rights, a full disk), the file itself
// is locked: saves there write the file in place, so it stays the same file. Where neither can
// be locked (no file yet in such a folder, which then cannot be saved either; a file system
// without locks), nothing is held and the state says so.
class FileLock {
public:
    enum class State {
        Free,           // nothing asked, or let go
        Held,           // this object holds the file
        HeldElsewhere,  // another hold has it, of another program or of this one
        Unlockable,     // no lock can be had here; nothing is held
    };

    FileLock() = default;
    explicit FileLock(const std::filesystem::path& file);
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    State GetState() const { return state_; }
    bool Held() const { return state_ == State::Held; }
    void Release();

private:
    bool TryLockFile(const std::filesystem::path& lockFile);
    void TryTheFileItself(const std::filesystem::path& file);

    int fd_ = -1;
    std::filesystem::path lockFile_;  // removed when let go; empty when the file itself is held
    State state_ = State::Free;
};

// The lock file's name for a file of this name, in the same folder: short whatever the file's
// name, starting with a dot and ending in ".lock", so that no listing takes it for a player or a
// level and no sweep for a leftover of a save.
std::string LockNameFor(std::string_view fileName);

}  // namespace platform
