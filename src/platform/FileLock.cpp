#include "platform/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/FileStream.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr std::string_view LockPrefix = ".quorvin-";
constexpr std::string_view LockSuffix = ".lock";

// Never through a link, never a device, and never made anyone's terminal.
constexpr int OpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// Read and write where the rights allow: over NFS an exclusive flock needs a file open for
// writing. Another user's lock file, or one on a read-only disk, still locks open for reading.
int OpenForLocking(const fs::path& path, bool create)
{
    int fd = ::open(path.c_str(), O_RDWR | OpenFlags | (create ? O_CREAT : 0), 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(path.c_str(), O_RDONLY | OpenFlags);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

FileLock::State LockOrSayWhy(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return FileLock::State::Held;
    return errno == EWOULDBLOCK ? FileLock::State::HeldElsewhere : FileLock::State::Unlockable;
}

// True while the path still names the file open as fd.
bool StillNamed(int fd, const fs::path& path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

constexpr int LockFileTries = 100;

}  // namespace

std::string LockNameFor(std::string_view fileName)
{
    return std::string(LockPrefix) + FileNameHash(fileName) + std::string(LockSuffix);
}

FileLock::FileLock(const fs::path& file)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const fs::path lockFile = folder / LockNameFor(file.filename().string());
    for (int tries = 0; tries < LockFileTries; ++tries) {
        if (!TryLockFile(lockFile)) {
            TryTheFileItself(file);
            return;
        }
        if (state_ != State::Free)
            return;
    }
    state_ = State::Unlockable;
}

bool FileLock::TryLockFile(const fs::path& lockFile)
{
    const int fd = OpenForLocking(lockFile, true);
    if (fd < 0)
        return false;
    const State state = LockOrSayWhy(fd);
    if (state != State::Held) {
        ::close(fd);
        state_ = state;
        return true;
    }
    // The hold before this one removes the lock file as it lets go: one opened just before that
    // is locked but no longer the lock file, and the next try makes a new one.
    if (!StillNamed(fd, lockFile)) {
        ::close(fd);
        return true;
    }
    fd_ = fd;
    lockFile_ = lockFile;
    state_ = State::Held;
    return true;
}

void FileLock::TryTheFileItself(const fs::path& file)
{
    const int fd = OpenForLocking(file, false);
    if (fd < 0) {
        state_ = State::Unlockable;
        return;
    }
    state_ = LockOrSayWhy(fd);
    if (state_ == State::Held)
        fd_ = fd;
    else
        ::close(fd);
}

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), lockFile_(std::move(other.lockFile_)),
      state_(std::exchange(other.state_, State::Free))
{
    other.lockFile_.clear();
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        lockFile_ = std::move(other.lockFile_);
        other.lockFile_.clear();
        state_ = std::exchange(other.state_, State::Free);
    }
    return *this;
}

FileLock::~FileLock() { Release(); }

void FileLock::Release()
{
    if (fd_ >= 0) {
        // Removed while still locked, so that no other hold can have taken it meanwhile; in a
        // folder that takes no changes it stays, empty and unlocked.
        if (!lockFile_.empty() && StillNamed(fd_, lockFile_))
            ::unlink(lockFile_.c_str());
        ::close(fd_);
    }
    fd_ = -1;
    lockFile_.clear();
    state_ = State::Free;
}

}  // namespace platform
